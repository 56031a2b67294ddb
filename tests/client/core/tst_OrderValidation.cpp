/*
 * Tests the order rules in ValidateOrderRules, IsCardCheckDigitValid and
 * PayTypeIndexAfterExpiryEdit. Each validate row gives an input, the answer a fake block list
 * returns, and the step expected to refuse (0 when the order passes), along with the expected
 * message, field, focus, warnings and the card number the block list should be asked about. The
 * rows show that steps run in a fixed order: the first failing step is reported and later steps,
 * including the block-list question, never run. Other tests cover a block list that gives no
 * answer, the card check digit, and how editing the expiry moves the payment type index.
 */
#include "core/OrderValidation.h"

#include <QTest>

// Registered so both types can be used as QTest data columns.
Q_DECLARE_METATYPE(OrderValidationInput)
Q_DECLARE_METATYPE(OrderFocus)

namespace {

// 16, 15 and 14 digits whose last digit is the Luhn check digit of the others.
const QString card16 = QStringLiteral("4532015112830366");
const QString card15 = QStringLiteral("378282246310005");
const QString card14 = QStringLiteral("30569309025904");

// A cash order that passes: a department chosen, merchandise above the minimum.
OrderValidationInput order()
{
    // Payment type 1 is cash here, department index 0 counts as a chosen department, and 200 is
    // above the minimum of 150.
    OrderValidationInput in;
    in.companyId = QStringLiteral("3001");
    in.mercAmtF = 200;
    in.minOrdAmt = 150;
    in.departmentIndex = 0;
    in.payType = 1;
    return in;
}

OrderValidationInput belowMinimum(const QString &companyId)
{
    // 100 is below the minimum of 150, so only the company's own rule decides whether step 1
    // refuses.
    OrderValidationInput in = order();
    in.companyId = companyId;
    in.mercAmtF = 100;
    return in;
}

// A card order that passes the card checks.
OrderValidationInput cardOrder(const QString &number = card16,
                               const QString &expiry = QStringLiteral("1225"))
{
    // Payment type 2 is the card type that turns on the card checks. The default expiry "1225" is
    // month 12, year 25.
    OrderValidationInput in = order();
    in.payType = 2;
    in.ccNo = number;
    in.ccExp = expiry;
    return in;
}

// How the scripted block list answers: value 1 "T" or "F".
const QString blocked = QStringLiteral("T");
const QString notBlocked = QStringLiteral("F");

} // namespace

class tst_OrderValidation : public QObject
{
    Q_OBJECT
private slots:
    void validate_data();
    void validate();
    void unansweredBlockList();
    void checkDigit_data();
    void checkDigit();
    void payTypeAfterExpiryEdit_data();
    void payTypeAfterExpiryEdit();
};

void tst_OrderValidation::validate_data()
{
    QTest::addColumn<OrderValidationInput>("input");
    QTest::addColumn<QString>("blockAnswer");
    QTest::addColumn<int>("step"); // 0: the order passes
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::addColumn<OrderFocus>("focus");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<QString>("askedCard"); // what C_BADCARD was asked with; empty: not asked

    const QString minimum150 = QStringLiteral("Varesum er lavere enn minimumsordre (150)");
    const OrderFocus field = OrderFocus::Field;
    const OrderFocus selectAll = OrderFocus::FieldSelectAll;
    const OrderFocus selectOnly = OrderFocus::SelectAllOnly;
    // A passing row has step 0, an empty message and field, and Field focus. An empty asked value
    // means the block list must not be asked at all.
    auto pass = [&](const char *name,
                    const OrderValidationInput &in,
                    const QString &answer = notBlocked,
                    const QString &asked = {},
                    const QStringList &warnings = {}) {
        QTest::newRow(name) << in << answer << 0 << QString() << QString() << field << warnings
                            << asked;
    };
    // A failing row gives the step, message, field and focus expected. Answer, asked card and
    // warnings default to not blocked, not asked and none.
    auto fail = [&](const char *name,
                    const OrderValidationInput &in,
                    int step,
                    const QString &message,
                    const QString &fieldName,
                    OrderFocus focus,
                    const QString &answer = notBlocked,
                    const QString &asked = {},
                    const QStringList &warnings = {}) {
        QTest::newRow(name) << in << answer << step << message << fieldName << focus << warnings
                            << asked;
    };

    // Step 1: the minimum order and its company rules.
    pass("cash order above minimum", order());
    // Refused at step 1 on the merchandise field, with the minimum written into the message.
    fail("below minimum", belowMinimum(QStringLiteral("3001")), 1, minimum150, "fgMerc", field);
    {
        OrderValidationInput in = belowMinimum(QStringLiteral("3001"));
        // 99.49 is below 99.5, and the message writes the minimum as "99,5": decimal comma, no
        // trailing zero.
        in.minOrdAmt = 99.5;
        in.mercAmtF = 99.49;
        fail("minimum with decimals in general form",
             in,
             1,
             QStringLiteral("Varesum er lavere enn minimumsordre (99,5)"),
             "fgMerc",
             field);
    }
    {
        OrderValidationInput in = order();
        in.mercAmtF = 150;
        pass("exactly the minimum", in);
        in.mercAmtF = 144; // 160 with 10 % order discount
        fail("minimum compares after the order discount", in, 1, minimum150, "fgMerc", field);
        in.mercAmtF = 100;
        // 100 full rate plus 50 half rate makes 150, exactly the minimum, while 49.99 half rate
        // makes 149.99 and is refused.
        in.mercAmtH = 50;
        pass("full and half rate together reach the minimum", in);
        in.mercAmtH = 49.99;
        fail("full and half rate together below the minimum", in, 1, minimum150, "fgMerc", field);
        // 0.53 + 9.54 is 10.069999... in doubles.
        in.mercAmtF = 0.53;
        in.mercAmtH = 9.54;
        in.minOrdAmt = 10.07;
        pass("sum of amounts is exact in hundredths", in);
    }
    {
        OrderValidationInput in = order();
        // With no minimum set, an amount of 0 passes because 0 is not below 0.
        in.mercAmtF = 0;
        in.minOrdAmt = 0;
        pass("no minimum set, empty order", in);
    }
    pass("company 3014 has no minimum", belowMinimum(QStringLiteral("3014")));
    // Company 3018 gets the minimum message as a warning rather than a refusal, and the order goes
    // through.
    pass("company 3018 is warned and may send",
         belowMinimum(QStringLiteral("3018")),
         notBlocked,
         {},
         {minimum150});
    {
        // The warning from step 1 stays in the result even when step 2 refuses the order.
        OrderValidationInput in = belowMinimum(QStringLiteral("3018"));
        in.departmentIndex = -1;
        fail("company 3018 warned, then the next step refuses",
             in,
             2,
             QStringLiteral("Du må velge avdeling"),
             "cmbDepa",
             field,
             notBlocked,
             {},
             {minimum150});
        in = belowMinimum(QStringLiteral("3001"));
        // Additional and take-out orders skip the minimum whatever the amount.
        in.additional = true;
        pass("additional order has no minimum", in);
        in = belowMinimum(QStringLiteral("3001"));
        in.takeout = true;
        pass("take-out has no minimum", in);
        in = belowMinimum(QStringLiteral("3001"));
        // Both the minimum and the department fail here, and step 1 is the one reported.
        in.departmentIndex = -1;
        fail("minimum is checked before the department", in, 1, minimum150, "fgMerc", field);
    }

    // Step 2: the department.
    {
        OrderValidationInput in = order();
        in.departmentIndex = -1;
        fail("no department", in, 2, QStringLiteral("Du må velge avdeling"), "cmbDepa", field);
        // Account payment without a reference also fails step 3, but step 2 is reported first.
        in.payType = 3;
        fail("department is checked before the reference",
             in,
             2,
             QStringLiteral("Du må velge avdeling"),
             "cmbDepa",
             field);
    }

    // Step 3: account payment needs a reference.
    {
        OrderValidationInput in = order();
        in.payType = 3;
        // Blanks only count as no reference.
        in.delRef = QStringLiteral("   ");
        fail("account without reference",
             in,
             3,
             QStringLiteral("Du må oppgi referanse"),
             "txtDelRef",
             field);
        in.delRef = QStringLiteral("Ola");
        pass("account with reference", in);
        in.payType = 1;
        in.delRef.clear();
        pass("cash without reference", in);
        // Only account payment (type 3) needs a reference: cash (1) and prepaid (4) pass without
        // one.
        in.payType = 4;
        pass("prepaid without reference", in);
        in.payType = 1;
        in.ccNo = card16;
        // A card number on a cash order is never sent to the block list, so a blocked answer does
        // no harm.
        pass("cash with a card number asks no block list", in, blocked);
    }

    // Steps 4 to 10: the card checks.
    {
        // A number of only blanks counts as no card number.
        OrderValidationInput in = cardOrder(QStringLiteral("  "));
        fail("card without number", in, 4, QStringLiteral("Du må oppgi kortnr"), "txtCCNo", field);
        // Clearing the expiry too changes nothing, because the number is checked first.
        in.ccExp.clear();
        fail("card number is checked before the expiry",
             in,
             4,
             QStringLiteral("Du må oppgi kortnr"),
             "txtCCNo",
             field);
    }
    // Card numbers of 14, 15 and 16 characters pass, and each one is sent to the block list as
    // typed.
    pass("16 digits", cardOrder(card16), notBlocked, card16);
    pass("15 digits", cardOrder(card15), notBlocked, card15);
    pass("14 digits", cardOrder(card14), notBlocked, card14);
    // 13 and 17 characters fail the length check at step 5, and the focus selects the whole
    // number.
    fail("13 characters",
         cardOrder(card16.left(13)),
         5,
         QStringLiteral("Ugyldig kortnr"),
         "txtCCNo",
         selectAll);
    fail("17 characters",
         cardOrder(card16 + QLatin1Char('0')),
         5,
         QStringLiteral("Ugyldig kortnr"),
         "txtCCNo",
         selectAll);
    fail("length is checked before the expiry",
         cardOrder(card16.left(13), QStringLiteral("99")),
         5,
         QStringLiteral("Ugyldig kortnr"),
         "txtCCNo",
         selectAll);
    // The valid number ends in 6, so replacing the last digit with any of these breaks the check
    // digit and step 6 refuses. Its message ends with a period, which sets it apart from step 5.
    for (const char last : {'0', '5', '7', '9'}) {
        const QString number = card16.left(15) + QLatin1Char(last);
        fail(qPrintable(QStringLiteral("wrong check digit ") + QLatin1Char(last)),
             cardOrder(number),
             6,
             QStringLiteral("Ugyldig kortnr."),
             "txtCCNo",
             selectAll);
    }
    // The trailing blank makes 15 characters, so the length check passes and the check digit
    // fails, since the last character is not a digit.
    fail("blank after the check digit",
         cardOrder(card14 + QLatin1Char(' ')),
         6,
         QStringLiteral("Ugyldig kortnr."),
         "txtCCNo",
         selectAll);
    // A leading blank is kept: 16 characters with the blank counted as 0, and the text with the
    // blank is what the block list is asked about.
    pass("blank before the number",
         cardOrder(QLatin1Char(' ') + card15),
         notBlocked,
         QLatin1Char(' ') + card15);
    // An expiry of blanks only counts as missing at step 7.
    fail("no expiry",
         cardOrder(card16, QStringLiteral(" ")),
         7,
         QStringLiteral("Du må oppgi utløpsdato"),
         "txtCCExp",
         field);
    fail("expiry of 3 characters",
         cardOrder(card16, QStringLiteral("125")),
         8,
         QStringLiteral("Ugyldig utløpsdato"),
         "txtCCExp",
         selectOnly);
    // " 125" has four characters but only three once trimmed, so the length is checked on the
    // trimmed text.
    fail("expiry of 3 characters after trimming",
         cardOrder(card16, QStringLiteral(" 125")),
         8,
         QStringLiteral("Ugyldig utløpsdato"),
         "txtCCExp",
         selectOnly);
    // Step 9 refuses months outside 01 to 12 or not numeric. Steps 8, 9 and 10 give the same words
    // with zero, one and two trailing periods.
    fail("month 00",
         cardOrder(card16, QStringLiteral("0025")),
         9,
         QStringLiteral("Ugyldig utløpsdato."),
         "txtCCExp",
         selectOnly);
    fail("month 13",
         cardOrder(card16, QStringLiteral("1325")),
         9,
         QStringLiteral("Ugyldig utløpsdato."),
         "txtCCExp",
         selectOnly);
    fail("month not a number",
         cardOrder(card16, QStringLiteral("AB25")),
         9,
         QStringLiteral("Ugyldig utløpsdato."),
         "txtCCExp",
         selectOnly);
    // Month 13 and year 99 are both wrong, and the month is reported first.
    fail("month is checked before the year",
         cardOrder(card16, QStringLiteral("1399")),
         9,
         QStringLiteral("Ugyldig utløpsdato."),
         "txtCCExp",
         selectOnly);
    // Years outside 07 to 38 or not numeric fail step 10; 06 and 39 lie just outside that range.
    fail("year 39",
         cardOrder(card16, QStringLiteral("1239")),
         10,
         QStringLiteral("Ugyldig utløpsdato.."),
         "txtCCExp",
         selectOnly);
    fail("year 06",
         cardOrder(card16, QStringLiteral("1206")),
         10,
         QStringLiteral("Ugyldig utløpsdato.."),
         "txtCCExp",
         selectOnly);
    fail("year not a number",
         cardOrder(card16, QStringLiteral("12XY")),
         10,
         QStringLiteral("Ugyldig utløpsdato.."),
         "txtCCExp",
         selectOnly);
    // The expiry is a month and a year in range; it is not compared with today's date, so a card
    // that ran out last month, or years ago, passes as well as one that runs to next January.
    pass("January, first month", cardOrder(card16, QStringLiteral("0126")), notBlocked, card16);
    pass("December, last month", cardOrder(card16, QStringLiteral("1225")), notBlocked, card16);
    // 07 and 38 are the two ends of the accepted year range.
    pass("year 07, long expired", cardOrder(card16, QStringLiteral("0107")), notBlocked, card16);
    pass("year 38, last year", cardOrder(card16, QStringLiteral("1238")), notBlocked, card16);
    {
        // With noCardNumOk set, an order with no number and no expiry passes, and nothing is asked
        // even though the answer would be blocked.
        OrderValidationInput in = cardOrder(QString(), QString());
        in.noCardNumOk = true;
        pass("card checks off, no number", in, blocked);
        // "1234" and "99" would fail steps 5 and 8, but with the card checks off the number still
        // goes to the block list.
        in.ccNo = QStringLiteral("1234");
        in.ccExp = QStringLiteral("99");
        pass("card checks off, a number still asks the block list",
             in,
             notBlocked,
             QStringLiteral("1234"));
        // A blocked answer still refuses at step 11 when the other card checks are off.
        fail("card checks off, a blocked number",
             in,
             11,
             QStringLiteral("Kortet er på sperreliste"),
             "txtCCNo",
             selectAll,
             blocked,
             QStringLiteral("1234"));
        // Any authorisation code means the block list is not asked, even with the card checks off.
        in.ccAut = QStringLiteral("A1");
        pass("card checks off, authorised number asks nothing", in, blocked);
    }

    // Step 11: the block list.
    fail("blocked card",
         cardOrder(),
         11,
         QStringLiteral("Kortet er på sperreliste"),
         "txtCCNo",
         selectAll,
         blocked,
         card16);
    pass("card not blocked", cardOrder(), notBlocked, card16);
    {
        OrderValidationInput in = cardOrder();
        // An authorisation with blanks around it still counts, so nothing is asked.
        in.ccAut = QStringLiteral(" 4711 ");
        pass("authorised card asks nothing", in, blocked);
        // Blanks only count as no authorisation, so the block list is asked and its blocked answer
        // refuses.
        in.ccAut = QStringLiteral("   ");
        fail("blank authorisation is none",
             in,
             11,
             QStringLiteral("Kortet er på sperreliste"),
             "txtCCNo",
             selectAll,
             blocked,
             card16);
    }
    // Year 39 fails step 10 before the block list is reached, so the blocked answer is never asked
    // for.
    fail("block list is not asked when a card check fails",
         cardOrder(card16, QStringLiteral("1239")),
         10,
         QStringLiteral("Ugyldig utløpsdato.."),
         "txtCCExp",
         selectOnly,
         blocked);
}

void tst_OrderValidation::validate()
{
    QFETCH(OrderValidationInput, input);
    QFETCH(QString, blockAnswer);
    QFETCH(int, step);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(OrderFocus, focus);
    QFETCH(QStringList, warnings);
    QFETCH(QString, askedCard);

    // Every question the validator asks is recorded as command and arguments, so the row can check
    // both the number of questions and their text.
    QStringList asked;
    const AskServer ask
        = [&](const QString &command,
              const QString &arguments) -> std::optional<std::pair<QString, QString>> {
        asked.append(command + QLatin1Char('|') + arguments);
        // Every question gets the row's answer as the first value of the pair, with an empty
        // second value.
        return std::pair{blockAnswer, QString()};
    };

    const OrderValidation result = ValidateOrderRules(input, ask);
    // Warnings are checked on passing and failing rows alike.
    QCOMPARE(result.warnings, warnings);
    // Either no question at all, or exactly one C_BADCARD question carrying the card number.
    QCOMPARE(asked,
             askedCard.isEmpty() ? QStringList()
                                 : QStringList{QStringLiteral("C_BADCARD|") + askedCard});
    // A passing row checks only that the order passed, since there is no refusal to compare.
    if (step == 0) {
        QVERIFY2(result.passed(), qPrintable(result.refusal->refusal.message));
        return;
    }
    QVERIFY(!result.passed());
    QCOMPARE(result.refusal->step, step);
    QCOMPARE(result.refusal->refusal.message, message);
    QCOMPARE(result.refusal->refusal.field, field);
    QCOMPARE(result.refusal->focus, focus);
    // A refusal with a message is not the kind that comes from an unanswered question.
    QVERIFY(!result.refusal->isUnanswered());
}

// A block-list question without an answer stops the order with nothing to show: a failed
// exchange neither blocks the card nor clears it.
void tst_OrderValidation::unansweredBlockList()
{
    int questions = 0;
    const AskServer ask
        = [&](const QString &, const QString &) -> std::optional<std::pair<QString, QString>> {
        ++questions;
        return std::nullopt;
    };
    const OrderValidation result = ValidateOrderRules(cardOrder(), ask);
    // Exactly one question: a missing answer is not asked again.
    QCOMPARE(questions, 1);
    QVERIFY(!result.passed());
    // The refusal is marked as unanswered and has no message or field to show.
    QVERIFY(result.refusal->isUnanswered());
    QCOMPARE(result.refusal->refusal.message, QString());
    QCOMPARE(result.refusal->refusal.field, QString());
}

void tst_OrderValidation::checkDigit_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("valid");

    // The three card constants are valid whatever their length.
    QTest::newRow("16 digits") << card16 << true;
    QTest::newRow("15 digits") << card15 << true;
    QTest::newRow("14 digits") << card14 << true;
    QTest::newRow("check digit 0") << QStringLiteral("4111111111111111") << true;
    QTest::newRow("wrong last digit") << QStringLiteral("4111111111111112") << false;
    QTest::newRow("two digits swapped") << QStringLiteral("4532015112830636") << false;
    // A character that is not a digit counts as 0 before the check digit.
    QTest::newRow("letter counts as zero") << QStringLiteral("A0000000000000") << true;
    QTest::newRow("blank counts as zero") << QStringLiteral(" 378282246310005") << true;
    // A blank as the last character cannot stand for the check digit, so the number is invalid.
    QTest::newRow("blank as last character") << QStringLiteral("30569309025904 ") << false;
    // An empty text has no check digit and is invalid.
    QTest::newRow("empty") << QString() << false;
}

void tst_OrderValidation::checkDigit()
{
    QFETCH(QString, number);
    QFETCH(bool, valid);
    QCOMPARE(IsCardCheckDigitValid(number), valid);
}

void tst_OrderValidation::payTypeAfterExpiryEdit_data()
{
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<int>("currentIndex");
    QTest::addColumn<int>("newIndex"); // -1: left as it is

    // Index 1 is the card type here: any typed expiry, even a single blank, switches cash (0),
    // account (2) or prepaid (3) to card.
    QTest::newRow("first digit on cash") << QStringLiteral("1") << 0 << 1;
    QTest::newRow("typed on account") << QStringLiteral("12") << 2 << 1;
    QTest::newRow("typed on prepaid") << QStringLiteral("1225") << 3 << 1;
    // Typing on card already leaves the index as it is, which the test encodes as -1.
    QTest::newRow("typed on card") << QStringLiteral("12") << 1 << -1;
    QTest::newRow("a blank is a text") << QStringLiteral(" ") << 0 << 1;
    // Clearing the expiry moves any other type back to cash (0), not only card.
    QTest::newRow("cleared on card") << QString() << 1 << 0;
    QTest::newRow("cleared on account") << QString() << 2 << 0;
    // Clearing the expiry on cash gives no new index.
    QTest::newRow("cleared on cash") << QString() << 0 << -1;
}

void tst_OrderValidation::payTypeAfterExpiryEdit()
{
    QFETCH(QString, expiry);
    QFETCH(int, currentIndex);
    QFETCH(int, newIndex);
    // An empty optional becomes -1, which matches the rows that expect the index left alone.
    QCOMPARE(PayTypeIndexAfterExpiryEdit(expiry, currentIndex).value_or(-1), newIndex);
}

// These functions need no application object, so none is created.
QTEST_APPLESS_MAIN(tst_OrderValidation)
#include "tst_OrderValidation.moc"
