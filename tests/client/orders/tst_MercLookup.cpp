/*
 * Checks how merchandise keys are found from typed text: MercKeyForNumber asks the server with
 * GETMERCKEY, FindMercByGroupName matches the text against the end of a cached group name and then
 * opens the merchandise picker, or first the group picker, and FindMercKey tries the number before
 * the group. Each test queues the server's answers and scripts each picker with pickIn before
 * calling the lookup, which then runs those pickers as it opens them. It then compares the
 * outcome, the key, the messages shown, the windows opened and the requests sent. Global lookup
 * state is reset in init, so each row starts with no groups loaded.
 */
#include "../registers/RegisterFixture.h"

#include "LiveServer.h"

#include "orders/MercLookup.h"
#include "server/TransportSettings.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"

#include <QListWidget>
#include <QPushButton>

using namespace Qt::StringLiterals;

// Finding the merchandise for what the operator typed as its number: by number, by the end of a
// group's name with the cached group list, and through the group and merchandise pickers; an
// exchange that brings no answer is never taken for "no such merchandise". Against the scripted
// server, and against the real brx-server's demo company.
class tst_MercLookup : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void byNumber_data();
    void byNumber();
    void byGroupName_data();
    void byGroupName();
    void groupsLoadedOnce();
    void failedGroupLoadIsNotKept_data();
    void failedGroupLoadIsNotKept();
    void failedPickerIsNotCancel_data();
    void failedPickerIsNotCancel();
    void numberBeforeGroup_data();
    void numberBeforeGroup();
    void demoCompany();

private:
    // In the picker of this name, once it is open and filled: records its rows into listed (when
    // given) and does the steps ("Enter", "Down", "Esc", "Avbryt", separated by ", "), which
    // must close it.
    void pickIn(const QString &window, const QString &steps, QStringList *listed = nullptr);

    // Made in init and dropped in cleanup, so queued answers, messages and the record of opened
    // windows never carry over from one row to the next.
    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

// The outcomes as the table columns hold them.
constexpr int Found = MercKeyLookup::Found;
constexpr int None = MercKeyLookup::None;
constexpr int Failed = MercKeyLookup::Failed;

// The message each test expects when the reply is the web server's error page rather than an
// answer.
const QString kErrorMessage = u"Intern feil 1: Kontakt systemleverandøren !"_s;
// A body that stands for the web server's error page instead of an answer.
const QByteArray kError = "!error";

// Three groups with keys 1, 2 and 3, each a key and a name separated by ¹. For example, DRIKKE is
// group 2, so its merchandise is asked for with mercRequest(2).
const QByteArray kGroups = w(u"<2>1¹PIZZA</2><2>2¹DRIKKE</2><2>3¹TILBEHØR</2>");
// Sent once for each load of the group list, so counting it in requests() shows whether the cached
// list was used.
const QByteArray kGroupRequest = "<c>2</c><d>MGROUP</d>";
// Two rows. Enter picks the first, key 21, and "Down, Enter" picks the second, key 24.
const QByteArray kColas = w(u"<2>21¹20 Cola 0,5 l</2><2>24¹21 Cola Zero 0,5 l</2>");

// QByteArray::number turns 2.0 into "2", so this matches the request the lookup sends for group 2.
QByteArray mercRequest(double group)
{
    return "<c>2</c><d>SELMERC</d><e>" + QByteArray::number(group) + "</e>";
}

} // namespace

void tst_MercLookup::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    // Anything the test did not queue gets an empty answer rather than a long wait.
    m_fx->server.setReply(TestServer::answer(TestServer::page("")));
    // -1 means the groups are not loaded. A load that brings an answer sets the count of groups,
    // even 0.
    MGroupCount = -1;
    MGroupCache.clear();
    // Cleared so that a choice made in an earlier row's picker cannot pass for one made in this
    // row.
    DlgMGroupKey = DlgMercGroupKey = DlgMercKeyChosen = 0;
}

void tst_MercLookup::cleanup()
{
    m_fx.reset();
    // Puts back the default transport timings, so a test that changes them cannot slow or speed up
    // the next one.
    transportTimings() = TransportTimings();
}

void tst_MercLookup::pickIn(const QString &window, const QString &steps, QStringList *listed)
{
    // The handler waits for the named window, so it is set before the lookup that opens that
    // window.
    m_fx->act(window, [steps, listed](QDialog &d) {
        // The rows are read before any step runs, so listed holds the whole list as the operator
        // first sees it.
        auto *list = child<QListWidget>(d, "lstList");
        if (listed)
            *listed = rowTexts(list);
        // The dialog must be active for the key clicks to reach its list.
        QVERIFY(activate(d));
        for (const QString &step : steps.split(u", "_s)) {
            if (step == u"Avbryt") {
                QVERIFY(press(d, "cmdCancel"));
                continue;
            }
            // Any step other than Enter or Esc is sent as Down.
            const Qt::Key key = step == u"Enter" ? Qt::Key_Return
                                : step == u"Esc" ? Qt::Key_Escape
                                                 : Qt::Key_Down;
            QTest::keyClick(list, key);
        }
        // If the window were still open, the lookup waiting on it would not return.
        QVERIFY2(!d.isVisible(), "the steps left the window open");
    });
}

void tst_MercLookup::byNumber_data()
{
    QTest::addColumn<QByteArray>("answer"); // kError: the web server's error page
    QTest::addColumn<int>("outcome");
    QTest::addColumn<double>("key");
    QTest::addColumn<QStringList>("messages");
    // Only the first value inside <3> counts, and only a number at its start. "X17" and "0" both
    // mean no such merchandise, with key 0.
    QTest::newRow("known") << QByteArray("<3>17</3>") << Found << 17.0 << QStringList();
    QTest::newRow("only the first value counts")
        << w(u"<3>17¹99</3>") << Found << 17.0 << QStringList();
    QTest::newRow("the number at the start")
        << QByteArray("<3> 17 X</3>") << Found << 17.0 << QStringList();
    QTest::newRow("unknown: 0") << QByteArray("<3>0</3>") << None << 0.0 << QStringList();
    // An empty answer is None with no message. The error page and a <4> refusal are Failed, and
    // they show the message.
    QTest::newRow("unknown: no value") << QByteArray() << None << 0.0 << QStringList();
    QTest::newRow("unknown: not a number")
        << QByteArray("<3>X17</3>") << None << 0.0 << QStringList();
    QTest::newRow("no answer") << kError << Failed << 0.0 << QStringList{kErrorMessage};
    QTest::newRow("refused") << QByteArray("<4>Ingen tilgang</4>") << Failed << 0.0
                             << QStringList{u"Ingen tilgang"_s};
}

void tst_MercLookup::byNumber()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, outcome);
    QFETCH(double, key);
    QFETCH(QStringList, messages);
    // kError is only a marker: the error page itself is queued on the server in its place.
    if (answer == kError)
        m_fx->server.queueReply(TestServer::answer("<html><TITLE>Error</TITLE></html>"));
    else
        m_fx->answer(answer);
    // The typed "12" is sent as it stands in <e>, with request code 5.
    const MercKeyLookup found = MercKeyForNumber(u"12"_s);
    QCOMPARE(int(found.outcome), outcome);
    QCOMPARE(found.key, key);
    // The messages shown during the lookup must be exactly these, so the rows without a failure
    // show none.
    QCOMPARE(m_fx->seams.messages->take(), messages);
    QCOMPARE(m_fx->requests(), QList<QByteArray>{"<c>5</c><d>GETMERCKEY</d><e>12</e>"});
}

void tst_MercLookup::byGroupName_data()
{
    QTest::addColumn<QByteArray>("groups");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("groupSteps"); // in the group picker; "" when it must not open
    QTest::addColumn<double>("group");       // the group whose merchandise is listed, 0 none
    QTest::addColumn<QString>("mercSteps");  // in the merchandise picker
    QTest::addColumn<int>("outcome");
    QTest::addColumn<double>("key");

    // "KKE" matches the end of DRIKKE, so group 2 is listed and "Down, Enter" picks key 24.
    // "behør" matches TILBEHØR whatever the letter case. "A" matches only PIZZA.
    QTest::newRow("whole name") << kGroups << u"DRIKKE"_s << QString() << 2.0 << u"Enter"_s << Found
                                << 21.0;
    QTest::newRow("end of the name")
        << kGroups << u"KKE"_s << QString() << 2.0 << u"Down, Enter"_s << Found << 24.0;
    QTest::newRow("small letters")
        << kGroups << u"behør"_s << QString() << 3.0 << u"Enter"_s << Found << 21.0;
    // Both PIZZA and STOR PIZZA end in "PIZZA", and the later group, 8, is chosen.
    QTest::newRow("two groups match: the later one")
        << w(u"<2>1¹PIZZA</2><2>2¹DRIKKE</2><2>8¹STOR PIZZA</2><2>3¹TILBEHØR</2>") << u"PIZZA"_s
        << QString() << 8.0 << u"Enter"_s << Found << 21.0;
    QTest::newRow("the last letter only")
        << kGroups << u"A"_s << QString() << 1.0 << u"Enter"_s << Found << 21.0;
    // BURGER matches no group, so the group picker opens. "Down, Enter" picks its second row,
    // group 2, whose merchandise picker then gives 21.
    QTest::newRow("no match: the group picker")
        << kGroups << u"BURGER"_s << u"Down, Enter"_s << 2.0 << u"Enter"_s << Found << 21.0;
    // An empty group list still opens the group picker, and cancelling it gives None.
    QTest::newRow("no groups at all")
        << QByteArray() << u"PIZZA"_s << u"Avbryt"_s << 0.0 << QString() << None << 0.0;
    QTest::newRow("group picker cancelled")
        << kGroups << u"BURGER"_s << u"Esc"_s << 0.0 << QString() << None << 0.0;
    QTest::newRow("merchandise picker cancelled")
        << kGroups << u"DRIKKE"_s << QString() << 2.0 << u"Down, Esc"_s << None << 0.0;
    QTest::newRow("merchandise picker: Avbryt")
        << kGroups << u"BURGER"_s << u"Enter"_s << 1.0 << u"Avbryt"_s << None << 0.0;
}

void tst_MercLookup::byGroupName()
{
    QFETCH(QByteArray, groups);
    QFETCH(QString, typed);
    QFETCH(QString, groupSteps);
    QFETCH(double, group);
    QFETCH(QString, mercSteps);
    QFETCH(int, outcome);
    QFETCH(double, key);
    // The answers are taken in the order they are queued: the group list for the name match, then
    // the group picker's own list, then the merchandise list.
    m_fx->answer(groups);
    QList<QByteArray> requests{kGroupRequest};
    QStringList opened;
    if (!groupSteps.isEmpty()) {
        m_fx->answer(kGroups);
        pickIn(u"frmSelMGroup"_s, groupSteps);
        // The group picker fetches the groups itself, so a second group request follows the first.
        requests << kGroupRequest;
        opened << u"frmSelMGroup"_s;
    }
    if (group != 0) {
        m_fx->answer(kColas);
        pickIn(u"frmSelMerc"_s, mercSteps);
        requests << mercRequest(group);
        opened << u"frmSelMerc"_s;
    }
    // Set to something else than any expected outcome, so that the comparison proves the lookup
    // wrote it.
    MercKeyLookup::Outcome how = MercKeyLookup::Failed;
    QCOMPARE(FindMercByGroupName(typed, &how), key);
    QCOMPARE(int(how), outcome);
    QCOMPARE(m_fx->opened(), opened);
    QCOMPARE(m_fx->requests(), requests);
    // An empty answer leaves the count at 0, not -1, so a list that came back empty still counts
    // as loaded.
    QCOMPARE(MGroupCount, short(groups.count("<2>")));
    // The group the merchandise picker was opened for.
    if (group != 0)
        QCOMPARE(DlgMercGroupKey, group);
}

void tst_MercLookup::groupsLoadedOnce()
{
    m_fx->answer(kGroups);
    m_fx->answer(kColas);
    pickIn(u"frmSelMerc"_s, u"Enter"_s);
    // PIZZA is group 1, and Enter in its picker gives key 21.
    QCOMPARE(FindMercByGroupName(u"PIZZA"_s), 21.0);
    QCOMPARE(MGroupCount, short(3));

    // The next line searches the cached list.
    m_fx->answer(kColas);
    pickIn(u"frmSelMerc"_s, u"Down, Enter"_s);
    QCOMPARE(FindMercByGroupName(u"DRIKKE"_s), 24.0);
    // Only one group request for both lookups: the second one used the cached list.
    QCOMPARE(m_fx->requests(), (QList<QByteArray>{kGroupRequest, mercRequest(1), mercRequest(2)}));

    // A new order window starts without groups and loads them again.
    MGroupCount = -1;
    m_fx->answer(w(u"<2>5¹DESSERT</2>"));
    m_fx->answer(kColas);
    pickIn(u"frmSelMerc"_s, u"Enter"_s);
    QCOMPARE(FindMercByGroupName(u"DESSERT"_s), 21.0);
    // The first three requests belong to the lookups before the reset.
    QCOMPARE(m_fx->requests().mid(3), (QList<QByteArray>{kGroupRequest, mercRequest(5)}));
    // The new list replaced the old one rather than adding to it.
    QCOMPARE(MGroupCount, short(1));
}

void tst_MercLookup::failedGroupLoadIsNotKept_data()
{
    QTest::addColumn<QByteArray>("answer"); // kError: the web server's error page
    QTest::addColumn<QString>("message");
    QTest::newRow("no answer") << kError << kErrorMessage;
    QTest::newRow("refused") << QByteArray("<4>Ingen tilgang</4>") << u"Ingen tilgang"_s;
}

void tst_MercLookup::failedGroupLoadIsNotKept()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, message);
    if (answer == kError)
        m_fx->server.queueReply(TestServer::answer("<html><TITLE>Error</TITLE></html>"));
    else
        m_fx->answer(answer);
    m_fx->seams.messages->expect(message);
    // No group picker: the text matched nothing only as far as nothing was heard.
    MercKeyLookup::Outcome how = MercKeyLookup::Found;
    QCOMPARE(FindMercByGroupName(u"DRIKKE"_s, &how), 0.0);
    QCOMPARE(int(how), Failed);
    // Still -1, so the failure is not kept as an empty list and the next lookup asks again.
    QCOMPARE(MGroupCount, short(-1));
    QCOMPARE(m_fx->opened(), QStringList());
    QCOMPARE(m_fx->requests(), QList<QByteArray>{kGroupRequest});

    // The next typed text loads the groups again.
    m_fx->answer(kGroups);
    m_fx->answer(kColas);
    pickIn(u"frmSelMerc"_s, u"Enter"_s);
    QCOMPARE(FindMercByGroupName(u"DRIKKE"_s, &how), 21.0);
    QCOMPARE(int(how), Found);
    QCOMPARE(MGroupCount, short(3));
    // The failed request is skipped. A group request follows it again, then DRIKKE's merchandise.
    QCOMPARE(m_fx->requests().mid(1), (QList<QByteArray>{kGroupRequest, mercRequest(2)}));
}

void tst_MercLookup::failedPickerIsNotCancel_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("window"); // the picker whose list brings no answer
    QTest::addColumn<QList<QByteArray>>("requests");
    // BURGER matches no group, so the group picker's own request meets the error page. PIZZA is
    // group 1, so its SELMERC request meets it instead.
    QTest::newRow("group picker") << u"BURGER"_s << u"frmSelMGroup"_s
                                  << QList<QByteArray>{kGroupRequest, kGroupRequest};
    QTest::newRow("merchandise picker")
        << u"PIZZA"_s << u"frmSelMerc"_s << QList<QByteArray>{kGroupRequest, mercRequest(1)};
}

void tst_MercLookup::failedPickerIsNotCancel()
{
    QFETCH(QString, typed);
    QFETCH(QString, window);
    QFETCH(QList<QByteArray>, requests);
    m_fx->answer(kGroups);
    // The groups load, and the next exchange, the picker's list, gets the error page.
    m_fx->server.queueReply(TestServer::answer("<html><TITLE>Error</TITLE></html>"));
    m_fx->seams.messages->expect(kErrorMessage);
    // The picker runs for real and closes by itself.
    m_fx->seams.modal->letRun(window);
    MercKeyLookup::Outcome how = MercKeyLookup::Found;
    QCOMPARE(FindMercByGroupName(typed, &how), 0.0);
    // A picker whose list failed gives Failed, not the None of a cancelled picker.
    QCOMPARE(int(how), Failed);
    QCOMPARE(m_fx->opened(), QStringList{window});
    QCOMPARE(m_fx->requests(), requests);
    // The groups themselves came: they stay.
    QCOMPARE(MGroupCount, short(3));
}

void tst_MercLookup::numberBeforeGroup_data()
{
    QTest::addColumn<QByteArray>("number"); // the answer to GETMERCKEY; kError: error page
    QTest::addColumn<int>("outcome");
    QTest::addColumn<double>("key");
    // How many of the requests in `all` are sent, counted from the first.
    QTest::addColumn<int>("exchanges");
    QTest::newRow("number known: no groups asked") << QByteArray("<3>17</3>") << Found << 17.0 << 1;
    // 0 from GETMERCKEY sends the text on to the group match: PIZZA is group 1, Enter gives 21,
    // and three requests are sent in all.
    QTest::newRow("number unknown: by group") << QByteArray("<3>0</3>") << Found << 21.0 << 3;
    QTest::newRow("no answer: nothing more") << kError << Failed << 0.0 << 1;
}

void tst_MercLookup::numberBeforeGroup()
{
    QFETCH(QByteArray, number);
    QFETCH(int, outcome);
    QFETCH(double, key);
    QFETCH(int, exchanges);
    if (number == kError) {
        m_fx->server.queueReply(TestServer::answer("<html><TITLE>Error</TITLE></html>"));
        m_fx->seams.messages->expect(kErrorMessage);
    } else {
        m_fx->answer(number);
    }
    // The group list, the merchandise list and the picker script are queued only when the lookup
    // is meant to go on past the number.
    if (exchanges > 1) {
        m_fx->answer(kGroups);
        m_fx->answer(kColas);
        pickIn(u"frmSelMerc"_s, u"Enter"_s);
    }
    const MercKeyLookup found = FindMercKey(u"PIZZA"_s);
    QCOMPARE(int(found.outcome), outcome);
    QCOMPARE(found.key, key);
    const QList<QByteArray> all{
        "<c>5</c><d>GETMERCKEY</d><e>PIZZA</e>", kGroupRequest, mercRequest(1)};
    // QList::first(n) keeps the first n requests, so a known number or a failure must stop after
    // GETMERCKEY.
    QCOMPARE(m_fx->requests(), all.first(exchanges));
}

void tst_MercLookup::demoCompany()
{
    LiveServer live;
    QVERIFY2(live.process.start(), qPrintable(live.process.error()));
    // Logs the client in, so the lookups below ask the live server rather than the scripted one.
    QVERIFY(live.logInClient(u"ORD"_s));

    // By number; numbers the demo has not are none.
    const MercKeyLookup margherita = MercKeyForNumber(u"1"_s);
    QCOMPARE(int(margherita.outcome), Found);
    const MercKeyLookup cola = MercKeyForNumber(u"20"_s);
    QCOMPARE(int(cola.outcome), Found);
    // Two different numbers must give two different keys above 0.
    QVERIFY(margherita.key > 0 && cola.key > 0 && margherita.key != cola.key);
    QCOMPARE(int(MercKeyForNumber(u"99"_s).outcome), None);
    QCOMPARE(int(MercKeyForNumber(u"PIZZA"_s).outcome), None);

    // The end of a group's name lists that group's merchandise by number.
    QStringList listed;
    pickIn(u"frmSelMerc"_s, u"Enter"_s, &listed);
    // "PIZZA" is not a number, so the lookup goes by group. The first listed row, 1 Margherita,
    // must give the same key as looking up number 1.
    MercKeyLookup found = FindMercKey(u"PIZZA"_s);
    QCOMPARE(int(found.outcome), Found);
    QCOMPARE(found.key, margherita.key);
    QCOMPARE(listed,
             (QStringList{u"1 Margherita"_s,
                          u"2 Pepperoni"_s,
                          u"3 Skinke og sopp"_s,
                          u"4 Kebabpizza"_s,
                          u"5 Hawaii"_s,
                          u"6 Vegetar"_s}));
    pickIn(u"frmSelMerc"_s, u"Enter"_s, &listed);
    // "KKE" ends DRIKKE, and Enter picks its first row, 20 Cola, the key found for number 20.
    QCOMPARE(FindMercByGroupName(u"KKE"_s), cola.key);
    QCOMPARE(listed,
             (QStringList{u"20 Cola 0,5 l"_s,
                          u"21 Cola Zero 0,5 l"_s,
                          u"22 Farris 0,5 l"_s,
                          u"23 Cola 1,5 l"_s}));

    // Nothing matches: the operator picks the group, then the merchandise.
    QStringList groups;
    // "77" is no known number and ends no group name, so the group picker opens. "Down, Down"
    // reaches TILBEHØR, and then "Down" picks its second row, 31.
    pickIn(u"frmSelMGroup"_s, u"Down, Down, Enter"_s, &groups);
    pickIn(u"frmSelMerc"_s, u"Down, Enter"_s, &listed);
    found = FindMercKey(u"77"_s);
    QCOMPARE(groups, (QStringList{u"DRIKKE"_s, u"PIZZA"_s, u"TILBEHØR"_s}));
    QCOMPARE(listed, (QStringList{u"30 Hvitløksdressing"_s, u"31 Bærepose"_s}));
    QCOMPARE(int(found.outcome), Found);
    QCOMPARE(found.key, MercKeyForNumber(u"31"_s).key);

    // Both pickers cancelled: no such merchandise.
    pickIn(u"frmSelMGroup"_s, u"Esc"_s);
    found = FindMercKey(u"77"_s);
    QCOMPARE(int(found.outcome), None);
    // Every picker this test opened, in order, which shows that no lookup opened a window beyond
    // those it scripted.
    QCOMPARE(m_fx->opened(),
             (QStringList{u"frmSelMerc"_s,
                          u"frmSelMerc"_s,
                          u"frmSelMGroup"_s,
                          u"frmSelMerc"_s,
                          u"frmSelMGroup"_s}));
    // The live server must stop with exit code 0.
    QCOMPARE(live.process.stop(), 0);
}

QTEST_MAIN(tst_MercLookup)
#include "tst_MercLookup.moc"
