#include "frmLiMerc.h"

#include "RegisterRules.h"
#include "RegisterState.h"
#include "frmNEMerc.h"

#include "common/Modal.h"
#include "server/GenericCalls.h"

using namespace Qt::StringLiterals;

frmLiMerc::frmLiMerc(QWidget *parent)
    : RegisterList(
        {
            .objectName = "frmLiMerc",
            .caption = u"Varer"_s,
            .header
            = u"Navn                              Kode    Stor  Med   Lav-MVA   Rab   Aktiv"_s,
            .listCommand = u"MERC"_s,
            .deleteQuestion = u"Er du sikker på at denne varen skal slettes ?"_s,
            .deleteRow = [](double key) { GetValue(u"DEL_MERC"_s, WholeNumberText(key)); },
            .editKey = &DlgMercKey,
            .savedKey = &DlgMercKeyChosen,
            .openEditWindow =
                [] {
                    frmNEMerc window;
                    runModal(window);
                },
        },
        parent)
{}
