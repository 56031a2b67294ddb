/*
 * Lists the merchandise choices through the CHOICE command and deletes one with DEL_CHOICE after
 * asking. Editing opens frmNEChoice, which takes the key from gEditChoiceKey (0 for a new choice)
 * and leaves the saved key in gSavedChoiceKey.
 */
#include "frmLiChoice.h"

#include "frmNEChoice.h"

#include "state/RegisterState.h"

using namespace Qt::StringLiterals;

frmLiChoice::frmLiChoice(QWidget *parent)
    : RegisterList(
        {
            .objectName = "frmLiChoice",
            .caption = u"Varevalg"_s,
            .header = u"Navn"_s,
            .listCommand = u"CHOICE"_s,
            .deleteQuestion = u"Er du sikker på at denne skal slettes ?"_s,
            .deleteRow = deleteByCommand(u"DEL_CHOICE"_s),
            .editKey = &gEditChoiceKey,
            .savedKey = &gSavedChoiceKey,
            .openEditWindow = openModally<frmNEChoice>,
        },
        parent)
{}
