/*
 * Lists the departments through the DEPA command and deletes one with DEL_DEPA. Editing opens
 * frmNEDepa through gDepaKey (0 for a new department) and SelDepaKey.
 */
#include "frmLiDepa.h"

#include "frmNEDepa.h"

#include "state/FollowupState.h"
#include "state/OrderState.h"

using namespace Qt::StringLiterals;

// frmNECust also reads SelDepaKey, after a street is picked, to select that street's department.
frmLiDepa::frmLiDepa(QWidget *parent)
    : RegisterList(
        {
            .objectName = "frmLiDepa",
            .caption = u"Avdelinger"_s,
            .header = u" Nr   Navn                            Telefon"_s,
            .listCommand = u"DEPA"_s,
            .deleteQuestion = u"Er du sikker på at denne avdelingen skal slettes ?"_s,
            .deleteRow = deleteByCommand(u"DEL_DEPA"_s),
            .editKey = &gDepaKey,
            .savedKey = &SelDepaKey,
            .openEditWindow = openModally<frmNEDepa>,
        },
        parent)
{}
