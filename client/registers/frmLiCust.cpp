/*
 * Lists the customers through the CUST command and deletes one with DEL_CUST after asking. Editing
 * opens frmNECust, which copies SelectedCustKey when it opens and sets NewCustKey to 0 there. Only
 * a save puts the customer's key back in NewCustKey.
 */
#include "frmLiCust.h"

#include "frmNECust.h"

#include "state/RegisterState.h"

using namespace Qt::StringLiterals;

// Order taking opens the same frmNECust, so this list and order taking hand customers over through
// the same two keys.
frmLiCust::frmLiCust(QWidget *parent)
    : RegisterList(
        {
            .objectName = "frmLiCust",
            .caption = u"Kunder"_s,
            .header
            = u"Telefon     Navn                           Adresse                              Postnr"_s,
            .listCommand = u"CUST"_s,
            .deleteQuestion = u"Er du sikker på at denne kunden skal slettes ?"_s,
            .deleteRow = deleteByCommand(u"DEL_CUST"_s),
            .editKey = &SelectedCustKey,
            .savedKey = &NewCustKey,
            .openEditWindow = openModally<frmNECust>,
            .search = RegisterList::Search{.minLength = 3,
                                           .trimBeforeCounting = false,
                                           .disableOnListFocus = true,
                                           .notFound = u"Ingen kunder funnet ved søk på: "_s},
        },
        parent)
{}
