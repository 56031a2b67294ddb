/*
 * Runs the record classes' `Update` and `GetRecord` against the scripted server and compares every
 * request byte for byte. In a request, `<c>` is 7 for a save and 6 for a fetch, `<g>` is the
 * table, `<h>` the key, and `<i>` the record text. Answers `<2>`, `<5>` and `<4>` carry a new key,
 * a record text and a message. `init` resets global state and sets the login values that `http()`
 * expects in each request tail, and `cleanup` drops the server before the seams. Each test queues
 * its answers first, in the order the requests will be made, then reads the received requests by
 * index.
 */
#include "records/C_DRIV.h"
#include "records/C_ORDERS.h"

#include "ScriptedSeams.h"
#include "TestServer.h"

#include "state/GlobalState.h"
#include "state/StateReset.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The record classes against the scripted server: the bytes a save sends and what a fetch keeps.
class tst_RecordWire : public QObject
{
    Q_OBJECT
private slots:
    // The company, user, password, reference and user number set here reappear in every request
    // tail built by `http()`, so a change here must be matched there.
    void init();
    // Dropped in reverse order of creation: the server first, then the seams.
    void cleanup();
    void newDriver();
    void fetchedDriverSendsOnlyAssigned();
    void fetchOfMissingRow();
    void orderSecondSaveSendsOnlyDepartment();
    void cancelSendsOnlyCanceled();
    void updateClearsFlagsWithoutAnswer();
    void failedFetchIsNoMissingRow();
    void failedSaveKeepsFlags();

private:
    // Queues one answer page. Pages are consumed one per exchange, in queue order.
    void answerWith(const QByteArray &body)
    {
        m_server->queueReply(TestServer::answer(TestServer::page(body)));
    }
    // `value(i)` yields an empty array when fewer requests arrived, so a missing request fails the
    // comparison instead of indexing out of range.
    QByteArray request(int i) const { return m_server->received().value(i); }
    // The exact GET line the client writes: the request elements, then the login state, the HTTP
    // version and the host header.
    static QByteArray http(const QByteArray &elements)
    {
        return "GET /brx001.php?p=<a>" + elements
               + "<k>1000</k><l>ADM</l><m>ADM</m><o>C</o><p>1.07A</p><q>R1</q><r>1</r></a> "
                 "HTTP/1.1\r\nHost: "
               + gServerHost.toLatin1() + "\r\nConnection: Keep -Alive\r\n\r\n";
    }

    std::unique_ptr<TestSeams> m_seams;
    // Its address becomes `gServerHost`, which `http()` also reads.
    std::unique_ptr<TestServer> m_server;
};

void tst_RecordWire::init()
{
    ResetState();
    gAppPath = QDir::tempPath() + u'/';
    gLogEnabled = false;
    gCompanyID = u"1000"_s;
    gUserID = u"ADM"_s;
    gPassword = u"ADM"_s;
    gLoginRef = u"R1"_s;
    gUserNo = 1;
    m_seams = std::make_unique<TestSeams>();
    m_seams->modal->letRun(u"frmSock"_s);
    m_server = std::make_unique<TestServer>();
    gServerHost = m_server->address();
}

void tst_RecordWire::cleanup()
{
    m_server.reset();
    m_seams.reset();
}

void tst_RecordWire::newDriver()
{
    // The `<2>` answer to a save with key 0 becomes the new row's key.
    answerWith("<2>4711</2>");
    C_DRIV driver;
    driver.ClearRecord();
    driver.NUMBER(12);
    driver.NAME(u"OLA"_s);
    driver.ADR1(QString());
    driver.ADR2(QString());
    driver.ADR3(QString());
    driver.HOMETEL(QString());
    driver.MOBTEL(QString());
    driver.ACTIVE(u"T"_s);
    // The key 0 goes in `<h>`, and the five assigned empty texts go as ³ in `<i>`.
    driver.Update();
    QCOMPARE(
        request(0),
        http("<c>7</c><g>DRIV</g><h>0</h><i>12\xB9OLA\xB9\xB3\xB9\xB3\xB9\xB3\xB9\xB3\xB9\xB3\xB9"
             "T\xB9</i>"));
    QCOMPARE(driver.NUMKEY(), 4711.0);

    // The same object saved again sends nothing but separators, and keeps its key whatever
    // the answer says.
    answerWith("<2>99</2>");
    // An answered save clears the change flags, so only separators go out. A key that is already
    // set is not replaced by the 99 in this answer.
    driver.Update();
    QCOMPARE(request(1),
             http("<c>7</c><g>DRIV</g><h>4711</h><i>\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9</i>"));
    QCOMPARE(driver.NUMKEY(), 4711.0);
}

void tst_RecordWire::fetchedDriverSendsOnlyAssigned()
{
    // Two answers: the fetch's record text, then an empty page for the save.
    answerWith("<5>5\xB9"
               "12\xB9PER\xB9"
               "A1\xB9\xB9\xB9"
               "22\xB9"
               "99\xB9T\xB9</5>");
    answerWith("");
    C_DRIV driver;
    // A fetch sends the key in `<h>` and an empty `<i>`.
    QCOMPARE(driver.GetRecord(5), Record::Fetch::Fetched);
    QCOMPARE(request(0), http("<c>6</c><g>DRIV</g><h>5</h><i></i>"));
    QCOMPARE(driver.NUMBER(), 12.0);
    QCOMPARE(driver.ADR1(), u"A1"_s);
    QCOMPARE(driver.ACTIVE(), u"T"_s);
    driver.NAME(u"OLA"_s);
    // Only NAME was assigned after the fetch, so it is the only piece with a value.
    driver.Update();
    QCOMPARE(request(1),
             http("<c>7</c><g>DRIV</g><h>5</h><i>\xB9OLA\xB9\xB9\xB9\xB9\xB9\xB9\xB9</i>"));
}

void tst_RecordWire::fetchOfMissingRow()
{
    answerWith("<5>5\xB9"
               "12\xB9PER\xB9\xB9\xB9\xB9\xB9\xB9T\xB9</5>");
    // A `<4>` answer to a fetch means no such row: the object is cleared and the text is shown as
    // a message.
    answerWith("<4>Finnes ikke</4>");
    C_DRIV driver;
    QCOMPARE(driver.GetRecord(5), Record::Fetch::Fetched);
    QCOMPARE(driver.NUMKEY(), 5.0);
    QCOMPARE(driver.GetRecord(6), Record::Fetch::NotFound);
    // The values of row 5 are not kept after the missing-row answer.
    QCOMPARE(driver.NUMKEY(), 0.0);
    QCOMPARE(driver.NAME(), QString());
    QCOMPARE(m_seams->messages->take(), QStringList{u"Finnes ikke"_s});
}

void tst_RecordWire::orderSecondSaveSendsOnlyDepartment()
{
    // First the new key 300, then an empty page for the second save.
    answerWith("<2>300</2>");
    answerWith("");
    C_ORDERS order;
    order.ClearRecord();
    order.PREORDER(u"F"_s);
    order.USERKEY(1);
    // Assigning zero is still an assignment: it is sent as ³.
    order.DISCPER(0);
    order.TOTAMT(249.5);
    order.Update();
    QCOMPARE(order.NUMKEY(), 300.0);
    order.DEPAKEY(2);
    order.Update();

    QByteArray first;
    // Builds the expected first text for indexes 1 to 66, each piece followed by its separator;
    // only the four assigned fields have a value.
    for (int i = 1; i < 67; ++i) {
        if (i == C_ORDERS::i_PREORDER)
            first += "F";
        else if (i == C_ORDERS::i_USERKEY)
            first += "1";
        else if (i == C_ORDERS::i_DISCPER)
            first += "\xB3";
        else if (i == C_ORDERS::i_TOTAMT)
            first += "249.5";
        first += "\xB9";
    }
    QCOMPARE(request(0), http("<c>7</c><g>ORDERS</g><h>0</h><i>" + first + "</i>"));
    // DEPAKEY is the 32nd value sent; the 65 others are empty.
    const QByteArray second = QByteArray(31, '\xB9') + "2" + QByteArray(35, '\xB9');
    QCOMPARE(request(1), http("<c>7</c><g>ORDERS</g><h>300</h><i>" + second + "</i>"));
}

void tst_RecordWire::cancelSendsOnlyCanceled()
{
    // A three-piece record text: the missing fields are read as empty.
    answerWith("<5>300\xB9"
               "0\xB9"
               "17\xB9</5>");
    answerWith("");
    C_ORDERS order;
    QCOMPARE(order.GetRecord(300), Record::Fetch::Fetched);
    order.CANCELED(u"T"_s);
    order.Update();
    // 60 empty pieces for indexes 1 to 60, then T, then six separators for indexes 61 to 66, so
    // CANCELED is index 61.
    const QByteArray text = QByteArray(60, '\xB9') + "T" + QByteArray(6, '\xB9');
    // Request 0 was the fetch; request 1 is the save.
    QCOMPARE(request(1), http("<c>7</c><g>ORDERS</g><h>300</h><i>" + text + "</i>"));
}

void tst_RecordWire::updateClearsFlagsWithoutAnswer()
{
    // A refusal is still an answer: the flags are cleared, so the second save sends only
    // separators. Since no key came back, `<h>` stays 0.
    answerWith("<4>Lagring feilet</4>");
    answerWith("");
    C_DRIV driver;
    driver.NAME(u"OLA"_s);
    driver.Update();
    QCOMPARE(driver.NUMKEY(), 0.0);
    QCOMPARE(m_seams->messages->take(), QStringList{u"Lagring feilet"_s});
    driver.Update();
    QCOMPARE(request(1),
             http("<c>7</c><g>DRIV</g><h>0</h><i>\xB9\xB9\xB9\xB9\xB9\xB9\xB9\xB9</i>"));
}

// An error page is no answer: the row is neither fetched nor missing, and the object keeps what
// it held.
void tst_RecordWire::failedFetchIsNoMissingRow()
{
    answerWith("<5>5\xB9"
               "12\xB9PER\xB9\xB9\xB9\xB9\xB9\xB9T\xB9</5>");
    // A bare error page instead of an answer page. `GetRecord(6)` reports Failed, and the object
    // keeps row 5.
    m_server->queueReply(TestServer::answer("<TITLE>Error</TITLE>"));
    C_DRIV driver;
    QCOMPARE(driver.GetRecord(5), Record::Fetch::Fetched);
    QCOMPARE(driver.GetRecord(6), Record::Fetch::Failed);
    QCOMPARE(driver.NUMKEY(), 5.0);
    QCOMPARE(driver.NAME(), u"PER"_s);
    QCOMPARE(m_seams->messages->take(),
             QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s});
}

// A save that brought no answer may not have happened: the next save sends the fields again,
// and a new row keeps key 0.
void tst_RecordWire::failedSaveKeepsFlags()
{
    // The error page answers the first save, which returns Failed and keeps NAME flagged. The
    // second save therefore sends the identical request, and its answer sets the key.
    m_server->queueReply(TestServer::answer("<TITLE>Error</TITLE>"));
    answerWith("<2>4711</2>");
    C_DRIV driver;
    driver.NAME(u"OLA"_s);
    QCOMPARE(driver.Update(), Exchange::Failed);
    QCOMPARE(driver.NUMKEY(), 0.0);
    QCOMPARE(m_seams->messages->take(),
             QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s});
    QCOMPARE(driver.Update(), Exchange::Answered);
    QCOMPARE(driver.NUMKEY(), 4711.0);
    const QByteArray sent
        = http("<c>7</c><g>DRIV</g><h>0</h><i>\xB9OLA\xB9\xB9\xB9\xB9\xB9\xB9\xB9</i>");
    QCOMPARE(request(0), sent);
    QCOMPARE(request(1), sent);
}

QTEST_MAIN(tst_RecordWire)
#include "tst_RecordWire.moc"
