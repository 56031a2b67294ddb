// The reports of the registers, the sales, the VAT, the drivers and the card payments on the
// real server with a week of the demo's order history: the mark-up of each, their totals
// checked against the orders as the record fetch gives them, the access level, and arguments
// the server cannot read. Built a second time to run on PostgreSQL (BRX_ON_POSTGRES).
#include "PrivatePostgres.h"
#include "ServerProcess.h"
#include "WireHelpers.h"

#include <QRegularExpression>
#include <QTest>

#include <map>
#include <set>

namespace {

const QByteArray Sep = "\xB9";
const QChar Dot(0x00B7);

// The orders of the history and their lines, as the record fetch gives them.
struct OrderRow
{
    qint64 key = 0, number = 0;
    QString date;
    qint64 department = 0, driver = 0, user = 0;
    int payment = 0, status = 0;
    bool cancelled = false, takeOut = false;
    qint64 total = 0, extraDiscount = 0; // øre
    QString card;
};

struct LineRow
{
    qint64 order = 0, merchandise = 0, group = 0;
    double quantity = 0;
    qint64 amount = 0;
};

qint64 toCents(const QString &number)
{
    return qint64(std::llround(number.toDouble() * 100));
}

// "1234,50" or "-20,00" in øre; fails the test for anything else.
qint64 amountCents(const QString &text)
{
    static const QRegularExpression amount(QStringLiteral("^(-?)(\\d+),(\\d\\d)$"));
    const QRegularExpressionMatch m = amount.match(text);
    if (!m.hasMatch()) {
        QTest::qFail(qPrintable(u"no amount: " + text), __FILE__, __LINE__);
        return 0;
    }
    const qint64 value = m.captured(2).toLongLong() * 100 + m.captured(3).toLongLong();
    return m.captured(1).isEmpty() ? value : -value;
}

// A report as the renderer would see it: its title, information block, tables and text lines.
struct Table
{
    int columns = 0;
    QStringList header;
    QList<QStringList> rows;
    QStringList lastRow() const { return rows.isEmpty() ? QStringList() : rows.last(); }
};

struct Report
{
    QStringList lines;
    QString title, info;
    QList<Table> tables;
    QStringList texts;
    QString problem; // the first rule of the mark-up the report breaks
};

Report parseReport(const QByteArray &answer)
{
    Report r;
    const QString body = QString::fromLatin1(answer);
    for (qsizetype at = body.indexOf(u"<7>"); at >= 0; at = body.indexOf(u"<7>", at)) {
        const qsizetype end = body.indexOf(u"</7>", at);
        r.lines << body.mid(at + 3, end - at - 3);
        at = end;
    }
    QString format, header;
    bool open = false;
    const auto fail = [&r](const QString &why) {
        if (r.problem.isEmpty())
            r.problem = why;
    };
    for (const QString &line : std::as_const(r.lines)) {
        if (line.size() < 2 || line.at(1) != u' ') {
            fail(u"no separator: " + line);
            continue;
        }
        const QChar code = line.at(0);
        const QString text = line.mid(2);
        if (code == u'T') {
            r.title = text;
        } else if (code == u'I') {
            if (!r.tables.isEmpty())
                fail(QStringLiteral("information block after the first table"));
            r.info = text;
        } else if (code == u'F') {
            format = text;
        } else if (code == u'H') {
            header = text;
        } else if (code == u'Z' && text == u"STARTTABLE") {
            if (open)
                fail(QStringLiteral("a table inside a table"));
            open = true;
            Table t;
            t.columns = int(format.split(u'|').size());
            t.header = header.split(u'|');
            if (t.header.size() != t.columns)
                fail(u"header " + header + u" does not fit format " + format);
            r.tables << t;
        } else if (code == u'Z' && text == u"ENDTABLE") {
            if (!open)
                fail(QStringLiteral("ENDTABLE without a table"));
            open = false;
        } else if (code == u'D') {
            if (!open) {
                fail(u"row outside a table: " + text);
                continue;
            }
            const QStringList cells = text.split(Dot);
            if (cells.size() != r.tables.last().columns)
                fail(u"row " + text + u" does not fit its format");
            r.tables.last().rows << cells;
        } else if (code == u'X') {
            if (open)
                fail(u"text inside a table: " + text);
            r.texts << text;
        } else if (!QStringLiteral("SEBOAYCZG").contains(code)) {
            fail(u"unknown code: " + line);
        }
    }
    if (open)
        fail(QStringLiteral("a table left open"));
    return r;
}

// An order of the VAT fixture, in øre as the order window sends it: the merchandise at either
// rate after the order discount, the drive charge (at the full rate, as the demo's HTDRIVCHG
// says), the order discount itself, the rounding to whole units, and the extra discount given
// afterwards (whole units).
struct TaxCase
{
    qint64 full = 0, half = 0, driveCharge = 0, discountPercent = 0, discount = 0, rounding = 0,
           extraDiscount = 0;

    qint64 total() const { return full + half + driveCharge + rounding; }
};

// a / b to the nearest whole, halves up; both above 0.
qint64 rounded(qint64 a, qint64 b)
{
    return (2 * a + b) / (2 * b);
}

// What the VAT reports must show of an order, in øre, worked out here apart from the server: the
// extra discount is shared by the rates in proportion to their amounts, and the VAT is taken out
// of what is left at each rate, 25 % and 15 % in the demo. The rounding carries no VAT.
struct TaxShown
{
    qint64 netFull = 0, vatFull = 0, netHalf = 0, vatHalf = 0, rounding = 0, sum = 0;

    void add(const TaxShown &o)
    {
        netFull += o.netFull;
        vatFull += o.vatFull;
        netHalf += o.netHalf;
        vatHalf += o.vatHalf;
        rounding += o.rounding;
        sum += o.sum;
    }
    QList<qint64> cells() const { return {netFull, vatFull, netHalf, vatHalf, rounding, sum}; }
};

TaxShown taxShown(const TaxCase &o)
{
    const qint64 full = o.full + o.driveCharge;
    const qint64 shareFull = rounded(o.extraDiscount * full, full + o.half);
    const qint64 grossFull = full - shareFull;
    const qint64 grossHalf = o.half - (o.extraDiscount - shareFull);
    const qint64 netFull = rounded(grossFull * 100, 125);
    const qint64 netHalf = rounded(grossHalf * 100, 115);
    return {netFull,
            grossFull - netFull,
            netHalf,
            grossHalf - netHalf,
            o.rounding,
            o.total() - o.extraDiscount};
}

QByteArray kroner(qint64 ore)
{
    return QByteArray::number(double(ore) / 100, 'f', 2);
}

// The amounts of cells `first` to `first + count - 1` of a report row, in øre.
QList<qint64> amountsOf(const QStringList &row, int first, int count)
{
    QList<qint64> found;
    for (int i = first; i < first + count; ++i)
        found << amountCents(row.value(i));
    return found;
}

} // namespace

class tst_ServerReports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void composesMarkup_data();
    void composesMarkup();
    void refusesOrderTakers_data();
    void refusesOrderTakers();
    void refusesBadArguments_data();
    void refusesBadArguments();
    void listsRegisters_data();
    void listsRegisters();
    void cleansCellTexts();
    void salesPerDepartmentAddUp_data();
    void salesPerDepartmentAddUp();
    void salesPerMerchandiseAddUp_data();
    void salesPerMerchandiseAddUp();
    void taxReportsAddUp_data();
    void taxReportsAddUp();
    void driverReportsAddUp();
    void cardTransferAddsUpAndHidesNumbers();
    void newOrdersFollowTheHistory();
    // Adds orders of today: after the tests that count the history's.
    void taxReportsSplitByRate();

private:
    QByteArray ask(const QByteArray &request, const Login &login)
    {
        return m_server.ask(request + login.tail());
    }
    QByteArray report(const QByteArray &command, const QString &arguments)
    {
        return reportAs(m_utv, command, arguments);
    }
    QByteArray reportAs(const Login &login, const QByteArray &command, const QString &arguments)
    {
        return ask("<a><c>8</c><d>" + command + "</d>" + parameter(arguments.toLatin1()), login);
    }
    QStringList fetch(const QByteArray &table, qint64 key)
    {
        const QByteArray answer = ask(
            "<a><c>6</c><g>" + table + "</g><h>" + QByteArray::number(key) + "</h><i></i>", m_adm);
        const qsizetype from = answer.indexOf("<5>") + 3;
        return QString::fromLatin1(answer.mid(from, answer.indexOf("</5>") - from))
            .split(QChar(0xB9));
    }
    // Orders not cancelled, picked by `keep`.
    template<typename Pick>
    QList<OrderRow> sold(Pick keep) const
    {
        QList<OrderRow> found;
        for (const OrderRow &o : m_orders) {
            if (!o.cancelled && keep(o))
                found << o;
        }
        return found;
    }

    ServerStore m_store{OnPostgres};
    // A week of history before 17 May 2024: 10 to 16 May.
    ServerProcess m_server{m_store.serverArguments({QStringLiteral("--demo"),
                                                    QStringLiteral("--fixed-time"),
                                                    QStringLiteral("20240517123456"),
                                                    QStringLiteral("--demo-history-days"),
                                                    QStringLiteral("7")})};
    Login m_adm{"1000", "ADM", "ADM"};
    Login m_utv{"1000", "UTV", "UTV"};
    Login m_ord{"1000", "ORD", "ORD"};
    QList<OrderRow> m_orders;
    QList<LineRow> m_lines;
};

void tst_ServerReports::initTestCase()
{
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_store.ready(), qPrintable(m_store.error()));
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    QVERIFY(logIn(m_server, m_adm));
    QVERIFY(logIn(m_server, m_utv));
    QVERIFY(logIn(m_server, m_ord));
    // Keys are handed out in turn, so the history is every key up to the first empty record.
    for (qint64 key = 1;; ++key) {
        const QStringList f = fetch("ORDERS", key);
        QVERIFY(f.size() >= 67);
        if (f.at(0) == u"0")
            break;
        OrderRow o;
        o.key = key;
        o.number = f.at(2).toLongLong();
        o.date = f.at(6);
        o.user = f.at(10).toLongLong();
        o.driver = f.at(12).toLongLong();
        o.department = f.at(32).toLongLong();
        o.takeOut = f.at(38) == u"T";
        o.total = toCents(f.at(44));
        o.payment = f.at(48).toInt();
        o.card = f.at(49);
        o.extraDiscount = toCents(f.at(53));
        o.status = f.at(60).toInt();
        o.cancelled = f.at(61) == u"T";
        m_orders << o;
    }
    for (qint64 key = 1;; ++key) {
        const QStringList f = fetch("ORDELIN", key);
        QVERIFY(f.size() >= 13);
        if (f.at(0) == u"0")
            break;
        m_lines << LineRow{f.at(2).toLongLong(),
                           f.at(3).toLongLong(),
                           f.at(12).toLongLong(),
                           f.at(8).toDouble(),
                           toCents(f.at(10))};
    }
    // Every shop had its evenings: orders in each department, some cancelled, some with an
    // extra discount, and all the others settled with the shop.
    std::set<qint64> departments;
    int cancelled = 0, discounted = 0;
    for (const OrderRow &o : std::as_const(m_orders)) {
        departments.insert(o.department);
        cancelled += o.cancelled;
        discounted += o.extraDiscount > 0;
        QVERIFY(o.date >= u"20240510" && o.date <= u"20240516");
        if (!o.cancelled)
            QCOMPARE(o.status, 4);
    }
    QCOMPARE(departments, (std::set<qint64>{1, 2, 3}));
    QVERIFY(cancelled > 0);
    QVERIFY(discounted > 0);
}

void tst_ServerReports::composesMarkup_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("header");

    QTest::newRow("customers") << QByteArray("R_CUST") << u"0"_qs << u"Kunder"_qs
                               << u"Utvalg: %Alle"_qs
                               << u"Kunde ID|Navn|Adresse|Poststed|Type|Konto|Rabatt"_qs;
    QTest::newRow("drivers") << QByteArray("R_DRIV") << u"1"_qs << u"Sjåfører"_qs
                             << u"Sortering: %Navn"_qs << u"Nr|Navn|Adresse|Telefon|Mobil|Aktiv"_qs;
    QTest::newRow("merchandise")
        << QByteArray("R_MERC") << u"1¹0"_qs << u"Varer"_qs
        << u"Sortering: %Kode$Varegruppe: %Alle"_qs
        << u"Kode|Navn|Varegruppe|Pris|Pris liten|Halv MVA|Rabatt|Aktiv"_qs;
    QTest::newRow("sales per merchandise")
        << QByteArray("R_SALMERC") << u"1¹1¹3¹20240510¹20240516"_qs << u"Salg pr. vare"_qs
        << u"Periode: %10.05.2024 - 16.05.2024$Avdeling: %SENTRUM$Varegruppe: %PIZZA$Selger: %LISE BERG"_qs
        << u"Varegruppe|Kode|Vare|Str|Antall|Beløp"_qs;
    QTest::newRow("sales per department")
        << QByteArray("R_SALDEP") << u"20240510¹20240516¹2"_qs << u"Salg pr. avdeling"_qs
        << u"Periode: %10.05.2024 - 16.05.2024$Avdeling: %MAJORSTUEN"_qs
        << u"MAJORSTUEN|Ordrer|Varer|Utkjøring|Avrunding|Bestilt|Ekstrarabatt|Sum"_qs;
    QTest::newRow("VAT detailed")
        << QByteArray("R_TAXREP") << u"3¹20240510¹"_qs << u"MVA rapport - detaljert"_qs
        << u"Periode: %10.05.2024 - $Avdeling: %GRØNLAND"_qs
        << u"Dato|Ordre|Betaling|Grunnlag full sats|MVA full sats|Grunnlag halv sats|"
           u"MVA halv sats|Avrunding|Sum"_qs;
    QTest::newRow("VAT summary")
        << QByteArray("R_TAXREPSUM") << u"1¹¹"_qs << u"MVA rapport - sammendrag"_qs
        << u"Periode: % - $Avdeling: %SENTRUM"_qs
        << u"Dato|Ordrer|Grunnlag full sats|MVA full sats|Grunnlag halv sats|MVA halv sats|"
           u"Avrunding|Sum"_qs;
    QTest::newRow("driver statistics")
        << QByteArray("R_DRIVSTAT") << u"20240501¹20240531"_qs << u"Sjåfør-statistikk"_qs
        << u"Periode: %01.05.2024 - 31.05.2024"_qs
        << u"Nr|Sjåfør|Ordrer|Turer|Km t/r|Bestilt|Ekstrarabatt|Sum"_qs;
    QTest::newRow("kilometres") << QByteArray("R_KMLIST") << u"1¹20240510¹20240516"_qs
                                << u"Kilometer liste"_qs
                                << u"Periode: %10.05.2024 - 16.05.2024$Sjåfør: %11 PER OLSEN"_qs
                                << u"Dato|Ut|Inn|Ordre|Adresse|Poststed|Km t/r"_qs;
    QTest::newRow("card transfer")
        << QByteArray("R_CCSEND") << u"20240510¹20240516"_qs << u"Kort-overføring"_qs
        << u"Periode: %10.05.2024 - 16.05.2024"_qs
        << u"Dato|Tid|Ordre|Avdeling|Kort|Utløp|Aut.kode|Beløp"_qs;
}

// Every report opens with its title and information block, then tables whose rows fit their
// format; text lines stand only between tables.
void tst_ServerReports::composesMarkup()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, arguments);
    const Report r = parseReport(report(command, arguments));
    QVERIFY2(r.problem.isEmpty(), qPrintable(r.problem));
    QVERIFY(!r.lines.isEmpty());
    QCOMPARE(r.lines.first(), u"T " + r.title);
    QTEST(r.title, "title");
    QTEST(r.info, "info");
    QVERIFY(!r.tables.isEmpty());
    QTEST(r.tables.first().header.join(u'|'), "header");
}

void tst_ServerReports::refusesOrderTakers_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("arguments");
    for (const char *command : {"R_CUST", "R_DRIV"})
        QTest::newRow(command) << QByteArray(command) << u"0"_qs;
    QTest::newRow("R_MERC") << QByteArray("R_MERC") << u"0¹0"_qs;
    QTest::newRow("R_SALMERC") << QByteArray("R_SALMERC") << u"0¹0¹0¹¹"_qs;
    QTest::newRow("R_SALDEP") << QByteArray("R_SALDEP") << u"¹¹0"_qs;
    for (const char *command : {"R_TAXREP", "R_TAXREPSUM", "R_KMLIST"})
        QTest::newRow(command) << QByteArray(command) << u"1¹¹"_qs;
    for (const char *command : {"R_DRIVSTAT", "R_CCSEND"})
        QTest::newRow(command) << QByteArray(command) << u"¹"_qs;
}

// The reports' menu entries ask for the extended level; an order taker gets only the refusal.
void tst_ServerReports::refusesOrderTakers()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, arguments);
    QCOMPARE(reportAs(m_ord, command, arguments), messageAnswer("Du har ikke tilgang til dette !"));
    QVERIFY(!parseReport(report(command, arguments)).lines.isEmpty());
}

void tst_ServerReports::refusesBadArguments_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QByteArray>("message");
    const auto bad = [](const char *command) -> QByteArray {
        return QByteArray("Feil i parametrene til ") + command + '.';
    };
    QTest::newRow("customers, no such choice") << QByteArray("R_CUST") << u"3"_qs << bad("R_CUST");
    QTest::newRow("customers, two arguments") << QByteArray("R_CUST") << u"0¹0"_qs << bad("R_CUST");
    QTest::newRow("drivers, negative") << QByteArray("R_DRIV") << u"-1"_qs << bad("R_DRIV");
    QTest::newRow("merchandise, group gone")
        << QByteArray("R_MERC") << u"0¹999"_qs << QByteArray("Varegruppen finnes ikke.");
    QTest::newRow("sales, date no date")
        << QByteArray("R_SALMERC") << u"0¹0¹0¹20240230¹20240516"_qs << bad("R_SALMERC");
    QTest::newRow("sales, too few")
        << QByteArray("R_SALMERC") << u"0¹0¹0¹20240510"_qs << bad("R_SALMERC");
    QTest::newRow("sales per department, department gone")
        << QByteArray("R_SALDEP") << u"¹¹99"_qs << QByteArray("Avdelingen finnes ikke.");
    QTest::newRow("sales per department, date with letters")
        << QByteArray("R_SALDEP") << u"2024O510¹¹0"_qs << bad("R_SALDEP");
    QTest::newRow("VAT without department")
        << QByteArray("R_TAXREP") << u"0¹20240510¹20240516"_qs << w(u"Du må velge avdeling");
    QTest::newRow("VAT summary without department")
        << QByteArray("R_TAXREPSUM") << u"¹20240510¹20240516"_qs << w(u"Du må velge avdeling");
    QTest::newRow("kilometres, driver gone")
        << QByteArray("R_KMLIST") << u"999¹¹"_qs << w(u"Sjåføren finnes ikke.");
    QTest::newRow("card transfer, short date")
        << QByteArray("R_CCSEND") << u"2024051¹"_qs << bad("R_CCSEND");
}

void tst_ServerReports::refusesBadArguments()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, arguments);
    QFETCH(QByteArray, message);
    QCOMPARE(report(command, arguments), messageAnswer(message));
}

void tst_ServerReports::listsRegisters_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("count");

    QTest::newRow("companies") << QByteArray("R_CUST") << u"1"_qs << 1
                               << QStringList{u"BYGG OG ANLEGG AS"_qs, u"FJORD REGNSKAP AS"_qs}
                               << u"Antall kunder: 2"_qs;
    QTest::newRow("private customers by name") << QByteArray("R_CUST") << u"2"_qs << 1
                                               << QStringList{u"ANNE-LISE BERG"_qs,
                                                              u"INGRID DAHL"_qs,
                                                              u"KARI OLSEN"_qs,
                                                              u"MOHAMMED ALI"_qs,
                                                              u"PER HANSEN"_qs}
                                               << u"Antall kunder: 5"_qs;
    QTest::newRow("drivers by number")
        << QByteArray("R_DRIV") << u"0"_qs << 0
        << QStringList{u"11"_qs, u"12"_qs, u"21"_qs, u"31"_qs, u"32"_qs}
        << u"Antall sjåfører: 5"_qs;
    QTest::newRow("drivers by name") << QByteArray("R_DRIV") << u"1"_qs << 1
                                     << QStringList{u"AHMED KHAN"_qs,
                                                    u"JONAS BAKKE"_qs,
                                                    u"PER OLSEN"_qs,
                                                    u"SIRI LARSEN"_qs,
                                                    u"TOM EIDE"_qs}
                                     << u"Antall sjåfører: 5"_qs;
    // Codes by their number: 20 before 30, not "3" after "23" as text would have it.
    QTest::newRow("drinks and extras by code")
        << QByteArray("R_MERC") << u"1¹2"_qs << 0
        << QStringList{u"20"_qs, u"21"_qs, u"22"_qs, u"23"_qs} << u"Antall varer: 4"_qs;
    QTest::newRow("every merchandise by code") << QByteArray("R_MERC") << u"1¹0"_qs << 0
                                               << QStringList{u"1"_qs,
                                                              u"2"_qs,
                                                              u"3"_qs,
                                                              u"4"_qs,
                                                              u"5"_qs,
                                                              u"6"_qs,
                                                              u"20"_qs,
                                                              u"21"_qs,
                                                              u"22"_qs,
                                                              u"23"_qs,
                                                              u"30"_qs,
                                                              u"31"_qs}
                                               << u"Antall varer: 12"_qs;
}

void tst_ServerReports::listsRegisters()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, arguments);
    QFETCH(int, column);
    const Report r = parseReport(report(command, arguments));
    QVERIFY2(r.problem.isEmpty(), qPrintable(r.problem));
    QCOMPARE(r.tables.size(), 1);
    QStringList values;
    for (const QStringList &row : r.tables.first().rows)
        values << row.at(column);
    QTEST(values, "values");
    QCOMPARE(r.texts.size(), 1);
    QTEST(r.texts.first(), "count");
}

// A name holding the cell separator or the column separator cannot split its row.
void tst_ServerReports::cleansCellTexts()
{
    const QByteArray saved
        = ask("<a><c>7</c><g>CUST</g><h>0</h><i>"
                  + recordText(55, {{1, "1"}, {2, "55500111"}, {3, "PUNKT\xB7STREK|AS"}}) + "</i>",
              m_adm);
    QVERIFY2(saved.startsWith("<1><2>"), saved.constData());
    const Report r = parseReport(report("R_CUST", u"1"_qs));
    QVERIFY2(r.problem.isEmpty(), qPrintable(r.problem));
    QStringList names;
    for (const QStringList &row : r.tables.first().rows)
        names << row.at(1);
    QVERIFY2(names.contains(u"PUNKT STREK AS"_qs), qPrintable(names.join(u", ")));
}

void tst_ServerReports::salesPerDepartmentAddUp_data()
{
    QTest::addColumn<qint64>("department");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("every department, every day") << qint64(0) << QString() << QString();
    QTest::newRow("every department, two days") << qint64(0) << u"20240511"_qs << u"20240512"_qs;
    QTest::newRow("one department, from a day on") << qint64(3) << u"20240514"_qs << QString();
    QTest::newRow("a period without orders") << qint64(0) << u"20240601"_qs << u"20240630"_qs;
}

// Per department a table of its days with a closing sum; with every department a table of the
// departments' sums. Each sum agrees with the orders.
void tst_ServerReports::salesPerDepartmentAddUp()
{
    QFETCH(qint64, department);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const auto inPeriod = [&](const OrderRow &o) {
        return (from.isEmpty() || o.date >= from) && (to.isEmpty() || o.date <= to)
               && (department == 0 || o.department == department);
    };
    const Report r
        = parseReport(report("R_SALDEP", from + u"¹" + to + u"¹" + QString::number(department)));
    QVERIFY2(r.problem.isEmpty(), qPrintable(r.problem));
    std::map<qint64, std::pair<qint64, qint64>> expected; // department: orders, paid
    qint64 orders = 0, paid = 0, taken = 0, extra = 0;
    for (const OrderRow &o : sold(inPeriod)) {
        auto &e = expected[o.department];
        ++e.first;
        e.second += o.total - o.extraDiscount;
        ++orders;
        paid += o.total - o.extraDiscount;
        taken += o.total;
        extra += o.extraDiscount;
    }
    if (orders == 0) {
        // An empty table starts the page, so that the text is printed.
        QCOMPARE(r.tables.size(), 1);
        QVERIFY(r.tables.first().rows.isEmpty());
        QCOMPARE(r.texts, QStringList{u"Ingen salg i perioden."_qs});
        return;
    }
    const qsizetype departmentTables = qsizetype(expected.size());
    QCOMPARE(r.tables.size(), department == 0 ? departmentTables + 1 : departmentTables);
    qsizetype index = 0;
    for (const auto &[key, e] : expected) {
        const QStringList sum = r.tables.at(index++).lastRow();
        QCOMPARE(sum.at(0), u"Sum"_qs);
        QCOMPARE(sum.at(1), QString::number(e.first));
        QCOMPARE(amountCents(sum.at(7)), e.second);
        // Merchandise, drive charges and rounding make up what was taken.
        QCOMPARE(amountCents(sum.at(2)) + amountCents(sum.at(3)) + amountCents(sum.at(4)),
                 amountCents(sum.at(5)));
    }
    const QStringList all = r.tables.last().lastRow();
    QCOMPARE(all.at(1), QString::number(department == 0 ? orders : expected.begin()->second.first));
    QCOMPARE(amountCents(all.at(5)), taken);
    QCOMPARE(amountCents(all.at(6)), -extra);
    QCOMPARE(amountCents(all.at(7)), paid);
}

void tst_ServerReports::salesPerMerchandiseAddUp_data()
{
    QTest::addColumn<qint64>("department");
    QTest::addColumn<qint64>("group");
    QTest::addColumn<qint64>("user");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("all") << qint64(0) << qint64(0) << qint64(0) << QString() << QString();
    QTest::newRow("one department's pizzas")
        << qint64(2) << qint64(1) << qint64(0) << u"20240510"_qs << u"20240516"_qs;
    QTest::newRow("one seller's drinks on one day")
        << qint64(0) << qint64(2) << qint64(3) << u"20240515"_qs << u"20240515"_qs;
    QTest::newRow("one department, every group")
        << qint64(2) << qint64(0) << qint64(0) << u"20240510"_qs << u"20240516"_qs;
    QTest::newRow("a period without orders")
        << qint64(0) << qint64(0) << qint64(0) << u"20240101"_qs << u"20240131"_qs;
}

// The sum row holds the quantity and the line totals of the orders picked, cancelled orders
// left out; each merchandise and size has one row.
void tst_ServerReports::salesPerMerchandiseAddUp()
{
    QFETCH(qint64, department);
    QFETCH(qint64, group);
    QFETCH(qint64, user);
    QFETCH(QString, from);
    QFETCH(QString, to);
    std::set<qint64> picked;
    for (const OrderRow &o : sold([&](const OrderRow &o) {
             return (from.isEmpty() || o.date >= from) && (to.isEmpty() || o.date <= to)
                    && (department == 0 || o.department == department)
                    && (user == 0 || o.user == user);
         }))
        picked.insert(o.key);
    double quantity = 0;
    qint64 amount = 0;
    for (const LineRow &l : std::as_const(m_lines)) {
        if (picked.count(l.order) && (group == 0 || l.group == group)) {
            quantity += l.quantity;
            amount += l.amount;
        }
    }
    const QStringList arguments
        = {QString::number(department), QString::number(group), QString::number(user), from, to};
    const Report r = parseReport(report("R_SALMERC", arguments.join(u'¹')));
    QVERIFY2(r.problem.isEmpty(), qPrintable(r.problem));
    QCOMPARE(r.tables.size(), 1);
    const Table &t = r.tables.first();
    // Over every group the customers' discount and what is left follow the sum; what is left
    // is the merchandise of the sales per department (which knows no seller).
    const qsizetype after = group == 0 ? 2 : 0;
    QVERIFY(t.rows.size() > after);
    const qsizetype sumAt = t.rows.size() - 1 - after;
    const QStringList sum = t.rows.at(sumAt);
    QCOMPARE(sum.at(0), u"Sum"_qs);
    QCOMPARE(sum.at(4), QString::number(qint64(quantity)));
    QCOMPARE(amountCents(sum.at(5)), amount);
    if (group == 0) {
        const QStringList discount = t.rows.at(sumAt + 1);
        const QStringList left = t.lastRow();
        QCOMPARE(discount.at(0), u"Kunderabatt"_qs);
        QCOMPARE(left.at(0), u"Sum etter rabatt"_qs);
        QCOMPARE(amountCents(left.at(5)), amount + amountCents(discount.at(5)));
        QVERIFY(user == 0);
        const Report byDepartment = parseReport(
            report("R_SALDEP", from + u"¹" + to + u"¹" + QString::number(department)));
        const QStringList goods = byDepartment.tables.last().lastRow();
        QCOMPARE(amountCents(left.at(5)), goods.isEmpty() ? 0 : amountCents(goods.at(2)));
    }
    std::set<QString> seen;
    qint64 rows = 0;
    for (qsizetype i = 0; i < sumAt; ++i) {
        QVERIFY2(seen.insert(t.rows[i].at(1) + u'/' + t.rows[i].at(3)).second,
                 qPrintable(t.rows[i].join(u'|')));
        rows += amountCents(t.rows[i].at(5));
    }
    QCOMPARE(rows, amount);
}

void tst_ServerReports::taxReportsAddUp_data()
{
    QTest::addColumn<qint64>("department");
    for (qint64 d : {1, 2, 3})
        QTest::addRow("department %lld", d) << d;
}

// Both VAT reports of a department come to what its customers paid; the detailed one has a row
// per order, and in each row the amounts without VAT, the VAT and the rounding make the sum.
void tst_ServerReports::taxReportsAddUp()
{
    QFETCH(qint64, department);
    const QList<OrderRow> orders
        = sold([&](const OrderRow &o) { return o.department == department; });
    qint64 paid = 0;
    for (const OrderRow &o : orders)
        paid += o.total - o.extraDiscount;

    const QString arguments = QString::number(department) + u"¹20240510¹20240516";
    const Report detailed = parseReport(report("R_TAXREP", arguments));
    QVERIFY2(detailed.problem.isEmpty(), qPrintable(detailed.problem));
    QCOMPARE(detailed.lines.at(1), u"Z LANDSCAPE"_qs);
    const Table &t = detailed.tables.first();
    QCOMPARE(t.rows.size(), orders.size() + 1);
    for (const QStringList &row : t.rows) {
        qint64 parts = 0;
        for (int c = 3; c <= 7; ++c)
            parts += amountCents(row.at(c));
        QCOMPARE(parts, amountCents(row.at(8)));
    }
    QCOMPARE(t.lastRow().at(1), QString::number(orders.size()));
    QCOMPARE(amountCents(t.lastRow().at(8)), paid);

    const Report summary = parseReport(report("R_TAXREPSUM", arguments));
    QVERIFY2(summary.problem.isEmpty(), qPrintable(summary.problem));
    QCOMPARE(summary.tables.size(), 2);
    const QStringList days = summary.tables.at(0).lastRow();
    QCOMPARE(days.at(1), QString::number(orders.size()));
    QCOMPARE(amountCents(days.at(7)), paid);
    // The rates: 25 % and 15 %, whose sums and the rounding make what was paid.
    const Table &rates = summary.tables.at(1);
    QCOMPARE(rates.rows.size(), 3);
    QCOMPARE(rates.rows.at(0).at(0), u"15 %"_qs);
    QCOMPARE(rates.rows.at(1).at(0), u"25 %"_qs);
    QCOMPARE(amountCents(rates.lastRow().at(3)) + amountCents(days.at(6)), paid);
    QCOMPARE(summary.texts.size(), 1);
    QVERIFY2(summary.texts.first().endsWith(u"Sum innbetalt: " + t.lastRow().at(8)),
             qPrintable(summary.texts.first()));
}

// The statistics count each driver's deliveries, take-out and cancelled orders left out, and
// what they came to; the kilometre list has a row per delivery of the driver.
void tst_ServerReports::driverReportsAddUp()
{
    const QList<OrderRow> delivered
        = sold([](const OrderRow &o) { return o.driver > 0 && !o.takeOut; });
    std::map<qint64, int> perDriver;
    qint64 paid = 0;
    for (const OrderRow &o : delivered) {
        ++perDriver[o.driver];
        paid += o.total - o.extraDiscount;
    }
    const Report stats = parseReport(report("R_DRIVSTAT", u"¹"_qs));
    QVERIFY2(stats.problem.isEmpty(), qPrintable(stats.problem));
    const Table &t = stats.tables.first();
    QCOMPARE(t.rows.size(), qsizetype(perDriver.size()) + 1);
    QCOMPARE(t.lastRow().at(2), QString::number(delivered.size()));
    QCOMPARE(amountCents(t.lastRow().at(7)), paid);
    // Drivers by number; PER OLSEN is driver 1.
    QCOMPARE(t.rows.first().at(0), u"11"_qs);
    QCOMPARE(t.rows.first().at(2), QString::number(perDriver[1]));
    for (qsizetype i = 0; i + 1 < t.rows.size(); ++i)
        QVERIFY(t.rows[i].at(3).toInt() <= t.rows[i].at(2).toInt()); // trips <= orders

    const Report km = parseReport(report("R_KMLIST", u"1¹¹"_qs));
    QVERIFY2(km.problem.isEmpty(), qPrintable(km.problem));
    const Table &k = km.tables.first();
    QCOMPARE(k.rows.size(), qsizetype(perDriver[1]) + 1);
    QCOMPARE(k.lastRow().at(3), QString::number(perDriver[1]));
    // The demo's streets of department 1 are 1 to 2 km away: 2 to 4 km there and back.
    double sum = 0;
    for (qsizetype i = 0; i + 1 < k.rows.size(); ++i) {
        const double there = QString(k.rows[i].at(6)).replace(u',', u'.').toDouble();
        QVERIFY2(there >= 2 && there <= 4, qPrintable(k.rows[i].join(u'|')));
        sum += there;
    }
    QCOMPARE(QString(k.lastRow().at(6)).replace(u',', u'.').toDouble(), sum);
}

// The card transfer lists the card payments not cancelled with what the card was charged, and
// shows no card number but its last four digits.
void tst_ServerReports::cardTransferAddsUpAndHidesNumbers()
{
    const QList<OrderRow> cards = sold([](const OrderRow &o) { return o.payment == 2; });
    QVERIFY(!cards.isEmpty());
    qint64 charged = 0;
    for (const OrderRow &o : cards)
        charged += o.total - o.extraDiscount;
    const QByteArray answer = report("R_CCSEND", u"20240510¹20240516"_qs);
    for (const OrderRow &o : cards)
        QVERIFY2(!answer.contains(o.card.toLatin1()), qPrintable(o.card));
    const Report r = parseReport(answer);
    QVERIFY2(r.problem.isEmpty(), qPrintable(r.problem));
    const Table &t = r.tables.first();
    QCOMPARE(t.rows.size(), cards.size() + 1);
    static const QRegularExpression lastFour(QStringLiteral("^\\*\\*\\*\\* \\d{4}$"));
    for (qsizetype i = 0; i < cards.size(); ++i)
        QVERIFY2(lastFour.match(t.rows[i].at(4)).hasMatch(), qPrintable(t.rows[i].at(4)));
    QCOMPARE(t.rows.first().at(4), u"**** "_qs + cards.first().card.right(4));
    QCOMPARE(t.lastRow().at(2), QString::number(cards.size()));
    QCOMPARE(amountCents(t.lastRow().at(7)), charged);
}

// The history hands out order numbers in time order, and the counter goes on after them.
void tst_ServerReports::newOrdersFollowTheHistory()
{
    qint64 last = 0;
    QString lastDate;
    for (const OrderRow &o : std::as_const(m_orders)) {
        QVERIFY2(o.number > last && o.date >= lastDate, qPrintable(QString::number(o.number)));
        last = o.number;
        lastDate = o.date;
    }
    QCOMPARE(last, qint64(m_orders.size()));
    const QByteArray saved = ask(
        "<a><c>7</c><g>ORDERS</g><h>0</h><i>" + recordText(67, {{11, "UTV"}}) + "</i>", m_utv);
    QVERIFY2(saved.startsWith("<1><2>"), saved.constData());
    const QByteArray key = saved.mid(6, saved.indexOf("</2>") - 6);
    QCOMPARE(fetch("ORDERS", key.toLongLong()).at(2), QString::number(last + 1));
}

// The VAT reports of a shop with a few orders of today against base and VAT worked out in the
// test: full and half rate, an order discount, a drive charge, a rounding and extra discounts,
// so that swapped rates, a base before the extra discount or VAT on the rounding show.
void tst_ServerReports::taxReportsSplitByRate()
{
    const auto created = [this](const QByteArray &table, const QByteArray &text) {
        const QByteArrayList keys
            = rowsOf(ask("<a><c>7</c><g>" + table + "</g><h>0</h><i>" + text + "</i>", m_adm));
        return keys.size() == 1 ? keys.first() : QByteArray();
    };
    const QByteArray department = created("DEPA", recordText(18, {{1, "9"}, {2, "MVA+TEST"}}));
    QVERIFY(!department.isEmpty());
    // 250 at the full rate and 100 at the half, 20 % off, then 28 off at the drive-back; a
    // delivery with a drive charge and a rounding; one at the half rate only, 10 off.
    const TaxCase orders[] = {{20000, 8000, 0, 20, 7000, 0, 2800},
                              {7990, 4550, 4900, 0, 0, 60, 0},
                              {0, 9900, 0, 0, 0, 100, 1000}};
    TaxShown all;
    for (const TaxCase &o : orders) {
        const QByteArray key = created("ORDERS",
                                       recordText(67,
                                                  {{11, "UTV"},
                                                   {35, kroner(o.full)},
                                                   {36, kroner(o.half)},
                                                   {38, o.driveCharge == 0 ? "T" : "F"},
                                                   {39, kroner(o.driveCharge)},
                                                   {41, QByteArray::number(o.discountPercent)},
                                                   {42, kroner(o.discount)},
                                                   {43, kroner(o.rounding)},
                                                   {44, kroner(o.total())},
                                                   {48, "1"}}));
        QVERIFY(!key.isEmpty());
        QCOMPARE(ask("<a><c>7</c><g>ORDERS</g><h>" + key + "</h><i>"
                         + recordText(67, {{32, department}}) + "</i>",
                     m_adm),
                 QByteArray("<1></1>!+!+!+"));
        if (o.extraDiscount != 0)
            QCOMPARE(ask("<a><c>5</c><d>XDISC</d><e>" + key + Sep
                             + QByteArray::number(o.extraDiscount / 100) + "</e>",
                         m_utv),
                     value("T"));
        all.add(taxShown(o));
    }
    const QString arguments = QString::fromLatin1(department) + u"¹20240517¹20240517";

    const Report detailed = parseReport(report("R_TAXREP", arguments));
    QVERIFY2(detailed.problem.isEmpty(), qPrintable(detailed.problem));
    const Table &t = detailed.tables.first();
    QCOMPARE(t.rows.size(), qsizetype(std::size(orders)) + 1);
    for (qsizetype i = 0; i < qsizetype(std::size(orders)); ++i)
        QCOMPARE(amountsOf(t.rows.at(i), 3, 6), taxShown(orders[i]).cells());
    QCOMPARE(amountsOf(t.lastRow(), 3, 6), all.cells());

    const Report summary = parseReport(report("R_TAXREPSUM", arguments));
    QVERIFY2(summary.problem.isEmpty(), qPrintable(summary.problem));
    QCOMPARE(summary.tables.size(), 2);
    const Table &days = summary.tables.at(0);
    QCOMPARE(days.rows.size(), 2);
    QCOMPARE(amountsOf(days.rows.at(0), 2, 6), all.cells());
    QCOMPARE(amountsOf(days.lastRow(), 2, 6), all.cells());
    const Table &rates = summary.tables.at(1);
    QCOMPARE(rates.rows.size(), 3);
    QCOMPARE(rates.rows.at(0).at(0), u"15 %"_qs);
    QCOMPARE(amountsOf(rates.rows.at(0), 1, 3),
             QList<qint64>({all.netHalf, all.vatHalf, all.netHalf + all.vatHalf}));
    QCOMPARE(rates.rows.at(1).at(0), u"25 %"_qs);
    QCOMPARE(amountsOf(rates.rows.at(1), 1, 3),
             QList<qint64>({all.netFull, all.vatFull, all.netFull + all.vatFull}));
    QCOMPARE(amountsOf(rates.lastRow(), 1, 3),
             QList<qint64>(
                 {all.netFull + all.netHalf, all.vatFull + all.vatHalf, all.sum - all.rounding}));
    QCOMPARE(summary.texts, QStringList{u"Avrunding: 1,60   Sum innbetalt: 517,00"_qs});
}

QTEST_GUILESS_MAIN(tst_ServerReports)
#include "tst_ServerReports.moc"
