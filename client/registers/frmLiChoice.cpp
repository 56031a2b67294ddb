#include "frmLiChoice.h"

#include "RegisterRules.h"
#include "RegisterState.h"
#include "frmNEChoice.h"

#include "common/Modal.h"
#include "server/GenericCalls.h"

using namespace Qt::StringLiterals;

frmLiChoice::frmLiChoice(QWidget *parent)
    : RegisterList(
        {
            .objectName = "frmLiChoice",
            .caption = u"Varevalg"_s,
            .header = u"Navn"_s,
            .listCommand = u"CHOICE"_s,
            .deleteQuestion = u"Er du sikker på at denne skal slettes ?"_s,
            .deleteRow = [](double key) { GetValue(u"DEL_CHOICE"_s, WholeNumberText(key)); },
            .editKey = &gEditChoiceKey,
            .savedKey = &gSavedChoiceKey,
            .openEditWindow =
                [] {
                    frmNEChoice window;
                    runModal(window);
                },
        },
        parent)
{}
