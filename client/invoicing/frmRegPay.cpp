#include "frmRegPay.h"

#include "InvoiceAnswers.h"

#include "common/Clock.h"
#include "common/Messages.h"
#include "controls/DateBox.h"
#include "controls/NumberBox.h"
#include "core/Dates.h"
#include "core/RegisterRules.h"
#include "server/GenericCalls.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

frmRegPay::frmRegPay(QWidget *parent)
    : RegisterDialog(u"frmRegPay"_s, parent)
{
    build();
}

void frmRegPay::build()
{
    setWindowTitle(u"Registrer innbetaling"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;

    m_tdbdPayDate = new DateBox(this);
    m_tdbdPayDate->setObjectName(u"tdbdPayDate"_s);
    SetupDateBox(*m_tdbdPayDate);
    m_tdbdPayDate->setValue(localClock().now().date());
    form->addRow(u"Betalingsdato"_s, m_tdbdPayDate);

    m_tdbnInvoNum = makeNumberBox("tdbnInvoNum", 9999999, "#######", "######0");
    m_tdbnInvoNum->setSpin(false);
    m_cmdSrch = makeButton("cmdSrch", u"Søk"_s);
    m_cmdCancel1 = makeButton("cmdCancel1", u"Avbryt"_s);
    auto *search = new QHBoxLayout;
    search->addWidget(m_tdbnInvoNum);
    search->addWidget(m_cmdSrch);
    search->addWidget(m_cmdCancel1);
    search->addStretch();
    form->addRow(u"Fakturanr"_s, search);

    const auto addLabel = [&](const char *name, const QString &caption) {
        auto *label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        form->addRow(caption, label);
        return label;
    };
    m_lblCustName = addLabel("lblCustName", u"Kunde"_s);
    // Room for a whole customer name, so that the window keeps its size when one is shown.
    m_lblCustName->setMinimumWidth(
        m_lblCustName->fontMetrics().horizontalAdvance(QString(30, u'X')));
    m_lblInvoAmt = addLabel("lblInvoAmt", u"Fakturabeløp"_s);
    m_lblPayed = addLabel("lblPayed", u"Betalt tidligere"_s);
    m_lblRest = addLabel("lblRest", u"Rest"_s);

    m_tdbnPayed = makeNumberBox("tdbnPayed", 99999, "#####", "####0");
    m_tdbnPayed->setSpin(false);
    // The proposed amount is there to be typed over.
    m_tdbnPayed->setSelectAllOnFocus(true);
    form->addRow(u"Betalt nå"_s, m_tdbnPayed);
    layout->addLayout(form);

    m_cmdOK = makeButton("cmdOK", u"OK"_s);
    m_cmdCancel2 = makeButton("cmdCancel2", u"Avbryt"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel2);
    layout->addLayout(buttons);

    bindKey(Qt::Key_F12, m_cmdOK);
    connect(m_cmdSrch, &QPushButton::clicked, this, &frmRegPay::cmdSrch_Click);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmRegPay::cmdOK_Click);
    connect(m_cmdCancel1, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdCancel2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_tdbnInvoNum, &NumberBox::valueChanged, this, &frmRegPay::updateEnterButton);

    showStage(false);
    placeWindow();
    m_tdbnInvoNum->setFocus();
}

void frmRegPay::showStage(bool confirm)
{
    m_confirming = confirm;
    m_tdbdPayDate->setEnabled(!confirm);
    m_tdbnInvoNum->setEnabled(!confirm);
    m_cmdSrch->setEnabled(!confirm);
    m_cmdCancel1->setEnabled(!confirm);
    m_tdbnPayed->setEnabled(confirm);
    m_cmdOK->setEnabled(confirm);
    m_cmdCancel2->setEnabled(confirm);
    setEscapeButton(confirm ? m_cmdCancel2 : m_cmdCancel1);
    updateEnterButton();
}

void frmRegPay::updateEnterButton()
{
    m_cmdSrch->setDefault(!m_confirming && m_tdbnInvoNum->value() > 0);
    m_cmdOK->setDefault(m_confirming);
}

void frmRegPay::cmdSrch_Click()
{
    // There is no invoice 0 to look for: a click on Søk without a number sends nothing.
    const double number = m_tdbnInvoNum->value();
    const FoundInvoice invoice
        = number > 0 ? SearchInvoice(u"INVOPAYSRCH"_s, number) : FoundInvoice();
    m_invoKey = invoice.key;
    if (m_invoKey <= 0) {
        // Not found (the server's message has said why), or no answer: the number stays to be
        // corrected.
        m_tdbnInvoNum->setFocus();
        return;
    }
    m_lblCustName->setText(invoice.custName);
    m_lblInvoAmt->setText(invoice.total);
    m_lblPayed->setText(invoice.paid);
    m_lblRest->setText(invoice.rest);
    showStage(true);
    // The box takes whole kroner: a rest with øre is proposed without them, never above it.
    m_tdbnPayed->setValue(ProposedPayment(m_lblRest->text()));
    m_tdbnPayed->setFocus();
}

void frmRegPay::cmdOK_Click()
{
    // Enter and F12 settle a number being typed as leaving the box does.
    if (QWidget *field = focusWidget())
        field->clearFocus();
    const double paid = m_tdbnPayed->value();
    if (paid <= 0 || m_invoKey <= 0) {
        m_tdbnPayed->setFocus();
        return;
    }
    if (paid > RestLimit(m_lblRest->text())) {
        ShowMessage(u"Du kan ikke innbetale mer en restbeløp"_s);
        m_tdbnPayed->setFocus();
        return;
    }
    const QString parameters = JoinFields(
        {WholeNumberText(m_invoKey), WholeNumberText(paid), DateToYmd(m_tdbdPayDate->value())});
    m_cmdOK->setEnabled(false);
    const Exchange outcome = GetValue(u"INVOPAYSAVE"_s, parameters);
    m_cmdOK->setEnabled(true);
    if (!InvoiceActionDone(outcome)) {
        // Refused (the server has said why) or not answered (the transport has): nothing is
        // known to be saved, so the invoice stays for another try, or Avbryt.
        m_tdbnPayed->setFocus();
        return;
    }
    // Saved: ready for the next invoice, the payment date kept.
    m_invoKey = 0;
    for (QLabel *label : {m_lblCustName, m_lblInvoAmt, m_lblPayed, m_lblRest})
        label->clear();
    m_tdbnPayed->setValue(0);
    showStage(false);
    m_tdbnInvoNum->setValue(0);
    m_tdbnInvoNum->setFocus();
}
