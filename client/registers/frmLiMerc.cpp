/*
 * Lists the merchandise through the MERC command and deletes an item with DEL_MERC. Editing opens
 * frmNEMerc, which takes DlgMercKey (0 for a new item) and leaves the saved key in
 * DlgMercKeyChosen.
 */
#include "frmLiMerc.h"

#include "frmNEMerc.h"

#include "state/RegisterState.h"

using namespace Qt::StringLiterals;

// frmNEMerc writes DlgMercKey again whenever it opens one of its choice lists.
frmLiMerc::frmLiMerc(QWidget *parent)
    : RegisterList(
        {
            .objectName = "frmLiMerc",
            .caption = u"Varer"_s,
            .header
            = u"Navn                              Kode    Stor  Med   Lav-MVA   Rab   Aktiv"_s,
            .listCommand = u"MERC"_s,
            .deleteQuestion = u"Er du sikker på at denne varen skal slettes ?"_s,
            .deleteRow = deleteByCommand(u"DEL_MERC"_s),
            .editKey = &DlgMercKey,
            .savedKey = &DlgMercKeyChosen,
            .openEditWindow = openModally<frmNEMerc>,
        },
        parent)
{}
