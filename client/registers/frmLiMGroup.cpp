#include "frmLiMGroup.h"

#include "RegisterRules.h"
#include "frmNEMGroup.h"

#include "common/Modal.h"
#include "orders/OrderState.h"
#include "server/GenericCalls.h"

using namespace Qt::StringLiterals;

frmLiMGroup::frmLiMGroup(QWidget *parent)
    : RegisterList(
        {
            .objectName = "frmLiMGroup",
            .caption = u"Varegrupper"_s,
            .header = u"Navn"_s,
            .listCommand = u"MGROUP"_s,
            .deleteQuestion = u"Er du sikker på at denne varegruppen skal slettes ?"_s,
            .deleteRow = [](double key) { GetValue(u"DEL_MGROUP"_s, WholeNumberText(key)); },
            .editKey = &DlgMercGroupKey,
            .savedKey = &DlgMGroupKey,
            .openEditWindow =
                [] {
                    frmNEMGroup window;
                    runModal(window);
                },
        },
        parent)
{}
