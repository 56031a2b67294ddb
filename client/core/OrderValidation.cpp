#include "OrderValidation.h"

#include "core/Numbers.h"
#include "core/OrderPrices.h"

namespace {

// Company "3014" takes orders of any size; "3018" is warned of a small order but may send it.
const QString kNoMinimumCompany = QStringLiteral("3014");
const QString kWarnMinimumCompany = QStringLiteral("3018");

OrderRefusal refusal(int step, const char16_t *message, const char *field, OrderFocus focus)
{
    return {step, {QString::fromUtf16(message), QString::fromLatin1(field)}, focus};
}

// The number a two-character part of the expiry stands for; 0 when it holds none.
double expiryPart(const QString &expiry, qsizetype from)
{
    return LeadingNumber(expiry.mid(from, 2));
}

} // namespace

QString MinimumOrderMessage(double minOrdAmt)
{
    return QStringLiteral("Varesum er lavere enn minimumsordre (") + GridAmountText(minOrdAmt)
           + QLatin1Char(')');
}

bool IsCardCheckDigitValid(const QString &ccNo)
{
    if (ccNo.isEmpty())
        return false;
    return LuhnCheckDigit(ccNo.left(ccNo.size() - 1)) == ccNo.right(1);
}

std::optional<OrderRefusal> CardRefusal(const QString &ccNo, const QString &ccExp)
{
    const QString number = ccNo.trimmed();
    if (number.isEmpty())
        return refusal(4, u"Du må oppgi kortnr", "txtCCNo", OrderFocus::Field);
    if (number.size() < 14 || number.size() > 16)
        return refusal(5, u"Ugyldig kortnr", "txtCCNo", OrderFocus::FieldSelectAll);
    if (!IsCardCheckDigitValid(ccNo))
        return refusal(6, u"Ugyldig kortnr.", "txtCCNo", OrderFocus::FieldSelectAll);

    // Month and two-digit year, checked for their form only: the expiry is not compared with
    // today's date.
    const QString expiry = ccExp.trimmed();
    if (expiry.isEmpty())
        return refusal(7, u"Du må oppgi utløpsdato", "txtCCExp", OrderFocus::Field);
    if (expiry.size() != 4)
        return refusal(8, u"Ugyldig utløpsdato", "txtCCExp", OrderFocus::SelectAllOnly);
    const double month = expiryPart(expiry, 0);
    if (month < 1 || month > 12)
        return refusal(9, u"Ugyldig utløpsdato.", "txtCCExp", OrderFocus::SelectAllOnly);
    const double year = expiryPart(expiry, 2);
    if (year < 7 || year > 38)
        return refusal(10, u"Ugyldig utløpsdato..", "txtCCExp", OrderFocus::SelectAllOnly);
    return std::nullopt;
}

OrderValidation ValidateOrderRules(const OrderValidationInput &input, const AskServer &ask)
{
    OrderValidation result;

    // 1. Minimum order, on the merchandise after the order discount without the drive charge. The
    // amounts are summed in whole hundredths so that 149.99 + 0.01 is exactly 150.
    if (!input.additional && !input.takeout && input.companyId != kNoMinimumCompany) {
        const double amount
            = double(ToHundredths(input.mercAmtF) + ToHundredths(input.mercAmtH)) / 100.0;
        if (amount < input.minOrdAmt) {
            const QString message = MinimumOrderMessage(input.minOrdAmt);
            if (input.companyId == kWarnMinimumCompany) {
                result.warnings.append(message);
            } else {
                result.refusal
                    = OrderRefusal{1, {message, QStringLiteral("fgMerc")}, OrderFocus::Field};
                return result;
            }
        }
    }

    // 2. Department.
    if (input.departmentIndex < 0) {
        result.refusal = refusal(2, u"Du må velge avdeling", "cmbDepa", OrderFocus::Field);
        return result;
    }

    // 3. Account payment needs a reference.
    if (input.payType == kPayAccount && input.delRef.trimmed().isEmpty()) {
        result.refusal = refusal(3, u"Du må oppgi referanse", "txtDelRef", OrderFocus::Field);
        return result;
    }

    if (input.payType != kPayCard)
        return result;

    // 4. to 10. The card checks, unless card payment without a card number is allowed.
    if (!input.noCardNumOk) {
        result.refusal = CardRefusal(input.ccNo, input.ccExp);
        if (result.refusal)
            return result;
    }

    // 11. The block list, for a card number without an authorisation code. A card already
    // authorised needs no block-list question.
    if (input.ccNo.trimmed().isEmpty() || !input.ccAut.trimmed().isEmpty())
        return result;
    const auto answer = ask(QStringLiteral("C_BADCARD"), input.ccNo);
    if (!answer) {
        result.refusal = OrderRefusal{11, Refusal::unanswered(), OrderFocus::Field};
        return result;
    }
    if (answer->first == QLatin1String("T"))
        result.refusal
            = refusal(11, u"Kortet er på sperreliste", "txtCCNo", OrderFocus::FieldSelectAll);
    return result;
}

std::optional<int> PayTypeIndexAfterExpiryEdit(const QString &expiry, int currentIndex)
{
    const int wanted = expiry.isEmpty() ? 0 : 1;
    if (currentIndex == wanted)
        return std::nullopt;
    return wanted;
}
