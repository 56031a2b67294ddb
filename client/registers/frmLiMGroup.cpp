/*
 * Lists the merchandise groups through the MGROUP command and deletes one with DEL_MGROUP. Editing
 * opens frmNEMGroup through DlgMercGroupKey (0 for a new group) and DlgMGroupKey, both kept in the
 * order state.
 */
#include "frmLiMGroup.h"

#include "frmNEMGroup.h"

#include "state/OrderState.h"

using namespace Qt::StringLiterals;

frmLiMGroup::frmLiMGroup(QWidget *parent)
    : RegisterList(
        {
            .objectName = "frmLiMGroup",
            .caption = u"Varegrupper"_s,
            .header = u"Navn"_s,
            .listCommand = u"MGROUP"_s,
            .deleteQuestion = u"Er du sikker på at denne varegruppen skal slettes ?"_s,
            .deleteRow = deleteByCommand(u"DEL_MGROUP"_s),
            .editKey = &DlgMercGroupKey,
            .savedKey = &DlgMGroupKey,
            .openEditWindow = openModally<frmNEMGroup>,
        },
        parent)
{}
