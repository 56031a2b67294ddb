#include "common/Messages.h"

#include <QCoreApplication>
#include <QTest>

using namespace Qt::StringLiterals;

// The message dispatch in a program without windows (no handler installed, no QApplication):
// nothing blocks or crashes, the text goes to the error output, and a question takes its default
// answer.
class tst_MessageDispatch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void messagesAreWritten();
    void questionTakesTheDefault_data();
    void questionTakesTheDefault();
};

void tst_MessageDispatch::init()
{
    setMessageHandler(nullptr);
}

void tst_MessageDispatch::messagesAreWritten()
{
    QTest::ignoreMessage(QtWarningMsg, "BRX: Lagret");
    ShowMessage(u"Lagret"_s);
    QTest::ignoreMessage(QtWarningMsg, "BRX: Intern feil 1: Kontakt systemleverandøren !");
    ShowError(u"Intern feil 1: Kontakt systemleverandøren !"_s);
}

void tst_MessageDispatch::questionTakesTheDefault_data()
{
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes by default") << 1 << true;
    QTest::newRow("no by default") << 2 << false;
}

void tst_MessageDispatch::questionTakesTheDefault()
{
    QFETCH(int, defaultButton);
    QFETCH(bool, answer);
    QTest::ignoreMessage(QtWarningMsg, "BRX: Slette ordren ?");
    QCOMPARE(AskYesNo(u"Slette ordren ?"_s, defaultButton), answer);
}

QTEST_GUILESS_MAIN(tst_MessageDispatch)
#include "tst_MessageDispatch.moc"
