/*
 * All-order deletion: sends DEL_ALL, starts the date at 2000-01-01 and asks two questions.
 */
#include "frmDelOld.h"

#include "common/Messages.h"
#include "controls/DateBox.h"
#include "core/Dates.h"

using namespace Qt::StringLiterals;

frmDelOld::frmDelOld(QWidget *parent)
    : DeleteOrdersDialog(u"frmDelOld"_s, u"Slett gamle bestillinger"_s, u"DEL_ALL"_s, parent)
{
    dateBox()->setValue(DateFromYmd(u"20000101"_s));
}

bool frmDelOld::confirmed(const QString &shownDate)
{
    // The second question comes only after Yes to the first; No to either rejects the window.
    return AskYesNo(u"Er du sikker på at du vil slette gamle bestillinger t.o.m. "_s + shownDate, 2)
           && AskYesNo(u"ER DU ABSULUTT HELT SIKKER ?"_s, 2);
}
