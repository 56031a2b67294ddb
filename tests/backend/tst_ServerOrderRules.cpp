// What record saves and DELETERECORD may do to an order and its lines, on the real server: once
// the driver settlement has counted an order, or an invoice has charged it, only its remarks may
// change, whatever fields a save carries, and its lines stay as they are; an order, or a line of
// one, that the clean-up would keep cannot be deleted by key either. Refusals change nothing and
// leave no audit row; order entry and the shop's own commands go on as before. The same test is
// built a second time to run on PostgreSQL (BRX_ON_POSTGRES).
#include "CompanyServer.h"
#include "PrivatePostgres.h"
#include "ServerProcess.h"
#include "WireHelpers.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTest>

#include <map>
#include <set>

namespace {

const QByteArray Sep = "\xB9";
const QByteArray Done = "<1></1>!+!+!+";

QByteArray refused(const char16_t *text)
{
    return messageAnswer(w(text));
}

const QByteArray Settled = refused(u"Endring er ikke tillatt etter ansattoppgjør");
const QByteArray AlreadyCancelled = refused(u"Denne bestillingen er allerede annulert !");

// The fields of ORDERS in the order of the record text, NUMKEY first: name, and N for a number
// or T for a text. The server fills the fields marked S itself and ignores them in a save.
struct OrderField
{
    const char *name;
    char type;
    bool serverSet = false;
};
const OrderField OrderFields[] = {
    {"NUMKEY", 'N'},
    {"INVOKEY", 'N', true},
    {"NUMBER", 'N', true},
    {"PREORDER", 'T'},
    {"PREDAT", 'T'},
    {"PRETIM", 'T'},
    {"ORDDATE", 'T', true},
    {"ORDTIME", 'T', true},
    {"DRIVTIME", 'T'},
    {"DELTIME", 'T'},
    {"USERKEY", 'N'},
    {"USERID", 'T'},
    {"DRIVKEY", 'N'},
    {"DRIVNO", 'N'},
    {"CUSTKEY", 'N'},
    {"NEWDELADR", 'T'},
    {"CUSTID", 'T'},
    {"DEL_CUSTNAME", 'T'},
    {"DEL_NAME", 'T'},
    {"DEL_STREET", 'T'},
    {"DEL_HOUSENO", 'T'},
    {"DEL_ENTRANCE", 'T'},
    {"DEL_FLOOR", 'T'},
    {"DEL_POSTCODE", 'T'},
    {"DEL_CITY", 'T'},
    {"DEL_MAPREF", 'T'},
    {"DEL_REFPER", 'T'},
    {"DEL_REFTEL", 'T'},
    {"DEL_REMARK1", 'T'},
    {"DEL_REMARK2", 'T'},
    {"DEL_DATE", 'T'},
    {"ACC_DATE", 'T'},
    {"DEPAKEY", 'N'},
    {"TAXPER_F", 'N', true},
    {"TAXPER_H", 'N', true},
    {"MERCAMT_F", 'N'},
    {"MERCAMT_H", 'N'},
    {"ADDORDER", 'T'},
    {"TAKEOUT", 'T'},
    {"DRIVCHG", 'N'},
    {"DRIVCHG_HT", 'T', true},
    {"DISCPER", 'N'},
    {"DISCAMT", 'N'},
    {"ROUNDAMT", 'N'},
    {"TOTAMT", 'N'},
    {"NETAMT_F", 'N', true},
    {"NETAMT_H", 'N', true},
    {"LINEDISC", 'T'},
    {"PAYTYPE", 'N'},
    {"CCNO", 'T'},
    {"CCEXP", 'T'},
    {"CCAUT", 'T'},
    {"CCEXPORT", 'N'},
    {"XDISCOUNT", 'N'},
    {"XCUPON", 'N'},
    {"NETAFTXDISC_F", 'N'},
    {"NETAFTXDISC_H", 'N'},
    {"ORD_REMARK1", 'T'},
    {"ORD_REMARK2", 'T'},
    {"SRV_STATUS", 'N'},
    {"ORD_STATUS", 'N', true},
    {"CANCELED", 'T'},
    {"ZDRIV", 'N'},
    {"ZDEPA", 'N'},
    {"SENDT2PD", 'T'},
    {"DEPACANCELED", 'T'},
    {"RUNNO", 'N'},
};
constexpr int OrderFieldCount = 67;
static_assert(std::size(OrderFields) == OrderFieldCount);

// What a settled or invoiced order still lets a record save change.
const std::set<QByteArray> OpenOnSettled
    = {"DEL_REMARK1", "DEL_REMARK2", "ORD_REMARK1", "ORD_REMARK2"};

int position(const QByteArray &name)
{
    for (int i = 0; i < OrderFieldCount; ++i) {
        if (name == OrderFields[i].name)
            return i;
    }
    QTest::qFail(QByteArray("no field " + name).constData(), __FILE__, __LINE__);
    return 1;
}

// The value a save gives a field, unlike any the order is made with.
QByteArray newValue(const OrderField &f)
{
    return f.name == QByteArrayView("CANCELED") ? "F" : f.type == 'N' ? "7" : "NY";
}

// The values of a fetched record, NUMKEY first.
QByteArrayList recordValues(const QByteArray &answer)
{
    const qsizetype start = answer.indexOf("<5>");
    const qsizetype end = answer.indexOf("</5>");
    if (start < 0 || end < start)
        return {"no record: " + answer};
    QByteArrayList values = answer.mid(start + 3, end - start - 3).split('\xB9');
    values.removeLast(); // each value ends with the separator
    return values;
}

// A line of an order as order entry sends it.
QByteArray lineText(const QByteArray &order, const QByteArray &lineNo, const QByteArray &name)
{
    return recordText(13,
                      {{1, lineNo},
                       {2, order},
                       {3, "1"},
                       {4, "1"},
                       {6, name},
                       {7, "50"},
                       {8, "2"},
                       {9, "\xB3"},
                       {10, "100"},
                       {11, "F"},
                       {12, "1"}});
}

// The kinds of record save of ORDERS the table tries with every field.
enum SaveKind { FieldAlone, WithCanceledF, WithRemark };

} // namespace

class tst_ServerOrderRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void savesOfOrders_data();
    void savesOfOrders();
    void wholeRecordSave_data();
    void wholeRecordSave();
    void savesOfLines_data();
    void savesOfLines();
    void deletesByKey_data();
    void deletesByKey();
    void orderThroughItsLife();
    void auditKeepsWhatWasDone();

private:
    QByteArray ask(const QByteArray &request) { return m_server.ask(request + m_boss.tail()); }
    QByteArray save(const QByteArray &table, const QByteArray &key, const QByteArray &text)
    {
        return ask("<a><c>7</c><g>" + table + "</g><h>" + key + "</h><i>" + text + "</i>");
    }
    QByteArray fetch(const QByteArray &table, const QByteArray &key)
    {
        return ask("<a><c>6</c><g>" + table + "</g><h>" + key + "</h><i></i>");
    }
    QByteArray askValue(const QByteArray &command, const QByteArray &parameters)
    {
        return ask("<a><c>5</c><d>" + command + "</d>" + parameter(parameters));
    }
    QByteArray deleteRecord(const QByteArray &table, const QByteArray &key)
    {
        return askValue("DELETERECORD", table + Sep + key);
    }
    bool operatorSql(const QString &statement) { return m_company.operatorSql(statement); }
    // Rows read beside the server, as an operator would: each row's values joined by "|".
    QStringList select(const QString &statement);
    // The lines of an order, as key and name.
    QStringList lines(const QByteArray &order)
    {
        return select(u"SELECT \"NUMKEY\", \"NAME\" FROM \"ORDELIN\" WHERE \"ORDEKEY\" = "
                      + QString::fromLatin1(order) + u" ORDER BY \"NUMKEY\"");
    }
    // Makes an order through order entry, with two lines, then puts it in the state the words
    // describe: "taken", "out", "back", "driverSettled", "shopSettled" (statuses 0 to 4, 0 when
    // none is given), "cancelled", "account" (paid on account), "openInvoice", "paidInvoice",
    // "creditedInvoice", "zdriv=N" and "zdepa=N" (its settlements, made along with it).
    QByteArray makeOrder(const QString &description);
    bool settlementExists(const QString &settlement);
    int auditRowCount();

    ServerStore m_store{OnPostgres};
    CompanyServer m_company{m_store, "2500", CompanyServer::Now, {QStringLiteral("--quiet")}};
    ServerProcess &m_server = m_company.server();
    const QStringList &m_arguments = m_company.arguments();
    Login &m_boss = m_company.boss();
    QByteArray m_shop;
    std::set<QString> m_settlements; // made for the current case
};

QStringList tst_ServerOrderRules::select(const QString &statement)
{
    return selectCompanySql(m_server, m_arguments, QStringLiteral("2500"), statement);
}

QByteArray tst_ServerOrderRules::makeOrder(const QString &description)
{
    // Every field the client may write gets a value, so that a change of any shows.
    std::map<int, QByteArray> values;
    for (int i = 1; i < OrderFieldCount; ++i) {
        if (!OrderFields[i].serverSet)
            values[i] = OrderFields[i].type == 'N' ? "2" : "GML";
    }
    values[position("DRIVKEY")] = "1";
    values[position("CUSTKEY")] = "1";
    values[position("DEPAKEY")] = m_shop;
    values[position("MERCAMT_F")] = "200";
    values[position("TOTAMT")] = "200";
    values[position("PAYTYPE")] = "1";
    values[position("CANCELED")] = "F";
    values[position("ZDRIV")] = "\xB3";
    values[position("ZDEPA")] = "\xB3";
    const QByteArray key = m_company.create("ORDERS", recordText(OrderFieldCount, values));
    m_company.create("ORDELIN", lineText(key, "1", "PIZZA"));
    m_company.create("ORDELIN", lineText(key, "2", "COLA"));

    int status = 0;
    QString set;
    const std::map<QString, int> statuses = {{QStringLiteral("taken"), 0},
                                             {QStringLiteral("out"), 1},
                                             {QStringLiteral("back"), 2},
                                             {QStringLiteral("driverSettled"), 3},
                                             {QStringLiteral("shopSettled"), 4}};
    QString invoice;
    for (const QString &word : description.split(u' ', Qt::SkipEmptyParts)) {
        if (const auto it = statuses.find(word); it != statuses.end())
            status = it->second;
        else if (word == u"cancelled")
            set += u", \"CANCELED\" = 'T'";
        else if (word == u"account")
            set += u", \"PAYTYPE\" = 3";
        else if (word.endsWith(u"Invoice"))
            invoice = word;
        else if (word.startsWith(u"zdriv=") || word.startsWith(u"zdepa=")) {
            const QString number = word.mid(6);
            const bool driver = word.startsWith(u"zdriv");
            set += (driver ? u", \"ZDRIV\" = " : u", \"ZDEPA\" = ") + number;
            const QString name = (driver ? u"EMPZ " : u"DEPAZ ") + number;
            if (m_settlements.insert(name).second) {
                if (!operatorSql(QStringLiteral("INSERT INTO settlements (kind, number, depa_key,"
                                                " driv_key, at, user_id) VALUES ('%1', %2, %3,"
                                                " %4, '20240510 23:00:00', 'BOSS')")
                                     .arg(driver ? QStringLiteral("EMPZ") : QStringLiteral("DEPAZ"),
                                          number,
                                          QString::fromLatin1(m_shop),
                                          driver ? QStringLiteral("1") : QStringLiteral("0"))))
                    QTest::qFail("no settlement", __FILE__, __LINE__);
            }
        } else {
            QTest::qFail(qPrintable(u"unknown word " + word), __FILE__, __LINE__);
        }
    }
    if (!invoice.isEmpty()) {
        // An invoice of 200 kroner has the order's key with 100 added as its key and number; a
        // credit note has 1000 added.
        const QString invoiceKey = QString::number(key.toInt() + 100);
        bool made = operatorSql(QStringLiteral("INSERT INTO invoices (invokey, number, kind,"
                                               " custkey, custname, invo_date, due_date,"
                                               " amount_ore, made_by, made_at) VALUES (%1, %1,"
                                               " 'I', 1, 'KUNDE', '20240511', '20240525', 20000,"
                                               " 'BOSS', '20240511 12:00:00')")
                                    .arg(invoiceKey));
        if (invoice == u"paidInvoice")
            made = made
                   && operatorSql(QStringLiteral("INSERT INTO invoice_payments (invokey,"
                                                 " pay_date, amount_ore, user_id, at) VALUES (%1,"
                                                 " '20240512', 20000, 'BOSS',"
                                                 " '20240512 12:00:00')")
                                      .arg(invoiceKey));
        if (invoice == u"creditedInvoice")
            made = made
                   && operatorSql(QStringLiteral("INSERT INTO invoices (invokey, number, kind,"
                                                 " custkey, custname, invo_date, due_date,"
                                                 " amount_ore, credits, made_by, made_at) VALUES"
                                                 " (%1, %1, 'C', 1, 'KUNDE', '20240512',"
                                                 " '20240512', -20000, %2, 'BOSS',"
                                                 " '20240512 12:00:00')")
                                      .arg(key.toInt() + 1000)
                                      .arg(invoiceKey));
        if (!made)
            QTest::qFail("no invoice", __FILE__, __LINE__);
        set += u", \"INVOKEY\" = " + invoiceKey;
    }
    if (!operatorSql(u"UPDATE \"ORDERS\" SET \"ORD_STATUS\" = " + QString::number(status) + set
                     + u" WHERE \"NUMKEY\" = " + QString::fromLatin1(key)))
        QTest::qFail("no state", __FILE__, __LINE__);
    return key;
}

bool tst_ServerOrderRules::settlementExists(const QString &settlement)
{
    const QStringList parts = settlement.split(u' ');
    const QByteArray command = parts[0] == u"EMPZ" ? "PRINTEMPZ" : "PRINTDEPAZ";
    return !ask("<a><c>4</c><d>" + command + "</d><e>" + parts[1].toLatin1() + Sep + "SHOW</e>")
                .contains("<4>");
}

// The rows of the audit log of the day: the data lines of its report.
int tst_ServerOrderRules::auditRowCount()
{
    return int(ask("<a><c>8</c><d>R_AUDIT</d><e>20240517" + Sep + "20240517</e>").count("<7>D "));
}

void tst_ServerOrderRules::initTestCase()
{
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_company.start(), qPrintable(m_company.error()));
    m_shop = m_company.create("DEPA", recordText(18, {{1, "1"}, {2, "SENTRUM"}}));
    QCOMPARE(m_company.create("DRIV", recordText(9, {{1, "11"}, {2, "PER+OLSEN"}, {8, "T"}})), "1");
    QCOMPARE(
        m_company.create("CUST", recordText(55, {{1, "1"}, {2, "22446688"}, {3, "PER+HANSEN"}})),
        "1");
    QCOMPARE(m_company.create("MGROUP", recordText(2, {{1, "PIZZA"}})), "1");
    QCOMPARE(
        m_company.create(
            "MERC", recordText(19, {{1, "1"}, {2, "MARGARITA"}, {3, "50"}, {5, "F"}, {7, "1"}})),
        "1");
}

void tst_ServerOrderRules::init()
{
    for (const char *table :
         {"\"ORDELIN\"", "\"ORDERS\"", "invoice_payments", "invoices", "settlements"})
        QVERIFY(operatorSql(u"DELETE FROM " + QString::fromLatin1(table)));
    m_settlements.clear();
}

void tst_ServerOrderRules::savesOfOrders_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("closed"); // settled or invoiced
    const QList<std::pair<const char *, bool>> states = {
        {"taken", false},
        {"out", false},
        {"back", false},
        {"driverSettled zdriv=5", true},
        {"shopSettled zdriv=5 zdepa=6", true},
        {"shopSettled account paidInvoice", true},
        {"back account openInvoice", true},
        {"cancelled", false},
        {"cancelled driverSettled", true},
    };
    const QList<std::pair<const char *, SaveKind>> kinds = {
        {"alone", FieldAlone},
        {"with CANCELED F", WithCanceledF},
        {"with a remark", WithRemark},
    };
    for (const auto &[state, closed] : states) {
        for (const auto &[name, kind] : kinds)
            QTest::addRow("%s, %s", state, name)
                << QString::fromLatin1(state) << int(kind) << closed;
    }
}

// Each field of the order in turn, with the same order: a refused save leaves the whole record
// as it was, an allowed one changes exactly the fields it carries (the server's own fields
// never).
void tst_ServerOrderRules::savesOfOrders()
{
    QFETCH(QString, state);
    QFETCH(int, kind);
    QFETCH(bool, closed);
    const bool cancelled = state.contains(u"cancelled");
    const QByteArray key = makeOrder(state);
    QByteArrayList expected = recordValues(fetch("ORDERS", key));
    QCOMPARE(expected.size(), OrderFieldCount);
    for (int i = 1; i < OrderFieldCount; ++i) {
        const OrderField &field = OrderFields[i];
        std::map<int, QByteArray> values{{i, newValue(field)}};
        if (kind == WithCanceledF)
            values.emplace(position("CANCELED"), "F");
        if (kind == WithRemark)
            values.emplace(position(field.name == QByteArrayView("ORD_REMARK1") ? "ORD_REMARK2"
                                                                                : "ORD_REMARK1"),
                           "MED");
        QByteArray answer = Done;
        bool carriesClosed = false;
        for (const auto &[at, value] : values)
            carriesClosed
                = carriesClosed
                  || (!OrderFields[at].serverSet && !OpenOnSettled.contains(OrderFields[at].name));
        if (cancelled && values.contains(position("CANCELED")))
            answer = AlreadyCancelled;
        else if (closed && carriesClosed)
            answer = Settled;
        const QByteArray what = QByteArray(field.name) + " in " + state.toLatin1();
        QVERIFY2(save("ORDERS", key, recordText(OrderFieldCount, values)) == answer,
                 what.constData());
        const QByteArrayList stored = recordValues(fetch("ORDERS", key));
        if (answer == Done) {
            for (const auto &[at, value] : values) {
                if (!OrderFields[at].serverSet)
                    expected[at] = value;
            }
            // The server works the amounts without VAT out again after every save.
            for (const QByteArray net : {"NETAMT_F", "NETAMT_H"})
                expected[position(net)] = stored.value(position(net));
        }
        for (int f = 0; f < OrderFieldCount; ++f)
            QVERIFY2(stored.value(f) == expected.value(f),
                     QByteArray(what + ": " + OrderFields[f].name + " is " + stored.value(f)
                                + ", not " + expected.value(f))
                         .constData());
    }
    QCOMPARE(lines(key).size(), 2);
}

void tst_ServerOrderRules::wholeRecordSave_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("back") << QStringLiteral("back") << Done;
    QTest::newRow("settled with the driver") << QStringLiteral("driverSettled") << Settled;
    QTest::newRow("settled with the shop") << QStringLiteral("shopSettled") << Settled;
    QTest::newRow("invoiced") << QStringLiteral("shopSettled account openInvoice") << Settled;
}

// A save that sends every field, as a window that edits the whole order would, with the stored
// values but one.
void tst_ServerOrderRules::wholeRecordSave()
{
    QFETCH(QString, state);
    QFETCH(QByteArray, answer);
    const QByteArray key = makeOrder(state);
    const QByteArray before = fetch("ORDERS", key);
    const QByteArrayList stored = recordValues(before);
    std::map<int, QByteArray> values;
    for (int i = 1; i < OrderFieldCount; ++i)
        values[i] = stored.value(i).isEmpty() ? QByteArray("\xB3") : stored.value(i);
    values[position("ORD_REMARK1")] = "MED";
    values[position("TOTAMT")] = "150";
    QCOMPARE(save("ORDERS", key, recordText(OrderFieldCount, values)), answer);
    if (answer != Done)
        QCOMPARE(fetch("ORDERS", key), before);
    else
        QCOMPARE(recordValues(fetch("ORDERS", key)).value(position("TOTAMT")), "150");
}

void tst_ServerOrderRules::savesOfLines_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("closed");
    QTest::newRow("taken") << QStringLiteral("taken") << false;
    QTest::newRow("back") << QStringLiteral("back") << false;
    QTest::newRow("cancelled") << QStringLiteral("cancelled") << false;
    QTest::newRow("settled with the driver") << QStringLiteral("driverSettled") << true;
    QTest::newRow("settled with the shop") << QStringLiteral("shopSettled") << true;
    QTest::newRow("on an invoice") << QStringLiteral("shopSettled account openInvoice") << true;
    QTest::newRow("on an invoice before its settlement")
        << QStringLiteral("back account openInvoice") << true;
}

// A new line, a changed line, a line moved away and a line moved in: on a settled or invoiced
// order each is refused and both orders keep their lines as they were.
void tst_ServerOrderRules::savesOfLines()
{
    QFETCH(QString, state);
    QFETCH(bool, closed);
    const QByteArray key = makeOrder(state);
    const QByteArray other = makeOrder(QStringLiteral("taken"));
    const QStringList before = lines(key);
    const QStringList otherBefore = lines(other);
    QCOMPARE(before.size(), 2);
    const QByteArray first = before[0].section(u'|', 0, 0).toLatin1();
    const QByteArray second = before[1].section(u'|', 0, 0).toLatin1();
    const QByteArray otherFirst = otherBefore[0].section(u'|', 0, 0).toLatin1();

    const QByteArray added = save("ORDELIN", "0", lineText(key, "3", "SALAT"));
    const QByteArray changed = save("ORDELIN", first, recordText(13, {{6, "ENDRET"}}));
    const QByteArray movedAway = save("ORDELIN", second, recordText(13, {{2, other}}));
    const QByteArray movedIn = save("ORDELIN", otherFirst, recordText(13, {{2, key}}));
    if (closed) {
        QCOMPARE(added, Settled);
        QCOMPARE(changed, Settled);
        QCOMPARE(movedAway, Settled);
        QCOMPARE(movedIn, Settled);
        QCOMPARE(lines(key), before);
        QCOMPARE(lines(other), otherBefore);
    } else {
        QVERIFY2(added.startsWith("<1><2>"), added.constData());
        QCOMPARE(changed, Done);
        QCOMPARE(movedAway, Done);
        QCOMPARE(movedIn, Done);
        const QString addedKey = QString::fromLatin1(rowsOf(added).value(0));
        const QString key1 = QString::fromLatin1(first);
        QCOMPARE(lines(key),
                 (QStringList{key1 + QStringLiteral("|ENDRET"),
                              QString::fromLatin1(otherFirst) + QStringLiteral("|PIZZA"),
                              addedKey + QStringLiteral("|SALAT")}));
        QCOMPARE(
            lines(other),
            (QStringList{QString::fromLatin1(second) + QStringLiteral("|COLA"), otherBefore[1]}));
    }
}

void tst_ServerOrderRules::deletesByKey_data()
{
    QTest::addColumn<QStringList>("orders"); // the first is the one deleted, or whose line is
    QTest::addColumn<bool>("line");          // a line of it instead of the order
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("deleted");

    const auto kept = [](const char16_t *why, bool line) {
        const QString text = (line ? QStringLiteral("Linjen kan ikke slettes fordi bestillingen ")
                                   : QStringLiteral("Bestillingen kan ikke slettes fordi den "))
                             + QString::fromUtf16(why);
        return messageAnswer(text.toLatin1());
    };
    struct Case
    {
        const char *name;
        QStringList orders;
        const char16_t *why; // nullptr: nothing keeps the order
    };
    const QList<Case> cases = {
        {"taken", {"taken"}, u"ikke er gjort opp med avdelingen."},
        {"driven out", {"out"}, u"ikke er gjort opp med avdelingen."},
        {"driven back", {"back"}, u"ikke er gjort opp med avdelingen."},
        {"settled with the driver only",
         {"driverSettled zdriv=5"},
         u"ikke er gjort opp med avdelingen."},
        {"settled with the shop, alone in its settlements",
         {"shopSettled zdriv=5 zdepa=6"},
         nullptr},
        {"half a shop settlement",
         {"shopSettled zdepa=6", "shopSettled zdepa=6"},
         u"hører til et oppgjør med andre bestillinger."},
        {"half a driver settlement",
         {"shopSettled zdriv=5 zdepa=6", "shopSettled zdriv=5 zdepa=7"},
         u"hører til et oppgjør med andre bestillinger."},
        {"on account, not invoiced",
         {"shopSettled account"},
         u"er kjøpt på konto og ikke fakturert ennå."},
        {"on an open invoice", {"shopSettled account openInvoice"}, u"står på en ubetalt faktura."},
        {"on a paid invoice", {"shopSettled account paidInvoice"}, nullptr},
        {"on a credited invoice", {"shopSettled account creditedInvoice"}, nullptr},
        {"cancelled", {"cancelled"}, nullptr},
        {"cancelled, on account", {"cancelled account"}, nullptr},
        {"cancelled, on an open invoice",
         {"cancelled openInvoice"},
         u"står på en ubetalt faktura."},
    };
    for (const Case &c : cases) {
        for (const bool line : {false, true}) {
            // Deleting a line would change a settled or invoiced order even when the order
            // itself may go.
            const bool settledLine = line && !c.why && !c.orders[0].contains(u"cancelled");
            const QByteArray answer = c.why ? kept(c.why, line) : settledLine ? Settled : Done;
            QTest::addRow("%s: %s", line ? "line" : "order", c.name)
                << c.orders << line << answer << (answer == Done);
        }
    }
}

void tst_ServerOrderRules::deletesByKey()
{
    QFETCH(QStringList, orders);
    QFETCH(bool, line);
    QFETCH(QByteArray, answer);
    QFETCH(bool, deleted);
    QByteArrayList keys;
    for (const QString &description : orders)
        keys << makeOrder(description);
    const QByteArray order = keys[0];
    const QStringList linesBefore = lines(order);
    const QByteArray before = fetch("ORDERS", order);
    const QByteArray lineKey = linesBefore.value(0).section(u'|', 0, 0).toLatin1();

    QCOMPARE(line ? deleteRecord("ORDELIN", lineKey) : deleteRecord("ORDERS", order), answer);
    if (!deleted) {
        QCOMPARE(fetch("ORDERS", order), before);
        QCOMPARE(lines(order), linesBefore);
    } else if (line) {
        QCOMPARE(fetch("ORDERS", order), before);
        QCOMPARE(lines(order), linesBefore.mid(1));
    } else {
        QVERIFY(fetch("ORDERS", order).startsWith("<1><5>0\xB9"));
        QCOMPARE(lines(order), QStringList());
    }
    for (const QByteArray &other : keys.mid(1))
        QCOMPARE(lines(other).size(), 2);
    // A deleted order takes the settlements it was the only order of; a kept one keeps them.
    for (const QString &settlement : m_settlements)
        QVERIFY2(settlementExists(settlement) == !(deleted && !line), qPrintable(settlement));
}

// Order entry (the order, its lines, then its shop) and the shop's commands, as a real order
// goes: none is refused. Once the driver settlement has counted it, a record save no longer
// changes its driver, its extra discount or its lines; once its shop has settled too, and as the
// only order of both settlements, it may be deleted with them.
void tst_ServerOrderRules::orderThroughItsLife()
{
    const QByteArray key = m_company.create("ORDERS",
                                            recordText(OrderFieldCount,
                                                       {{11, "BOSS"},
                                                        {14, "1"},
                                                        {17, "PER+HANSEN"},
                                                        {19, "STORGATA"},
                                                        {35, "100"},
                                                        {38, "F"},
                                                        {44, "100"},
                                                        {48, "1"}}));
    QVERIFY(rowsOf(save("ORDELIN", "0", lineText(key, "1", "PIZZA"))).size() == 1);
    QCOMPARE(save("ORDERS", key, recordText(OrderFieldCount, {{32, m_shop}})), Done);
    QCOMPARE(askValue("DRIVEOUT", key + Sep + "1"), value("T"));
    QCOMPARE(askValue("XDISC", key + Sep + "10"), value("T"));
    QCOMPARE(askValue("DRIVEBACK", key), value("T"));
    const QByteArray empz = askValue("EMPZ", m_shop + Sep + "1");
    QVERIFY2(empz.startsWith("<1><3>"), empz.constData());

    const QByteArray settled = fetch("ORDERS", key);
    QCOMPARE(save("ORDERS", key, recordText(OrderFieldCount, {{12, "0"}, {61, "F"}})), Settled);
    QCOMPARE(save("ORDERS", key, recordText(OrderFieldCount, {{53, "0"}})), Settled);
    QCOMPARE(save("ORDELIN", "0", lineText(key, "2", "COLA")), Settled);
    QCOMPARE(fetch("ORDERS", key), settled);
    QCOMPARE(lines(key).size(), 1);
    QCOMPARE(deleteRecord("ORDERS", key),
             refused(u"Bestillingen kan ikke slettes fordi den ikke er gjort opp med avdelingen."));

    const QByteArray depaz = askValue("DEPAZ", m_shop);
    QVERIFY2(depaz.startsWith("<1><3>"), depaz.constData());
    QCOMPARE(save("ORDERS", key, recordText(OrderFieldCount, {{57, "KUNDEN+RINGTE"}})), Done);
    QCOMPARE(deleteRecord("ORDERS", key), Done);
    QVERIFY(fetch("ORDERS", key).startsWith("<1><5>0\xB9"));
    QCOMPARE(lines(key), QStringList());
    QVERIFY(
        !settlementExists(u"EMPZ " + QString::fromLatin1(empz.mid(6, empz.indexOf("</3>") - 6))));
    QVERIFY(!settlementExists(u"DEPAZ "
                              + QString::fromLatin1(depaz.mid(6, depaz.indexOf("</3>") - 6))));
}

// A refused save or deletion leaves no row in the audit log; what goes through leaves its row as
// before.
void tst_ServerOrderRules::auditKeepsWhatWasDone()
{
    const QByteArray settled = makeOrder(QStringLiteral("shopSettled account openInvoice"));
    const QByteArray cancelled = makeOrder(QStringLiteral("cancelled"));
    const int before = auditRowCount();
    QCOMPARE(save("ORDERS", settled, recordText(OrderFieldCount, {{44, "1"}})), Settled);
    QCOMPARE(deleteRecord("ORDERS", settled),
             refused(u"Bestillingen kan ikke slettes fordi den står på en ubetalt faktura."));
    QCOMPARE(auditRowCount(), before);
    QCOMPARE(save("ORDERS", settled, recordText(OrderFieldCount, {{58, "NOTERT"}})), Done);
    QCOMPARE(deleteRecord("ORDERS", cancelled), Done);
    QCOMPARE(auditRowCount(), before + 2);
}

QTEST_MAIN(tst_ServerOrderRules)
#include "tst_ServerOrderRules.moc"
