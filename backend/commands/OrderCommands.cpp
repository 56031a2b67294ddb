#include "commands/OrderCommands.h"

#include "commands/ListLayout.h"
#include "commands/Parameters.h"
#include "commands/ServerClock.h"
#include "commands/SettlementReceipts.h"
#include "commands/Texts.h"
#include "protocol/Answer.h"
#include "protocol/Joined.h"
#include "protocol/Numbers.h"
#include "protocol/Request.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace brxserver {

// The receipt texts share their amounts, card numbers and payment names.
using Receipts::amountText;
using Receipts::maskedCardNumber;
using Receipts::paymentName;

namespace {

QString flagText(const QVariant &value)
{
    return value.toString() == u"T" ? QStringLiteral("T") : QStringLiteral("F");
}

std::optional<qint64> keyParameter(CommandContext &c)
{
    const std::optional<qint64> key = parseWholeNumber(c.request.parameters.trimmed());
    if (key && *key >= 0)
        return key;
    c.answer.setMessage(Texts::badParameters(c.request.command));
    return std::nullopt;
}

// The lines of an order by line number, each priced with its merchandise's prices of today, so
// that a copied order is priced anew: merchandise key, number or marker, size, discount,
// quantity, text, day price, half-rate flag, group key, order-discount flag, then the
// promotion, night, take-out and morning prices. The large size ("S") and a merchandise of one
// size take the plain prices, the medium size ("M") the small ones. Choice and free-text lines
// carry no merchandise: their prices are zeros and their flags "F".
void orderLines(CommandContext &c)
{
    const std::optional<qint64> order = keyParameter(c);
    if (!order)
        return;
    Rows rows = c.db.select(
        QStringLiteral(
            "SELECT l.\"MERCKEY\", l.\"MERCID\", l.\"SIZE\", l.\"DISCOUNT\", l.\"QTY\", l.\"NAME\","
            " l.\"MGROUPKEY\", m.\"NUMKEY\", m.\"HALFTAX\", m.\"DISCOUNT\", m.\"MGROUPKEY\","
            " m.\"PRICE\", m.\"PRICESMALL\", m.\"PROMOPRICE\", m.\"PROMOPRICESMALL\","
            " m.\"NIGHTPRICE\", m.\"NIGHTPRICESMALL\", m.\"TOPRICE\", m.\"TOPRICESMALL\","
            " m.\"MORNINGPRICE\", m.\"MORNINGPRICESMALL\""
            " FROM \"ORDELIN\" l LEFT JOIN \"MERC\" m ON m.\"NUMKEY\" = l.\"MERCKEY\""
            " WHERE l.\"ORDEKEY\" = ? ORDER BY l.\"LINENO\", l.\"NUMKEY\""),
        {*order});
    while (rows.next()) {
        const QString number = rows.value(1).toString().trimmed();
        const QString size = rows.value(2).toString().trimmed().toUpper();
        const bool marker = number == u"$1" || number == u"$2" || number == u"*";
        const bool merchandise = !marker && !rows.value(7).isNull();
        const bool medium = size == u"M";
        const auto price = [&](int large) {
            return formatNumber(merchandise ? rows.value(medium ? large + 1 : large).toDouble()
                                            : 0);
        };
        QStringList fields{
            formatNumber(rows.value(0).toDouble()),
            number,
            size,
            formatNumber(rows.value(3).toDouble()),
            formatNumber(rows.value(4).toDouble()),
            rows.value(5).toString().trimmed(),
            price(11),
            merchandise ? flagText(rows.value(8)) : QStringLiteral("F"),
            formatNumber(merchandise ? rows.value(10).toDouble() : rows.value(6).toDouble()),
            merchandise ? flagText(rows.value(9)) : QStringLiteral("F"),
            price(13),
            price(15),
            price(17),
            price(19)};
        c.answer.addRow(fields);
    }
}

// A customer's orders, the newest first, under the heading of the previous-orders window:
// order number, when it was taken, the total and the order discount in percent.
void previousOrders(CommandContext &c)
{
    static const ListLayout layout(
        QStringLiteral("Nr        Bestillt            Bel\u00F8p   O.Rab"),
        {{QStringLiteral("Nr")},
         {QStringLiteral("Bestillt")},
         {QStringLiteral("Bel\u00F8p"), ListLayout::Right},
         {QStringLiteral("O.Rab"), ListLayout::Right}});
    const std::optional<qint64> customer = keyParameter(c);
    if (!customer)
        return;
    Rows rows
        = c.db.select(QStringLiteral("SELECT \"NUMKEY\", \"NUMBER\", \"ORDDATE\", \"ORDTIME\","
                                     " \"TOTAMT\", \"DISCPER\" FROM \"ORDERS\""
                                     " WHERE \"CUSTKEY\" = ?"
                                     " ORDER BY \"ORDDATE\" DESC, \"ORDTIME\" DESC,"
                                     " \"NUMKEY\" DESC"),
                      {*customer});
    while (rows.next()) {
        const QDate date = QDate::fromString(rows.value(2).toString(), QStringLiteral("yyyyMMdd"));
        const QString when = (date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy"))
                                             : rows.value(2).toString())
                             + u' ' + rows.value(3).toString().left(5);
        c.answer.addRow(QStringList{QString::number(rows.value(0).toLongLong()),
                                    layout.line({formatNumber(rows.value(1).toDouble()),
                                                 when.trimmed(),
                                                 amountText(rows.value(4).toDouble()),
                                                 formatNumber(rows.value(5).toDouble())})});
    }
}

QString monthName(int month)
{
    QString name = QLocale(QLocale::NorwegianBokmal, QLocale::Norway).standaloneMonthName(month);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

// The number and total of a customer's orders taken on the dates from `from` to `to`, ends
// included. Cancelled orders and orders never handed to a department do not count.
void addFigures(CommandContext &c, qint64 customer, QDate from, QDate to, const QString &prefix)
{
    Rows rows = c.db.select(QStringLiteral("SELECT COUNT(*), SUM(\"TOTAMT\") FROM \"ORDERS\""
                                           " WHERE \"CUSTKEY\" = ? AND \"DEPAKEY\" <> 0"
                                           " AND \"CANCELED\" <> 'T'"
                                           " AND \"ORDDATE\" >= ? AND \"ORDDATE\" <= ?"),
                            {customer,
                             from.toString(QStringLiteral("yyyyMMdd")),
                             to.toString(QStringLiteral("yyyyMMdd"))});
    const bool found = rows.next();
    c.answer.addPair(prefix + QStringLiteral("NUMORD"),
                     QString::number(found ? rows.value(0).toLongLong() : 0));
    c.answer.addPair(prefix + QStringLiteral("AMOUNT"),
                     amountText(found ? rows.value(1).toDouble() : 0));
}

// The customer's orders this month, last month, this year and last year, by the server's
// clock: the names of the periods, then the number of orders and their total for each.
void customerHistory(CommandContext &c)
{
    const std::optional<qint64> customer = keyParameter(c);
    if (!customer)
        return;
    const QDate today = ServerClock::now().date();
    const QDate thisMonth(today.year(), today.month(), 1);
    const QDate prevMonth = thisMonth.addMonths(-1);
    const QDate thisYear(today.year(), 1, 1);
    const QDate prevYear = thisYear.addYears(-1);
    c.answer.addPair(QStringLiteral("THISMONTHNAME"), monthName(thisMonth.month()));
    c.answer.addPair(QStringLiteral("PREVMONTHNAME"), monthName(prevMonth.month()));
    c.answer.addPair(QStringLiteral("THISYRNAME"), QString::number(thisYear.year()));
    c.answer.addPair(QStringLiteral("PREVYRNAME"), QString::number(prevYear.year()));
    addFigures(
        c, *customer, thisMonth, thisMonth.addMonths(1).addDays(-1), QStringLiteral("THISMONTH"));
    addFigures(c, *customer, prevMonth, thisMonth.addDays(-1), QStringLiteral("PREVMONTH"));
    addFigures(c, *customer, thisYear, thisYear.addYears(1).addDays(-1), QStringLiteral("THISYR"));
    addFigures(c, *customer, prevYear, thisYear.addDays(-1), QStringLiteral("PREVYR"));
}

// Receipts are laid out for a line printer 40 characters wide.
constexpr int ReceiptWidth = 40;

// A label on the left and an amount ending at the right edge; a long label pushes the amount
// right, a blank always parting them.
QString receiptAmountLine(const QString &label, double amount)
{
    const QString value = amountText(amount);
    const qsizetype room = ReceiptWidth - label.size() - value.size();
    return label + QString(std::max<qsizetype>(room, 1), u' ') + value;
}

// The receipt of one order: the shop, the order number and when it was taken, the customer and
// where it goes, the lines with their choices and texts, the totals, the payment and the
// remarks. "PRINT" pads it with empty lines to the receipt length of the setting
// NUMLINONRECEIPT; "SHOW" gives it as it is, with the driver in the pair "DRIVERINFO" when the
// order has one.
void orderReceipt(CommandContext &c)
{
    const std::optional<QStringList> parts = splitParameters(c.request.parameters, 2);
    const QString mode = parts ? parts->at(1).trimmed().toUpper() : QString();
    const std::optional<qint64> order
        = parts ? parseWholeNumber(parts->at(0).trimmed()) : std::nullopt;
    if (!order || *order < 0 || (mode != u"PRINT" && mode != u"SHOW")) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return;
    }
    Rows head = c.db.select(
        QStringLiteral(
            "SELECT o.\"NUMBER\", o.\"ORDDATE\", o.\"ORDTIME\", o.\"DEL_CUSTNAME\", o.\"CUSTID\","
            " o.\"DEL_NAME\", o.\"DEL_STREET\", o.\"DEL_HOUSENO\", o.\"DEL_ENTRANCE\","
            " o.\"DEL_FLOOR\", o.\"DEL_POSTCODE\", o.\"DEL_CITY\", o.\"DEL_REFPER\","
            " o.\"DEL_REFTEL\", o.\"DEL_REMARK1\", o.\"DEL_REMARK2\", o.\"TAKEOUT\","
            " o.\"DRIVCHG\", o.\"DISCPER\", o.\"DISCAMT\", o.\"ROUNDAMT\", o.\"TOTAMT\","
            " o.\"PAYTYPE\", o.\"CCNO\", o.\"ORD_REMARK1\", o.\"ORD_REMARK2\","
            " d.\"NAME\", d.\"ADR1\", d.\"ADR2\", d.\"ADR3\", d.\"ADR4\", d.\"TEL\","
            " c.\"NAME\", c.\"ID\", v.\"NUMBER\", v.\"NAME\""
            " FROM \"ORDERS\" o"
            " LEFT JOIN \"DEPA\" d ON d.\"NUMKEY\" = o.\"DEPAKEY\""
            " LEFT JOIN \"CUST\" c ON c.\"NUMKEY\" = o.\"CUSTKEY\""
            " LEFT JOIN \"DRIV\" v ON v.\"NUMKEY\" = o.\"DRIVKEY\" AND o.\"DRIVKEY\" <> 0"
            " WHERE o.\"NUMKEY\" = ?"),
        {*order});
    if (!head.next()) {
        c.answer.setMessage(Texts::noSuchRecord());
        return;
    }
    const auto text = [&](int i) {
        return head.value(i).toString().trimmed();
    };
    QStringList lines;
    const auto add = [&](const QString &line) {
        if (!line.isEmpty())
            lines << line;
    };
    const QString rule(ReceiptWidth, u'-');

    add(text(26));
    for (int i = 27; i <= 30; ++i)
        add(text(i));
    if (!text(31).isEmpty())
        add(QStringLiteral("Tlf: ") + text(31));
    lines << rule;
    lines << QStringLiteral("Bestilling nr: ") + formatNumber(head.value(0).toDouble());
    const QDate date = QDate::fromString(text(1), QStringLiteral("yyyyMMdd"));
    lines << QStringLiteral("Tatt imot: ")
                 + joined({date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : text(1),
                           text(2).left(5)});
    lines << rule;
    add(QStringLiteral("Kunde: ") + (text(3).isEmpty() ? text(32) : text(3)));
    const QString telephone = text(4).isEmpty() ? text(33) : text(4);
    if (!telephone.isEmpty())
        lines << QStringLiteral("Tlf: ") + telephone;
    if (text(16) == u"T") {
        lines << QStringLiteral("HENTES");
    } else {
        lines << QStringLiteral("Leveres til:");
        add(text(5));
        add(joined({text(6), text(7), text(8)}));
        if (!text(9).isEmpty())
            lines << QStringLiteral("Etasje: ") + text(9);
        add(joined({text(10), text(11)}));
        const QString reference = joined({text(12), text(13)});
        if (!reference.isEmpty())
            lines << QStringLiteral("Ref: ") + reference;
        add(text(14));
        add(text(15));
    }
    lines << rule;

    // Merchandise lines: quantity, number, name and size, and the line total as saved; the
    // line discount below them. Choice and free-text lines follow the line they belong to.
    Rows orderLines
        = c.db.select(QStringLiteral("SELECT \"MERCID\", \"SIZE\", \"NAME\", \"QTY\", \"DISCOUNT\","
                                     " \"LINETOT\" FROM \"ORDELIN\" WHERE \"ORDEKEY\" = ?"
                                     " ORDER BY \"LINENO\", \"NUMKEY\""),
                      {*order});
    double goods = 0;
    while (orderLines.next()) {
        const QString number = orderLines.value(0).toString().trimmed();
        const QString name = orderLines.value(2).toString().trimmed();
        if (number == u"$1" || number == u"$2") {
            lines << QStringLiteral("     + ") + name;
            continue;
        }
        if (number == u"*") {
            lines << QStringLiteral("     ") + name;
            continue;
        }
        const QString size = orderLines.value(1).toString().trimmed();
        const double total = orderLines.value(5).toDouble();
        goods += total;
        QString label = formatNumber(orderLines.value(3).toDouble()).rightJustified(3) + u' '
                        + joined({number, name, size.isEmpty() ? QString() : u'(' + size + u')'});
        lines << receiptAmountLine(label, total);
        const double discount = orderLines.value(4).toDouble();
        if (discount != 0)
            lines << QStringLiteral("     Rabatt ") + formatNumber(discount) + QStringLiteral(" %");
    }
    lines << rule;
    lines << receiptAmountLine(QStringLiteral("Varesum"), goods);
    if (head.value(17).toDouble() != 0)
        lines << receiptAmountLine(QStringLiteral("Kj\u00F8retillegg"), head.value(17).toDouble());
    if (head.value(19).toDouble() != 0) {
        const QString percent
            = head.value(18).toDouble() != 0
                  ? u' ' + formatNumber(head.value(18).toDouble()) + QStringLiteral(" %")
                  : QString();
        lines << receiptAmountLine(QStringLiteral("Rabatt") + percent, -head.value(19).toDouble());
    }
    if (head.value(20).toDouble() != 0)
        lines << receiptAmountLine(QStringLiteral("Avrunding"), head.value(20).toDouble());
    lines << receiptAmountLine(QStringLiteral("TOTALT"), head.value(21).toDouble());
    lines << rule;
    const int payment = head.value(22).toInt();
    lines << QStringLiteral("Betaling: ") + paymentName(payment);
    const QString card = maskedCardNumber(text(23));
    if (payment == 2 && !card.isEmpty())
        lines << QStringLiteral("Kortnr: ") + card;
    if (!text(24).isEmpty() || !text(25).isEmpty()) {
        lines << QStringLiteral("Merknad:");
        add(text(24));
        add(text(25));
    }

    if (mode == u"PRINT") {
        const int length = readSetting(c.db, QStringLiteral("NUMLINONRECEIPT")).toInt();
        while (lines.size() < length)
            lines << QString();
    }
    for (const QString &line : std::as_const(lines))
        c.answer.addRow(line);
    if (mode == u"SHOW" && !head.value(34).isNull())
        c.answer.addPair(QStringLiteral("DRIVERINFO"),
                         joined({formatNumber(head.value(34).toDouble()), text(35)}));
}

const Command Commands[] = {
    {QLatin1StringView("ORDELINES"), kinds({4}), OrderTaker, orderLines},
    {QLatin1StringView("PREVORD"), kinds({2}), OrderTaker, previousOrders},
    {QLatin1StringView("C_CUSTHIST"), kinds({5}), OrderTaker, customerHistory},
    {QLatin1StringView("PRINTORD"), kinds({4}), OrderTaker, orderReceipt},
};

} // namespace

std::span<const Command> orderCommands()
{
    return Commands;
}

} // namespace brxserver
