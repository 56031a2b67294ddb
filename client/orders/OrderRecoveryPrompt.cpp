#include "OrderRecoveryPrompt.h"

#include "common/Clock.h"
#include "common/Messages.h"
#include "core/OrderRecovery.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"
#include "state/WindowRegistry.h"

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The recovery files and locks of this instance, in the program folder. Made again when the
// folder changes (tests), which lets go of the locks held in the old one.
OrderRecoveryKeeper &keeper()
{
    static std::unique_ptr<OrderRecoveryKeeper> k;
    static QString folder;
    if (!k || folder != gAppPath) {
        k = std::make_unique<OrderRecoveryKeeper>(gAppPath);
        folder = gAppPath;
    }
    return *k;
}

QString customerText(const OrderValue &value)
{
    for (const QString &text : {value.CustName, value.CustID, value.DelTel}) {
        if (!text.trimmed().isEmpty())
            return text.trimmed();
    }
    return u"ukjent"_s;
}

qsizetype merchandiseLines(const OrderValue &value)
{
    return std::count_if(value.Lines.cbegin(), value.Lines.cend(), [](const OrderValueLine &l) {
        return l.MercKey > 0;
    });
}

// The claimed order: taken up, deleted or kept for next time.
void offer(OrderRecoveryKeeper &k, const OrderValue &value)
{
    if (AskYesNo(UnsentOrderQuestion(value))) {
        OpenOrderWindowWith(value);
        // Sent, cancelled or left: the window is closed, the order is no longer on screen.
        k.release(value.SendID);
    } else if (AskYesNo(QString::fromUtf16(kDeleteUnsentOrderQuestion), 2)) {
        k.forget(value.SendID);
    } else {
        k.release(value.SendID);
    }
}

} // namespace

bool KeepOrder(const OrderValue &value)
{
    return keeper().keep(value, localClock().now());
}

void ForgetOrder(const QString &sendId)
{
    keeper().forget(sendId);
}

void ReleaseOrders()
{
    keeper().releaseAll();
}

QString UnsentOrderQuestion(const OrderValue &value)
{
    return u"Det finnes en bestilling som ikke ble sendt (kunde %1, %2 varelinjer). "
           u"Vil du hente den fram ?"_s.arg(customerText(value))
               .arg(merchandiseLines(value));
}

void OfferUnsentOrders()
{
    OrderRecoveryKeeper &k = keeper();
    for (const QString &id : k.sendIds()) {
        // Held here or by another running instance: the order is on screen.
        if (k.holds(id) || !k.claim(id))
            continue;
        const OrderRecoveryRead read = ReadOrderRecoveryFile(k.pathOf(id), gCompanyID, gUserID);
        switch (read.problem) {
        case RecoveryProblem::None:
            offer(k, read.value);
            break;
        // An order taken under another company or user is not this operator's to send; it is
        // set aside with the damaged ones (the file stays, renamed) rather than asked about at
        // every order taking.
        case RecoveryProblem::OtherCompany:
        case RecoveryProblem::OtherUser:
        case RecoveryProblem::Unreadable:
        case RecoveryProblem::Damaged:
        case RecoveryProblem::OtherVersion:
            ShowMessage(QString::fromUtf16(kUnsentOrderUnreadable));
            k.setAside(id);
            break;
        }
    }
}

void OpenOrderWindowWith(const OrderValue &value)
{
    RecoveredOrder = value;
    // The customer as a new order would have it, for a window that does not read the value yet.
    SelectedCustKey = value.OrderCustKey;
    openWindow(u"frmOrders"_s);
    RecoveredOrder.reset();
}
