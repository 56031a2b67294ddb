// Record fetch and save for the ten tables, the field reads and DELETERECORD, and the fields the
// server fills itself. Built a second time to run on PostgreSQL (BRX_ON_POSTGRES).
#include "PrivatePostgres.h"
#include "ServerProcess.h"

#include <QTest>

#include <map>

namespace {

// Drives a running server process through its request protocol and checks the raw answer bytes for
// record fetch (command 6), record save (command 7), and the field reads and DELETERECORD sent as
// command 5. The helpers in the anonymous namespace build record texts and the framings of
// expected answers, and fieldTypes gives each table's field count and kinds. All slots share one
// ServerStore and one ServerProcess. QTest runs private slots in declaration order, so later slots
// expect the keys that earlier saves created: driver 6 then 7, choice 9, orders 1 to 3, MERC 13
// and user 4. Each request carries a login's tail, which is the ADM login unless a slot passes
// another.
const QByteArray Sep = "\xB9";
// The answer to a save or delete that succeeded with nothing to report: an empty first element
// followed by the same trailer that every answer here ends with.
const QByteArray Done = "<1></1>!+!+!+";

// A record text to save: `count` values, each followed by the separator; the values not given
// are empty. Positions count as in the table, so NUMKEY would be 0 and the first value is 1.
QByteArray recordText(int fieldCount, const std::map<int, QByteArray> &values)
{
    // Builds values for positions 1 to fieldCount - 1, each followed by Sep, so passing a table's
    // field count gives one value for each field except the key; recordText(9, {{2, "X"}}) gives
    // eight values, the second being X and the rest empty. Map entries at 0, or at fieldCount or
    // above, are never read.
    QByteArray text;
    for (int i = 1; i < fieldCount; ++i) {
        const auto it = values.find(i);
        text += (it == values.end() ? QByteArray() : it->second) + Sep;
    }
    return text;
}

// Expected answer to a record fetch: the field values, key first, inside the record element and
// the trailer.
QByteArray record(const QByteArray &values)
{
    return "<1><5>" + values + "</5></1>!+!+!+";
}

// Expected answer to a single field read by GETSTRFLD or GETDBLFLD.
QByteArray value(const QByteArray &v)
{
    return "<1><3>" + v + "</3></1>!+!+!+";
}

// Expected answer to a save that created a row, carrying the new key.
QByteArray keyRow(const QByteArray &key)
{
    return "<1><2>" + key + "</2></1>!+!+!+";
}

// The types of each table's fields in wire order: N number, T text.
const std::map<QByteArray, QByteArray> &fieldTypes()
{
    // Each string's length is the table's field count, with the key at position 0, and the slots
    // pass these same counts to recordText: 67 for ORDERS, 13 for ORDELIN, 55 for CUST, 18 for
    // DEPA and USERS, 9 for DRIV and STREET, 19 for MERC and 2 for MGROUP and CHOICE.
    static const std::map<QByteArray, QByteArray> types = {
        {"ORDERS",
         "NNNTTTTTTTNTNNNT" + QByteArray(16, 'T') + "NNNNNTTNTNNNNNNTNTTTNNNNNTTNNTNNTTN"},
        {"ORDELIN", "NNNNTTTNNNNTN"},
        {"CUST", "NN" + QByteArray(23, 'T') + "NNNNTTTTNTTTTTNTNN" + QByteArray(7, 'T') + "NTTTT"},
        {"DEPA", "NN" + QByteArray(16, 'T')},
        {"DRIV", "NN" + QByteArray(7, 'T')},
        {"MERC", "NTTNNTTNTTTNNNNNNNN"},
        {"MGROUP", "NT"},
        {"CHOICE", "NT"},
        {"STREET", "NTNNTTTNN"},
        {"USERS", "N" + QByteArray(16, 'T') + "N"},
    };
    return types;
}

} // namespace

class tst_ServerRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fetchesEmptyRecordForMissingKey_data();
    void fetchesEmptyRecordForMissingKey();
    void fetchesStoredRecord_data();
    void fetchesStoredRecord();
    void createsThenChangesOnlyTheSentFields();
    void refusesSave_data();
    void refusesSave();
    void storesSqlMetaCharactersVerbatim();
    void readsField_data();
    void readsField();
    void showsDepartmentPasswordsAtTheDepartmentWindowsLevel_data();
    void showsDepartmentPasswordsAtTheDepartmentWindowsLevel();
    void deletesRecord();
    void deletingChoicesClearsChoiceFlags();
    void fillsServerFieldsOfNewOrder();
    void keepsOrderLinesToExistingOrders();
    void keepsChoiceFlagsToTheServer();
    void storesUsersByTheirRules();

private:
    // Appends the tail of the given login, or of m_adm when none is given, so the request runs
    // with that user's rights.
    QByteArray ask(const QByteArray &request, const Login *login = nullptr)
    {
        return m_server.ask(request + (login ? *login : m_adm).tail());
    }
    // The table goes in g and the key in h; the i element stays empty for a fetch.
    QByteArray fetch(const QByteArray &table, const QByteArray &key)
    {
        return ask("<a><c>6</c><g>" + table + "</g><h>" + key + "</h><i></i>");
    }
    // The record text goes in i. Key 0 asks for a new row and answers with keyRow of the new key;
    // any other key changes that row and answers Done.
    QByteArray save(const QByteArray &table, const QByteArray &key, const QByteArray &text)
    {
        return ask("<a><c>7</c><g>" + table + "</g><h>" + key + "</h><i>" + text + "</i>");
    }

    // Must stay declared before m_server, because m_server's initializer calls
    // m_store.serverArguments and members are built in declaration order.
    ServerStore m_store{OnPostgres};
    ServerProcess m_server{m_store.serverArguments(ServerProcess::demoArguments())};
    // m_ord acts as the order-taker level (0) and m_utv as the extended level (1) in the
    // department password test.
    Login m_adm{"1000", "ADM", "ADM"};
    Login m_utv{"1000", "UTV", "UTV"};
    Login m_ord{"1000", "ORD", "ORD"};
};

void tst_ServerRecords::initTestCase()
{
    // On the PostgreSQL build, a machine without PostgreSQL skips the whole test case instead of
    // failing it.
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    // The store must be ready before the server starts, and all three users must be logged in
    // before any slot sends their tails.
    QVERIFY2(m_store.ready(), qPrintable(m_store.error()));
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    QVERIFY(logIn(m_server, m_adm));
    QVERIFY(logIn(m_server, m_utv));
    QVERIFY(logIn(m_server, m_ord));
}

// Two rows per table, with keys 0 and 999, neither of which names a stored row.
void tst_ServerRecords::fetchesEmptyRecordForMissingKey_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("key");
    for (const auto &[table, types] : fieldTypes()) {
        QTest::addRow("%s, key 0", table.constData()) << table << QByteArray("0");
        QTest::addRow("%s, key 999", table.constData()) << table << QByteArray("999");
    }
}

void tst_ServerRecords::fetchesEmptyRecordForMissingKey()
{
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, key);
    QByteArray expected;
    // The empty record has one value per field, key included: 0 for a number field and nothing for
    // a text field, so MGROUP gives 0, Sep, Sep.
    for (const char type : fieldTypes().at(table))
        expected += (type == 'N' ? "0" : "") + Sep;
    QCOMPARE(fetch(table, key), record(expected));
}

void tst_ServerRecords::fetchesStoredRecord_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("values");
    // Rows come from the demo data and are listed key first. Each string literal is split where a
    // value starts with a digit or a letter from a to f, because otherwise the hex escape before
    // it would take that character into the escape.
    QTest::newRow("driver") << QByteArray("DRIV") << QByteArray("1")
                            << QByteArray("1\xB9"
                                          "11\xB9PER OLSEN\xB9OSLO\xB9\xB9\xB9\xB9"
                                          "94455667\xB9T\xB9");
    QTest::newRow("department with Norwegian letters")
        << QByteArray("DEPA") << QByteArray("3")
        << QByteArray("3\xB9"
                      "3\xB9GR\xD8NLAND\xB9GR\xD8NLANDSLEIRET 30\xB9"
                      "0190 OSLO\xB9\xB9\xB9"
                      "22 44 55 66\xB9"
                      "T\xB9\xB9"
                      "3333\xB9\xB9"
                      "F\xB9\xB9\xB9\xB9"
                      "33339\xB9"
                      "F\xB9");
    QTest::newRow("pizza in two sizes with choice lists") << QByteArray("MERC") << QByteArray("1")
                                                          << QByteArray("1\xB9"
                                                                        "1\xB9Margherita\xB9"
                                                                        "159\xB9"
                                                                        "119\xB9T\xB9T\xB9"
                                                                        "1\xB9T\xB9T\xB9"
                                                                        "T\xB9"
                                                                        "129\xB9"
                                                                        "99\xB9"
                                                                        "179\xB9"
                                                                        "139\xB9"
                                                                        "139\xB9"
                                                                        "99\xB9"
                                                                        "149\xB9"
                                                                        "109\xB9");
    QTest::newRow("drink in one size without choices") << QByteArray("MERC") << QByteArray("7")
                                                       << QByteArray("7\xB9"
                                                                     "20\xB9"
                                                                     "Cola 0,5 l\xB9"
                                                                     "39\xB9"
                                                                     "0\xB9T\xB9"
                                                                     "F\xB9"
                                                                     "2\xB9"
                                                                     "F\xB9"
                                                                     "F\xB9T\xB9"
                                                                     "0\xB9"
                                                                     "0\xB9"
                                                                     "45\xB9"
                                                                     "0\xB9"
                                                                     "0\xB9"
                                                                     "0\xB9"
                                                                     "0\xB9"
                                                                     "0\xB9");
    // A decimal number comes back with a point (3.5).
    QTest::newRow("street stretch with a decimal distance")
        << QByteArray("STREET") << QByteArray("6")
        << QByteArray("6\xB9KIRKEVEIEN\xB9"
                      "1\xB9"
                      "99\xB9"
                      "0361\xB9OSLO\xB9"
                      "A3\xB9"
                      "2\xB9"
                      "3.5\xB9");
    QTest::newRow("choice") << QByteArray("CHOICE") << QByteArray("3")
                            << QByteArray("3\xB9Jalape\xF1os\xB9");
}

void tst_ServerRecords::fetchesStoredRecord()
{
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, values);
    QCOMPARE(fetch(table, key), record(values));
}

void tst_ServerRecords::createsThenChangesOnlyTheSentFields()
{
    // A new driver: number 12, name OLA, five texts assigned the empty text, active.
    QCOMPARE(save("DRIV", "0", "12\xB9OLA\xB9\xB3\xB9\xB3\xB9\xB3\xB9\xB3\xB9\xB3\xB9T\xB9"),
             keyRow("6"));
    // Positions sent as the empty marker read back as empty texts, so the new row 6 shows only its
    // number, name and flag.
    QCOMPARE(fetch("DRIV", "6"),
             record("6\xB9"
                    "12\xB9OLA\xB9\xB9\xB9\xB9\xB9\xB9T\xB9"));
    // Only the name: the rest stays.
    QCOMPARE(save("DRIV", "6", recordText(9, {{2, "KARI"}, {7, "99+88+77+66"}})), Done);
    // Eight values were sent, but only positions 2 and 7 held anything, and only those changed;
    // the + signs sent read back as spaces.
    QCOMPARE(fetch("DRIV", "6"),
             record("6\xB9"
                    "12\xB9KARI\xB9\xB9\xB9\xB9\xB9"
                    "99 88 77 66\xB9T\xB9"));
    // The empty marker clears a number to 0 and a text to the empty text.
    QCOMPARE(save("DRIV", "6", recordText(9, {{1, "\xB3"}, {8, "\xB3"}})), Done);
    // The marker at position 1 turned number 12 into 0, and the marker at position 8 turned T into
    // an empty text.
    QCOMPARE(fetch("DRIV", "6"),
             record("6\xB9"
                    "0\xB9KARI\xB9\xB9\xB9\xB9\xB9"
                    "99 88 77 66\xB9\xB9"));
    // A record of empty values changes nothing and still finds the row.
    QCOMPARE(save("DRIV", "6", recordText(9, {})), Done);
    // A save with every value empty still answers Done rather than a missing-row message, and
    // leaves the row as the last fetch showed it.
    QCOMPARE(fetch("DRIV", "6"),
             record("6\xB9"
                    "0\xB9KARI\xB9\xB9\xB9\xB9\xB9"
                    "99 88 77 66\xB9\xB9"));
    // A new row of nothing but empty values gets zeros and empty texts.
    QCOMPARE(save("MGROUP", "0", "\xB9"), keyRow("4"));
    // MGROUP has two fields, so a single Sep is a complete record text; the new row 4 reads back
    // with an empty text.
    QCOMPARE(fetch("MGROUP", "4"), record("4\xB9\xB9"));
}

void tst_ServerRecords::refusesSave_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("message");
    // Every count mismatch gets this same message, whatever its cause.
    const QByteArray wrongCount = "Posten har feil antall felt for tabellen DRIV.";
    // recordText(10, ...) yields nine values where DRIV takes eight, which is the same text that
    // one value holding a Sep would give.
    QTest::newRow("a value holding the separator")
        << QByteArray("DRIV") << QByteArray("1") << recordText(10, {{2, "A"}}) << wrongCount;
    QTest::newRow("one value too few")
        << QByteArray("DRIV") << QByteArray("1") << recordText(8, {}) << wrongCount;
    // Dropping the last Sep and adding T leaves seven separators, so the trailing T is not counted
    // as a value.
    QTest::newRow("last separator missing") << QByteArray("DRIV") << QByteArray("1")
                                            << recordText(9, {}).chopped(1) + "T" << wrongCount;
    QTest::newRow("empty record text")
        << QByteArray("DRIV") << QByteArray("1") << QByteArray() << wrongCount;
    QTest::newRow("decimal comma")
        << QByteArray("DRIV") << QByteArray("1") << recordText(9, {{1, "12,5"}})
        << QByteArray("Ugyldig tall i feltet NUMBER: 12,5");
    QTest::newRow("letters in a number")
        << QByteArray("STREET") << QByteArray("1") << recordText(9, {{8, "abc"}})
        << QByteArray("Ugyldig tall i feltet KM: abc");
    // Position 25 of the 55-field CUST text is DEPAKEY, which takes whole numbers only.
    QTest::newRow("fraction in a key field")
        << QByteArray("CUST") << QByteArray("1") << recordText(55, {{25, "1.5"}})
        << QByteArray("Ugyldig tall i feltet DEPAKEY: 1.5");
    // As these rows show, a key must be plain digits: x1 and -1 are refused with the key in the
    // message.
    QTest::newRow("key that is no number")
        << QByteArray("DRIV") << QByteArray("x1") << recordText(9, {})
        << QByteArray("Ugyldig n\xF8kkel: x1");
    QTest::newRow("negative key") << QByteArray("DRIV") << QByteArray("-1") << recordText(9, {})
                                  << QByteArray("Ugyldig n\xF8kkel: -1");
    QTest::newRow("key that does not exist")
        << QByteArray("DRIV") << QByteArray("999") << recordText(9, {{2, "X"}})
        << QByteArray("Posten finnes ikke.");
    // Table names must match exactly, case included, so DRIVERS and driv are both unknown.
    QTest::newRow("unknown table") << QByteArray("DRIVERS") << QByteArray("0") << QByteArray("\xB9")
                                   << QByteArray("Ukjent tabell: DRIVERS");
    QTest::newRow("table in small letters")
        << QByteArray("driv") << QByteArray("0") << recordText(9, {})
        << QByteArray("Ukjent tabell: driv");
    // The + signs reach the message as spaces, so the whole decoded name is refused rather than
    // being split at the semicolon.
    QTest::newRow("SQL as table name")
        << QByteArray("DRIV;DROP+TABLE+DRIV") << QByteArray("0") << recordText(9, {})
        << QByteArray("Ukjent tabell: DRIV;DROP TABLE DRIV");
}

void tst_ServerRecords::refusesSave()
{
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, message);
    // After every refused save, demo driver 1 must read as it does in fetchesStoredRecord, so a
    // refusal writes nothing, even for rows that name key 1.
    QCOMPARE(save(table, key, text), messageAnswer(message));
    // Nothing was stored: the demo driver is as it was.
    QCOMPARE(fetch("DRIV", "1"),
             record("1\xB9"
                    "11\xB9PER OLSEN\xB9OSLO\xB9\xB9\xB9\xB9"
                    "94455667\xB9T\xB9"));
}

void tst_ServerRecords::storesSqlMetaCharactersVerbatim()
{
    // The first six texts go into DRIV text positions 2 to 7. The last one, made of bytes above
    // 127, goes into a new CHOICE row.
    const QList<QByteArray> texts = {"O'Brien",
                                     "\"; DROP TABLE \"DRIV\"; --",
                                     "%_*?$1",
                                     "\\ /\\",
                                     "<b>1 < 2</b>",
                                     "a&b=c;d",
                                     "\xA3\xE6\xF8\xE5\xC6\xD8\xC5"};
    // Position 1 holds the number 77 and position 8 the closing T, so the expected fetch starts
    // with key 7 and then 77.
    std::map<int, QByteArray> values = {{1, "77"}, {8, "T"}};
    QByteArray expected = "7\xB9"
                          "77\xB9";
    for (int i = 0; i < 6; ++i) {
        QByteArray wire = texts[i];
        // On the wire a space travels as +, & as 0xB8 and % as 0xB6; the fetch must give back the
        // texts as they were before this replacing.
        wire.replace(' ', '+').replace('&', '\xB8').replace('%', '\xB6');
        values[2 + i] = wire;
        expected += texts[i] + Sep;
    }
    // Key 7 follows the driver 6 created by createsThenChangesOnlyTheSentFields.
    QCOMPARE(save("DRIV", "0", recordText(9, values)), keyRow("7"));
    QCOMPARE(fetch("DRIV", "7"), record(expected + "T\xB9"));
    // The text is sent unreplaced, since it has no space, & or %; 9 is the next free CHOICE key at
    // this point.
    QCOMPARE(save("CHOICE", "0", texts.back() + Sep), keyRow("9"));
    QCOMPARE(fetch("CHOICE", "9"), record("9\xB9" + texts.back() + Sep));
    // The table is still there and whole.
    QVERIFY(fetch("DRIV", "2")
                .startsWith("<1><5>2\xB9"
                            "12\xB9"
                            "AHMED KHAN\xB9"));
}

// Parameters are table, field and key joined by Sep; a + in them stands for a space, as the
// messages in these rows show.
void tst_ServerRecords::readsField_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("department name") << QByteArray("GETSTRFLD")
                                     << QByteArray("DEPA\xB9NAME\xB9"
                                                   "1")
                                     << value("SENTRUM");
    QTest::newRow("department printer, empty") << QByteArray("GETSTRFLD")
                                               << QByteArray("DEPA\xB9PRINTER\xB9"
                                                             "1")
                                               << value("");
    QTest::newRow("user ID") << QByteArray("GETSTRFLD")
                             << QByteArray("USERS\xB9USERID\xB9"
                                           "2")
                             << value("UTV");
    // A set password reads as eight asterisks instead of its value; storesUsersByTheirRules shows
    // that an empty one reads as empty.
    QTest::newRow("password is never sent") << QByteArray("GETSTRFLD")
                                            << QByteArray("USERS\xB9PASSWORD\xB9"
                                                          "2")
                                            << value("********");
    QTest::newRow("number as text") << QByteArray("GETSTRFLD")
                                    << QByteArray("DRIV\xB9NUMBER\xB9"
                                                  "3")
                                    << value("21");
    QTest::newRow("driver number") << QByteArray("GETDBLFLD")
                                   << QByteArray("DRIV\xB9NUMBER\xB9"
                                                 "3")
                                   << value("21");
    // SENTRAL read as a number gives 0 here, while CUST ID, a text of digits, reads as its number.
    QTest::newRow("flag read as number") << QByteArray("GETDBLFLD")
                                         << QByteArray("DEPA\xB9SENTRAL\xB9"
                                                       "1")
                                         << value("0");
    QTest::newRow("text of digits read as number") << QByteArray("GETDBLFLD")
                                                   << QByteArray("CUST\xB9ID\xB9"
                                                                 "1")
                                                   << value("22446688");
    // A key with no row gives an empty text or 0, not an error.
    QTest::newRow("missing row as text") << QByteArray("GETSTRFLD")
                                         << QByteArray("DEPA\xB9NAME\xB9"
                                                       "999")
                                         << value("");
    QTest::newRow("missing row as number") << QByteArray("GETDBLFLD")
                                           << QByteArray("ORDERS\xB9ORD_STATUS\xB9"
                                                         "999")
                                           << value("0");
    // The field must be one of the named table's own fields: text appended after it, or a field of
    // another table, is refused by its decoded name.
    QTest::newRow("unknown field") << QByteArray("GETSTRFLD")
                                   << QByteArray("DEPA\xB9NAME+FROM+USERS;--\xB9"
                                                 "1")
                                   << messageAnswer("Ukjent felt: NAME FROM USERS;--");
    QTest::newRow("field of another table") << QByteArray("GETSTRFLD")
                                            << QByteArray("DEPA\xB9USERID\xB9"
                                                          "1")
                                            << messageAnswer("Ukjent felt: USERID");
    QTest::newRow("unknown table") << QByteArray("GETDBLFLD")
                                   << QByteArray("sessions\xB9salt\xB9"
                                                 "1")
                                   << messageAnswer("Ukjent tabell: sessions");
    QTest::newRow("key that is no number") << QByteArray("GETSTRFLD")
                                           << QByteArray("DEPA\xB9NAME\xB9"
                                                         "1+OR+1=1")
                                           << messageAnswer("Ugyldig n\xF8kkel: 1 OR 1=1");
    // A fourth parameter makes GETSTRFLD refuse the whole request.
    QTest::newRow("four parameters") << QByteArray("GETSTRFLD")
                                     << QByteArray("DEPA\xB9NAME\xB9"
                                                   "1\xB9"
                                                   "2")
                                     << messageAnswer("Feil i parametrene til GETSTRFLD.");
}

void tst_ServerRecords::readsField()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, parameters);
    // QTEST compares the answer with the expected column of the current row.
    QTEST(ask("<a><c>5</c><d>" + command + "</d><e>" + parameters + "</e>"), "expected");
}

void tst_ServerRecords::showsDepartmentPasswordsAtTheDepartmentWindowsLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("expected");
    // Department 3 with its password (10) and cancellation password (16) as given.
    const auto department = [](const QByteArray &password, const QByteArray &cancelPassword) {
        // Department 3's record, with the password at position 10 and the cancellation password at
        // position 16; level 0 sees both empty, and level 1 sees 3333 and 33339.
        return record("3\xB9"
                      "3\xB9GR\xD8NLAND\xB9GR\xD8NLANDSLEIRET 30\xB9"
                      "0190 OSLO\xB9\xB9\xB9"
                      "22 44 55 66\xB9"
                      "T\xB9\xB9"
                      + password + Sep + Sep + "F\xB9\xB9\xB9\xB9" + cancelPassword + Sep
                      + "F\xB9");
    };
    // The refusal that level 0 gets for either password field, read as text or as a number, and
    // for a save that touches them.
    const QByteArray noAccess = messageAnswer("Du har ikke tilgang til dette !");
    const auto field = [](const char *command, const char *name) -> QByteArray {
        return "<a><c>5</c><d>" + QByteArray(command) + "</d><e>DEPA" + Sep + name + Sep + "3</e>";
    };
    // Written out in full because fetch() always sends the ADM login.
    const QByteArray fetch3 = "<a><c>6</c><g>DEPA</g><h>3</h><i></i>";
    QTest::newRow("record, order taker") << 0 << fetch3 << department("", "");
    QTest::newRow("record, extended") << 1 << fetch3 << department("3333", "33339");
    QTest::newRow("password, order taker") << 0 << field("GETSTRFLD", "PASSWORD") << noAccess;
    QTest::newRow("cancellation password, order taker")
        << 0 << field("GETSTRFLD", "CANCELPW") << noAccess;
    QTest::newRow("cancellation password as number, order taker")
        << 0 << field("GETDBLFLD", "CANCELPW") << noAccess;
    QTest::newRow("password, extended") << 1 << field("GETSTRFLD", "PASSWORD") << value("3333");
    QTest::newRow("cancellation password, extended")
        << 1 << field("GETSTRFLD", "CANCELPW") << value("33339");
    // Fields other than the two passwords stay readable at level 0.
    QTest::newRow("name, order taker") << 0 << field("GETSTRFLD", "NAME") << value("GR\xD8NLAND");
    QTest::newRow("central, order taker") << 0 << field("GETSTRFLD", "SENTRAL") << value("T");
    QTest::newRow("printer, order taker") << 0 << field("GETSTRFLD", "PRINTER") << value("");
    // Clears position 10 with the empty marker and writes X at position 16; level 0 is refused,
    // and the slot then finds both passwords unchanged.
    QTest::newRow("save clearing the passwords, order taker")
        << 0
        << "<a><c>7</c><g>DEPA</g><h>3</h><i>" + recordText(18, {{10, "\xB3"}, {16, "X"}}) + "</i>"
        << noAccess;
}

void tst_ServerRecords::showsDepartmentPasswordsAtTheDepartmentWindowsLevel()
{
    QFETCH(int, level);
    QFETCH(QByteArray, request);
    // Level 0 maps to m_ord and any other level to m_utv.
    QTEST(ask(request, level == 0 ? &m_ord : &m_utv), "expected");
    // Whatever was asked, the passwords are as they were.
    const auto stored = [&](const QByteArray &name) {
        return ask("<a><c>5</c><d>GETSTRFLD</d><e>DEPA" + Sep + name + Sep + "3</e>", &m_utv);
    };
    // After each row, including the refused save, the values are read back through m_utv, which
    // sees the real values.
    QCOMPARE(stored("PASSWORD"), value("3333"));
    QCOMPARE(stored("CANCELPW"), value("33339"));
}

void tst_ServerRecords::deletesRecord()
{
    QCOMPARE(ask("<a><c>5</c><d>DELETERECORD</d><e>STREET\xB9"
                 "8</e>"),
             Done);
    // A deleted row fetches as the empty record, with 0 for each of STREET's five number fields.
    QCOMPARE(fetch("STREET", "8"),
             record("0\xB9\xB9"
                    "0\xB9"
                    "0\xB9\xB9\xB9\xB9"
                    "0\xB9"
                    "0\xB9"));
    // Again: nothing to delete, nothing said.
    QCOMPARE(ask("<a><c>5</c><d>DELETERECORD</d><e>STREET\xB9"
                 "8</e>"),
             Done);
    // DELETERECORD takes exactly a table and a key; an unknown table and a missing key each give
    // their own message.
    QCOMPARE(ask("<a><c>5</c><d>DELETERECORD</d><e>STREETS\xB9"
                 "1</e>"),
             messageAnswer("Ukjent tabell: STREETS"));
    QCOMPARE(ask("<a><c>5</c><d>DELETERECORD</d><e>STREET</e>"),
             messageAnswer("Feil i parametrene til DELETERECORD."));
    // Row 7, next to the deleted one, is untouched.
    QVERIFY(fetch("STREET", "7").startsWith("<1><5>7\xB9GR\xD8NLANDSLEIRET\xB9"));
}

void tst_ServerRecords::deletingChoicesClearsChoiceFlags()
{
    // Choices 5 to 8 make up the second choice list of every pizza.
    for (const QByteArray key : {"5", "6", "7", "8"})
        QCOMPARE(ask("<a><c>5</c><d>DELETERECORD</d><e>CHOICE\xB9" + key + "</e>"), Done);
    // With choices 5 to 8 gone, pizza 2 keeps T in its first choice flag while its second flag
    // reads F, so a delete from CHOICE also changes MERC rows.
    QCOMPARE(ask("<a><c>5</c><d>GETSTRFLD</d><e>MERC\xB9HASMERCCH1\xB9"
                 "2</e>"),
             value("T"));
    QCOMPARE(ask("<a><c>5</c><d>GETSTRFLD</d><e>MERC\xB9HASMERCCH2\xB9"
                 "2</e>"),
             value("F"));
}

void tst_ServerRecords::fillsServerFieldsOfNewOrder()
{
    // What order entry sends, and server fields the client must not set (number 2, status 6,
    // VAT percentages 3 and 34).
    const std::map<int, QByteArray> order = {
        {2, "555"},  {3, "F"},         {10, "3"},          {11, "ORD"},      {14, "1"},
        {15, "F"},   {16, "22446688"}, {17, "PER+HANSEN"}, {19, "STORGATA"}, {20, "15"},
        {33, "3"},   {34, "34"},       {35, "100"},        {36, "230"},      {37, "F"},
        {38, "F"},   {39, "49"},       {41, "\xB3"},       {42, "\xB3"},     {43, "0.5"},
        {44, "380"}, {47, "F"},        {48, "1"},          {60, "6"},
    };
    // The same order text is saved twice to get orders 1 and 2; only order 2 then gets position 32
    // in a second save.
    QCOMPARE(save("ORDERS", "0", recordText(67, order)), keyRow("1"));
    QCOMPARE(save("ORDERS", "0", recordText(67, order)), keyRow("2"));
    // The second save of order entry sends only the department.
    QCOMPARE(save("ORDERS", "2", recordText(67, {{32, "2"}})), Done);

    const auto field = [&](const QByteArray &name, const QByteArray &key) {
        const QByteArray answer
            = ask("<a><c>5</c><d>GETSTRFLD</d><e>ORDERS\xB9" + name + "\xB9" + key + "</e>");
        // Cuts the answer down to the bare value: 6 bytes of opening tags at the front, and 14 at
        // the end for the closing tags and trailer (4 + 4 + 6).
        return answer.mid(6, answer.size() - 6 - 14);
    };
    // NUMBER follows the row key, not the 555 that the order text sent.
    QCOMPARE(field("NUMBER", "1"), QByteArray("1"));
    QCOMPARE(field("NUMBER", "2"), QByteArray("2"));
    QCOMPARE(field("ORDDATE", "2"), QByteArray("20240517"));
    QCOMPARE(field("ORDTIME", "2"), QByteArray("12:34:56"));
    // The status reads 0 and the VAT percentages 25 and 15, whatever the order text held.
    QCOMPARE(field("ORD_STATUS", "2"), QByteArray("0"));
    QCOMPARE(field("TAXPER_F", "2"), QByteArray("25"));
    QCOMPARE(field("TAXPER_H", "2"), QByteArray("15"));
    QCOMPARE(field("DRIVCHG_HT", "2"), QByteArray("F"));
    // Net of VAT; the drive charge counts at the full rate.
    QCOMPARE(field("NETAMT_F", "2"), QByteArray("119.2"));
    QCOMPARE(field("NETAMT_H", "2"), QByteArray("200"));
    // Only order 2 got the department in the second save, so order 1 keeps 0.
    QCOMPARE(field("DEPAKEY", "2"), QByteArray("2"));
    QCOMPARE(field("DEPAKEY", "1"), QByteArray("0"));
    // The + in the sent name reads back as a space.
    QCOMPARE(field("DEL_CUSTNAME", "2"), QByteArray("PER HANSEN"));
    QCOMPARE(field("ROUNDAMT", "2"), QByteArray("0.5"));
    QCOMPARE(field("DISCAMT", "2"), QByteArray("0"));
}

void tst_ServerRecords::keepsOrderLinesToExistingOrders()
{
    // Order 3 gets only position 11, which is enough for it to exist as a target for order lines.
    QCOMPARE(save("ORDERS", "0", recordText(67, {{11, "ADM"}})), keyRow("3"));
    const auto line = [](const QByteArray &order) {
        return recordText(13,
                          {{1, "1"},
                           {2, order},
                           {3, "2"},
                           {4, "2"},
                           {5, "S"},
                           {6, "Pepperoni"},
                           {7, "189"},
                           {8, "2"},
                           {9, "\xB3"},
                           {10, "378"},
                           {11, "T"},
                           {12, "1"}});
    };
    // The line puts the order key at position 2; ORDELIN key 1 is the first line created in the
    // run.
    QCOMPARE(save("ORDELIN", "0", line("3")), keyRow("1"));
    // The empty marker at position 9, a number field in ORDELIN, reads back as 0.
    QCOMPARE(fetch("ORDELIN", "1"),
             record("1\xB9"
                    "1\xB9"
                    "3\xB9"
                    "2\xB9"
                    "2\xB9S\xB9Pepperoni\xB9"
                    "189\xB9"
                    "2\xB9"
                    "0\xB9"
                    "378\xB9T\xB9"
                    "1\xB9"));
    // A line pointing at order 999, which does not exist, is refused with the general constraint
    // message.
    QCOMPARE(save("ORDELIN", "0", line("999")),
             messageAnswer("Lagringen ble avvist: en verdi finnes fra f\xF8r, eller posten viser "
                           "til noe som ikke finnes."));
    // The lines go with their order, once it is cancelled: an order still in the shop's hands
    // is kept.
    QCOMPARE(save("ORDERS", "3", recordText(67, {{61, "T"}})), Done);
    // Position 61 is set to T before the delete; once DELETERECORD answers Done, the line fetches
    // as an empty record, its first three number fields reading 0.
    QCOMPARE(ask("<a><c>5</c><d>DELETERECORD</d><e>ORDERS\xB9"
                 "3</e>"),
             Done);
    QVERIFY(fetch("ORDELIN", "1")
                .startsWith("<1><5>0\xB9"
                            "0\xB9"
                            "0\xB9"));
}

void tst_ServerRecords::keepsChoiceFlagsToTheServer()
{
    // A login for UTV of its own, separate from m_utv, sends the new MERC row.
    Login utv("1000", "UTV", "UTV");
    QVERIFY(logIn(m_server, utv));
    const QByteArray body = ask(
        "<a><c>7</c><g>MERC</g><h>0</h><i>"
            + recordText(19, {{1, "40"}, {2, "Calzone"}, {3, "199"}, {8, "T"}, {9, "T"}, {10, "T"}})
            + "</i>",
        &utv);
    // Key 13 is the next free MERC key at this point.
    QCOMPARE(body, keyRow("13"));
    // T was sent at positions 8, 9 and 10, yet both choice flags of the new row read F, so they
    // are not taken from the record text.
    QCOMPARE(ask("<a><c>5</c><d>GETSTRFLD</d><e>MERC\xB9HASMERCCH1\xB9"
                 "13</e>"),
             value("F"));
    QCOMPARE(ask("<a><c>5</c><d>GETSTRFLD</d><e>MERC\xB9HASMERCCH2\xB9"
                 "13</e>"),
             value("F"));
}

void tst_ServerRecords::storesUsersByTheirRules()
{
    // USERID, NAME, ..., PASSWORD (8), ..., ACCESSLEVEL (17)
    QCOMPARE(save("USERS",
                  "0",
                  recordText(18, {{1, "ny"}, {2, "NY+BRUKER"}, {8, "HEMMELIG"}, {17, "1"}})),
             keyRow("4"));
    // The user ID sent as ny is stored as NY.
    QCOMPARE(ask("<a><c>5</c><d>GETSTRFLD</d><e>USERS\xB9USERID\xB9"
                 "4</e>"),
             value("NY"));
    // The password was saved as HEMMELIG, yet logging in with it in small letters succeeds, and
    // logIn fills userNo with the new key 4.
    Login user("1000", "NY", "hemmelig");
    QVERIFY(logIn(m_server, user));
    QCOMPARE(user.userNo, QByteArray("4"));
    // The user window sends back what it was shown: the password stays.
    QCOMPARE(save("USERS", "4", recordText(18, {{2, "NY+NAVN"}, {8, "********"}})), Done);
    // After the eight asterisks were sent back in the password's place, HEMMELIG still logs in, so
    // the password was left as it was.
    Login again("1000", "NY", "HEMMELIG");
    QVERIFY(logIn(m_server, again));
    // Level 3 is refused, with the value shown in the message.
    QCOMPARE(save("USERS", "4", recordText(18, {{17, "3"}})),
             messageAnswer("Ugyldig tilgangsniv\xE5: 3"));
    // A second user with ID ADM is refused with the same message as a broken reference.
    QCOMPARE(save("USERS", "0", recordText(18, {{1, "ADM"}})),
             messageAnswer("Lagringen ble avvist: en verdi finnes fra f\xF8r, eller posten viser "
                           "til noe som ikke finnes."));
    // No password: nobody gets in.
    QCOMPARE(save("USERS", "4", recordText(18, {{8, "\xB3"}})), Done);
    // After the empty marker cleared the password, an empty password does not log in, and the
    // field reads empty rather than masked.
    Login empty("1000", "NY", "");
    QVERIFY(!logIn(m_server, empty));
    QCOMPARE(ask("<a><c>5</c><d>GETSTRFLD</d><e>USERS\xB9PASSWORD\xB9"
                 "4</e>"),
             value(""));
}

// Runs the slots without a GUI application object.
QTEST_GUILESS_MAIN(tst_ServerRecords)
#include "tst_ServerRecords.moc"
