#pragma once

#include "core/RegisterRules.h"

#include <QString>
#include <QStringList>

#include <optional>

// The checks an order passes before it is sent, without any widget: the order window reads its
// fields into OrderValidationInput, calls ValidateOrderRules and shows the result. The checks run
// in a fixed order and stop at the first refusal, so the operator always fixes one field at a
// time, the first one that is wrong.

// Payment types, as the item data of cmbPayType.
inline constexpr int kPayCash = 1;
inline constexpr int kPayCard = 2;
inline constexpr int kPayAccount = 3;
inline constexpr int kPayPrepaid = 4;

// What the window does with the field a refusal names.
enum class OrderFocus {
    Field,          // the field gets the focus
    FieldSelectAll, // the field gets the focus and its whole text is selected
    SelectAllOnly,  // the field's whole text is selected; the focus stays where it is
};

// A refused order: the step that refused (1 to 11), the message with the objectName of the field
// to fix, and what happens to that field. An unanswered block-list question refuses with
// Refusal::unanswered(): nothing to show (the transport has told the operator), no field to blame,
// and the order is not sent.
struct OrderRefusal
{
    int step = 0;
    Refusal refusal;
    OrderFocus focus = OrderFocus::Field;
    friend bool operator==(const OrderRefusal &, const OrderRefusal &) = default;

    bool isUnanswered() const { return refusal.isUnanswered(); }
};

// What the checks read from the order window and the order-entry state.
struct OrderValidationInput
{
    QString companyId;        // gCompanyID
    bool additional = false;  // chkAdditional ticked
    bool takeout = false;     // chkTakeout ticked
    double mercAmtF = 0;      // merchandise after the order discount, full rate
    double mercAmtH = 0;      // merchandise after the order discount, half rate
    double minOrdAmt = 0;     // MinOrdAmt
    int departmentIndex = -1; // cmbDepa's current index; below 0 when none is selected
    int payType = 0;          // item data of the chosen cmbPayType entry; 0 when none
    QString delRef;           // txtDelRef
    bool noCardNumOk = false; // NoCardNumOK: card payment needs no card number
    QString ccNo;             // txtCCNo, as typed
    QString ccExp;            // txtCCExp, as typed
    QString ccAut;            // txtCCAut, as typed
};

struct OrderValidation
{
    // Messages shown on the way that do not stop the order (the minimum order of company "3018").
    QStringList warnings;
    // The first refusal; none when the order may be sent.
    std::optional<OrderRefusal> refusal;

    bool passed() const { return !refusal.has_value(); }
};

// Runs the checks in order. The block list is asked through `ask` with the command "C_BADCARD"
// and the card number as typed; answer value 1 "T" means the card is blocked. It is asked only
// for card payment with a card number and no authorisation code, after every local check passed.
OrderValidation ValidateOrderRules(const OrderValidationInput &input, const AskServer &ask);

// The minimum-order message, the minimum in general number form with a decimal comma.
QString MinimumOrderMessage(double minOrdAmt);

// The card checks alone, for card payment with card checks on: the first refusal, or none.
std::optional<OrderRefusal> CardRefusal(const QString &ccNo, const QString &ccExp);

// True when the card number's last character is the Luhn check digit of the characters before
// it. The number is taken as typed: a blank at the end is not a check digit.
bool IsCardCheckDigitValid(const QString &ccNo);

// The cmbPayType index to select after the expiry field changed to `expiry`, or none to leave it:
// typing an expiry switches the order to card payment (index 1), clearing it to cash (index 0).
std::optional<int> PayTypeIndexAfterExpiryEdit(const QString &expiry, int currentIndex);
