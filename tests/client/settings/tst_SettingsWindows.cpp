/*
 * Tests each settings window against the scripted TestServer of a RegisterFixture. Replies queued
 * by a test are handed out in order, and any request beyond them gets the empty answer page set in
 * init, which stands for an empty server. Each test compares the requests the fixture recorded
 * with readRequests for the reading phase, and with expected write bodies for OK. The reads always
 * come first, one per control, so the writes are taken with mid(controls.size()). Failure cases
 * queue empty answers up to the failing request and then either the error page or a refusal.
 */
#include "SettingsFixture.h"

#include "settings/SettingsWindows.h"
#include "state/WindowRegistry.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The five settings windows against the scripted server: what each shows of the answers, the
// requests OK sends, the keys and buttons that write or do not, and an exchange without an answer
// on the way in or out.
class tst_SettingsWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void captionAndButtons_data();
    void captionAndButtons();
    void controls_data();
    void controls();
    void readsWhenItShould_data();
    void readsWhenItShould();
    void showsWhatTheServerHolds_data();
    void showsWhatTheServerHolds();
    void okWritesEverySettingInOrder_data();
    void okWritesEverySettingInOrder();
    void f12_data();
    void f12();
    void leavingWithoutOk_data();
    void leavingWithoutOk();
    void failedReadClosesTheWindow_data();
    void failedReadClosesTheWindow();
    void failedWriteKeepsTheWindow_data();
    void failedWriteKeepsTheWindow();
    void opensByName_data();
    void opensByName();

private:
    // Shows the window and waits until it has read its settings and is the active window.
    void open(SettingsDialog &window);

    // Made anew in each init, so every test starts with no queued replies and no recorded
    // requests.
    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

// The message the window must show when it gets the error page instead of an answer.
const QString kErrorPage = u"Intern feil 1: Kontakt systemleverandøren !"_s;
// A body that stands for the web server's error page instead of an answer.
const QByteArray kError = "!error";
// The message expected for a refusal; it must be the same text kRefused carries.
const QString kRefusal = u"Du har ikke tilgang til dette !"_s;
// An answer that carries only the server's refusal.
const QByteArray kRefused = w(u"<4>Du har ikke tilgang til dette !</4>");

// Queues one reply per body: an answer page, or the error page for kError.
void queue(RegisterFixture &fx, const QList<QByteArray> &bodies)
{
    // Bodies are queued in the given order, which is the order in which requests will receive
    // them.
    for (const QByteArray &body : bodies) {
        // The marker turns into an HTML page titled Error rather than an answer page.
        if (body == kError)
            fx.server.queueReply(TestServer::answer("<html><TITLE>Error</TITLE></html>"));
        else
            fx.answer(body);
    }
}

// The answer bodies that give each setting its value, in the order the window reads them.
QList<QByteArray> values(const QStringList &texts)
{
    QList<QByteArray> out;
    // Each text is wrapped in a <3> tag and converted to Latin-1; "Ø" survives, but any character
    // outside Latin-1 would become '?'.
    for (const QString &text : texts)
        out << (u"<3>"_s + text + u"</3>"_s).toLatin1();
    return out;
}

// How a write of this setting starts: the command and the name.
QByteArray writeStart(const SettingControl &c)
{
    // Text and printer settings go through PUTSYSSTR and every other kind through PUTSYSDBL, as
    // the rows of okWritesEverySettingInOrder show.
    const bool text = c.kind == Kind::Text || c.kind == Kind::Printer;
    // The prefix ends just after the setting name and its separator, so startsWith matches
    // whatever value follows.
    return QByteArray("<c>5</c><d>") + (text ? "PUTSYSSTR" : "PUTSYSDBL") + "</d><e>" + c.setting
           + w(u"¹");
}

// A first change a person may make in the control.
QString someInput(const SettingControl &c)
{
    // Each value shows differently from the empty-server state: "NY" against empty text, 7 against
    // 0, a tick against "[ ]", and 12:00 against 00:00. leavingWithoutOk relies on this
    // difference.
    switch (c.kind) {
    case Kind::Text:
    case Kind::Printer:
        return u"NY"_s;
    case Kind::Number:
        return u"7"_s;
    case Kind::Flag:
        return u"x"_s;
    case Kind::Hour:
        return u"12"_s;
    }
    // Reached only for a value outside the five kinds handled above.
    return {};
}

} // namespace

void tst_SettingsWindows::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    // Anything the test did not queue gets an empty answer: an empty server.
    m_fx->server.setReply(TestServer::answer(TestServer::page("")));
}

void tst_SettingsWindows::cleanup()
{
    m_fx.reset();
    // Removes any window registrations that opensByName made, so they do not outlive the test.
    unregisterAllWindows();
}

void tst_SettingsWindows::open(SettingsDialog &window)
{
    // Unlike the server test's helper, this does not check loaded(); readsWhenItShould checks that
    // on its own.
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
}

void tst_SettingsWindows::captionAndButtons_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("company") << u"frmCnfComp"_s << u"Firmainformasjon"_s;
    QTest::newRow("invoicing") << u"frmCnfInvo"_s << u"Fakturering"_s;
    QTest::newRow("reminders") << u"frmCnfRem"_s << u"Purring"_s;
    QTest::newRow("printing") << u"frmCnfPrint"_s << u"Utskrift"_s;
    QTest::newRow("order rules") << u"frmCnfMisc"_s << u"Diverse"_s;
}

void tst_SettingsWindows::captionAndButtons()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    // The window is only made, never shown: caption, buttons and note exist without any read.
    const auto dialog = makeSettingsWindow(window);
    QCOMPARE(dialog->objectName(), window);
    QCOMPARE(dialog->windowTitle(), caption);
    auto *ok = child<QPushButton>(*dialog, "cmdOK");
    auto *cancel = child<QPushButton>(*dialog, "cmdCancel");
    QCOMPARE(ok->text(), u"OK (F12)"_s);
    QCOMPARE(cancel->text(), u"Avbryt"_s);
    // Tab moves between the input fields only.
    QVERIFY(!(ok->focusPolicy() & Qt::TabFocus));
    QVERIFY(!(cancel->focusPolicy() & Qt::TabFocus));
    // Only the reminders say what empty fields mean.
    const auto *note = dialog->findChild<QLabel *>(u"lblInfo"_s);
    QCOMPARE(note ? note->text() : QString(),
             window == u"frmCnfRem" ? u"Dersom feltene er tomme brukes standardtekster"_s
                                    : QString());
}

void tst_SettingsWindows::controls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("index");
    // One row per control of every window, named after the window and the control.
    for (const QString &window : kSettingsWindows) {
        const QList<SettingControl> controls = controlsOf(window);
        for (int i = 0; i < controls.size(); ++i)
            QTest::addRow("%s %s", qPrintable(window), controls[i].control) << window << i;
    }
}

// Each control is of its kind, with its label, and number boxes and hour lists hold what they
// must.
void tst_SettingsWindows::controls()
{
    QFETCH(QString, window);
    QFETCH(int, index);
    // The row carries only an index; the control's description is looked up again from controlsOf.
    const SettingControl c = controlsOf(window).at(index);
    const auto dialog = makeSettingsWindow(window);
    const QString name = QString::fromLatin1(c.control);
    QWidget *control = dialog->findChild<QWidget *>(name);
    QVERIFY2(control, c.control);
    const QString label = QString::fromUtf16(c.label);
    const auto *form = dialog->findChild<QFormLayout *>();
    // A flag carries its label as the check box text rather than in the form, so it returns before
    // labelForField is consulted.
    if (c.kind == Kind::Flag) {
        QCOMPARE(qobject_cast<QCheckBox *>(control)->text(), label);
        return;
    }
    // labelForField gives the widget paired with the field in the QFormLayout; if there is none,
    // or it is not a QLabel, the compared text is empty.
    const auto *shownLabel = qobject_cast<QLabel *>(form->labelForField(control));
    QCOMPARE(shownLabel ? shownLabel->text() : QString(), label);
    switch (c.kind) {
    case Kind::Text:
    case Kind::Printer:
        QVERIFY(qobject_cast<QLineEdit *>(control));
        break;
    // The range runs from 0 to the setting's max. A max of 99 gives the formats "##" and "#0", and
    // any other max gives "###" and "##0".
    case Kind::Number: {
        auto *box = qobject_cast<NumberBox *>(control);
        QVERIFY(box);
        QCOMPARE(box->minValue(), 0.0);
        QCOMPARE(box->maxValue(), double(c.max));
        QCOMPARE(box->format(), c.max == 99 ? u"##"_s : u"###"_s);
        QCOMPARE(box->displayFormat(), c.max == 99 ? u"#0"_s : u"##0"_s);
        break;
    }
    // Twenty-four entries, one per hour from 00:00 to 23:00, checked at the first, the tenth and
    // the last.
    case Kind::Hour: {
        auto *box = qobject_cast<QComboBox *>(control);
        QVERIFY(box);
        QCOMPARE(box->count(), 24);
        QCOMPARE(box->itemText(0), u"00:00"_s);
        QCOMPARE(box->itemText(9), u"09:00"_s);
        QCOMPARE(box->itemText(23), u"23:00"_s);
        break;
    }
    case Kind::Flag:
        break;
    }
}

void tst_SettingsWindows::readsWhenItShould_data()
{
    QTest::addColumn<QString>("window");
    for (const QString &window : kSettingsWindows)
        QTest::newRow(qPrintable(window)) << window;
}

// Printing and the order rules are read while the window is made; the other three once it shows.
// Either way OK is there to press once everything has been read.
void tst_SettingsWindows::readsWhenItShould()
{
    QFETCH(QString, window);
    const auto dialog = makeSettingsWindow(window);
    // Just after being made, a window that loads while opening has sent every read, and any other
    // window has sent none.
    QCOMPARE(m_fx->requests(),
             loadsWhileOpening(window) ? readRequests(window) : QList<QByteArray>());
    open(*dialog);
    // Once shown, both kinds of window have sent the same reads in the same order.
    QCOMPARE(m_fx->requests(), readRequests(window));
    QVERIFY(dialog->loaded());
    QVERIFY(child<QPushButton>(*dialog, "cmdOK")->isEnabled());
    QVERIFY(dialog->isVisible());
}

void tst_SettingsWindows::showsWhatTheServerHolds_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QList<QByteArray>>("answers"); // one per setting; none: an empty server
    QTest::addColumn<QStringList>("shown");         // per control, as shownIn() tells it

    // An empty server: empty texts, zeros, nothing ticked, hour lists on their first entry.
    for (const QString &window : kSettingsWindows) {
        // The empty-server rows come first, one per window, with no answers queued, so the default
        // empty reply answers every read.
        QTest::addRow("%s on an empty server", qPrintable(window))
            << window << QList<QByteArray>() << emptyShown(window);
    }

    QTest::newRow("company") << u"frmCnfComp"_s
                             << values({u"Øvre Slottsgate 3"_s,
                                        u"0155 OSLO"_s,
                                        u"22 11 22 33"_s,
                                        QString(),
                                        u"1234.56.78903"_s,
                                        u"NO 987 654 321 MVA"_s})
                             << QStringList{u"Øvre Slottsgate 3"_s,
                                            u"0155 OSLO"_s,
                                            u"22 11 22 33"_s,
                                            QString(),
                                            u"1234.56.78903"_s,
                                            u"NO 987 654 321 MVA"_s};
    // A flag read as "1" shows ticked.
    QTest::newRow("invoicing")
        << u"frmCnfInvo"_s << values({u"14"_s, u"35"_s, u"Takk for handelen!"_s, QString(), u"1"_s})
        << QStringList{u"14"_s, u"35"_s, u"Takk for handelen!"_s, QString(), u"[x]"_s};
    QTest::newRow("reminders") << u"frmCnfRem"_s
                               << values({u"PURRING"_s,
                                          u"Linje 1"_s,
                                          u"Linje 2"_s,
                                          QString(),
                                          QString(),
                                          u"Siste linje"_s,
                                          u"1"_s})
                               << QStringList{u"PURRING"_s,
                                              u"Linje 1"_s,
                                              u"Linje 2"_s,
                                              QString(),
                                              QString(),
                                              u"Siste linje"_s,
                                              u"[x]"_s};
    // A share name is kept with "£" for each backslash and shown with the backslashes.
    QTest::newRow("printing, a share and a port")
        << u"frmCnfPrint"_s << values({u"££srv£prn"_s, u"LPT1"_s, u"40"_s})
        << QStringList{u"\\\\srv\\prn"_s, u"LPT1"_s, u"40"_s};
    // Flags read as "0" show unticked, and the hour "6" shows as "06:00".
    QTest::newRow("order rules") << u"frmCnfMisc"_s
                                 << values({u"49"_s,
                                            u"69"_s,
                                            u"59"_s,
                                            u"1"_s,
                                            u"150"_s,
                                            u"0"_s,
                                            u"1"_s,
                                            u"0"_s,
                                            u"23"_s,
                                            u"6"_s,
                                            u"10"_s})
                                 << QStringList{u"49"_s,
                                                u"69"_s,
                                                u"59"_s,
                                                u"[x]"_s,
                                                u"150"_s,
                                                u"[ ]"_s,
                                                u"[x]"_s,
                                                u"[ ]"_s,
                                                u"23:00"_s,
                                                u"06:00"_s,
                                                u"10:00"_s};
    // Values no control can show: a number box keeps to its range, a check box is ticked by 1
    // only, and an hour list chooses nothing for what is not an hour.
    QTest::newRow("printing, more receipt lines than the box takes")
        << u"frmCnfPrint"_s << values({QString(), QString(), u"150"_s})
        << QStringList{QString(), QString(), u"99"_s};
    // 1000 shows as the box maximum 999, a flag of 2 stays unticked, and the hours -1, 24 and 9.5
    // each leave the list with nothing chosen, told as "(none)".
    QTest::newRow("order rules beyond the controls") << u"frmCnfMisc"_s
                                                     << values({u"1000"_s,
                                                                u"0"_s,
                                                                u"0"_s,
                                                                u"2"_s,
                                                                u"0"_s,
                                                                u"-1"_s,
                                                                u"0"_s,
                                                                u"0"_s,
                                                                u"-1"_s,
                                                                u"24"_s,
                                                                u"9.5"_s})
                                                     << QStringList{u"999"_s,
                                                                    u"0"_s,
                                                                    u"0"_s,
                                                                    u"[ ]"_s,
                                                                    u"0"_s,
                                                                    u"[ ]"_s,
                                                                    u"[ ]"_s,
                                                                    u"[ ]"_s,
                                                                    u"(none)"_s,
                                                                    u"(none)"_s,
                                                                    u"(none)"_s};
}

void tst_SettingsWindows::showsWhatTheServerHolds()
{
    QFETCH(QString, window);
    QFETCH(QList<QByteArray>, answers);
    QFETCH(QStringList, shown);
    // Replies are queued before the window is made, because some windows read while they are being
    // made.
    queue(*m_fx, answers);
    const auto dialog = makeSettingsWindow(window);
    open(*dialog);
    QCOMPARE(shownAll(*dialog), shown);
    // The window reads each of its settings exactly once.
    QCOMPARE(m_fx->requests(), readRequests(window));
}

void tst_SettingsWindows::okWritesEverySettingInOrder_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QList<QByteArray>>("answers"); // what is read; none: an empty server
    QTest::addColumn<QStringList>("inputs");        // per control, see typeInto()
    QTest::addColumn<QList<QByteArray>>("writes");

    // Blanks travel as "+".
    QTest::newRow("company")
        << u"frmCnfComp"_s << QList<QByteArray>()
        << QStringList{u"Øvre Slottsgate 3"_s,
                       u"0155 OSLO"_s,
                       u"22 11 22 33"_s,
                       QString(),
                       u"1234.56.78903"_s,
                       u"NO 987 654 321 MVA"_s}
        << QList<QByteArray>{w(u"<c>5</c><d>PUTSYSSTR</d><e>COMP_ADR¹Øvre+Slottsgate+3</e>"),
                             w(u"<c>5</c><d>PUTSYSSTR</d><e>COMP_POSTADR¹0155+OSLO</e>"),
                             w(u"<c>5</c><d>PUTSYSSTR</d><e>COMP_TEL¹22+11+22+33</e>"),
                             w(u"<c>5</c><d>PUTSYSSTR</d><e>COMP_FAX¹</e>"),
                             w(u"<c>5</c><d>PUTSYSSTR</d><e>COMP_BANKACC¹1234.56.78903</e>"),
                             w(u"<c>5</c><d>PUTSYSSTR</d><e>COMP_REG¹NO+987+654+321+MVA</e>")};
    // The two numbers and the flag go as PUTSYSDBL and the two texts as PUTSYSSTR, in control
    // order; the ticked flag writes 1.
    QTest::newRow("invoicing")
        << u"frmCnfInvo"_s << QList<QByteArray>()
        << QStringList{u"14"_s, u"35"_s, u"Takk for handelen!"_s, u"Bank 1234"_s, u"x"_s}
        << QList<QByteArray>{w(u"<c>5</c><d>PUTSYSDBL</d><e>CRED_DAYS¹14</e>"),
                             w(u"<c>5</c><d>PUTSYSDBL</d><e>INVOCHG¹35</e>"),
                             w(u"<c>5</c><d>PUTSYSSTR</d><e>INVOINFO1¹Takk+for+handelen!</e>"),
                             w(u"<c>5</c><d>PUTSYSSTR</d><e>INVOINFO2¹Bank+1234</e>"),
                             w(u"<c>5</c><d>PUTSYSDBL</d><e>INVO_GIRO¹1</e>")};
    // Empty texts write nothing after the separator, and the untouched flag on an empty server
    // writes 0.
    QTest::newRow("reminders") << u"frmCnfRem"_s << QList<QByteArray>()
                               << QStringList{u"PURRING"_s,
                                              u"Linje 1"_s,
                                              QString(),
                                              QString(),
                                              QString(),
                                              u"Siste linje"_s,
                                              QString()}
                               << QList<QByteArray>{
                                      w(u"<c>5</c><d>PUTSYSSTR</d><e>REM_TITLE¹PURRING</e>"),
                                      w(u"<c>5</c><d>PUTSYSSTR</d><e>REM_BOTTOM1¹Linje+1</e>"),
                                      w(u"<c>5</c><d>PUTSYSSTR</d><e>REM_BOTTOM2¹</e>"),
                                      w(u"<c>5</c><d>PUTSYSSTR</d><e>REM_BOTTOM3¹</e>"),
                                      w(u"<c>5</c><d>PUTSYSSTR</d><e>REM_BOTTOM4¹</e>"),
                                      w(u"<c>5</c><d>PUTSYSSTR</d><e>REM_BOTTOM5¹Siste+linje</e>"),
                                      w(u"<c>5</c><d>PUTSYSDBL</d><e>REM_GIRO¹0</e>")};
    // Backslashes cannot travel in a parameter: each goes as "£".
    QTest::newRow("printing, a typed share name")
        << u"frmCnfPrint"_s << QList<QByteArray>()
        << QStringList{u"\\\\srv\\prn"_s, u"LPT1"_s, u"40"_s}
        << QList<QByteArray>{w(u"<c>5</c><d>PUTSYSSTR</d><e>PRINTER_COPY¹££srv£prn</e>"),
                             w(u"<c>5</c><d>PUTSYSSTR</d><e>PRINTER_Z¹LPT1</e>"),
                             w(u"<c>5</c><d>PUTSYSDBL</d><e>NUMLINONRECEIPT¹40</e>")};
    // All inputs are empty, so each read value is written back exactly as it was read, including
    // the name that begins with three "£".
    QTest::newRow("printing, names written back as they were kept")
        << u"frmCnfPrint"_s << values({u"££srv£prn"_s, u"£££srv2£z"_s, u"40"_s})
        << QStringList{QString(), QString(), QString()}
        << QList<QByteArray>{w(u"<c>5</c><d>PUTSYSSTR</d><e>PRINTER_COPY¹££srv£prn</e>"),
                             w(u"<c>5</c><d>PUTSYSSTR</d><e>PRINTER_Z¹£££srv2£z</e>"),
                             w(u"<c>5</c><d>PUTSYSDBL</d><e>NUMLINONRECEIPT¹40</e>")};
    // The hour typed as "06" is written as 6, and flags typed "x" write 1.
    QTest::newRow("order rules") << u"frmCnfMisc"_s << QList<QByteArray>()
                                 << QStringList{u"49"_s,
                                                u"69"_s,
                                                u"59"_s,
                                                u"x"_s,
                                                u"150"_s,
                                                u"x"_s,
                                                QString(),
                                                u"x"_s,
                                                u"23"_s,
                                                u"06"_s,
                                                u"10"_s}
                                 << QList<QByteArray>{
                                        w(u"<c>5</c><d>PUTSYSDBL</d><e>DRIVCHG¹49</e>"),
                                        w(u"<c>5</c><d>PUTSYSDBL</d><e>DRIVCHGNIGHT¹69</e>"),
                                        w(u"<c>5</c><d>PUTSYSDBL</d><e>DRIVCHGMORNING¹59</e>"),
                                        w(u"<c>5</c><d>PUTSYSDBL</d><e>HTDRIVCHG¹1</e>"),
                                        w(u"<c>5</c><d>PUTSYSDBL</d><e>MINORDAMT¹150</e>"),
                                        w(u"<c>5</c><d>PUTSYSDBL</d><e>REMEMBERREF¹1</e>"),
                                        w(u"<c>5</c><d>PUTSYSDBL</d><e>NOCARDNUMOK¹0</e>"),
                                        w(u"<c>5</c><d>PUTSYSDBL</d><e>DEFAULTPICKUP¹1</e>"),
                                        w(u"<c>5</c><d>PUTSYSDBL</d><e>NIGHTPRICEFROM¹23</e>"),
                                        w(u"<c>5</c><d>PUTSYSDBL</d><e>MORNINGPRICEFROM¹6</e>"),
                                        w(u"<c>5</c><d>PUTSYSDBL</d><e>DAYPRICEFROM¹10</e>")};
    // Untouched, a value goes back as it was read, decimals and all; an hour list with nothing
    // chosen writes -1.
    QTest::newRow("order rules, untouched")
        << u"frmCnfMisc"_s
        << values({u"49.5"_s,
                   u"0"_s,
                   u"0"_s,
                   u"1"_s,
                   u"0"_s,
                   u"0"_s,
                   u"0"_s,
                   u"0"_s,
                   u"-1"_s,
                   u"24"_s,
                   u"0"_s})
        << QStringList(11)
        << QList<QByteArray>{w(u"<c>5</c><d>PUTSYSDBL</d><e>DRIVCHG¹49.5</e>"),
                             w(u"<c>5</c><d>PUTSYSDBL</d><e>DRIVCHGNIGHT¹0</e>"),
                             w(u"<c>5</c><d>PUTSYSDBL</d><e>DRIVCHGMORNING¹0</e>"),
                             w(u"<c>5</c><d>PUTSYSDBL</d><e>HTDRIVCHG¹1</e>"),
                             w(u"<c>5</c><d>PUTSYSDBL</d><e>MINORDAMT¹0</e>"),
                             w(u"<c>5</c><d>PUTSYSDBL</d><e>REMEMBERREF¹0</e>"),
                             w(u"<c>5</c><d>PUTSYSDBL</d><e>NOCARDNUMOK¹0</e>"),
                             w(u"<c>5</c><d>PUTSYSDBL</d><e>DEFAULTPICKUP¹0</e>"),
                             w(u"<c>5</c><d>PUTSYSDBL</d><e>NIGHTPRICEFROM¹-1</e>"),
                             w(u"<c>5</c><d>PUTSYSDBL</d><e>MORNINGPRICEFROM¹-1</e>"),
                             w(u"<c>5</c><d>PUTSYSDBL</d><e>DAYPRICEFROM¹0</e>")};
}

// OK writes every setting of the window, changed or not, in the settings' order, and closes it.
void tst_SettingsWindows::okWritesEverySettingInOrder()
{
    QFETCH(QString, window);
    QFETCH(QList<QByteArray>, answers);
    QFETCH(QStringList, inputs);
    QFETCH(QList<QByteArray>, writes);
    // Queued before the window is made; rows without answers read from the default empty reply.
    queue(*m_fx, answers);
    const auto dialog = makeSettingsWindow(window);
    open(*dialog);
    const QList<SettingControl> controls = controlsOf(window);
    // Rows with empty inputs leave those controls as they were read, which the untouched rows
    // depend on.
    for (int i = 0; i < controls.size(); ++i)
        typeInto(*dialog, controls[i], inputs[i]);

    QVERIFY(press(*dialog, "cmdOK"));
    // The first controls.size() requests are the reads, so what follows must be exactly the
    // writes, no more and no fewer.
    QCOMPARE(m_fx->requests().mid(controls.size()), writes);
    QVERIFY(!dialog->isVisible());
    // OK closes the window with Accepted, unlike Avbryt's Rejected.
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void tst_SettingsWindows::f12_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("writes");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    for (const QString &window : kSettingsWindows) {
        // Plain F12 writes in every window; with modifiers held, only the windows that load while
        // opening write.
        const bool anyF12 = loadsWhileOpening(window);
        const QByteArray name = window.toLatin1();
        QTest::addRow("%s F12", name.constData()) << window << none << true;
        QTest::addRow("%s Shift+F12", name.constData())
            << window << Qt::KeyboardModifiers(Qt::ShiftModifier) << anyF12;
        QTest::addRow("%s Ctrl+F12", name.constData())
            << window << Qt::KeyboardModifiers(Qt::ControlModifier) << anyF12;
        QTest::addRow("%s Alt+F12", name.constData())
            << window << Qt::KeyboardModifiers(Qt::AltModifier) << anyF12;
        QTest::addRow("%s Shift+Ctrl+Alt+F12", name.constData()) << window << all << anyF12;
    }
}

// F12 is OK wherever the focus is; with Shift, Ctrl or Alt held only in printing and the order
// rules.
void tst_SettingsWindows::f12()
{
    QFETCH(QString, window);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, writes);
    const auto dialog = makeSettingsWindow(window);
    open(*dialog);
    const QList<SettingControl> controls = controlsOf(window);
    // The focus in the last field, away from where the window puts it.
    auto *last = dialog->findChild<QWidget *>(QString::fromLatin1(controls.last().control));
    // Moving focus to the last field shows that F12 does not depend on where the window placed the
    // focus.
    last->setFocus();
    QCOMPARE(QApplication::focusWidget(), last);

    QTest::keyClick(last, Qt::Key_F12, modifiers);
    // Skips the reads, so only writes are counted.
    const QList<QByteArray> sent = m_fx->requests().mid(controls.size());
    QCOMPARE(sent.size(), writes ? controls.size() : 0);
    if (writes)
        QVERIFY(sent.first().startsWith(writeStart(controls.first())));
    // The window closes exactly when F12 wrote.
    QCOMPARE(dialog->isVisible(), !writes);
}

void tst_SettingsWindows::leavingWithoutOk_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("escape"); // Esc instead of a click on Avbryt
    for (const QString &window : kSettingsWindows) {
        QTest::addRow("%s Avbryt", qPrintable(window)) << window << false;
        QTest::addRow("%s Esc", qPrintable(window)) << window << true;
    }
}

// Avbryt after a change closes the window and writes nothing. Esc is not Avbryt: the window stays
// with what was typed, and still writes nothing.
void tst_SettingsWindows::leavingWithoutOk()
{
    QFETCH(QString, window);
    QFETCH(bool, escape);
    const auto dialog = makeSettingsWindow(window);
    open(*dialog);
    const SettingControl first = controlsOf(window).first();
    typeInto(*dialog, first, someInput(first));
    // The value is captured after typing, so the Esc case can compare against it.
    const QString changed = shownIn(*dialog, first);
    QVERIFY(changed != emptyShown(window).first());

    if (escape)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    else
        QVERIFY(press(*dialog, "cmdCancel"));
    // Only the reads were ever sent: neither way of leaving wrote anything.
    QCOMPARE(m_fx->requests(), readRequests(window));
    // Esc leaves the window visible, and Avbryt closes it.
    QCOMPARE(dialog->isVisible(), escape);
    if (escape)
        QCOMPARE(shownIn(*dialog, first), changed);
    else
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
}

void tst_SettingsWindows::failedReadClosesTheWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("failing");  // the read that brings no answer of the server's own
    QTest::addColumn<bool>("refused"); // the server's refusal instead of the error page
    for (const QString &window : kSettingsWindows) {
        // The index of the last read, counted from zero; for example, six controls give 5.
        const int last = int(controlsOf(window).size()) - 1;
        QTest::addRow("%s, first read fails", qPrintable(window)) << window << 0 << false;
        QTest::addRow("%s, last read fails", qPrintable(window)) << window << last << false;
        QTest::addRow("%s, last read refused", qPrintable(window)) << window << last << true;
    }
}

// A read without the server's answer stops the reading (one message, not one per setting) and
// closes the window, whose blank controls must never be written over the server's settings.
void tst_SettingsWindows::failedReadClosesTheWindow()
{
    QFETCH(QString, window);
    QFETCH(int, failing);
    QFETCH(bool, refused);
    // With failing 2, the first two reads get empty answers and the third gets the error page or
    // the refusal.
    queue(*m_fx, QList<QByteArray>(failing, QByteArray()) << (refused ? kRefused : kError));
    const auto dialog = makeSettingsWindow(window);
    dialog->show();
    // The window closes from the event loop after show, so the check polls rather than testing
    // once.
    QTRY_VERIFY(!dialog->isVisible());

    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(!dialog->loaded());
    QVERIFY(!child<QPushButton>(*dialog, "cmdOK")->isEnabled());
    // Reading stops at the failing read: with failing 2, exactly three reads were sent.
    QCOMPARE(m_fx->requests(), readRequests(window).mid(0, failing + 1));
    // Exactly one message, whichever read failed.
    QCOMPARE(m_fx->seams.messages->take(), QStringList{refused ? kRefusal : kErrorPage});
}

void tst_SettingsWindows::failedWriteKeepsTheWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("failing"); // the write that brings no answer of the server's own
    QTest::addColumn<bool>("refused");
    for (const QString &window : kSettingsWindows) {
        const int last = int(controlsOf(window).size()) - 1;
        QTest::addRow("%s, first write fails", qPrintable(window)) << window << 0 << false;
        QTest::addRow("%s, last write fails", qPrintable(window)) << window << last << false;
        QTest::addRow("%s, first write refused", qPrintable(window)) << window << 0 << true;
    }
}

// OK stops at the first write without the server's answer and leaves the window open with what
// was typed; the next OK writes everything and closes it.
void tst_SettingsWindows::failedWriteKeepsTheWindow()
{
    QFETCH(QString, window);
    QFETCH(int, failing);
    QFETCH(bool, refused);
    const auto dialog = makeSettingsWindow(window);
    open(*dialog);
    const QList<SettingControl> controls = controlsOf(window);
    typeInto(*dialog, controls.first(), someInput(controls.first()));
    // The typed state that must survive the failed OK.
    const QStringList typed = shownAll(*dialog);

    // Queued only after open, so the reads took the default empty replies and these bodies go to
    // the writes.
    queue(*m_fx, QList<QByteArray>(failing, QByteArray()) << (refused ? kRefused : kError));
    QVERIFY(press(*dialog, "cmdOK"));
    QList<QByteArray> sent = m_fx->requests().mid(controls.size());
    // Writing stops at the failing write, so with failing 0 only one write was sent.
    QCOMPARE(sent.size(), failing + 1);
    for (int i = 0; i <= failing; ++i)
        QVERIFY2(sent[i].startsWith(writeStart(controls[i])), sent[i].constData());
    // As with reads, a single message is shown.
    QCOMPARE(m_fx->seams.messages->take(), QStringList{refused ? kRefusal : kErrorPage});
    QVERIFY(dialog->isVisible());
    QCOMPARE(shownAll(*dialog), typed);

    // Nothing more is queued, so every write of this second OK gets the default empty answer and
    // succeeds.
    QVERIFY(press(*dialog, "cmdOK"));
    // Skips the reads and the first attempt's writes: with six controls and failing 0, the first
    // seven requests.
    sent = m_fx->requests().mid(controls.size() + failing + 1);
    // The second OK starts again from the first setting and writes all of them.
    QCOMPARE(sent.size(), controls.size());
    for (int i = 0; i < controls.size(); ++i)
        QVERIFY2(sent[i].startsWith(writeStart(controls[i])), sent[i].constData());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
}

void tst_SettingsWindows::opensByName_data()
{
    QTest::addColumn<QString>("window");
    for (const QString &window : kSettingsWindows)
        QTest::newRow(qPrintable(window)) << window;
}

// The main menu opens each window by its name, modally, its settings read.
void tst_SettingsWindows::opensByName()
{
    QFETCH(QString, window);
    // Registers the windows so that openWindow can find each one by its name.
    RegisterSettingsWindows();
    bool shown = false;
    // The callback runs with the opened dialog while openWindow has not yet returned; it records
    // the state and presses Avbryt so the modal window ends.
    m_fx->act(window, [&](QDialog &dialog) {
        shown = dialog.isVisible() && static_cast<SettingsDialog &>(dialog).loaded();
        QVERIFY(press(dialog, "cmdCancel"));
    });
    // openWindow returns only after the callback has closed the window.
    QVERIFY(openWindow(window));
    QVERIFY(shown);
    // Exactly this window was opened, and only once.
    QCOMPARE(m_fx->opened(), QStringList{window});
    // Opening by name reads the settings once, and Avbryt writes nothing.
    QCOMPARE(m_fx->requests(), readRequests(window));
}

// QTEST_MAIN makes the application object and runs every private slot, each with its data rows.
QTEST_MAIN(tst_SettingsWindows)
#include "tst_SettingsWindows.moc"
