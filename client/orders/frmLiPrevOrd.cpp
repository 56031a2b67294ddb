/*
 * Lists the earlier orders of the customer whose key was taken at construction, fetched from the
 * server on the first activation, and acts on the selected one. It can be shown through gOrderKey
 * and the frmShowOrder window, printed as a copy on the printer named by the PRINTER_COPY system
 * setting, or handed back in CopyOrderKey to have its lines copied. Printing goes through a
 * replaceable function held in a single function-local static, so one set through setOrderPrinter
 * serves every window until it is replaced.
 */
#include "frmLiPrevOrd.h"

#include "common/Messages.h"
#include "core/NumberText.h"
#include "core/TextConversions.h"
#include "dialogs/ListFilling.h"
#include "printing/Receipts.h"
#include "server/GenericCalls.h"
#include "state/FollowupState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"
#include "state/WindowRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Created on first use, so a printer can be set before any window exists; it starts as an empty
// function, which means PrintOrder.
frmLiPrevOrd::OrderPrinter &orderPrinter()
{
    static frmLiPrevOrd::OrderPrinter printer;
    return printer;
}

} // namespace

void frmLiPrevOrd::setOrderPrinter(OrderPrinter printer)
{
    orderPrinter() = std::move(printer);
}

frmLiPrevOrd::frmLiPrevOrd(QWidget *parent)
    : RegisterDialog(u"frmLiPrevOrd"_s, parent)
    , m_custKey(SelectedCustKey)
{
    // Cleared at construction, so the window leaves 0 behind however it closes unless
    // cmdCopyLines_Click stores a key.
    CopyOrderKey = 0;
    build();
}

void frmLiPrevOrd::build()
{
    setWindowTitle(u"Tidligere bestillinger"_s);
    auto *layout = new QVBoxLayout(this);

    const QString header = u"Nr        Bestillt            Beløp   O.Rab"_s;
    layout->addWidget(makeFixedLabel("lblHead", header));
    m_lstList = makeFixedList("lstList");
    m_lstList->setMinimumSize(m_lstList->fontMetrics().horizontalAdvance(header) + 60, 260);
    layout->addWidget(m_lstList, 1);
    // An empty list says the customer has no earlier orders; when the list could not be fetched
    // this says so instead.
    m_lblListFailed = new QLabel(this);
    m_lblListFailed->setObjectName(u"lblListFailed"_s);
    m_lblListFailed->setWordWrap(true);
    m_lblListFailed->hide();
    layout->addWidget(m_lblListFailed);

    auto *cmdShow = makeButton("cmdShow", u"Vis (F2)"_s);
    auto *cmdPrint = makeButton("cmdPrint", u"Utskrift (F3)"_s);
    auto *cmdCopyLines = makeButton("cmdCopyLines", u"Kopier (F4)"_s);
    auto *cmdCancel = makeButton("cmdCancel", u"Avbryt"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdShow);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdCopyLines);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    bindKey(Qt::Key_F2, cmdShow);
    bindKey(Qt::Key_F3, cmdPrint);
    bindKey(Qt::Key_F4, cmdCopyLines);
    setEscapeButton(cmdCancel);
    connect(cmdShow, &QPushButton::clicked, this, &frmLiPrevOrd::cmdShow_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmLiPrevOrd::cmdPrint_Click);
    connect(cmdCopyLines, &QPushButton::clicked, this, &frmLiPrevOrd::cmdCopyLines_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLiPrevOrd::cmdCancel_Click);
    placeWindow();
}

void frmLiPrevOrd::firstActivation()
{
    m_lstList->clear();
    // The customer's key goes to the PREVORD list as its search text; each row keeps its order key
    // under Qt::UserRole, which selectedOrder reads back.
    const Exchange outcome = FillListBox(u"PREVORD"_s, *m_lstList, GeneralNumberText(m_custKey));
    // Without an answer (or with the server's refusal, which it has shown) nothing is known about
    // the customer's orders.
    if (outcome != Exchange::Answered || !answerMessage().isEmpty()) {
        m_lblListFailed->setText(u"Tidligere bestillinger kunne ikke hentes fra serveren."_s);
        m_lblListFailed->show();
    }
    // Highlighting the first row lets F2, F3 and F4 act on the newest order at once.
    if (m_lstList->count() > 0)
        m_lstList->setCurrentRow(0);
    m_lstList->setFocus();
}

bool frmLiPrevOrd::selectedOrder(double &key) const
{
    const QListWidgetItem *item = m_lstList->currentItem();
    // A current item that is not selected counts as no choice, so every button then does nothing.
    if (!item || !item->isSelected())
        return false;
    key = item->data(Qt::UserRole).toDouble();
    return true;
}

void frmLiPrevOrd::cmdShow_Click()
{
    double key = 0;
    if (!selectedOrder(key))
        return;
    gOrderKey = key;
    openWindow(u"frmShowOrder"_s);
}

void frmLiPrevOrd::cmdPrint_Click()
{
    double key = 0;
    if (!selectedOrder(key))
        return;
    if (!AskYesNo(u"Vil du skrive ut kopi av denne bestillingen ?"_s))
        return;
    const QString stored = GetSysStr(u"PRINTER_COPY"_s);
    // Without the setting there is no knowing which printer was meant.
    if (lastExchange() != Exchange::Answered || !answerMessage().isEmpty())
        return;
    // The printer is passed by reference, so the print function receives it as a modifiable
    // string.
    QString printer = RestoreBackslash(stored);
    // An empty std::function tests false, which sends the copy to PrintOrder.
    if (orderPrinter())
        orderPrinter()(key, printer);
    else
        PrintOrder(key, printer);
}

void frmLiPrevOrd::cmdCopyLines_Click()
{
    double key = 0;
    if (!selectedOrder(key))
        return;
    // The order window's side reads this key after accept and appends that order's lines.
    CopyOrderKey = key;
    accept();
}

void frmLiPrevOrd::cmdCancel_Click()
{
    CopyOrderKey = 0;
    reject();
}
