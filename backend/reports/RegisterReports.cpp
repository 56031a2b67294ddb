// The register reports: customers, drivers and merchandise, each a list with a count under it.
#include "reports/BusinessReports.h"

#include "protocol/Answer.h"
#include "protocol/Joined.h"
#include "protocol/Numbers.h"
#include "reports/ReportMarkup.h"
#include "reports/ReportSupport.h"
#include "store/Database.h"

#include <algorithm>

namespace brxserver {

namespace {

// A flag reads as yes only when its trimmed text is exactly "T"; "t", "1", an empty text or
// anything else gives "Nei".
QString yesNo(const QString &flag)
{
    return flag.trimmed() == u"T" ? QStringLiteral("Ja") : QStringLiteral("Nei");
}

// Names sort the same way on every database: by letters, not by the database's collation.
bool nameBefore(const QString &a, const QString &b)
{
    // The case-insensitive comparison decides first. Only names that differ in case alone fall to
    // the plain code-unit comparison, so "Berg" comes before "berg" ('B' is 66, 'b' is 98) and no
    // two different names ever compare equal.
    const int byLetters = QString::compare(a, b, Qt::CaseInsensitive);
    return byLetters != 0 ? byLetters < 0 : a < b;
}

// Merchandise codes are mostly numbers: "2" before "10", codes with letters after the numbers.
bool codeBefore(const QString &a, const QString &b)
{
    // toLongLong sets its flag only when the whole text is a number, so "12A" counts as text. For
    // example, "2" against "10" gives 2 < 10, true, where a text comparison would put "10" first.
    bool aNumber = false, bNumber = false;
    const qint64 an = a.toLongLong(&aNumber);
    const qint64 bn = b.toLongLong(&bNumber);
    if (aNumber && bNumber && an != bn)
        return an < bn;
    // Exactly one of the two is a number: it goes first, so "10" sorts before "A1".
    if (aNumber != bNumber)
        return aNumber;
    // Both are text, or both are numbers of equal value such as "2" and "02". The letters then
    // decide, so "02" comes before "2".
    return nameBefore(a, b);
}

// The count goes as a plain text line under the table, after endTable.
void countLine(ReportMarkup &m, const QString &label, qsizetype count)
{
    m.text(label + u": " + QString::number(count));
}

} // namespace

// R_CUST: 0 every customer, 1 companies, 2 private customers; by name.
void customerReport(CommandContext &c)
{
    const std::optional<QStringList> args = ReportSupport::arguments(c, 1);
    if (!args)
        return;
    // The check below keeps the choice at 2 or less, and the Choices lookup further down depends
    // on it.
    const std::optional<qint64> choice = ReportSupport::keyArgument(args->at(0));
    if (!choice || *choice > 2) {
        ReportSupport::refuseArguments(c);
        return;
    }
    QString sql = QStringLiteral("SELECT \"ID\", \"NAME\", \"DEL_STREET\", \"DEL_HOUSENO\","
                                 " \"DEL_ENTRANCE\", \"DEL_POSTCODE\", \"DEL_CITY\", \"CUSTTYPE\","
                                 " \"ACCOUNT\", \"DISCOUNT\", \"NUMKEY\" FROM \"CUST\"");
    // Any choice but 0 filters on the customer type, with the choice itself bound as the type. So
    // 1 selects CUSTTYPE 1, which the Type column shows as "Firma"; any other type shows as
    // "Privat".
    if (*choice != 0)
        sql += QStringLiteral(" WHERE \"CUSTTYPE\" = ?");
    // The bind list must match the placeholders: one value exactly when the WHERE clause was
    // added, and none otherwise.
    Rows rows = c.db.select(sql, *choice != 0 ? QVariantList{*choice} : QVariantList{});
    // Each line keeps its sort keys, the trimmed name and NUMKEY, apart from the cells it shows,
    // so the order does not depend on how a cell is formatted.
    struct Line
    {
        QString name;
        qint64 key;
        QStringList cells;
    };
    QList<Line> lines;
    while (rows.next()) {
        const QString name = rows.value(1).toString().trimmed();
        const double discount = rows.value(9).toDouble();
        // The house number and entrance are written together, so "12" and "B" give "12B". An
        // account flag of "T" shows "Ja" and anything else stays blank. A discount of 0 shows
        // nothing; any other value shows as a quantity with " %".
        lines.append(
            {name,
             rows.value(10).toLongLong(),
             {rows.value(0).toString().trimmed(),
              name,
              joined(
                  {rows.value(2).toString(), rows.value(3).toString() + rows.value(4).toString()}),
              joined({rows.value(5).toString(), rows.value(6).toString()}),
              rows.value(7).toInt() == 1 ? QStringLiteral("Firma") : QStringLiteral("Privat"),
              rows.value(8).toString().trimmed() == u"T" ? QStringLiteral("Ja") : QString(),
              discount == 0 ? QString() : ReportText::quantity(discount) + u" %"}});
    }
    // Sorting here rather than in SQL keeps the order independent of the database's collation.
    // NUMKEY breaks ties between equal names, so std::sort, which is not stable, still gives the
    // same order on every run.
    std::sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) {
        return a.name != b.name ? nameBefore(a.name, b.name) : a.key < b.key;
    });

    static const QString Choices[]
        = {QStringLiteral("Alle"), QStringLiteral("Firma"), QStringLiteral("Privat")};
    ReportMarkup m(c.answer);
    m.title(QStringLiteral("Kunder"));
    m.info({{QStringLiteral("Utvalg"), Choices[*choice]}});
    m.format(QStringLiteral("<1200|<2800|<2800|<1900|<800|^700|>800"));
    m.header({QStringLiteral("Kunde ID"),
              QStringLiteral("Navn"),
              QStringLiteral("Adresse"),
              QStringLiteral("Poststed"),
              QStringLiteral("Type"),
              QStringLiteral("Konto"),
              QStringLiteral("Rabatt")});
    m.startTable();
    for (const Line &line : std::as_const(lines))
        m.row(line.cells);
    m.endTable();
    // The count is the number of rows the table shows, after any filter on type.
    countLine(m, QStringLiteral("Antall kunder"), lines.size());
}

// R_DRIV: 0 by employee number, 1 by name.
void driverReport(CommandContext &c)
{
    const std::optional<QStringList> args = ReportSupport::arguments(c, 1);
    if (!args)
        return;
    const std::optional<qint64> sort = ReportSupport::keyArgument(args->at(0));
    // Only 0, by number, and 1, by name, are accepted; the choice also picks the Sortering text in
    // the heading.
    if (!sort || *sort > 1) {
        ReportSupport::refuseArguments(c);
        return;
    }
    // There is no filter, so inactive drivers are listed too, marked in the Aktiv column.
    Rows rows = c.db.select(
        QStringLiteral("SELECT \"NUMBER\", \"NAME\", \"ADR1\", \"ADR2\", \"ADR3\", \"HOMETEL\","
                       " \"MOBTEL\", \"ACTIVE\", \"NUMKEY\" FROM \"DRIV\""));
    struct Line
    {
        double number;
        QString name;
        qint64 key;
        QStringList cells;
    };
    QList<Line> lines;
    while (rows.next()) {
        const double number = rows.value(0).toDouble();
        const QString name = rows.value(1).toString().trimmed();
        lines.append(
            {number,
             name,
             rows.value(8).toLongLong(),
             {formatNumber(number),
              name,
              joined(
                  {rows.value(2).toString(), rows.value(3).toString(), rows.value(4).toString()}),
              rows.value(5).toString().trimmed(),
              rows.value(6).toString().trimmed(),
              yesNo(rows.value(7).toString())}});
    }
    const bool byName = *sort == 1;
    // By name, equal names fall through to the number; by number, the name is never used. NUMKEY
    // settles equal numbers, so the order is total in both cases.
    std::sort(lines.begin(), lines.end(), [byName](const Line &a, const Line &b) {
        if (byName && a.name != b.name)
            return nameBefore(a.name, b.name);
        if (a.number != b.number)
            return a.number < b.number;
        return a.key < b.key;
    });

    ReportMarkup m(c.answer);
    m.title(QStringLiteral("Sjåfører"));
    m.info({{QStringLiteral("Sortering"), byName ? QStringLiteral("Navn") : QStringLiteral("Nr")}});
    m.format(QStringLiteral(">700|<2800|<3300|<1500|<1500|^800"));
    m.header({QStringLiteral("Nr"),
              QStringLiteral("Navn"),
              QStringLiteral("Adresse"),
              QStringLiteral("Telefon"),
              QStringLiteral("Mobil"),
              QStringLiteral("Aktiv")});
    m.startTable();
    for (const Line &line : std::as_const(lines))
        m.row(line.cells);
    m.endTable();
    countLine(m, QStringLiteral("Antall sjåfører"), lines.size());
}

// R_MERC: sorted by name (0) or code (1), for one merchandise group or all (0).
void merchandiseReport(CommandContext &c)
{
    const std::optional<QStringList> args = ReportSupport::arguments(c, 2);
    if (!args)
        return;
    const std::optional<qint64> sort = ReportSupport::keyArgument(args->at(0));
    const std::optional<qint64> group = ReportSupport::keyArgument(args->at(1));
    if (!sort || *sort > 1 || !group) {
        ReportSupport::refuseArguments(c);
        return;
    }
    // A group with no name here stops the report with a message. The report runs for group 0 only
    // when chosenName returns a name for it; the lines below then treat 0 as every group.
    const std::optional<QString> groupName
        = ReportSupport::chosenName(c.db, "MGROUP", "NAME", *group);
    if (!groupName) {
        c.answer.setMessage(QStringLiteral("Varegruppen finnes ikke."));
        return;
    }
    // The LEFT JOIN keeps merchandise whose group key matches no group; its group cell then comes
    // out empty.
    QString sql = QStringLiteral(
        "SELECT m.\"ID\", m.\"NAME\", g.\"NAME\", m.\"PRICE\", m.\"PRICESMALL\", m.\"HALFTAX\","
        " m.\"DISCOUNT\", m.\"ACTIVE\", m.\"NUMKEY\" FROM \"MERC\" m"
        " LEFT JOIN \"MGROUP\" g ON g.\"NUMKEY\" = m.\"MGROUPKEY\"");
    if (*group != 0)
        sql += QStringLiteral(" WHERE m.\"MGROUPKEY\" = ?");
    Rows rows = c.db.select(sql, *group != 0 ? QVariantList{*group} : QVariantList{});
    struct Line
    {
        QString code, name;
        qint64 key;
        QStringList cells;
    };
    QList<Line> lines;
    while (rows.next()) {
        const QString code = rows.value(0).toString().trimmed();
        const QString name = rows.value(1).toString().trimmed();
        // A small price of 0 shows as a blank cell, not "0,00".
        const double small = rows.value(4).toDouble();
        lines.append({code,
                      name,
                      rows.value(8).toLongLong(),
                      {code,
                       name,
                       rows.value(2).toString().trimmed(),
                       ReportText::amount(rows.value(3).toDouble()),
                       small == 0 ? QString() : ReportText::amount(small),
                       yesNo(rows.value(5).toString()),
                       yesNo(rows.value(6).toString()),
                       yesNo(rows.value(7).toString())}});
    }
    const bool byCode = *sort == 1;
    // By code, codeBefore orders first and the name only separates codes that are equal as text.
    // By name, the code is ignored, and NUMKEY finally settles duplicates in both cases.
    std::sort(lines.begin(), lines.end(), [byCode](const Line &a, const Line &b) {
        if (byCode && a.code != b.code)
            return codeBefore(a.code, b.code);
        if (a.name != b.name)
            return nameBefore(a.name, b.name);
        return a.key < b.key;
    });

    ReportMarkup m(c.answer);
    m.title(QStringLiteral("Varer"));
    m.info({{QStringLiteral("Sortering"), byCode ? QStringLiteral("Kode") : QStringLiteral("Navn")},
            {QStringLiteral("Varegruppe"), *groupName}});
    m.format(QStringLiteral("<800|<2900|<1800|>1300|>1300|^1000|^900|^800"));
    m.header({QStringLiteral("Kode"),
              QStringLiteral("Navn"),
              QStringLiteral("Varegruppe"),
              QStringLiteral("Pris"),
              QStringLiteral("Pris liten"),
              QStringLiteral("Halv MVA"),
              QStringLiteral("Rabatt"),
              QStringLiteral("Aktiv")});
    m.startTable();
    for (const Line &line : std::as_const(lines))
        m.row(line.cells);
    m.endTable();
    countLine(m, QStringLiteral("Antall varer"), lines.size());
}

} // namespace brxserver
