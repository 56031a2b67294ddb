/*
 * Drives the three receipt printers (order, driver settlement, department settlement) against a
 * scripted HTTP server, scripted system printers and scripted seams for the program launcher and
 * the operator's messages. init builds a temporary program folder holding two empty port device
 * files and points the global settings at it. Each test sets the server's reply, prints through
 * the Op dispatcher, and then checks several results: the exact request sent, which route the
 * printer name took, what PRINT.TXT holds, what the launcher was asked to start, which system
 * printer got a job, and the messages and log line on failure. cleanup puts the printer system and
 * port folder back before the folder is removed.
 */
#include "printing/PrinterAccess.h"
#include "printing/ReceiptFile.h"
#include "printing/Receipts.h"

#include "ScriptedPrinters.h"
#include "ScriptedSeams.h"
#include "TestServer.h"

#include "state/GlobalState.h"
#include "state/StateReset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Names which of the three print functions a data row exercises, so one test body covers all
// three.
enum class Op { Order, EmpZ, DepaZ };

// The printer name goes by reference because the print functions may rewrite it: with an empty
// name the caller gets "lpt1" back, as the routes rows expect.
bool print(Op op, double key, QString &printer)
{
    switch (op) {
    case Op::Order:
        return PrintOrder(key, printer);
    case Op::EmpZ:
        return PrintEmpZ(key, printer);
    case Op::DepaZ:
        return PrintDepaZ(key, printer);
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

// A receipt as the server composes it, in the answer's Windows-1252 bytes.
const QByteArray kReceiptBody = "<2>PIZZA HUSET</2>"
                                "<2>Bestilling nr: 17</2>"
                                "<2> 2 12 Kj\xF8tt og ost (M)   178,00</2>"
                                "<2>\xC5PENT \xC6\xD8\xC5 \xE6\xF8\xE5</2>"
                                "<2></2>"
                                "<2>\x0c</2>";
// The bytes PRINT.TXT must hold for kReceiptBody: one line per <2> row, each ending in CR LF, the
// empty row as a bare CR LF.
const QByteArray kReceiptBytes = "\x0fPIZZA HUSET\r\n"
                                 "Bestilling nr: 17\r\n"
                                 " 2 12 Kj\x9Btt og ost (M)   178,00\r\n"
                                 "\x8FPENT \x92\x9D\x8F \x91\x9B\x86\r\n"
                                 "\r\n"
                                 "\x0c\r\n";

} // namespace

// Lets addColumn<Op> and QFETCH(Op, ...) use the enum as a data column.
Q_DECLARE_METATYPE(Op)

// The three receipts against the scripted server: the request, the route each printer name
// takes, the receipt file, and what the operator is told when a receipt does not get out.
class tst_Receipts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void request_data();
    void request();
    void routes_data();
    void routes();
    void failures_data();
    void failures();

private:
    static QByteArray http(const QByteArray &elements);
    QByteArray readFile(const char *name) const;
    QString folder() const { return m_folder->path(); }

    // The program folder that gAppPath points into; everything that writes there must be gone
    // before it, so cleanup resets it last.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TestSeams> m_seams;
    std::unique_ptr<TestServer> m_server;
    ScriptedPrinters *m_printers = nullptr; // owned by the printer seam
};

void tst_Receipts::init()
{
    // Runs first so that globals set by an earlier row cannot leak into this one.
    ResetState();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // Ends in a slash because paths are built by plain concatenation, as readFile does with
    // gAppPath + name.
    gAppPath = folder() + u'/';
    gLogEnabled = true;
    gCompanyID = u"3014"_s;
    gUserID = u"ADM"_s;
    gPassword = u"pw"_s;
    gLoginRef = u"R1"_s;
    gUserNo = 4;
    // Two parallel ports, lp0 and lp1.
    QVERIFY(QDir(gAppPath).mkdir(u"dev"_s));
    // Only lp0 and lp1 exist, so LPT1 and LPT2 have a writable device, while lpt3 maps to the
    // absent dev/lp2 and drives the "port device missing" row.
    for (const char *device : {"dev/lp0", "dev/lp1"}) {
        QFile file(gAppPath + QLatin1StringView(device));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Port devices are looked up in this folder instead of /dev until cleanup restores it.
    setPortDeviceFolder(gAppPath + u"dev"_s);
    m_seams = std::make_unique<TestSeams>();
    m_seams->modal->letRun(u"frmSock"_s);
    m_server = std::make_unique<TestServer>();
    // Requests go to the scripted server's port; http() repeats this value in the Host header, so
    // both must agree.
    gServerHost = u"localhost:"_s + QString::number(m_server->port());
    // The printer system takes ownership; m_printers keeps a raw pointer for scripting, which
    // stays valid until cleanup replaces the system with nullptr.
    auto printers = std::make_unique<ScriptedPrinters>();
    m_printers = printers.get();
    setPrinterSystem(std::move(printers));
    // The names serve the routes rows. For example, "kasse" is part of the second, third and
    // fourth names regardless of case, and the row expects "KASSE-1 Epson", the earliest of them
    // in this list.
    m_printers->printers
        = {u"Kontor HP"_s, u"KASSE-1 Epson"_s, u"Bong (\\kasse)"_s, u"KasseLPT1 Star"_s};
    m_printers->defaultName = u"Kontor HP"_s;
}

void tst_Receipts::cleanup()
{
    // The printer system is released before m_printers is cleared, and the port folder is restored
    // before the temporary folder goes.
    setPrinterSystem(nullptr);
    m_printers = nullptr;
    m_server.reset();
    m_seams.reset();
    setPortDeviceFolder(u"/dev"_s);
    m_folder.reset();
}

QByteArray tst_Receipts::http(const QByteArray &elements)
{
    // The request must match byte for byte. After the row's elements come the login fields set in
    // init (3014, ADM, pw, R1, 4), wrapped in <a>.
    return "GET /brx001.php?p=<a>" + elements
           + "<k>3014</k><l>ADM</l><m>pw</m><o>C</o><p>1.07A</p><q>R1</q><r>4</r></a> "
             "HTTP/1.1\r\nHost: "
           + gServerHost.toLatin1() + "\r\nConnection: Keep -Alive\r\n\r\n";
}

QByteArray tst_Receipts::readFile(const char *name) const
{
    QFile file(gAppPath + QLatin1StringView(name));
    // A missing file becomes a fixed marker, so that absence compares like any other content.
    if (!file.open(QIODevice::ReadOnly))
        return "(missing)";
    return file.readAll();
}

void tst_Receipts::request_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<double>("key");
    QTest::addColumn<QByteArray>("elements");

    // The <e> element carries the key in general form: 123.0 gives "123", 1234567.0 gives
    // "1234567" with no exponent, and 12.5 gives "12.5". The \xB9 byte and PRINT follow it, while
    // <d> names the operation.
    QTest::newRow("order") << Op::Order << 123.0
                           << QByteArray("<c>4</c><d>PRINTORD</d><e>123\xB9PRINT</e>");
    QTest::newRow("driver settlement")
        << Op::EmpZ << 5.0 << QByteArray("<c>4</c><d>PRINTEMPZ</d><e>5\xB9PRINT</e>");
    QTest::newRow("department settlement")
        << Op::DepaZ << 1234567.0 << QByteArray("<c>4</c><d>PRINTDEPAZ</d><e>1234567\xB9PRINT</e>");
    QTest::newRow("a key with decimals in general form")
        << Op::Order << 12.5 << QByteArray("<c>4</c><d>PRINTORD</d><e>12.5\xB9PRINT</e>");
}

void tst_Receipts::request()
{
    QFETCH(Op, op);
    QFETCH(double, key);
    QFETCH(QByteArray, elements);
    // The reply must be in place before printing, because the exchange with the server happens
    // inside print.
    m_server->setReply(TestServer::answer(TestServer::page(kReceiptBody)));

    // "lpt1" routes to the existing dev/lp0, so the print succeeds and only the request is under
    // test.
    QString printer = u"lpt1"_s;
    QVERIFY(print(op, key, printer));
    // Exactly one request is sent per print.
    QCOMPARE(m_server->received(), QList<QByteArray>{http(elements)});
}

void tst_Receipts::routes_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("printerAfter");
    QTest::addColumn<QString>("program");       // the copy started, empty for none
    QTest::addColumn<QStringList>("arguments"); // "DIR" is the program folder
    QTest::addColumn<QString>("systemPrinter"); // the job's printer, empty for none

    // The copy of PRINT.TXT onto the first port device; "DIR" is replaced with the folder in
    // routes.
    const QStringList toLp0{u"DIR/PRINT.TXT"_s, u"DIR/dev/lp0"_s};
    QTest::newRow("empty name: lpt1, and the caller sees it")
        << Op::Order << QString() << u"lpt1"_s << u"cp"_s << toLp0 << QString();
    QTest::newRow("empty name, driver settlement")
        << Op::EmpZ << QString() << u"lpt1"_s << u"cp"_s << toLp0 << QString();
    QTest::newRow("empty name, department settlement")
        << Op::DepaZ << QString() << u"lpt1"_s << u"cp"_s << toLp0 << QString();
    // LPTn maps to lp(n-1), so LPT2 goes to dev/lp1 and the name is handed back unchanged.
    QTest::newRow("LPT2 to the second port")
        << Op::Order << u"LPT2"_s << u"LPT2"_s << u"cp"_s
        << QStringList{u"DIR/PRINT.TXT"_s, u"DIR/dev/lp1"_s} << QString();
    // Port names match regardless of case and may end in a colon.
    QTest::newRow("Lpt1: in mixed case")
        << Op::Order << u"Lpt1:"_s << u"Lpt1:"_s << u"cp"_s << toLp0 << QString();
    // Two leading backslashes mark a share: the host and share name become lp's -h and -d, with
    // the raw option.
    QTest::newRow("share to the print client")
        << Op::DepaZ << u"\\\\kassa-pc\\bong"_s << u"\\\\kassa-pc\\bong"_s << u"lp"_s
        << QStringList{u"-h"_s,
                       u"kassa-pc"_s,
                       u"-d"_s,
                       u"bong"_s,
                       u"-o"_s,
                       u"raw"_s,
                       u"DIR/PRINT.TXT"_s}
        << QString();
    QTest::newRow("system printer by part of its name")
        << Op::Order << u"kasse"_s << u"kasse"_s << QString() << QStringList()
        << u"KASSE-1 Epson"_s;
    QTest::newRow("one backslash: a system printer")
        << Op::EmpZ << u"\\kasse"_s << u"\\kasse"_s << QString() << QStringList()
        << u"Bong (\\kasse)"_s;
    // "LPT" inside the name does not make a port; only a name that starts with it is tried as one.
    QTest::newRow("LPT later in the name: a system printer")
        << Op::DepaZ << u"KasseLPT1"_s << u"KasseLPT1"_s << QString() << QStringList()
        << u"KasseLPT1 Star"_s;
}

void tst_Receipts::routes()
{
    QFETCH(Op, op);
    QFETCH(QString, printer);
    QFETCH(QString, printerAfter);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, systemPrinter);
    // The expected paths are only known once the temporary folder exists.
    arguments.replaceInStrings(u"DIR"_s, folder());
    m_server->setReply(TestServer::answer(TestServer::page(kReceiptBody)));

    QVERIFY(print(op, 17, printer));
    QCOMPARE(printer, printerAfter);
    // No program means a system printer route: nothing is written to PRINT.TXT and nothing is
    // started.
    if (program.isEmpty()) {
        QCOMPARE(readFile("PRINT.TXT"), QByteArray("(missing)"));
        QCOMPARE(m_seams->launcher->starts.size(), 0);
    } else {
        QCOMPARE(readFile("PRINT.TXT"), kReceiptBytes);
        // Every copy route also writes this batch file next to the receipt.
        QCOMPARE(readFile("printfil.bat"),
                 QByteArray("echo %1 %2 >printfil.log\r\ncopy %1 %2\r\n\r\n"));
        QCOMPARE(m_seams->launcher->starts.size(), 1);
        QCOMPARE(m_seams->launcher->starts[0].program, program);
        QCOMPARE(m_seams->launcher->starts[0].arguments, arguments);
    }
    const QList<PrintJob> &jobs = m_printers->jobs;
    QCOMPARE(jobs.size(), systemPrinter.isEmpty() ? 0 : 1);
    if (!systemPrinter.isEmpty()) {
        QCOMPARE(jobs[0].printer, systemPrinter);
        // The lines as they came, without the form feed and without printer letters.
        QCOMPARE(jobs[0].lines,
                 (QStringList{u"PIZZA HUSET"_s,
                              u"Bestilling nr: 17"_s,
                              u" 2 12 Kjøtt og ost (M)   178,00"_s,
                              u"ÅPENT ÆØÅ æøå"_s,
                              QString(),
                              QString()}));
    }
}

void tst_Receipts::failures_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<double>("key");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QByteArray>("answer");    // the whole reply
    QTest::addColumn<QString>("blocker");      // a folder put where this file of the program
                                               // folder goes, so that it cannot be written
    QTest::addColumn<bool>("starts");          // the scripted launcher's answer
    QTest::addColumn<int>("copyExit");         // how the copy ends, when it starts
    QTest::addColumn<QString>("copyOutput");   // and what it says
    QTest::addColumn<bool>("accepts");         // the scripted printers' answer
    QTest::addColumn<bool>("fileWritten");     // PRINT.TXT holds the receipt
    QTest::addColumn<QStringList>("messages"); // "DIR" is the program folder

    const QByteArray receipt = TestServer::page(kReceiptBody);
    const QByteArray errorPage = "<TITLE>Error</TITLE>";
    const QString transportError = u"Intern feil 1: Kontakt systemleverandøren !"_s;
    const QString orderAgain
        = u"\nSkriv ut en kopi med Kopi (F3) i Oversikt når feilen er rettet."_s;

    // The error page is no receipt, so the transport message comes first, and the order is named
    // by its key (40) because no receipt arrived to give its number.
    QTest::newRow("no answer: nothing printed, the order named by its key")
        << Op::Order << 40.0 << QString() << errorPage << QString() << true << 0 << QString()
        << true << false
        << QStringList{transportError,
                       u"Bestillingen (nøkkel 40) ble ikke skrevet ut på skriveren lpt1.\n"
                       u"Serveren sendte ikke kvitteringen."_s
                           + orderAgain};
    // A page without rows is refused rather than printed as an empty receipt.
    QTest::newRow("no rows: never an empty receipt")
        << Op::Order << 40.0 << u"LPT1"_s << TestServer::page("") << QString() << true << 0
        << QString() << true << false
        << QStringList{u"Bestillingen (nøkkel 40) ble ikke skrevet ut på skriveren LPT1.\n"
                       u"Serveren sendte en tom kvittering."_s
                       + orderAgain};
    // Rows that are empty or blank count as no rows too.
    QTest::newRow("blank rows only: an empty receipt too")
        << Op::Order << 40.0 << u"kasse"_s << TestServer::page("<2></2><2>  </2><2></2>")
        << QString() << true << 0 << QString() << true << false
        << QStringList{u"Bestillingen (nøkkel 40) ble ikke skrevet ut på skriveren kasse.\n"
                       u"Serveren sendte en tom kvittering."_s
                       + orderAgain};
    // A folder named PRINT.TXT stops the file from being written; no copy is started, so no older
    // receipt is sent.
    QTest::newRow("receipt file cannot be written: no copy of an old one")
        << Op::Order << 40.0 << u"lpt1"_s << receipt << u"PRINT.TXT"_s << true << 0 << QString()
        << true << false
        << QStringList{u"Bestilling nr. 17 ble ikke skrevet ut på skriveren lpt1.\n"
                       u"Filen DIR/PRINT.TXT kan ikke skrives."_s
                       + orderAgain};
    // The receipt file is written before the missing dev/lp2 is found, so fileWritten is true
    // here.
    QTest::newRow("port device missing")
        << Op::Order << 40.0 << u"lpt3"_s << receipt << QString() << true << 0 << QString() << true
        << true
        << QStringList{u"Bestilling nr. 17 ble ikke skrevet ut på skriveren lpt3.\n"
                       u"Skriverporten DIR/dev/lp2 finnes ikke eller kan ikke skrives til."_s
                       + orderAgain};
    QTest::newRow("a port name that is no port")
        << Op::Order << 40.0 << u"LPTKASSE"_s << receipt << QString() << true << 0 << QString()
        << true << true
        << QStringList{u"Bestilling nr. 17 ble ikke skrevet ut på skriveren LPTKASSE.\n"
                       u"Finner ingen skriverport eller skriverdeling med dette navnet."_s
                       + orderAgain};
    // starts false makes the scripted launcher refuse, and the message names lp, the program for a
    // share.
    QTest::newRow("copy cannot start")
        << Op::Order << 40.0 << u"\\\\kassa\\bong"_s << receipt << QString() << false << 0
        << QString() << true << true
        << QStringList{u"Bestilling nr. 17 ble ikke skrevet ut på skriveren \\\\kassa\\bong.\n"
                       u"Utskriftsprogrammet lp kan ikke startes."_s
                       + orderAgain};
    // "Bar" is part of none of the four names set in init.
    QTest::newRow("system printer missing")
        << Op::Order << 40.0 << u"Bar"_s << receipt << QString() << true << 0 << QString() << true
        << false
        << QStringList{u"Bestilling nr. 17 ble ikke skrevet ut på skriveren Bar.\n"
                       u"Finner ingen skriver med dette navnet."_s
                       + orderAgain};
    // Settlements end with their own hint on where to reprint, in place of orderAgain.
    QTest::newRow("driver settlement, printer refuses")
        << Op::EmpZ << 5.0 << u"kasse"_s << receipt << QString() << true << 0 << QString() << false
        << false
        << QStringList{u"Ansattoppgjør nr. 5 ble ikke skrevet ut på skriveren kasse.\n"
                       u"Skriveren tok ikke imot utskriften.\n"
                       u"Skriv det ut fra Utskrifter, Ansattoppgjør, Et oppgjør når feilen er "
                       u"rettet."_s};
    // A copy that exits with 1 is a refusal; the print server's output is quoted without its "lp:
    // " prefix and trailing line break.
    QTest::newRow("share refuses the order copy: told with the print server's words")
        << Op::Order << 40.0 << u"\\\\kassa\\bong"_s << receipt << QString() << true << 1
        << u"lp: Destination \"bong\" is not accepting jobs.\n"_s << true << true
        << QStringList{u"Bestilling nr. 17 ble ikke skrevet ut på skriveren \\\\kassa\\bong.\n"
                       u"Skriveren tok ikke imot utskriften. Utskriftssystemet svarte: "
                       u"Destination \"bong\" is not accepting jobs."_s
                       + orderAgain};
    QTest::newRow("department settlement, no answer")
        << Op::DepaZ << 7.0 << QString() << errorPage << QString() << true << 0 << QString() << true
        << false
        << QStringList{transportError,
                       u"Avdelingsoppgjør nr. 7 ble ikke skrevet ut på skriveren lpt1.\n"
                       u"Serveren sendte ikke kvitteringen.\n"
                       u"Skriv det ut fra Utskrifter, Avdelingsoppgjør, Et oppgjør når feilen er "
                       u"rettet."_s};
}

void tst_Receipts::failures()
{
    QFETCH(Op, op);
    QFETCH(double, key);
    QFETCH(QString, printer);
    QFETCH(QByteArray, answer);
    QFETCH(QString, blocker);
    QFETCH(bool, starts);
    QFETCH(int, copyExit);
    QFETCH(QString, copyOutput);
    QFETCH(bool, accepts);
    QFETCH(bool, fileWritten);
    QFETCH(QStringList, messages);
    messages.replaceInStrings(u"DIR"_s, folder());
    m_server->setReply(TestServer::answer(answer));
    // The blocker folder is made before printing so the write into the program folder fails.
    if (!blocker.isEmpty())
        QVERIFY(QDir(gAppPath).mkdir(blocker));
    // These settings only matter on the routes that reach them: the launcher for ports and shares,
    // accepts for system printers.
    m_seams->launcher->result = starts;
    m_seams->launcher->outcome = {ProcessOutcome::Ending::Exited, copyExit, copyOutput};
    m_printers->accepts = accepts;

    QVERIFY(!print(op, key, printer));
    QCOMPARE(m_seams->messages->take(), messages);
    // No ending is recorded through the seam in any failure row.
    QCOMPARE(m_seams->endings, QList<int>());
    QCOMPARE(readFile("PRINT.TXT"), fileWritten ? kReceiptBytes : QByteArray("(missing)"));
    // Only two rows reach the launcher: "copy cannot start" (starts false) and the share refusal
    // (exit 1). Every other row fails before any program is started.
    QCOMPARE(m_seams->launcher->starts.size(), !starts || copyExit != 0 ? 1 : 0);
    // The log keeps what the operator was told, on one line.
    const QByteArray log = readFile("QNS_C.LOG");
    // Example: the last message of the "a port name that is no port" row is logged as "Utskrift
    // feilet: " followed by the same text, with its line breaks turned into spaces.
    const QString logged = u"Utskrift feilet: "_s + QString(messages.last()).replace(u'\n', u' ');
    QVERIFY2(QString::fromLatin1(log).contains(logged), log.constData());
}

QTEST_MAIN(tst_Receipts)
#include "tst_Receipts.moc"
