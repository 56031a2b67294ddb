#include "frmLiDepa.h"

#include "RegisterRules.h"
#include "frmNEDepa.h"

#include "common/Modal.h"
#include "followup/FollowupState.h"
#include "orders/OrderState.h"
#include "server/GenericCalls.h"

using namespace Qt::StringLiterals;

frmLiDepa::frmLiDepa(QWidget *parent)
    : RegisterList(
        {
            .objectName = "frmLiDepa",
            .caption = u"Avdelinger"_s,
            .header = u" Nr   Navn                            Telefon"_s,
            .listCommand = u"DEPA"_s,
            .deleteQuestion = u"Er du sikker på at denne avdelingen skal slettes ?"_s,
            .deleteRow = [](double key) { GetValue(u"DEL_DEPA"_s, WholeNumberText(key)); },
            .editKey = &gDepaKey,
            .savedKey = &SelDepaKey,
            .openEditWindow =
                [] {
                    frmNEDepa window;
                    runModal(window);
                },
        },
        parent)
{}
