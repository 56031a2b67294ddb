#include "printing/PrinterAccess.h"
#include "printing/Receipts.h"

#include "ScriptedSeams.h"
#include "TestServer.h"

#include "common/Processes.h"
#include "state/GlobalState.h"
#include "state/StateReset.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// How long the test waits for anything CUPS does before it gives up: far more than it takes.
constexpr int kLimitMs = 30000;

// A receipt as the server composes it, and the bytes the printer must get on the port route.
const QByteArray kReceiptBody = "<2>PIZZA HUSET</2>"
                                "<2>Bestilling nr: 17</2>"
                                "<2> 2 12 Kj\xF8tt og ost (M)   178,00</2>"
                                "<2>\xC5PENT \xC6\xD8\xC5 \xE6\xF8\xE5</2>"
                                "<2>\x0c</2>";
const QByteArray kReceiptBytes = "\x0fPIZZA HUSET\r\n"
                                 "Bestilling nr: 17\r\n"
                                 " 2 12 Kj\x9Btt og ost (M)   178,00\r\n"
                                 "\x8FPENT \x92\x9D\x8F \x91\x9B\x86\r\n"
                                 "\x0c\r\n";

// A free loopback port: the one the system hands out, given back at once.
quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

struct ToolResult
{
    int exitCode = -1;
    QString output;
};

// Runs one of CUPS's own tools and waits for it in an event loop. Apart from the program under
// test, so that the set-up does not rest on what it tests.
ToolResult runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    QEventLoop loop;
    QTimer::singleShot(kLimitMs, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    loop.exec();
    ToolResult result;
    if (process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit
        && process.error() != QProcess::FailedToStart)
        result.exitCode = process.exitCode();
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

} // namespace

// A receipt printer on the network: whatever a connection sends is one job, complete once the
// sender has finished writing (CUPS's socket backend then waits for the printer to close).
class SocketPrinter : public QObject
{
    Q_OBJECT
public:
    bool listen()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &SocketPrinter::accept);
        return m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 port() const { return m_server.serverPort(); }

    // Waits in the event loop until count jobs have come, at most kLimitMs.
    bool waitForJobs(qsizetype count)
    {
        if (jobs.size() >= count)
            return true;
        QEventLoop loop;
        QTimer::singleShot(kLimitMs, &loop, &QEventLoop::quit);
        connect(this, &SocketPrinter::jobReceived, &loop, [&] {
            if (jobs.size() >= count)
                loop.quit();
        });
        loop.exec();
        return jobs.size() >= count;
    }

    QList<QByteArray> jobs;

signals:
    void jobReceived();

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            auto bytes = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, bytes] {
                *bytes += socket->readAll();
            });
            connect(socket, &QTcpSocket::readChannelFinished, this, [this, socket, bytes] {
                *bytes += socket->readAll();
                jobs.append(*bytes);
                socket->disconnectFromHost();
                socket->deleteLater();
                emit jobReceived();
            });
        }
    }

    QTcpServer m_server;
};

// A CUPS scheduler of the test's own: its configuration, spool and logs in a temporary folder,
// listening on a free loopback port, with one raw queue "bong" whose device is the socket
// printer. The client side finds it through CUPS_SERVER.
class PrivateCups
{
public:
    ~PrivateCups() { stop(); }

    // Empty when the scheduler runs; otherwise why it does not.
    QString start(quint16 printerPort)
    {
        if (!m_root.isValid())
            return u"no temporary folder"_s;
        // The backend runs as the spooler's user and must reach the spool inside.
        QFile::setPermissions(m_root.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                  | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                  | QFile::ExeOther);
        const QString root = m_root.path();
        for (const char *folder : {"spool/temp", "cache", "state"})
            QDir(root).mkpath(QLatin1StringView(folder));
        m_port = freePort();
        if (m_port == 0)
            return u"no free port"_s;
        const QString files = u"ServerRoot "_s + root + u"\nRequestRoot "_s + root
                              + u"/spool\nTempDir "_s + root + u"/spool/temp\nCacheDir "_s + root
                              + u"/cache\nStateDir "_s + root + u"/state\nPrintcap "_s + root
                              + u"/printcap\nErrorLog stderr\nAccessLog "_s + root
                              + u"/access_log\nPageLog "_s + root + u"/page_log\n"_s;
        // Anyone on this machine may print and manage the queues: the test's tools need no
        // password.
        const QString conf = u"Listen 127.0.0.1:"_s + QString::number(m_port)
                             + u"\nLogLevel info\nBrowsing No\nDefaultAuthType None\n"
                               "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n"
                               "</Policy>\n"_s;
        if (!writeFile(u"cups-files.conf"_s, files) || !writeFile(u"cupsd.conf"_s, conf))
            return u"cannot write the configuration"_s;

        const QString marker = u"Listening to 127.0.0.1:"_s + QString::number(m_port);
        QEventLoop loop;
        QTimer::singleShot(kLimitMs, &loop, &QEventLoop::quit);
        QObject::connect(&m_cupsd, &QProcess::readyRead, &loop, [&] {
            m_log += QString::fromLocal8Bit(m_cupsd.readAll());
            if (m_log.contains(marker))
                loop.quit();
        });
        QObject::connect(&m_cupsd, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&m_cupsd, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(
            u"cupsd"_s,
            {u"-f"_s, u"-c"_s, root + u"/cupsd.conf"_s, u"-s"_s, root + u"/cups-files.conf"_s});
        loop.exec();
        QObject::disconnect(&m_cupsd, nullptr, &loop, nullptr);
        if (!m_log.contains(marker))
            return u"cupsd did not start:\n"_s + m_log;
        // Keep reading its log, for the report of a failed test.
        QObject::connect(&m_cupsd, &QProcess::readyRead, &m_cupsd, [this] {
            m_log += QString::fromLocal8Bit(m_cupsd.readAll());
        });

        qputenv("CUPS_SERVER", address().toLocal8Bit());
        const ToolResult queue = runTool(u"lpadmin"_s,
                                         {u"-p"_s,
                                          u"bong"_s,
                                          u"-v"_s,
                                          u"socket://127.0.0.1:"_s + QString::number(printerPort),
                                          u"-m"_s,
                                          u"raw"_s,
                                          u"-E"_s});
        if (queue.exitCode != 0)
            return u"lpadmin failed: "_s + queue.output;
        return {};
    }

    void stop()
    {
        if (m_cupsd.state() == QProcess::NotRunning)
            return;
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(kLimitMs))
            m_cupsd.kill();
        m_cupsd.waitForFinished();
    }

    QString address() const { return u"127.0.0.1:"_s + QString::number(m_port); }
    QString log() const { return m_log; }

private:
    bool writeFile(const QString &name, const QString &text)
    {
        QFile file(m_root.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
    }

    QTemporaryDir m_root;
    QProcess m_cupsd;
    quint16 m_port = 0;
    QString m_log;
};

// Receipts on a real CUPS scheduler: on both routes (a printer share through the print client
// lp, and a system printer) the receipt reaches the printer, and a job the scheduler refuses is
// told and logged instead of passing for printed.
class tst_CupsPrinting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void receiptArrives_data();
    void receiptArrives();
    void refusalIsTold_data();
    void refusalIsTold();

private:
    // Every job the scheduler knows of, done or not: a refused one never becomes one.
    QString jobList() const;
    QString diagnostics() const { return u"\ncupsd's log:\n"_s + m_cups->log(); }

    std::unique_ptr<SocketPrinter> m_printer;
    std::unique_ptr<PrivateCups> m_cups;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TestSeams> m_seams;
    std::unique_ptr<TestServer> m_server;
};

void tst_CupsPrinting::initTestCase()
{
    for (const QString &tool :
         {u"cupsd"_s, u"lpadmin"_s, u"cupsreject"_s, u"cupsaccept"_s, u"lp"_s, u"lpstat"_s}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()
            && QStandardPaths::findExecutable(tool, {u"/usr/sbin"_s, u"/sbin"_s}).isEmpty())
            QSKIP(qPrintable(tool + u" is not installed (scripts/setup installs CUPS)"_s));
    }
    if (!QFile::exists(u"/usr/lib/cups/backend/socket"_s))
        QSKIP("CUPS's socket backend is not installed (scripts/setup installs CUPS)");
    // The scheduler drops its rights to the spooler's user, which only root can do.
    if (::geteuid() != 0)
        QSKIP("a private cupsd needs root here");
    qputenv("PATH", qgetenv("PATH") + ":/usr/sbin:/sbin");

    m_printer = std::make_unique<SocketPrinter>();
    QVERIFY(m_printer->listen());
    m_cups = std::make_unique<PrivateCups>();
    const QString problem = m_cups->start(m_printer->port());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void tst_CupsPrinting::init()
{
    ResetState();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    gAppPath = m_folder->path() + u'/';
    gLogEnabled = true;
    gCompanyID = u"3014"_s;
    gUserID = u"ADM"_s;
    gPassword = u"pw"_s;
    gLoginRef = u"R1"_s;
    gUserNo = 4;
    m_seams = std::make_unique<TestSeams>();
    m_seams->modal->letRun(u"frmSock"_s);
    // The real print client and the real printers; only the messages stay scripted.
    setProcessLauncher(nullptr);
    setPrinterSystem(nullptr);
    m_server = std::make_unique<TestServer>();
    gServerHost = m_server->address();
    m_server->setReply(TestServer::answer(TestServer::page(kReceiptBody)));
    m_printer->jobs.clear();
}

void tst_CupsPrinting::cleanup()
{
    // The next test starts from a queue that takes jobs, whatever this one left.
    if (m_cups)
        runTool(u"cupsaccept"_s, {u"bong"_s});
    setPrinterSystem(nullptr);
    m_server.reset();
    m_seams.reset();
    m_folder.reset();
}

void tst_CupsPrinting::cleanupTestCase()
{
    m_cups.reset();
    m_printer.reset();
}

QString tst_CupsPrinting::jobList() const
{
    const ToolResult jobs = runTool(u"lpstat"_s, {u"-W"_s, u"all"_s, u"-o"_s});
    return jobs.exitCode == 0 ? jobs.output : u"lpstat failed: "_s + jobs.output;
}

void tst_CupsPrinting::receiptArrives_data()
{
    QTest::addColumn<QString>("printer"); // "ADDR" is the scheduler's address

    QTest::newRow("printer share, through lp") << u"\\\\ADDR\\bong"_s;
    QTest::newRow("system printer") << u"bong"_s;
}

void tst_CupsPrinting::receiptArrives()
{
    QFETCH(QString, printer);
    printer.replace(u"ADDR"_s, m_cups->address());
    const bool share = printer.startsWith(u"\\\\");

    QVERIFY(PrintOrder(17, printer));
    QVERIFY2(m_printer->waitForJobs(1), qPrintable(jobList() + diagnostics()));
    QCOMPARE(m_printer->jobs.size(), 1);
    const QByteArray job = m_printer->jobs.first();
    if (share) {
        // The receipt printer gets the receipt file's bytes unchanged.
        QCOMPARE(job, kReceiptBytes);
        return;
    }
    // The system printer gets the pages as PDF (a raw queue passes them on as they are).
    QVERIFY2(job.startsWith("%PDF-"), job.left(64).constData());
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        return;
    QFile pdf(m_folder->filePath(u"job.pdf"_s));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write(job);
    pdf.close();
    const ToolResult text = runTool(pdftotext, {pdf.fileName(), u"-"_s});
    QCOMPARE(text.exitCode, 0);
    QVERIFY2(text.output.contains(u"Bestilling nr: 17"_s), qPrintable(text.output));
    QVERIFY2(text.output.contains(u"ÅPENT ÆØÅ æøå"_s), qPrintable(text.output));
}

void tst_CupsPrinting::refusalIsTold_data()
{
    QTest::addColumn<QString>("printer"); // "ADDR" is the scheduler's address, "DEAD" a port
                                          // where no scheduler runs
    QTest::addColumn<bool>("rejecting");  // cupsreject on the queue first
    QTest::addColumn<QString>("reason");  // the line of the message that says why
    QTest::addColumn<QString>("detail");  // what the log adds, empty for nothing

    const QString notAccepting = u"Skriveren tok ikke imot utskriften. Utskriftssystemet svarte: "
                                 u"Destination \"bong\" is not accepting jobs."_s;
    const QString noSuchQueue = u"Skriveren tok ikke imot utskriften. Utskriftssystemet svarte: "
                                u"Error - The printer or class does not exist."_s;
    QTest::newRow("share, queue not accepting jobs")
        << u"\\\\ADDR\\bong"_s << true << notAccepting << u"lp avsluttet med kode 1"_s;
    QTest::newRow("share, unknown queue")
        << u"\\\\ADDR\\ukjent"_s << false << noSuchQueue << u"lp avsluttet med kode 1"_s;
    QTest::newRow("share, no scheduler at that address")
        << u"\\\\DEAD\\bong"_s << false << noSuchQueue << u"lp avsluttet med kode 1"_s;
    QTest::newRow("system printer, queue not accepting jobs")
        << u"bong"_s << true << notAccepting << QString();
    QTest::newRow("system printer, not installed")
        << u"ukjent"_s << false << u"Finner ingen skriver med dette navnet."_s << QString();
}

void tst_CupsPrinting::refusalIsTold()
{
    QFETCH(QString, printer);
    QFETCH(bool, rejecting);
    QFETCH(QString, reason);
    QFETCH(QString, detail);
    printer.replace(u"ADDR"_s, m_cups->address());
    printer.replace(u"DEAD"_s, u"127.0.0.1:"_s + QString::number(freePort()));
    if (rejecting) {
        const ToolResult reject = runTool(u"cupsreject"_s, {u"bong"_s});
        QVERIFY2(reject.exitCode == 0, qPrintable(reject.output));
    }
    const QString jobsBefore = jobList();

    QVERIFY(!PrintOrder(17, printer));
    const QString message
        = u"Bestilling nr. 17 ble ikke skrevet ut på skriveren "_s + printer + u".\n"_s + reason
          + u"\nSkriv ut en kopi med Kopi (F3) i Oversikt når feilen er rettet."_s;
    QCOMPARE(m_seams->messages->take(), QStringList{message});
    // Nothing waits in the queue to come out later: the scheduler made no job of it.
    QCOMPARE(jobList(), jobsBefore);

    QFile log(gAppPath + u"QNS_C.LOG"_s);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromLatin1(log.readAll());
    QString expected = u"Utskrift feilet: "_s + QString(message).replace(u'\n', u' ');
    if (!detail.isEmpty())
        expected += u" ("_s + detail + u')';
    QVERIFY2(logged.contains(expected), qPrintable(logged));
}

QTEST_MAIN(tst_CupsPrinting)
#include "tst_CupsPrinting.moc"
