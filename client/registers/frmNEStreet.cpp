/*
 * Builds the street form on BoundEdit, which binds each field to a C_STREET column, and adds a
 * name check and a postcode that fills a blank city. Pressing Enter in the postcode and leaving it
 * both go through fillCity; only the path through txtPostCode_Done also moves the focus.
 */
#include "frmNEStreet.h"

#include "core/RegisterRules.h"
#include "state/RegisterState.h"

#include "state/LocalFiles.h"

#include <QHBoxLayout>
#include <QLineEdit>

frmNEStreet::frmNEStreet(QWidget *parent)
    : BoundEdit(QStringLiteral("frmNEStreet"), gEditStreetKey, gSavedStreetKey, parent)
{
    setCaptions(QStringLiteral("Ny gate"), QStringLiteral("Endre gate"));
    QLineEdit *name = addText(QStringLiteral("Navn"), "txtName", 30, C_STREET::i_NAME, Text::Upper);
    // The lambda reads the name at the moment of the check, not at construction.
    refuseWith([name] { return StreetRefusal(name->text()); });
    addNumber(QStringLiteral("Fra nummer"), "tblnNumFrom", C_STREET::i_FROMNO, 999);
    addNumber(QStringLiteral("Til nummer"), "tblnNumTo", C_STREET::i_TONO, 999999);
    // Postcode and city are made without rows of their own so that they can share one "Postadr"
    // row, with the city given four times the postcode's stretch.
    m_txtPostCode = boundText("txtPostCode", 4, C_STREET::i_POSTCODE, Text::Upper);
    m_txtCity = boundText("txtCity", 20, C_STREET::i_CITY, Text::Upper);
    auto *place = new QHBoxLayout;
    place->addWidget(m_txtPostCode, 1);
    place->addWidget(m_txtCity, 4);
    form()->addRow(QStringLiteral("Postadr"), place);
    m_txtMapRef = addText(
        QStringLiteral("Kartreferanse"), "txtMapRef", 10, C_STREET::i_MAPREF, Text::Upper);
    addNumber(QStringLiteral("Avdeling"), "tblnDepNum", C_STREET::i_DEPANUM, 999);
    form()->addRow(QStringLiteral("Kilometer"),
                   withHint(boundNumber("tblnKM", C_STREET::i_KM, 999),
                            "lblOneWay",
                            QStringLiteral("( En vei )")));
    // Runs only after every row is added, so all of them are laid out.
    layOut();

    connect(m_txtPostCode, &QLineEdit::returnPressed, this, &frmNEStreet::txtPostCode_Done);
    // Leaving the postcode fills the city; for a click on OK or Avbryt without moving the focus.
    onLeaving(
        m_txtPostCode, [this] { txtPostCode_Done(); }, [this] { fillCity(); });
}

bool frmNEStreet::fillCity()
{
    // A city that is already there is never overwritten. A city of blanks counts as empty and is
    // replaced.
    if (!m_txtCity->text().trimmed().isEmpty())
        return false;
    // Whatever the lookup returns replaces the blank city, even an empty text.
    m_txtCity->setText(LookupPostPlace(m_txtPostCode->text()));
    return true;
}

void frmNEStreet::txtPostCode_Done()
{
    // When a city was already there, the focus stays where it is.
    if (!fillCity())
        return;
    // On past the city when the place was found, else into it to type the place.
    if (m_txtCity->text().isEmpty())
        m_txtCity->setFocus();
    else
        m_txtMapRef->setFocus();
}
