#include "commands/RegisterLists.h"

#include "commands/ListLayout.h"
#include "commands/NorwegianOrder.h"
#include "commands/Parameters.h"
#include "commands/Texts.h"
#include "protocol/Answer.h"
#include "protocol/Numbers.h"
#include "protocol/Request.h"
#include "store/ChoiceLists.h"
#include "store/Database.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace brxserver {

namespace {

using Align = ListLayout::Align;

// A searched register answers at most this many rows; a search that finds more is too wide to
// be read anyway.
constexpr int SearchLimit = 1000;

struct Row
{
    qint64 key;
    QString name; // rows are listed by this
    QString text;
};

// Rows by name in Norwegian order; rows of the same name keep their order.
template<class Item>
void sortByName(QList<Item> &items)
{
    sortNorwegian(items, [](const Item &item) -> const QString & { return item.name; });
}

void answerRows(CommandContext &c, const QList<Row> &rows)
{
    for (const Row &row : rows)
        c.answer.addRow(QStringList{QString::number(row.key), row.text});
}

QString text(const Rows &rows, int column)
{
    return rows.value(column).toString();
}

QString number(const Rows &rows, int column)
{
    return formatNumber(rows.value(column).toDouble());
}

// The search text of a searched list, as the client sends it: trimmed and in capitals. Stored
// texts are compared with it made alike as parameter texts (asParameterTextSql()).
QString searchText(const CommandContext &c)
{
    return asParameterText(c.request.parameters.trimmed().toUpper());
}

// A search text that ends in a house number, perhaps with an entrance letter typed right after
// it or after a blank: "KARL JOHANS GATE 30", "STORGATA 12B", "STORGATA 12 B".
struct HouseSearch
{
    QString street;
    QString number;   // the digits as typed
    QString entrance; // one letter, or empty
};

std::optional<HouseSearch> houseSearch(const QString &search)
{
    static const QRegularExpression withHouse(
        QStringLiteral("^(.*\\S)\\s+(\\d{1,6})\\s*(\\p{L}?)$"));
    const QRegularExpressionMatch m = withHouse.match(search);
    if (!m.hasMatch())
        return std::nullopt;
    return HouseSearch{m.captured(1), m.captured(2), m.captured(3)};
}

// A test that a text starts with a search text, in a form an index on the text can serve: the
// text lies from the search text up to the search text with its last character one higher, in
// the order of the characters' codes. PostgreSQL compares in that order under the "C"
// collation, which its indexes for these searches have (see the migration that makes them).
// Takes the binds of startBinds(). The search texts come in Windows-1252, so their last
// character is never the highest one there is.
QString startsWithSql(Dialect dialect, const QString &expression)
{
    const QString ordered = dialect == Dialect::PostgreSQL
                                ? QString(u'(' + expression + u") COLLATE \"C\"")
                                : expression;
    return u'(' + ordered + u" >= ? AND " + ordered + u" < ?)";
}

QVariantList startBinds(const QString &start)
{
    QString end = start;
    if (!end.isEmpty())
        end.back() = QChar(char16_t(end.back().unicode() + 1));
    return {start, end};
}

// Drivers ---------------------------------------------------------------------------------------

void driverList(CommandContext &c)
{
    static const ListLayout layout(
        QStringLiteral(
            "  Nr   Navn                            Telefon         Mobil           Aktiv"),
        {{QStringLiteral("Nr"), Align::Right},
         {QStringLiteral("Navn")},
         {QStringLiteral("Telefon")},
         {QStringLiteral("Mobil")},
         {QStringLiteral("Aktiv")}});
    Rows rows = c.db.select(QStringLiteral(
        "SELECT \"NUMKEY\", \"NUMBER\", \"NAME\", \"HOMETEL\", \"MOBTEL\", \"ACTIVE\""
        " FROM \"DRIV\" ORDER BY \"NUMBER\", \"NUMKEY\""));
    while (rows.next()) {
        c.answer.addRow(QStringList{QString::number(rows.value(0).toLongLong()),
                                    layout.line({number(rows, 1),
                                                 text(rows, 2),
                                                 text(rows, 3),
                                                 text(rows, 4),
                                                 yesNo(text(rows, 5))})});
    }
}

// Drivers are known by their number; those no longer active stay choosable for old orders.
void driverChoices(CommandContext &c)
{
    Rows rows = c.db.select(QStringLiteral("SELECT \"NUMKEY\", \"NUMBER\", \"NAME\", \"ACTIVE\""
                                           " FROM \"DRIV\" ORDER BY \"NUMBER\", \"NUMKEY\""));
    while (rows.next()) {
        QString shown = number(rows, 1) + u' ' + text(rows, 2);
        if (text(rows, 3) != u"T")
            shown += QStringLiteral(" (ikke aktiv)");
        c.answer.addRow(QStringList{QString::number(rows.value(0).toLongLong()), shown});
    }
}

// Users -----------------------------------------------------------------------------------------

void userList(CommandContext &c)
{
    static const ListLayout layout(
        QStringLiteral("ID    Navn                            Telefon         Mobil"),
        {{QStringLiteral("ID")},
         {QStringLiteral("Navn")},
         {QStringLiteral("Telefon")},
         {QStringLiteral("Mobil")}});
    Rows rows = c.db.select(QStringLiteral("SELECT \"NUMKEY\", \"USERID\", \"NAME\", \"HOMETEL\","
                                           " \"MOBTEL\" FROM \"USERS\" ORDER BY \"USERID\""));
    while (rows.next()) {
        c.answer.addRow(
            QStringList{QString::number(rows.value(0).toLongLong()),
                        layout.line({text(rows, 1), text(rows, 2), text(rows, 3), text(rows, 4)})});
    }
}

// Only what every level may read of a user: the user ID and the name.
void userChoices(CommandContext &c)
{
    Rows rows = c.db.select(QStringLiteral(
        "SELECT \"NUMKEY\", \"USERID\", \"NAME\" FROM \"USERS\" ORDER BY \"USERID\""));
    while (rows.next()) {
        c.answer.addRow(QStringList{QString::number(rows.value(0).toLongLong()),
                                    text(rows, 1) + u' ' + text(rows, 2)});
    }
}

// Departments -----------------------------------------------------------------------------------

void departmentList(CommandContext &c)
{
    static const ListLayout layout(QStringLiteral(" Nr   Navn                            Telefon"),
                                   {{QStringLiteral("Nr"), Align::Right},
                                    {QStringLiteral("Navn")},
                                    {QStringLiteral("Telefon")}});
    Rows rows = c.db.select(QStringLiteral("SELECT \"NUMKEY\", \"NUMBER\", \"NAME\", \"TEL\""
                                           " FROM \"DEPA\" ORDER BY \"NUMBER\", \"NUMKEY\""));
    while (rows.next()) {
        c.answer.addRow(QStringList{QString::number(rows.value(0).toLongLong()),
                                    layout.line({number(rows, 1), text(rows, 2), text(rows, 3)})});
    }
}

// Order entry takes a department whose text ends in "(Kampanje)" to sell at promotion prices.
void departmentChoices(CommandContext &c)
{
    Rows rows = c.db.select(QStringLiteral("SELECT \"NUMKEY\", \"NAME\", \"PROMOACTIVE\""
                                           " FROM \"DEPA\" ORDER BY \"NUMBER\", \"NUMKEY\""));
    while (rows.next()) {
        QString shown = text(rows, 1);
        if (text(rows, 2) == u"T")
            shown += QStringLiteral(" (Kampanje)");
        c.answer.addRow(QStringList{QString::number(rows.value(0).toLongLong()), shown});
    }
}

// Departments by number, for the department column of the street lists.
QHash<qint64, QString> departmentNames(Database &db)
{
    QHash<qint64, QString> names;
    Rows rows = db.select(QStringLiteral("SELECT \"NUMBER\", \"NAME\" FROM \"DEPA\""));
    while (rows.next())
        names.insert(qint64(rows.value(0).toDouble()), text(rows, 1));
    return names;
}

// Groups and choices: the name alone. Order entry finds a group by the end of its text.
void nameList(CommandContext &c, const QString &sql)
{
    QList<Row> list;
    Rows rows = c.db.select(sql);
    while (rows.next())
        list.append({rows.value(0).toLongLong(), text(rows, 1), text(rows, 1)});
    sortByName(list);
    answerRows(c, list);
}

void groupList(CommandContext &c)
{
    nameList(c, QStringLiteral("SELECT \"NUMKEY\", \"NAME\" FROM \"MGROUP\" ORDER BY \"NUMKEY\""));
}

void choiceRegisterList(CommandContext &c)
{
    nameList(c, QStringLiteral("SELECT \"NUMKEY\", \"NAME\" FROM \"CHOICE\" ORDER BY \"NUMKEY\""));
}

// Merchandise -----------------------------------------------------------------------------------

// A medium price of 0 means the item has one size: that column stays blank. The codes are the
// numbers order takers type, lined up at the right like the other numbers; that leaves a name
// of the longest kind the room a short code does not use.
void merchandiseList(CommandContext &c)
{
    static const ListLayout layout(
        QStringLiteral(
            "Navn                              Kode    Stor  Med   Lav-MVA   Rab   Aktiv"),
        {{QStringLiteral("Navn")},
         {QStringLiteral("Kode"), Align::Right},
         {QStringLiteral("Stor"), Align::Right},
         {QStringLiteral("Med"), Align::Right},
         {QStringLiteral("Lav-MVA")},
         {QStringLiteral("Rab")},
         {QStringLiteral("Aktiv")}});
    QList<Row> list;
    Rows rows = c.db.select(QStringLiteral(
        "SELECT \"NUMKEY\", \"NAME\", \"ID\", \"PRICE\", \"PRICESMALL\", \"HALFTAX\","
        " \"DISCOUNT\", \"ACTIVE\" FROM \"MERC\" ORDER BY \"NUMKEY\""));
    while (rows.next()) {
        const double medium = rows.value(4).toDouble();
        list.append({rows.value(0).toLongLong(),
                     text(rows, 1),
                     layout.line({text(rows, 1),
                                  text(rows, 2),
                                  number(rows, 3),
                                  medium == 0 ? QString() : formatNumber(medium),
                                  yesNo(text(rows, 5)),
                                  yesNo(text(rows, 6)),
                                  yesNo(text(rows, 7))})});
    }
    sortByName(list);
    answerRows(c, list);
}

// The choices of one of a merchandise's two lists, in their saved order.
template<int List>
void merchandiseChoices(CommandContext &c)
{
    const std::optional<qint64> merc = parseWholeNumber(c.request.parameters);
    if (!merc) {
        c.answer.setMessage(Texts::badParameters(c.request.command));
        return;
    }
    for (const Choice &choice : choiceList(c.db, *merc, List))
        c.answer.addRow(QStringList{QString::number(choice.key), choice.name});
}

// Customers -------------------------------------------------------------------------------------

// A customer's delivery address as it is searched: the street, a blank, the house number and
// the entrance, in capitals and without blanks inside the number, so that "STORGATA 12B" finds
// the house number "12b" as well as "12" with the entrance "B".
constexpr char CustomerAddressSql[]
    = "\"DEL_STREET\" || ' ' || replace(upper(\"DEL_HOUSENO\"), ' ', '')"
      " || upper(\"DEL_ENTRANCE\")";

// The same form of a search text that ends in a house number.
QString addressSearch(const QString &search)
{
    const std::optional<HouseSearch> house = houseSearch(search);
    return house ? house->street + u' ' + house->number + house->entrance : search;
}

// Customers whose telephone number, name, one of the two search names (the later words of the
// name), or delivery address starts with the search text. No text finds nobody.
void customerSearch(CommandContext &c)
{
    static const ListLayout layout(
        QStringLiteral("Telefon     Navn                           Adresse                       "
                       "       Postnr"),
        {{QStringLiteral("Telefon")},
         {QStringLiteral("Navn")},
         {QStringLiteral("Adresse")},
         {QStringLiteral("Postnr")}});
    const QString search = searchText(c);
    if (search.isEmpty())
        return;
    const QString address = addressSearch(search);
    const Dialect dialect = c.db.dialect();
    const auto startsWith = [dialect](const char *expression) {
        return startsWithSql(dialect, asParameterTextSql(QString::fromUtf8(expression)));
    };
    const QString sql
        = QStringLiteral("SELECT \"NUMKEY\", \"ID\", \"NAME\", \"DEL_STREET\", \"DEL_HOUSENO\","
                         " \"DEL_ENTRANCE\", \"DEL_POSTCODE\", \"DEL_CITY\" FROM \"CUST\""
                         " WHERE %1 OR %2 OR %3 OR %4 OR %5"
                         " ORDER BY \"NAME\", \"NUMKEY\" LIMIT ?")
              .arg(startsWith("\"ID\""),
                   startsWith("\"NAME\""),
                   startsWith("\"SRCHNAME1\""),
                   startsWith("\"SRCHNAME2\""),
                   startsWith(CustomerAddressSql));
    const QVariantList name = startBinds(search);
    QVariantList binds = name + name + name + name + startBinds(address);
    binds.append(SearchLimit);
    Rows rows = c.db.select(sql, binds);
    QList<Row> list;
    while (rows.next()) {
        const QString shownAddress
            = QStringList{text(rows, 3), text(rows, 4) + text(rows, 5)}.join(u' ').trimmed();
        const QString place = QStringList{text(rows, 6), text(rows, 7)}.join(u' ').trimmed();
        list.append({rows.value(0).toLongLong(),
                     text(rows, 2),
                     layout.line({text(rows, 1), text(rows, 2), shownAddress, place})});
    }
    sortByName(list);
    answerRows(c, list);
}

// Streets ---------------------------------------------------------------------------------------

struct StreetLine
{
    qint64 key;
    QString name, from, to, postcode, city, mapRef, department;
};

// Street stretches whose name or postcode starts with the search text. A text that ends in a
// house number ("KARL JOHANS GATE 30", "STORGATA 15B", "STORGATA 15 B") also finds the
// stretches of the street whose numbers take in that house; a stretch from 0 to 0 takes in
// every house.
QList<StreetLine> findStreets(CommandContext &c)
{
    const QString search = searchText(c);
    if (search.isEmpty())
        return {};
    const std::optional<HouseSearch> house = houseSearch(search);
    const QString street = house ? house->street : search;
    const qint64 houseNo = house ? house->number.toLongLong() : -1;
    // Read before the streets: PostgreSQL hands rows over one at a time, and another statement on
    // the connection would end the street rows after the first.
    const QHash<qint64, QString> departments = departmentNames(c.db);
    const Dialect dialect = c.db.dialect();
    const QString name = startsWithSql(dialect, asParameterTextSql(QStringLiteral("\"NAME\"")));
    const QString sql
        = u"SELECT \"NUMKEY\", \"NAME\", \"FROMNO\", \"TONO\", \"POSTCODE\", \"CITY\","
          u" \"MAPREF\", \"DEPANUM\" FROM \"STREET\" WHERE "
          + name + u" OR " + startsWithSql(dialect, QStringLiteral("\"POSTCODE\"")) + u" OR ("
          + name
          + u" AND ((\"FROMNO\" <= ? AND \"TONO\" >= ?) OR (\"FROMNO\" = 0 AND \"TONO\" = 0)))"
            u" ORDER BY \"NAME\", \"FROMNO\", \"NUMKEY\" LIMIT ?";
    Rows rows = c.db.select(sql,
                            startBinds(search) + startBinds(search) + startBinds(street)
                                + QVariantList{houseNo, houseNo, SearchLimit});
    QList<StreetLine> lines;
    while (rows.next()) {
        const qint64 departmentNo = qint64(rows.value(7).toDouble());
        // The number, and the name of a department that has it.
        QString department;
        if (departmentNo != 0)
            department
                = QString(QString::number(departmentNo) + u' ' + departments.value(departmentNo))
                      .trimmed();
        lines.append({rows.value(0).toLongLong(),
                      text(rows, 1),
                      number(rows, 2),
                      number(rows, 3),
                      text(rows, 4),
                      text(rows, 5),
                      text(rows, 6),
                      department});
    }
    sortByName(lines);
    return lines;
}

// The street register's list.
void streetList(CommandContext &c)
{
    static const ListLayout layout(
        QStringLiteral("Gatenavn                     Fra-nr  Til-nr  Postnr  Poststed             "
                       "Kartref    Avdeling"),
        {{QStringLiteral("Gatenavn")},
         {QStringLiteral("Fra-nr"), Align::Right},
         {QStringLiteral("Til-nr"), Align::Right},
         {QStringLiteral("Postnr")},
         {QStringLiteral("Poststed")},
         {QStringLiteral("Kartref")},
         {QStringLiteral("Avdeling")}});
    for (const StreetLine &s : findStreets(c)) {
        c.answer.addRow(QStringList{
            QString::number(s.key),
            layout.line({s.name, s.from, s.to, s.postcode, s.city, s.mapRef, s.department})});
    }
}

// The street selector's list, which completes a delivery address.
void streetSelection(CommandContext &c)
{
    static const ListLayout layout(
        QStringLiteral(
            "Gatenavn                     Fra-nr  Til-nr  Postnr  Poststed           Avdeling"),
        {{QStringLiteral("Gatenavn")},
         {QStringLiteral("Fra-nr"), Align::Right},
         {QStringLiteral("Til-nr"), Align::Right},
         {QStringLiteral("Postnr")},
         {QStringLiteral("Poststed")},
         {QStringLiteral("Avdeling")}});
    for (const StreetLine &s : findStreets(c)) {
        c.answer.addRow(
            QStringList{QString::number(s.key),
                        layout.line({s.name, s.from, s.to, s.postcode, s.city, s.department})});
    }
}

// Every list may be read by anyone who may fetch its rows; the user register's list, with the
// users' telephone numbers, only by administrators.
const Command Commands[] = {
    {QLatin1StringView("DRIV"), kinds({2}), OrderTaker, driverList},
    {QLatin1StringView("DRIV"), kinds({3}), OrderTaker, driverChoices},
    {QLatin1StringView("USER"), kinds({2}), Administrator, userList},
    {QLatin1StringView("USER"), kinds({3}), OrderTaker, userChoices},
    {QLatin1StringView("DEPA"), kinds({2}), OrderTaker, departmentList},
    {QLatin1StringView("DEPA"), kinds({3}), OrderTaker, departmentChoices},
    {QLatin1StringView("MGROUP"), kinds({2, 3}), OrderTaker, groupList},
    {QLatin1StringView("CHOICE"), kinds({2}), OrderTaker, choiceRegisterList},
    {QLatin1StringView("MERC"), kinds({2}), OrderTaker, merchandiseList},
    {QLatin1StringView("MERCCH1"), kinds({2}), OrderTaker, merchandiseChoices<1>},
    {QLatin1StringView("MERCCH2"), kinds({2}), OrderTaker, merchandiseChoices<2>},
    {QLatin1StringView("CUST"), kinds({2}), OrderTaker, customerSearch},
    {QLatin1StringView("STREET"), kinds({2}), OrderTaker, streetList},
    {QLatin1StringView("SRCHSTREET"), kinds({2}), OrderTaker, streetSelection},
};

} // namespace

std::span<const Command> registerListCommands()
{
    return Commands;
}

} // namespace brxserver
