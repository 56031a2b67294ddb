#include "frmNEDriv.h"

#include "RegisterRules.h"
#include "RegisterState.h"

#include "controls/NumberBox.h"
#include "records/C_DRIV.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

frmNEDriv::frmNEDriv(QWidget *parent)
    : RegisterEdit(QStringLiteral("frmNEDriv"), gEditDrivKey, gSelDrivKey, parent)
{
    build();
}

void frmNEDriv::build()
{
    setWindowTitle(key() == 0 ? QStringLiteral("Ny sjåfør") : QStringLiteral("Endre sjåfør"));

    m_tdbnNumber = makeNumberBox("tdbnNumber", 9999, "####", "###0");
    m_txtName = makeTextBox("txtName", 30);
    m_txtAdr1 = makeTextBox("txtAdr1", 30);
    m_txtAdr2 = makeTextBox("txtAdr2", 30);
    m_txtAdr3 = makeTextBox("txtAdr3", 30);
    m_txtHomeTel = makeTextBox("txtHomeTel", 15);
    m_txtMobTel = makeTextBox("txtMobTel", 15);
    m_chkActive = makeCheckBox("chkActive", QStringLiteral("Aktiv"));
    m_chkActive->setChecked(key() == 0);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Nr"), m_tdbnNumber);
    fields->addRow(QStringLiteral("Navn"), m_txtName);
    fields->addRow(QStringLiteral("Adresse"), m_txtAdr1);
    fields->addRow(QString(), m_txtAdr2);
    fields->addRow(QString(), m_txtAdr3);
    fields->addRow(QStringLiteral("Telefon"), m_txtHomeTel);
    fields->addRow(QStringLiteral("Mobil"), m_txtMobTel);
    fields->addRow(QString(), m_chkActive);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(makeOkCancel());
    placeWindow();
}

void frmNEDriv::firstActivation()
{
    if (key() == 0)
        return;
    C_DRIV r;
    r.GetRecord(key());
    if (r.NUMKEY() != 0) {
        m_tdbnNumber->setValue(r.NUMBER());
        m_txtName->setText(r.NAME());
        m_txtAdr1->setText(r.ADR1());
        m_txtAdr2->setText(r.ADR2());
        m_txtAdr3->setText(r.ADR3());
        m_txtHomeTel->setText(r.HOMETEL());
        m_txtMobTel->setText(r.MOBTEL());
        m_chkActive->setChecked(IsFlagSet(r.ACTIVE()));
    }
    r.Cleanup();
}

bool frmNEDriv::validate()
{
    return passes(DrivChecks(key(), m_tdbnNumber->value(), m_txtName->text()));
}

void frmNEDriv::save()
{
    C_DRIV r;
    beginSave(r);
    r.NUMBER(m_tdbnNumber->value());
    r.NAME(UpperText(m_txtName));
    r.ADR1(UpperText(m_txtAdr1));
    r.ADR2(UpperText(m_txtAdr2));
    r.ADR3(UpperText(m_txtAdr3));
    r.HOMETEL(UpperText(m_txtHomeTel));
    r.MOBTEL(UpperText(m_txtMobTel));
    r.ACTIVE(FlagText(m_chkActive->isChecked()));
    endSave(r);
}
