/*
 * Lists the streets that match the search text and turns the picked one into delivery-address
 * globals. firstActivation clears the results and fills the list through SRCHSTREET. pick fetches
 * the street and its department key before it sets them. PickStreet copies the results into the
 * caller's fields.
 */
#include "frmSelStreet.h"

#include "core/RegisterRules.h"
#include "state/RegisterState.h"

#include "core/Numbers.h"
#include "records/C_STREET.h"
#include "server/GenericCalls.h"
#include "state/OrderState.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>

frmSelStreet::frmSelStreet(QWidget *parent)
    : RegisterPicker(QStringLiteral("frmSelStreet"),
                     QStringLiteral("Velg gate"),
                     QStringLiteral("Gatenavn                     Fra-nr  Til-nr  Postnr  "
                                    "Poststed           Avdeling"),
                     parent)
    , m_searchText(gStreetSearchText)
{
    list()->setMinimumHeight(300);
    placeWindow();
}

void frmSelStreet::firstActivation()
{
    // The results are cleared first, so a window closed without a pick, or a failed pick, leaves
    // the name empty. PickStreet reads an empty name as "nothing chosen".
    gSelStreetName.clear();
    gSelStreetMapRef.clear();
    gSelStreetPostCode.clear();
    gSelStreetCity.clear();
    SelDepaKey = 0;
    list()->clear();
    fill(QStringLiteral("SRCHSTREET"), m_searchText.trimmed().toUpper());
}

void frmSelStreet::pick(double key)
{
    // An exchange without an answer chooses nothing: the window stays open.
    C_STREET street;
    if (street.GetRecord(key) == Record::Fetch::Failed)
        return;
    // The street knows its department by number; the address forms want its key.
    if (GetValue(QStringLiteral("GETDEPAKEY"), WholeNumberText(street.DEPANUM()))
        != Exchange::Answered)
        return;
    // The department's key is taken from the leading number of the answer's first value.
    SelDepaKey = LeadingNumber(answerValue1());
    gSelStreetName = street.NAME();
    gSelStreetMapRef = street.MAPREF();
    gSelStreetPostCode = street.POSTCODE();
    gSelStreetCity = street.CITY();
    street.Cleanup();
    // Closes only after every global is set; each early return above leaves the window open.
    accept();
}

bool PickStreet(const QString &typed, QLineEdit &street, QLineEdit &mapRef, QLineEdit &postCode,
                QLineEdit &city)
{
    gStreetSearchText = typed.trimmed().toUpper();
    openModally<frmSelStreet>();
    QCoreApplication::processEvents();
    // An empty name covers both a cancelled window and every pick that did not get all the way
    // through.
    if (gSelStreetName.isEmpty())
        return false;
    street.setText(gSelStreetName);
    mapRef.setText(gSelStreetMapRef);
    postCode.setText(gSelStreetPostCode);
    city.setText(gSelStreetCity);
    return true;
}
