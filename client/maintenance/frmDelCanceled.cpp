/*
 * Cancelled-order deletion: sends DEL_CANCELED, defaults to the day before the server's date and
 * asks once.
 */
#include "frmDelCanceled.h"

#include "common/Messages.h"
#include "controls/DateBox.h"

using namespace Qt::StringLiterals;

frmDelCanceled::frmDelCanceled(QWidget *parent)
    : DeleteOrdersDialog(
        u"frmDelCanceled"_s, u"Slett annulerte bestillinger"_s, u"DEL_CANCELED"_s, parent)
{}

void frmDelCanceled::firstActivation()
{
    // The base call fetches serverDate and rejects when it is invalid, so only a valid date sets
    // the default.
    DeleteOrdersDialog::firstActivation();
    if (serverDate().isValid())
        dateBox()->setValue(serverDate().addDays(-1));
}

bool frmDelCanceled::confirmed(const QString &shownDate)
{
    return AskYesNo(
        u"Er du sikker på at du vil slette annulerte bestillinger t.o.m. "_s + shownDate, 2);
}
