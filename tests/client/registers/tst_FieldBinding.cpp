/*
 * Tests the table that binds edit-window controls to record fields, in both directions, and checks
 * that three edit windows send a fetched row back unchanged. The Bound helper builds one control
 * of a named kind, bound to a small test record, and turns both the control's state and the bound
 * field into text, so that each data row can compare plain strings. bindsBothWays either sets the
 * control and calls save, or sets the field and calls load. editedRowSavedBack queues four server
 * replies and checks the requests the window sends. A fresh fixture is made before each test and
 * dropped after it.
 */
#include "RegisterFixture.h"

#include "controls/NumberBox.h"
#include "records/Record.h"
#include "registers/FieldBinding.h"
#include "registers/frmNEChoice.h"
#include "registers/frmNEMGroup.h"
#include "registers/frmNEUsers.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The binding table of the edit windows: what each kind of control saves into its field and shows
// of it, and edit windows that show a stored row and save it back unchanged.
class tst_FieldBinding : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void bindsBothWays_data();
    void bindsBothWays();
    void editedRowSavedBack_data();
    void editedRowSavedBack();

private:
    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

// Field list for the test record. The test reads TEXT through text() and NUMBER through number(),
// and NUMKEY is never bound.
#define TEST_FIELDS(N, T)                                                                          \
    N(NUMKEY)                                                                                      \
    T(TEXT)                                                                                        \
    N(NUMBER)
BRX_RECORD_CLASS(C_TEST, "TEST", TEST_FIELDS)

// One control of each kind, bound to the test record; the control's state is written as text:
// a text box its text, a number box its number, a check box "ticked" or "clear", a list its
// current index.
struct Bound
{
    QWidget parent;
    FieldBindings fields;
    QWidget *control = nullptr;
    // Text kinds keep this default. The key and number kinds switch it to NUMBER, and valueOf and
    // setValue use it to pick the matching accessor.
    int field = C_TEST::i_TEXT;

    explicit Bound(const QString &kind)
    {
        // A yes/no list gets the items Ja and Nei and is bound to TEXT. Any other list gets two
        // items that carry the keys 14 and 15 as item data and is bound to NUMBER. So choosing
        // index 1 saves 15.
        auto list = [this](bool yesNo) {
            auto *box = new QComboBox(&parent);
            if (yesNo) {
                box->addItems({u"Ja"_s, u"Nei"_s});
                return fields.yesNo(box, C_TEST::i_TEXT);
            }
            box->addItem(u"SENTRUM"_s, 14);
            box->addItem(u"NORD"_s, 15);
            field = C_TEST::i_NUMBER;
            return fields.key(box, C_TEST::i_NUMBER);
        };
        // Each kind string used in the data rows picks exactly one of these branches. The text
        // kinds differ only in the Text mode passed to the binding.
        if (kind == u"as typed")
            control = fields.text(new QLineEdit(&parent), field, FieldBindings::Text::AsTyped);
        else if (kind == u"trimmed")
            control = fields.text(new QLineEdit(&parent), field, FieldBindings::Text::Trimmed);
        else if (kind == u"upper")
            control = fields.text(new QLineEdit(&parent), field, FieldBindings::Text::Upper);
        else if (kind == u"backslash")
            control = fields.text(new QLineEdit(&parent), field, FieldBindings::Text::Backslash);
        else if (kind == u"flag")
            control = fields.flag(new QCheckBox(&parent), field);
        else if (kind == u"yes/no")
            control = list(true);
        else if (kind == u"key")
            control = list(false);
        else if (kind == u"number") {
            auto *box = new NumberBox(&parent);
            // The maximum of 999 leaves room for the numbers the rows use (120, 7, and the
            // starting 9).
            box->setMaxValue(999);
            field = C_TEST::i_NUMBER;
            control = fields.number(box, field);
        }
    }

    void setState(const QString &state)
    {
        // The control is found by trying each widget type in turn. A list takes the text as an
        // index, so "-1" leaves no item selected.
        if (auto *text = qobject_cast<QLineEdit *>(control))
            text->setText(state);
        else if (auto *number = qobject_cast<NumberBox *>(control))
            number->setValue(state.toDouble());
        else if (auto *check = qobject_cast<QCheckBox *>(control))
            check->setChecked(state == u"ticked");
        else if (auto *list = qobject_cast<QComboBox *>(control))
            list->setCurrentIndex(state.toInt());
    }

    QString state() const
    {
        if (auto *text = qobject_cast<QLineEdit *>(control))
            return text->text();
        if (auto *number = qobject_cast<NumberBox *>(control))
            return QString::number(number->value());
        if (auto *check = qobject_cast<QCheckBox *>(control))
            return check->isChecked() ? u"ticked"_s : u"clear"_s;
        // By this point the only kind left is a combo box.
        return QString::number(qobject_cast<QComboBox *>(control)->currentIndex());
    }

    // The bound field of a record, written as text.
    QString valueOf(const C_TEST &record) const
    {
        // Numbers are written with QString::number, so a stored 15.0 reads as "15" and a field
        // never set reads as "0".
        return field == C_TEST::i_TEXT ? record.text(field) : QString::number(record.number(field));
    }
    void setValue(C_TEST &record, const QString &value) const
    {
        if (field == C_TEST::i_TEXT)
            record.setText(field, value);
        else
            record.setNumber(field, value.toDouble());
    }
};

} // namespace

// Each test gets its own fixture, so replies queued in one test cannot answer another.
void tst_FieldBinding::init()
{
    m_fx = std::make_unique<RegisterFixture>();
}

void tst_FieldBinding::cleanup()
{
    m_fx.reset();
}

void tst_FieldBinding::bindsBothWays_data()
{
    QTest::addColumn<QString>("kind");
    // When saving, "from" is the control's state and "to" is the field's value. When loading, the
    // two are swapped.
    QTest::addColumn<bool>("saving");  // else loading
    QTest::addColumn<QString>("from"); // the control's state when saving, else the field's value
    QTest::addColumn<QString>("to");
    QTest::newRow("as typed keeps blanks and case")
        << u"as typed"_s << true << u" Kari@Example.no "_s << u" Kari@Example.no "_s;
    QTest::newRow("trimmed keeps case") << u"trimmed"_s << true << u" 12b "_s << u"12b"_s;
    QTest::newRow("upper") << u"upper"_s << true << u" storgata å "_s << u"STORGATA Å"_s;
    QTest::newRow("backslashes stored as £")
        << u"backslash"_s << true << uR"( \\srv\lp1 )"_s << u"££srv£lp1"_s;
    QTest::newRow("ticked box") << u"flag"_s << true << u"ticked"_s << u"T"_s;
    QTest::newRow("clear box") << u"flag"_s << true << u"clear"_s << u"F"_s;
    QTest::newRow("Ja") << u"yes/no"_s << true << u"0"_s << u"T"_s;
    QTest::newRow("Nei") << u"yes/no"_s << true << u"1"_s << u"F"_s;
    QTest::newRow("chosen key") << u"key"_s << true << u"1"_s << u"15"_s;
    // Index -1 means no item is selected, and the field then gets 0 rather than a key.
    QTest::newRow("no key chosen") << u"key"_s << true << u"-1"_s << u"0"_s;
    QTest::newRow("number") << u"number"_s << true << u"120"_s << u"120"_s;

    QTest::newRow("text shown as stored")
        << u"upper"_s << false << u" Storgata "_s << u" Storgata "_s;
    QTest::newRow("£ shown as backslash")
        << u"backslash"_s << false << u"££srv£lp1"_s << uR"(\\srv\lp1)"_s;
    QTest::newRow("T ticks") << u"flag"_s << false << u"T"_s << u"ticked"_s;
    // Only an exact "T" ticks the box, so a lowercase "t" loads as clear.
    QTest::newRow("anything else clears") << u"flag"_s << false << u"t"_s << u"clear"_s;
    QTest::newRow("T is Ja") << u"yes/no"_s << false << u"T"_s << u"0"_s;
    QTest::newRow("empty is Nei") << u"yes/no"_s << false << QString() << u"1"_s;
    QTest::newRow("key selects its item") << u"key"_s << false << u"15"_s << u"1"_s;
    // 99 matches neither item's data, so the list ends up with no current item.
    QTest::newRow("unknown key selects nothing") << u"key"_s << false << u"99"_s << u"-1"_s;
    QTest::newRow("number shown") << u"number"_s << false << u"7"_s << u"7"_s;
}

void tst_FieldBinding::bindsBothWays()
{
    QFETCH(QString, kind);
    QFETCH(bool, saving);
    QFETCH(QString, from);
    QFETCH(QString, to);
    Bound bound(kind);
    C_TEST record;
    if (saving) {
        bound.setState(from);
        bound.fields.save(record);
        QCOMPARE(bound.valueOf(record), to);
        // Saving must also mark the field as changed, not just write its value.
        QVERIFY(record.isChanged(bound.field));
    } else {
        // The control shows something else first, so that loading must change it.
        bound.setState(kind == u"key" ? u"0"_s : u"9"_s);
        bound.setValue(record, from);
        bound.fields.load(record);
        QCOMPARE(bound.state(), to);
    }
}

void tst_FieldBinding::editedRowSavedBack_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("check");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("user")
        << u"frmNEUsers"_s
        << w(u"<5>4¹KH¹KARI HANSEN¹A1¹A2¹A3¹22¹33¹PW¹S1¹20260101¹1000¹¹¹1.07A¹¹¹1¹</5>")
        << w(u"<c>5</c><d>VALIDUSER</d><e>4¹KH¹KARI+HANSEN</e>")
        << w(u"<c>7</c><g>USERS</g><h>4</h><i>KH¹KARI+HANSEN¹A1¹A2¹A3¹22¹33¹PW¹¹¹¹¹¹¹¹¹1¹</i>");
    // The stored level 5 is not in the window's list. The saved request therefore carries a
    // different level, and the fields between also differ from the stored row.
    QTest::newRow("user of a level the list does not know saves the lowest")
        << u"frmNEUsers"_s << w(u"<5>4¹KH¹KARI¹¹¹¹¹¹PW¹¹¹¹¹¹¹¹¹5¹</5>")
        << w(u"<c>5</c><d>VALIDUSER</d><e>4¹KH¹KARI</e>")
        << w(u"<c>7</c><g>USERS</g><h>4</h><i>KH¹KARI¹³¹³¹³¹³¹³¹PW¹¹¹¹¹¹¹¹¹³¹</i>");
    QTest::newRow("choice") << u"frmNEChoice"_s << w(u"<5>3¹Ekstra ost¹</5>")
                            << w(u"<c>5</c><d>VALIDCHOICE</d><e>3¹Ekstra+ost</e>")
                            << w(u"<c>7</c><g>CHOICE</g><h>3</h><i>Ekstra+ost¹</i>");
    QTest::newRow("group") << u"frmNEMGroup"_s << w(u"<5>2¹PIZZA¹</5>")
                           << w(u"<c>5</c><d>VALIDMGROUP</d><e>2¹PIZZA</e>")
                           << w(u"<c>7</c><g>MGROUP</g><h>2</h><i>PIZZA¹</i>");
}

// An edit window shows every field of the stored row and saves them back as they were.
void tst_FieldBinding::editedRowSavedBack()
{
    QFETCH(QString, window);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, check);
    QFETCH(QByteArray, saved);
    RegisterFixture &fx = *m_fx;
    // The replies answer, in order: the window's opening fetch, the check sent on OK, the fetch
    // before the save, and the save itself with an empty answer.
    fx.answer(stored);
    fx.answer(w(u"<3>T¹T</3>"));
    fx.answer(stored);
    fx.answer("");
    std::unique_ptr<QDialog> edit;
    // Each window reads its row key from its own global, which is set before the window is built.
    if (window == u"frmNEUsers") {
        gEditUserKey = 4;
        edit = std::make_unique<frmNEUsers>();
    } else if (window == u"frmNEChoice") {
        gEditChoiceKey = 3;
        edit = std::make_unique<frmNEChoice>();
    } else {
        DlgMercGroupKey = 2;
        edit = std::make_unique<frmNEMGroup>();
    }
    edit->show();
    QVERIFY(waitActivated(*edit));
    QTest::mouseClick(child<QPushButton>(*edit, "cmdOK"), Qt::LeftButton);

    // A closed window means that the check passed and the save got its answer.
    QVERIFY(!edit->isVisible());
    const QList<QByteArray> requests = fx.requests();
    QCOMPARE(requests.size(), 4); // fetch, check, fetch, save
    // Request 1 is the check and request 3 is the save. value() yields an empty array instead of
    // failing if there are fewer requests.
    QCOMPARE(requests.value(1), check);
    QCOMPARE(requests.value(3), saved);
}

QTEST_MAIN(tst_FieldBinding)
#include "tst_FieldBinding.moc"
