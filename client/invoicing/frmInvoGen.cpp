#include "frmInvoGen.h"

#include "InvoiceAnswers.h"

#include "common/Messages.h"
#include "controls/DateBox.h"
#include "core/Dates.h"
#include "core/RegisterRules.h"
#include "server/GenericCalls.h"

#include <QFormLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

DateBox *makeDateBox(QWidget *parent, const char *name)
{
    auto *box = new DateBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    SetupDateBox(*box);
    return box;
}

} // namespace

frmInvoGen::frmInvoGen(QWidget *parent)
    : RegisterDialog(u"frmInvoGen"_s, parent)
{
    build();
}

void frmInvoGen::build()
{
    setWindowTitle(u"Fakturagenerering"_s);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_tdbdTo = makeDateBox(this, "tdbdTo");
    m_tdbdInvo = makeDateBox(this, "tdbdInvo");
    form->addRow(u"T.o.m. ordredato"_s, m_tdbdTo);
    form->addRow(u"Fakturadato"_s, m_tdbdInvo);
    layout->addLayout(form);
    // F12 or a click runs the invoices; Esc gives up. Enter is left alone: a run of invoices is
    // not started by a key pressed to finish a date.
    layout->addLayout(makeOkCancel(u"OK (F12)"_s, [this] { cmdOK_Click(); }));
    m_cmdOK = findChild<QPushButton *>(u"cmdOK"_s);
    setEscapeButton(findChild<QPushButton *>(u"cmdCancel"_s));
    placeWindow();
    m_tdbdTo->setFocus();
}

void frmInvoGen::firstActivation()
{
    const QString today = GetServerDate();
    // Without the server there is nothing to invoice with: the transport has said why.
    if (lastExchange() != Exchange::Answered) {
        reject();
        return;
    }
    // An answer that is no date (the call has said so) leaves the boxes empty to be typed.
    const QDate date = today.isEmpty() ? QDate() : DateFromYmd(today);
    m_tdbdTo->setValue(date);
    m_tdbdInvo->setValue(date);
}

void frmInvoGen::cmdOK_Click()
{
    // F12 leaves the focus in a date box: taking it away lets a half-typed date go back to the
    // box's last whole date, as leaving the box does, instead of going out as no date.
    const QPointer<QWidget> field = focusWidget();
    if (field)
        field->clearFocus();
    const QString parameters
        = JoinFields({DateToYmd(m_tdbdTo->value()), DateToYmd(m_tdbdInvo->value())});
    m_cmdOK->setEnabled(false);
    const Exchange outcome = GetValue(u"INVOGEN"_s, parameters);
    m_cmdOK->setEnabled(true);
    if (InvoiceActionDone(outcome)) {
        // The server tells what the run made ("2 fakturaer laget, nr 12 - 13.") as its value:
        // a message would be its refusal.
        if (const QString made = answerValueText().trimmed(); !made.isEmpty())
            ShowMessage(made);
        accept();
        return;
    }
    // Refused (the server has said why) or not answered (the transport has): the dates stay for
    // another try, or Avbryt.
    if (field && !focusWidget())
        field->setFocus();
}
