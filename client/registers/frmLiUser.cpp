#include "frmLiUser.h"

#include "RegisterRules.h"
#include "RegisterState.h"
#include "frmNEUsers.h"

#include "common/Modal.h"
#include "server/GenericCalls.h"

using namespace Qt::StringLiterals;

frmLiUser::frmLiUser(QWidget *parent)
    : RegisterList(
        {
            .objectName = "frmLiUser",
            .caption = u"Brukere"_s,
            .header = u"ID    Navn                            Telefon         Mobil"_s,
            .listCommand = u"USER"_s,
            .deleteQuestion = u"Er du sikker på at denne brukeren skal slettes ?"_s,
            .deleteRow = [](double key) { GetValue(u"DEL_USER"_s, WholeNumberText(key)); },
            .editKey = &gEditUserKey,
            .savedKey = &gSavedUserKey,
            .openEditWindow =
                [] {
                    frmNEUsers window;
                    runModal(window);
                },
        },
        parent)
{}
