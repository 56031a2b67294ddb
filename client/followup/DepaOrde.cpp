#include "DepaOrde.h"

#include "frmDepaOrde.h"
#include "frmDrivBack.h"
#include "frmDrivNum.h"
#include "frmShowOrder.h"

#include "common/Messages.h"
#include "common/WindowUtils.h"
#include "core/NumberText.h"
#include "core/Numbers.h"
#include "core/TextConversions.h"
#include "dialogs/ListFilling.h"
#include "printing/Receipts.h"
#include "server/GenericCalls.h"
#include "state/FollowupState.h"
#include "state/RegisterState.h"

#include <QLabel>
#include <QListWidget>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr QChar kSeparator(0x00B9); // ¹

// The key of the selected row; 0 when no row is selected.
double selectedKey(const frmDepaOrde &w)
{
    const QListWidgetItem *item = w.lstList->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toDouble() : 0;
}

bool answeredWithoutMessage(Exchange outcome)
{
    return outcome == Exchange::Answered && answerMessage().isEmpty();
}

// The printer a system setting names, its backslashes restored; nothing when the server did not
// answer, so that a receipt never goes to the printer an empty name stands for.
std::optional<QString> printerSetting(const QString &setting)
{
    const QString stored = GetSysStr(setting);
    if (!answeredWithoutMessage(lastExchange()))
        return std::nullopt;
    return RestoreBackslash(stored);
}

// The driver the driver types his number for; false when none was chosen.
bool chooseDriver()
{
    openModally<frmDrivNum>();
    return gSelDrivKey != 0;
}

enum class Settlement { Driver, Department };

// Prints the settlement the server has just made on the settlement printer. The settlement
// stands whatever happens to its receipt, so a receipt that cannot be sent is named for the
// operator to print again later.
void printSettlement(Settlement kind, double number)
{
    std::optional<QString> printer = printerSetting(u"PRINTER_Z"_s);
    if (!printer) {
        const bool driver = kind == Settlement::Driver;
        ShowError((driver ? u"Ansattoppgjør nr. "_s : u"Avdelingsoppgjør nr. "_s)
                  + GeneralNumberText(number)
                  + u" ble ikke skrevet ut: skriveren kunne ikke hentes fra serveren.\n"_s
                  + (driver ? u"Skriv det ut fra Utskrifter, Ansattoppgjør, Et oppgjør."_s
                            : u"Skriv det ut fra Utskrifter, Avdelingsoppgjør, Et oppgjør."_s));
        return;
    }
    if (kind == Settlement::Driver)
        PrintEmpZ(number, *printer);
    else
        PrintDepaZ(number, *printer);
}

// The settlement number the server gave; 0 when it made none (nothing to settle, or refused)
// or did not answer.
double settlementNumber(const QString &command, const QString &parameters)
{
    if (!answeredWithoutMessage(GetValue(command, parameters)))
        return 0;
    return LeadingNumber(answerValue1());
}

void load(frmDepaOrde &w)
{
    w.lblHead->setText(
        u"Best.nr  Adresse                             Kartref    Beløp  Dato        Tid"_s);
    w.depaKey = gDepaKey;
}

void activate(frmDepaOrde &w)
{
    const QString name = GetStrField(u"DEPA"_s, u"NAME"_s, w.depaKey);
    w.setWindowTitle(u"Avdeling: "_s + name);
    RefreshDepaOrde(w);
    w.lstList->setFocus();
}

void driveOut(frmDepaOrde &w)
{
    const double order = selectedKey(w);
    if (order == 0 || !chooseDriver())
        return;
    GetValue(u"DRIVEOUT"_s, GeneralNumberText(order) + kSeparator + GeneralNumberText(gSelDrivKey));
    // Sent or refused (another shop's order, another driver first), the list shows what stands.
    RefreshDepaOrde(w);
}

void driveBack(frmDepaOrde &w)
{
    if (!chooseDriver())
        return;
    frmDrivBack window(w.depaKey, gSelDrivKey, gSelDrivNum, gSelDrivName);
    runModal(window);
}

void driverSettlement(frmDepaOrde &w)
{
    if (!chooseDriver())
        return;
    const double number = settlementNumber(
        u"EMPZ"_s, GeneralNumberText(w.depaKey) + kSeparator + GeneralNumberText(gSelDrivKey));
    if (number != 0)
        printSettlement(Settlement::Driver, number);
}

void departmentSettlement(frmDepaOrde &w)
{
    if (!AskYesNo(u"Vil du kjøre avdelingsoppgjør ?"_s))
        return;
    const double number = settlementNumber(u"DEPAZ"_s, GeneralNumberText(w.depaKey));
    if (number != 0)
        printSettlement(Settlement::Department, number);
}

void printCopy(frmDepaOrde &w)
{
    const double order = selectedKey(w);
    if (order == 0 || !AskYesNo(u"Vil du skrive ut kopi av denne bestillingen ?"_s, 2))
        return;
    // Without the printer's name there is nothing to print on; the operator, told by the
    // transport, may ask again.
    std::optional<QString> printer = printerSetting(u"PRINTER_COPY"_s);
    if (printer)
        PrintOrder(order, *printer);
}

void show(frmDepaOrde &w)
{
    const double order = selectedKey(w);
    if (order == 0)
        return;
    gOrderKey = order;
    openModally<frmShowOrder>();
}

} // namespace

void RefreshDepaOrde(frmDepaOrde &w)
{
    const double selected = selectedKey(w);
    w.lstList->clear();
    const bool answered = answeredWithoutMessage(
        FillListBox(u"UNDELIV"_s, *w.lstList, GeneralNumberText(w.depaKey)));
    // An empty list would say that every order is out; the shop must see that it does not know.
    if (!answered) {
        w.lstList->clear();
        w.lblFailed->setText(u"Listen kunne ikke hentes fra serveren."_s);
    }
    w.lblFailed->setVisible(!answered);
    if (selected != 0)
        SelectItemByKey(*w.lstList, selected);
}

void DepaOrdeAction(frmDepaOrde &window, int code)
{
    switch (code) {
    case DepaOrdeCode::Load:
        load(window);
        break;
    case DepaOrdeCode::Activate:
        activate(window);
        break;
    case DepaOrdeCode::DriveOut:
        driveOut(window);
        break;
    case DepaOrdeCode::DriveBack:
        driveBack(window);
        break;
    case DepaOrdeCode::EmpZ:
        driverSettlement(window);
        break;
    case DepaOrdeCode::DepaZ:
        departmentSettlement(window);
        break;
    case DepaOrdeCode::Print:
        printCopy(window);
        break;
    case DepaOrdeCode::Show:
        show(window);
        break;
    default:
        break;
    }
}
