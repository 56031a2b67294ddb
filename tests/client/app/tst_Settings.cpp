/*
 * Tests loading a settings file into a table and reading keys from it. Each test writes its bytes
 * to a new numbered .INI file in one temporary folder, loads it with LoadSettingsFile and asks
 * GetSetting for a key. The table outlives each load, so a later load must replace it entirely,
 * and a load that finds no file must leave it as it was.
 */
#include "state/Settings.h"

#include "ScriptedSeams.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_Settings : public QObject
{
    Q_OBJECT
private slots:
    void getSetting_data();
    void getSetting();
    void missingFileKeepsTable();
    void onlyFirst101LinesSearched();
    void moreThan501LinesLoad();

private:
    QString writeFile(const QByteArray &bytes);
    QTemporaryDir m_dir;
    // Gives each written file a new name, 1.INI, 2.INI and so on, so no test reads a file written
    // by another.
    int m_files = 0;
};

QString tst_Settings::writeFile(const QByteArray &bytes)
{
    const QString path = m_dir.filePath(QString::number(++m_files) + QStringLiteral(".INI"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void tst_Settings::getSetting_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // Keys match without regard to letter case but must be followed directly by =. The value after
    // the first = is trimmed.
    QTest::newRow("plain") << QByteArray("server=brx.example\r\n") << "server"
                           << "brx.example";
    QTest::newRow("other letter case, value trimmed")
        << QByteArray("SeRvEr=  brx.example  \r\n") << "server"
        << "brx.example";
    // "server =" carries a blank, so the key read is "server " and does not match.
    QTest::newRow("blank before = does not match") << QByteArray("server =wrong\r\n") << "server"
                                                   << "";
    QTest::newRow("leading blanks of the line are trimmed")
        << QByteArray("   server=brx\r\n") << "server"
        << "brx";
    QTest::newRow("first match wins") << QByteArray("server=one\r\nserver=two\r\n") << "server"
                                      << "one";
    QTest::newRow("empty value") << QByteArray("server=\r\n") << "server"
                                 << "";
    QTest::newRow("key is a prefix of a longer key") << QByteArray("servers=x\r\n") << "server"
                                                     << "";
    QTest::newRow("value holds =") << QByteArray("server=a=b\r\n") << "server"
                                   << "a=b";
    QTest::newRow("port kept") << QByteArray("server=host:8080\r\n") << "server"
                               << "host:8080";
    // Lines end at CR, LF or CRLF, and the last line needs no line break.
    QTest::newRow("no final line break") << QByteArray("x=1\r\nserver=last") << "server"
                                         << "last";
    QTest::newRow("CR-only line ends") << QByteArray("x=1\rserver=cr\ry=2\r") << "server"
                                       << "cr";
    QTest::newRow("LF-only line ends") << QByteArray("x=1\nserver=lf\n") << "server"
                                       << "lf";
    // Value bytes are read as Windows-1252, so the single byte F8 becomes ø.
    QTest::newRow("Windows-1252 value")
        << QByteArray("server=H\xF8nefoss\r\n") << "server" << QStringLiteral(u"Hønefoss");
    // The explicit length of 20 keeps the embedded zero bytes. This row expects nothing to be
    // found, even though server=ok appears later.
    QTest::newRow("binary junk") << QByteArray("\x00\xff\x01=\x80\r\n\x00server=ok\r\n", 20)
                                 << "server"
                                 << "";
    QTest::newRow("remembered company ID") << QByteArray("1=3014\r\n\r\n") << "1"
                                           << "3014";
}

void tst_Settings::getSetting()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    TestSeams seams;
    LoadSettingsFile(writeFile(file));
    QCOMPARE(GetSetting(key), expected);
    // None of these rows shows a message.
    QCOMPARE(seams.messages->shown, QStringList());
}

void tst_Settings::missingFileKeepsTable()
{
    TestSeams seams;
    LoadSettingsFile(writeFile("server=kept\r\n"));
    const QString missing = m_dir.filePath(QStringLiteral("NONE.INI"));
    // A missing file shows one message with its path and leaves the table from the earlier load in
    // place.
    LoadSettingsFile(missing);
    QCOMPARE(seams.messages->take(),
             QStringList{QStringLiteral("VEK: File not found (") + missing + u')'});
    QCOMPARE(GetSetting(QStringLiteral("server")), QStringLiteral("kept"));
}

void tst_Settings::onlyFirst101LinesSearched()
{
    QByteArray lines;
    for (int i = 0; i < 100; ++i)
        lines += "line" + QByteArray::number(i) + "=x\r\n";
    TestSeams seams;
    LoadSettingsFile(writeFile(lines + "server=line101\r\n"));
    QCOMPARE(GetSetting(QStringLiteral("server")), QStringLiteral("line101"));
    LoadSettingsFile(writeFile(lines + "x=y\r\nserver=line102\r\n"));
    QCOMPARE(GetSetting(QStringLiteral("server")), QString());
}

void tst_Settings::moreThan501LinesLoad()
{
    // The key sits on the first line of a 2001-line file, so the whole long file must load without
    // losing it.
    QByteArray lines = "server=first\r\n";
    for (int i = 0; i < 2000; ++i)
        lines += "line" + QByteArray::number(i) + "=x\r\n";
    TestSeams seams;
    LoadSettingsFile(writeFile(lines));
    QCOMPARE(GetSetting(QStringLiteral("server")), QStringLiteral("first"));
    // A shorter file read afterwards leaves nothing of the longer one behind.
    LoadSettingsFile(writeFile("a=1\r\n"));
    QCOMPARE(GetSetting(QStringLiteral("server")), QString());
}

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_Settings.moc"
