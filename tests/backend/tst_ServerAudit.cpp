// The audit log on the real server: what is kept (changes of settings, registers, users and
// orders, invoicing, logins and logouts) with who, when, from where and what; what is not
// (reading, refusals); who may read it; and that nothing a client sends, nor an UPDATE or DELETE
// beside the server, changes a row. The same test is built a second time to run on PostgreSQL
// (BRX_ON_POSTGRES).
#include "PrivatePostgres.h"
#include "ReportLines.h"
#include "ServerProcess.h"
#include "WireHelpers.h"

#include <QProcess>
#include <QTest>

namespace {

// The whole answer the server gives to a request that succeeds and returns nothing; the LOGOUT in
// keepsLoginsAndLogouts is compared against it.
const QByteArray Done = "<1></1>!+!+!+";
// The date of the fixed clock that auditRowsOf checks on every row; the report is asked for from
// this date to the same date.
const QByteArray Today = "20240517";

// The record text of a clerk with this name: user ID CLERK, password pw0, level 0.
QByteArray clerk(const QByteArray &name)
{
    // Sets only positions 1, 2, 8 and 17 of an 18-value record and leaves the rest empty, so a
    // second save with another name changes only the name.
    return recordText(18, {{1, "CLERK"}, {2, name}, {8, "pw0"}, {17, "0"}});
}

// One row of the audit report: user, address, action, detail (the time is the fixed clock's).
using AuditRow = QByteArrayList;

} // namespace

// All slots share one server and one audit log, and QtTest runs them in the order declared, so
// most checks compare the row count before and after a request rather than expecting a fixed
// count; initTestCase must log in ADM and UTV and make the clerk first.
class tst_ServerAudit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keepsWhatChanges_data();
    void keepsWhatChanges();
    void keepsInvoicing();
    void keepsLoginsAndLogouts();
    void leavesOutReadsAndRefusals_data();
    void leavesOutReadsAndRefusals();
    void isForAdministratorsOnly();
    void rowsCannotBeChangedOrRemoved_data();
    void rowsCannotBeChangedOrRemoved();
    void printsTheLogFromTheCommandLine();

private:
    // The request runs as the given login, because the login's tail is appended to it.
    QByteArray ask(const QByteArray &request, const Login &login)
    {
        return m_server.ask(request + login.tail());
    }
    // Reads the log as ADM, since isForAdministratorsOnly shows that UTV is refused the report.
    QList<AuditRow> auditRows() { return auditRowsOf(m_server, m_adm); }
    QList<AuditRow> auditRowsOf(const ServerProcess &server, const Login &admin);

    // Members are initialised in the order declared: the store first, then the arguments built
    // from it, then the server started with them. Reordering them would use a store or arguments
    // that are not built yet.
    ServerStore m_store{OnPostgres};
    QStringList m_arguments = m_store.serverArguments(ServerProcess::demoArguments());
    ServerProcess m_server{m_arguments};
    Login m_adm{"1000", "ADM", "ADM"};
    Login m_utv{"1000", "UTV", "UTV"};
    // Set in initTestCase, which QtTest runs before any _data function, so keepsWhatChanges_data
    // can put the key into its request and expected row.
    QByteArray m_clerkKey; // a user made for the test, at the lowest level
};

// Asks for the R_AUDIT report over Today to Today and takes its first table; value(0) gives an
// empty list when the report has no table. qFail records a failure for a wrong time but does not
// leave the loop.
QList<AuditRow> tst_ServerAudit::auditRowsOf(const ServerProcess &server, const Login &admin)
{
    const QByteArray answer = server.ask("<a><c>8</c><d>R_AUDIT</d><e>" + Today + "\xB9" + Today
                                         + "</e>" + admin.tail());
    const QList<QList<QByteArrayList>> tables = tablesOf(reportLines(answer));
    QList<AuditRow> rows;
    for (const QByteArrayList &cells : tables.value(0)) {
        if (!cells.value(0).startsWith("17.05.2024 12:34:56"))
            QTest::qFail(QByteArray("time not the server's: " + cells.value(0)).constData(),
                         __FILE__,
                         __LINE__);
        rows.append(cells.mid(1));
    }
    return rows;
}

void tst_ServerAudit::initTestCase()
{
    // On PostgreSQL without a local install, the whole test is skipped instead of failing.
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    QVERIFY2(m_store.ready(), qPrintable(m_store.error()));
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    QVERIFY(logIn(m_server, m_adm));
    QVERIFY(logIn(m_server, m_utv));
    const QByteArray made
        = ask("<a><c>7</c><g>USERS</g><h>0</h><i>" + clerk("KARI") + "</i>", m_adm);
    QVERIFY2(made.startsWith("<1><2>"), made);
    // Takes the key between "<1><2>" and "</2>": for "<1><2>42</2>…", indexOf gives 8 and mid(6,
    // 2) gives "42".
    m_clerkKey = made.mid(6, made.indexOf("</2>") - 6);
    // Making a new user must not leave a SAVE USERS row last. Only changes to existing rows are
    // expected in the log, as the new-driver case of leavesOutReadsAndRefusals also checks.
    QVERIFY(auditRows().isEmpty() || auditRows().last().value(2) != "SAVE USERS");
}

void tst_ServerAudit::keepsWhatChanges_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("byAdministrator");
    QTest::addColumn<AuditRow>("row");
    // The detail is the parameters joined by " ; ", and a "+" in the request reads back as a
    // space: "22+33+44+55" becomes "22 33 44 55".
    QTest::newRow("a text setting")
        << QByteArray("<a><c>5</c><d>PUTSYSSTR</d><e>COMP_TEL\xB9"
                      "22+33+44+55</e>")
        << false << AuditRow{"UTV", "127.0.0.1", "PUTSYSSTR", "COMP_TEL ; 22 33 44 55"};
    QTest::newRow("a number setting")
        << QByteArray("<a><c>5</c><d>PUTSYSDBL</d><e>DRIVCHG\xB9"
                      "55</e>")
        << false << AuditRow{"UTV", "127.0.0.1", "PUTSYSDBL", "DRIVCHG ; 55"};
    // The detail of a user change is only its key, so the record text with the password never
    // reaches the log.
    QTest::newRow("a user changed, without the record's text")
        << "<a><c>7</c><g>USERS</g><h>" + m_clerkKey + "</h><i>" + clerk("KARI+HOLM") + "</i>"
        << true << AuditRow{"ADM", "127.0.0.1", "SAVE USERS", m_clerkKey};
    QTest::newRow("a register row deleted")
        << QByteArray("<a><c>5</c><d>DELETERECORD</d><e>CHOICE\xB9"
                      "3</e>")
        << false << AuditRow{"UTV", "127.0.0.1", "DELETERECORD", "CHOICE ; 3"};
}

void tst_ServerAudit::keepsWhatChanges()
{
    QFETCH(QByteArray, request);
    QFETCH(bool, byAdministrator);
    QFETCH(AuditRow, row);
    const qsizetype before = auditRows().size();
    const QByteArray answer = ask(request, byAdministrator ? m_adm : m_utv);
    // The refusals in this file answer with a <4> part, so its absence shows the change was
    // accepted before the log is counted.
    QVERIFY2(!answer.contains("<4>"), answer);
    const QList<AuditRow> rows = auditRows();
    // Exactly one new row per change, and it is the last one.
    QCOMPARE(rows.size(), before + 1);
    QCOMPARE(rows.last(), row);
}

// An invoice run that makes invoices; one that finds nothing to invoice changes nothing and
// leaves no row. The demo's week of history has settled account orders.
void tst_ServerAudit::keepsInvoicing()
{
    // A server of its own with seven days of history, so that invoices are made there and not on
    // the shared server whose log the other slots count.
    ServerProcess server(m_store.serverArguments({QStringLiteral("--demo"),
                                                  QStringLiteral("--fixed-time"),
                                                  QStringLiteral("20240517123456"),
                                                  QStringLiteral("--demo-history-days"),
                                                  QStringLiteral("7")}));
    QVERIFY2(server.start(), qPrintable(server.error()));
    Login adm{"1000", "ADM", "ADM"};
    QVERIFY(logIn(server, adm));
    // Invoices the orders from the day before up to Today.
    const QByteArray run = "<a><c>5</c><d>INVOGEN</d><e>20240516\xB9" + Today + "</e>" + adm.tail();
    const QByteArray made = server.ask(run);
    QCOMPARE(made, QByteArray("<1><3>1 faktura laget, nr 1.</3></1>!+!+!+"));
    // The orders are now invoiced, so a second run makes no invoice.
    QVERIFY2(!server.ask(run).contains("laget"), "a second run found more to invoice");
    const QList<AuditRow> rows = auditRowsOf(server, adm);
    // Two rows: ADM's login and the first run. The second run changed nothing and adds none.
    QCOMPARE(rows.size(), 2);
    // The detail is the run's date range joined by " ; ".
    QCOMPARE(rows.last(), (AuditRow{"ADM", "127.0.0.1", "INVOGEN", "20240516 ; " + Today}));
}

void tst_ServerAudit::keepsLoginsAndLogouts()
{
    Login ord{"1000", "ORD", "ORD"};
    QVERIFY(logIn(m_server, ord));
    Login wrong{"1000", "ORD", "nope"};
    // A wrong password is also kept, under the user ID that was tried.
    QVERIFY(!logIn(m_server, wrong));
    QCOMPARE(ask("<a><c>5</c><d>LOGOUT</d>", ord), Done);
    const QList<AuditRow> rows = auditRows();
    // Guards the mid below, so that the last three rows are all compared.
    QVERIFY(rows.size() >= 3);
    // The three rows must be last and in this order: login, failed login, logout.
    QCOMPARE(rows.mid(rows.size() - 3),
             (QList<AuditRow>{{"ORD", "127.0.0.1", "LOGIN", ""},
                              {"ORD", "127.0.0.1", "LOGIN FAILED", ""},
                              {"ORD", "127.0.0.1", "LOGOUT", ""}}));
}

void tst_ServerAudit::leavesOutReadsAndRefusals_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("a setting read") << QByteArray("<a><c>5</c><d>GETSYSSTR</d><e>COMP_TEL</e>");
    QTest::newRow("an unknown setting refused")
        << QByteArray("<a><c>5</c><d>PUTSYSSTR</d><e>NOSUCH\xB9x</e>");
    // Key 0 makes a new driver; a new record is not expected in the log.
    QTest::newRow("a new driver") << QByteArray(
        "<a><c>7</c><g>DRIV</g><h>0</h><i>12\xB9OLA\xB9"
        "\xB3\xB9\xB3\xB9\xB3\xB9\xB3\xB9\xB3\xB9T\xB9</i>");
    // UTV's level is too low for DEL_ALL, so the refusal must leave no row.
    QTest::newRow("a deletion refused by the level")
        << QByteArray("<a><c>5</c><d>DEL_ALL</d><e>" + Today + "</e>");
}

void tst_ServerAudit::leavesOutReadsAndRefusals()
{
    QFETCH(QByteArray, request);
    const qsizetype before = auditRows().size();
    // The answer does not matter; only the count of rows may not change.
    ask(request, m_utv);
    QCOMPARE(auditRows().size(), before);
}

void tst_ServerAudit::isForAdministratorsOnly()
{
    // UTV is refused before the empty date range is looked at.
    QCOMPARE(ask("<a><c>8</c><d>R_AUDIT</d><e>\xB9</e>", m_utv),
             QByteArray("<1><4>Du har ikke tilgang til dette !</4></1>!+!+!+"));
}

void tst_ServerAudit::rowsCannotBeChangedOrRemoved_data()
{
    QTest::addColumn<QString>("statement");
    QTest::newRow("update") << QStringLiteral("UPDATE audit_log SET user_id = 'NOBODY'");
    QTest::newRow("delete") << QStringLiteral("DELETE FROM audit_log");
}

void tst_ServerAudit::rowsCannotBeChangedOrRemoved()
{
    QFETCH(QString, statement);
    const QList<AuditRow> before = auditRows();
    // There must be rows, so a DELETE that went through would show as a shorter list.
    QVERIFY(!before.isEmpty());
    // Not through the protocol: the table is no register.
    QCOMPARE(ask("<a><c>6</c><g>audit_log</g><h>1</h><i></i>", m_adm),
             QByteArray("<1><4>Ukjent tabell: audit_log</4></1>!+!+!+"));
    // Nor through DELETERECORD, which the log's own rows showed to be kept for the registers.
    QCOMPARE(ask("<a><c>5</c><d>DELETERECORD</d><e>audit_log\xB9"
                 "1</e>",
                 m_adm),
             QByteArray("<1><4>Ukjent tabell: audit_log</4></1>!+!+!+"));
    // Nor beside the server: the database refuses it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
    // The regular expression matches any text, so the warning from the refused statement is not
    // reported as unexpected output.
    QVERIFY(!runCompanySql(m_server, m_arguments, QStringLiteral("1000"), statement));
    // Row for row, the log equals the one read before both attempts.
    QCOMPARE(auditRows(), before);
}

void tst_ServerAudit::printsTheLogFromTheCommandLine()
{
    // The store the server runs on: its PostgreSQL database, or its data folder.
    QStringList store{QStringLiteral("--data"), m_server.dataDir()};
    // With a --db pair in the arguments, mid takes "--db" and its value in place of the data
    // folder.
    if (const qsizetype db = m_arguments.indexOf(QStringLiteral("--db")); db >= 0)
        store = m_arguments.mid(db, 2);
    QProcess audit;
    audit.start(QStringLiteral(BRX_SERVER_PATH),
                store
                    + QStringList{QStringLiteral("--company"),
                                  QStringLiteral("1000"),
                                  QStringLiteral("--audit")});
    QVERIFY(audit.waitForFinished(60000));
    QCOMPARE(audit.exitCode(), 0);
    const QByteArrayList lines = audit.readAllStandardOutput().split('\n');
    // The command line prints more lines than the report has rows.
    QVERIFY(lines.size() > auditRows().size());
    // The row kept by keepsWhatChanges, which runs earlier: the date is YYYYMMDD and the fields
    // are separated by tabs.
    QVERIFY2(lines.contains("20240517 12:34:56\tUTV\t127.0.0.1\tPUTSYSDBL\tDRIVCHG ; 55"),
             lines.join('\n'));
}

QTEST_GUILESS_MAIN(tst_ServerAudit)
#include "tst_ServerAudit.moc"
