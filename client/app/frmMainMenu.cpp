/*
 * Builds the main window. It has four large buttons with F2–F5 shortcuts, an exit button, a user
 * line, a contact panel and a menu bar, and all of them open windows by name through the window
 * registry. Each menu entry carries an access level that HasAccess checks each time the entry is
 * triggered; entries marked kNoCheck skip the check. A denied entry simply does nothing here. Some
 * windows get hand-over values (SearchPurpose, SelDepaKey, gDepaKey) set before they open and read
 * after they close. Closing the window sends a logout and ends the program, once.
 */
#include "frmMainMenu.h"

#include "state/Access.h"
#include "state/GlobalState.h"
#include "state/WindowRegistry.h"

#include "common/Ending.h"
#include "common/WindowUtils.h"
#include "server/GenericCalls.h"
#include "state/FollowupState.h"
#include "state/OrderState.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Marks entries open to any user; HasAccess is not called for them.
constexpr int kNoCheck = -1;

std::function<void()> opens(const char *window)
{
    // The name is converted once and captured by value, so the lambda owns it. openWindow's result
    // is ignored, so an unregistered name silently opens nothing.
    return [name = QString::fromLatin1(window)] {
        openWindow(name);
    };
}

QPushButton *bigButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(180, 60);
    // Click-only focus keeps Tab from stopping on the menu buttons.
    button->setFocusPolicy(Qt::ClickFocus);
    // Enter presses the button that has the focus, as Space does (outside a dialog a push button
    // takes only Space unless told).
    button->setAutoDefault(true);
    return button;
}

} // namespace

frmMainMenu::frmMainMenu(QWidget *parent)
    : QMainWindow(parent)
{
    build();
    buildMenus();
    load();
}

void frmMainMenu::build()
{
    setObjectName(QStringLiteral("frmMainMenu"));
    auto *central = new QWidget(this);
    setCentralWidget(central);

    m_cmdOrders = bigButton(central, "cmdOrders", QStringLiteral("Bestilling (F2)"));
    m_cmdDepaOrde = bigButton(central, "cmdDepaOrde", QStringLiteral("Avdeling (F3)"));
    m_cmdOV = bigButton(central, "cmdOV", QStringLiteral("Oversikt (F4)"));
    m_cmdDepaStatus = bigButton(central, "cmdDepaStatus", QStringLiteral("Avd. status (F5)"));
    m_cmdExit = bigButton(central, "cmdExit", QStringLiteral("Avslutt"));
    m_cmdExit->setFocusPolicy(Qt::StrongFocus); // Esc puts the focus here

    m_lblUserInfo = new QLabel(central);
    m_lblUserInfo->setObjectName(QStringLiteral("lblUserInfo"));

    // The system supplier's contact details.
    m_frame1 = new QFrame(central);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setFrameShape(QFrame::StyledPanel);
    auto *supplier = new QVBoxLayout(m_frame1);
    // Built with fromUtf8 so the text may hold Norwegian letters.
    for (const char *line : {"BRX Kundeservice", "Storgata 1", "0155 Oslo", "Tlf. 22 00 00 00"})
        supplier->addWidget(new QLabel(QString::fromUtf8(line), m_frame1));

    auto *buttons = new QGridLayout;
    buttons->addWidget(m_cmdOrders, 0, 0);
    buttons->addWidget(m_cmdDepaOrde, 0, 1);
    buttons->addWidget(m_cmdOV, 1, 0);
    buttons->addWidget(m_cmdDepaStatus, 1, 1);
    buttons->addWidget(m_cmdExit, 2, 1);

    auto *layout = new QVBoxLayout(central);
    layout->addWidget(m_lblUserInfo);
    layout->addLayout(buttons);
    layout->addStretch(); // spare height goes below the buttons, not into the user line
    layout->addWidget(m_frame1);

    connect(m_cmdOrders, &QPushButton::clicked, this, &frmMainMenu::cmdOrders_Click);
    connect(m_cmdDepaOrde, &QPushButton::clicked, this, &frmMainMenu::cmdDepaOrde_Click);
    connect(m_cmdOV, &QPushButton::clicked, this, [] { openWindow(QStringLiteral("frmOV")); });
    connect(m_cmdDepaStatus, &QPushButton::clicked, this, [] {
        openWindow(QStringLiteral("frmDepaStatus"));
    });
    // Exit goes through close(), so it takes the same path as closing by the title bar, into
    // closeEvent.
    connect(m_cmdExit, &QPushButton::clicked, this, &QWidget::close);

    // The window sees these keys before its controls.
    const std::pair<Qt::Key, QPushButton *> keys[] = {{Qt::Key_F2, m_cmdOrders},
                                                      {Qt::Key_F3, m_cmdDepaOrde},
                                                      {Qt::Key_F4, m_cmdOV},
                                                      {Qt::Key_F5, m_cmdDepaStatus}};
    // Each shortcut calls click(), so key and mouse emit the same clicked signal and run the same
    // slot.
    for (const auto &[key, button] : keys) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc only moves the focus to Exit and does not close. A following Enter then presses Exit,
    // because the button is auto-default.
    connect(esc, &QShortcut::activated, m_cmdExit, [this] { m_cmdExit->setFocus(); });
}

QAction *frmMainMenu::addEntry(
    QMenu *menu, const char *name, const QString &caption, int level, std::function<void()> run)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    // level and run are copied into the lambda. Access is checked at trigger time, not when the
    // menu is built, so denied entries still look enabled. An empty run makes the entry do
    // nothing, as for mnuPrPayJour.
    connect(action, &QAction::triggered, this, [level, run] {
        if (level != kNoCheck && !HasAccess(level))
            return;
        if (run)
            run();
    });
    return action;
}

void frmMainMenu::buildMenus()
{
    auto menu = [this](QMenu *parent, const char *name, const QString &title) {
        // With no parent the menu goes on the menu bar; otherwise it becomes a submenu of parent.
        QMenu *m = parent ? parent->addMenu(title) : menuBar()->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        // The menu and its action get the same object name, so either can be found by it.
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // The named access levels are converted to the int that addEntry and HasAccess take.
    const int L1 = int(kLevelExtended);
    const int L2 = int(kLevelAdministrator);

    QMenu *reg = menu(nullptr, "mnuReg", QStringLiteral("&Registre"));
    addEntry(reg, "mnuCust2", QStringLiteral("Kunder"), kNoCheck, opens("frmLiCust"));
    addEntry(reg, "mnuDrivers", QStringLiteral(u"Sjåfører"), L1, opens("frmLiDriv"));
    addEntry(reg, "mnuMerc", QStringLiteral("Varer"), L1, opens("frmLiMerc"));
    addEntry(reg, "mnuMercGrp", QStringLiteral("Varegrupper"), L1, opens("frmLiMGroup"));
    addEntry(reg, "mnuChoice", QStringLiteral("Varevalg"), L1, opens("frmLiChoice"));
    addEntry(reg, "mnuDepa", QStringLiteral("Avdelinger"), L1, opens("frmLiDepa"));
    addEntry(reg, "mnuUserS", QStringLiteral("Brukere"), L2, opens("frmLiUser"));
    addEntry(reg, "mnuStreet", QStringLiteral("Gater"), L1, opens("frmLiStreet"));

    QMenu *print = menu(nullptr, "mnuPrint", QStringLiteral("&Utskrifter"));
    addEntry(print, "mnuPrintCust", QStringLiteral("Kunder"), L1, opens("frmPrCust"));
    addEntry(print, "mnuPrintDriv", QStringLiteral(u"Sjåfører"), L1, opens("frmPrDriv"));
    addEntry(print, "mnuPrintMerc", QStringLiteral("Varer"), L1, opens("frmPrMerc"));
    addEntry(
        print, "mnuPrintMercSales", QStringLiteral("Salg per vare"), L1, opens("frmPrSalMerc"));
    addEntry(
        print, "mnuPrintDepaSales", QStringLiteral("Salg per avdeling"), L1, opens("frmPrSalDep"));
    QMenu *tax = menu(print, "mnuPrTaxRepo", QStringLiteral("MVA Rapport"));
    addEntry(tax, "mnuPrTaxRepoDet", QStringLiteral("Detaljert"), L1, opens("frmPrTaxRepDet"));
    addEntry(tax, "mnuPrTaxRepoSum", QStringLiteral("Sammendrag"), L1, opens("frmPrTaxRepSum"));
    QMenu *drivZ = menu(print, "mnuPrintDrivZ", QStringLiteral(u"Ansattoppgjør"));
    addEntry(drivZ, "mnuPrintDrivZList", QStringLiteral("Liste"), L1, opens("frmPrDrivZList"));
    addEntry(drivZ, "mnuPrintDrivZOne", QStringLiteral(u"Et oppgjør"), L1, opens("frmPrDrivZOne"));
    QMenu *depaZ = menu(print, "mnuPrintDepaZ", QStringLiteral(u"Avdelingsoppgjør"));
    addEntry(depaZ, "mnuPrintDepaZList", QStringLiteral("Liste"), L1, opens("frmPrDepaZList"));
    addEntry(depaZ, "mnuPrintDepaZOne", QStringLiteral(u"Et oppgjør"), L1, opens("frmPrDepaZOne"));
    addEntry(print, "mnuKMList", QStringLiteral("Kilometer liste"), L1, opens("frmPrKMList"));
    addEntry(
        print, "mnuDrivStat", QStringLiteral(u"Sjåfør-statistikk"), L1, opens("frmPrDrivStat"));
    addEntry(print, "mnuPrintCustAcc", QStringLiteral("Kontoutskrift"), L1, [this] {
        // This entry opens the customer search with purpose 3002 rather than a window of its own.
        openCustomerSearch(3002);
    });
    addEntry(print, "mnuCCSend", QStringLiteral(u"Kort-overføring"), L1, opens("frmPrCCSend"));

    QMenu *invo = menu(nullptr, "mnuInvoTop", QStringLiteral("&Fakturering"));
    addEntry(invo, "mnuInvoGen", QStringLiteral("Generer nye fakturaer"), L1, opens("frmInvoGen"));
    addEntry(invo,
             "mnuPrintInvoJo",
             QStringLiteral("Utskrift Fakturajournal"),
             L1,
             opens("frmPrInvoJo"));
    addEntry(invo, "mnuPrintInvo", QStringLiteral("Utskrift Fakturaer"), L1, opens("frmPrInvoS"));
    addEntry(invo, "mnuRegPay", QStringLiteral("Registrer innbetaling"), L1, opens("frmRegPay"));
    addEntry(invo, "mnuPrPayJour", QStringLiteral("Utskrift Innbetalingsliste"), kNoCheck, {});
    addEntry(
        invo, "mnuPrintRemList", QStringLiteral("Utskrift Purreliste"), L1, opens("frmPrRemList"));
    addEntry(invo, "mnuPrintRem", QStringLiteral("Utskrift Purring"), L1, opens("frmPrOneRem"));
    // The action is kept so that load can enable it per company.
    m_mnuCreaCred
        = addEntry(invo, "mnuCreaCred", QStringLiteral("Lag kreditnota"), L1, opens("frmCreaCred"));

    QMenu *syst = menu(nullptr, "mnuSyst", QStringLiteral("&Systemvedlikehold"));
    QMenu *conf = menu(syst, "mnuConf", QStringLiteral("Innstillinger"));
    addEntry(conf, "mnuConfComp", QStringLiteral("Firmainformasjon"), L1, opens("frmCnfComp"));
    addEntry(conf, "mnuConfInvo", QStringLiteral("Fakturering"), L1, opens("frmCnfInvo"));
    addEntry(conf, "mnuConfRem", QStringLiteral("Purring"), L1, opens("frmCnfRem"));
    addEntry(conf, "mnuCnfPrint", QStringLiteral("Utskrift"), L1, opens("frmCnfPrint"));
    addEntry(conf, "mnuCnfMisc", QStringLiteral("Diverse"), L1, opens("frmCnfMisc"));
    syst->addSeparator();
    QMenu *log = menu(syst, "mnuLog", QStringLiteral("Logg"));
    addEntry(log, "mnuXDiscLog", QStringLiteral("X-Rabatt"), L1, opens("frmPrXDiscLog"));
    addEntry(log, "mnuCanLog", QStringLiteral("Annulering"), L1, opens("frmPrCanLog"));
    addEntry(
        syst, "mnuUserStatus", QStringLiteral("Brukerstatus"), kNoCheck, opens("frmUserStatus"));
    addEntry(syst, "mnuDataMaint", QStringLiteral("Database vedlikehold"), L2, opens("frmDBMaint"));
    syst->addSeparator();
    addEntry(
        syst, "mnuProgUpdate", QStringLiteral("Programoppdatering"), kNoCheck, opens("ProgUp"));
}

void frmMainMenu::load()
{
    resize(520, 420);
    CenterForm(*this);
    setWindowTitle(QStringLiteral("BRX     Versjon ") + QString::fromLatin1(kProgramVersion)
                   + QStringLiteral("       ") + gUserName);
    m_lblUserInfo->setText(gUserName + QStringLiteral(" / ") + gUserInfo);
    // Both rules use the company ID typed at login, not the one remembered at start-up. The
    // contact frame is hidden for two listed IDs, and credit notes are enabled for two others.
    m_frame1->setVisible(gCompanyID != u"3014" && gCompanyID != u"3039");
    m_mnuCreaCred->setEnabled(gCompanyID == u"3026" || gCompanyID == u"3041");
}

void frmMainMenu::openCustomerSearch(int purpose)
{
    // The purpose holds only while the search window is open. Registered windows open modally, so
    // openWindow returns after it closes, and the reset to 0 keeps a later open from seeing a
    // stale purpose. F2, for instance, runs the search with 3001.
    SearchPurpose = purpose;
    openWindow(QStringLiteral("frmCustSrch"));
    SearchPurpose = 0;
}

void frmMainMenu::cmdOrders_Click()
{
    openCustomerSearch(3001);
}

void frmMainMenu::cmdDepaOrde_Click()
{
    // Cleared first, so a selection window closed without a choice leaves 0 and no department
    // window opens.
    SelDepaKey = 0;
    openWindow(QStringLiteral("frmXSelDepa"));
    // Lets pending events run before the selected key is read.
    QCoreApplication::processEvents();
    if (SelDepaKey == 0)
        return;
    // The chosen department goes into gDepaKey, which is where the department order window finds
    // it.
    gDepaKey = SelDepaKey;
    openWindow(QStringLiteral("frmDepaOrde"));
}

void frmMainMenu::closeEvent(QCloseEvent *event)
{
    event->accept();
    // m_closing lets the logout and EndProgram run only on the first close event; later ones are
    // just accepted.
    if (m_closing)
        return;
    m_closing = true;
    // The program ends whatever the answer to the logout.
    GetValue(QStringLiteral("LOGOUT"), QString());
    EndProgram();
}
