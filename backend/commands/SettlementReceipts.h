#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace brxserver {

class Database;
class Rows;

// What an order comes to once its extra discount is taken off, split by VAT rate: the amounts
// the driver and department settlements count. The extra discount is shared between the two
// rates in proportion to their amounts; what the total holds beyond the two rates (the rounding
// to whole units) is kept apart, so that the rates and the rounding always add up to the total.
struct OrderAmounts
{
    double total = 0;         // as taken
    double extraDiscount = 0; // given at the drive-back
    double fullRate = 0;      // VAT percentages
    double halfRate = 0;
    double grossFull = 0; // with VAT, after the extra discount
    double grossHalf = 0;
    double netFull = 0; // without VAT
    double netHalf = 0;
    double rounding = 0;

    double paid() const { return total - extraDiscount; }
};

// What orders come to by VAT rate, in øre: with VAT and without, after their extra discounts;
// and the rounding to whole units apart, for it carries no VAT. The shop's settlement receipt,
// the settlement report and the VAT summary add their orders up here, so that they agree.
struct VatByRate
{
    struct Rate
    {
        qint64 gross = 0;
        qint64 net = 0;

        qint64 vat() const { return gross - net; }
    };
    std::map<double, Rate> rates; // by percentage, the lowest first
    qint64 rounding = 0;

    // A rate the order has no amount at gets no entry from it.
    void add(const OrderAmounts &a);
    // All rates together, without the rounding.
    Rate sum() const;
};

// The columns orderAmounts() reads, for a SELECT on ORDERS under `alias` (may be empty).
QString orderAmountColumns(const QString &alias);
// The amounts of the order whose orderAmountColumns() start at column `first` of the row.
OrderAmounts orderAmounts(const Rows &row, int first);
// The same, but with another extra discount than the row holds.
OrderAmounts orderAmounts(const Rows &row, int first, double extraDiscount);

// Receipt lines, 40 characters wide, of a driver settlement ("EMPZ") and of a department
// settlement ("DEPAZ"); nothing when there is no settlement of that kind and number.
std::optional<QStringList> driverSettlementReceipt(Database &db, qint64 number);
std::optional<QStringList> departmentSettlementReceipt(Database &db, qint64 number);

namespace Receipts {

// An amount with two decimals and a decimal comma.
QString amountText(double value);
// A card number as every composed text shows it: its last four digits after four stars.
QString maskedCardNumber(const QString &number);
// The payment types of the order window; the short names fit the drive-back list's column.
QString paymentName(int type);
QString shortPaymentName(int type);
// "dd.mm.yyyy" for a stored "yyyymmdd", the text as it is when it is no date.
QString dateText(const QString &yyyymmdd);

} // namespace Receipts

} // namespace brxserver
