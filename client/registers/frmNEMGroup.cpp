/*
 * Edits one merchandise group: a name saved in capitals and checked with MGroupChecks.
 */
#include "frmNEMGroup.h"

#include "core/RegisterRules.h"

#include "state/OrderState.h"

frmNEMGroup::frmNEMGroup(QWidget *parent)
    : NameEdit(QStringLiteral("frmNEMGroup"), DlgMercGroupKey, DlgMGroupKey, parent)
{
    setCaptions(QStringLiteral("Ny varegruppe"), QStringLiteral("Endre varegruppe"));
    addNameOnly(Text::Upper, MGroupChecks);
}
