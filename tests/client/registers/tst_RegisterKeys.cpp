#include "RegisterFixture.h"

#include "registers/frmLiChoice.h"
#include "registers/frmLiCust.h"
#include "registers/frmLiDepa.h"
#include "registers/frmLiDriv.h"
#include "registers/frmLiMGroup.h"
#include "registers/frmLiMerc.h"
#include "registers/frmLiStreet.h"
#include "registers/frmLiUser.h"
#include "registers/frmMercCh.h"
#include "registers/frmNEChoice.h"
#include "registers/frmNECust.h"
#include "registers/frmNEDepa.h"
#include "registers/frmNEDriv.h"
#include "registers/frmNEMGroup.h"
#include "registers/frmNEMerc.h"
#include "registers/frmNEStreet.h"
#include "registers/frmNEUsers.h"
#include "registers/frmSelStreet.h"
#include "registers/frmSetDepa.h"
#include "registers/frmXSelDepa.h"
#include "state/FollowupState.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Keys and clicks in the register windows as a person uses them: Esc never drops what was typed,
// and a click on a button does what the button says even when leaving a field has work to do.
class tst_RegisterKeys : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void escapeKeepsWindowOpen_data();
    void escapeKeepsWindowOpen();
    void escapePressesNamedButton_data();
    void escapePressesNamedButton();
    void clickLeavingStreet_data();
    void clickLeavingStreet();
    void clickLeavingPostcode_data();
    void clickLeavingPostcode();

private:
    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

// A register window, made as its opener makes it, with the answers its first activation needs
// and the field a person would type into first ("" for none).
struct WindowCase
{
    const char *name;
    std::function<std::unique_ptr<QDialog>()> make;
    QList<QByteArray> answers;
    const char *field;
};

template<class Window>
std::unique_ptr<QDialog> make()
{
    return std::make_unique<Window>();
}

template<class Window>
std::unique_ptr<QDialog> makeNew(double &editKey)
{
    editKey = 0;
    return std::make_unique<Window>();
}

const QByteArray kRow = w(u"<2>4¹ROW</2>");

QList<WindowCase> allWindows()
{
    return {
        {"frmLiCust", make<frmLiCust>, {}, "txtSrch"},
        {"frmLiDriv", make<frmLiDriv>, {kRow}, ""},
        {"frmLiChoice", make<frmLiChoice>, {kRow}, ""},
        {"frmLiUser", make<frmLiUser>, {kRow}, ""},
        {"frmLiDepa", make<frmLiDepa>, {kRow}, ""},
        {"frmLiMGroup", make<frmLiMGroup>, {kRow}, ""},
        {"frmLiMerc", make<frmLiMerc>, {kRow}, ""},
        {"frmLiStreet", make<frmLiStreet>, {}, "txtSrch"},
        {"frmNECust", [] { return makeNew<frmNECust>(SelectedCustKey); }, {kRow}, "txtCustName"},
        {"frmNEDriv", [] { return makeNew<frmNEDriv>(gEditDrivKey); }, {}, "txtName"},
        {"frmNEChoice", [] { return makeNew<frmNEChoice>(gEditChoiceKey); }, {}, "txtName"},
        {"frmNEUsers", [] { return makeNew<frmNEUsers>(gEditUserKey); }, {}, "txtName"},
        {"frmNEDepa", [] { return makeNew<frmNEDepa>(gDepaKey); }, {}, "txtName"},
        {"frmNEMGroup", [] { return makeNew<frmNEMGroup>(DlgMercGroupKey); }, {}, "txtName"},
        {"frmNEMerc", [] { return makeNew<frmNEMerc>(DlgMercKey); }, {kRow}, "txtName"},
        {"frmNEStreet", [] { return makeNew<frmNEStreet>(gEditStreetKey); }, {}, "txtName"},
        {"frmXSelDepa", make<frmXSelDepa>, {kRow}, ""},
        {"frmSelStreet", make<frmSelStreet>, {kRow}, ""},
        {"frmSetDepa", make<frmSetDepa>, {kRow}, "txtFrom"},
        {"frmMercCh", make<frmMercCh>, {w(u"<3>$4$</3>"), kRow}, ""},
    };
}

// A window with an Esc button, as the windows that name one make it.
class EscapeWindow : public RegisterDialog
{
public:
    explicit EscapeWindow(bool enabled)
        : RegisterDialog(u"frmEscape"_s, nullptr)
    {
        auto *box = makeTextBox("txtName", 30);
        auto *cmdCancel = makeButton("cmdCancel", u"Avbryt"_s);
        cmdCancel->setEnabled(enabled);
        setEscapeButton(cmdCancel);
        connect(cmdCancel, &QPushButton::clicked, this, [this] {
            ++pressed;
            reject();
        });
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(box);
        layout->addWidget(cmdCancel);
    }
    int pressed = 0;
};

// A click on OK or Avbryt, straight or with the program running between pressing the button and
// letting it go, as it does under a person's hand: work queued by the press happens before the
// release.
void addClickRows()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("eventsBetween");
    QTest::newRow("OK") << u"cmdOK"_s << false;
    QTest::newRow("OK, the program running between press and release") << u"cmdOK"_s << true;
    QTest::newRow("Avbryt") << u"cmdCancel"_s << false;
    QTest::newRow("Avbryt, the program running between press and release")
        << u"cmdCancel"_s << true;
}

void click(QWidget *button, bool eventsBetween)
{
    if (!eventsBetween) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        QTest::mousePress(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        QTest::mouseRelease(button, Qt::LeftButton);
    }
    QCoreApplication::processEvents();
}

} // namespace

void tst_RegisterKeys::init()
{
    m_fx = std::make_unique<RegisterFixture>();
}

void tst_RegisterKeys::cleanup()
{
    m_fx.reset();
}

void tst_RegisterKeys::escapeKeepsWindowOpen_data()
{
    QTest::addColumn<int>("index");
    const QList<WindowCase> windows = allWindows();
    for (int i = 0; i < windows.size(); ++i)
        QTest::newRow(windows[i].name) << i;
}

void tst_RegisterKeys::escapeKeepsWindowOpen()
{
    QFETCH(int, index);
    const WindowCase c = allWindows().at(index);
    for (const QByteArray &body : c.answers)
        m_fx->answer(body);
    gStreetSearchText = u"STORGATA"_s;
    std::unique_ptr<QDialog> window = c.make();
    QCOMPARE(window->objectName(), QString::fromLatin1(c.name));
    window->show();
    QVERIFY(waitActivated(*window));
    QVERIFY(activate(*window));
    const int exchanges = m_fx->server.connectionCount();

    QLineEdit *field = *c.field ? child<QLineEdit>(*window, c.field) : nullptr;
    if (field) {
        field->setFocus();
        QTest::keyClicks(field, u"ABC"_s);
    }
    // Esc where the focus is, and Esc to the window itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();

    QVERIFY(window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Rejected));
    if (field)
        QCOMPARE(field->text(), u"ABC"_s);
    QCOMPARE(m_fx->server.connectionCount(), exchanges);
    QCOMPARE(m_fx->opened(), QStringList());
}

void tst_RegisterKeys::escapePressesNamedButton_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("pressed");
    QTest::newRow("enabled Esc button") << true << 1;
    QTest::newRow("disabled Esc button") << false << 0;
}

void tst_RegisterKeys::escapePressesNamedButton()
{
    QFETCH(bool, enabled);
    QFETCH(int, pressed);
    EscapeWindow window(enabled);
    window.show();
    QVERIFY(activate(window));
    auto *box = child<QLineEdit>(window, "txtName");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(window.pressed, pressed);
    QCOMPARE(window.isVisible(), pressed == 0);
}

void tst_RegisterKeys::clickLeavingStreet_data()
{
    addClickRows();
}

// The customer window looks up a changed street when the street field is left; a click on OK or
// Avbryt from the street field does what the button says, without the street selector.
void tst_RegisterKeys::clickLeavingStreet()
{
    QFETCH(QString, button);
    QFETCH(bool, eventsBetween);
    RegisterFixture &fx = *m_fx;
    gCheckStreets = true;
    SelectedCustKey = 0;
    CustSearchText.clear();
    NewCustKey = 0;
    fx.answer(kRow);
    frmNECust window;
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    child<QLineEdit>(window, "txtID")->setText(u"22334455"_s);
    child<QLineEdit>(window, "txtCustName")->setText(u"Kari"_s);
    auto *street = child<QLineEdit>(window, "txtDelStreet");
    street->setFocus();
    QTest::keyClicks(street, u"storgata"_s);
    // The street selector is not expected: were it opened, the seams would turn it away.
    const bool ok = button == u"cmdOK";
    if (ok) {
        fx.answer(w(u"<3>T</3>"));
        fx.answer(w(u"<2>501</2>"));
    }

    click(child<QPushButton>(window, button.toLatin1().constData()), eventsBetween);

    QCOMPARE(fx.opened(), QStringList());
    QCOMPARE(fx.seams.messages->shown, QStringList());
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(ok ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(NewCustKey, ok ? 501.0 : 0.0);
    QCOMPARE(fx.server.connectionCount(), ok ? 3 : 1);
}

void tst_RegisterKeys::clickLeavingPostcode_data()
{
    addClickRows();
}

// The street window fills the city from the postcode when the postcode is left, and moves the
// focus on; a click on OK or Avbryt from the postcode still does what the button says, and OK
// saves the city the postcode gave.
void tst_RegisterKeys::clickLeavingPostcode()
{
    QFETCH(QString, button);
    QFETCH(bool, eventsBetween);
    RegisterFixture &fx = *m_fx;
    QTemporaryDir folder;
    QVERIFY(writePostFile(folder.path()));

    gEditStreetKey = 0;
    gSavedStreetKey = 0;
    frmNEStreet window;
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    child<QLineEdit>(window, "txtName")->setText(u"kirkeveien"_s);
    auto *postcode = child<QLineEdit>(window, "txtPostCode");
    postcode->setFocus();
    QTest::keyClicks(postcode, u"0150"_s);
    const bool ok = button == u"cmdOK";
    if (ok)
        fx.answer(w(u"<2>56</2>"));

    click(child<QPushButton>(window, button.toLatin1().constData()), eventsBetween);

    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(ok ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(gSavedStreetKey, ok ? 56.0 : 0.0);
    QCOMPARE(fx.requests(),
             ok ? QList<QByteArray>{w(u"<c>7</c><g>STREET</g><h>0</h>"
                                      u"<i>KIRKEVEIEN¹³¹³¹0150¹OSLO¹³¹³¹³¹</i>")}
                : QList<QByteArray>());
}

QTEST_MAIN(tst_RegisterKeys)
#include "tst_RegisterKeys.moc"
