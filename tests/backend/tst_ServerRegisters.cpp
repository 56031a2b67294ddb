// The registers' commands: the lists laid out under the client's headings, the searches, the
// checks before a save, the deletes and the rows they keep, the choice sets of merchandise, the
// department of a street, and the levels they need. The same test is built a second time to
// run on PostgreSQL (BRX_ON_POSTGRES): every case must give the same bytes on both databases.
#include "PrivatePostgres.h"
#include "ServerProcess.h"
#include "WireHelpers.h"

#include <QTest>

#include <map>

namespace {

// Street keys and department numbers.
using StreetDepartments = QList<std::pair<int, int>>;

// The bare answer that every successful write in these cases is compared with. A delete of a key
// that names no row gets it too, as the "no such row" case shows.
const QByteArray Done = "<1></1>!+!+!+";
// guardsRegistersByAccessLevel expects exactly this answer whenever the login's level is below the
// lowest level the command allows.
const QByteArray NoAccess = messageAnswer("Du har ikke tilgang til dette !");
// An answer that carries text in <4> instead of rows. deletingAUserEndsItsLogins expects it for a
// login whose user has been deleted. The tests treat any "<4>" in a list answer as a failure for
// the same reason.
const QByteArray NotLoggedIn
    = "<1><4>Du er ikke logget inn. Programmet avsluttes.</4><6>1</6></1>!+!+!+";

// The keys of an answer's rows.
QByteArrayList keysOf(const QByteArray &body)
{
    // Each key is the part of a row before its first \xB9. A row without one gives indexOf -1, and
    // left(-1) returns the whole row. The rows keep the server's order, so comparing these lists
    // also checks the sorting.
    QByteArrayList keys;
    for (const QByteArray &row : rowsOf(body))
        keys << row.left(row.indexOf('\xB9'));
    return keys;
}

} // namespace

// Two server processes are started on the same store. m_demo only ever sees reads and writes that
// change nothing, so its rows stay exactly as made. m_work takes every change, and the rows that
// initTestCase creates there are what later data functions put into their cases. QTest runs the
// slots in the order declared here, and initTestCase runs before any _data function. Some cases
// count on that order, for example the rows the delete cases remove.
class tst_ServerRegisters : public QObject
{
    Q_OBJECT

private slots:
    // Starts both servers, logs in every Login, and creates the work company's extra rows that the
    // cases below refer to by key.
    void initTestCase();
    void listsRowsUnderTheHeading_data();
    void listsRowsUnderTheHeading();
    void findsCustomers_data();
    void findsCustomers();
    void findsStreets_data();
    void findsStreets();
    void findsTextsAsTheyTravel_data();
    void findsTextsAsTheyTravel();
    void showsTheLongestValuesWhole_data();
    void showsTheLongestValuesWhole();
    void listsNamesInNorwegianOrder();
    void checksNumbersAndNames_data();
    void checksNumbersAndNames();
    void comparesNamesAsTheyTravel();
    // Runs before the tests below it. The rows it removes stay gone for them, so those tests use
    // other keys.
    void deletes_data();
    void deletes();
    void deletingAUserEndsItsLogins();
    // Needs user 1 to be the only level-2 user when it starts; its first comparison depends on
    // that.
    void keepsTheLastAdministrator();
    void savesChoiceSets_data();
    void savesChoiceSets();
    void refusesBadChoiceSets_data();
    void refusesBadChoiceSets();
    void turnsDepartmentNumberIntoKey_data();
    void turnsDepartmentNumberIntoKey();
    void setsDepartmentOfPostcodeRange_data();
    void setsDepartmentOfPostcodeRange();
    void streetsFollowTheirDepartmentsNumber_data();
    void streetsFollowTheirDepartmentsNumber();
    void guardsRegistersByAccessLevel_data();
    void guardsRegistersByAccessLevel();

private:
    // The demo company as it was made: only reads, and writes that change nothing.
    QByteArray ask(const QByteArray &request) { return m_demo.ask(request + m_adm.tail()); }
    // A second demo company for the tests that change it, with orders that refer to registers.
    QByteArray work(const QByteArray &request, const Login *login = nullptr)
    {
        // The administrator is the default. The delete cases pass the order taker, and
        // deletingAUserEndsItsLogins passes a login of its own.
        return m_work.ask(request + (login ? *login : m_workAdm).tail());
    }
    // Saves text as a new row of table on the work company and returns the one row of the answer,
    // which is the new key. On any other answer it records a failure and returns an empty key, and
    // the caller goes on with it.
    QByteArray create(const QByteArray &table, const QByteArray &text);
    // True only when the fetch of key answers a first row that starts with the key and \xB9. The
    // separator keeps key "1" from matching a row whose key is "12".
    bool exists(const QByteArray &table, const QByteArray &key);
    // Reads a merchandise's choice set of list 1 or 2 as its "$"-joined text, for example "$6$"
    // after the choices 6 are saved.
    QByteArray choiceSet(int list, const QByteArray &merc);

    // Members are initialised in declaration order. m_store must come before both processes,
    // because their initialisers ask it for the server arguments.
    ServerStore m_store{OnPostgres};
    ServerProcess m_demo{m_store.serverArguments(ServerProcess::demoArguments())};
    // The three demo logins stand for the levels: m_ord for 0, m_utv for 1 and m_adm for 2, as
    // guardsRegistersByAccessLevel picks them.
    Login m_adm{"1000", "ADM", "ADM"};
    Login m_utv{"1000", "UTV", "UTV"};
    Login m_ord{"1000", "ORD", "ORD"};

    ServerProcess m_work{m_store.serverArguments(ServerProcess::demoArguments())};
    // The same users as on m_demo, but with Login objects of their own, since each one logs in to
    // m_work.
    Login m_workAdm{"1000", "ADM", "ADM"};
    Login m_workOrd{"1000", "ORD", "ORD"};
    // The delete cases remove driver 5, department 3, customer 2, merchandise 2, choice 4 and
    // user 2 of the demo; the other cases stay clear of them.
    // Rows of the work company made for the tests.
    QByteArray m_order;       // refers to driver 1, customer 1, department 1
    // Made by an order line that names the group and no merchandise, so something refers to the
    // group although no merchandise is in it.
    QByteArray m_oldGroup;    // no merchandise, but an order line
    QByteArray m_unusedGroup; // nothing refers to it
    // Saved as the whole of list 2 of m_choiceMerc, so deleting it must clear that merchandise's
    // HASMERCCH2 flag.
    QByteArray m_onlyChoice;  // the one choice in list 2 of m_choiceMerc
    QByteArray m_choiceMerc;  // in no order
    QByteArray m_setMerc;     // for the choice-set tests
    // Customers and streets whose texts hold "'", "\" and house numbers with letters.
    QByteArray m_pizzeria, m_trattoria, m_lunde, m_moe, m_ness;
    // Two stretches of one street name, house numbers 1–30 and 31–60. A search with a house number
    // must pick the one stretch that holds it.
    QByteArray m_plass1, m_plass2;
    QByteArray m_orderUser; // a user an order refers to
    QByteArray m_northDepa; // the one department with number 7, which serves m_northStreet
    QByteArray m_northStreet;
    QByteArray m_twinDepa; // one of two departments with number 8, which serves m_twinStreet
    QByteArray m_twinStreet;
};

// A save with key 0 (field <h>) creates a row, and the server answers with the new key as its only
// row.
QByteArray tst_ServerRegisters::create(const QByteArray &table, const QByteArray &text)
{
    const QByteArray body = work("<a><c>7</c><g>" + table + "</g><h>0</h><i>" + text + "</i>");
    const QByteArrayList rows = rowsOf(body);
    if (rows.size() != 1)
        QTest::qFail(QByteArray("no new " + table + ": " + body).constData(), __FILE__, __LINE__);
    return rows.value(0);
}

bool tst_ServerRegisters::exists(const QByteArray &table, const QByteArray &key)
{
    // Command kind 6 fetches one row. The answer is matched by its start only, because the rest of
    // the row differs from table to table.
    return work("<a><c>6</c><g>" + table + "</g><h>" + key + "</h><i></i>")
        .startsWith(QByteArray("<1><5>" + key + '\xB9'));
}

QByteArray tst_ServerRegisters::choiceSet(int list, const QByteArray &merc)
{
    // Command kind 5 with MERCCH1STR or MERCCH2STR returns the set as one value.
    return work("<a><c>5</c><d>MERCCH" + QByteArray::number(list) + "STR</d><e>" + merc + "</e>");
}

void tst_ServerRegisters::initTestCase()
{
    // On PostgreSQL builds, the whole test is skipped when no server is installed; SQLite-style
    // runs never skip here.
    if (OnPostgres && !PrivatePostgres::installed())
        QSKIP(ServerStore::NotInstalled);
    // Nothing below can work without the store and both processes, and each check prints the
    // process's own error text when it fails.
    QVERIFY2(m_store.ready(), qPrintable(m_store.error()));
    QVERIFY2(m_demo.start(), qPrintable(m_demo.error()));
    QVERIFY(logIn(m_demo, m_adm));
    QVERIFY(logIn(m_demo, m_utv));
    QVERIFY(logIn(m_demo, m_ord));

    QVERIFY2(m_work.start(), qPrintable(m_work.error()));
    QVERIFY(logIn(m_work, m_workAdm));
    QVERIFY(logIn(m_work, m_workOrd));
    // An order with driver 1, customer 1 and department 1, and lines of merchandise 1 (group 1)
    // and of a group that no longer has merchandise.
    m_order = create("ORDERS", recordText(67, {{12, "1"}, {14, "1"}, {32, "1"}}));
    // The two lines differ on purpose. The first names merchandise 1, which keeps it in order
    // lines. The second names only m_oldGroup, so the group is used by an order line but holds no
    // merchandise.
    m_oldGroup = create("MGROUP", "GAMMEL\xB9");
    create("ORDELIN", recordText(13, {{2, m_order}, {3, "1"}, {12, "1"}}));
    create("ORDELIN", recordText(13, {{2, m_order}, {12, m_oldGroup}}));
    // Nothing will ever refer to this group, so deleting it must succeed.
    m_unusedGroup = create("MGROUP", "TOM\xB9");
    m_onlyChoice = create("CHOICE", "Kun+her\xB9");
    m_choiceMerc = create("MERC", recordText(19, {{1, "90"}, {2, "Testvare"}, {7, "1"}}));
    // Saving list 2 with this single choice makes m_onlyChoice the only member of that list, and
    // the merchandise's HASMERCCH2 flag depends on it.
    QCOMPARE(
        work("<a><c>5</c><d>MERCCH2SAVE</d><e>" + m_choiceMerc + '\xB9' + m_onlyChoice + "</e>"),
        Done);
    // A separate merchandise for the choice-set tests, so that emptying and refilling its lists
    // touches no row other cases read.
    m_setMerc = create("MERC", recordText(19, {{1, "91"}, {2, "Valgpizza"}, {7, "1"}}));

    // Customers: ID, name, the two search names, street, house number and entrance.
    const auto customer = [this](const QByteArrayList &v) {
        return create("CUST",
                      recordText(55,
                                 {{2, v[0]},
                                  {3, v[1]},
                                  {4, v[2]},
                                  {5, v[3]},
                                  {7, v[4]},
                                  {8, v[5]},
                                  {9, v[6]},
                                  {11, "5003"},
                                  {12, "BERGEN"}}));
    };
    // Record texts carry blanks as "+". The C++ "\\" is one backslash, so the telephone number is
    // "22 33\44" and the street holds an apostrophe.
    m_pizzeria = customer({"22+33\\44", "PEPPE'S+PIZZA", "PIZZA", "", "O'BRIENS+GATE", "3", ""});
    m_trattoria
        = customer({"55667788", "TRATTORIA+D'ORO", "TRATTORIA", "D'ORO", "LILLEGATA", "7b", ""});
    // The next four customers live at LILLEGATA 7 and differ only in how an entrance is kept.
    // Trattoria has "7b" in the house number, Lunde has "B" in its own field, Moe has none, and
    // Ness has "7 C" with a blank. The searches in findsTextsAsTheyTravel depend on this.
    m_lunde = customer({"55667789", "LUNDE", "", "", "LILLEGATA", "7", "B"});
    m_moe = customer({"55667790", "MOE", "", "", "LILLEGATA", "7", ""});
    m_ness = customer({"55667791", "NESS", "", "", "LILLEGATA", "7+C", ""});
    // A street stretch from house number "from" to "to", all in postcode 5003. The department is
    // its department number (field 7), not a department key.
    const auto street = [this](const QByteArray &name,
                               const QByteArray &from,
                               const QByteArray &to,
                               const QByteArray &department) {
        return create(
            "STREET",
            recordText(
                9, {{1, name}, {2, from}, {3, to}, {4, "5003"}, {5, "BERGEN"}, {7, department}}));
    };
    // Department number "0" leaves both stretches without a department.
    m_plass1 = street("PEPPE'S+PLASS", "1", "30", "0");
    m_plass2 = street("PEPPE'S+PLASS", "31", "60", "0");

    // A level-0 user. The order created next names it in field 10, which makes it "a user an order
    // refers to".
    m_orderUser
        = create("USERS", recordText(18, {{1, "SEL"}, {2, "SELGER"}, {8, "SEL"}, {17, "0"}}));
    create("ORDERS", recordText(67, {{10, m_orderUser}, {14, "1"}}));
    // The only department with number 7. Deleting it must take the number from m_northStreet.
    m_northDepa = create("DEPA", recordText(18, {{1, "7"}, {2, "NORD"}}));
    m_northStreet = street("NORDVEIEN", "1", "9", "7");
    // Two departments share number 8, and only the first key is kept. When it is deleted, the
    // second still has number 8, so m_twinStreet keeps it.
    m_twinDepa = create("DEPA", recordText(18, {{1, "8"}, {2, "TVILLING"}}));
    create("DEPA", recordText(18, {{1, "8"}, {2, "TVILLING+TO"}}));
    m_twinStreet = street("TVILLINGVEIEN", "1", "9", "8");
}

void tst_ServerRegisters::listsRowsUnderTheHeading_data()
{
    // Each row is compared byte for byte with its blanks, so the column layout is part of the
    // expectation.
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArrayList>("rows");

    // Each text starts where its caption does and each number ends where its caption does. The
    // heading the client shows stands above the rows, lined up with the text after the key.
    // clang-format off
    QTest::newRow("drivers") << w(u"<a><c>2</c><d>DRIV</d>") << QByteArrayList{
        //  "  Nr   Navn                            Telefon         Mobil           Aktiv"
        w(u"1¹  11   PER OLSEN                                       94455667        Ja"),
        w(u"2¹  12   AHMED KHAN                                      95566778        Ja"),
        w(u"3¹  21   SIRI LARSEN                                     96677889        Ja"),
        w(u"4¹  31   JONAS BAKKE                                     97788990        Ja"),
        w(u"5¹  32   TOM EIDE                                        98899001        Nei")};
    // Users are sorted by ID (ADM, ORD, UTV), not by key, which is why key 3 comes before key 2.
    QTest::newRow("users") << w(u"<a><c>2</c><d>USER</d>") << QByteArrayList{
        //  "ID    Navn                            Telefon         Mobil"
        w(u"1¹ADM   KARI NORDMANN                                   91122334"),
        w(u"3¹ORD   LISE BERG                                       93344556"),
        w(u"2¹UTV   OLA HANSEN                                      92233445")};
    QTest::newRow("departments") << w(u"<a><c>2</c><d>DEPA</d>") << QByteArrayList{
        //  " Nr   Navn                            Telefon"
        w(u"1¹  1   SENTRUM                         22 11 22 33"),
        w(u"2¹  2   MAJORSTUEN                      22 33 44 55"),
        w(u"3¹  3   GRØNLAND                        22 44 55 66")};
    // A medium price of 0 (one size) leaves its column blank; numbers in names sort by value.
    QTest::newRow("merchandise") << w(u"<a><c>2</c><d>MERC</d>") << QByteArrayList{
        //   "Navn                              Kode    Stor  Med   Lav-MVA   Rab   Aktiv"
        w(u"12¹Bærepose                            31       5        Nei       Nei   Ja"),
        w(u"7¹Cola 0,5 l                          20      39        Ja        Nei   Ja"),
        w(u"10¹Cola 1,5 l                          23      59        Ja        Nei   Ja"),
        w(u"8¹Cola Zero 0,5 l                     21      39        Ja        Nei   Ja"),
        w(u"9¹Farris 0,5 l                        22      35        Ja        Nei   Ja"),
        w(u"5¹Hawaii                               5     189  149   Ja        Ja    Ja"),
        w(u"11¹Hvitløksdressing                    30      25        Ja        Nei   Ja"),
        w(u"4¹Kebabpizza                           4     209  169   Ja        Ja    Ja"),
        w(u"1¹Margherita                           1     159  119   Ja        Ja    Ja"),
        w(u"2¹Pepperoni                            2     189  149   Ja        Ja    Ja"),
        w(u"3¹Skinke og sopp                       3     189  149   Ja        Ja    Ja"),
        w(u"6¹Vegetar                              6     179  139   Ja        Ja    Ja")};
    // A customer list needs a search text. "PER" finds only customer 1, whose address column joins
    // street and house number, and whose last column joins postcode and place.
    QTest::newRow("customers") << w(u"<a><c>2</c><d>CUST</d><e>PER</e>") << QByteArrayList{
        //  "Telefon     Navn                           Adresse                              Postnr"
        w(u"1¹22446688    PER HANSEN                     STORGATA 15                          0155 OSLO")};
    // The two rows are the two stretches of one street, 1–25 and 26–47. The same stretches decide
    // which key a house number finds in findsStreets.
    QTest::newRow("streets") << w(u"<a><c>2</c><d>STREET</d><e>KARL</e>") << QByteArrayList{
        //  "Gatenavn                     Fra-nr  Til-nr  Postnr  Poststed             Kartref    Avdeling"
        w(u"2¹KARL JOHANS GATE                  1      25  0154    OSLO                 C3         1 SENTRUM"),
        w(u"3¹KARL JOHANS GATE                 26      47  0162    OSLO                 B3         1 SENTRUM")};
    // The selector's rows have the same columns as the street list, except for the map reference.
    QTest::newRow("street selector") << w(u"<a><c>2</c><d>SRCHSTREET</d><e>GRØNLAND</e>") << QByteArrayList{
        //  "Gatenavn                     Fra-nr  Til-nr  Postnr  Poststed           Avdeling"
        w(u"7¹GRØNLANDSLEIRET                   1      70  0190    OSLO               3 GRØNLAND")};
    // clang-format on

    // Names only, in Norwegian alphabetical order without regard to case.
    QTest::newRow("merchandise groups")
        << w(u"<a><c>2</c><d>MGROUP</d>")
        << QByteArrayList{w(u"2¹DRIKKE"), w(u"1¹PIZZA"), w(u"3¹TILBEHØR")};
    // Choices are sorted by name only, so the keys come out in an order unrelated to their
    // numbers.
    QTest::newRow("choices") << w(u"<a><c>2</c><d>CHOICE</d>")
                             << QByteArrayList{w(u"4¹Ananas"),
                                               w(u"1¹Ekstra ost"),
                                               w(u"2¹Ekstra skinke"),
                                               w(u"5¹Glutenfri bunn"),
                                               w(u"8¹Hvitløksdressing"),
                                               w(u"3¹Jalapeños"),
                                               w(u"6¹Tynn bunn"),
                                               w(u"7¹Uten løk")};
    // A merchandise's choices in the order they were saved.
    QTest::newRow("choice list 1 of a pizza")
        << w(u"<a><c>2</c><d>MERCCH1</d><e>1</e>")
        << QByteArrayList{
               w(u"1¹Ekstra ost"), w(u"2¹Ekstra skinke"), w(u"3¹Jalapeños"), w(u"4¹Ananas")};
    QTest::newRow("choice list 2 of a pizza") << w(u"<a><c>2</c><d>MERCCH2</d><e>1</e>")
                                              << QByteArrayList{w(u"5¹Glutenfri bunn"),
                                                                w(u"6¹Tynn bunn"),
                                                                w(u"7¹Uten løk"),
                                                                w(u"8¹Hvitløksdressing")};
    // Merchandise 7 has no choices, so the answer is an empty list without a message, not an
    // error.
    QTest::newRow("choice list of a drink")
        << w(u"<a><c>2</c><d>MERCCH1</d><e>7</e>") << QByteArrayList{};

    // Choice boxes: short texts. A department with promotion prices says so at the end, where
    // order entry looks for it; inactive drivers stay for old orders, marked.
    QTest::newRow("department box")
        << w(u"<a><c>3</c><d>DEPA</d>")
        << QByteArrayList{w(u"1¹SENTRUM"), w(u"2¹MAJORSTUEN (Kampanje)"), w(u"3¹GRØNLAND")};
    QTest::newRow("driver box") << w(u"<a><c>3</c><d>DRIV</d>")
                                << QByteArrayList{w(u"1¹11 PER OLSEN"),
                                                  w(u"2¹12 AHMED KHAN"),
                                                  w(u"3¹21 SIRI LARSEN"),
                                                  w(u"4¹31 JONAS BAKKE"),
                                                  w(u"5¹32 TOM EIDE (ikke aktiv)")};
    // Users in the box follow the same ID order as the user register.
    QTest::newRow("user box") << w(u"<a><c>3</c><d>USER</d>")
                              << QByteArrayList{w(u"1¹ADM KARI NORDMANN"),
                                                w(u"3¹ORD LISE BERG"),
                                                w(u"2¹UTV OLA HANSEN")};
    QTest::newRow("group box") << w(u"<a><c>3</c><d>MGROUP</d>")
                               << QByteArrayList{w(u"2¹DRIKKE"), w(u"1¹PIZZA"), w(u"3¹TILBEHØR")};
}

void tst_ServerRegisters::listsRowsUnderTheHeading()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArrayList, rows);
    // The demo company's rows never change, so these fixed expectations hold on every run and on
    // both databases.
    const QByteArray body = ask(request);
    // An answer with "<4>" carries a message instead of rows, as NotLoggedIn shows. This prints
    // the body so that a refusal is not mistaken for a wrong row.
    QVERIFY2(!body.contains("<4>"), body.constData());
    QCOMPARE(rowsOf(body), rows);
}

void tst_ServerRegisters::findsCustomers_data()
{
    QTest::addColumn<QByteArray>("search");
    QTest::addColumn<QByteArrayList>("keys");
    // The first five cases all find customer 1 by a different field: telephone start, name start
    // in either case, or one of the two search names.
    QTest::newRow("start of the telephone number") << w(u"2244") << QByteArrayList{"1"};
    QTest::newRow("whole telephone number") << w(u"22998877") << QByteArrayList{"4"};
    QTest::newRow("start of the name") << w(u"PER") << QByteArrayList{"1"};
    QTest::newRow("small letters") << w(u"per+han") << QByteArrayList{"1"};
    QTest::newRow("first search name") << w(u"HANSEN") << QByteArrayList{"1"};
    QTest::newRow("second search name") << w(u"BERG") << QByteArrayList{"3"};
    // A word later in the name, which is in neither search-name field, finds nothing.
    QTest::newRow("a later word that is no search name") << w(u"AS") << QByteArrayList{};
    QTest::newRow("street") << w(u"KARL+JOHANS") << QByteArrayList{"4"};
    // A house number must match exactly. Customer 1 lives at STORGATA 15, so "STORGATA 16" finds
    // nobody.
    QTest::newRow("street and house number") << w(u"GRØNLANDSLEIRET+5") << QByteArrayList{"3"};
    QTest::newRow("another house number") << w(u"STORGATA+16") << QByteArrayList{};
    // "2" matches more than one customer, and the keys come back sorted by name, not by key.
    QTest::newRow("several, by name") << w(u"2") << QByteArrayList{"4", "1"};
    QTest::newRow("percent sign is a plain character") << w(u"¶") << QByteArrayList{};
    // "_" is matched as itself, not as any one character, so "_ER" does not find PER.
    QTest::newRow("underscore is a plain character") << w(u"_ER") << QByteArrayList{};
    // An empty or all-blank search lists no customer at all, rather than every customer.
    QTest::newRow("nothing typed") << QByteArray() << QByteArrayList{};
    QTest::newRow("blanks only") << w(u"+++") << QByteArrayList{};
}

void tst_ServerRegisters::findsCustomers()
{
    QFETCH(QByteArray, search);
    QFETCH(QByteArrayList, keys);
    const QByteArray body = ask("<a><c>2</c><d>CUST</d>" + parameter(search));
    QVERIFY2(!body.contains("<4>"), body.constData());
    QCOMPARE(keysOf(body), keys);
}

void tst_ServerRegisters::findsStreets_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("search");
    QTest::addColumn<QByteArrayList>("keys");
    // Each const char* becomes a fresh QByteArray for one pass. The lambda captures it by
    // reference and is only called within that pass, so every case runs for both commands and the
    // two must find alike.
    for (const QByteArray command : {"STREET", "SRCHSTREET"}) {
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s: %s", command.constData(), name) << command;
        };
        row("start of the name") << w(u"KARL") << QByteArrayList{"2", "3"};
        // The stretches are 1–25 (key 2) and 26–47 (key 3). The cases for 25 and 26 show that both
        // ends of a stretch count.
        row("house in the second stretch") << w(u"KARL+JOHANS+GATE+30") << QByteArrayList{"3"};
        row("first house of a stretch") << w(u"KARL+JOHANS+GATE+26") << QByteArrayList{"3"};
        row("last house of a stretch") << w(u"KARL+JOHANS+GATE+25") << QByteArrayList{"2"};
        // The letter after a house number, in either case and with or without a blank, is ignored
        // when choosing the stretch: 41 falls in street 5's stretch.
        row("house number with a letter") << w(u"BOGSTADVEIEN+41B") << QByteArrayList{"5"};
        row("house number with a small letter") << w(u"BOGSTADVEIEN+41b") << QByteArrayList{"5"};
        row("house number, a blank and a letter") << w(u"BOGSTADVEIEN+41+B") << QByteArrayList{"5"};
        row("house in no stretch") << w(u"BOGSTADVEIEN+81") << QByteArrayList{};
        // Streets 7 and 8 share postcode 0190, so a postcode alone finds both.
        row("postcode") << w(u"0190") << QByteArrayList{"7", "8"};
        row("Norwegian letters") << w(u"TØYEN") << QByteArrayList{"8"};
        row("small letters") << w(u"storgata") << QByteArrayList{"1"};
        row("nothing typed") << QByteArray() << QByteArrayList{};
    }
}

void tst_ServerRegisters::findsStreets()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, search);
    QFETCH(QByteArrayList, keys);
    // A parameter of a kind-2 command is the search text; findsCustomers sends it the same way.
    const QByteArray body = ask("<a><c>2</c><d>" + command + "</d>" + parameter(search));
    QVERIFY2(!body.contains("<4>"), body.constData());
    QCOMPARE(keysOf(body), keys);
}

void tst_ServerRegisters::findsTextsAsTheyTravel_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("search");
    QTest::addColumn<QByteArrayList>("keys");
    // A parameter carries "'" as "´" and "\" as "/"; the texts found keep them.
    const auto row = [](const char *name, const char *command) -> QTestData & {
        return QTest::addRow("%s: %s", command, name) << QByteArray(command);
    };
    row("name with an apostrophe", "CUST") << w(u"PEPPE´S") << QByteArrayList{m_pizzeria};
    // The apostrophe typed as itself finds the same customer as the "´" it travels as.
    row("name with an apostrophe as typed", "CUST") << w(u"PEPPE'S") << QByteArrayList{m_pizzeria};
    row("search name with an apostrophe", "CUST") << w(u"D´ORO") << QByteArrayList{m_trattoria};
    // The wire form "22 33/44" finds the stored "22 33\44".
    row("telephone number with a backslash", "CUST")
        << w(u"22+33/44") << QByteArrayList{m_pizzeria};
    row("street with an apostrophe and house number", "CUST")
        << w(u"O´BRIENS+GATE+3") << QByteArrayList{m_pizzeria};
    // An entrance letter is found whether it was kept with the house number, in either case, or
    // in its own field, and whether it is typed with the number or after a blank.
    row("house number with an entrance", "CUST")
        << w(u"LILLEGATA+7B") << QByteArrayList{m_lunde, m_trattoria};
    row("house number with an entrance in small letters", "CUST")
        << w(u"lillegata+7b") << QByteArrayList{m_lunde, m_trattoria};
    row("house number, a blank and an entrance", "CUST")
        << w(u"LILLEGATA+7+B") << QByteArrayList{m_lunde, m_trattoria};
    // "7C" finds Ness, whose house number is stored as "7 C", and matches no one else.
    row("house number kept with a blank before its letter", "CUST")
        << w(u"LILLEGATA+7C") << QByteArrayList{m_ness};
    // A bare house number matches every entrance at 7, including Moe's house without one.
    row("house number alone", "CUST")
        << w(u"LILLEGATA+7") << QByteArrayList{m_lunde, m_moe, m_ness, m_trattoria};
    // With D, neither the house number nor the entrance field matches, so nothing is found even
    // though a "7" exists.
    row("an entrance nobody has", "CUST") << w(u"LILLEGATA+7D") << QByteArrayList{};
    for (const char *command : {"STREET", "SRCHSTREET"}) {
        // Both stretches share the name. The house numbers 12 and 40 pick stretch 1–30 and 31–60,
        // and the letter after 40 is ignored.
        row("name with an apostrophe", command)
            << w(u"PEPPE´S") << QByteArrayList{m_plass1, m_plass2};
        row("name with an apostrophe and house number", command)
            << w(u"PEPPE´S+PLASS+12") << QByteArrayList{m_plass1};
        row("name with an apostrophe, house number and letter", command)
            << w(u"PEPPE´S+PLASS+40+b") << QByteArrayList{m_plass2};
    }
}

void tst_ServerRegisters::findsTextsAsTheyTravel()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, search);
    QFETCH(QByteArrayList, keys);
    // These rows exist only in the work company, so the search goes to m_work.
    const QByteArray body = work("<a><c>2</c><d>" + command + "</d>" + parameter(search));
    QVERIFY2(!body.contains("<4>"), body.constData());
    QCOMPARE(keysOf(body), keys);
}

void tst_ServerRegisters::showsTheLongestValuesWhole_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("list");
    // The part of the row after the key and its \xB9, which is what the test compares.
    QTest::addColumn<QByteArray>("row"); // the text of the new record's row

    // Each value as long as the edit window allows. A text may run on into the room a number
    // after it leaves unused; a value that finds no room pushes the rest of its row right, so
    // that no value is cut and two rows that differ only at the end of a value never look alike.
    // clang-format off
    QTest::newRow("driver") << QByteArray("DRIV") << recordText(9, {{1, "9999"}, {2, w(u"KRISTOFFER+ANDREAS+SKJÆRINGRUD")}, {6, "0047+2233+44556"}, {7, "0047+9988+77665"}, {8, "T"}})
        << QByteArray("<a><c>2</c><d>DRIV</d>")
        //    "  Nr   Navn                            Telefon         Mobil           Aktiv"
        << w(u"9999   KRISTOFFER ANDREAS SKJÆRINGRUD  0047 2233 44556 0047 9988 77665 Ja");
    QTest::newRow("user") << QByteArray("USERS") << recordText(18, {{1, "XYZ"}, {2, "MARIA+CHRISTINA+SOLBERG-HANSEN"}, {6, "0047+2233+44556"}, {7, "0047+9988+77665"}, {8, "XYZ"}, {17, "0"}})
        << QByteArray("<a><c>2</c><d>USER</d>")
        //    "ID    Navn                            Telefon         Mobil"
        << w(u"XYZ   MARIA CHRISTINA SOLBERG-HANSEN  0047 2233 44556 0047 9988 77665");
    QTest::newRow("department") << QByteArray("DEPA") << recordText(18, {{1, "999"}, {2, w(u"SENTRALKJØKKENET+FOR+ØSTLANDET")}, {7, "0047+2233+44556"}})
        << QByteArray("<a><c>2</c><d>DEPA</d>")
        //    " Nr   Navn                            Telefon"
        << w(u"999   SENTRALKJØKKENET FOR ØSTLANDET  0047 2233 44556");
    QTest::newRow("merchandise with a short code") << QByteArray("MERC") << recordText(19, {{1, "77"}, {2, w(u"Stor+familiepizza+med+alt+på,+i+dag")}, {3, "999"}, {4, "999"}, {5, "T"}, {6, "T"}, {7, "1"}, {10, "T"}})
        << QByteArray("<a><c>2</c><d>MERC</d>")
        //    "Navn                              Kode    Stor  Med   Lav-MVA   Rab   Aktiv"
        << w(u"Stor familiepizza med alt på, i dag 77     999  999   Ja        Ja    Ja");
    QTest::newRow("merchandise with the longest code") << QByteArray("MERC") << recordText(19, {{1, "12345"}, {2, w(u"Stor+familiepizza+med+alt+på,+i+går")}, {3, "999"}, {4, "999"}, {5, "T"}, {6, "T"}, {7, "1"}, {10, "T"}})
        << QByteArray("<a><c>2</c><d>MERC</d>")
        //    "Navn                              Kode    Stor  Med   Lav-MVA   Rab   Aktiv"
        << w(u"Stor familiepizza med alt på, i går 12345  999  999   Ja        Ja    Ja");
    // The address becomes "PROFESSOR DAHLS GATE NORDENDEN 1234AB" (house number and entrance
    // joined), pushing the postcode and place to the right.
    const QByteArray customer = recordText(55, {{2, "22334455667"}, {3, w(u"KRISTOFFER+ANDREAS+SKJÆRINGRUD")}, {7, "PROFESSOR+DAHLS+GATE+NORDENDEN"}, {8, "1234"}, {9, "AB"}, {11, "9999"}, {12, "KRISTIANSAND+SENTRUM"}});
    QTest::newRow("customer") << QByteArray("CUST") << customer
        << QByteArray("<a><c>2</c><d>CUST</d><e>22334455667</e>")
        //    "Telefon     Navn                           Adresse                              Postnr"
        << w(u"22334455667 KRISTOFFER ANDREAS SKJÆRINGRUD PROFESSOR DAHLS GATE NORDENDEN 1234AB 9999 KRISTIANSAND SENTRUM");
    const QByteArray street = recordText(9, {{1, "PROFESSOR+DAHLS+GATE+NORDENDEN"}, {2, "999"}, {3, "999999"}, {4, "9999"}, {5, "KRISTIANSAND+SENTRUM"}, {6, w(u"K10-ØST-12")}, {7, "1"}});
    QTest::newRow("street") << QByteArray("STREET") << street
        << QByteArray("<a><c>2</c><d>STREET</d><e>PROFESSOR</e>")
        //    "Gatenavn                     Fra-nr  Til-nr  Postnr  Poststed             Kartref    Avdeling"
        << w(u"PROFESSOR DAHLS GATE NORDENDEN  999  999999  9999    KRISTIANSAND SENTRUM K10-ØST-12 1 SENTRUM");
    // The same street, listed by the selector, which has no map reference column.
    QTest::newRow("street in the selector") << QByteArray("STREET") << street
        << QByteArray("<a><c>2</c><d>SRCHSTREET</d><e>PROFESSOR</e>")
        //    "Gatenavn                     Fra-nr  Til-nr  Postnr  Poststed           Avdeling"
        << w(u"PROFESSOR DAHLS GATE NORDENDEN  999  999999  9999    KRISTIANSAND SENTRUM 1 SENTRUM");
    // clang-format on
}

void tst_ServerRegisters::showsTheLongestValuesWhole()
{
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, list);
    // Each case creates a new row in the work company, so later lists of these tables hold them
    // too.
    const QByteArray key = create(table, record);
    QByteArray row;
    // Keys are unique, so at most one row matches. If none does, row stays empty and QTEST fails
    // on the mismatch.
    for (const QByteArray &r : rowsOf(work(list))) {
        if (r.startsWith(QByteArray(key + '\xB9')))
            row = r.mid(key.size() + 1);
    }
    QTEST(row, "row");
}

void tst_ServerRegisters::listsNamesInNorwegianOrder()
{
    // Æ, Ø, Å after Z, small and capital letters alike, numbers by their value.
    QByteArrayList names;
    // Record texts carry blanks as "+". Each group is its name followed by \xB9.
    for (const char16_t *name : {u"Øl", u"Ål", u"zebra", u"Ærfugl", u"10 stk", u"Alf", u"9 stk"})
        names << create("MGROUP", w(name).replace(' ', '+') + '\xB9');
    QByteArrayList listed;
    // The list also holds the demo's groups and those made by initTestCase, so only the keys
    // created here are kept. They keep the order the server gave them.
    for (const QByteArray &row : rowsOf(work("<a><c>2</c><d>MGROUP</d>"))) {
        if (names.contains(row.left(row.indexOf('\xB9'))))
            listed << row.mid(row.indexOf('\xB9') + 1);
    }
    // "9 stk" sorts before "10 stk" by value, "zebra" sorts among the capitals, and Æ, Ø and Å
    // come after Z in that order.
    QCOMPARE(
        listed,
        (QByteArrayList{
            w(u"9 stk"), w(u"10 stk"), w(u"Alf"), w(u"zebra"), w(u"Ærfugl"), w(u"Øl"), w(u"Ål")}));
}

void tst_ServerRegisters::checksNumbersAndNames_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    // The request lacks the command frame and the closing </e>, which checksNumbersAndNames adds.
    // The answer is the expected flags, wrapped by value().
    const auto check = [](const char *name, const char16_t *request, const char16_t *answer) {
        QTest::newRow(name) << w(request) << value(w(answer));
    };
    // Number (or ID, or code) first, then name; "T" when free. A row is never its own duplicate.
    check("driver: all free", u"VALIDDRIV</d><e>0¹99¹NY+SJÅFØR", u"T¹T");
    check("driver: number taken", u"VALIDDRIV</d><e>0¹11¹NY+SJÅFØR", u"F¹T");
    check("driver: name taken, small letters", u"VALIDDRIV</d><e>0¹99¹per+olsen", u"T¹F");
    check("driver: both taken", u"VALIDDRIV</d><e>0¹12¹PER+OLSEN", u"F¹F");
    // Driver 1 with its own number and name is free. The same number sent for key 2 is taken,
    // because it belongs to another row.
    check("driver: its own row", u"VALIDDRIV</d><e>1¹11¹PER+OLSEN", u"T¹T");
    check("driver: another's number", u"VALIDDRIV</d><e>2¹11¹AHMED+KHAN", u"F¹T");
    // Blanks around the name are not counted, so " PER OLSEN " is taken.
    check("driver: blanks around the name", u"VALIDDRIV</d><e>0¹99¹+PER+OLSEN+", u"T¹F");
    check("department: number taken", u"VALIDDEPA</d><e>0¹1¹NYTT", u"F¹T");
    check("department: Norwegian small letters", u"VALIDDEPA</d><e>0¹9¹grønland", u"T¹F");
    check("department: its own row", u"VALIDDEPA</d><e>3¹3¹GRØNLAND", u"T¹T");
    check("user: ID taken, small letters", u"VALIDUSER</d><e>0¹adm¹NY", u"F¹T");
    check("user: name taken", u"VALIDUSER</d><e>0¹NY¹Kari+Nordmann", u"T¹F");
    check("user: its own row", u"VALIDUSER</d><e>1¹ADM¹KARI+NORDMANN", u"T¹T");
    check("user: all free", u"VALIDUSER</d><e>0¹KH¹KARI+HANSEN", u"T¹T");
    check("merchandise: code taken", u"VALIDMERC</d><e>0¹1¹Ny+pizza", u"F¹T");
    check("merchandise: name taken", u"VALIDMERC</d><e>0¹99¹MARGHERITA", u"T¹F");
    check("merchandise: its own row", u"VALIDMERC</d><e>1¹1¹Margherita", u"T¹T");
    // Choices, groups and customers check a single value and answer a single flag.
    check("choice: name taken", u"VALIDCHOICE</d><e>0¹ekstra+ost", u"F");
    check("choice: Norwegian capitals", u"VALIDCHOICE</d><e>0¹JALAPEÑOS", u"F");
    check("choice: its own row", u"VALIDCHOICE</d><e>1¹Ekstra+ost", u"T");
    // Names are compared whole: "Ekstra" is free although "Ekstra ost" begins with it.
    check("choice: start of a name only", u"VALIDCHOICE</d><e>0¹Ekstra", u"T");
    check("group: name taken", u"VALIDMGROUP</d><e>0¹tilbehør", u"F");
    check("group: its own row", u"VALIDMGROUP</d><e>1¹PIZZA", u"T");
    check("customer: telephone taken", u"VALIDCUST</d><e>0¹22446688", u"F");
    check("customer: its own row", u"VALIDCUST</d><e>1¹22446688", u"T");
    check("customer: free", u"VALIDCUST</d><e>0¹12345678", u"T");

    const auto refuse = [](const char *name, const char16_t *request, const char *command) {
        QTest::newRow(name) << w(request)
                            << messageAnswer(QByteArray("Feil i parametrene til ") + command + '.');
    };
    // A key that is not a number, a negative key, or a wrong count of values is refused with the
    // command's name, and no flags are returned.
    refuse("key that is no number", u"VALIDDRIV</d><e>x¹1¹A", "VALIDDRIV");
    refuse("number that is no number", u"VALIDDEPA</d><e>0¹tre¹A", "VALIDDEPA");
    refuse("negative key", u"VALIDCHOICE</d><e>-1¹A", "VALIDCHOICE");
    refuse("a value missing", u"VALIDUSER</d><e>0¹ADM", "VALIDUSER");
    refuse("a value too many", u"VALIDCUST</d><e>0¹1¹2", "VALIDCUST");
}

void tst_ServerRegisters::checksNumbersAndNames()
{
    QFETCH(QByteArray, request);
    // Runs on the demo company as administrator, so access levels play no part.
    // guardsRegistersByAccessLevel covers those.
    QTEST(ask("<a><c>5</c><d>" + request + "</e>"), "answer");
}

void tst_ServerRegisters::comparesNamesAsTheyTravel()
{
    // A record text keeps "'" and "\", which a parameter text carries as "´" and "/".
    const QByteArray key = create("CHOICE", "Kokkens+'spesial'+1\\2\xB9");
    // The wire form with "´" and "/" matches the stored name, in capitals too, so a new row would
    // be a duplicate.
    QCOMPARE(work(w(u"<a><c>5</c><d>VALIDCHOICE</d><e>0¹KOKKENS+´SPESIAL´+1/2</e>")), value("F"));
    // With the choice's own key, the same name is free.
    QCOMPARE(work("<a><c>5</c><d>VALIDCHOICE</d><e>" + key + w(u"¹Kokkens+´spesial´+1/2</e>")),
             value("T"));
    // The same for a customer's telephone number.
    QCOMPARE(work(w(u"<a><c>5</c><d>VALIDCUST</d><e>0¹22+33/44</e>")), value("F"));
    // The pizzeria's own key makes its telephone number free. One digit different is free for a
    // new row.
    QCOMPARE(work("<a><c>5</c><d>VALIDCUST</d><e>" + m_pizzeria + w(u"¹22+33/44</e>")), value("T"));
    QCOMPARE(work(w(u"<a><c>5</c><d>VALIDCUST</d><e>0¹22+33/45</e>")), value("T"));
}

void tst_ServerRegisters::deletes_data()
{
    // Sends the delete as the order taker instead of the administrator.
    QTest::addColumn<bool>("orderTaker");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("key");
    // Whether the row still exists after the request.
    QTest::addColumn<bool>("kept");
    // What else the deletion changed: a request and its answer.
    QTest::addColumn<QByteArray>("then");
    QTest::addColumn<QByteArray>("thenAnswer");

    const auto refused = [](const char16_t *text) {
        return messageAnswer(w(text));
    };
    // DEL_DRIV and DELETERECORD with table DRIV give the same refusal, so both routes keep the
    // same rule.
    const QByteArray driverHasOrders = refused(
        u"Sjåføren kan ikke slettes fordi den har bestillinger. Merk den heller som ikke aktiv.");

    QTest::newRow("driver with orders")
        << false << QByteArray("DEL_DRIV</d><e>1") << driverHasOrders << QByteArray("DRIV")
        << QByteArray("1") << true << QByteArray() << QByteArray();
    QTest::newRow("driver with orders, by DELETERECORD")
        << false << w(u"DELETERECORD</d><e>DRIV¹1") << driverHasOrders << QByteArray("DRIV")
        << QByteArray("1") << true << QByteArray() << QByteArray();
    QTest::newRow("driver without orders")
        << false << QByteArray("DEL_DRIV</d><e>5") << Done << QByteArray("DRIV") << QByteArray("5")
        << false << QByteArray() << QByteArray();
    // Department 1 is named by m_order, which initTestCase created.
    QTest::newRow("department with orders")
        << false << QByteArray("DEL_DEPA</d><e>1")
        << refused(u"Avdelingen kan ikke slettes fordi den har bestillinger.") << QByteArray("DEPA")
        << QByteArray("1") << true << QByteArray() << QByteArray();
    // Customer 3 had department 3 as its usual department.
    QTest::newRow("department without orders")
        << false << QByteArray("DEL_DEPA</d><e>3") << Done << QByteArray("DEPA") << QByteArray("3")
        << false << w(u"GETDBLFLD</d><e>CUST¹DEPAKEY¹3") << value("0");
    // Streets know their department by its number: they lose it with the department, unless
    // another department has the same number.
    QTest::newRow("department that serves streets")
        << false << "DEL_DEPA</d><e>" + m_northDepa << Done << QByteArray("DEPA") << m_northDepa
        << false << w(u"GETDBLFLD</d><e>STREET¹DEPANUM¹") + m_northStreet << value("0");
    QTest::newRow("department whose number another has too")
        << false << "DEL_DEPA</d><e>" + m_twinDepa << Done << QByteArray("DEPA") << m_twinDepa
        << false << w(u"GETDBLFLD</d><e>STREET¹DEPANUM¹") + m_twinStreet << value("8");
    // Customers may be deleted from level 0 on, so these two cases use the order taker.
    QTest::newRow("customer with orders, by an order taker")
        << true << QByteArray("DEL_CUST</d><e>1")
        << refused(u"Kunden kan ikke slettes fordi den har bestillinger.") << QByteArray("CUST")
        << QByteArray("1") << true << QByteArray() << QByteArray();
    QTest::newRow("customer without orders, by an order taker")
        << true << QByteArray("DEL_CUST</d><e>2") << Done << QByteArray("CUST") << QByteArray("2")
        << false << QByteArray() << QByteArray();
    QTest::newRow("merchandise in order lines")
        << false << QByteArray("DEL_MERC</d><e>1")
        << refused(u"Varen kan ikke slettes fordi den finnes i bestillinger. Merk den heller som "
                   u"ikke aktiv.")
        << QByteArray("MERC") << QByteArray("1") << true << QByteArray() << QByteArray();
    // Its choice lists go with it.
    QTest::newRow("merchandise never sold")
        << false << QByteArray("DEL_MERC</d><e>2") << Done << QByteArray("MERC") << QByteArray("2")
        << false << QByteArray("MERCCH1STR</d><e>2") << value("");
    QTest::newRow("group with merchandise")
        << false << QByteArray("DEL_MGROUP</d><e>2")
        << refused(u"Varegruppen kan ikke slettes fordi den har varer.") << QByteArray("MGROUP")
        << QByteArray("2") << true << QByteArray() << QByteArray();
    // The group holds no merchandise but is named by an order line, so it is still refused.
    QTest::newRow("group in order lines only")
        << false << "DEL_MGROUP</d><e>" + m_oldGroup
        << refused(u"Varegruppen kan ikke slettes fordi den finnes i bestillinger.")
        << QByteArray("MGROUP") << m_oldGroup << true << QByteArray() << QByteArray();
    QTest::newRow("unused group") << false << "DEL_MGROUP</d><e>" + m_unusedGroup << Done
                                  << QByteArray("MGROUP") << m_unusedGroup << false << QByteArray()
                                  << QByteArray();
    // A choice leaves the lists it was in.
    QTest::newRow("choice in the lists of every pizza")
        << false << QByteArray("DEL_CHOICE</d><e>4") << Done << QByteArray("CHOICE")
        << QByteArray("4") << false << QByteArray("MERCCH1STR</d><e>3") << value("$1$2$3$");
    // m_onlyChoice was the whole of list 2 of m_choiceMerc, so removing it turns HASMERCCH2 to F.
    QTest::newRow("the only choice of a list clears the merchandise's flag")
        << false << "DEL_CHOICE</d><e>" + m_onlyChoice << Done << QByteArray("CHOICE")
        << m_onlyChoice << false << w(u"GETSTRFLD</d><e>MERC¹HASMERCCH2¹") + m_choiceMerc
        << value("F");
    // The request runs as m_workAdm, which is user 1, so it tries to delete the login it is sent
    // with.
    QTest::newRow("the user logged in")
        << false << QByteArray("DEL_USER</d><e>1")
        << refused(u"Du kan ikke slette brukeren du er logget inn som.") << QByteArray("USERS")
        << QByteArray("1") << true << QByteArray() << QByteArray();
    QTest::newRow("the user logged in, by DELETERECORD")
        << false << w(u"DELETERECORD</d><e>USERS¹1")
        << refused(u"Du kan ikke slette brukeren du er logget inn som.") << QByteArray("USERS")
        << QByteArray("1") << true << QByteArray() << QByteArray();
    const QByteArray userHasOrders
        = refused(u"Brukeren kan ikke slettes fordi den har tatt imot bestillinger.");
    QTest::newRow("user who has taken orders")
        << false << "DEL_USER</d><e>" + m_orderUser << userHasOrders << QByteArray("USERS")
        << m_orderUser << true << QByteArray() << QByteArray();
    QTest::newRow("user who has taken orders, by DELETERECORD")
        << false << w(u"DELETERECORD</d><e>USERS¹") + m_orderUser << userHasOrders
        << QByteArray("USERS") << m_orderUser << true << QByteArray() << QByteArray();
    QTest::newRow("another user") << false << QByteArray("DEL_USER</d><e>2") << Done
                                  << QByteArray("USERS") << QByteArray("2") << false << QByteArray()
                                  << QByteArray();
    // A key that names no row answers Done, so the client cannot tell it from a real delete.
    QTest::newRow("no such row") << false << QByteArray("DEL_DRIV</d><e>999") << Done
                                 << QByteArray("DRIV") << QByteArray("999") << false << QByteArray()
                                 << QByteArray();
    // "4x" is refused as a whole. Driver 4 still exists, so the delete did not go ahead on the
    // leading digit.
    QTest::newRow("key that is no number")
        << false << QByteArray("DEL_DRIV</d><e>4x")
        << messageAnswer("Feil i parametrene til DEL_DRIV.") << QByteArray("DRIV")
        << QByteArray("4") << true << QByteArray() << QByteArray();
    QTest::newRow("no key") << false << QByteArray("DEL_DRIV</d><e>")
                            << messageAnswer("Feil i parametrene til DEL_DRIV.")
                            << QByteArray("DRIV") << QByteArray("4") << true << QByteArray()
                            << QByteArray();
}

void tst_ServerRegisters::deletes()
{
    QFETCH(bool, orderTaker);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, key);
    QFETCH(bool, kept);
    QFETCH(QByteArray, then);
    // The data holds only the command name and its parameter; the frame and closing </e> are added
    // here.
    QTEST(work("<a><c>5</c><d>" + request + "</e>", orderTaker ? &m_workOrd : nullptr), "answer");
    // Checked after the answer, so a refusal must also leave the row in place, and a Done must
    // remove it.
    QCOMPARE(exists(table, key), kept);
    if (!then.isEmpty())
        QTEST(work("<a><c>5</c><d>" + then + "</e>"), "thenAnswer");
}

void tst_ServerRegisters::deletingAUserEndsItsLogins()
{
    // A level-0 user made here, so that deleting it touches none of the rows the other cases use.
    const QByteArray key
        = create("USERS", recordText(18, {{1, "GJEST"}, {2, "GJEST"}, {8, "GJEST"}, {17, "0"}}));
    Login guest("1000", "GJEST", "GJEST");
    QVERIFY(logIn(m_work, guest));
    // A read that works before the delete shows the guest's login was valid, so the NotLoggedIn
    // afterwards comes from the delete.
    QCOMPARE(work("<a><c>5</c><d>GETDBDATSTR</d>", &guest), value("20240517"));
    QCOMPARE(work("<a><c>5</c><d>DEL_USER</d><e>" + key + "</e>"), Done);
    QCOMPARE(work("<a><c>5</c><d>GETDBDATSTR</d>", &guest), NotLoggedIn);
    // The user is gone, so a new login with the same name and password fails as well.
    QVERIFY(!logIn(m_work, guest));
}

void tst_ServerRegisters::keepsTheLastAdministrator()
{
    const QByteArray lastAdministrator
        = messageAnswer(w(u"Den siste administratoren kan ikke få lavere tilgang."));
    // Saves user key with a record text that fills only field 17, which is read back below as
    // ACCESSLEVEL.
    const auto saveLevel = [this](const QByteArray &key, const QByteArray &level) {
        return work("<a><c>7</c><g>USERS</g><h>" + key + "</h><i>" + recordText(18, {{17, level}})
                    + "</i>");
    };
    const auto level = [this](const QByteArray &key) {
        return work(w(u"<a><c>5</c><d>GETDBLFLD</d><e>USERS¹ACCESSLEVEL¹") + key + "</e>");
    };
    // User 1 is the only administrator here, so lowering it is refused. The level read back shows
    // nothing was written.
    QCOMPARE(saveLevel("1", "1"), lastAdministrator);
    QCOMPARE(level("1"), value("2"));
    // Saving the same level 2 keeps an administrator, so it passes.
    QCOMPARE(saveLevel("1", "2"), Done);

    // With a second administrator either may step down, but not both.
    const QByteArray second
        = create("USERS", recordText(18, {{1, "AD2"}, {2, "ANDRE+ADMIN"}, {8, "AD2"}, {17, "2"}}));
    // With two administrators the second may drop to 0. That leaves user 1 as the last again, so
    // its own step down is refused.
    QCOMPARE(saveLevel(second, "0"), Done);
    QCOMPARE(level(second), value("0"));
    QCOMPARE(saveLevel("1", "0"), lastAdministrator);
    QCOMPARE(level("1"), value("2"));
}

void tst_ServerRegisters::savesChoiceSets_data()
{
    // The list number is the first character, and everything after the colon is the \xB9-joined
    // choice keys, in the order they are saved.
    QTest::addColumn<QByteArrayList>("saves"); // list number, ":", the choice keys
    QTest::addColumn<QByteArray>("set1");
    // The set of list 2; set1 is that of list 1. Both are "$"-joined keys, or empty for no
    // choices.
    QTest::addColumn<QByteArray>("set2");
    QTest::addColumn<QByteArray>("flags"); // HASMERCCH1 and HASMERCCH2
    QTest::addColumn<QByteArrayList>("list1");

    QTest::newRow("nothing chosen")
        << QByteArrayList{} << QByteArray() << QByteArray() << QByteArray("FF") << QByteArrayList{};
    QTest::newRow("one choice in list 1")
        << QByteArrayList{"1:6"} << QByteArray("$6$") << QByteArray() << QByteArray("TF")
        << QByteArrayList{w(u"6¹Tynn bunn")};
    QTest::newRow("in the order saved")
        << QByteArrayList{w(u"1:3¹1")} << QByteArray("$3$1$") << QByteArray() << QByteArray("TF")
        << QByteArrayList{w(u"3¹Jalapeños"), w(u"1¹Ekstra ost")};
    QTest::newRow("both lists") << QByteArrayList{"1:1", w(u"2:5¹6")} << QByteArray("$1$")
                                << QByteArray("$5$6$") << QByteArray("TT")
                                << QByteArrayList{w(u"1¹Ekstra ost")};
    QTest::newRow("list 2 only") << QByteArrayList{"2:5"} << QByteArray() << QByteArray("$5$")
                                 << QByteArray("FT") << QByteArrayList{};
    // The second save replaces the first instead of adding to it: "1:1¹2" then "1:2" leaves $2$.
    QTest::newRow("saved again") << QByteArrayList{w(u"1:1¹2"), "1:2"} << QByteArray("$2$")
                                 << QByteArray() << QByteArray("TF")
                                 << QByteArrayList{w(u"2¹Ekstra skinke")};
    // A save with the merchandise key and no choices empties the list and clears its flag.
    QTest::newRow("the key alone empties the list")
        << QByteArrayList{"1:1", "1:"} << QByteArray() << QByteArray() << QByteArray("FF")
        << QByteArrayList{};
    // An unknown choice key is dropped without refusing the save, so 6 alone is kept.
    QTest::newRow("a choice that no longer exists is left out")
        << QByteArrayList{w(u"1:6¹999")} << QByteArray("$6$") << QByteArray() << QByteArray("TF")
        << QByteArrayList{w(u"6¹Tynn bunn")};
    // A key given twice is stored once.
    QTest::newRow("the same choice twice")
        << QByteArrayList{w(u"1:6¹6")} << QByteArray("$6$") << QByteArray() << QByteArray("TF")
        << QByteArrayList{w(u"6¹Tynn bunn")};
}

void tst_ServerRegisters::savesChoiceSets()
{
    QFETCH(QByteArrayList, saves);
    QFETCH(QByteArray, set1);
    QFETCH(QByteArray, set2);
    QFETCH(QByteArray, flags);
    QFETCH(QByteArrayList, list1);
    // All cases share m_setMerc, and earlier cases leave their sets behind.
    const QByteArray merc = m_setMerc;
    // Each case starts from empty lists.
    for (const char *list : {"1", "2"})
        QCOMPARE(work("<a><c>5</c><d>MERCCH" + QByteArray(list) + "SAVE</d><e>" + merc + "</e>"),
                 Done);
    for (const QByteArray &save : saves) {
        // save.left(1) is the list number and mid(2) skips the number and the colon. For "1:3¹1"
        // that gives list 1 and choices "3¹1". An empty remainder sends the key without a \xB9.
        const QByteArray choices = save.mid(2);
        QCOMPARE(work("<a><c>5</c><d>MERCCH" + save.left(1) + "SAVE</d><e>" + merc
                      + (choices.isEmpty() ? QByteArray() : '\xB9' + choices) + "</e>"),
                 Done);
    }
    QCOMPARE(choiceSet(1, merc), value(set1));
    QCOMPARE(choiceSet(2, merc), value(set2));
    // The kind-2 list of the saved choices must keep the saved order, not the name order.
    QCOMPARE(rowsOf(work("<a><c>2</c><d>MERCCH1</d><e>" + merc + "</e>")), list1);
    for (int list : {1, 2}) {
        const QByteArray flag = work(w(u"<a><c>5</c><d>GETSTRFLD</d><e>MERC¹HASMERCCH")
                                     + QByteArray::number(list) + '\xB9' + merc + "</e>");
        // Takes the list's letter from flags, for example "TF" gives T for list 1 and F for list
        // 2.
        QCOMPARE(flag, value(flags.mid(list - 1, 1)));
    }
}

void tst_ServerRegisters::refusesBadChoiceSets_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");
    // '@' in these requests becomes the key of m_setMerc when the case runs.
    QTest::newRow("no such merchandise")
        << w(u"MERCCH1SAVE</d><e>999¹1") << messageAnswer("Posten finnes ikke.");
    // A choice key that is not a number refuses the whole save, including the valid 1 before it.
    QTest::newRow("a choice key that is no number")
        << w(u"MERCCH1SAVE</d><e>@¹1¹x") << messageAnswer("Feil i parametrene til MERCCH1SAVE.");
    QTest::newRow("an empty choice key")
        << w(u"MERCCH1SAVE</d><e>@¹") << messageAnswer("Feil i parametrene til MERCCH1SAVE.");
    QTest::newRow("no merchandise key")
        << w(u"MERCCH2SAVE</d><e>") << messageAnswer("Feil i parametrene til MERCCH2SAVE.");
    QTest::newRow("set of a key that is no number")
        << w(u"MERCCH1STR</d><e>x") << messageAnswer("Feil i parametrene til MERCCH1STR.");
    // The set of a merchandise that does not exist is an empty value, not an error.
    QTest::newRow("set of no merchandise") << w(u"MERCCH1STR</d><e>999") << value("");
    QTest::newRow("choices of a key that is no number")
        << w(u"MERCCH2</d><e>x") << messageAnswer("Feil i parametrene til MERCCH2.");
}

void tst_ServerRegisters::refusesBadChoiceSets()
{
    QFETCH(QByteArray, request);
    const QByteArray merc = m_setMerc;
    // A known set first, so the check at the end shows a refused request wrote nothing.
    QCOMPARE(work(w(u"<a><c>5</c><d>MERCCH1SAVE</d><e>") + merc + w(u"¹6</e>")), Done);
    request.replace('@', merc);
    // A choice listing is a kind-2 command. "MERCCH2</d>…" starts with "MERCCH2<", while
    // "MERCCH2SAVE" does not, so only the listing gets kind 2 and every other request goes as kind
    // 5.
    const QByteArray kind = request.startsWith("MERCCH2<") ? "2" : "5";
    QTEST(work("<a><c>" + kind + "</c><d>" + request + "</e>"), "answer");
    // Nothing changed.
    QCOMPARE(choiceSet(1, merc), value("$6$"));
}

void tst_ServerRegisters::turnsDepartmentNumberIntoKey_data()
{
    QTest::addColumn<QByteArray>("number");
    QTest::addColumn<QByteArray>("answer");
    // In the demo, department numbers 1–3 have the same keys.
    QTest::newRow("first") << QByteArray("1") << value("1");
    QTest::newRow("last") << QByteArray("3") << value("3");
    // An unknown number and number 0 both answer key 0 rather than a message.
    QTest::newRow("no such department") << QByteArray("9") << value("0");
    QTest::newRow("no department") << QByteArray("0") << value("0");
    QTest::newRow("not a number") << QByteArray("tre")
                                  << messageAnswer("Feil i parametrene til GETDEPAKEY.");
}

void tst_ServerRegisters::turnsDepartmentNumberIntoKey()
{
    QFETCH(QByteArray, number);
    // A read on the demo company, so the demo's departments decide the answers.
    QTEST(ask("<a><c>5</c><d>GETDEPAKEY</d><e>" + number + "</e>"), "answer");
}

void tst_ServerRegisters::setsDepartmentOfPostcodeRange_data()
{
    // The department number, then the first and last postcode, joined by \xB9. The answer is the
    // count of streets in the range.
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QByteArray>("answer");
    // Street key and its department number afterwards. The demo's streets: 1 (0155), 2 (0154)
    // and 3 (0162) of department 1; 4 (0355), 5 (0366) and 6 (0361) of 2; 7 and 8 (0190) of 3.
    QTest::addColumn<StreetDepartments>("streets");
    // Streets 1 (0155) and 2 (0154) are counted and moved to department 2. Street 3 (0162) is
    // outside the range and keeps 1.
    QTest::newRow("both ends of the range count")
        << w(u"2¹0154¹0155") << value("2") << StreetDepartments{{1, 2}, {2, 2}, {3, 1}};
    QTest::newRow("one postcode") << w(u"1¹0361¹0361") << value("1")
                                  << StreetDepartments{{4, 2}, {5, 2}, {6, 1}};
    // Department number 0 clears the department of both streets in 0190 and counts them.
    QTest::newRow("no department")
        << w(u"0¹0190¹0190") << value("2") << StreetDepartments{{7, 0}, {8, 0}};
    QTest::newRow("a range without streets")
        << w(u"2¹0500¹0999") << value("0") << StreetDepartments{};
    // A first postcode after the last matches nothing, so streets 4 and 5 keep the number set by
    // the earlier cases.
    QTest::newRow("first after last")
        << w(u"1¹0366¹0355") << value("0") << StreetDepartments{{4, 2}, {5, 2}};
    // The rows run in order on the work company, so the numbers checked here are those the earlier
    // cases left.
    QTest::newRow("no such department")
        << w(u"99¹0000¹9999") << messageAnswer("Avdelingen finnes ikke.")
        << StreetDepartments{{3, 1}, {4, 2}};
    // Postcodes must be four digits. Both bad ends are refused with their own message, and nothing
    // changes.
    QTest::newRow("short first postcode")
        << w(u"2¹015¹0199") << messageAnswer("Ugyldig fra nr") << StreetDepartments{{3, 1}};
    QTest::newRow("last postcode after 9999")
        << w(u"2¹0150¹A123") << messageAnswer("Ugyldig til nr") << StreetDepartments{{3, 1}};
    QTest::newRow("key that is no number")
        << w(u"x¹0000¹9999") << messageAnswer("Feil i parametrene til SETSTREETDEPA.")
        << StreetDepartments{{3, 1}};
    // Blanks around the postcodes are dropped, so street 3 in 0162 moves to department 2.
    QTest::newRow("blanks around the postcodes")
        << w(u"2¹+0162+¹0162+") << value("1") << StreetDepartments{{3, 2}};
}

void tst_ServerRegisters::setsDepartmentOfPostcodeRange()
{
    QFETCH(QByteArray, parameters);
    QFETCH(StreetDepartments, streets);
    QTEST(work("<a><c>5</c><d>SETSTREETDEPA</d><e>" + parameters + "</e>"), "answer");
    // Each pair is a street key and the DEPANUM it must hold after the request.
    for (const auto &[street, department] : streets) {
        QCOMPARE(work(w(u"<a><c>5</c><d>GETDBLFLD</d><e>STREET¹DEPANUM¹")
                      + QByteArray::number(street) + "</e>"),
                 value(QByteArray::number(department)));
    }
}

void tst_ServerRegisters::streetsFollowTheirDepartmentsNumber_data()
{
    QTest::addColumn<int>("number");       // the department's number before the save
    QTest::addColumn<bool>("shared");      // another department has that number too
    QTest::addColumn<QByteArray>("saved"); // NUMBER in the record text saved
    QTest::addColumn<int>("after");        // the department number of its street afterwards
    // Every case uses its own old number. Rows made by earlier cases stay in the work company, and
    // a shared number would let them change the outcome.
    QTest::newRow("new number") << 40 << false << QByteArray("41") << 41;
    // The byte \xB3 saved as NUMBER leaves the street with department number 0.
    QTest::newRow("number cleared") << 42 << false << QByteArray("\xB3") << 0;
    // An empty NUMBER in the record text keeps the stored number, so the street keeps 43 too.
    QTest::newRow("number left as it is") << 43 << false << QByteArray() << 43;
    QTest::newRow("the same number") << 44 << false << QByteArray("44") << 44;
    // The other department goes on serving the street.
    QTest::newRow("number another department keeps") << 45 << true << QByteArray("46") << 45;
}

// Streets know their department by its number: a department saved with a new number takes its
// streets along, so that a later department given the old number does not take them over.
void tst_ServerRegisters::streetsFollowTheirDepartmentsNumber()
{
    QFETCH(int, number);
    QFETCH(bool, shared);
    QFETCH(QByteArray, saved);
    QFETCH(int, after);
    const QByteArray old = QByteArray::number(number);
    // The record text fills only the number and name. The street below refers to the department by
    // that number.
    const QByteArray department = create("DEPA", recordText(18, {{1, old}, {2, "FLYTTER"}}));
    if (shared)
        create("DEPA", recordText(18, {{1, old}, {2, "BLIR"}}));
    const QByteArray street = create("STREET", recordText(9, {{1, "FLYTTEVEIEN"}, {7, old}}));
    // A street of department 1. It must not change, so only the renamed department's streets
    // follow the new number.
    const QByteArray neighbour = create("STREET", recordText(9, {{1, "NABOVEIEN"}, {7, "1"}}));

    // A kind-7 save with the department's key changes that row instead of creating one.
    QCOMPARE(work("<a><c>7</c><g>DEPA</g><h>" + department + "</h><i>"
                  + recordText(18, {{1, saved}, {2, "FLYTTET"}}) + "</i>"),
             Done);
    const auto departmentOf = [this](const QByteArray &key) {
        return work(w(u"<a><c>5</c><d>GETDBLFLD</d><e>STREET¹DEPANUM¹") + key + "</e>");
    };
    QCOMPARE(departmentOf(street), value(QByteArray::number(after)));
    QCOMPARE(departmentOf(neighbour), value("1"));
}

void tst_ServerRegisters::guardsRegistersByAccessLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("lowest"); // the lowest level allowed

    // Writes: customers from level 0, users from level 2, the other registers from level 1.
    // Every key here names no row, so nothing changes.
    const auto both = [](const char *name, const char16_t *request, int lowest) {
        for (int level = 0; level <= 2; ++level)
            QTest::addRow("%s, level %d", name, level) << level << w(request) << lowest;
    };
    both("delete a driver", u"<c>5</c><d>DEL_DRIV</d><e>999</e>", 1);
    both("delete a choice", u"<c>5</c><d>DEL_CHOICE</d><e>999</e>", 1);
    both("delete a user", u"<c>5</c><d>DEL_USER</d><e>999</e>", 2);
    both("delete a department", u"<c>5</c><d>DEL_DEPA</d><e>999</e>", 1);
    both("delete a group", u"<c>5</c><d>DEL_MGROUP</d><e>999</e>", 1);
    both("delete a customer", u"<c>5</c><d>DEL_CUST</d><e>999</e>", 0);
    // DELETERECORD on CUST is held to the same level as DEL_CUST.
    both("delete a customer by DELETERECORD", u"<c>5</c><d>DELETERECORD</d><e>CUST¹999</e>", 0);
    both("delete merchandise", u"<c>5</c><d>DEL_MERC</d><e>999</e>", 1);
    both("check a driver", u"<c>5</c><d>VALIDDRIV</d><e>0¹1¹A</e>", 1);
    both("check a choice", u"<c>5</c><d>VALIDCHOICE</d><e>0¹A</e>", 1);
    both("check a user", u"<c>5</c><d>VALIDUSER</d><e>0¹A¹A</e>", 2);
    both("check a department", u"<c>5</c><d>VALIDDEPA</d><e>0¹1¹A</e>", 1);
    both("check a group", u"<c>5</c><d>VALIDMGROUP</d><e>0¹A</e>", 1);
    both("check a customer", u"<c>5</c><d>VALIDCUST</d><e>0¹1</e>", 0);
    both("check merchandise", u"<c>5</c><d>VALIDMERC</d><e>0¹A¹A</e>", 1);
    // Both save commands for choice sets require level 1.
    both("save a choice set", u"<c>5</c><d>MERCCH1SAVE</d><e>999</e>", 1);
    both("save a choice set 2", u"<c>5</c><d>MERCCH2SAVE</d><e>999</e>", 1);
    // The postcodes 9998–9999 and department 0 are meant to match no street in the demo, so even
    // an allowed request leaves it unchanged.
    both("department of streets", u"<c>5</c><d>SETSTREETDEPA</d><e>0¹9998¹9999</e>", 1);
    // Reads: what order taking needs from level 0; the user register only for administrators.
    both("user register", u"<c>2</c><d>USER</d>", 2);
    both("user box", u"<c>3</c><d>USER</d>", 0);
    both("department picker", u"<c>2</c><d>DEPA</d>", 0);
    both("department box", u"<c>3</c><d>DEPA</d>", 0);
    both("driver box", u"<c>3</c><d>DRIV</d>", 0);
    both("group list", u"<c>2</c><d>MGROUP</d>", 0);
    both("customer search", u"<c>2</c><d>CUST</d><e>PER</e>", 0);
    both("street selector", u"<c>2</c><d>SRCHSTREET</d><e>STORGATA</e>", 0);
    both("department key", u"<c>5</c><d>GETDEPAKEY</d><e>1</e>", 0);
    // Order entry reads choices and choice sets, so both are open from level 0.
    both("choices of merchandise", u"<c>2</c><d>MERCCH1</d><e>1</e>", 0);
    both("choice set", u"<c>5</c><d>MERCCH2STR</d><e>1</e>", 0);
}

void tst_ServerRegisters::guardsRegistersByAccessLevel()
{
    QFETCH(int, level);
    QFETCH(QByteArray, request);
    QFETCH(int, lowest);
    // Level 0 is the order taker, 1 is m_utv and 2 is the administrator.
    const Login &login = level == 0 ? m_ord : level == 1 ? m_utv : m_adm;
    // Goes straight to m_demo instead of through ask(), so the tail of the chosen login is sent
    // instead of the administrator's.
    const QByteArray body = m_demo.ask("<a>" + request + login.tail());
    // Below the lowest level the answer must be exactly NoAccess. From that level on, a request
    // for key 999 may only answer with rows or "Posten finnes ikke.", never another message.
    if (level < lowest)
        QCOMPARE(body, NoAccess);
    else
        QVERIFY2(!body.contains("<4>") || body.contains("Posten finnes ikke."), body.constData());
}

// Builds the main function that runs the slots. The moc include is needed because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(tst_ServerRegisters)
#include "tst_ServerRegisters.moc"
