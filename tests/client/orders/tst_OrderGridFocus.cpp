#include "../registers/RegisterFixture.h"

#include "controls/Grid.h"
#include "controls/NumberBox.h"
#include "orders/OrderLines.h"
#include "orders/frmOrders.h"
#include "records/C_CUST.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// The order window when the operator leaves a cell of the order lines for another field with
// the mouse while the cell is being edited: the cell is committed and the focus goes where the
// operator clicked.
class tst_OrderGridFocus : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void clickElsewhereCommitsTheCell_data();
    void clickElsewhereCommitsTheCell();
    void enterKeepsTheFocusInTheGrid();

private:
    // Opens the window for a customer of type 2 with one department, and one line of
    // merchandise 12 at 100 kroner, quantity 1, whose quantity cell is current.
    void open(frmOrders &window);
    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

QByteArray custRecord()
{
    QStringList parts(C_CUST::FieldCount);
    parts[C_CUST::i_NUMKEY] = u"7"_s;
    parts[C_CUST::i_CUSTTYPE] = u"2"_s;
    parts[C_CUST::i_ID] = u"22334455"_s;
    parts[C_CUST::i_NAME] = u"KARI NORDMANN"_s;
    return w(u"<5>") + parts.join(u'\u00B9').toLatin1() + "</5>";
}

// Opens the editor on the current cell with the first character, then types the rest.
QWidget *startTyping(Grid *grid, const QString &text)
{
    grid->setFocus();
    QTest::keyClick(grid, text.at(0).toLatin1());
    if (!QTest::qWaitFor([&] { return grid->isEditing(); }))
        return nullptr;
    QWidget *editor = QApplication::focusWidget();
    QTest::keyClicks(editor, text.mid(1));
    return editor;
}

// Where a person clicks to reach the field: a number box's text.
QWidget *clickTarget(QWidget *field)
{
    if (auto *box = qobject_cast<NumberBox *>(field))
        return box->findChild<QLineEdit *>();
    return field;
}

bool hasFocusWithin(const QWidget *field)
{
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == field || field->isAncestorOf(focus));
}

} // namespace

void tst_OrderGridFocus::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    gCompanyID = u"1000"_s;
    SelectedCustKey = 7;
}

void tst_OrderGridFocus::cleanup()
{
    m_fx.reset();
}

void tst_OrderGridFocus::open(frmOrders &window)
{
    m_fx->answer({}); // no night, no morning
    for (int i = 0; i < 5; ++i)
        m_fx->answer("<3>0</3>"); // drive charge, reference, card number, pick-up, minimum
    m_fx->answer(w(u"<2>14¹SENTRUM</2>"));
    m_fx->answer(custRecord());
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    Grid *grid = window.fgMerc;
    const QStringList cells{u"12"_s,
                            {},
                            u"Vare 12"_s,
                            u"0"_s,
                            u"0"_s,
                            u"1"_s,
                            {},
                            u"F"_s,
                            u"T"_s,
                            u"3"_s,
                            u"412"_s,
                            u"100"_s,
                            u"0"_s,
                            u"0"_s,
                            u"0"_s,
                            u"0"_s};
    grid->setRows(3);
    for (int c = 0; c < cells.size(); ++c)
        grid->setTextMatrix(1, c + 1, cells[c]);
    grid->setFocus();
    grid->setCurrentCell(1, OrderCol::Qty);
    QCOMPARE(grid->col(), OrderCol::Qty);
}

void tst_OrderGridFocus::clickElsewhereCommitsTheCell_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("reference") << u"txtDelRef"_s;
    QTest::newRow("telephone") << u"txtDelTel"_s;
    QTest::newRow("card number") << u"txtCCNo"_s;
    QTest::newRow("order discount") << u"tdbnDiscount"_s;
    QTest::newRow("order remark") << u"txtOrdRemark2"_s;
}

void tst_OrderGridFocus::clickElsewhereCommitsTheCell()
{
    QFETCH(QString, field);
    frmOrders window;
    open(window);
    Grid *grid = window.fgMerc;
    QVERIFY(startTyping(grid, u"3"_s));
    auto *target = window.findChild<QWidget *>(field);
    QVERIFY(target);

    QTest::mouseClick(clickTarget(target), Qt::LeftButton);
    QTRY_VERIFY(!grid->isEditing());
    QCOMPARE(grid->textMatrix(1, OrderCol::Qty), u"3"_s);
    QCOMPARE(window.lblMercTot->text(), u"300,00"_s);
    QVERIFY2(hasFocusWithin(target),
             qPrintable(u"the focus is on "_s + QApplication::focusWidget()->objectName()));
    QVERIFY(!GridEditOpen);
}

void tst_OrderGridFocus::enterKeepsTheFocusInTheGrid()
{
    frmOrders window;
    open(window);
    Grid *grid = window.fgMerc;
    QWidget *editor = startTyping(grid, u"2"_s);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!grid->isEditing());
    QCOMPARE(grid->textMatrix(1, OrderCol::Qty), u"2"_s);
    QCOMPARE(window.lblMercTot->text(), u"200,00"_s);
    // The next line, ready for the next merchandise.
    QVERIFY(hasFocusWithin(grid));
    QCOMPARE(grid->row(), 2);
    QCOMPARE(grid->col(), OrderCol::MercNo);
}

QTEST_MAIN(tst_OrderGridFocus)
#include "tst_OrderGridFocus.moc"
