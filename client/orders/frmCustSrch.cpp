#include "frmCustSrch.h"

#include "CallerId.h"

#include "common/Clock.h"
#include "common/Messages.h"
#include "common/WindowUtils.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "dialogs/ListFilling.h"
#include "printing/RequestReport.h"
#include "server/GenericCalls.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"
#include "state/WindowRegistry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Companies whose operators type the caller's telephone number: a number nobody has goes
// straight to registering the new customer instead of a message.
bool newCustomerOnUnknownNumber(const QString &searchText)
{
    if (gCompanyID != u"3018" && gCompanyID != u"3024")
        return false;
    return searchText.size() == 8 && LeadingNumber(searchText) > 0;
}

// How many calls the list of recent calls keeps, the newest on top.
constexpr int kRecentCalls = 10;

// A row of the recent calls: time, number and the telephone line, if the server named it.
QString recentCallText(const CallerIdCall &call)
{
    const QString time = call.time.isEmpty() ? localClock().now().toString(u"HH:mm"_s) : call.time;
    if (call.line.isEmpty() || call.line == u"-")
        return time + u"  "_s + call.number;
    return time + u"  "_s + call.number.leftJustified(12) + u"  linje "_s + call.line;
}

} // namespace

frmCustSrch::frmCustSrch(QWidget *parent)
    : RegisterDialog(u"frmCustSrch"_s, parent)
    , m_purpose(SearchPurpose)
{
    build();
}

void frmCustSrch::build()
{
    setWindowTitle(u"Kundesøk"_s);
    auto *layout = new QVBoxLayout(this);

    m_txtSrch = makeTextBox("txtSrch", 32767);
    m_cmdSrch = makeButton("cmdSrch", u"Søk"_s);
    m_cmdSrch->setEnabled(false);
    auto *search = new QHBoxLayout;
    search->addWidget(m_txtSrch, 1);
    search->addWidget(m_cmdSrch);
    layout->addLayout(search);

    const QString header
        = u"Telefon     Navn                           Adresse                              Postnr"_s;
    layout->addWidget(makeFixedLabel("lblHead", header));
    m_lstList = makeFixedList("lstList");
    m_lstList->setMinimumSize(QFontMetrics(m_lstList->font()).horizontalAdvance(header) + 40, 300);
    layout->addWidget(m_lstList, 1);
    m_lblResult = new QLabel(this);
    m_lblResult->setObjectName(u"lblResult"_s);
    layout->addWidget(m_lblResult);
    if (m_purpose == kOrder && !gCallerIdHost.isEmpty())
        buildCallerId(layout);

    // OK stays in the tab order; the others are reached by their keys or the mouse.
    m_cmdOK = makeButton("cmdOK", u"OK"_s);
    m_cmdOK->setFocusPolicy(Qt::StrongFocus);
    m_cmdNewCust = makeButton("cmdNewCust", u"Ny kunde (F2)"_s);
    m_cmdCancel = makeButton("cmdCancel", u"Avbryt"_s);
    m_cmdNewCust->setEnabled(m_purpose != kAccountStatement);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdNewCust);
    buttons->addStretch();
    buttons->addWidget(m_cmdCancel);
    layout->addLayout(buttons);

    bindKey(Qt::Key_F2, m_cmdNewCust);
    setEscapeButton(m_cmdCancel);
    connect(m_txtSrch, &QLineEdit::textChanged, this, &frmCustSrch::txtSrch_Changed);
    connect(m_cmdSrch, &QPushButton::clicked, this, &frmCustSrch::cmdSrch_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmCustSrch::cmdOK_Click);
    connect(m_cmdNewCust, &QPushButton::clicked, this, &frmCustSrch::cmdNewCust_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    m_lstList->installEventFilter(this);
    setEnterSearches(false);

    m_txtSrch->setFocus();
    placeWindow();
}

void frmCustSrch::buildCallerId(QVBoxLayout *layout)
{
    auto *caption = new QLabel(u"Siste anrop"_s, this);
    caption->setObjectName(u"lblCalls"_s);
    m_lblCallerId = new QLabel(u"Nummervisning ikke tilkoblet"_s, this);
    m_lblCallerId->setObjectName(u"lblCallerId"_s);
    auto *head = new QHBoxLayout;
    head->addWidget(caption);
    head->addStretch();
    head->addWidget(m_lblCallerId);
    layout->addLayout(head);

    m_lstCalls = makeFixedList("lstCalls");
    m_lstCalls->setFixedHeight(5 * QFontMetrics(m_lstCalls->font()).lineSpacing()
                               + 2 * m_lstCalls->frameWidth() + 4);
    layout->addWidget(m_lstCalls);
    m_lstCalls->installEventFilter(this);
    connect(m_lstCalls, &QListWidget::itemDoubleClicked, this, &frmCustSrch::lstCalls_Pick);

    auto *link = new CallerId(gCallerIdHost, this);
    connect(link, &CallerId::called, this, &frmCustSrch::callerId_Called);
    connect(link, &CallerId::connectedChanged, this, &frmCustSrch::callerId_ConnectedChanged);
}

void frmCustSrch::setEnterSearches(bool searches)
{
    // QDialog presses the default button on Enter in the field and in the list.
    (searches ? m_cmdOK : m_cmdSrch)->setDefault(false);
    (searches ? m_cmdSrch : m_cmdOK)->setDefault(true);
}

void frmCustSrch::txtSrch_Changed(const QString &text)
{
    const bool searches = text.size() >= 3;
    m_cmdSrch->setEnabled(searches);
    setEnterSearches(searches);
}

bool frmCustSrch::eventFilter(QObject *watched, QEvent *event)
{
    // In the list Enter takes the highlighted customer.
    if (watched == m_lstList && event->type() == QEvent::FocusIn) {
        m_cmdSrch->setEnabled(false);
        setEnterSearches(false);
    }
    // In the recent calls Enter searches for the number, never presses a button.
    if (watched == m_lstCalls && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lstCalls_Pick();
            return true;
        }
    }
    return RegisterDialog::eventFilter(watched, event);
}

void frmCustSrch::cmdSrch_Click()
{
    const QScopedValueRollback busy(m_busy, true);
    const QString text = m_txtSrch->text();
    m_lblResult->clear();
    m_lstList->clear();
    QCoreApplication::processEvents();
    const Exchange outcome = FillListBox(u"CUST"_s, *m_lstList, text.trimmed().toUpper());
    SelectItemByKey(*m_lstList, 0, true);
    // Only an answered search can have found nothing; a failed one has said why already.
    if (outcome != Exchange::Answered)
        return;
    if (m_lstList->count() > 0) {
        m_lblResult->setText(u"( "_s + QString::number(m_lstList->count()) + u" kunder funnet )"_s);
        m_lstList->setFocus();
        return;
    }
    if (m_purpose != kAccountStatement && newCustomerOnUnknownNumber(text))
        cmdNewCust_Click();
    else
        ShowMessage(u"Ingen kunder funnet ved søk på: "_s + text);
}

void frmCustSrch::cmdOK_Click()
{
    const QListWidgetItem *item = m_lstList->currentItem();
    if (!item || !item->isSelected())
        return;
    const QScopedValueRollback busy(m_busy, true);
    const double key = item->data(Qt::UserRole).toDouble();
    if (m_purpose == kAccountStatement) {
        // The statement is composed by the server and shown in the preview.
        RequestReport(u"R_CUSTACCOUNT"_s, GeneralNumberText(key));
        accept();
        return;
    }
    SelectedCustKey = key;
    takeOrder();
}

void frmCustSrch::cmdNewCust_Click()
{
    if (m_purpose == kAccountStatement)
        return;
    const QScopedValueRollback busy(m_busy, true);
    SelectedCustKey = 0;
    CustSearchText = m_txtSrch->text().trimmed();
    NewCustKey = 0;
    // The customer window belongs to the registers; it hands the saved customer back in
    // NewCustKey.
    openWindow(u"frmNECust"_s);
    if (NewCustKey != 0) {
        SelectedCustKey = NewCustKey;
        takeOrder();
    }
    m_txtSrch->setFocus();
}

void frmCustSrch::takeOrder()
{
    openWindow(u"frmOrders"_s);
    clearForNextCall();
}

void frmCustSrch::clearForNextCall()
{
    m_lblResult->clear();
    m_lstList->clear();
    m_txtSrch->clear();
    m_txtSrch->setFocus();
}

bool frmCustSrch::isIdle() const
{
    if (m_busy || !isVisible())
        return false;
    const QWidget *modal = QApplication::activeModalWidget();
    return !modal || modal == this;
}

void frmCustSrch::callerId_Called(const CallerIdCall &call)
{
    auto *item = new QListWidgetItem(recentCallText(call));
    item->setData(Qt::UserRole, call.number);
    m_lstCalls->insertItem(0, item);
    while (m_lstCalls->count() > kRecentCalls)
        delete m_lstCalls->takeItem(kRecentCalls);
    m_lstCalls->setCurrentRow(0);
    if (!isIdle())
        return;
    // The search runs from the event loop, as a typed one does, not inside the socket's read;
    // by then the operator may have started something, and the call just waits in the list.
    QTimer::singleShot(0, this, [this, number = call.number] {
        if (isIdle())
            searchNumber(number);
    });
}

void frmCustSrch::callerId_ConnectedChanged(bool connected)
{
    m_lblCallerId->setText(connected ? u"Nummervisning tilkoblet"_s
                                     : u"Nummervisning ikke tilkoblet"_s);
}

void frmCustSrch::lstCalls_Pick()
{
    const QListWidgetItem *item = m_lstCalls->currentItem();
    if (item && isIdle())
        searchNumber(item->data(Qt::UserRole).toString());
}

void frmCustSrch::searchNumber(const QString &number)
{
    m_txtSrch->setText(number);
    m_txtSrch->setFocus();
    // A number has at least three characters: Enter in the field searches.
    m_cmdSrch->click();
}
