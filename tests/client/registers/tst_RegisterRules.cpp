/*
 * Tests the register-window rules that need no widget, each data function feeding rows to the slot
 * of the same name through QFETCH. FirstRefusal runs a window's save checks: the local ones first,
 * then at most one server question. That question goes through a callback whose two answers say
 * whether the number, ID or code is free and whether the name is free. JoinFields builds the
 * ¹-separated argument string, and MakeSearchNames picks two search words out of a name.
 * InChoiceSet, IsPostcodeInRange and DepaAreaRefusal decide set membership, postcode ranges and
 * department-area refusals.
 */
#include "core/RegisterRules.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registering SaveChecks as a metatype lets QTest::addColumn carry the values built with
// DrivChecks, CustChecks and the other builders in a data column.
Q_DECLARE_METATYPE(SaveChecks)

// The decisions of the register windows that need no widget.
class tst_RegisterRules : public QObject
{
    Q_OBJECT
private slots:
    void saveChecks_data();
    void saveChecks();
    void unansweredCheckStopsWithoutAWord_data();
    void unansweredCheckStopsWithoutAWord();
    void joinFields_data();
    void joinFields();
    void makeSearchNames_data();
    void makeSearchNames();
    void searchNamesKeepPresetsWhenNoWordQualifies();
    void choiceSet_data();
    void choiceSet();
    void postcodeRange_data();
    void postcodeRange();
    void departmentArea_data();
    void departmentArea();
};

void tst_RegisterRules::saveChecks_data()
{
    QTest::addColumn<SaveChecks>("checks");
    QTest::addColumn<QString>("value1");
    QTest::addColumn<QString>("value2");
    QTest::addColumn<QString>("asked"); // command and arguments, empty when not asked
    QTest::addColumn<QString>("message");
    // Object name of the widget the refusal points at, so the window can give it focus; empty when
    // the checks pass.
    QTest::addColumn<QString>("field");

    // As the rows show, value1 answers for the number, ID, code or telephone and value2 for the
    // name; "T" counts as free and "F" as taken.
    const QString free = u"T"_s;
    const QString taken = u"F"_s;
    // A number of 0 is refused locally, so no question reaches the server and the asked column
    // stays empty.
    QTest::newRow("driver number 0") << DrivChecks(0, 0, u"OLA"_s) << free << free << QString()
                                     << u"Nummer kan ikke være 0"_s << u"tdbnNumber"_s;
    // The number is checked before the name, so a blank name behind a 0 number still gets the
    // number message.
    QTest::newRow("driver number 0 before blank name")
        << DrivChecks(0, 0, u"  "_s) << free << free << QString() << u"Nummer kan ikke være 0"_s
        << u"tdbnNumber"_s;
    QTest::newRow("driver blank name") << DrivChecks(0, 4, u"  "_s) << free << free << QString()
                                       << u"Navn kan ikke være blank"_s << u"txtName"_s;
    // When both are taken the number message wins, so value1 is looked at first; the name is
    // trimmed to "Ola" but keeps its case.
    QTest::newRow("driver number and name taken")
        << DrivChecks(3, 12, u" Ola "_s) << taken << taken << u"VALIDDRIV 3¹12¹Ola"_s
        << u"Dette nummer finnes fra før"_s << u"tdbnNumber"_s;
    QTest::newRow("driver name taken")
        << DrivChecks(3, 12, u"OLA"_s) << free << taken << u"VALIDDRIV 3¹12¹OLA"_s
        << u"Dette navnet finnes fra før"_s << u"txtName"_s;
    QTest::newRow("driver free") << DrivChecks(0, 12, u"OLA"_s) << free << free
                                 << u"VALIDDRIV 0¹12¹OLA"_s << QString() << QString();
    // JoinFields strips a ¹ inside a part so the text cannot add a field to the server arguments.
    QTest::newRow("a ¹ in the name is not sent")
        << DrivChecks(0, 12, u"OLA¹HANSEN"_s) << free << free << u"VALIDDRIV 0¹12¹OLAHANSEN"_s
        << QString() << QString();
    // The customer question carries only the key and the telephone, not the name.
    QTest::newRow("a ¹ in the customer's telephone is not sent")
        << CustChecks(0, u"2233¹4455"_s, u"OLA"_s) << free << free << u"VALIDCUST 0¹22334455"_s
        << QString() << QString();
    // Empty answers count as taken, giving the number message; this differs from the unanswered
    // case, where the callback returns nothing at all.
    QTest::newRow("no answer refuses")
        << DrivChecks(0, 12, u"OLA"_s) << QString() << QString() << u"VALIDDRIV 0¹12¹OLA"_s
        << u"Dette nummer finnes fra før"_s << u"tdbnNumber"_s;
    QTest::newRow("department number 0") << DepaChecks(0, 0, u"NORD"_s) << free << free << QString()
                                         << u"Nummer kan ikke være 0"_s << u"tdbnNumber"_s;
    QTest::newRow("department number taken")
        << DepaChecks(2, 5, u"NORD"_s) << taken << free << u"VALIDDEPA 2¹5¹NORD"_s
        << u"Dette nummer finnes fra før"_s << u"tdbnNumber"_s;
    QTest::newRow("department name taken")
        << DepaChecks(2, 5, u"NORD"_s) << free << taken << u"VALIDDEPA 2¹5¹NORD"_s
        << u"Dette navnet finnes fra før"_s << u"txtName"_s;
    // The user ID is checked before the name.
    QTest::newRow("user blank ID before blank name")
        << UserChecks(0, u" "_s, QString()) << free << free << QString()
        << u"Bruler ID kan ikke være blank"_s << u"txtUserID"_s;
    QTest::newRow("user blank name") << UserChecks(0, u"KH"_s, u" "_s) << free << free << QString()
                                     << u"Navn kan ikke være blank"_s << u"txtName"_s;
    // The ID " kh " is trimmed but stays lower case in the question.
    QTest::newRow("user ID and name taken")
        << UserChecks(1, u" kh "_s, u"KARI"_s) << taken << taken << u"VALIDUSER 1¹kh¹KARI"_s
        << u"Denne bruker id finnes fra før"_s << u"txtUserID"_s;
    QTest::newRow("user name taken")
        << UserChecks(1, u"KH"_s, u"KARI"_s) << free << taken << u"VALIDUSER 1¹KH¹KARI"_s
        << u"Dette navnet finnes fra før"_s << u"txtName"_s;
    // A choice asks only key and name, and value1 answers for the name; the next rows show value2
    // is ignored.
    QTest::newRow("choice blank") << ChoiceChecks(0, u" "_s) << free << free << QString()
                                  << u"Navn kan ikke blankt"_s << u"txtName"_s;
    QTest::newRow("choice taken") << ChoiceChecks(4, u" Ost"_s) << taken << free
                                  << u"VALIDCHOICE 4¹Ost"_s << u"Dette navnet finnes fra før"_s
                                  << u"txtName"_s;
    QTest::newRow("choice ignores value 2") << ChoiceChecks(4, u"Ost"_s) << free << taken
                                            << u"VALIDCHOICE 4¹Ost"_s << QString() << QString();
    QTest::newRow("group blank") << MGroupChecks(0, QString()) << free << free << QString()
                                 << u"Navn kan ikke blankt"_s << u"txtName"_s;
    QTest::newRow("group taken") << MGroupChecks(0, u"PIZZA"_s) << taken << free
                                 << u"VALIDMGROUP 0¹PIZZA"_s << u"Dette navnet finnes fra før"_s
                                 << u"txtName"_s;
    // Customer order is telephone, then name, then the server question.
    QTest::newRow("customer without telephone")
        << CustChecks(0, QString(), QString()) << free << free << QString()
        << u"Du må fylle ut Telefonnr"_s << u"txtID"_s;
    QTest::newRow("customer blank name")
        << CustChecks(0, u"22334455"_s, u"  "_s) << free << free << QString()
        << u"Du må fylle ut Navn"_s << u"txtCustName"_s;
    // The telephone is trimmed and upper-cased, so " 22334455a " is sent as 22334455A.
    QTest::newRow("customer telephone taken")
        << CustChecks(12, u" 22334455a "_s, u"OLA"_s) << taken << free
        << u"VALIDCUST 12¹22334455A"_s << u"Dette telefonnr finnes fra før"_s << u"txtID"_s;
    // value2 is ignored for customers, so a taken name still passes.
    QTest::newRow("customer free") << CustChecks(0, u"22334455"_s, u"OLA"_s) << free << taken
                                   << u"VALIDCUST 0¹22334455"_s << QString() << QString();
    // Merchandise order is code, name, then the group flag (false meaning no group chosen), then
    // the server question.
    QTest::newRow("merchandise blank code")
        << MercChecks(0, u" "_s, QString(), false) << free << free << QString()
        << u"Kode kan ikke være blank"_s << u"txtID"_s;
    QTest::newRow("merchandise blank name")
        << MercChecks(0, u"12"_s, u" "_s, false) << free << free << QString()
        << u"Navn kan ikke være blank"_s << u"txtName"_s;
    QTest::newRow("merchandise without group")
        << MercChecks(0, u"12"_s, u"Margherita"_s, false) << free << free << QString()
        << u"Du må velge varegruppe"_s << u"cmbMGroup"_s;
    // Code and name are trimmed and keep their case.
    QTest::newRow("merchandise code and name taken")
        << MercChecks(7, u" 12 "_s, u" Margherita "_s, true) << taken << taken
        << u"VALIDMERC 7¹12¹Margherita"_s << u"Denne kode finnes fra før"_s << u"txtID"_s;
    QTest::newRow("merchandise name taken")
        << MercChecks(7, u"12"_s, u"Margherita"_s, true) << free << taken
        << u"VALIDMERC 7¹12¹Margherita"_s << u"Dette navnet finnes fra før"_s << u"txtName"_s;
}

// The callback records each question as command, blank and arguments, then returns the row's two
// answers. A local refusal must therefore leave the list empty, and a pass must yield no refusal.
void tst_RegisterRules::saveChecks()
{
    QFETCH(SaveChecks, checks);
    QFETCH(QString, value1);
    QFETCH(QString, value2);
    QFETCH(QString, asked);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QStringList questions;
    const auto refused = FirstRefusal(checks, [&](const QString &command, const QString &args) {
        questions << command + u' ' + args;
        return std::pair(value1, value2);
    });
    QCOMPARE(questions, asked.isEmpty() ? QStringList() : QStringList{asked});
    QCOMPARE(refused.has_value(), !message.isEmpty());
    if (refused) {
        QCOMPARE(refused->message, message);
        QCOMPARE(refused->field, field);
    }
}

// The questions column holds how many times the callback must be called.
void tst_RegisterRules::unansweredCheckStopsWithoutAWord_data()
{
    QTest::addColumn<SaveChecks>("checks");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("message"); // empty: stopped without a word
    QTest::newRow("driver") << DrivChecks(3, 12, u"OLA"_s) << 1 << QString();
    QTest::newRow("customer") << CustChecks(0, u"22334455"_s, u"OLA"_s) << 1 << QString();
    QTest::newRow("merchandise") << MercChecks(7, u"12"_s, u"Margherita"_s, true) << 1 << QString();
    // The local refusal comes before any server question, so the callback is never called and the
    // refusal keeps its message.
    QTest::newRow("a local refusal comes first, unasked")
        << DrivChecks(0, 0, u"OLA"_s) << 0 << u"Nummer kan ikke være 0"_s;
}

// A server check that brought no answer neither passes nor refuses with a message: the number
// is not taken, nor free.
void tst_RegisterRules::unansweredCheckStopsWithoutAWord()
{
    QFETCH(SaveChecks, checks);
    QFETCH(int, questions);
    QFETCH(QString, message);
    int asked = 0;
    // Returning nullopt from the callback stands for a server that gave no answer.
    const auto refused = FirstRefusal(
        checks,
        [&](const QString &, const QString &) -> std::optional<std::pair<QString, QString>> {
            ++asked;
            return std::nullopt;
        });
    QCOMPARE(asked, questions);
    // Even without an answer FirstRefusal returns a refusal, marked by isUnanswered with empty
    // message and field, so the caller stops the save without showing anything.
    QVERIFY(refused.has_value());
    QCOMPARE(refused->message, message);
    QCOMPARE(refused->isUnanswered(), message.isEmpty());
    if (message.isEmpty())
        QCOMPARE(refused->field, QString());
}

void tst_RegisterRules::joinFields_data()
{
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<QString>("joined");
    QTest::newRow("parts joined by ¹") << QStringList{u"3"_s, u"12"_s, u"OLA"_s} << u"3¹12¹OLA"_s;
    // Only the ¹ marks go: "OLA¹ ¹HANSEN¹" becomes "OLA HANSEN", with the inner blank kept and no
    // trimming.
    QTest::newRow("a ¹ inside a part is left out")
        << QStringList{u"0"_s, u"12"_s, u"OLA¹ ¹HANSEN¹"_s} << u"0¹12¹OLA HANSEN"_s;
    // The part "¹" becomes empty, so the result is "" + "¹" + "X".
    QTest::newRow("a part of ¹ only is empty") << QStringList{u"¹"_s, u"X"_s} << u"¹X"_s;
    // Two empty parts still yield one separator.
    QTest::newRow("empty parts stay") << QStringList{QString(), QString()} << u"¹"_s;
}

void tst_RegisterRules::joinFields()
{
    QFETCH(QStringList, parts);
    QFETCH(QString, joined);
    QCOMPARE(JoinFields(parts), joined);
}

void tst_RegisterRules::makeSearchNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("name1");
    QTest::addColumn<QString>("name2");
    // As these rows show, words split on blanks and on - , . ; /. The first word is skipped, as
    // are words under three letters and the whole word ASA. Kept words are cut to 20 characters,
    // and the first two fill name1 and name2. Here PETTERSEN is skipped, ODD goes to name1, AS is
    // too short and KARI goes to name2.
    QTest::newRow("second and fourth of five words")
        << u"PETTERSEN ODD AS KARI NORDMANN"_s << u"ODD"_s << u"KARI"_s;
    QTest::newRow("first word never used") << u"HANSEN OLSEN"_s << u"OLSEN"_s << QString();
    QTest::newRow("one word") << u"HANSEN"_s << QString() << QString();
    QTest::newRow("stops at the second") << u"A BCD EFG HIJ"_s << u"BCD"_s << u"EFG"_s;
    QTest::newRow("hyphen comma point semicolon slash")
        << u"BYGG-SERVICE,NORD.VEST;SYD/OST"_s << u"SERVICE"_s << u"NORD"_s;
    QTest::newRow("ASA passed over")
        << u"NORSK;ASA/HOLDING-INVEST"_s << u"HOLDING"_s << u"INVEST"_s;
    // A.S and A/S split into single letters, which are all too short, leaving only BIL.
    QTest::newRow("A.S and A/S fall apart") << u"OLSEN A.S A/S BIL"_s << u"BIL"_s << QString();
    QTest::newRow("AS too short") << u"OLSEN AS"_s << QString() << QString();
    QTest::newRow("three letters taken") << u"OLSEN BIL"_s << u"BIL"_s << QString();
    QTest::newRow("ASA only as a whole word") << u"OLSEN ASAS"_s << u"ASAS"_s << QString();
    // The 25-letter word keeps its first 20 letters.
    QTest::newRow("cut to 20") << u"OLSEN ABCDEFGHIJKLMNOPQRSTUVWXY"_s << u"ABCDEFGHIJKLMNOPQRST"_s
                               << QString();
    QTest::newRow("runs of blanks")
        << u"  OLSEN        KARI  ,  ,  NORDMANN  "_s << u"KARI"_s << u"NORDMANN"_s;
}

void tst_RegisterRules::makeSearchNames()
{
    QFETCH(QString, name);
    QFETCH(QString, name1);
    QFETCH(QString, name2);
    // Both outputs start empty, so an empty expectation means nothing was written.
    QString found1;
    QString found2;
    MakeSearchNames(name, found1, found2);
    QCOMPARE(found1, name1);
    QCOMPARE(found2, name2);
}

// An output is written only when a word qualifies for it, so name2 keeps its preset "Y".
void tst_RegisterRules::searchNamesKeepPresetsWhenNoWordQualifies()
{
    QString name1 = u"X"_s;
    QString name2 = u"Y"_s;
    MakeSearchNames(u"OLSEN KARI"_s, name1, name2);
    QCOMPARE(name1, u"KARI"_s);
    QCOMPARE(name2, u"Y"_s);
}

void tst_RegisterRules::choiceSet_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<double>("key");
    QTest::addColumn<bool>("in");
    // The set lists keys between $ marks, and a key must match a whole entry: 1 and 7 are inside
    // 17 but not in the set.
    QTest::newRow("4 in $4$17$") << u"$4$17$"_s << 4.0 << true;
    QTest::newRow("17 in $4$17$") << u"$4$17$"_s << 17.0 << true;
    QTest::newRow("1 not in $4$17$") << u"$4$17$"_s << 1.0 << false;
    QTest::newRow("7 not in $4$17$") << u"$4$17$"_s << 7.0 << false;
    QTest::newRow("41 not in $4$17$") << u"$4$17$"_s << 41.0 << false;
    QTest::newRow("empty set") << QString() << 4.0 << false;
}

void tst_RegisterRules::choiceSet()
{
    QFETCH(QString, set);
    QFETCH(double, key);
    QFETCH(bool, in);
    QCOMPARE(InChoiceSet(set, key), in);
}

void tst_RegisterRules::postcodeRange_data()
{
    QTest::addColumn<QString>("postcode");
    QTest::addColumn<bool>("valid");
    // As these rows show, a postcode passes when its trimmed text has exactly four characters and
    // sorts between "0000" and "9999" as a string. '/' sorts before '0' and 'A' after '9'.
    QTest::newRow("0000") << u"0000"_s << true;
    QTest::newRow("9999") << u"9999"_s << true;
    QTest::newRow("0150") << u"0150"_s << true;
    QTest::newRow("blanks around") << u" 0150 "_s << true;
    QTest::newRow("3 characters") << u"150"_s << false;
    QTest::newRow("5 characters") << u"01500"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("A123 sorts after 9999") << u"A123"_s << false;
    QTest::newRow("/123 sorts before 0000") << u"/123"_s << false;
}

void tst_RegisterRules::postcodeRange()
{
    QFETCH(QString, postcode);
    QFETCH(bool, valid);
    QCOMPARE(IsPostcodeInRange(postcode), valid);
}

void tst_RegisterRules::departmentArea_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    // Index 0 is the department placeholder, and it is checked before both postcodes, so the
    // invalid "1" and "2" are not reported.
    QTest::newRow("no department before bad postcodes")
        << 0 << u"1"_s << u"2"_s << u"Du må velge avdeling"_s << u"cmbDepa"_s;
    // The from postcode is checked before the to postcode.
    QTest::newRow("bad from before bad to")
        << 1 << u"123"_s << u"A123"_s << u"Ugyldig fra nr"_s << u"txtFrom"_s;
    QTest::newRow("bad to") << 2 << u"0000"_s << u"99999"_s << u"Ugyldig til nr"_s << u"txtTo"_s;
    QTest::newRow("valid") << 2 << u"0000"_s << u"9999"_s << QString() << QString();
}

void tst_RegisterRules::departmentArea()
{
    QFETCH(int, index);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(QString, field);
    const auto refused = DepaAreaRefusal(index, from, to);
    // A default Refusal stands in for a pass, so the valid row expects an empty message and field.
    QCOMPARE(refused.value_or(Refusal()).message, message);
    QCOMPARE(refused.value_or(Refusal()).field, field);
}

QTEST_MAIN(tst_RegisterRules)
#include "tst_RegisterRules.moc"
