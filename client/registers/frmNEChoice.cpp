#include "frmNEChoice.h"

#include "core/RegisterRules.h"
#include "state/RegisterState.h"

frmNEChoice::frmNEChoice(QWidget *parent)
    : NameEdit(QStringLiteral("frmNEChoice"), gEditChoiceKey, gSavedChoiceKey, parent)
{
    setCaptions(QStringLiteral("Nytt varevalg"), QStringLiteral("Endre varevalg"));
    // A choice's text keeps the letter case it was typed in.
    addNameOnly(Text::Trimmed, ChoiceChecks);
}
