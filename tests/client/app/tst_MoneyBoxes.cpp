/*
 * Checks that in several real windows a box holding money or a quantity keeps its value when the
 * cursor keys, the page keys or the mouse wheel act on it. Each data row pairs a factory that
 * builds a window with the object name of one box. The test builds the window, puts 5 into the
 * box, and after every key and every wheel turn compares what held reports. A fresh
 * RegisterFixture is made before each row and destroyed in cleanup.
 */
#include "../registers/RegisterFixture.h"

#include "controls/NumberBox.h"
#include "followup/frmXDisc.h"
#include "invoicing/frmRegPay.h"
#include "orders/frmOrders.h"
#include "registers/frmNECust.h"
#include "registers/frmNEMerc.h"
#include "settings/frmCnfInvo.h"

#include <QLineEdit>
#include <QWheelEvent>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// Makes the window, not yet shown.
using Open = std::function<std::unique_ptr<QDialog>()>;
// Registering the type lets the std::function factories travel through a QTest data column.
Q_DECLARE_METATYPE(Open)

// Every box of the real windows that holds money or a quantity: the cursor keys and the mouse
// wheel over it never change what it holds; only typing does.
class tst_MoneyBoxes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keysAndWheelLeaveTheValue_data();
    void keysAndWheelLeaveTheValue();

private:
    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

// Each row stores only a factory, so every window is built inside the test and destroyed when its
// unique_ptr goes out of scope.
template<class Window>
Open make()
{
    return [] {
        return std::make_unique<Window>();
    };
}

// What the box holds, as its user sees it and as its window reads it.
QString held(QWidget *box)
{
    // For a NumberBox both the shown text and the number are compared, so a change in either one
    // is caught.
    if (auto *number = qobject_cast<NumberBox *>(box))
        return number->text() + u" = "_s + QString::number(number->value());
    // Every box that is not a NumberBox is taken to be a QLineEdit.
    return static_cast<QLineEdit *>(box)->text();
}

void turnWheel(QWidget *box, int degrees)
{
    const QPointF at = QRectF(box->rect()).center();
    // angleDelta is in eighths of a degree, so 15 degrees gives 120, one ordinary wheel notch.
    QWheelEvent wheel(at,
                      box->mapToGlobal(at),
                      QPoint(),
                      QPoint(0, degrees * 8),
                      Qt::NoButton,
                      Qt::NoModifier,
                      Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(box, &wheel);
}

} // namespace

void tst_MoneyBoxes::init()
{
    m_fx = std::make_unique<RegisterFixture>();
}

void tst_MoneyBoxes::cleanup()
{
    m_fx.reset();
}

void tst_MoneyBoxes::keysAndWheelLeaveTheValue_data()
{
    QTest::addColumn<Open>("open");
    QTest::addColumn<QString>("box");
    QTest::newRow("order discount") << make<frmOrders>() << u"tdbnDiscount"_s;
    QTest::newRow("extra discount") << make<frmXDisc>() << u"txtXDisc"_s;
    QTest::newRow("payment") << make<frmRegPay>() << u"tdbnPayed"_s;
    QTest::newRow("customer's discount") << make<frmNECust>() << u"tdbnDiscount"_s;
    // The settings windows share one way of making their number boxes.
    QTest::newRow("invoice fee") << make<frmCnfInvo>() << u"tdbnInvoChg"_s;
    // Merchandise has ten price boxes: five kinds, each in a plain and a Small variant, for
    // example tdbnPromoPriceSmall.
    for (const char *price : {"Price", "PromoPrice", "NightPrice", "TOPrice", "MorningPrice"}) {
        for (const char *size : {"", "Small"}) {
            const QString name = u"tdbn"_s + QLatin1String(price) + QLatin1String(size);
            QTest::newRow(qPrintable(u"merchandise "_s + name)) << make<frmNEMerc>() << name;
        }
    }
}

void tst_MoneyBoxes::keysAndWheelLeaveTheValue()
{
    QFETCH(Open, open);
    QFETCH(QString, box);
    const std::unique_ptr<QDialog> window = open();
    auto *field = window->findChild<QWidget *>(box);
    // A box that is not found fails the row before the casts below.
    QVERIFY(field);
    if (auto *number = qobject_cast<NumberBox *>(field))
        number->setValue(5);
    else
        static_cast<QLineEdit *>(field)->setText(u"5"_s);
    const QString before = held(field);

    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
        QTest::keyClick(field, key);
        QCOMPARE(held(field), before);
    }
    // One notch up and two down, with the value checked after each turn.
    for (const int degrees : {15, -15, -15}) {
        turnWheel(field, degrees);
        QCOMPARE(held(field), before);
    }
}

QTEST_MAIN(tst_MoneyBoxes)
#include "tst_MoneyBoxes.moc"
