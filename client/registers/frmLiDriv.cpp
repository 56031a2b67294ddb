/*
 * Lists the drivers through the DRIV command and deletes one with DEL_DRIV. Editing opens
 * frmNEDriv, which takes gEditDrivKey (0 for a new driver) and leaves the saved key in
 * gSelDrivKey.
 */
#include "frmLiDriv.h"

#include "frmNEDriv.h"

#include "state/RegisterState.h"

using namespace Qt::StringLiterals;

// In the edit window a new driver starts out ticked as active.
frmLiDriv::frmLiDriv(QWidget *parent)
    : RegisterList(
        {
            .objectName = "frmLiDriv",
            .caption = u"Sjåfører"_s,
            .header
            = u"  Nr   Navn                            Telefon         Mobil           Aktiv"_s,
            .listCommand = u"DRIV"_s,
            .deleteQuestion = u"Er du sikker på at denne sjåføren skal slettes ?"_s,
            .deleteRow = deleteByCommand(u"DEL_DRIV"_s),
            .editKey = &gEditDrivKey,
            .savedKey = &gSelDrivKey,
            .openEditWindow = openModally<frmNEDriv>,
        },
        parent)
{}
