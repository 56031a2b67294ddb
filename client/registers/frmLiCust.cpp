#include "frmLiCust.h"

#include "RegisterRules.h"
#include "RegisterState.h"
#include "frmNECust.h"

#include "common/Modal.h"
#include "server/GenericCalls.h"

using namespace Qt::StringLiterals;

frmLiCust::frmLiCust(QWidget *parent)
    : RegisterList(
        {
            .objectName = "frmLiCust",
            .caption = u"Kunder"_s,
            .header
            = u"Telefon     Navn                           Adresse                              Postnr"_s,
            .listCommand = u"CUST"_s,
            .deleteQuestion = u"Er du sikker på at denne kunden skal slettes ?"_s,
            .deleteRow = [](double key) { GetValue(u"DEL_CUST"_s, WholeNumberText(key)); },
            .editKey = &SelectedCustKey,
            .savedKey = &NewCustKey,
            .openEditWindow =
                [] {
                    frmNECust window;
                    runModal(window);
                },
            .search = RegisterList::Search{.minLength = 3,
                                           .trimBeforeCounting = false,
                                           .disableOnListFocus = true,
                                           .notFound = u"Ingen kunder funnet ved søk på: "_s},
        },
        parent)
{}
