/*
 * Runs each generic server call against a local scripted TestServer, checking both the exact
 * request bytes it sends and what it makes of the answer. init resets state, sets the login values
 * that http() expects at the end of every request, and points gServerHost at the server's port.
 * cleanup destroys the server, then the seams, and restores the transport timings the outcome
 * tests shorten. answerWith scripts the next reply as a full page around the given elements, and
 * sent() reads the first request received. The last tests cover failed transports and calls
 * refused while another exchange runs.
 */
#include "core/ReportLines.h"
#include "dialogs/ListFilling.h"
#include "server/GenericCalls.h"
#include "server/TransportSettings.h"

#include "DuringMessage.h"
#include "ScriptedSeams.h"
#include "TestServer.h"
#include "WidgetHelpers.h"

#include "state/GlobalState.h"
#include "state/StateReset.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

// The generic calls against the scripted server: the bytes each one sends and what it makes of
// the answer.
class tst_GenericCalls : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listAndComboBox_data();
    void listAndComboBox();
    void paddedList_data();
    void paddedList();
    void rows_data();
    void rows();
    void value_data();
    void value();
    void valueCalls_data();
    void valueCalls();
    void recordFetch_data();
    void recordFetch();
    void recordSave_data();
    void recordSave();
    void reportExchange();
    void outcome_data();
    void outcome();
    void failedExchangeGivesEmptyResults_data();
    void failedExchangeGivesEmptyResults();
    void refusedCallReadsNothingOfTheRunningExchange();

private:
    // Answers the next call with this answer body and returns the request it received.
    void answerWith(const QByteArray &body);
    // value(0) gives an empty array when nothing was received, so a call that sent nothing fails
    // the comparison instead of crashing.
    QByteArray sent() const { return m_server->received().value(0); }
    static QByteArray http(const QByteArray &elements);

    // Recreated in each init so every test starts with fresh message, ending and dialog records.
    std::unique_ptr<TestSeams> m_seams;
    std::unique_ptr<TestServer> m_server;
};

void tst_GenericCalls::initTestCase()
{
    // A workstation whose decimal mark is the comma must still send points.
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
}

void tst_GenericCalls::init()
{
    ResetState();
    gAppPath = QDir::tempPath() + u'/';
    gLogEnabled = false;
    // These values reappear as <k>, <l>, <m>, <q> and <r> in http(), so changing one means
    // changing every expected request.
    gCompanyID = u"3014"_s;
    gUserID = u"ADM"_s;
    gPassword = u"pw"_s;
    gLoginRef = u"R1"_s;
    gUserNo = 4;
    m_seams = std::make_unique<TestSeams>();
    m_seams->modal->letRun(u"frmSock"_s);
    m_server = std::make_unique<TestServer>();
    // The server picks its own port, so the host includes it; http() copies the same host into the
    // Host header.
    gServerHost = u"localhost:"_s + QString::number(m_server->port());
}

void tst_GenericCalls::cleanup()
{
    m_server.reset();
    m_seams.reset();
    // The outcome tests shorten answerMs and retryShortMs; restoring the defaults here keeps later
    // tests on the normal limits.
    transportTimings() = TransportTimings();
}

void tst_GenericCalls::answerWith(const QByteArray &body)
{
    m_server->setReply(TestServer::answer(TestServer::page(body)));
}

// The whole request of a call whose own elements are given; the login elements follow them.
QByteArray tst_GenericCalls::http(const QByteArray &elements)
{
    // The call's own elements come first, then the fixed login block; the request line ends with a
    // space before HTTP/1.1.
    return "GET /brx001.php?p=<a>" + elements
           + "<k>3014</k><l>ADM</l><m>pw</m><o>C</o><p>1.07A</p><q>R1</q><r>4</r></a> "
             "HTTP/1.1\r\nHost: "
           + gServerHost.toLatin1() + "\r\nConnection: Keep -Alive\r\n\r\n";
}

void tst_GenericCalls::listAndComboBox_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("keys");

    // Each two-field row becomes one item, with the first field as the int key and the second as
    // the text.
    QTest::newRow("two-field rows, in order")
        << QByteArray("<2>12\xB9Oslo</2><2>7\xB9"
                      "Bergen</2>")
        << QStringList{u"Oslo"_s, u"Bergen"_s} << QList<int>{12, 7};
    // Only rows of exactly two fields add an item, so of these three only 3¹c does.
    QTest::newRow("one and three fields add nothing") << QByteArray("<2>12</2><2>1\xB9"
                                                                    "a\xB9"
                                                                    "b</2><2>3\xB9"
                                                                    "c</2>")
                                                      << QStringList{u"c"_s} << QList<int>{3};
    QTest::newRow("key not a number gives 0, empty text is an item")
        << QByteArray("<2>abc\xB9X</2><2>5\xB9</2>") << QStringList{u"X"_s, QString()}
        << QList<int>{0, 5};
    // Keys are rounded half to even: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2, while 7.6 simply
    // rounds to 8.
    QTest::newRow("keys rounded half to even")
        << QByteArray("<2>2.5\xB9"
                      "a</2><2>3.5\xB9"
                      "b</2><2>-1.5\xB9"
                      "c</2><2>7.6\xB9"
                      "d</2>")
        << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s} << QList<int>{2, 4, -2, 8};
    // Keys outside the int range saturate at 2147483647 and -2147483648 instead of wrapping.
    QTest::newRow("keys beyond 32 bits stop at the ends")
        << QByteArray("<2>9999999999\xB9"
                      "a</2><2>-9999999999\xB9"
                      "b</2>")
        << QStringList{u"a"_s, u"b"_s} << QList<int>{2147483647, -2147483647 - 1};
    QTest::newRow("no rows") << QByteArray("<4></4>") << QStringList() << QList<int>();
}

void tst_GenericCalls::listAndComboBox()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, keys);
    answerWith(body);

    // Existing entries stay: the calls add.
    QListWidget list;
    list.addItem(u"old"_s);
    FillListBox(u"CUST"_s, list, u"OLA NORDMANN"_s);
    // FillListBox sends code 2, with the filter in <e> and its space turned into +.
    QCOMPARE(sent(), http("<c>2</c><d>CUST</d><e>OLA+NORDMANN</e>"));
    QStringList gotTexts;
    QList<int> gotKeys;
    for (int i = 1; i < list.count(); ++i) {
        gotTexts << list.item(i)->text();
        // The key must be stored under Qt::UserRole as an int, not as a double or a string.
        QCOMPARE(list.item(i)->data(Qt::UserRole).metaType(), QMetaType::fromType<int>());
        gotKeys << list.item(i)->data(Qt::UserRole).toInt();
    }
    QCOMPARE(list.item(0)->text(), u"old"_s);
    QCOMPARE(gotTexts, texts);
    QCOMPARE(gotKeys, keys);

    QComboBox box;
    box.addItem(u"old"_s, 99);
    // With an empty filter no <e> element is sent at all, as the expected request shows.
    FillComboBox(u"DEPA"_s, box, QString());
    // Index 1 because the same server received both calls; FillComboBox uses code 3 for the same
    // answer.
    QCOMPARE(m_server->received().value(1), http("<c>3</c><d>DEPA</d>"));
    gotTexts.clear();
    gotKeys.clear();
    for (int i = 1; i < box.count(); ++i) {
        gotTexts << box.itemText(i);
        gotKeys << box.itemData(i).toInt();
    }
    QCOMPARE(box.itemData(0).toInt(), 99);
    QCOMPARE(gotTexts, texts);
    QCOMPARE(gotKeys, keys);
}

void tst_GenericCalls::paddedList_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("list"); // from a list of five "keep"

    // Each row becomes its key padded or cut to 10 characters, followed by its text: 12 becomes 12
    // plus eight spaces, and 12345678901 is cut to 1234567890. A row without a separator fills no
    // slot but still advances both the slot and the count.
    QTest::newRow("padded, cut, and rows without a separator still count")
        << QByteArray("<2>12\xB9Pizza</2><2>nosep</2><2>12345678901\xB9Long</2><2>7\xB9</2>") << 4
        << QStringList{
               u"12        Pizza"_s, u"keep"_s, u"1234567890Long"_s, u"7         "_s, u"keep"_s};
    // With no rows the count is 0 and the five existing entries stay.
    QTest::newRow("no rows: count 0, list untouched")
        << QByteArray() << 0 << QStringList(5, u"keep"_s);
    // Six rows grow the five-entry list to six; the fifth has no separator, so its slot keeps
    // keep.
    QTest::newRow("more rows than the list holds: it grows") << QByteArray("<2>1\xB9"
                                                                           "a</2><2>2\xB9"
                                                                           "b</2><2>3\xB9"
                                                                           "c</2><2>4\xB9"
                                                                           "d</2><2>x</2>"
                                                                           "<2>6\xB9"
                                                                           "f</2>")
                                                             << 6
                                                             << QStringList{u"1         a"_s,
                                                                            u"2         b"_s,
                                                                            u"3         c"_s,
                                                                            u"4         d"_s,
                                                                            u"keep"_s,
                                                                            u"6         f"_s};
}

void tst_GenericCalls::paddedList()
{
    QFETCH(QByteArray, body);
    QFETCH(int, count);
    QFETCH(QStringList, list);
    answerWith(body);
    QStringList got(5, u"keep"_s);
    // Starts at -1 so a call that never writes the count fails the check.
    int gotCount = -1;
    FillPaddedList(u"MGROUP"_s, got, QString(), gotCount);
    QCOMPARE(sent(), http("<c>2</c><d>MGROUP</d>"));
    QCOMPARE(gotCount, count);
    QCOMPARE(got, list);
}

void tst_GenericCalls::rows_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("count");
    QTest::newRow("rows whole, in order") << QByteArray("<2>1\xB9"
                                                        "A\xB9"
                                                        "2</2><2></2><2>x</2>")
                                          << QStringList{u"1¹A¹2"_s, QString(), u"x"_s} << 3;
    // With no rows the list becomes a single empty entry, not an empty list, and the count is 0.
    QTest::newRow("no rows: one empty entry")
        << QByteArray("<3>v</3>") << QStringList{QString()} << 0;
}

void tst_GenericCalls::rows()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, rows);
    QFETCH(int, count);
    answerWith(body);
    // Four stale entries show that the list is replaced, not merged.
    QStringList got{u"stale"_s, u"stale"_s, u"stale"_s, u"stale"_s};
    int gotCount = -1;
    // Code 4 fetches whole rows; the separator in the argument goes out as the single byte in the
    // expected request.
    QCOMPARE(GetRows(u"PRINTORD"_s, got, u"55¹PRINT"_s, gotCount), Exchange::Answered);
    QCOMPARE(sent(), http("<c>4</c><d>PRINTORD</d><e>55\xB9PRINT</e>"));
    QCOMPARE(got, rows);
    QCOMPARE(gotCount, count);
}

void tst_GenericCalls::value_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("value1");
    QTest::addColumn<QString>("value2");
    QTest::newRow("two parts") << QByteArray("<3>A\xB9"
                                             "B</3>")
                               << "A"
                               << "B";
    QTest::newRow("one part") << QByteArray("<3>A</3>") << "A"
                              << "";
    // The third part, C, never appears in value2.
    QTest::newRow("three parts: the third is not kept") << QByteArray("<3>A\xB9\xB9"
                                                                      "C</3>")
                                                        << "A"
                                                        << "";
    QTest::newRow("empty second part") << QByteArray("<3>A\xB9</3>") << "A"
                                       << "";
    // Without a <3> element both parts come out empty.
    QTest::newRow("no value element") << QByteArray("<2>A\xB9"
                                                    "B</2>")
                                      << ""
                                      << "";
}

void tst_GenericCalls::value()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, value1);
    QFETCH(QString, value2);
    answerWith(body);
    GetValue(u"C_INITORDER"_s, u"a b"_s);
    QCOMPARE(sent(), http("<c>5</c><d>C_INITORDER</d><e>a+b</e>"));
    QCOMPARE(answerValue1(), value1);
    QCOMPARE(answerValue2(), value2);
    // GetValue also keeps a copy of the raw value text next to the split parts.
    QCOMPARE(answerBuffers().valueCopy, answerValueText());
}

void tst_GenericCalls::valueCalls_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("elements");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    QTest::newRow("server date") << "GetServerDate" << QByteArray("<3>20261207</3>")
                                 << QByteArray("<c>5</c><d>GETDBDATSTR</d>") << "20261207" << none;
    QTest::newRow("server date of 7 characters")
        << "GetServerDate" << QByteArray("<3>2026127</3>")
        << QByteArray("<c>5</c><d>GETDBDATSTR</d>") << "" << QStringList{u"FEIL I: SrvGetDatStr"_s};
    QTest::newRow("server time") << "GetServerTime" << QByteArray("<3>14:05:09</3>")
                                 << QByteArray("<c>5</c><d>GETDBTIMSTR</d>") << "14:05:09" << none;
    // An answered exchange that has no time counts as a wrong value, so it also gets its own
    // message.
    QTest::newRow("server time missing")
        << "GetServerTime" << QByteArray() << QByteArray("<c>5</c><d>GETDBTIMSTR</d>") << ""
        << QStringList{u"FEIL I: SrvGetTimStr"_s};
    // GetStrField returns only the first part of the value.
    QTest::newRow("text field") << "GetStrField" << QByteArray("<3>Sentrum \xD8st\xB9x</3>")
                                << QByteArray("<c>5</c><d>GETSTRFLD</d><e>DEPA\xB9NAME\xB9"
                                              "3</e>")
                                << u"Sentrum Øst"_s << none;
    // GetDblField reads the leading number and ignores trailing text; when there is no value it
    // gives 0.
    QTest::newRow("number field, leading number")
        << "GetDblField" << QByteArray("<3>12.5kr</3>")
        << QByteArray("<c>5</c><d>GETDBLFLD</d><e>DEPA\xB9NAME\xB9"
                      "3</e>")
        << "12.5" << none;
    QTest::newRow("number field, nothing")
        << "GetDblField" << QByteArray()
        << QByteArray("<c>5</c><d>GETDBLFLD</d><e>DEPA\xB9NAME\xB9"
                      "3</e>")
        << "0" << none;
    QTest::newRow("setting text, unknown name")
        << "GetSysStr" << QByteArray("<3></3>")
        << QByteArray("<c>5</c><d>GETSYSSTR</d><e>NOSUCH</e>") << "" << none;
    QTest::newRow("setting number")
        << "GetSysDbl" << QByteArray("<3>35</3>")
        << QByteArray("<c>5</c><d>GETSYSDBL</d><e>NOSUCH</e>") << "35" << none;
    // The space in the saved text is sent as +, and the other characters as the single bytes
    // shown.
    QTest::newRow("save setting text")
        << "PutSysStr" << QByteArray()
        << QByteArray("<c>5</c><d>PUTSYSSTR</d><e>NOSUCH\xB9\xA3\xA3srv\xA3lp+1</e>") << "" << none;
    // Even under the comma-using default locale from initTestCase, the number goes out with a
    // point.
    QTest::newRow("save setting number: twelve and a half with a point")
        << "PutSysDbl" << QByteArray()
        << QByteArray("<c>5</c><d>PUTSYSDBL</d><e>NOSUCH\xB9"
                      "12.5</e>")
        << "" << none;
    // DeleteRecord shows the message from the answer.
    QTest::newRow("delete") << "DeleteRecord" << QByteArray("<4>Slettet</4>")
                            << QByteArray("<c>5</c><d>DELETERECORD</d><e>STREET\xB9"
                                          "44</e>")
                            << "" << QStringList{u"Slettet"_s};
}

void tst_GenericCalls::valueCalls()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, elements);
    QFETCH(QString, result);
    QFETCH(QStringList, messages);
    answerWith(body);

    const QString name = u"NOSUCH"_s;
    QString got;
    if (call == u"GetServerDate")
        got = GetServerDate();
    else if (call == u"GetServerTime")
        got = GetServerTime();
    else if (call == u"GetStrField")
        got = GetStrField(u"DEPA"_s, u"NAME"_s, 3);
    else if (call == u"GetDblField")
        got = QString::number(GetDblField(u"DEPA"_s, u"NAME"_s, 3));
    else if (call == u"GetSysStr")
        got = GetSysStr(name);
    else if (call == u"GetSysDbl")
        got = QString::number(GetSysDbl(name));
    else if (call == u"PutSysStr")
        PutSysStr(name, u"££srv£lp 1"_s);
    else if (call == u"PutSysDbl")
        PutSysDbl(name, 12.5);
    else if (call == u"DeleteRecord")
        DeleteRecord(u"STREET"_s, 44);
    else
        QFAIL("unknown call");
    // Every call's request is checked first, then its result and any messages shown.
    QCOMPARE(sent(), http(elements));
    QCOMPARE(got, result);
    QCOMPARE(m_seams->messages->take(), messages);
}

void tst_GenericCalls::recordFetch_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("record");
    // The record text comes back raw, with its separators and empty trailing fields intact.
    QTest::newRow("record") << QByteArray("<5>17\xB9OLA\xB9\xB9</5>") << u"17¹OLA¹¹"_s;
    // Without <5> the stale text in the output is cleared to empty.
    QTest::newRow("no record") << QByteArray("<2>17</2>") << "";
}

void tst_GenericCalls::recordFetch()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, record);
    answerWith(body);
    QString got = u"stale"_s;
    QCOMPARE(GetRecordText(u"DRIV"_s, 17, got), Exchange::Answered);
    QCOMPARE(got, record);
    // Record calls use <g>, <h> and <i> in place of <d> and <e>; a fetch sends an empty <i>.
    QCOMPARE(sent(), http("<c>6</c><g>DRIV</g><h>17</h><i></i>"));
}

void tst_GenericCalls::recordSave_data()
{
    QTest::addColumn<double>("keyIn");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<double>("keyOut");
    // A new row (key 0) takes its key only from an answer with exactly one numeric row; an
    // existing key is never overwritten.
    QTest::newRow("new row learns its key") << 0.0 << QByteArray("<2>55</2>") << 55.0;
    QTest::newRow("two rows leave the key at 0") << 0.0 << QByteArray("<2>55</2><2>56</2>") << 0.0;
    QTest::newRow("no row leaves the key at 0") << 0.0 << QByteArray("<4>Feil</4>") << 0.0;
    QTest::newRow("a row that is no number gives 0") << 0.0 << QByteArray("<2>x</2>") << 0.0;
    QTest::newRow("an existing row keeps its key") << 17.0 << QByteArray("<2>55</2>") << 17.0;
}

void tst_GenericCalls::recordSave()
{
    QFETCH(double, keyIn);
    QFETCH(QByteArray, body);
    QFETCH(double, keyOut);
    answerWith(body);
    double key = keyIn;
    PutRecordText(u"CUST"_s, key, u"A & B¹³¹"_s);
    QCOMPARE(key, keyOut);
    QCOMPARE(m_seams->messages->take(),
             body.contains("<4>") ? QStringList{u"Feil"_s} : QStringList());
    // keyIn, not any learned key, is what goes out in <h>, and the record text is encoded byte by
    // byte as the expected literal shows.
    QCOMPARE(sent(),
             http("<c>7</c><g>CUST</g><h>" + QByteArray::number(keyIn)
                  + "</h><i>A+\xB8+B\xB9\xB3\xB9</i>"));
}

void tst_GenericCalls::reportExchange()
{
    // Only <7> elements reach the report sink, in order; the <2> row is not passed on.
    answerWith("<7>H1Kunder</7><2>ignored</2><7>L1OLA</7>");
    QStringList lines;
    setReportLineSink([&lines](const QString &line) { lines << line; });
    RequestReportExchange(u"R_CUST"_s, u"20260101¹20261231"_s);
    // Cleared right away so that no sink keeps a reference to the local list.
    setReportLineSink({});
    QCOMPARE(sent(),
             http("<c>8</c><d>R_CUST</d><e>20260101\xB9"
                  "20261231</e>"));
    QCOMPARE(lines, QStringList({u"H1Kunder"_s, u"L1OLA"_s}));
}

void tst_GenericCalls::outcome_data()
{
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<bool>("serverRefuses"); // connects fail; the user gives up at the third
    QTest::addColumn<Exchange>("outcome");
    QTest::addColumn<int>("endings");
    QTest::addColumn<QStringList>("messages");

    const TestServer::Reply page = TestServer::answer(TestServer::page("<2>a</2>"));
    TestServer::Reply silent;
    silent.silent = true;
    const QStringList none;
    QTest::newRow("answer") << page << false << Exchange::Answered << 0 << none;
    QTest::newRow("answer with a message")
        << TestServer::answer(TestServer::page("<4>Lagret</4>")) << false << Exchange::Answered << 0
        << QStringList{u"Lagret"_s};
    // An answer without <1> still counts as answered, but nothing is stored.
    QTest::newRow("answer without <1>: answered, empty")
        << TestServer::answer("HTTP/1.1 200 OK\r\n\r\n<2>a</2>!+!+!+") << false
        << Exchange::Answered << 0 << none;
    // A page carrying an error title is a failure: it shows the internal-error message but does
    // not end the program.
    QTest::newRow("error page") << TestServer::answer("<TITLE>Error</TITLE>") << false
                                << Exchange::Failed << 0
                                << QStringList{u"Intern feil 1: Kontakt systemleverandøren !"_s};
    // Silence past answerMs fails, shows the no-contact message and ends the program once.
    QTest::newRow("no answer in time") << silent << false << Exchange::Failed << 1
                                       << QStringList{u"Programmet får ikke kontakt med serveren.\n"
                                                      u"Kontroler din internet forbindelse."_s};
    // When connects are refused, frmNoConnect is shown and cmdEnd is pressed, which ends the
    // program without a message.
    QTest::newRow("no connection, the user gives up")
        << page << true << Exchange::Failed << 1 << none;
}

void tst_GenericCalls::outcome()
{
    QFETCH(TestServer::Reply, reply);
    QFETCH(bool, serverRefuses);
    QFETCH(Exchange, outcome);
    QFETCH(int, endings);
    QFETCH(QStringList, messages);
    // Only the silent server waits out the answer limit; the others keep the long one, so that a
    // slow machine cannot turn their answer into a missed one.
    if (reply.silent)
        transportTimings().answerMs = 300;
    // Retries wait only 1 ms, so refused connects reach the point where the user gives up without
    // delay.
    transportTimings().retryShortMs = 1;
    m_server->setReply(reply);
    if (serverRefuses)
        m_server->refuse();
    // cmdEnd is pressed only while the button is shown, and the check fails if pressing it does
    // not succeed.
    m_seams->modal->on(u"frmNoConnect"_s, [](QDialog &dialog) {
        if (!dialog.findChild<QPushButton *>(u"cmdEnd"_s)->isHidden())
            QVERIFY(press(dialog, "cmdEnd"));
    });

    QCOMPARE(ServerRequest(4, u"SHOW"_s, QString(), QString(), 0, QString()), outcome);
    // The returned outcome and lastExchange must agree.
    QCOMPARE(lastExchange(), outcome);
    QCOMPARE(m_seams->endings.size(), endings);
    QCOMPARE(m_seams->messages->take(), messages);
}

void tst_GenericCalls::failedExchangeGivesEmptyResults_data()
{
    QTest::addColumn<TestServer::Reply>("reply");
    QTest::addColumn<bool>("serverRefuses");
    QTest::addColumn<int>("endings");  // per call
    QTest::addColumn<int>("messages"); // per call
    TestServer::Reply silent;
    silent.silent = true;
    QTest::newRow("no answer in time") << silent << false << 1 << 1;
    QTest::newRow("error page") << TestServer::answer("<TITLE>Error</TITLE>") << false << 0 << 1;
    QTest::newRow("no connection, the user gives up")
        << TestServer::answer(TestServer::page("<2>a</2>")) << true << 1 << 0;
}

void tst_GenericCalls::failedExchangeGivesEmptyResults()
{
    QFETCH(TestServer::Reply, reply);
    QFETCH(bool, serverRefuses);
    QFETCH(int, endings);
    QFETCH(int, messages);
    // Only the silent server waits out the answer limit; the others keep the long one, so that a
    // slow machine cannot turn their answer into a missed one.
    if (reply.silent)
        transportTimings().answerMs = 300;
    transportTimings().retryShortMs = 1;
    m_server->setReply(reply);
    if (serverRefuses)
        m_server->refuse();
    m_seams->modal->on(u"frmNoConnect"_s, [](QDialog &dialog) {
        if (!dialog.findChild<QPushButton *>(u"cmdEnd"_s)->isHidden())
            QVERIFY(press(dialog, "cmdEnd"));
    });

    // Each output starts stale, so the checks show whether a failure clears it or leaves it alone.
    QStringList rows{u"stale"_s};
    int count = -1;
    QCOMPARE(GetRows(u"SHOW"_s, rows, QString(), count), Exchange::Failed);
    // A failed GetRows gives the same single empty entry and count 0 as an answer with no rows.
    QCOMPARE(rows, QStringList{QString()});
    QCOMPARE(count, 0);
    QCOMPARE(GetSysDbl(u"X"_s), 0.0);
    QCOMPARE(lastExchange(), Exchange::Failed);
    // A date that never came is no wrong date: no "FEIL I" besides the transport's own word.
    QCOMPARE(GetServerDate(), QString());
    QCOMPARE(lastExchange(), Exchange::Failed);
    QString record = u"stale"_s;
    QCOMPARE(GetRecordText(u"CUST"_s, 1, record), Exchange::Failed);
    QCOMPARE(record, QString());
    double key = 0;
    QCOMPARE(PutRecordText(u"CUST"_s, key, u"x"_s), Exchange::Failed);
    QCOMPARE(key, 0.0);
    QListWidget list;
    QCOMPARE(FillListBox(u"CUST"_s, list, QString()), Exchange::Failed);
    QCOMPARE(list.count(), 0);
    QStringList padded{u"keep"_s};
    QCOMPARE(FillPaddedList(u"MGROUP"_s, padded, QString(), count), Exchange::Failed);
    // On failure FillPaddedList leaves the list as it was but still sets the count to 0.
    QCOMPARE(padded, QStringList{u"keep"_s});
    QCOMPARE(count, 0);
    QCOMPARE(DeleteRecord(u"STREET"_s, 4), Exchange::Failed);
    // Each of these eight calls runs through the failing transport, so endings and messages are
    // expected eight times the per-call figures.
    constexpr int calls = 8;
    QCOMPARE(m_seams->endings.size(), calls * endings);
    QCOMPARE(m_seams->messages->take().size(), calls * messages);
}

// A call made while an exchange runs (here inside the message its answer shows, when the answer
// is already in the buffers) is refused, sends nothing and reads nothing of the running
// exchange; the running exchange's caller still reads its whole answer afterwards.
void tst_GenericCalls::refusedCallReadsNothingOfTheRunningExchange()
{
    // The message is answered here, on top of the scripted seams.
    answerWith("<2>T\xB9OUTER\xB9"
               "7\xB9info\xB9R9</2><3>A\xB9"
               "B</3><5>5\xB9X\xB9</5>"
               "<8>NAME\xB9VAL</8><4>Hei</4>");

    QStringList seen;
    QList<Exchange> outcomes;
    // DuringMessage runs this lambda while a message is shown, so every call inside it happens
    // during the outer exchange.
    auto handler = std::make_unique<DuringMessage>([&] {
        outcomes << GetValue(u"DEPSTAT"_s, QString());
        // After the refused GetValue, these reads see empty buffers, not the outer answer.
        seen << answerValue1() << answerValue2() << answerValueText() << answerRecordText()
             << GetAnswerPair(u"NAME"_s) << answerRows().join(u'|');
        QStringList rows{u"stale"_s};
        int count = -1;
        outcomes << GetRows(u"SHOW"_s, rows, QString(), count);
        seen << rows.join(u'|') << QString::number(count);
        QString record = u"stale"_s;
        outcomes << GetRecordText(u"DRIV"_s, 5, record);
        seen << record;
        QListWidget list;
        outcomes << FillListBox(u"DRIV"_s, list, QString());
        seen << QString::number(list.count());
        seen << GetStrField(u"DEPA"_s, u"NAME"_s, 3);
        // lastExchange inside the handler reports Refused, which makes the fifth outcome.
        outcomes << lastExchange();
    });
    // A raw pointer is kept so the shown messages can be read after ownership moves to
    // setMessageHandler.
    const DuringMessage *messages = handler.get();
    setMessageHandler(std::move(handler));
    // The guard removes the handler even when a failed check returns early.
    const auto restore = qScopeGuard([] { setMessageHandler(nullptr); });

    QCOMPARE(GetValue(u"C_INITORDER"_s, QString()), Exchange::Answered);
    QCOMPARE(messages->shown, QStringList{u"Hei"_s});
    QCOMPARE(outcomes, QList<Exchange>(5, Exchange::Refused));
    // Eleven entries: six from the first reads, then the joined rows and count 0, the record, the
    // list count 0, and the text field.
    QCOMPARE(seen,
             (QStringList{QString(),
                          QString(),
                          QString(),
                          QString(),
                          QString(),
                          QString(),
                          QString(),
                          u"0"_s,
                          QString(),
                          u"0"_s,
                          QString()}));
    // Only one connection was made, so none of the refused calls sent anything.
    QCOMPARE(m_server->connectionCount(), 1);
    // After the nested refusals, the outer exchange's outcome and every one of its buffers are
    // intact.
    QCOMPARE(lastExchange(), Exchange::Answered);
    QCOMPARE(answerRows(), QStringList{u"T¹OUTER¹7¹info¹R9"_s});
    QCOMPARE(answerValue1(), u"A"_s);
    QCOMPARE(answerValue2(), u"B"_s);
    QCOMPARE(answerRecordText(), u"5¹X¹"_s);
    // A lower-case name still finds the NAME pair.
    QCOMPARE(GetAnswerPair(u"name"_s), u"VAL"_s);
}

QTEST_MAIN(tst_GenericCalls)
#include "tst_GenericCalls.moc"
