#include "frmNEChoice.h"

#include "RegisterRules.h"
#include "RegisterState.h"

#include "records/C_CHOICE.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

frmNEChoice::frmNEChoice(QWidget *parent)
    : RegisterEdit(QStringLiteral("frmNEChoice"), gEditChoiceKey, gSavedChoiceKey, parent)
{
    build();
}

void frmNEChoice::build()
{
    setWindowTitle(key() == 0 ? QStringLiteral("Nytt varevalg") : QStringLiteral("Endre varevalg"));

    m_txtName = makeTextBox("txtName", 30);
    m_txtName->setMinimumWidth(m_txtName->fontMetrics().horizontalAdvance(QString(30, u'M')));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Navn"), m_txtName);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(makeOkCancel());
    placeWindow();
}

void frmNEChoice::firstActivation()
{
    if (key() == 0)
        return;
    C_CHOICE r;
    r.GetRecord(key());
    if (r.NUMKEY() != 0)
        m_txtName->setText(r.NAME());
    r.Cleanup();
}

bool frmNEChoice::validate()
{
    return passes(ChoiceChecks(key(), m_txtName->text()));
}

void frmNEChoice::save()
{
    C_CHOICE r;
    beginSave(r);
    // A choice's text keeps the letter case it was typed in.
    r.NAME(TrimmedText(m_txtName));
    endSave(r);
}
