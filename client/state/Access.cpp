/*
 * Compares the user's level with the required one. An equal level passes, and a lower one is
 * refused with a message.
 */
#include "Access.h"

#include "GlobalState.h"

#include "common/Messages.h"

bool HasAccess(double required)
{
    if (gAccessLevel < required) {
        ShowMessage(QStringLiteral("Du har ikke tilgang til dette !"));
        return false;
    }
    return true;
}
