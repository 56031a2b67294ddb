/*
 * Shows a yes/no question through the Qt message handler and inspects the real QMessageBox while
 * it is open. A zero-delay timer fires once the box's modal loop is running. It reads the box's
 * title, captions and default button, then presses Return, so AskYesNo returns whatever the
 * default button answers.
 */
#include "common/Messages.h"
#include "common/QtMessages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The program's own message boxes, as the user sees them: the title, Norwegian button captions
// and the default button that Enter presses.
class tst_Messages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void question_data();
    void question();
};

void tst_Messages::initTestCase()
{
    // The handler is installed once for all rows, so AskYesNo opens a real QMessageBox.
    setMessageHandler(makeQtMessageHandler());
}

void tst_Messages::question_data()
{
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QString>("defaultCaption");
    QTest::addColumn<bool>("enterAnswers");
    // Default button 1 makes &Ja the default, so Return answers yes. Default button 2 makes &Nei
    // the default, so Return answers no.
    QTest::newRow("yes by default") << 1 << u"&Ja"_s << true;
    QTest::newRow("no by default") << 2 << u"&Nei"_s << false;
}

void tst_Messages::question()
{
    QFETCH(int, defaultButton);
    QFETCH(QString, defaultCaption);
    QFETCH(bool, enterAnswers);
    QStringList captions;
    QString title, defaultText;
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        for (QAbstractButton *button : box->buttons())
            captions << button->text();
        defaultText = box->defaultButton()->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    const bool answer = AskYesNo(u"Send bestilling ?"_s, defaultButton);
    // Sorting makes the comparison independent of the order in which the box lists its buttons.
    captions.sort();
    QCOMPARE(title, u"BRX"_s);
    QCOMPARE(captions, (QStringList{u"&Ja"_s, u"&Nei"_s}));
    QCOMPARE(defaultText, defaultCaption);
    QCOMPARE(answer, enterAnswers);
}

QTEST_MAIN(tst_Messages)
#include "tst_Messages.moc"
