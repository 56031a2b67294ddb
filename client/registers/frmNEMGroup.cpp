#include "frmNEMGroup.h"

#include "RegisterRules.h"

#include "orders/OrderState.h"
#include "records/C_MGROUP.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

frmNEMGroup::frmNEMGroup(QWidget *parent)
    : RegisterEdit(QStringLiteral("frmNEMGroup"), DlgMercGroupKey, DlgMGroupKey, parent)
{
    build();
}

void frmNEMGroup::build()
{
    setWindowTitle(key() == 0 ? QStringLiteral("Ny varegruppe")
                              : QStringLiteral("Endre varegruppe"));

    m_txtName = makeTextBox("txtName", 30);
    m_txtName->setMinimumWidth(m_txtName->fontMetrics().horizontalAdvance(QString(30, u'M')));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Navn"), m_txtName);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(makeOkCancel());
    placeWindow();
}

void frmNEMGroup::firstActivation()
{
    if (key() == 0)
        return;
    C_MGROUP r;
    r.GetRecord(key());
    if (r.NUMKEY() != 0)
        m_txtName->setText(r.NAME());
    r.Cleanup();
}

bool frmNEMGroup::validate()
{
    return passes(MGroupChecks(key(), m_txtName->text()));
}

void frmNEMGroup::save()
{
    C_MGROUP r;
    beginSave(r);
    r.NAME(UpperText(m_txtName));
    endSave(r);
}
