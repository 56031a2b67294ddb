#include "OV.h"

#include "frmOV.h"
#include "frmOVEdit.h"
#include "frmOVFilter.h"
#include "frmShowOrder.h"

#include "common/Messages.h"
#include "common/WindowUtils.h"
#include "core/Dates.h"
#include "core/NumberText.h"
#include "core/TextConversions.h"
#include "dialogs/ListFilling.h"
#include "printing/Receipts.h"
#include "records/C_ORDERS.h"
#include "server/GenericCalls.h"
#include "state/FollowupState.h"

#include <QLabel>
#include <QListWidget>

using namespace Qt::StringLiterals;

namespace {

const QString kHeading = u"Nr      Selg Avd  Kunde                 Gate                       "
                         u"Bestillt    Leveres     Utkj   Lev   Beløp   Sj  St"_s;

// The key of the selected row; nothing when no row is selected.
std::optional<double> selectedKey(const frmOV &w)
{
    const QListWidgetItem *item = w.lstList->currentItem();
    if (!item || !item->isSelected())
        return std::nullopt;
    return item->data(Qt::UserRole).toDouble();
}

// Without the list the window says so instead of counting an empty one.
void showFailed(frmOV &w)
{
    w.lstList->clear();
    w.lblCount->clear();
    w.lblFailed->setText(u"Listen kunne ikke hentes fra serveren."_s);
    w.lblFailed->show();
}

void showFilterLabels(frmOV &w)
{
    for (QLabel *label :
         {w.lblPeriod, w.lblDepa, w.lblDriv, w.lblUser, w.lblPicDel, w.lblCustomer, w.lblOrderNum})
        label->clear();
    // An order number finds one order whatever else the filter says.
    if (!gOvOrderNum.isEmpty()) {
        w.lblOrderNum->setText(gOvOrderNum);
        return;
    }
    w.lblPeriod->setText(YmdToDisplay(gOvFromDate) + u" - "_s + YmdToDisplay(gOvToDate));
    if (gOvDepaKey > 0)
        w.lblDepa->setText(GetStrField(u"DEPA"_s, u"NAME"_s, gOvDepaKey));
    if (gOvDrivKey > 0)
        w.lblDriv->setText(GetStrField(u"DRIV"_s, u"NUMBER"_s, gOvDrivKey));
    if (gOvUserKey > 0)
        w.lblUser->setText(GetStrField(u"USERS"_s, u"USERID"_s, gOvUserKey));
    if (gOvPicDel == u"P")
        w.lblPicDel->setText(u"Hent"_s);
    else if (gOvPicDel == u"D")
        w.lblPicDel->setText(u"Lever"_s);
    if (!gOvCustID.isEmpty())
        w.lblCustomer->setText(gOvCustID);
}

void load(frmOV &w)
{
    w.lblHead->setText(kHeading);
    gOvSelKey = 0;
}

void activate(frmOV &w)
{
    const std::optional<QString> day = BusinessDay();
    gOvDepaKey = 0;
    if (!day) {
        // Which day to show is not known; the filter window can still choose a period.
        showFailed(w);
        return;
    }
    gOvFromDate = *day;
    gOvToDate = *day;
    RefreshOV(w);
}

void show(frmOV &w)
{
    const auto key = selectedKey(w);
    if (!key)
        return;
    gOrderKey = *key;
    openModally<frmShowOrder>();
}

void printCopy(frmOV &w)
{
    const auto key = selectedKey(w);
    if (!key)
        return;
    if (!AskYesNo(u"Vil du skrive ut kopi av denne bestillingen ?"_s, 2))
        return;
    const QString setting = GetSysStr(u"PRINTER_COPY"_s);
    // An empty name would print on lpt1: only the server's answer names the printer.
    if (lastExchange() != Exchange::Answered || !answerMessage().isEmpty())
        return;
    QString printer = RestoreBackslash(setting);
    PrintOrder(*key, printer);
}

void filter(frmOV &w)
{
    gOvSelKey = 0;
    openModally<frmOVFilter>();
    RefreshOV(w);
}

void editDriver(frmOV &w)
{
    const auto key = selectedKey(w);
    if (!key)
        return;
    gOvSelKey = *key;
    gOrderKey = *key;
    openModally<frmOVEdit>();
    RefreshOV(w);
}

} // namespace

void OVAction(frmOV &window, int code)
{
    switch (code) {
    case OVCode::Load:
        load(window);
        break;
    case OVCode::Activate:
        activate(window);
        break;
    case OVCode::Show:
        show(window);
        break;
    case OVCode::Print:
        printCopy(window);
        break;
    case OVCode::Cancel:
        CancelOrder(window);
        break;
    case OVCode::Filter:
        filter(window);
        break;
    case OVCode::Edit:
        editDriver(window);
        break;
    default:
        break;
    }
}

void RefreshOV(frmOV &w)
{
    w.lstList->clear();
    w.lblFailed->hide();
    const Exchange outcome = FillListBox(u"ORDLIST"_s, *w.lstList, OrdListParameters());
    // A refusal by the server comes as its message without rows: no more a list than no answer.
    const bool listed = outcome == Exchange::Answered && answerMessage().isEmpty();
    if (listed)
        SelectItemByKey(*w.lstList, gOvSelKey);
    else
        showFailed(w);
    showFilterLabels(w);
    if (listed)
        w.lblCount->setText(u"Antall bestillinger i listen: "_s
                            + QString::number(w.lstList->count()));
    w.lblSum->clear();
}

void CancelOrder(frmOV &w)
{
    const auto key = selectedKey(w);
    if (!key)
        return;
    gOvSelKey = *key;
    C_ORDERS order;
    // Without an answer nothing is known about the order; without the order there is nothing
    // to cancel.
    if (order.GetRecord(*key) != Record::Fetch::Fetched || order.NUMKEY() == 0)
        return;
    if (order.CANCELED() == u"T") {
        ShowError(u"Denne bestillingen er allerede annulert !"_s);
    } else if (order.ORD_STATUS() >= 3) {
        ShowError(u"Bestillingen kan ikke annuleres etter ansattoppgjør"_s);
    } else if (AskYesNo(u"Skal denne annuleres ?"_s, 2)) {
        // Only the flag is sent: the server keeps every other field as it stands.
        order.CANCELED(u"T"_s);
        order.Update();
    }
    order.Cleanup();
    RefreshOV(w);
}

QString BusinessDayOf(const QString &serverDate, const QString &serverTime)
{
    if (serverDate.size() != 8)
        return {};
    if (serverTime.left(5) < u"06:00")
        return DateToYmd(DateFromYmd(serverDate).addDays(-1));
    return serverDate;
}

std::optional<QString> BusinessDay()
{
    const QString date = GetServerDate();
    if (date.isEmpty())
        return std::nullopt;
    const QString time = GetServerTime();
    if (time.isEmpty())
        return std::nullopt;
    return BusinessDayOf(date, time);
}

QString OrdListParameters()
{
    const QChar sep(kFieldSeparator);
    return gOvFromDate + sep + gOvToDate + sep + GeneralNumberText(gOvDepaKey) + sep + gOvCustID
           + sep + gOvOrderNum + sep + GeneralNumberText(gOvDrivKey) + sep
           + GeneralNumberText(gOvUserKey) + sep + gOvPicDel;
}
