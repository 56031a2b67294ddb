/*
 * Lists the users through the USER command and deletes one with DEL_USER after asking. Editing
 * opens frmNEUsers through gEditUserKey and gSavedUserKey.
 */
#include "frmLiUser.h"

#include "frmNEUsers.h"

#include "state/RegisterState.h"

using namespace Qt::StringLiterals;

// Deleting and editing work as in the other register lists; only the commands and the keys differ.
frmLiUser::frmLiUser(QWidget *parent)
    : RegisterList(
        {
            .objectName = "frmLiUser",
            .caption = u"Brukere"_s,
            .header = u"ID    Navn                            Telefon         Mobil"_s,
            .listCommand = u"USER"_s,
            .deleteQuestion = u"Er du sikker på at denne brukeren skal slettes ?"_s,
            .deleteRow = deleteByCommand(u"DEL_USER"_s),
            .editKey = &gEditUserKey,
            .savedKey = &gSavedUserKey,
            .openEditWindow = openModally<frmNEUsers>,
        },
        parent)
{}
