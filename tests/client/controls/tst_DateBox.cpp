/*
 * Drives a DateBox through key, mouse and focus events inside a small form and checks its text,
 * its value and its signals. The form helper reaches into the calendar popup by object name, so
 * tests can open the calendar, read its weekday labels, heading and day table, and pick or abandon
 * a date there. Data rows pair typed keys with the text and date expected, covering partial input,
 * refused digits, leap days and leaving the field half typed.
 */
#include "controls/DateBox.h"
#include "core/Dates.h"

#include "BoxForm.h"

#include <QAction>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

// The box with the calendar's parts to reach into.
class Form : public BoxForm<DateBox>
{
public:
    // Spin is turned off here, so Up and Down leave the date alone unless a test turns spin back
    // on.
    Form()
        : BoxForm(QStringLiteral("tdbdTest"))
    {
        box->setSpin(false);
    }
    QWidget *popup() const { return box->findChild<QWidget *>(QStringLiteral("frmCalendar")); }
    QCalendarWidget *calendar() const
    {
        return box->findChild<QCalendarWidget *>(QStringLiteral("calCalendar"));
    }
    // The day grid is the first QTableView found inside the calendar widget; tests send keys to it
    // and read day numbers from its model.
    QTableView *days() const { return calendar()->findChild<QTableView *>(); }
    QString heading() const { return box->findChild<QLabel *>(QStringLiteral("lblMonth"))->text(); }
};

class tst_DateBox : public QObject
{
    Q_OBJECT
private slots:
    void typing_data();
    void typing();
    void editingInside_data();
    void editingInside();
    void leaving_data();
    void leaving();
    void valueChangedSignal();
    void displayFormat();
    void spin_data();
    void spin();
    void gotFocusAndSelectAll();
    void calendarOpens_data();
    void calendarOpens();
    void calendarWeekdays();
    void calendarHeading_data();
    void calendarHeading();
    void calendarMonthButtons();
    void calendarPickByKeyboard();
    void calendarPickByMouse();
    void calendarEscape();
    void setupDateBox();
};

void tst_DateBox::typing_data()
{
    // keys is typed as one string; text is what the box then shows, and value is the date it
    // reports, an invalid QDate when no whole date is there.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("value");
    // clang-format off
    QTest::newRow("digits only") << "07122026" << "07.12.2026" << QDate(2026, 12, 7);
    QTest::newRow("with points") << "07.12.2026" << "07.12.2026" << QDate(2026, 12, 7);
    QTest::newRow("short day and month") << "7.3.2026" << "07.03.2026" << QDate(2026, 3, 7);
    QTest::newRow("commas") << "7,3,2026" << "07.03.2026" << QDate(2026, 3, 7);
    QTest::newRow("unfinished") << "0712" << "07.12" << QDate();
    QTest::newRow("unfinished year") << "0712202" << "07.12.202" << QDate();
    // A ninth digit finds the field full and is dropped, so the date stays 7 December 2026.
    QTest::newRow("one digit too many") << "071220261" << "07.12.2026" << QDate(2026, 12, 7);
    QTest::newRow("leap day") << "29022024" << "29.02.2024" << QDate(2024, 2, 29);
    // 29 February 2025 does not exist, so the final 5 is refused, leaving "29.02.202" and no date;
    // the row above uses 2024, a leap year, which is accepted.
    QTest::newRow("29 February, common year") << "29022025" << "29.02.202" << QDate();
    // With day 30 typed, the 2 of February is refused after the 0; "31 April" below fails the same
    // way on its 4.
    QTest::newRow("30 February") << "3002" << "30.0" << QDate();
    QTest::newRow("31 April") << "3104" << "31.0" << QDate();
    QTest::newRow("31 December") << "31122026" << "31.12.2026" << QDate(2026, 12, 31);
    // No month has a day 32 or a day 00, so the second digit is refused at once.
    QTest::newRow("day 32") << "32" << "3" << QDate();
    QTest::newRow("day 00") << "00" << "0" << QDate();
    QTest::newRow("month 13") << "0713" << "07.1" << QDate();
    QTest::newRow("month 00") << "0700" << "07.0" << QDate();
    QTest::newRow("year 0") << "01010000" << "01.01.000" << QDate();
    // Letters and a leading point are ignored, not turned into separators.
    QTest::newRow("letters") << "a07b" << "07" << QDate();
    QTest::newRow("point first") << ".07" << "07" << QDate();
    QTest::newRow("two points") << "07..12" << "07.12" << QDate();
    // A point typed inside the year is ignored, so the four year digits still join up.
    QTest::newRow("point in the year") << "07.12.20.26" << "07.12.2026" << QDate(2026, 12, 7);
    QTest::newRow("emptied") << "\b" << "" << QDate();
    // clang-format on
}

void tst_DateBox::typing()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QDate, value);
    Form form;
    QVERIFY(form.open());
    // Starting from a set date shows that an unfinished entry reports no date rather than keeping
    // the old one.
    form.box->setValue(QDate(2020, 5, 5));
    form.typeOver(keys);
    QCOMPARE(form.box->text(), text);
    QCOMPARE(form.box->value(), value);
}

// Typing over part of a whole date: the text may lose its shape on the way, but no day or month
// that no date has gets in.
void tst_DateBox::editingInside_data()
{
    // start is the date set first; from and length give the part of its text that the keys
    // replace.
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("value");
    // clang-format off
    QTest::newRow("month") << QDate(2026, 12, 7) << 3 << 2 << "11" << "07.11.2026"
                           << QDate(2026, 11, 7);
    QTest::newRow("month half typed") << QDate(2026, 12, 7) << 3 << 2 << "1" << "07.1.2026"
                                      << QDate();
    // Over the selected "12", the 1 replaces the month and the 3 is refused, leaving "07.1.2026"
    // and no date.
    QTest::newRow("month 13") << QDate(2026, 12, 7) << 3 << 2 << "13" << "07.1.2026" << QDate();
    QTest::newRow("day 31 in April") << QDate(2026, 4, 30) << 0 << 2 << "31" << "3.04.2026"
                                     << QDate();
    // Position 9 is the last year digit; a 5 there would make 2025, which has no 29 February, so
    // the key is refused and text and date stay. In the next row 2028 is a leap year, so that edit
    // goes through.
    QTest::newRow("common year under 29 February") << QDate(2024, 2, 29) << 9 << 1 << "5"
                                                    << "29.02.2024" << QDate(2024, 2, 29);
    QTest::newRow("year") << QDate(2024, 2, 29) << 6 << 4 << "2028" << "29.02.2028"
                          << QDate(2028, 2, 29);
    // clang-format on
}

void tst_DateBox::editingInside()
{
    QFETCH(QDate, start);
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QDate, value);
    Form form;
    QVERIFY(form.open());
    form.box->setValue(start);
    form.box->setFocus();
    form.edit()->setSelection(from, length);
    QTest::keyClicks(form.box, keys);
    QCOMPARE(form.box->text(), text);
    QCOMPARE(form.box->value(), value);
}

void tst_DateBox::leaving_data()
{
    // shown is the text once the focus has moved on.
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("value");
    // clang-format off
    QTest::newRow("new date") << QDate(2026, 12, 7) << "01012027" << "01.01.2027"
                              << QDate(2027, 1, 1);
    // Leaving with only day and month typed throws the entry away and shows the date from before,
    // or nothing when there was none.
    QTest::newRow("half typed, back to the date") << QDate(2026, 12, 7) << "0101" << "07.12.2026"
                                                  << QDate(2026, 12, 7);
    QTest::newRow("half typed, back to empty") << QDate() << "0101" << "" << QDate();
    QTest::newRow("emptied") << QDate(2026, 12, 7) << "\b" << "" << QDate();
    // Typing only the day, even the same day, counts as unfinished and also brings back the old
    // date.
    QTest::newRow("day only") << QDate(2026, 12, 7) << "07" << "07.12.2026" << QDate(2026, 12, 7);
    // clang-format on
}

void tst_DateBox::leaving()
{
    QFETCH(QDate, start);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QDate, value);
    Form form;
    QVERIFY(form.open());
    form.box->setValue(start);
    form.typeOver(keys);
    QTest::keyClick(form.box, Qt::Key_Tab);
    // The Tab must move the focus to the other field; the checks below rely on the box having lost
    // it.
    QVERIFY(form.other->hasFocus());
    QCOMPARE(form.box->text(), shown);
    QCOMPARE(form.box->value(), value);
}

void tst_DateBox::valueChangedSignal()
{
    Form form;
    QVERIFY(form.open());
    QSignalSpy spy(form.box, &DateBox::valueChanged);

    // An empty date set on an empty box, and the same date set twice, change nothing, so neither
    // emits.
    form.box->setValue(QDate());
    QCOMPARE(spy.count(), 0);
    form.box->setValue(QDate(2026, 12, 7));
    QCOMPARE(spy.count(), 1);
    form.box->setValue(QDate(2026, 12, 7));
    QCOMPARE(spy.count(), 1);
    spy.clear();

    // The first key empties the date; the last one gives the new one.
    form.typeOver(QStringLiteral("08122026"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toDate(), QDate());
    QCOMPARE(spy.at(1).at(0).toDate(), QDate(2026, 12, 8));
    spy.clear();

    // Half typed and left: the date comes back, and says so.
    form.typeOver(QStringLiteral("09"));
    QTest::keyClick(form.box, Qt::Key_Tab);
    // One signal comes from the first key emptying the date and one from leaving, which restores 8
    // December; only the second is checked.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toDate(), QDate(2026, 12, 8));
    spy.clear();

    form.box->clear();
    // clear emits once with an invalid date and also empties the text.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDate(), QDate());
    QCOMPARE(form.box->text(), QString());
}

void tst_DateBox::displayFormat()
{
    Form form;
    // The format string writes the month as mm, as the expected "07/12 2026" shows; it governs
    // only the text shown without focus.
    form.box->setDisplayFormat(QStringLiteral("dd/mm yyyy"));
    form.box->setValue(QDate(2026, 12, 7));
    QVERIFY(form.open());
    form.other->setFocus();
    QCOMPARE(form.box->text(), QStringLiteral("07/12 2026"));
    form.box->setFocus();
    // With focus the box switches to the form with points that is used for typing.
    QCOMPARE(form.box->text(), QStringLiteral("07.12.2026"));
    // Backspace removes the last year digit and the 7 replaces it, so 2026 becomes 2027; the
    // display format returns once the focus leaves.
    QTest::keyClick(form.box, Qt::Key_Backspace);
    QTest::keyClick(form.box, Qt::Key_7);
    form.other->setFocus();
    QCOMPARE(form.box->text(), QStringLiteral("07/12 2027"));
    QCOMPARE(form.box->value(), QDate(2027, 12, 7));
}

void tst_DateBox::spin_data()
{
    QTest::addColumn<bool>("spin");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("value");
    // clang-format off
    QTest::newRow("off") << false << QDate(2026, 12, 31) << int(Qt::Key_Up) << QDate(2026, 12, 31);
    QTest::newRow("on: Up") << true << QDate(2026, 12, 31) << int(Qt::Key_Up) << QDate(2027, 1, 1);
    QTest::newRow("on: Down") << true << QDate(2026, 3, 1) << int(Qt::Key_Down)
                              << QDate(2026, 2, 28);
    // Without a date, Up has nothing to step and the box stays empty.
    QTest::newRow("on: empty stays empty") << true << QDate() << int(Qt::Key_Up) << QDate();
    // clang-format on
}

void tst_DateBox::spin()
{
    QFETCH(bool, spin);
    QFETCH(QDate, start);
    QFETCH(int, key);
    QFETCH(QDate, value);
    Form form;
    form.box->setSpin(spin);
    QVERIFY(form.open());
    // The spin setting also decides whether the arrow buttons are shown.
    QCOMPARE(form.box->buttonSymbols(),
             spin ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
    form.box->setValue(start);
    form.box->setFocus();
    QTest::keyClick(form.box, Qt::Key(key));
    QCOMPARE(form.box->value(), value);
    // The box keeps the focus, so after a step its text must show the new date in the form with
    // points.
    QCOMPARE(form.box->text(), value.toString(u"dd.MM.yyyy"));
}

void tst_DateBox::gotFocusAndSelectAll()
{
    Form form;
    form.box->setSelectAllOnFocus(true);
    form.box->setValue(QDate(2026, 12, 7));
    QVERIFY(form.open());
    form.other->setFocus();
    QSignalSpy spy(form.box, &DateBox::gotFocus);
    // The click lands 5 pixels in, where a click would normally just place the cursor, so the
    // whole text must still be selected afterwards.
    QTest::mouseClick(form.edit(), Qt::LeftButton, {}, QPoint(5, form.edit()->height() / 2));
    QCoreApplication::processEvents(); // the selection after the click is queued
    QCOMPARE(spy.count(), 1);
    QCOMPARE(form.edit()->selectedText(), QStringLiteral("07.12.2026"));

    // The calendar takes and gives back the focus; that is no new visit.
    QTest::keyClick(form.box, Qt::Key_F4);
    QTest::keyClick(form.days(), Qt::Key_Escape);
    QVERIFY(form.box->hasFocus());
    // The focus went to the calendar and came back, yet gotFocus must not be emitted a second
    // time.
    QCOMPARE(spy.count(), 1);
}

void tst_DateBox::calendarOpens_data()
{
    QTest::addColumn<QString>("how");
    // clang-format off
    QTest::newRow("F4") << "F4";
    QTest::newRow("Alt+Down") << "Alt+Down";
    QTest::newRow("button") << "button";
    // clang-format on
}

void tst_DateBox::calendarOpens()
{
    QFETCH(QString, how);
    Form form;
    form.box->setSpin(true); // so that Alt+Down could step the date
    form.box->setValue(QDate(2026, 12, 7));
    QVERIFY(form.open());
    form.box->setFocus();
    if (how == u"F4") {
        QTest::keyClick(form.box, Qt::Key_F4);
    } else if (how == u"Alt+Down") {
        QTest::keyClick(form.box, Qt::Key_Down, Qt::AltModifier);
    } else {
        auto *action = form.box->findChild<QAction *>(QStringLiteral("cmdCalendar"));
        QVERIFY(action);
        QToolButton *button = nullptr;
        // The action's tool button is found among its associated objects; the last QToolButton
        // found is the one clicked.
        for (QObject *object : action->associatedObjects()) {
            if (auto *candidate = qobject_cast<QToolButton *>(object))
                button = candidate;
        }
        QVERIFY(button);
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Each of the three ways must show the popup with the box's date selected; with spin on,
    // Alt+Down must open the calendar rather than step, so the date stays 7 December.
    QVERIFY(form.popup());
    QVERIFY(form.popup()->isVisible());
    QCOMPARE(form.calendar()->selectedDate(), QDate(2026, 12, 7));
    QCOMPARE(form.box->value(), QDate(2026, 12, 7));
}

void tst_DateBox::calendarWeekdays()
{
    Form form;
    form.box->setValue(QDate(2026, 12, 7));
    QVERIFY(form.open());
    form.box->setFocus();
    QTest::keyClick(form.box, Qt::Key_F4);
    QStringList names;
    for (int i = 1; i <= 7; ++i)
        names << form.box->findChild<QLabel *>(QStringLiteral("lblWeekday%1").arg(i))->text();
    // Weekday labels run from Sunday to Saturday with Norwegian two-letter names.
    QCOMPARE(names.join(u','), QStringLiteral("sø,ma,ti,on,to,fr,lø"));
    // The day columns under them: 1 December 2026 was a Tuesday, so the first row starts on
    // Sunday 29 November.
    const QAbstractItemModel *model = form.days()->model();
    QCOMPARE(model->index(0, 0).data().toInt(), 29);
    QCOMPARE(model->index(0, 2).data().toInt(), 1);
    // Columns 0, 2 and 6 check the start of the row, the first day of the month and the end of the
    // first week.
    QCOMPARE(model->index(0, 6).data().toInt(), 5);
}

void tst_DateBox::calendarHeading_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("heading");
    // Month names in Norwegian, lower case, in calendar order; the heading is the name, a space
    // and the year.
    const QStringList names = {QStringLiteral("januar"),
                               QStringLiteral("februar"),
                               QStringLiteral("mars"),
                               QStringLiteral("april"),
                               QStringLiteral("mai"),
                               QStringLiteral("juni"),
                               QStringLiteral("juli"),
                               QStringLiteral("august"),
                               QStringLiteral("september"),
                               QStringLiteral("oktober"),
                               QStringLiteral("november"),
                               QStringLiteral("desember")};
    for (int month = 1; month <= 12; ++month) {
        QTest::addRow("%d", month) << month << names.at(month - 1) + QStringLiteral(" 2026");
    }
}

void tst_DateBox::calendarHeading()
{
    QFETCH(int, month);
    QFETCH(QString, heading);
    Form form;
    // Day 15 exists in every month, so each row sets a valid date.
    form.box->setValue(QDate(2026, month, 15));
    QVERIFY(form.open());
    form.box->setFocus();
    QTest::keyClick(form.box, Qt::Key_F4);
    QCOMPARE(form.heading(), heading);
}

void tst_DateBox::calendarMonthButtons()
{
    Form form;
    form.box->setValue(QDate(2026, 12, 7));
    QVERIFY(form.open());
    form.box->setFocus();
    QTest::keyClick(form.box, Qt::Key_F4);
    auto *next = form.box->findChild<QToolButton *>(QStringLiteral("cmdNextMonth"));
    auto *previous = form.box->findChild<QToolButton *>(QStringLiteral("cmdPrevMonth"));
    QTest::mouseClick(next, Qt::LeftButton);
    // Next from December crosses into January of the next year; two steps back then land on
    // November 2026.
    QCOMPARE(form.heading(), QStringLiteral("januar 2027"));
    QTest::mouseClick(previous, Qt::LeftButton);
    QTest::mouseClick(previous, Qt::LeftButton);
    QCOMPARE(form.heading(), QStringLiteral("november 2026"));
    // Paging by key inside the calendar moves the heading as well.
    QTest::keyClick(form.days(), Qt::Key_PageUp);
    QCOMPARE(form.heading(), QStringLiteral("oktober 2026"));
    // Browsing through months moves only the view; the box keeps its date until a day is picked.
    QCOMPARE(form.box->value(), QDate(2026, 12, 7));
}

void tst_DateBox::calendarPickByKeyboard()
{
    Form form;
    form.box->setValue(QDate(2026, 12, 7));
    QVERIFY(form.open());
    form.box->setFocus();
    QSignalSpy spy(form.box, &DateBox::valueChanged);
    QTest::keyClick(form.box, Qt::Key_F4);
    QTest::keyClick(form.days(), Qt::Key_Right);
    // Moving within the calendar changes nothing in the box yet.
    QCOMPARE(spy.count(), 0);
    QTest::keyClick(form.days(), Qt::Key_Return);
    QVERIFY(!form.popup()->isVisible());
    QCOMPARE(form.box->value(), QDate(2026, 12, 8));
    QCOMPARE(form.box->text(), QStringLiteral("08.12.2026"));
    // Return takes the highlighted day: the popup closes, one valueChanged goes out with 8
    // December, and the focus returns to the box.
    QCOMPARE(spy.count(), 1);
    QVERIFY(form.box->hasFocus());
}

void tst_DateBox::calendarPickByMouse()
{
    Form form;
    QVERIFY(form.open());
    form.other->setFocus();
    // The focus is left on the other field, so the last check shows that picking a date moves the
    // focus to the box.
    form.box->setValue(QDate(2026, 12, 7));
    auto *action = form.box->findChild<QAction *>(QStringLiteral("cmdCalendar"));
    // Triggering the action opens the calendar without a key press or a click.
    action->trigger();
    // Thursday 24 December 2026: fourth row, fifth column.
    QTableView *days = form.days();
    // Rows of seven start on Sunday 29 November: row 0 ends on 5 December, row 3 runs from 20 to
    // 26, and its column 4 is 24.
    const QModelIndex cell = days->model()->index(3, 4);
    QCOMPARE(cell.data().toInt(), 24);
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(cell).center());
    QVERIFY(!form.popup()->isVisible());
    QCOMPARE(form.box->value(), QDate(2026, 12, 24));
    QVERIFY(form.box->hasFocus());
}

void tst_DateBox::calendarEscape()
{
    Form form;
    form.box->setValue(QDate(2026, 12, 7));
    QVERIFY(form.open());
    form.box->setFocus();
    QTest::keyClick(form.box, Qt::Key_F4);
    QTest::keyClick(form.days(), Qt::Key_Right);
    QTest::keyClick(form.days(), Qt::Key_Escape);
    QVERIFY(!form.popup()->isVisible());
    // Escape closes the popup and drops the day reached with Right, so the date stays 7 December.
    QCOMPARE(form.box->value(), QDate(2026, 12, 7));
    QVERIFY(form.box->hasFocus());
}

void tst_DateBox::setupDateBox()
{
    DateBox box;
    box.setValue(QDate(2026, 12, 7));
    SetupDateBox(box);
    // SetupDateBox sets both formats, turns spin off and sets validation mode 1, and the date set
    // before the call survives it.
    QCOMPARE(box.inputFormat(), QStringLiteral("dd.mm.yyyy"));
    QCOMPARE(box.displayFormat(), QStringLiteral("dd.mm.yyyy"));
    QCOMPARE(box.spin(), false);
    QCOMPARE(box.validationMode(), 1);
    QCOMPARE(box.text(), QStringLiteral("07.12.2026"));
    // DateToYmd writes the date as year, month and day digits with no separators, and gives an
    // empty string for no date.
    QCOMPARE(DateToYmd(box.value()), QStringLiteral("20261207"));
    box.clear();
    QCOMPARE(DateToYmd(box.value()), QString());
}

QTEST_MAIN(tst_DateBox)
#include "tst_DateBox.moc"
