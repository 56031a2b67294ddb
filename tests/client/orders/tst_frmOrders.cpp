/*
 * Drives the order window through Qt Test against a RegisterFixture whose queued answers must
 * follow the window's requests in order. On first activation the window sends eight requests:
 * C_INITORDER, five GETSYSDBL settings, the department list, and the customer record; open()
 * queues their answers. Sending with F8 or cmdSendOrder asks for confirmation through the messages
 * seam. It then reads and saves the customer, saves the order with a send identity, saves each
 * line, updates the order with its department, and reads the department's SENTRAL field. The tests
 * share global state with the window: the company, the selected customer, gSpecialCompany,
 * ServerIgnoresSendID and the transport timings. init and cleanup reset part of it.
 */
#include "../registers/RegisterFixture.h"
#include "OrderLineBuilder.h"

#include "controls/Grid.h"
#include "controls/NumberBox.h"
#include "orders/OrderLines.h"
#include "orders/frmOrders.h"
#include "records/C_CUST.h"
#include "records/C_ORDERS.h"
#include "registers/RegisterWindows.h"
#include "server/TransportSettings.h"
#include "state/GlobalState.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"
#include "state/WindowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

using Fields = QHash<int, QString>;
// Lets the field map travel through addColumn and QFETCH.
Q_DECLARE_METATYPE(Fields)

// The order window against the scripted server: what its first activation fetches and shows for
// each kind of customer and company, the check boxes, and every way sending can end.
class tst_frmOrders : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout();
    void firstActivation_data();
    void firstActivation();
    void editingTheCustomerKeepsTheOperatorsChoices();
    void checkBoxes_data();
    void checkBoxes();
    void expiryChoosesCardPayment();
    void sendsCustomerOrderLinesAndDepartmentInOrder();
    void sendFailures_data();
    void sendFailures();
    void sendStates_data();
    void sendStates();
    void failedSendIsSentAgainUnderTheSameIdentity_data();
    void failedSendIsSentAgainUnderTheSameIdentity();
    void givingUpInTheConnectionWindowKeepsTheOrder();
    void refusedNumberIsNeverSent();
    void customerHistory();
    void pricesByHandForCompany3018();
    void deleteAndInsertLines();

private:
    // Queues the answers of the first activation and shows the window until it is done.
    void open(frmOrders &window,
              const Fields &cust,
              const QByteArray &departments,
              const QByteArray &initPairs = {},
              const QList<int> &settings = {0, 0, 0, 0, 0});
    // Rebuilt for each test function and row, so queued answers never carry over.
    std::unique_ptr<RegisterFixture> m_fx;
};

namespace {

// A customer record as the server sends it, with the given fields filled in.
QByteArray custRecord(const Fields &fields)
{
    // Fields not given stay empty. Fields are joined with '¹' and wrapped in a <5> element, which
    // is the form the window reads a customer in.
    QStringList parts(C_CUST::FieldCount);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        parts[it.key()] = it.value();
    return w(u"<5>") + parts.join(u'\u00B9').toLatin1() + "</5>";
}

Fields kari()
{
    // Key 7 matches SelectedCustKey from init. Most of these values reappear as expected labels in
    // firstActivation.
    return {{C_CUST::i_NUMKEY, u"7"_s},
            {C_CUST::i_CUSTTYPE, u"2"_s},
            {C_CUST::i_ID, u"22334455"_s},
            {C_CUST::i_NAME, u"KARI NORDMANN"_s},
            {C_CUST::i_DEL_STREET, u"STORGATA"_s},
            {C_CUST::i_DEL_HOUSENO, u"12"_s},
            {C_CUST::i_DEL_POSTCODE, u"0155"_s},
            {C_CUST::i_DEL_CITY, u"OSLO"_s},
            {C_CUST::i_DEL_MAPREF, u"K12"_s},
            {C_CUST::i_DEL_REMARK1, u"RINGEKLOKKE"_s},
            {C_CUST::i_DEL_REFPER, u"OLA"_s},
            {C_CUST::i_DEL_REFTEL, u"99887766"_s},
            {C_CUST::i_LASTCCNO, u"4111"_s},
            {C_CUST::i_DISCOUNT, u"5"_s},
            {C_CUST::i_INTREMARK1, u"GOD KUNDE"_s}};
}

// Fields in more replace those already in fields; the result is a copy.
Fields with(Fields fields, const Fields &more)
{
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        fields[it.key()] = it.value();
    return fields;
}

// The second entry has key 15; tests that pick index 1 expect "15" in the department update.
const QByteArray kTwoDepartments = w(u"<2>14¹SENTRUM</2><2>15¹NORD (Kampanje)</2>");

// The request elements of every exchange, whatever company and user sent them.
QList<QByteArray> sentElements(const TestServer &server)
{
    QList<QByteArray> out;
    for (const QByteArray &raw : server.received()) {
        // Keeps the text between "<a>" and "<k>", so the assertions start at the "<c>" element and
        // do not depend on the parts outside that span.
        const qsizetype from = raw.indexOf("<a>") + 3;
        out << raw.mid(from, raw.indexOf("<k>") - from);
    }
    return out;
}

QStringList comboTexts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Puts a one-size merchandise line into the grid the way the server's answers would fill it.
void addLine(Grid &grid, int row, const QString &number, double price)
{
    if (grid.rows() <= row + 1)
        grid.setRows(row + 2);
    ShowLine(grid, row, MercLine(number, price));
}

} // namespace

void tst_frmOrders::init()
{
    m_fx = std::make_unique<RegisterFixture>();
    gCompanyID = u"1000"_s;
    // The window fetches this customer, so its request ends in <h>7</h>.
    SelectedCustKey = 7;
    // The customer window opens by name.
    RegisterRegisterWindows();
}

void tst_frmOrders::cleanup()
{
    m_fx.reset();
    unregisterAllWindows();
    // Some tests shorten the transport timings; later tests must get the defaults back.
    transportTimings() = TransportTimings();
}

void tst_frmOrders::open(frmOrders &window,
                         const Fields &cust,
                         const QByteArray &departments,
                         const QByteArray &initPairs,
                         const QList<int> &settings)
{
    // Queued in the order the first activation asks: init pairs, the five settings in their column
    // order, departments, then the customer.
    m_fx->answer(initPairs);
    for (int value : settings)
        m_fx->answer("<3>" + QByteArray::number(value) + "</3>");
    m_fx->answer(departments);
    m_fx->answer(custRecord(cust));
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
}

void tst_frmOrders::layout()
{
    // Not shown, so nothing is fetched; the constructor alone must already copy the customer key
    // into OrderCustKey.
    frmOrders window;
    QCOMPARE(window.windowTitle(), u"Bestilling"_s);
    const std::pair<const char *, QString> captions[] = {
        {"cmdEditCust", u"Kunde (F5)"_s},
        {"cmdPrevOrd", u"Forrige (F6)"_s},
        {"cmdNewAdr", u"Lev. adresse (F7)"_s},
        {"cmdSendOrder", u"Send (F8)"_s},
        {"cmdCustHist", u"Vis historikk (F9)"_s},
        {"cmdCancel", u"Avbryt"_s},
    };
    for (const auto &[name, caption] : captions) {
        auto *button = child<QPushButton>(window, name);
        QCOMPARE(button->text(), caption);
        // No command button takes Tab focus.
        QVERIFY2(!(button->focusPolicy() & Qt::TabFocus), name);
    }
    QCOMPARE(child<QCheckBox>(window, "chkTakeout")->text(), u"&Hentes"_s);
    QCOMPARE(child<QCheckBox>(window, "chkDrivChg")->text(), u"&Kjøretillegg"_s);
    QCOMPARE(child<QCheckBox>(window, "chkAdditional")->text(), u"&Tilleggsordre"_s);
    const std::pair<const char *, int> limits[] = {
        {"txtCCNo", 16},
        {"txtCCExp", 4},
        {"txtCCAut", 10},
        {"txtDelRef", 30},
        {"txtDelTel", 15},
        {"txtOrdRemark1", 50},
        {"txtOrdRemark2", 50},
    };
    for (const auto &[name, limit] : limits)
        QCOMPARE(child<QLineEdit>(window, name)->maxLength(), limit);
    auto *discount = child<NumberBox>(window, "tdbnDiscount");
    QCOMPARE(discount->maxValue(), 100.0);
    QCOMPARE(discount->format(), u"###"_s);
    QCOMPARE(discount->displayFormat(), u"##0"_s);
    QCOMPARE(child<Grid>(window, "fgMerc")->rows(), 2);
    for (const char *name : {"lblThisMonthName",
                             "lblPrevMonthName",
                             "lblThisYrName",
                             "lblPrevYrName",
                             "lblThisMonthNumOrd",
                             "lblThisMonthAmount",
                             "lblPrevMonthNumOrd",
                             "lblPrevMonthAmount",
                             "lblThisYrNumOrd",
                             "lblThisYrAmount",
                             "lblPrevYrNumOrd",
                             "lblPrevYrAmount"})
        QVERIFY(child<QLabel>(window, name));
    QCOMPARE(OrderCustKey, 7.0);
}

void tst_frmOrders::firstActivation_data()
{
    QTest::addColumn<QString>("company");
    QTest::addColumn<bool>("special");
    QTest::addColumn<Fields>("cust");
    QTest::addColumn<QByteArray>("departments");
    QTest::addColumn<QByteArray>("pairs");
    // Settings in request order. The first setting's name depends on the night or morning pairs,
    // which is why driveChargeSetting is a column of its own.
    QTest::addColumn<QList<int>>("settings"); // drive charge, REMEMBERREF, NOCARDNUMOK,
                                              // DEFAULTPICKUP, MINORDAMT
    QTest::addColumn<QByteArray>("driveChargeSetting");
    QTest::addColumn<QStringList>("payTypes");
    QTest::addColumn<QString>("payType");
    QTest::addColumn<QString>("department");
    QTest::addColumn<bool>("takeout");
    QTest::addColumn<QString>("drivChgLabel");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("ref");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QStringList>("messages");

    const QStringList cashCard{u"1-Kontant"_s, u"2-Kort"_s};
    // A drive charge of 49, shown as "49,00", and a MINORDAMT of 150.
    const QList<int> plain{49, 0, 0, 0, 150};
    QTest::newRow("plain customer, two departments")
        << u"1000"_s << false << kari() << kTwoDepartments << QByteArray() << plain
        << QByteArray("DRIVCHG") << cashCard << u"1-Kontant"_s << QString() << false << u"49,00"_s
        << u"fgMerc"_s << QString() << 14 << QStringList();
    // An account customer gets the third pay type chosen. DEPAKEY 15 selects that department, and
    // REMEMBERREF 1 fills the reference from DEL_REFPER.
    QTest::newRow("account customer, own department, reference remembered")
        << u"1000"_s << false
        << with(kari(), {{C_CUST::i_ACCOUNT, u"T"_s}, {C_CUST::i_DEPAKEY, u"15"_s}})
        << kTwoDepartments << QByteArray() << QList<int>{49, 1, 0, 0, 0} << QByteArray("DRIVCHG")
        << QStringList{u"1-Kontant"_s, u"2-Kort"_s, u"3-Konto"_s} << u"3-Konto"_s
        << u"NORD (Kampanje)"_s << false << u"49,00"_s << u"fgMerc"_s << u"OLA"_s << 14
        << QStringList();
    QTest::newRow("company 3042 starts with card")
        << u"3042"_s << false << kari() << kTwoDepartments << QByteArray() << plain
        << QByteArray("DRIVCHG") << cashCard << u"2-Kort"_s << QString() << false << u"49,00"_s
        << u"fgMerc"_s << QString() << 14 << QStringList();
    QTest::newRow("special company offers prepaid")
        << u"3018"_s << true << kari() << kTwoDepartments << QByteArray() << plain
        << QByteArray("DRIVCHG") << QStringList{u"1-Kontant"_s, u"2-Kort"_s, u"4-Forhåndsbetalt"_s}
        << u"1-Kontant"_s << QString() << false << u"49,00"_s << u"fgMerc"_s << QString() << 14
        << QStringList();
    // With one department it is chosen. DEFAULTPICKUP 1 ticks take-out, which zeroes the drive
    // charge label, and this customer type shows its name at 12 points with the focus in the
    // reference field.
    QTest::newRow("single department, pick-up by default, company customer")
        << u"1000"_s << false
        << with(kari(),
                {{C_CUST::i_CUSTTYPE, u"1"_s}, {C_CUST::i_NAME, u"BYGG OG ANLEGG AS AVD OSLO"_s}})
        << w(u"<2>14¹SENTRUM</2>") << QByteArray() << QList<int>{49, 0, 0, 1, 0}
        << QByteArray("DRIVCHG") << cashCard << u"1-Kontant"_s << u"SENTRUM"_s << true << u"0,00"_s
        << u"txtDelRef"_s << QString() << 12 << QStringList();
    // When both pairs are true, the night setting is the one requested and its amount is shown.
    QTest::newRow("night wins over morning")
        << u"1000"_s << false << kari() << kTwoDepartments
        << w(u"<8>ISNIGHT¹T</8><8>ISMORNING¹T</8>") << QList<int>{69, 0, 0, 0, 0}
        << QByteArray("DRIVCHGNIGHT") << cashCard << u"1-Kontant"_s << QString() << false
        << u"69,00"_s << u"fgMerc"_s << QString() << 14 << QStringList();
    QTest::newRow("morning") << u"1000"_s << false << kari() << kTwoDepartments
                             << w(u"<8>ISNIGHT¹F</8><8>ISMORNING¹T</8>")
                             << QList<int>{59, 0, 0, 0, 0} << QByteArray("DRIVCHGMORNING")
                             << cashCard << u"1-Kontant"_s << QString() << false << u"59,00"_s
                             << u"fgMerc"_s << QString() << 14 << QStringList();
    // The password is shown as stored, trailing blank included.
    QTest::newRow("password to check with the caller")
        << u"1000"_s << false << with(kari(), {{C_CUST::i_PASSWORD, u"ROSE "_s}}) << kTwoDepartments
        << QByteArray() << plain << QByteArray("DRIVCHG") << cashCard << u"1-Kontant"_s << QString()
        << false << u"49,00"_s << u"fgMerc"_s << QString() << 14
        << QStringList{u"Sjekk passord: ROSE "_s};
}

void tst_frmOrders::firstActivation()
{
    QFETCH(QString, company);
    QFETCH(bool, special);
    QFETCH(Fields, cust);
    QFETCH(QByteArray, departments);
    QFETCH(QByteArray, pairs);
    QFETCH(QList<int>, settings);
    QFETCH(QByteArray, driveChargeSetting);
    QFETCH(QStringList, payTypes);
    QFETCH(QString, payType);
    QFETCH(QString, department);
    QFETCH(bool, takeout);
    QFETCH(QString, drivChgLabel);
    QFETCH(QString, focus);
    QFETCH(QString, ref);
    QFETCH(int, fontSize);
    QFETCH(QStringList, messages);
    gCompanyID = company;
    gSpecialCompany = special;
    m_fx->answer(pairs);
    for (int value : settings)
        m_fx->answer("<3>" + QByteArray::number(value) + "</3>");
    m_fx->answer(departments);
    m_fx->answer(custRecord(cust));
    for (const QString &message : messages)
        m_fx->seams.messages->expect(message);

    frmOrders window;
    window.show();
    QVERIFY(waitActivated(window));
    QVERIFY(activate(window));
    const QList<QByteArray> requests = sentElements(m_fx->server);
    // 1 init request, 5 settings, the department list and the customer fetch. Requests 2, 3 and 5
    // are not pinned here.
    QCOMPARE(requests.size(), 8);
    QCOMPARE(requests[0], QByteArray("<c>5</c><d>C_INITORDER</d>"));
    QCOMPARE(requests[1], "<c>5</c><d>GETSYSDBL</d><e>" + driveChargeSetting + "</e>");
    QCOMPARE(requests[4], QByteArray("<c>5</c><d>GETSYSDBL</d><e>DEFAULTPICKUP</e>"));
    QCOMPARE(requests[6], QByteArray("<c>3</c><d>DEPA</d>"));
    QCOMPARE(requests[7], QByteArray("<c>6</c><g>CUST</g><h>7</h><i></i>"));

    QCOMPARE(comboTexts(window.cmbPayType), payTypes);
    QCOMPARE(window.cmbPayType->currentText(), payType);
    QCOMPARE(window.cmbDepa->currentText(), department);
    QCOMPARE(window.chkTakeout->isChecked(), takeout);
    // At the start the drive charge box is always the opposite of take-out.
    QCOMPARE(window.chkDrivChg->isChecked(), !takeout);
    QCOMPARE(window.lblDrivChg->text(), drivChgLabel);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(window.txtDelRef->text(), ref);
    QCOMPARE(window.lblCust->font().pointSize(), fontSize);
    QCOMPARE(window.lblCust->text(), u"22334455  "_s + cust.value(C_CUST::i_NAME));
    QCOMPARE(window.lblDelAdr->text(), u"STORGATA  12"_s);
    QCOMPARE(window.lblDelPostAdr->text(), u"0155 OSLO"_s);
    QCOMPARE(window.lblDelRemark1->text(), u"RINGEKLOKKE"_s);
    QCOMPARE(window.lblIntRemark1->text(), u"GOD KUNDE"_s);
    QCOMPARE(window.txtCCNo->text(), u"4111"_s);
    QCOMPARE(window.tdbnDiscount->value(), 5.0);
    // The total starts as the drive charge, or 0 when take-out is ticked.
    QCOMPARE(window.lblTotal->text(), takeout ? u"0,00"_s : drivChgLabel);
}

void tst_frmOrders::editingTheCustomerKeepsTheOperatorsChoices()
{
    gCompanyID = u"1000"_s;
    m_fx->seams.messages->expect(u"Sjekk passord: ROSE"_s);
    frmOrders window;
    const Fields cust = with(kari(), {{C_CUST::i_PASSWORD, u"ROSE"_s}});
    open(window, cust, kTwoDepartments, {}, {49, 1, 0, 0, 0});
    QCOMPARE(window.txtDelRef->text(), u"OLA"_s);
    // Operator choices that must survive the customer window: the card pay type and a reference
    // typed by hand.
    window.cmbPayType->setCurrentIndex(1);
    window.txtDelRef->setText(u"PER"_s);

    // The customer window comes and goes; the customer is read again.
    m_fx->act(u"frmNECust"_s, [](QDialog &d) { d.reject(); });
    // The first two answers serve the customer window's own fetches. The third is the order window
    // reading the customer again, now as an account customer with a new internal remark.
    m_fx->answer(kTwoDepartments); // what the customer window shows
    m_fx->answer(custRecord(cust));
    m_fx->answer(custRecord(
        with(cust, {{C_CUST::i_ACCOUNT, u"T"_s}, {C_CUST::i_INTREMARK1, u"NY MERKNAD"_s}})));
    QTest::keyClick(window.fgMerc, Qt::Key_F5);
    QCOMPARE(m_fx->opened(), QStringList{u"frmNECust"_s});
    QCOMPARE(window.cmbPayType->currentText(), u"2-Kort"_s);
    // The account pay type was added, yet the chosen card pay type stays, as does the typed
    // reference.
    QCOMPARE(comboTexts(window.cmbPayType).size(), 3);
    QCOMPARE(window.txtDelRef->text(), u"PER"_s);
    QCOMPARE(window.lblIntRemark1->text(), u"NY MERKNAD"_s);
    QCOMPARE(SelectedCustKey, 7.0);
}

void tst_frmOrders::checkBoxes_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("takeout");
    QTest::addColumn<bool>("drivChg");
    QTest::addColumn<QString>("drivChgLabel");
    // Take-out and drive charge exclude each other only when one of them is ticked; clearing the
    // drive charge does not tick take-out.
    QTest::newRow("take-out clears the drive charge")
        << QStringList{u"chkTakeout"_s} << true << false << u"0,00"_s;
    QTest::newRow("clearing take-out brings it back")
        << QStringList{u"chkTakeout"_s, u"chkTakeout"_s} << false << true << u"49,00"_s;
    QTest::newRow("drive charge clears take-out")
        << QStringList{u"chkTakeout"_s, u"chkDrivChg"_s} << false << true << u"49,00"_s;
    QTest::newRow("clearing the drive charge leaves take-out alone")
        << QStringList{u"chkDrivChg"_s} << false << false << u"0,00"_s;
    // Ticking the additional order clears the drive charge, and ticking the drive charge
    // afterwards brings the 49 back.
    QTest::newRow("an additional order has no drive charge")
        << QStringList{u"chkAdditional"_s} << false << false << u"0,00"_s;
    QTest::newRow("ticked again afterwards, it comes back")
        << QStringList{u"chkAdditional"_s, u"chkDrivChg"_s} << false << true << u"49,00"_s;
}

void tst_frmOrders::checkBoxes()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, takeout);
    QFETCH(bool, drivChg);
    QFETCH(QString, drivChgLabel);
    frmOrders window;
    open(window, kari(), kTwoDepartments, {}, {49, 0, 0, 0, 0});
    for (const QString &name : clicks)
        QTest::mouseClick(child<QCheckBox>(window, name.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(window.chkTakeout->isChecked(), takeout);
    QCOMPARE(window.chkDrivChg->isChecked(), drivChg);
    QCOMPARE(window.lblDrivChg->text(), drivChgLabel);
    // Working in a check box parks the grid's cursor off the lines; back in the grid it returns.
    QCOMPARE(window.fgMerc->row(), 0);
    window.fgMerc->setFocus();
    QCOMPARE(window.fgMerc->row(), 1);
    QCOMPARE(window.fgMerc->col(), 1);
}

void tst_frmOrders::expiryChoosesCardPayment()
{
    frmOrders window;
    open(window, kari(), kTwoDepartments);
    window.txtCCExp->setFocus();
    QTest::keyClicks(window.txtCCExp, u"12"_s);
    // Any expiry text chooses card. Only emptying the field, after the second Backspace here,
    // returns to cash.
    QCOMPARE(window.cmbPayType->currentText(), u"2-Kort"_s);
    QTest::keyClick(window.txtCCExp, Qt::Key_Backspace);
    QCOMPARE(window.cmbPayType->currentText(), u"2-Kort"_s);
    QTest::keyClick(window.txtCCExp, Qt::Key_Backspace);
    QCOMPARE(window.cmbPayType->currentText(), u"1-Kontant"_s);
}

namespace {

// A card order of two lines ready to send: department NORD, reference and remarks typed.
void fillOrder(frmOrders &window)
{
    // Index 1 is the department with key 15.
    window.cmbDepa->setCurrentIndex(1);
    addLine(*window.fgMerc, 1, u"12"_s, 100);
    addLine(*window.fgMerc, 2, u"20"_s, 39);
    // A 10 percent discount on the 39 line, sent below as 35.1.
    window.fgMerc->setTextMatrix(2, OrderCol::LineDisc, u"10"_s);
    window.tdbnDiscount->setValue(0);
    // Blanks around the reference are trimmed and uppercased before they are stored.
    window.txtDelRef->setText(u" ola "_s);
    window.txtDelTel->setText(u""_s);
    window.cmbPayType->setCurrentIndex(1);
    window.txtCCNo->setText(u"4111"_s);
    window.txtCCAut->setText(u"ok1"_s);
    // Contains the '¹' field separator, which must not split the remark into two fields when sent.
    window.txtOrdRemark1->setText(u"bank på¹to ganger"_s);
    window.chkDrivChg->setChecked(false);
}

} // namespace

void tst_frmOrders::sendsCustomerOrderLinesAndDepartmentInOrder()
{
    gUserNo = 3;
    gUserID = u"ORD"_s;
    frmOrders window;
    // The third setting, NOCARDNUMOK, is 1 here and in the other sending tests.
    open(window, kari(), kTwoDepartments, {}, {49, 0, 1, 0, 0});
    fillOrder(window);
    const int before = sentElements(m_fx->server).size();
    // Answers in the order of the seven requests checked below.
    m_fx->answer(custRecord(kari())); // the customer, read again
    m_fx->answer("<2>7</2>");         // the customer saved
    m_fx->answer("<2>300</2>");       // the order
    m_fx->answer("<2>501</2>");       // line 1
    m_fx->answer("<2>502</2>");       // line 2
    m_fx->answer("<2>300</2>");       // the department
    m_fx->answer("<3>F</3>");         // SENTRAL
    // Answers yes to the "Send bestilling ?" confirmation.
    m_fx->seams.messages->answers.enqueue(true);
    QVERIFY(press(window, "cmdSendOrder"));
    QCOMPARE(m_fx->seams.messages->take(), QStringList{u"Send bestilling ?"_s});
    QVERIFY(!window.isVisible());
    QCOMPARE(window.order.SentOrderKey, 300.0);

    const QList<QByteArray> sent = sentElements(m_fx->server).mid(before);
    QCOMPARE(sent.size(), 7);
    QCOMPARE(sent[0], QByteArray("<c>6</c><g>CUST</g><h>7</h><i></i>"));
    // The customer remembers the reference in capitals, the empty telephone and the card.
    QByteArray memory;
    // Fields from index 1 on, each followed by '¹'; the key travels in <h> instead. Only these
    // three fields carry text in the save, and every other field is empty.
    for (int i = 1; i < C_CUST::FieldCount; ++i) {
        if (i == C_CUST::i_DEL_REFPER)
            memory += "OLA";
        else if (i == C_CUST::i_DEL_REFTEL)
            memory += "\xB3";
        else if (i == C_CUST::i_LASTCCNO)
            memory += "4111";
        memory += "\xB9";
    }
    QCOMPARE(sent[1], "<c>7</c><g>CUST</g><h>7</h><i>" + memory + "</i>");
    // The order carries its send identity; a server that does not read it just saves the order.
    const QByteArray orderSave
        = "<c>7</c><e>SENDID\xB9" + window.order.SendID.toLatin1() + "</e><g>ORDERS</g><h>0</h><i>";
    QCOMPARE(window.order.SendID.size(), 36);
    QVERIFY2(sent[2].startsWith(orderSave), sent[2].constData());
    // The remark's "¹" never shifts the fields; the department is not in the first save.
    QVERIFY2(sent[2].contains(w(u"¹BANK+PÅTO+GANGER¹")), sent[2].constData());
    QVERIFY(sent[2].contains(w(u"¹4111¹³¹ok1¹")));
    QVERIFY(sent[2].contains(w(u"¹OLA¹³¹RINGEKLOKKE¹")));
    // Index - 1 because the field list starts after the key, as in the customer save above.
    const QList<QByteArray> orderFields = sent[2].mid(orderSave.size()).split('\xB9');
    QCOMPARE(orderFields.value(C_ORDERS::i_DEPAKEY - 1), QByteArray());
    // Both lines point at order key 300, which came back from the order save. The second line
    // carries its discount 10 and net price 35.1, which is 39 less 10 percent.
    QCOMPARE(sent[3],
             w(u"<c>7</c><g>ORDELIN</g><h>0</h><i>1¹300¹412¹12¹³¹Vare+12¹100¹1¹³¹100¹F¹3¹</i>"));
    QCOMPARE(sent[4],
             w(u"<c>7</c><g>ORDELIN</g><h>0</h><i>2¹300¹420¹20¹³¹Vare+20¹39¹1¹10¹35.1¹F¹3¹</i>"));
    QVERIFY2(sent[5].startsWith("<c>7</c><g>ORDERS</g><h>300</h><i>"), sent[5].constData());
    QVERIFY(sent[5].contains("\xB9"
                             "15\xB9"));
    // The department key 15 appears exactly once in the update, as its own field.
    QCOMPARE(sent[5].count("15"), 1);
    // The department's SENTRAL field is read last, and the queued "F" answers it.
    QCOMPARE(sent[6], w(u"<c>5</c><d>GETSTRFLD</d><e>DEPA¹SENTRAL¹15</e>"));
}

void tst_frmOrders::sendFailures_data()
{
    // The customer's fetch and save are answered in the test body, and answers then continue with
    // the order save.
    QTest::addColumn<QList<QByteArray>>("answers"); // after the customer's fetch and save
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QList<int>>("endings");
    QTest::addColumn<int>("requests"); // from the order save on
    // These servers do not read the send identity (their answers carry no SENDID): a send that
    // stopped halfway cannot be repeated safely, and the operator is sent to the overview.
    const QByteArray error = "!error";
    // The order save gets an error page; nothing more is sent and the window stays open.
    QTest::newRow("order without an answer: nothing more, the window stays")
        << QList<QByteArray>{error}
        << QStringList{u"Fikk ikke svar fra serveren da bestillingen ble lagret. Sjekk i "
                       u"ordreoversikten om den kom fram før du sender den på nytt."_s}
        << false << QList<int>{} << 1;
    // A key of 0 ends the program with code 0 and no further request.
    QTest::newRow("order without a key ends the program")
        << QList<QByteArray>{"<2>0</2>"} << QStringList{u"Intern feil: 95638745743"_s} << false
        << QList<int>{0} << 1;
    // The fourth request, after the lost second line, asks for the order's number; the message
    // shows the 1234 it returns.
    QTest::newRow("a line lost: no department, the operator told")
        << QList<QByteArray>{"<2>300</2>", "<2>501</2>", error, "<3>1234</3>"}
        << QStringList{u"Bestilling nr 1234 er ufullstendig: linje 2 av 2 ble ikke lagret. Den "
                       u"er ikke sendt til avdelingen. Sjekk bestillingen i ordreoversikten før "
                       u"du tar den opp på nytt."_s}
        << true << QList<int>{} << 4;
    // Both the department update and the number request fail, so the message falls back to the
    // order key 300.
    QTest::newRow("department not set")
        << QList<QByteArray>{"<2>300</2>", "<2>501</2>", "<2>502</2>", error, error}
        << QStringList{u"Bestilling nr 300 er ufullstendig: avdelingen ble ikke satt. Den er "
                       u"ikke sendt til avdelingen. Sjekk bestillingen i ordreoversikten før du "
                       u"tar den opp på nytt."_s}
        << true << QList<int>{} << 5;
}

void tst_frmOrders::sendFailures()
{
    QFETCH(QList<QByteArray>, answers);
    QFETCH(QStringList, messages);
    QFETCH(bool, closed);
    QFETCH(QList<int>, endings);
    QFETCH(int, requests);
    frmOrders window;
    open(window, kari(), kTwoDepartments, {}, {49, 0, 1, 0, 0});
    fillOrder(window);
    // An earlier order of the session was answered without its identity.
    ServerIgnoresSendID = true;
    m_fx->answer(custRecord(kari()));
    m_fx->answer("<2>7</2>");
    for (const QByteArray &body : answers) {
        // The marker queues an HTML error page in place of an answer body.
        if (body == "!error")
            m_fx->server.queueReply(TestServer::answer("<html><TITLE>Error</TITLE></html>"));
        else
            m_fx->answer(body);
    }
    // +2 skips the customer fetch and save, so the count starts at the order save.
    const int before = sentElements(m_fx->server).size() + 2;
    m_fx->seams.messages->answers.enqueue(true);
    QVERIFY(press(window, "cmdSendOrder"));
    QStringList shown = m_fx->seams.messages->take();
    // Removed so that the comparison holds whether or not this general error also appears.
    shown.removeAll(u"Intern feil 1: Kontakt systemleverandøren !"_s);
    QCOMPARE(shown, QStringList{u"Send bestilling ?"_s} + messages);
    QCOMPARE(!window.isVisible(), closed);
    QCOMPARE(m_fx->seams.endings, endings);
    QCOMPARE(sentElements(m_fx->server).size() - before, requests);
}

namespace {

const QString kNotSent
    = u"Bestillingen er ikke sendt. Prøv igjen (F8) når forbindelsen er tilbake."_s;

// The order save's answer from a server that reads send identities.
QByteArray savedAs(const QString &sendId, const char *state, const char *key = "300")
{
    // Two <8> pairs follow the key: the echoed identity and the state the server found the order
    // in.
    return "<2>" + QByteArray(key) + "</2><8>SENDID\xB9" + sendId.toLatin1()
           + "</8><8>SENDSTATE\xB9" + state + "</8>";
}

// The order saves among the requests, by their send identity.
QList<QByteArray> sendIdsSent(const QList<QByteArray> &requests)
{
    QList<QByteArray> out;
    for (const QByteArray &r : requests) {
        // Only new order saves (<h>0</h>) are counted. The department update on <h>300</h> carries
        // no identity.
        if (r.contains("<g>ORDERS</g><h>0</h>")) {
            const qsizetype from = r.indexOf("<e>") + 3;
            out << r.mid(from, r.indexOf("</e>") - from);
        }
    }
    return out;
}

} // namespace

void tst_frmOrders::sendStates_data()
{
    QTest::addColumn<QByteArray>("state"); // SENDSTATE of the answer; empty: no SENDID pair
    QTest::addColumn<QList<QByteArray>>("elements"); // the request kinds and tables after the save
    QTest::addColumn<bool>("peer");                  // the session learned: identities unread
    // Two line saves, the department update on order 300, and the department read.
    const QList<QByteArray> full{"ORDELIN", "ORDELIN", "<h>300</h>", "GETSTRFLD"};
    QTest::newRow("new: lines and hand-over") << QByteArray("NEW") << full << false;
    QTest::newRow("open, stuck halfway before: all lines again")
        << QByteArray("OPEN") << full << false;
    // DONE: lines and department are not stored again, and only the department read follows.
    QTest::newRow("done: already with its shop, nothing more stored")
        << QByteArray("DONE") << QList<QByteArray>{"GETSTRFLD"} << false;
    // A plain key answer without pairs makes the session set ServerIgnoresSendID.
    QTest::newRow("no identity in the answer: as before, and remembered")
        << QByteArray() << full << true;
}

void tst_frmOrders::sendStates()
{
    QFETCH(QByteArray, state);
    QFETCH(QList<QByteArray>, elements);
    QFETCH(bool, peer);
    frmOrders window;
    open(window, kari(), kTwoDepartments, {}, {49, 0, 1, 0, 0});
    fillOrder(window);
    const QString id = window.order.SendID;
    const int before = sentElements(m_fx->server).size();
    m_fx->answer(custRecord(kari()));
    m_fx->answer("<2>7</2>");
    m_fx->answer(state.isEmpty() ? QByteArray("<2>300</2>") : savedAs(id, state.constData()));
    // Line and department answers are queued only when those requests will come.
    if (elements.size() > 1) {
        m_fx->answer("<2>501</2>");
        m_fx->answer("<2>502</2>");
        m_fx->answer("<2>300</2>");
    }
    m_fx->answer("<3>F</3>");
    m_fx->seams.messages->answers.enqueue(true);
    QVERIFY(press(window, "cmdSendOrder"));
    QCOMPARE(m_fx->seams.messages->take(), QStringList{u"Send bestilling ?"_s});
    QVERIFY(!window.isVisible());
    QCOMPARE(window.order.SentOrderKey, 300.0);
    QCOMPARE(ServerIgnoresSendID, peer);

    const QList<QByteArray> sent = sentElements(m_fx->server).mid(before);
    QCOMPARE(sendIdsSent(sent), QList<QByteArray>{"SENDID\xB9" + id.toLatin1()});
    // Three requests come before the list: the customer fetch, the customer save and the order
    // save.
    QCOMPARE(sent.size(), 3 + elements.size());
    for (int i = 0; i < elements.size(); ++i)
        QVERIFY2(sent[3 + i].contains(elements[i]), sent[3 + i].constData());
}

void tst_frmOrders::failedSendIsSentAgainUnderTheSameIdentity_data()
{
    QTest::addColumn<int>("answered"); // exchanges of the first F8 answered before one is lost
    QTest::newRow("customer not saved") << 1;
    QTest::newRow("order save lost") << 2;
    QTest::newRow("a line lost") << 4;
    QTest::newRow("hand-over lost") << 5;
}

void tst_frmOrders::failedSendIsSentAgainUnderTheSameIdentity()
{
    QFETCH(int, answered);
    // Shortens the wait for the silent reply below.
    transportTimings().answerMs = 300;
    frmOrders window;
    open(window, kari(), kTwoDepartments, {}, {49, 0, 1, 0, 0});
    fillOrder(window);
    const QString id = window.order.SendID;
    // The first F8's answers in request order. answered counts how many are given before the next
    // one goes unanswered.
    const QList<QByteArray> first{
        custRecord(kari()), "<2>7</2>", savedAs(id, "NEW"), "<2>501</2>", "<2>502</2>"};
    for (int i = 0; i < answered; ++i)
        m_fx->answer(first[i]);
    TestServer::Reply lost;
    lost.silent = true; // the answer never comes
    m_fx->server.queueReply(lost);
    const int before = sentElements(m_fx->server).size();
    m_fx->seams.messages->answers.enqueue(true);
    QTest::keyClick(window.fgMerc, Qt::Key_F8);
    QCOMPARE(m_fx->seams.messages->take(), (QStringList{u"Send bestilling ?"_s, kNotSent}));
    QVERIFY(window.isVisible());
    QVERIFY(m_fx->seams.endings.isEmpty());
    // The unanswered request is counted too: answered + 1 requests.
    QCOMPARE(sentElements(m_fx->server).size() - before, answered + 1);
    // Everything typed is still there.
    QCOMPARE(window.txtDelRef->text(), u" ola "_s);
    QCOMPARE(window.fgMerc->textMatrix(2, OrderCol::MercNo), u"20"_s);

    // The connection is back: F8 again, and the server knows the order by its identity.
    for (const QByteArray &body : {custRecord(kari()),
                                   QByteArray("<2>7</2>"),
                                   savedAs(id, answered >= 2 ? "OPEN" : "NEW"),
                                   QByteArray("<2>511</2>"),
                                   QByteArray("<2>512</2>"),
                                   QByteArray("<2>300</2>"),
                                   QByteArray("<3>F</3>")})
        m_fx->answer(body);
    m_fx->seams.messages->answers.enqueue(true);
    QVERIFY(activate(window)); // the transport window had the focus
    QTest::keyClick(window.fgMerc, Qt::Key_F8);
    QCOMPARE(m_fx->seams.messages->take(), QStringList{u"Send bestilling ?"_s});
    QVERIFY(!window.isVisible());
    QCOMPARE(window.order.SentOrderKey, 300.0);
    const QByteArray identity = "SENDID\xB9" + id.toLatin1();
    const QList<QByteArray> sent = sentElements(m_fx->server).mid(before);
    // Two saves with the same identity when the first attempt reached the order save, otherwise
    // one. Row "order save lost": answered is 2, giving 2 identities.
    const QList<QByteArray> identities(answered >= 2 ? 2 : 1, identity);
    QCOMPARE(sendIdsSent(sent), identities);
    // The first attempt's answered + 1 requests, then seven for the full second send.
    QCOMPARE(sent.size(), answered + 1 + 7);
}

void tst_frmOrders::givingUpInTheConnectionWindowKeepsTheOrder()
{
    TransportTimings &timings = transportTimings();
    // Short retry waits, so three connection windows come quickly.
    timings.retryShortMs = 20;
    timings.retryLongMs = 40;
    frmOrders window;
    open(window, kari(), kTwoDepartments, {}, {49, 0, 1, 0, 0});
    fillOrder(window);
    // Connections are refused, so every send attempt leads to the frmNoConnect window.
    m_fx->server.refuse();
    int windows = 0;
    m_fx->seams.modal->on(u"frmNoConnect"_s, [&](QDialog &dialog) {
        // The first two windows are left to retry; on the third, cmdEnd gives up.
        if (++windows == 3)
            QVERIFY(press(dialog, "cmdEnd"));
    });
    m_fx->seams.messages->answers.enqueue(true);
    QTest::keyClick(window.fgMerc, Qt::Key_F8);
    QCOMPARE(windows, 3);
    QCOMPARE(m_fx->seams.messages->take(), (QStringList{u"Send bestilling ?"_s, kNotSent}));
    // Giving up ends nothing; the window stays with the order.
    QVERIFY(m_fx->seams.endings.isEmpty());
    QVERIFY(window.isVisible());
}

void tst_frmOrders::refusedNumberIsNeverSent()
{
    frmOrders window;
    open(window, kari(), kTwoDepartments);
    addLine(*window.fgMerc, 1, u"12"_s, 100);
    // An invalid merchandise number on row 2, below a valid line.
    window.fgMerc->setTextMatrix(2, OrderCol::MercNo, u"XYZ"_s);
    window.fgMerc->setRows(4);
    window.cmbDepa->setCurrentIndex(0);
    const int before = sentElements(m_fx->server).size();
    m_fx->seams.messages->expect(u"Ugyldig varenr"_s);
    QVERIFY(press(window, "cmdSendOrder"));
    // Validation stops the send before any request.
    QCOMPARE(sentElements(m_fx->server).size(), before);
    QCOMPARE(QApplication::focusWidget(), window.fgMerc);
    // The cursor is put on the bad line's number column.
    QCOMPARE(window.fgMerc->row(), 2);
    QCOMPARE(window.fgMerc->col(), 1);
    QVERIFY(window.isVisible());
}

void tst_frmOrders::customerHistory()
{
    frmOrders window;
    open(window, kari(), kTwoDepartments);
    // Each pair name matches a label name after "lbl"; labels without a pair stay empty, as
    // lblPrevMonthName shows.
    m_fx->answer(w(u"<8>THISMONTHNAME¹Mai</8><8>THISMONTHNUMORD¹3</8>"
                   u"<8>THISMONTHAMOUNT¹612,00</8><8>PREVYRNAME¹2023</8>"));
    QTest::keyClick(window.fgMerc, Qt::Key_F9);
    // The customer key 7 is the argument.
    QCOMPARE(sentElements(m_fx->server).last(), QByteArray("<c>5</c><d>C_CUSTHIST</d><e>7</e>"));
    QCOMPARE(child<QLabel>(window, "lblThisMonthName")->text(), u"Mai"_s);
    QCOMPARE(child<QLabel>(window, "lblThisMonthNumOrd")->text(), u"3"_s);
    QCOMPARE(child<QLabel>(window, "lblThisMonthAmount")->text(), u"612,00"_s);
    QCOMPARE(child<QLabel>(window, "lblPrevYrName")->text(), u"2023"_s);
    QCOMPARE(child<QLabel>(window, "lblPrevMonthName")->text(), QString());
}

namespace {

// Types into the grid's current cell and commits with Enter, as a person does.
void typeInCell(Grid *grid, const QString &text)
{
    grid->setFocus();
    // The first key opens the cell editor; QTRY waits until the focus is inside the grid before
    // the rest is typed.
    QTest::keyClick(grid, text.at(0).toLatin1());
    QTRY_VERIFY(QApplication::focusWidget() && grid->isAncestorOf(QApplication::focusWidget()));
    QWidget *editor = QApplication::focusWidget();
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

} // namespace

void tst_frmOrders::pricesByHandForCompany3018()
{
    gCompanyID = u"3018"_s;
    gSpecialCompany = true;
    frmOrders window;
    // DEFAULTPICKUP is 1, so take-out is ticked, and the drive charge is 0, so the total is the
    // line alone.
    open(window, kari(), kTwoDepartments, {}, {0, 0, 0, 1, 0});
    Grid *grid = window.fgMerc;
    addLine(*grid, 1, u"12"_s, 100);
    grid->setCurrentCell(1, OrderCol::Price);
    QCOMPARE(grid->col(), OrderCol::Price); // the price is a resting place for this company
    typeInCell(grid, u"85"_s);
    // Committing the price moves the cursor on to the quantity.
    QTRY_COMPARE(grid->col(), OrderCol::Qty);
    QStringList prices;
    // Every price class column, from DayPrice to TakeoutPrice, gets the typed price.
    for (int c = OrderCol::DayPrice; c <= OrderCol::TakeoutPrice; ++c)
        prices << grid->textMatrix(1, c);
    // Whatever price class applies (take-out is ticked here), the typed price is used.
    QCOMPARE(prices, QStringList(5, u"85"_s));
    QCOMPARE(grid->textMatrix(1, OrderCol::Sum), u"85"_s);
    QCOMPARE(window.lblMercTot->text(), u"85,00"_s);
}

void tst_frmOrders::deleteAndInsertLines()
{
    frmOrders window;
    // Drive charge 0, so lblMercTot shows the lines alone.
    open(window, kari(), kTwoDepartments, {}, {0, 0, 0, 0, 0});
    Grid *grid = window.fgMerc;
    addLine(*grid, 1, u"12"_s, 100);
    addLine(*grid, 2, u"20"_s, 39);
    // Rows: 1 and 2 are lines, 3 is a marker line, and 4 is the entry line after setRows(5).
    MakeMarkerLine(*grid, 3, u"$1"_s, u"Ekstra ost"_s);
    grid->setRows(5);
    grid->setFocus();
    grid->setCurrentCell(2, OrderCol::Qty);
    // Insert opens an empty line at the current one and moves the lines below down.
    QTest::keyClick(grid, Qt::Key_Insert);
    // Inserting at row 2 adds one row: the "20" line moves to row 3 and row 2 is empty.
    QCOMPARE(grid->rows(), 6);
    QCOMPARE(grid->textMatrix(2, OrderCol::MercNo), QString());
    QCOMPARE(grid->textMatrix(3, OrderCol::MercNo), u"20"_s);
    // Delete takes one line; the entry line at the bottom stays.
    grid->setCurrentCell(3, OrderCol::Qty);
    // Deleting row 3 (the "20" line) moves the marker up to row 3. Only the 100 line remains, so
    // the total is 100,00.
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(grid->rows(), 5);
    QCOMPARE(grid->textMatrix(3, OrderCol::MercNo), u"$1"_s);
    QCOMPARE(window.lblMercTot->text(), u"100,00"_s);
    grid->setCurrentCell(4, OrderCol::MercNo);
    // Delete on the bottom entry line leaves the row count at 5.
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(grid->rows(), 5);
}

QTEST_MAIN(tst_frmOrders)
#include "tst_frmOrders.moc"
