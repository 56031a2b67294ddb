/*
 * Exercises NumberBox, a numeric entry box, inside a BoxForm window that also has another field to
 * move focus to. Form only adds a setup step for the typing mask, display format and range. Tests
 * set these, open the window, set a value or type keys, and then compare the box's text and value.
 * Without focus the text follows the display format, and with focus it uses a plainer typing form.
 * Keys that would break the mask or pass the maximum are refused, and a value below the minimum
 * settles on leaving or on Enter. Further cases cover valueChanged and gotFocus, range setters
 * that pull each other along, arrow-key spinning and select-all on focus.
 */
#include "controls/NumberBox.h"

#include "BoxForm.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class Form : public BoxForm<NumberBox>
{
public:
    Form()
        : BoxForm(QStringLiteral("tdbnTest"))
    {}
    void setup(const QString &format, const QString &displayFormat, double min, double max)
    {
        // The format controls what may be typed, and the display format controls how the number
        // looks without focus. A caller may pass the same string for both.
        box->setFormat(format);
        box->setDisplayFormat(displayFormat);
        box->setMinValue(min);
        box->setMaxValue(max);
    }
};

class tst_NumberBox : public QObject
{
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void typing_data();
    void typing();
    void leaving_data();
    void leaving();
    void enterSettlesText();
    void valueChangedSignal();
    void setValueWhileTyping();
    void rangeBoundsValue();
    void spin_data();
    void spin();
    void selectAllOnFocus_data();
    void selectAllOnFocus();
    void gotFocus();
};

void tst_NumberBox::formats_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("displayFormat");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typing");
    // clang-format off
    QTest::newRow("0 shows a digit") << "###" << "##0" << 0.0 << "0" << "";
    QTest::newRow("whole number") << "###" << "##0" << 42.0 << "42" << "42";
    QTest::newRow("full mask") << "#######" << "######0" << 9999999.0 << "9999999" << "9999999";
    QTest::newRow("rounded to the mask") << "###" << "##0" << 12.6 << "13" << "13";
    // The display format "000" pads 7 to "007", while the typing text drops the zeros.
    QTest::newRow("leading zeros") << "###" << "000" << 7.0 << "007" << "7";
    QTest::newRow("decimals kept") << "###,##" << "##0,00" << 12.5 << "12,50" << "12,5";
    QTest::newRow("decimals of 0") << "###,##" << "##0,00" << 0.0 << "0,00" << "";
    QTest::newRow("below 1") << "###,##" << "##0,00" << 0.25 << "0,25" << "0,25";
    // Rounding affects display only: 2.46 shows as "2,5", yet the typing text and the value keep
    // 2.46.
    QTest::newRow("decimals rounded") << "###,##" << "##0,0" << 2.46 << "2,5" << "2,46";
    QTest::newRow("negative") << "###" << "##0" << -5.0 << "-5" << "-5";
    // clang-format on
}

void tst_NumberBox::formats()
{
    QFETCH(QString, format);
    QFETCH(QString, displayFormat);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QFETCH(QString, typing);
    Form form;
    // The range -999 to 9999999 is wide enough that no row's value is pulled to a bound.
    form.setup(format, displayFormat, -999, 9999999);
    QVERIFY(form.open());
    form.other->setFocus();
    form.box->setValue(value);
    QCOMPARE(form.box->text(), shown);
    form.box->setFocus();
    // Taking focus switches to the typing text and losing it switches back; the value is unchanged
    // both ways.
    QCOMPARE(form.box->text(), typing);
    form.other->setFocus();
    QCOMPARE(form.box->text(), shown);
    QCOMPARE(form.box->value(), value);
}

void tst_NumberBox::typing_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // clang-format off
    QTest::newRow("in range") << "###" << 0.0 << 100.0 << "50" << "50" << 50.0;
    QTest::newRow("the maximum") << "###" << 0.0 << 100.0 << "100" << "100" << 100.0;
    // Each key is checked on its own: "1" and "10" fit under 100, but "101" does not, so the last
    // 1 is refused and the text stays "10".
    QTest::newRow("past the maximum") << "###" << 0.0 << 100.0 << "101" << "10" << 10.0;
    // After the refused 1, the next 0 gives "100", which is within range.
    QTest::newRow("refused, then fits") << "###" << 0.0 << 100.0 << "1010" << "100" << 100.0;
    // The mask has three digit places, so a fourth digit is refused even though 1234 is below the
    // maximum of 9999.
    QTest::newRow("digits past the mask") << "###" << 0.0 << 9999.0 << "1234" << "123" << 123.0;
    QTest::newRow("leading zero") << "###" << 0.0 << 999.0 << "007" << "007" << 7.0;
    QTest::newRow("letters refused") << "###" << 0.0 << 999.0 << "1a2 b" << "12" << 12.0;
    QTest::newRow("no comma without decimals") << "###" << 0.0 << 999.0 << "1,5" << "15" << 15.0;
    // With a minimum of 0 the minus key is refused, and only the 5 is kept.
    QTest::newRow("no minus at minimum 0") << "###" << 0.0 << 999.0 << "-5" << "5" << 5.0;
    QTest::newRow("decimal comma") << "###,##" << 0.0 << 100.0 << "12,5" << "12,5" << 12.5;
    QTest::newRow("point is the comma") << "###,##" << 0.0 << 100.0 << "12.5" << "12,5" << 12.5;
    // The second comma is refused, so "1,2,3" becomes "1,23".
    QTest::newRow("one comma only") << "###,##" << 0.0 << 100.0 << "1,2,3" << "1,23" << 1.23;
    QTest::newRow("decimals of the mask") << "###,##" << 0.0 << 100.0 << "3,456" << "3,45" << 3.45;
    // The comma gives "100,", which is still 100, but the 5 would make 100.5 and is refused.
    QTest::newRow("decimal past the maximum") << "###,##" << 0.0 << 100.0 << "100,5" << "100,"
                                              << 100.0;
    QTest::newRow("comma first") << "###,##" << 0.0 << 100.0 << ",5" << ",5" << 0.5;
    QTest::newRow("negative") << "###" << -50.0 << 50.0 << "-45" << "-45" << -45.0;
    QTest::newRow("below a negative minimum") << "###" << -50.0 << 50.0 << "-51" << "-5" << -5.0;
    // While typing, a text below the minimum is kept as typed, but the value already reads the
    // minimum.
    QTest::newRow("below a positive minimum") << "###" << 10.0 << 99.0 << "5" << "5" << 10.0;
    // A backspace empties the text, and the value then reads 0.
    QTest::newRow("emptied") << "###" << 0.0 << 999.0 << "\b" << "" << 0.0;
    // clang-format on
}

void tst_NumberBox::typing()
{
    QFETCH(QString, format);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(double, value);
    Form form;
    form.setup(format, format, min, max);
    QVERIFY(form.open());
    // Setting the maximum first gives every row the same starting text to type over.
    form.box->setValue(max);
    form.typeOver(keys);
    QCOMPARE(form.box->text(), text);
    QCOMPARE(form.box->value(), value);
}

void tst_NumberBox::leaving_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");
    // clang-format off
    QTest::newRow("in range") << 0.0 << "42" << "42" << 42.0;
    QTest::newRow("emptied shows 0") << 0.0 << "\b" << "0" << 0.0;
    QTest::newRow("below the minimum") << 10.0 << "5" << "10" << 10.0;
    // An empty box reads 0, which is below the minimum of 10, so leaving shows the minimum.
    QTest::newRow("emptied below the minimum") << 10.0 << "\b" << "10" << 10.0;
    // clang-format on
}

void tst_NumberBox::leaving()
{
    QFETCH(double, min);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(double, value);
    Form form;
    form.setup(QStringLiteral("###"), QStringLiteral("##0"), min, 99);
    QVERIFY(form.open());
    form.box->setValue(50);
    form.typeOver(keys);
    // The text only settles once focus has gone, so Tab is pressed before comparing.
    QTest::keyClick(form.box, Qt::Key_Tab);
    QVERIFY(form.other->hasFocus());
    QCOMPARE(form.box->text(), shown);
    QCOMPARE(form.box->value(), value);
}

void tst_NumberBox::enterSettlesText()
{
    Form form;
    form.setup(QStringLiteral("###"), QStringLiteral("##0"), 10, 99);
    QVERIFY(form.open());
    form.typeOver(QStringLiteral("5"));
    // Return settles the text the same way leaving would, but focus stays in the box.
    QTest::keyClick(form.box, Qt::Key_Return);
    QVERIFY(form.box->hasFocus());
    QCOMPARE(form.box->text(), QStringLiteral("10"));
    QCOMPARE(form.box->value(), 10.0);
}

void tst_NumberBox::valueChangedSignal()
{
    Form form;
    form.setup(QStringLiteral("###"), QStringLiteral("##0"), 0, 100);
    QVERIFY(form.open());
    QSignalSpy spy(form.box, &NumberBox::valueChanged);

    form.box->setValue(0);
    // No signal is expected for 0; the 7 that follows then emits once, carrying 7.
    QCOMPARE(spy.count(), 0);
    form.box->setValue(7);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toDouble(), 7.0);
    // 500 is past the maximum of 100, so the value is pulled to 100 and the one signal carries
    // 100, not 500.
    form.box->setValue(500);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toDouble(), 100.0);

    form.typeOver(QStringLiteral("12"));
    // Typing emits once per accepted key: "1" gives 1, then "12" gives 12.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toDouble(), 1.0);
    QCOMPARE(spy.at(1).at(0).toDouble(), 12.0);
    spy.clear();
    QTest::keyClick(form.box, Qt::Key_5); // 125 is past the maximum
    QCOMPARE(spy.count(), 0);
    // Neither the refused 5 nor leaving with the unchanged 12 emits anything.
    QTest::keyClick(form.box, Qt::Key_Tab);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(form.box->value(), 12.0);
}

// A window that sets the value again from its own valueChanged handler must not disturb
// the number being typed.
void tst_NumberBox::setValueWhileTyping()
{
    Form form;
    form.setup(QStringLiteral("###,##"), QStringLiteral("##0,00"), 0, 100);
    QVERIFY(form.open());
    // The handler feeds each new value straight back through setValue, as a window reacting to the
    // box might do.
    connect(form.box, &NumberBox::valueChanged, form.box, [&form](double value) {
        form.box->setValue(value);
    });
    form.typeOver(QStringLiteral("12,"));
    // The trailing comma survives even though setValue(12) ran from the handler.
    QCOMPARE(form.box->text(), QStringLiteral("12,"));
    QTest::keyClick(form.box, Qt::Key_5);
    QCOMPARE(form.box->text(), QStringLiteral("12,5"));
    QCOMPARE(form.box->value(), 12.5);
}

void tst_NumberBox::rangeBoundsValue()
{
    // The box is never shown, so the range rules are checked without any window or focus.
    NumberBox box;
    box.setMaxValue(100);
    box.setValue(50);
    QSignalSpy spy(&box, &NumberBox::valueChanged);
    // Lowering the maximum below 50 pulls the value to 20, updates the text and emits once.
    box.setMaxValue(20);
    QCOMPARE(box.value(), 20.0);
    QCOMPARE(box.text(), QStringLiteral("20"));
    QCOMPARE(spy.count(), 1);
    // A minimum above the maximum raises the maximum with it, so 30 becomes both the maximum and
    // the value.
    box.setMinValue(30);
    QCOMPARE(box.maxValue(), 30.0);
    QCOMPARE(box.value(), 30.0);
    // A maximum below the minimum lowers the minimum in turn, so all three read 5.
    box.setMaxValue(5);
    QCOMPARE(box.minValue(), 5.0);
    QCOMPARE(box.value(), 5.0);
}

void tst_NumberBox::spin_data()
{
    QTest::addColumn<bool>("spin");
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("value");
    // clang-format off
    QTest::newRow("off: Up") << false << 5.0 << int(Qt::Key_Up) << 5.0;
    QTest::newRow("off: Down") << false << 5.0 << int(Qt::Key_Down) << 5.0;
    QTest::newRow("on: Up") << true << 5.0 << int(Qt::Key_Up) << 6.0;
    QTest::newRow("on: Down") << true << 5.0 << int(Qt::Key_Down) << 4.0;
    // At 10, the top of the 1 to 10 range, Up leaves the value at 10.
    QTest::newRow("on: Up at the maximum") << true << 10.0 << int(Qt::Key_Up) << 10.0;
    QTest::newRow("on: Down at the minimum") << true << 1.0 << int(Qt::Key_Down) << 1.0;
    // clang-format on
}

void tst_NumberBox::spin()
{
    QFETCH(bool, spin);
    QFETCH(double, start);
    QFETCH(int, key);
    QFETCH(double, value);
    Form form;
    form.setup(QStringLiteral("##"), QStringLiteral("#0"), 1, 10);
    // setSpin both shows or hides the arrow buttons and turns stepping by 1 with the arrow keys on
    // or off.
    form.box->setSpin(spin);
    QVERIFY(form.open());
    QCOMPARE(form.box->buttonSymbols(),
             spin ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
    form.box->setValue(start);
    form.box->setFocus();
    QTest::keyClick(form.box, Qt::Key(key));
    QCOMPARE(form.box->value(), value);
    // The "#0" display format shows whole numbers plainly, so the text matches QString::number of
    // the value.
    QCOMPARE(form.box->text(), QString::number(value));
}

void tst_NumberBox::selectAllOnFocus_data()
{
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("selected");
    // clang-format off
    QTest::newRow("off, by the program") << false << "program" << false;
    QTest::newRow("off, by mouse") << false << "mouse" << false;
    // Arriving by Tab selects all the text even with the option off; only focus set by the program
    // or by a mouse click follows the option.
    QTest::newRow("off, by Tab") << false << "tab" << true;
    QTest::newRow("on, by the program") << true << "program" << true;
    QTest::newRow("on, by mouse") << true << "mouse" << true;
    QTest::newRow("on, by Tab") << true << "tab" << true;
    // clang-format on
}

void tst_NumberBox::selectAllOnFocus()
{
    QFETCH(bool, selectAll);
    QFETCH(QString, how);
    QFETCH(bool, selected);
    Form form;
    form.box->setSelectAllOnFocus(selectAll);
    form.box->setValue(123);
    QVERIFY(form.open());
    form.other->setFocus();
    if (how == u"program") {
        form.box->setFocus();
    } else if (how == u"tab") {
        // Shift+Backtab from the other field moves focus back to the box, which the hasFocus check
        // below confirms.
        QTest::keyClick(form.other, Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
        QTest::mouseClick(form.edit(), Qt::LeftButton, {}, form.edit()->rect().center());
        QCoreApplication::processEvents(); // the selection after the click is queued
    }
    QVERIFY(form.box->hasFocus());
    QCOMPARE(form.edit()->selectedText(), selected ? QStringLiteral("123") : QString());
}

void tst_NumberBox::gotFocus()
{
    Form form;
    QVERIFY(form.open());
    form.other->setFocus();
    QSignalSpy spy(form.box, &NumberBox::gotFocus);
    form.box->setFocus();
    QCOMPARE(spy.count(), 1);
    // Typing while focused does not emit gotFocus again; only a fresh arrival of focus does.
    QTest::keyClicks(form.box, QStringLiteral("12"));
    QCOMPARE(spy.count(), 1);
    form.other->setFocus();
    form.box->setFocus();
    QCOMPARE(spy.count(), 2);
}

QTEST_MAIN(tst_NumberBox)
#include "tst_NumberBox.moc"
