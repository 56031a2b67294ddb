#include "frmLiDriv.h"

#include "RegisterRules.h"
#include "RegisterState.h"
#include "frmNEDriv.h"

#include "common/Modal.h"
#include "server/GenericCalls.h"

using namespace Qt::StringLiterals;

frmLiDriv::frmLiDriv(QWidget *parent)
    : RegisterList(
        {
            .objectName = "frmLiDriv",
            .caption = u"Sjåfører"_s,
            .header
            = u"  Nr   Navn                            Telefon         Mobil           Aktiv"_s,
            .listCommand = u"DRIV"_s,
            .deleteQuestion = u"Er du sikker på at denne sjåføren skal slettes ?"_s,
            .deleteRow = [](double key) { GetValue(u"DEL_DRIV"_s, WholeNumberText(key)); },
            .editKey = &gEditDrivKey,
            .savedKey = &gSelDrivKey,
            .openEditWindow =
                [] {
                    frmNEDriv window;
                    runModal(window);
                },
        },
        parent)
{}
