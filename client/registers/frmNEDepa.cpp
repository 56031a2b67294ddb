#include "frmNEDepa.h"

#include "RegisterRules.h"

#include "common/TextConversions.h"
#include "controls/NumberBox.h"
#include "followup/FollowupState.h"
#include "orders/OrderState.h"
#include "records/C_DEPA.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// "Ja" or "Nei"; the first item stands for "T".
void fillYesNo(QComboBox *box)
{
    box->addItem(QStringLiteral("Ja"));
    box->addItem(QStringLiteral("Nei"));
    box->setCurrentIndex(1);
}

void showFlag(QComboBox *box, const QString &flag)
{
    box->setCurrentIndex(IsFlagSet(flag) ? 0 : 1);
}

QString flagOf(const QComboBox *box)
{
    return FlagText(box->currentIndex() == 0);
}

// A field with its hint beside it.
QHBoxLayout *withHint(QWidget *field, const char *hintName, const QString &hint)
{
    auto *label = new QLabel(hint, field->parentWidget());
    label->setObjectName(QString::fromLatin1(hintName));
    auto *row = new QHBoxLayout;
    row->addWidget(field, 1);
    row->addWidget(label);
    return row;
}

} // namespace

frmNEDepa::frmNEDepa(QWidget *parent)
    : RegisterEdit(QStringLiteral("frmNEDepa"), gDepaKey, SelDepaKey, parent)
{
    build();
}

void frmNEDepa::build()
{
    setWindowTitle(key() == 0 ? QStringLiteral("Ny avdeling") : QStringLiteral("Endre avdeling"));

    m_tdbnNumber = makeNumberBox("tdbnNumber", 999, "###", "##0");
    m_txtName = makeTextBox("txtName", 30);
    m_txtAdr1 = makeTextBox("txtAdr1", 30);
    m_txtAdr2 = makeTextBox("txtAdr2", 30);
    m_txtAdr3 = makeTextBox("txtAdr3", 30);
    m_txtAdr4 = makeTextBox("txtAdr4", 30);
    m_txtTel = makeTextBox("txtTel", 15);
    m_txtPassword = makeTextBox("txtPassword", 10);
    m_cmbSentral = makeComboBox("cmbSentral");
    fillYesNo(m_cmbSentral);
    m_txtPrinter = makeTextBox("txtPrinter", 100);
    m_cmbUseBR = makeComboBox("cmbUseBR");
    fillYesNo(m_cmbUseBR);
    m_txtCancelPW = makeTextBox("txtCancelPW", 10);
    m_chkPromo = makeCheckBox("chkPromo", QStringLiteral("Kampanje priser"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Nr"), m_tdbnNumber);
    fields->addRow(QStringLiteral("Navn"), m_txtName);
    fields->addRow(QStringLiteral("Adresse"), m_txtAdr1);
    fields->addRow(QString(), m_txtAdr2);
    fields->addRow(QString(), m_txtAdr3);
    fields->addRow(QString(), m_txtAdr4);
    fields->addRow(QStringLiteral("Telefon"), m_txtTel);
    fields->addRow(QStringLiteral("Passord"), m_txtPassword);
    fields->addRow(QStringLiteral("Sentral"),
                   withHint(m_cmbSentral, "lblSentralHint", QStringLiteral("(Vanligvis Nei)")));
    fields->addRow(
        QStringLiteral("Printer"),
        withHint(m_txtPrinter, "lblPrinterHint", QStringLiteral("(Brukes bare når Sentral = Ja)")));
    fields->addRow(
        QStringLiteral("Bruk BR"),
        withHint(m_cmbUseBR, "lblUseBRHint", QStringLiteral("(Brukes bare når Sentral = Nei)")));
    fields->addRow(QStringLiteral("Annulering passord"), m_txtCancelPW);
    fields->addRow(QString(), m_chkPromo);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(makeOkCancel());
    placeWindow();
}

void frmNEDepa::firstActivation()
{
    if (key() == 0)
        return;
    C_DEPA r;
    r.GetRecord(key());
    if (r.NUMKEY() != 0) {
        m_tdbnNumber->setValue(r.NUMBER());
        m_txtName->setText(r.NAME());
        m_txtAdr1->setText(r.ADR1());
        m_txtAdr2->setText(r.ADR2());
        m_txtAdr3->setText(r.ADR3());
        m_txtAdr4->setText(r.ADR4());
        m_txtTel->setText(r.TEL());
        m_txtPassword->setText(r.PASSWORD());
        showFlag(m_cmbSentral, r.SENTRAL());
        // The server keeps "£" for every backslash of a printer share.
        m_txtPrinter->setText(RestoreBackslash(r.PRINTER()));
        showFlag(m_cmbUseBR, r.USEBR());
        m_txtCancelPW->setText(r.CANCELPW());
        m_chkPromo->setChecked(IsFlagSet(r.PROMOACTIVE()));
    }
    r.Cleanup();
}

bool frmNEDepa::validate()
{
    return passes(DepaChecks(key(), m_tdbnNumber->value(), m_txtName->text()));
}

void frmNEDepa::save()
{
    C_DEPA r;
    beginSave(r);
    r.NUMBER(m_tdbnNumber->value());
    r.NAME(UpperText(m_txtName));
    r.ADR1(UpperText(m_txtAdr1));
    r.ADR2(UpperText(m_txtAdr2));
    r.ADR3(UpperText(m_txtAdr3));
    r.ADR4(UpperText(m_txtAdr4));
    r.TEL(UpperText(m_txtTel));
    r.SENTRAL(flagOf(m_cmbSentral));
    // A printer share travels and is stored with "£" for every backslash; readers turn it back.
    r.PRINTER(ReplaceBackslash(TrimmedText(m_txtPrinter)));
    r.PASSWORD(UpperText(m_txtPassword));
    r.USEBR(flagOf(m_cmbUseBR));
    r.CANCELPW(UpperText(m_txtCancelPW));
    r.PROMOACTIVE(FlagText(m_chkPromo->isChecked()));
    endSave(r);
}
