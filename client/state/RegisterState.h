#pragma once

#include <QString>

// Values the register windows hand to each other, and to the order-taking windows that open the
// customer window and the street selector: the opener writes them just before opening a window
// and reads them after it closes. Departments and merchandise groups use the values of the
// order-entry and follow-up state (gDepaKey / SelDepaKey, DlgMercGroupKey / DlgMGroupKey).

// Drivers: the row to edit (0 = new) and the row last saved. gSelDrivKey is also the driver
// chosen in the department's driver-number window.
inline double gEditDrivKey = 0;
inline double gSelDrivKey = 0;

// Merchandise choices.
inline double gEditChoiceKey = 0;
inline double gSavedChoiceKey = 0;

// Users.
inline double gEditUserKey = 0;
inline double gSavedUserKey = 0;

// Customers, shared with the customer search of order taking: the customer to edit (0 = new),
// the customer just saved (0 when the window was cancelled), and a search text offered to a new
// customer as telephone number (8 characters) or name.
inline double SelectedCustKey = 0;
inline double NewCustKey = 0;
inline QString CustSearchText;

// Merchandise, shared with the merchandise picker of order entry: the item to edit (0 = new)
// and the item last saved. DlgMercKey is also the item whose choices frmMercCh edits, in the
// choice list gMercChList (1 or 2).
inline double DlgMercKey = 0;
inline double DlgMercKeyChosen = 0;
inline short gMercChList = 1;

// Streets.
inline double gEditStreetKey = 0;
inline double gSavedStreetKey = 0;

// The street selector: the typed street it searches for (trimmed, upper-cased), and the chosen
// street's address; all empty when nothing was chosen. The chosen street's department key goes
// to SelDepaKey.
inline QString gStreetSearchText;
inline QString gSelStreetName;
inline QString gSelStreetMapRef;
inline QString gSelStreetPostCode;
inline QString gSelStreetCity;
