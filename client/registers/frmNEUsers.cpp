#include "frmNEUsers.h"

#include "RegisterRules.h"
#include "RegisterState.h"

#include "common/WindowUtils.h"
#include "records/C_USERS.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

frmNEUsers::frmNEUsers(QWidget *parent)
    : RegisterEdit(QStringLiteral("frmNEUsers"), gEditUserKey, gSavedUserKey, parent)
{
    build();
}

void frmNEUsers::build()
{
    setWindowTitle(key() == 0 ? QStringLiteral("Ny bruker") : QStringLiteral("Endre bruker"));

    m_txtUserID = makeTextBox("txtUserID", 3);
    m_txtName = makeTextBox("txtName", 30);
    m_txtAdr1 = makeTextBox("txtAdr1", 30);
    m_txtAdr2 = makeTextBox("txtAdr2", 30);
    m_txtAdr3 = makeTextBox("txtAdr3", 30);
    m_txtHomeTel = makeTextBox("txtHomeTel", 15);
    m_txtMobTel = makeTextBox("txtMobTel", 15);
    m_txtPassword = makeTextBox("txtPassword", 10);
    m_cmbAccessLevel = makeComboBox("cmbAccessLevel");
    m_cmbAccessLevel->addItem(QStringLiteral("Ordremottaker"), 0);
    m_cmbAccessLevel->addItem(QStringLiteral("Utvidet"), 1);
    m_cmbAccessLevel->addItem(QStringLiteral("Administrator"), 2);
    m_cmbAccessLevel->setCurrentIndex(0);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Bruker ID"), m_txtUserID);
    fields->addRow(QStringLiteral("Navn"), m_txtName);
    fields->addRow(QStringLiteral("Adresse"), m_txtAdr1);
    fields->addRow(QString(), m_txtAdr2);
    fields->addRow(QString(), m_txtAdr3);
    fields->addRow(QStringLiteral("Telefon"), m_txtHomeTel);
    fields->addRow(QStringLiteral("Mobil"), m_txtMobTel);
    fields->addRow(QStringLiteral("Passord"), m_txtPassword);
    fields->addRow(QStringLiteral("Tilgang"), m_cmbAccessLevel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(makeOkCancel());
    placeWindow();
}

void frmNEUsers::firstActivation()
{
    if (key() == 0)
        return;
    C_USERS r;
    r.GetRecord(key());
    if (r.NUMKEY() != 0) {
        m_txtUserID->setText(r.USERID());
        m_txtName->setText(r.NAME());
        m_txtAdr1->setText(r.ADR1());
        m_txtAdr2->setText(r.ADR2());
        m_txtAdr3->setText(r.ADR3());
        m_txtHomeTel->setText(r.HOMETEL());
        m_txtMobTel->setText(r.MOBTEL());
        m_txtPassword->setText(r.PASSWORD());
        SelectItemByKey(*m_cmbAccessLevel, r.ACCESSLEVEL());
    }
    r.Cleanup();
}

bool frmNEUsers::validate()
{
    return passes(UserChecks(key(), m_txtUserID->text(), m_txtName->text()));
}

void frmNEUsers::save()
{
    C_USERS r;
    beginSave(r);
    r.USERID(UpperText(m_txtUserID));
    r.NAME(UpperText(m_txtName));
    r.ADR1(UpperText(m_txtAdr1));
    r.ADR2(UpperText(m_txtAdr2));
    r.ADR3(UpperText(m_txtAdr3));
    r.HOMETEL(UpperText(m_txtHomeTel));
    r.MOBTEL(UpperText(m_txtMobTel));
    r.PASSWORD(UpperText(m_txtPassword));
    // No level chosen (a stored level the list does not know) saves the lowest.
    r.ACCESSLEVEL(m_cmbAccessLevel->currentData().toDouble());
    endSave(r);
}
