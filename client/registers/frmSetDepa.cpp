/*
 * Sets one department, or none, for every street in a range of postcodes. firstActivation fills
 * the department list. OK checks the choice and the range, asks for confirmation, and sends the
 * department key and both postcodes in one SETSTREETDEPA exchange.
 */
#include "frmSetDepa.h"

#include "core/RegisterRules.h"

#include "common/Messages.h"
#include "dialogs/ListFilling.h"
#include "server/GenericCalls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

frmSetDepa::frmSetDepa(QWidget *parent)
    : RegisterDialog(QStringLiteral("frmSetDepa"), parent)
{
    setWindowTitle(QStringLiteral("Set Avdeling"));

    // Four characters wide, the same as the postcode field in the street form.
    m_txtFrom = makeTextBox("txtFrom", 4);
    m_txtTo = makeTextBox("txtTo", 4);
    m_cmbDepa = makeComboBox("cmbDepa");
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Fra og med Postnr"), m_txtFrom);
    fields->addRow(QStringLiteral("Til og med Postnr"), m_txtTo);
    fields->addRow(QStringLiteral("Avdeling"), m_cmbDepa);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(makeOkCancel(QStringLiteral("OK (F12)"), [this] { cmdOK_Click(); }));
    placeWindow();
}

void frmSetDepa::firstActivation()
{
    // The first entry asks for a choice; the last, key 0, leaves the streets without one.
    m_cmbDepa->addItem(QStringLiteral("<Velg avdeling>"), 0);
    // The server's departments go between the two placeholder entries, so "<Ingen>" is always
    // last.
    FillComboBox(QStringLiteral("DEPA"), *m_cmbDepa, QString());
    m_cmbDepa->addItem(QStringLiteral("<Ingen>"), 0);
    m_cmbDepa->setCurrentIndex(0);
}

void frmSetDepa::cmdOK_Click()
{
    // The index is passed, not the key, because both placeholder entries carry key 0 and only
    // their positions tell them apart.
    const auto refused
        = DepaAreaRefusal(m_cmbDepa->currentIndex(), m_txtFrom->text(), m_txtTo->text());
    if (refused) {
        refuse(*refused);
        return;
    }
    if (!AskYesNo(QStringLiteral("Er du sikker ?"), 2))
        return;
    // "<Ingen>" sends key 0, which clears the department of the streets in the range.
    if (GetValue(QStringLiteral("SETSTREETDEPA"),
                 JoinFields({WholeNumberText(m_cmbDepa->currentData().toDouble()),
                             m_txtFrom->text().trimmed(),
                             m_txtTo->text().trimmed()}))
        != Exchange::Answered)
        return;
    // Shown only after an answered exchange; on a refused or failed one the dialog stays open.
    ShowMessage(QStringLiteral("FERDIG !"));
    accept();
}
