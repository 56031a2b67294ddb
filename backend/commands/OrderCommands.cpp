#include "commands/OrderCommands.h"

#include "commands/ListLayout.h"
#include "commands/ServerClock.h"
#include "commands/Texts.h"
#include "protocol/Answer.h"
#include "protocol/Numbers.h"
#include "protocol/Request.h"
#include "store/Database.h"

#include <QDate>
#include <QLocale>

#include <cmath>

namespace brxserver {

namespace {

QString flagText(const QVariant &value)
{
    return value.toString() == u"T" ? QStringLiteral("T") : QStringLiteral("F");
}

// An amount with two decimals and a decimal comma, as the order taker reads amounts.
QString amountText(double value)
{
    QString text = QString::number(std::round(value * 100) / 100, 'f', 2);
    text.replace(u'.', u',');
    return text == u"-0,00" ? QStringLiteral("0,00") : text;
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

const Command Commands[] = {
    {QLatin1StringView("ORDELINES"), kinds({4}), OrderTaker, orderLines},
    {QLatin1StringView("PREVORD"), kinds({2}), OrderTaker, previousOrders},
    {QLatin1StringView("C_CUSTHIST"), kinds({5}), OrderTaker, customerHistory},
};

} // namespace

std::span<const Command> orderCommands()
{
    return Commands;
}

} // namespace brxserver
