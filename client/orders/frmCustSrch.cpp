#include "frmCustSrch.h"

#include "registers/frmNECust.h"

#include "common/Messages.h"
#include "common/WindowUtils.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "printing/RequestReport.h"
#include "server/GenericCalls.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"
#include "state/WindowRegistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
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
    return RegisterDialog::eventFilter(watched, event);
}

void frmCustSrch::cmdSrch_Click()
{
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
    SelectedCustKey = 0;
    CustSearchText = m_txtSrch->text().trimmed();
    NewCustKey = 0;
    openModally<frmNECust>();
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
