// The card transfer: the card payments of a period, for handing over to the card company. Card
// numbers show only their last four digits.
#include "reports/BusinessReports.h"

#include "protocol/Answer.h"
#include "protocol/Numbers.h"
#include "reports/ReportMarkup.h"
#include "reports/ReportSupport.h"
#include "store/Database.h"

namespace brxserver {

// R_CCSEND: from and to date. Every order paid by card and not cancelled, by date and number,
// with what the card was charged (the order less its extra discount).
void cardTransferReport(CommandContext &c)
{
    const std::optional<QStringList> args = ReportSupport::arguments(c, 2);
    if (!args)
        return;
    const std::optional<QString> from = ReportSupport::dateArgument(args->at(0));
    const std::optional<QString> to = ReportSupport::dateArgument(args->at(1));
    if (!from || !to) {
        ReportSupport::refuseArguments(c);
        return;
    }
    QString where = QStringLiteral(" WHERE o.\"CANCELED\" <> 'T' AND o.\"PAYTYPE\" = 2");
    QVariantList binds;
    ReportSupport::addPeriod(where, binds, QStringLiteral("o.\"ORDDATE\""), *from, *to);
    Rows rows
        = c.db.select(u"SELECT o.\"ORDDATE\", o.\"ORDTIME\", o.\"NUMBER\", d.\"NAME\", o.\"CCNO\","
                      u" o.\"CCEXP\", o.\"CCAUT\", o.\"TOTAMT\", o.\"XDISCOUNT\" FROM \"ORDERS\" o"
                      u" LEFT JOIN \"DEPA\" d ON d.\"NUMKEY\" = o.\"DEPAKEY\""
                          + where + u" ORDER BY o.\"ORDDATE\", o.\"NUMBER\", o.\"NUMKEY\"",
                      binds);

    ReportMarkup m(c.answer);
    m.title(QStringLiteral("Kort-overføring"));
    m.info({{QStringLiteral("Periode"), ReportText::period(*from, *to)}});
    m.closingRow(true);
    m.format(QStringLiteral("<1300|^700|>900|<2200|<1500|^900|<1300|>1600"));
    m.header({QStringLiteral("Dato"),
              QStringLiteral("Tid"),
              QStringLiteral("Ordre"),
              QStringLiteral("Avdeling"),
              QStringLiteral("Kort"),
              QStringLiteral("Utløp"),
              QStringLiteral("Aut.kode"),
              QStringLiteral("Beløp")});
    m.startTable();
    qint64 sum = 0;
    int count = 0;
    while (rows.next()) {
        const qint64 charged = cents(rows.value(7).toDouble()) - cents(rows.value(8).toDouble());
        sum += charged;
        ++count;
        m.row({ReportText::date(rows.value(0).toString()),
               rows.value(1).toString().left(5),
               formatNumber(rows.value(2).toDouble()),
               rows.value(3).toString().trimmed(),
               ReportText::card(rows.value(4).toString()),
               rows.value(5).toString().trimmed(),
               rows.value(6).toString().trimmed(),
               ReportText::amountInOre(charged)});
    }
    m.row({QStringLiteral("Sum"),
           QString(),
           QString::number(count),
           QString(),
           QString(),
           QString(),
           QString(),
           ReportText::amountInOre(sum)});
    m.endTable();
}

} // namespace brxserver
