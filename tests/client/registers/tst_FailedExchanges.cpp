#include "RegisterFixture.h"

#include "registers/frmLiCust.h"
#include "registers/frmMercCh.h"
#include "registers/frmNEChoice.h"
#include "registers/frmNECust.h"
#include "registers/frmNEDepa.h"
#include "registers/frmNEDriv.h"
#include "registers/frmNEMGroup.h"
#include "registers/frmNEMerc.h"
#include "registers/frmNEStreet.h"
#include "registers/frmNEUsers.h"
#include "registers/frmSelStreet.h"
#include "registers/frmSetDepa.h"
#include "server/TransportSettings.h"
#include "state/FollowupState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(double *)

// The register windows when an exchange brings no answer (an error page, or no connection and
// the user gives up): nothing is saved, refused, chosen or said "not found" because of it.
class tst_FailedExchanges : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editWindowSavesNothing_data();
    void editWindowSavesNothing();
    void editWindowClosesWhenItsFetchFails_data();
    void editWindowClosesWhenItsFetchFails();
    void failedSearchFindsNothingToSay();
    void streetSelectorChoosesNothing_data();
    void streetSelectorChoosesNothing();
    void failedChoiceSaveKeepsTheWindow();
    void failedDepartmentAreaIsNotDone();

private:
    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

const QString kErrorPage = u"Intern feil 1: Kontakt systemleverandøren !"_s;
// A body that stands for the web server's error page instead of an answer.
const QByteArray kError = "!error";

// Queues one reply per body: an answer page, or the error page for kError.
void queue(RegisterFixture &fx, const QList<QByteArray> &bodies)
{
    for (const QByteArray &body : bodies) {
        if (body == kError)
            fx.server.queueReply(TestServer::answer("<html><TITLE>Error</TITLE></html>"));
        else
            fx.answer(body);
    }
}

void clickButton(QDialog &window, const char *name)
{
    QTest::mouseClick(child<QPushButton>(window, name), Qt::LeftButton);
}

std::unique_ptr<QDialog> makeEditWindow(const QString &name)
{
    if (name == u"frmNEDriv")
        return std::make_unique<frmNEDriv>();
    if (name == u"frmNEChoice")
        return std::make_unique<frmNEChoice>();
    if (name == u"frmNEUsers")
        return std::make_unique<frmNEUsers>();
    if (name == u"frmNEMGroup")
        return std::make_unique<frmNEMGroup>();
    if (name == u"frmNEDepa")
        return std::make_unique<frmNEDepa>();
    if (name == u"frmNEStreet")
        return std::make_unique<frmNEStreet>();
    if (name == u"frmNEMerc")
        return std::make_unique<frmNEMerc>();
    if (name == u"frmNECust")
        return std::make_unique<frmNECust>();
    if (name == u"frmMercCh")
        return std::make_unique<frmMercCh>();
    return nullptr;
}

} // namespace

void tst_FailedExchanges::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    // Anything the test did not queue gets an empty answer rather than a long wait.
    m_fx->server.setReply(TestServer::answer(TestServer::page("")));
    transportTimings().retryShortMs = 1;
    // The third failed connect offers "Avbryt", which the user presses.
    m_fx->seams.modal->on(u"frmNoConnect"_s, [](QDialog &dialog) {
        auto *end = child<QPushButton>(dialog, "cmdEnd");
        if (!end->isHidden())
            QTest::mouseClick(end, Qt::LeftButton);
    });
    gEditDrivKey = gSelDrivKey = 0;
    SelDepaKey = 0;
}

void tst_FailedExchanges::cleanup()
{
    m_fx.reset();
    transportTimings() = TransportTimings();
}

void tst_FailedExchanges::editWindowSavesNothing_data()
{
    QTest::addColumn<QList<QByteArray>>("bodies"); // the replies after the window's own fetch
    QTest::addColumn<bool>("noConnection");
    QTest::addColumn<QList<QByteArray>>("requests"); // after the window's own fetch
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("endings");

    const QByteArray check = w(u"<c>5</c><d>VALIDDRIV</d><e>5¹12¹KARI</e>");
    const QByteArray fetch = "<c>6</c><g>DRIV</g><h>5</h><i></i>";
    const QByteArray save = w(u"<c>7</c><g>DRIV</g><h>5</h><i>12¹KARI¹³¹³¹³¹³¹³¹T¹</i>");
    const QByteArray row = w(u"<5>5¹12¹PER¹¹¹¹¹¹T¹</5>");
    const QByteArray free = w(u"<3>T¹T</3>");
    // Not "Dette nummer finnes fra før": the check never reached the server.
    QTest::newRow("the check fails") << QList<QByteArray>{kError} << false
                                     << QList<QByteArray>{check} << QStringList{kErrorPage} << 0;
    QTest::newRow("the check cannot connect, the user gives up")
        << QList<QByteArray>() << true << QList<QByteArray>() << QStringList() << 1;
    // Not "Denne posten er slettet ...", and no new row: the fetch said nothing about the row.
    QTest::newRow("the fetch before the save fails")
        << QList<QByteArray>{free, kError} << false << QList<QByteArray>{check, fetch}
        << QStringList{kErrorPage} << 0;
    QTest::newRow("the save fails")
        << QList<QByteArray>{free, row, kError} << false << QList<QByteArray>{check, fetch, save}
        << QStringList{kErrorPage} << 0;
}

// OK with an exchange that brings no answer leaves the window open with what was typed and saves
// nothing; the next OK, with the server back, saves the row as it is.
void tst_FailedExchanges::editWindowSavesNothing()
{
    QFETCH(QList<QByteArray>, bodies);
    QFETCH(bool, noConnection);
    QFETCH(QList<QByteArray>, requests);
    QFETCH(QStringList, messages);
    QFETCH(int, endings);
    RegisterFixture &fx = *m_fx;
    const QByteArray row = w(u"<5>5¹12¹PER¹¹¹¹¹¹T¹</5>");
    fx.answer(row);
    gEditDrivKey = 5;
    frmNEDriv window;
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    auto *name = child<QLineEdit>(window, "txtName");
    QCOMPARE(name->text(), u"PER"_s);
    name->selectAll();
    QTest::keyClicks(name, u"KARI"_s);

    queue(fx, bodies);
    if (noConnection)
        fx.server.refuse();
    clickButton(window, "cmdOK");

    QVERIFY(window.isVisible());
    QCOMPARE(name->text(), u"KARI"_s);
    QCOMPARE(gSelDrivKey, 0.0);
    QCOMPARE(fx.requests().mid(1), requests);
    QCOMPARE(fx.seams.messages->take(), messages);
    QCOMPARE(fx.seams.endings.size(), endings);

    if (noConnection)
        QVERIFY(fx.server.resume());
    queue(fx, {w(u"<3>T¹T</3>"), row, ""});
    clickButton(window, "cmdOK");
    QVERIFY(!window.isVisible());
    QCOMPARE(gSelDrivKey, 5.0);
    QCOMPARE(fx.requests().last(), w(u"<c>7</c><g>DRIV</g><h>5</h><i>12¹KARI¹³¹³¹³¹³¹³¹T¹</i>"));
}

void tst_FailedExchanges::editWindowClosesWhenItsFetchFails_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<double *>("key");
    QTest::addColumn<QList<QByteArray>>("bodies"); // the error page comes after these
    const QByteArray departments = w(u"<2>2¹NORD</2>");
    const QByteArray groups = w(u"<2>1¹PIZZA</2>");
    QTest::newRow("driver") << u"frmNEDriv"_s << &gEditDrivKey << QList<QByteArray>();
    QTest::newRow("choice") << u"frmNEChoice"_s << &gEditChoiceKey << QList<QByteArray>();
    QTest::newRow("user") << u"frmNEUsers"_s << &gEditUserKey << QList<QByteArray>();
    QTest::newRow("merchandise group")
        << u"frmNEMGroup"_s << &DlgMercGroupKey << QList<QByteArray>();
    QTest::newRow("department") << u"frmNEDepa"_s << &gDepaKey << QList<QByteArray>();
    QTest::newRow("street") << u"frmNEStreet"_s << &gEditStreetKey << QList<QByteArray>();
    QTest::newRow("merchandise") << u"frmNEMerc"_s << &DlgMercKey << QList<QByteArray>{groups};
    QTest::newRow("merchandise: its groups")
        << u"frmNEMerc"_s << &DlgMercKey << QList<QByteArray>();
    QTest::newRow("customer") << u"frmNECust"_s << &SelectedCustKey
                              << QList<QByteArray>{departments};
    QTest::newRow("customer: the departments")
        << u"frmNECust"_s << &SelectedCustKey << QList<QByteArray>();
    QTest::newRow("choices of an item: the assigned set")
        << u"frmMercCh"_s << &DlgMercKey << QList<QByteArray>();
    QTest::newRow("choices of an item: the choices")
        << u"frmMercCh"_s << &DlgMercKey << QList<QByteArray>{w(u"<3>$4$</3>")};
}

// Blank fields must never pass for the row: a window whose fetch brings no answer closes
// without saving anything, instead of showing an empty row that OK would save over the real one.
void tst_FailedExchanges::editWindowClosesWhenItsFetchFails()
{
    QFETCH(QString, window);
    QFETCH(double *, key);
    QFETCH(QList<QByteArray>, bodies);
    RegisterFixture &fx = *m_fx;
    *key = 17;
    const auto reset = qScopeGuard([key] { *key = 0; });
    queue(fx, bodies);
    queue(fx, {kError});
    const std::unique_ptr<QDialog> dialog = makeEditWindow(window);
    QVERIFY(dialog);
    dialog->show();
    QVERIFY(waitActivated(*dialog));

    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(fx.server.connectionCount(), bodies.size() + 1);
    QCOMPARE(fx.seams.messages->take(), QStringList{kErrorPage});
}

void tst_FailedExchanges::failedSearchFindsNothingToSay()
{
    RegisterFixture &fx = *m_fx;
    frmLiCust window;
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    auto *search = child<QLineEdit>(window, "txtSrch");
    search->setFocus();
    QTest::keyClicks(search, u"PEDERSEN"_s);
    queue(fx, {kError});
    QTest::keyClick(search, Qt::Key_Return);

    QCOMPARE(fx.requests(), QList<QByteArray>{"<c>2</c><d>CUST</d><e>PEDERSEN</e>"});
    // Only the transport's message: the search did not find "nothing".
    QCOMPARE(fx.seams.messages->take(), QStringList{kErrorPage});
}

void tst_FailedExchanges::streetSelectorChoosesNothing_data()
{
    QTest::addColumn<QList<QByteArray>>("bodies"); // after the list
    QTest::addColumn<int>("requests");
    const QByteArray street = w(u"<5>32¹STORGATA¹100¹199¹0151¹OSLO¹B7¹9¹3¹</5>");
    QTest::newRow("the street") << QList<QByteArray>{kError} << 2;
    QTest::newRow("its department") << QList<QByteArray>{street, kError} << 3;
}

// The selector keeps its window open, and hands over no street, when the chosen street or its
// department did not come: a department key of 0 would take the customer's department away.
void tst_FailedExchanges::streetSelectorChoosesNothing()
{
    QFETCH(QList<QByteArray>, bodies);
    QFETCH(int, requests);
    RegisterFixture &fx = *m_fx;
    gStreetSearchText = u"STORGATA"_s;
    fx.answer(w(u"<2>32¹STORGATA     100  199</2>"));
    frmSelStreet window;
    window.show();
    QVERIFY(waitActivated(window));
    queue(fx, bodies);
    clickButton(window, "cmdOK");

    QVERIFY(window.isVisible());
    QCOMPARE(fx.server.connectionCount(), requests);
    QCOMPARE(gSelStreetName, QString());
    QCOMPARE(gSelStreetPostCode, QString());
    QCOMPARE(SelDepaKey, 0.0);
    QCOMPARE(fx.seams.messages->take(), QStringList{kErrorPage});
}

void tst_FailedExchanges::failedChoiceSaveKeepsTheWindow()
{
    RegisterFixture &fx = *m_fx;
    DlgMercKey = 40;
    gMercChList = 1;
    const auto reset = qScopeGuard([] { DlgMercKey = 0; });
    queue(fx, {w(u"<3>$4$</3>"), w(u"<2>4¹Ost</2><2>5¹Skinke</2>"), kError});
    frmMercCh window;
    window.show();
    QVERIFY(waitActivated(window));
    clickButton(window, "cmdOK");

    QVERIFY(window.isVisible());
    QCOMPARE(fx.requests().last(), w(u"<c>5</c><d>MERCCH1SAVE</d><e>40¹4</e>"));
    QCOMPARE(fx.seams.messages->take(), QStringList{kErrorPage});
}

void tst_FailedExchanges::failedDepartmentAreaIsNotDone()
{
    RegisterFixture &fx = *m_fx;
    queue(fx, {w(u"<2>14¹SENTRUM</2>"), kError});
    frmSetDepa window;
    window.show();
    QVERIFY(waitActivated(window));
    child<QComboBox>(window, "cmbDepa")->setCurrentIndex(1);
    child<QLineEdit>(window, "txtFrom")->setText(u"0150"_s);
    child<QLineEdit>(window, "txtTo")->setText(u"0199"_s);
    fx.seams.messages->answers.enqueue(true);
    clickButton(window, "cmdOK");

    QVERIFY(window.isVisible());
    QCOMPARE(fx.requests().last(), w(u"<c>5</c><d>SETSTREETDEPA</d><e>14¹0150¹0199</e>"));
    // No "FERDIG !": the streets may have kept their department.
    QCOMPARE(fx.seams.messages->take(), (QStringList{u"Er du sikker ?"_s, kErrorPage}));
}

QTEST_MAIN(tst_FailedExchanges)
#include "tst_FailedExchanges.moc"
