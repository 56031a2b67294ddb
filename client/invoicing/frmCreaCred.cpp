#include "frmCreaCred.h"

#include "InvoiceAnswers.h"

#include "common/Messages.h"
#include "controls/DateBox.h"
#include "controls/NumberBox.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "core/OrderPrices.h"
#include "core/RegisterRules.h"
#include "server/GenericCalls.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Hidden until the confirm stage, keeping its place so that the window does not change size.
void hideKeepingPlace(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    widget->hide();
}

} // namespace

frmCreaCred::frmCreaCred(QWidget *parent)
    : RegisterDialog(u"frmCreaCred"_s, parent)
{
    build();
}

void frmCreaCred::build()
{
    setWindowTitle(u"Lag kreditnota"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;

    m_tdbnInvoNo = makeNumberBox("tdbnInvoNo", 9999999, "#######", "######0");
    m_tdbnInvoNo->setSpin(false);
    m_cmdSrch = makeButton("cmdSrch", u"Søk"_s);
    m_cmdCancelSrch = makeButton("cmdCancelSrch", u"Avbryt"_s);
    auto *search = new QHBoxLayout;
    search->addWidget(m_tdbnInvoNo);
    search->addWidget(m_cmdSrch);
    search->addWidget(m_cmdCancelSrch);
    search->addStretch();
    form->addRow(u"Hvilken faktura skal krediteres"_s, search);

    m_lblCust = new QLabel(this);
    m_lblCust->setObjectName(u"lblCust"_s);
    // Room for a whole customer name, so that the window keeps its size when one is shown.
    m_lblCust->setMinimumWidth(m_lblCust->fontMetrics().horizontalAdvance(QString(30, u'X')));
    form->addRow(u"Kunde"_s, m_lblCust);
    m_lblAmount = new QLabel(this);
    m_lblAmount->setObjectName(u"lblAmount"_s);
    form->addRow(u"Beløp"_s, m_lblAmount);
    m_lblPayed = new QLabel(this);
    m_lblPayed->setObjectName(u"lblPayed"_s);
    form->addRow(u"Betalt"_s, m_lblPayed);

    m_credDatCaption = new QLabel(u"Kredit dato"_s, this);
    m_tdbdCredDat = new DateBox(this);
    m_tdbdCredDat->setObjectName(u"tdbdCredDat"_s);
    SetupDateBox(*m_tdbdCredDat);
    form->addRow(m_credDatCaption, m_tdbdCredDat);
    layout->addLayout(form);

    m_cmdOK = makeButton("cmdOK", u"OK (F12)"_s);
    m_cmdCancel = makeButton("cmdCancel", u"Avbryt"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    layout->addLayout(buttons);

    bindKey(Qt::Key_F12, m_cmdOK);
    connect(m_cmdSrch, &QPushButton::clicked, this, &frmCreaCred::cmdSrch_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmCreaCred::cmdOK_Click);
    connect(m_cmdCancelSrch, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The search stage: Enter searches, Esc gives up.
    m_cmdSrch->setDefault(true);
    setEscapeButton(m_cmdCancelSrch);
    placeWindow();
    for (QWidget *second : {static_cast<QWidget *>(m_credDatCaption),
                            static_cast<QWidget *>(m_tdbdCredDat),
                            static_cast<QWidget *>(m_cmdOK),
                            static_cast<QWidget *>(m_cmdCancel)})
        hideKeepingPlace(second);
    m_tdbnInvoNo->setFocus();
}

void frmCreaCred::firstActivation()
{
    const QString today = GetServerDate();
    // Without the server no invoice can be found or credited: the transport has said why.
    if (lastExchange() != Exchange::Answered) {
        reject();
        return;
    }
    // An answer that is no date (the call has said so) leaves the box empty to be typed.
    m_tdbdCredDat->setValue(today.isEmpty() ? QDate() : DateFromYmd(today));
}

void frmCreaCred::cmdSrch_Click()
{
    const double number = m_tdbnInvoNo->value();
    if (number > 0) {
        const FoundInvoice invoice = SearchInvoice(u"C_CREACREDSRCH"_s, number);
        if (invoice.key > 0) {
            m_invoKey = invoice.key;
            m_lblCust->setText(invoice.custName);
            m_lblAmount->setText(invoice.total);
            m_lblPayed->setText(invoice.paid);
            m_paid = ParseDecimal(invoice.paid, kAllDecimals);
            showConfirmStage();
            return;
        }
    }
    // Not found (the server's message has said why), or no answer: the number stays to be
    // corrected.
    m_tdbnInvoNo->setFocus();
}

void frmCreaCred::showConfirmStage()
{
    m_tdbnInvoNo->setEnabled(false);
    m_cmdSrch->setEnabled(false);
    m_cmdCancelSrch->setEnabled(false);
    m_cmdSrch->setDefault(false);
    m_credDatCaption->show();
    m_tdbdCredDat->show();
    m_cmdOK->show();
    m_cmdCancel->show();
    setEscapeButton(m_cmdCancel);
    m_tdbdCredDat->setFocus();
}

bool frmCreaCred::creditDespitePayments()
{
    if (m_paid <= 0)
        return true;
    return AskYesNo(u"Det er betalt kr "_s + AmountText(m_paid) + u" på faktura nr "_s
                        + WholeNumberText(m_tdbnInvoNo->value())
                        + u". Vil du likevel lage kreditnota ?"_s,
                    2);
}

void frmCreaCred::cmdOK_Click()
{
    // F12 reaches the hidden button too: nothing is credited before an invoice has been found
    // and shown.
    if (m_invoKey <= 0)
        return;
    if (!creditDespitePayments()) {
        m_tdbdCredDat->setFocus();
        return;
    }
    // F12 leaves the focus in the date box: taking it away lets a half-typed date go back to the
    // box's last whole date, as leaving the box does, instead of going out as no date.
    if (QWidget *field = focusWidget())
        field->clearFocus();
    const QString parameters
        = JoinFields({WholeNumberText(m_tdbnInvoNo->value()), DateToYmd(m_tdbdCredDat->value())});
    m_cmdOK->setEnabled(false);
    const Exchange outcome = GetValue(u"CREACRED"_s, parameters);
    m_cmdOK->setEnabled(true);
    if (InvoiceActionDone(outcome)) {
        // The server answers the credit note's number; a server that does not leaves nothing to
        // tell beyond the window closing.
        const QString creditNote = CreditNoteNumber(answerValue1());
        if (!creditNote.isEmpty())
            ShowMessage(u"Kreditnota nr "_s + creditNote + u" er laget."_s);
        accept();
        return;
    }
    // Refused (the server has said why) or not answered (the transport has): the invoice stays
    // shown for another try, or Avbryt.
    m_tdbdCredDat->setFocus();
}
