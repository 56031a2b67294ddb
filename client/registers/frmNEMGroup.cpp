#include "frmNEMGroup.h"

#include "RegisterRules.h"

#include "orders/OrderState.h"

frmNEMGroup::frmNEMGroup(QWidget *parent)
    : NameEdit(QStringLiteral("frmNEMGroup"), DlgMercGroupKey, DlgMGroupKey, parent)
{
    setCaptions(QStringLiteral("Ny varegruppe"), QStringLiteral("Endre varegruppe"));
    addNameOnly(Text::Upper, MGroupChecks);
}
