/*
 * Tests the recovery file that holds an order being taken. Values are written through an
 * OrderRecoveryKeeper or WriteOrderRecoveryFile and read back through ReadOrderRecoveryFile or
 * ParseOrderRecovery, always with company kCompany and user kUser. Each read is expected to give
 * back the whole value or a RecoveryProblem. Bad content is built by changing the JSON of a good
 * file, or its raw text where a JSON object cannot hold the change. Keepers that share one
 * temporary folder show how the lock beside each file decides which keeper may write, claim,
 * forget or set aside an order.
 */
#include "core/OrderRecovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Registering these types lets QTest::addColumn and QFETCH carry them as data columns.
Q_DECLARE_METATYPE(OrderValue)
Q_DECLARE_METATYPE(RecoveryProblem)

namespace {

// Every read below passes these two, so a value must carry the same company and user to come back
// with no problem.
const QString kCompany = u"3018"_s;
const QString kUser = u"KARI"_s;
// The 250 milliseconds show whether the save time survives to the millisecond, because roundTrip
// compares it exactly.
const QDateTime kSavedAt(QDate(2026, 12, 7), QTime(10, 30, 15, 250));

// Text with what JSON must escape and what Windows-1252 would not hold.
QString awkward(const QString &base, int i)
{
    // For example, awkward(u"Pizza"_s, 3) gives the base followed by the Norwegian letters, a
    // backslash, "3" in double quotes, a tab, a slash and the euro sign.
    return base + u" æøå ÆØÅ \\ \"%1\" \t/ €"_s.arg(i);
}

// Every member set to something other than its default, and distinct values so that a member
// read into the wrong place shows.
OrderValue fullValue(int lineCount)
{
    // The SendID is the same fixed identity on every call, so fullValue(0) and fullValue(2) name
    // the same recovery file.
    OrderValue v;
    v.SendID = u"0f8fad5b-d9cb-469f-a165-70867728950e"_s;
    v.CompanyID = kCompany;
    v.UserNo = 17;
    v.UserID = kUser;
    v.OrderCustKey = 4711;
    v.CustID = u"22334455"_s;
    v.CustName = u"Kåre Ødegård"_s;
    v.CustDelStreet = awkward(u"Storgata"_s, 1);
    v.CustDelHouseNo = u"12B"_s;
    v.CustDelEntrance = u"A"_s;
    v.CustDelFloor = u"3. etg"_s;
    v.CustDelMapRef = u"K7"_s;
    v.CustDelPostCode = u"0150"_s;
    v.CustDelCity = u"OSLO"_s;
    v.CustDelRemark1 = awkward(u"Ring på"_s, 2);
    v.CustDelRemark2 = u"C:\\vei\\"_s;
    v.NewDelAdr = true;
    v.NewDelRemarks = true;
    v.DelName = u"Åse"_s;
    v.DelStreet = u"Bøgata"_s;
    v.DelHouseNo = u"1"_s;
    v.DelEntrance = u"B"_s;
    v.DelFloor = u"1"_s;
    v.DelMapRef = u"L2"_s;
    v.DelPostCode = u"0655"_s;
    v.DelCity = u"OSLO"_s;
    v.DelRemark1 = u"Bakdør"_s;
    v.DelRemark2 = u"Hund"_s;
    v.DelDepaKey = 15;
    v.DelRef = u"Per"_s;
    v.DelTel = u"22334466"_s;
    v.HasDepa = true;
    v.DepaKey = 14;
    v.DepaText = u"SENTRUM"_s;
    v.PayType = 2;
    v.CCNo = u"4925000000000004"_s;
    v.CCExp = u"12/29"_s;
    v.CCAut = u"123456"_s;
    v.Takeout = true;
    v.DrivChgTicked = true;
    v.Additional = true;
    v.DiscPer = 12.5;
    v.OrdRemark1 = u"Uten løk"_s;
    v.OrdRemark2 = u"Ekstra ost"_s;
    v.IsNight = true;
    v.IsMorning = true;
    v.DefaultDrivChg = 49;
    v.MercAmtF = 1234.56;
    v.MercAmtH = 78.9;
    v.DiscAmt = 0.1;
    v.DrivChg = 59;
    v.RoundAmt = -0.44;
    v.TotAmt = 456.75;
    v.LineDiscUsed = true;
    v.SentOrderKey = 99881;
    // i % 2 and i % 3 change from one line to the next, and so do the prices, which are offset by
    // i. Neighbouring lines never match, and a line read into another line's place fails the
    // comparison.
    for (int i = 0; i < lineCount; ++i) {
        OrderValueLine l;
        l.MercNo = QString::number(100 + i);
        l.Size = i % 2 ? u"S"_s : u"M"_s;
        l.Name = awkward(u"Pizza"_s, i);
        l.Price = 99.9 + i;
        l.LineDisc = i % 10;
        l.Qty = 1 + i % 3;
        l.Sum = (99.9 + i) * 0.7;
        l.HalfTax = i % 2;
        l.Discountable = i % 3;
        l.MGroupKey = 7 + i;
        l.MercKey = 300 + i;
        l.DayPrice = 101.1 + i;
        l.PromoPrice = 89.01 + i;
        l.NightPrice = 120.3 + i;
        l.MorningPrice = 79.5 + i;
        l.TakeoutPrice = 95.25 + i;
        v.Lines << l;
    }
    v.Lines << OrderValueLine{}; // the entry line
    return v;
}

QJsonObject goodObject()
{
    // The good file of fullValue(2), which has two lines plus the entry line, as a JSON object
    // that the helpers below can edit.
    return QJsonDocument::fromJson(OrderRecoveryBytes(fullValue(2), kSavedAt)).object();
}

QByteArray changed(const std::function<void(QJsonObject &root, QJsonObject &order)> &change)
{
    QJsonObject root = goodObject();
    // toObject gives a separate copy, so changes to order reach the root only through the insert
    // further down.
    QJsonObject order = root.value("order"_L1).toObject();
    change(root, order);
    if (!order.isEmpty()) // emptied: the order is meant to be left out
        root.insert("order"_L1, order);
    // Compact output, as a changed file would appear on disk, is handed straight to the parser.
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

QByteArray lineChanged(const std::function<void(QJsonObject &line)> &change)
{
    return changed([&](QJsonObject &, QJsonObject &order) {
        // Only the first line of the order is edited, and the array is put back into the order so
        // that the change reaches the root.
        QJsonArray lines = order.value("Lines"_L1).toArray();
        QJsonObject line = lines.at(0).toObject();
        change(line);
        lines.replace(0, line);
        order.insert("Lines"_L1, lines);
    });
}

// The good content with one literal piece of text replaced, for what JSON objects cannot hold.
QByteArray replaced(const QByteArray &from, const QByteArray &to)
{
    QByteArray bytes = OrderRecoveryBytes(fullValue(2), kSavedAt);
    // Guards that the searched text appears exactly once in what OrderRecoveryBytes writes, so the
    // replacement hits the one intended member and no other.
    Q_ASSERT(bytes.count(from) == 1);
    return bytes.replace(from, to);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Succeeds only when the file opens and every byte is written; empty bytes still create an
    // empty file, which the "empty file" case relies on.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The recovery file of an order being taken: the value comes back whole, anything else is
// refused with its reason, and instances sharing a folder keep off each other's orders.
class tst_OrderRecovery : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void badContent_data();
    void badContent();
    void badFiles_data();
    void badFiles();
    void ownerOnly_data();
    void ownerOnly();
    void fileName_data();
    void fileName();
    void twoInstances();
    void staleLockTakenOver();
    void setAside();
    void listsOnlyRecoveryFiles();
};

void tst_OrderRecovery::roundTrip_data()
{
    QTest::addColumn<OrderValue>("value");
    QTest::newRow("every member, 50 lines") << fullValue(50);
    // Even an otherwise empty value needs a well-formed send identity for its file name, and the
    // test company and user so that the read is not refused as another's.
    OrderValue empty;
    empty.SendID = NewSendID();
    empty.CompanyID = kCompany;
    empty.UserID = kUser;
    QTest::newRow("empty values, no lines") << empty;
    empty.Lines << OrderValueLine{};
    QTest::newRow("only the entry line") << empty;
}

void tst_OrderRecovery::roundTrip()
{
    QFETCH(OrderValue, value);
    QTemporaryDir dir;
    OrderRecoveryKeeper keeper(dir.path());
    // keep writes to the path given by pathOf for the value's SendID, which the read on the next
    // line uses.
    QVERIFY(keeper.keep(value, kSavedAt));
    const OrderRecoveryRead read = ReadOrderRecoveryFile(keeper.pathOf(value.SendID), kCompany, kUser);
    QCOMPARE(read.problem, RecoveryProblem::None);
    QCOMPARE(read.savedAt, kSavedAt);
    QCOMPARE(read.value.Lines.size(), value.Lines.size());
    // Lines are compared one at a time first, so a failure names the index of the first line that
    // differs before the whole value is compared.
    for (qsizetype i = 0; i < value.Lines.size(); ++i)
        QVERIFY2(read.value.Lines.at(i) == value.Lines.at(i), qPrintable(QString::number(i)));
    QVERIFY(read.value == value);

    // Keeping again replaces the file with the new state.
    value.Lines.resize(value.Lines.size() / 2);
    value.CustName = u"Ola"_s;
    value.TotAmt = 1;
    // The lines were halved (51 to 25 in the 50-line row, 1 to 0 in the entry-line row) and two
    // members changed. The new save time that comes back shows the file was replaced, not left as
    // it was.
    QVERIFY(keeper.keep(value, kSavedAt.addSecs(5)));
    const OrderRecoveryRead again
        = ReadOrderRecoveryFile(keeper.pathOf(value.SendID), kCompany, kUser);
    QVERIFY(again.value == value);
    QCOMPARE(again.savedAt, kSavedAt.addSecs(5));
}

void tst_OrderRecovery::badContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<RecoveryProblem>("problem");
    using P = RecoveryProblem;
    const QByteArray good = OrderRecoveryBytes(fullValue(2), kSavedAt);

    // The unchanged file is the control: it must parse with no problem and give back fullValue(2).
    QTest::newRow("good") << good << P::None;
    QTest::newRow("empty") << QByteArray() << P::Damaged;
    // Cutting the text anywhere, even just its closing byte, makes it Damaged and never yields a
    // partial value.
    QTest::newRow("truncated") << good.first(good.size() / 2) << P::Damaged;
    QTest::newRow("last byte missing") << good.chopped(1) << P::Damaged;
    QTest::newRow("not JSON") << "BRXORDER 1 3018 KARI"_ba << P::Damaged;
    // The length is given explicitly because the literal starts with a NUL byte, which would
    // otherwise end it at zero bytes.
    QTest::newRow("binary") << QByteArray("\0\xff\xfe{", 4) << P::Damaged;
    QTest::newRow("array") << "[1,2,3]"_ba << P::Damaged;
    QTest::newRow("empty object") << "{}"_ba << P::Damaged;
    QTest::newRow("another format")
        << changed([](QJsonObject &r, QJsonObject &) { r.insert("format"_L1, "OTHER"_L1); })
        << P::Damaged;
    // A version number one below or one above the current one is told apart from damage, while a
    // version written as text or left out is Damaged.
    QTest::newRow("version 0") << changed([](QJsonObject &r, QJsonObject &) {
        r.insert("version"_L1, kOrderRecoveryVersion - 1);
    }) << P::OtherVersion;
    QTest::newRow("version + 1") << changed([](QJsonObject &r, QJsonObject &) {
        r.insert("version"_L1, kOrderRecoveryVersion + 1);
    }) << P::OtherVersion;
    QTest::newRow("version as text")
        << changed([](QJsonObject &r, QJsonObject &) { r.insert("version"_L1, "1"_L1); })
        << P::Damaged;
    QTest::newRow("version missing")
        << changed([](QJsonObject &r, QJsonObject &) { r.remove("version"_L1); }) << P::Damaged;
    // Both the header and the order's own CompanyID are changed so that they agree. When they
    // disagree the file is Damaged, as the user row further on shows.
    QTest::newRow("other company") << changed([](QJsonObject &r, QJsonObject &o) {
        r.insert("companyId"_L1, "3014"_L1);
        o.insert("CompanyID"_L1, "3014"_L1);
    }) << P::OtherCompany;
    QTest::newRow("other user") << changed([](QJsonObject &r, QJsonObject &o) {
        r.insert("userId"_L1, "OLA"_L1);
        o.insert("UserID"_L1, "OLA"_L1);
    }) << P::OtherUser;
    // Only the order's UserID is changed, so the header still names the test user, and the
    // mismatch counts as damage rather than another user's file.
    QTest::newRow("header and value disagree on the user")
        << changed([](QJsonObject &, QJsonObject &o) { o.insert("UserID"_L1, "OLA"_L1); })
        << P::Damaged;
    QTest::newRow("company missing")
        << changed([](QJsonObject &r, QJsonObject &) { r.remove("companyId"_L1); }) << P::Damaged;
    QTest::newRow("save time missing")
        << changed([](QJsonObject &r, QJsonObject &) { r.remove("savedAt"_L1); }) << P::Damaged;
    QTest::newRow("save time not a time")
        << changed([](QJsonObject &r, QJsonObject &) { r.insert("savedAt"_L1, "i går"_L1); })
        << P::Damaged;
    // Emptying o stops changed() from putting the order back, so the file has no "order" member at
    // all.
    QTest::newRow("order missing") << changed([](QJsonObject &r, QJsonObject &o) {
        r.remove("order"_L1);
        o = {};
    }) << P::Damaged;
    QTest::newRow("member missing")
        << changed([](QJsonObject &, QJsonObject &o) { o.remove("SentOrderKey"_L1); })
        << P::Damaged;
    // Each member must have its own JSON type: text, number and flag are never converted into one
    // another, and a null counts as no number.
    QTest::newRow("text as number")
        << changed([](QJsonObject &, QJsonObject &o) { o.insert("CustName"_L1, 12); })
        << P::Damaged;
    QTest::newRow("number as text")
        << changed([](QJsonObject &, QJsonObject &o) { o.insert("TotAmt"_L1, "456.75"_L1); })
        << P::Damaged;
    QTest::newRow("flag as number")
        << changed([](QJsonObject &, QJsonObject &o) { o.insert("Takeout"_L1, 1); }) << P::Damaged;
    QTest::newRow("number as null")
        << changed([](QJsonObject &, QJsonObject &o) { o.insert("DiscPer"_L1, QJsonValue()); })
        << P::Damaged;
    // An int member must hold a whole number inside int range: 2.5 is not whole, and 1e12 is above
    // 2147483647.
    QTest::newRow("payment type not whole")
        << changed([](QJsonObject &, QJsonObject &o) { o.insert("PayType"_L1, 2.5); })
        << P::Damaged;
    QTest::newRow("payment type beyond int")
        << changed([](QJsonObject &, QJsonObject &o) { o.insert("PayType"_L1, 1e12); })
        << P::Damaged;
    QTest::newRow("lines not a list")
        << changed([](QJsonObject &, QJsonObject &o) { o.insert("Lines"_L1, "none"_L1); })
        << P::Damaged;
    QTest::newRow("line not an object")
        << changed([](QJsonObject &, QJsonObject &o) { o.insert("Lines"_L1, QJsonArray{1}); })
        << P::Damaged;
    // Lines are held to the same rules as the order's own members, here for one missing member and
    // one price written as text with a comma.
    QTest::newRow("line member missing")
        << lineChanged([](QJsonObject &l) { l.remove("Qty"_L1); }) << P::Damaged;
    QTest::newRow("line price as text")
        << lineChanged([](QJsonObject &l) { l.insert("Price"_L1, "99,9"_L1); }) << P::Damaged;
    // These numbers cannot be stored in a QJsonObject: 1e999 and -1e400 lie beyond the range of a
    // double, and NaN and Infinity are not JSON. The raw text is therefore edited.
    QTest::newRow("huge number") << replaced("\"TotAmt\":456.75", "\"TotAmt\":1e999") << P::Damaged;
    QTest::newRow("huge negative number")
        << replaced("\"TotAmt\":456.75", "\"TotAmt\":-1e400") << P::Damaged;
    QTest::newRow("NaN") << replaced("\"TotAmt\":456.75", "\"TotAmt\":NaN") << P::Damaged;
    QTest::newRow("Infinity") << replaced("\"TotAmt\":456.75", "\"TotAmt\":Infinity") << P::Damaged;
}

void tst_OrderRecovery::badContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(RecoveryProblem, problem);
    // Parses the bytes directly, with no file involved, against the test company and user.
    const OrderRecoveryRead read = ParseOrderRecovery(bytes, kCompany, kUser);
    QCOMPARE(read.problem, problem);
    // The value is checked only when no problem is expected, because a refused read promises no
    // value.
    if (problem == RecoveryProblem::None)
        QVERIFY(read.value == fullValue(2));
}

void tst_OrderRecovery::badFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<RecoveryProblem>("problem");
    // A present but empty file is Damaged, while a file that cannot be read at all is Unreadable.
    QTest::newRow("empty file") << u"empty"_s << RecoveryProblem::Damaged;
    QTest::newRow("folder in its place") << u"folder"_s << RecoveryProblem::Unreadable;
    QTest::newRow("no read permission") << u"unreadable"_s << RecoveryProblem::Unreadable;
    QTest::newRow("another order's content") << u"renamed"_s << RecoveryProblem::Damaged;
    QTest::newRow("good") << u"good"_s << RecoveryProblem::None;
}

void tst_OrderRecovery::badFiles()
{
    QFETCH(QString, kind);
    QFETCH(RecoveryProblem, problem);
    QTemporaryDir dir;
    const OrderValue value = fullValue(3);
    // Every kind uses the file name of value.SendID, so only the way the file is set up differs
    // between rows.
    const QString path = dir.filePath(OrderRecoveryFileName(value.SendID));
    if (kind == u"empty") {
        QVERIFY(writeAll(path, {}));
    } else if (kind == u"folder") {
        // A folder with exactly the recovery file's name stands where the file would be.
        QVERIFY(QDir(dir.path()).mkdir(QFileInfo(path).fileName()));
    } else if (kind == u"unreadable") {
        if (::geteuid() == 0)
            QSKIP("root reads files without read permission");
        QVERIFY(WriteOrderRecoveryFile(path, value, kSavedAt));
        // The owner can still write the file but can no longer read it.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    } else if (kind == u"renamed") {
        // The content is complete and valid except for its SendID, which no longer matches the
        // file name. Being Damaged shows the reader checks the identity inside against the name.
        OrderValue other = value;
        other.SendID = NewSendID();
        QVERIFY(WriteOrderRecoveryFile(path, other, kSavedAt));
    } else {
        QVERIFY(WriteOrderRecoveryFile(path, value, kSavedAt));
    }
    // The reader is given the path alone, plus the company and user.
    QCOMPARE(ReadOrderRecoveryFile(path, kCompany, kUser).problem, problem);
}

void tst_OrderRecovery::ownerOnly_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new file") << false;
    QTest::newRow("replacing a world-readable file") << true;
}

void tst_OrderRecovery::ownerOnly()
{
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const OrderValue value = fullValue(1);
    const QString path = dir.filePath(OrderRecoveryFileName(value.SendID));
    // The existing file is left open to everyone with mode 0666, so the test can see whether the
    // writer resets the mode or keeps the old one.
    if (existing) {
        QVERIFY(writeAll(path, "{}"));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
    }
    // With no umask a new file would be readable and writable by everyone.
    const mode_t oldMask = ::umask(0);
    // The mask is restored before any QVERIFY runs, so a failing check cannot return and leave the
    // process mask at 0 for the tests that follow.
    const bool written = WriteOrderRecoveryFile(path, value, kSavedAt);
    ::umask(oldMask);
    QVERIFY(written);
    struct stat st = {};
    QVERIFY(::stat(QFile::encodeName(path).constData(), &st) == 0);
    // Only the permission bits are compared: read and write for the owner, nothing for group or
    // others, whether the file was new or replaced.
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
}

void tst_OrderRecovery::fileName_data()
{
    QTest::addColumn<QString>("sendId");
    QTest::addColumn<QString>("name");
    const QString id = u"0f8fad5b-d9cb-469f-a165-70867728950e"_s;
    // Only the lower-case, hyphenated identity without braces gives a name, which is "BRXORDER-",
    // the identity, then ".rec".
    QTest::newRow("send identity") << id << u"BRXORDER-"_s + id + u".rec"_s;
    // An empty expected name means no file name is given for that identity.
    QTest::newRow("with braces") << u"{"_s + id + u"}"_s << QString();
    QTest::newRow("upper case") << id.toUpper() << QString();
    // A path with separators gives no name at all, so it can never become a file name inside the
    // folder.
    QTest::newRow("a path") << u"../../etc/passwd"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_OrderRecovery::fileName()
{
    QFETCH(QString, sendId);
    QFETCH(QString, name);
    // The name is checked first, then whether keep can write under it.
    QCOMPARE(OrderRecoveryFileName(sendId), name);
    QTemporaryDir dir;
    OrderRecoveryKeeper keeper(dir.path());
    OrderValue value = fullValue(0);
    value.SendID = sendId;
    // keep succeeds exactly when the identity gives a file name, and fails otherwise.
    QCOMPARE(keeper.keep(value, kSavedAt), !name.isEmpty());
}

void tst_OrderRecovery::twoInstances()
{
    QTemporaryDir dir;
    // Both keepers share one folder, just as two running instances would.
    OrderRecoveryKeeper first(dir.path());
    OrderRecoveryKeeper second(dir.path());
    OrderValue value = fullValue(2);
    const QString path = first.pathOf(value.SendID);
    QVERIFY(first.keep(value, kSavedAt));
    // Keeping an order also holds a lock file beside it, named with ".lock" added.
    QVERIFY(QFileInfo::exists(path + u".lock"_s));

    // The second instance sees the file but can neither take, write nor delete it.
    QCOMPARE(second.sendIds(), QStringList{value.SendID});
    QVERIFY(!second.claim(value.SendID));
    // fullValue(0) has the same SendID, so this write would land on the first keeper's file and is
    // refused.
    QVERIFY(!second.keep(fullValue(0), kSavedAt));
    // forget returns nothing, so the checks that follow show it left the file in place.
    second.forget(value.SendID);
    QVERIFY(!second.setAside(value.SendID));
    QVERIFY(QFileInfo::exists(path));
    // The file still holds the first keeper's value, so none of the second keeper's attempts
    // changed it.
    QVERIFY(ReadOrderRecoveryFile(path, kCompany, kUser).value == value);

    // An order may stay on screen for hours: an old lock of a live instance is still its lock.
    QFile lock(path + u".lock"_s);
    QVERIFY(lock.open(QIODevice::ReadWrite));
    // The lock is opened only so its modification time can be set three hours back.
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3 * 3600),
                             QFileDevice::FileModificationTime));
    lock.close();
    QVERIFY(!second.claim(value.SendID));

    // The first keeps writing under its lock; once it lets go the second may take the order up.
    value.TotAmt = 9;
    QVERIFY(first.keep(value, kSavedAt));
    // Releasing drops the lock but keeps the file, so another keeper can take up the order.
    first.release(value.SendID);
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(path + u".lock"_s));
    QVERIFY(second.claim(value.SendID));
    // Once the second keeper holds the order, the first is refused in turn.
    QVERIFY(!first.claim(value.SendID));

    // Forgetting removes the file and the lock.
    second.forget(value.SendID);
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(path + u".lock"_s));
    // With file and lock both gone the identity is free again, and claiming it needs no file to
    // exist.
    QVERIFY(first.claim(value.SendID));
}

void tst_OrderRecovery::staleLockTakenOver()
{
    QTemporaryDir dir;
    OrderRecoveryKeeper keeper(dir.path());
    const OrderValue value = fullValue(1);
    const QString path = keeper.pathOf(value.SendID);
    // The file is written directly, without a keeper, so no lock is held by this process.
    QVERIFY(WriteOrderRecoveryFile(path, value, kSavedAt));
    // The lock a killed instance leaves: its process number (one no process can have), program
    // and machine, as QLockFile writes them.
    const QByteArray lock = "2147483647\n" + QCoreApplication::applicationName().toUtf8() + '\n'
                            + QSysInfo::machineHostName().toUtf8() + '\n';
    // Program and machine name match this process, so only the process number shows the lock's
    // owner is gone.
    QVERIFY(writeAll(path + u".lock"_s, lock));
    // The dead owner's lock is taken over and the claim succeeds.
    QVERIFY(keeper.claim(value.SendID));
    // Forgetting then removes the recovery file and the lock that was taken over.
    keeper.forget(value.SendID);
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(path + u".lock"_s));
}

void tst_OrderRecovery::setAside()
{
    QTemporaryDir dir;
    OrderRecoveryKeeper keeper(dir.path());
    const OrderValue value = fullValue(1);
    const QString path = keeper.pathOf(value.SendID);
    // A keeper can set aside only an order it holds.
    QVERIFY(!keeper.setAside(value.SendID)); // not claimed
    // An older set-aside copy already exists, to show what happens when the name ".bad" is taken.
    QVERIFY(writeAll(path + u".bad"_s, "older"));
    QVERIFY(writeAll(path, "damaged"));
    QVERIFY(keeper.claim(value.SendID));
    // Setting aside moves the file to the name with ".bad" added and gives up the order and its
    // lock.
    QVERIFY(keeper.setAside(value.SendID));
    QVERIFY(!keeper.holds(value.SendID));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(path + u".lock"_s));
    // The older set-aside file was replaced by the damaged content.
    QCOMPARE(readAll(path + u".bad"_s), "damaged"_ba);
    // The set-aside file is not listed as an order to recover.
    QCOMPARE(keeper.sendIds(), QStringList());
}

void tst_OrderRecovery::listsOnlyRecoveryFiles()
{
    QTemporaryDir dir;
    OrderRecoveryKeeper keeper(dir.path());
    const QString older = NewSendID();
    const QString newer = NewSendID();
    const QString base = dir.path() + u'/';
    // The newer file is written first, so the order of writing cannot explain the listed order.
    QVERIFY(writeAll(base + OrderRecoveryFileName(newer), "{}"));
    QVERIFY(writeAll(base + OrderRecoveryFileName(older), "{}"));
    QFile olderFile(base + OrderRecoveryFileName(older));
    QVERIFY(olderFile.open(QIODevice::ReadWrite));
    // Setting the older file back one day makes it the oldest by modification time.
    QVERIFY(olderFile.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                  QFileDevice::FileModificationTime));
    olderFile.close();
    // Not listed: a name that is not a send identity, a set-aside ".bad" file and an unrelated
    // file.
    QVERIFY(writeAll(base + u"BRXORDER-not-an-identity.rec"_s, "{}"));
    QVERIFY(writeAll(base + OrderRecoveryFileName(NewSendID()) + u".bad"_s, "{}"));
    QVERIFY(writeAll(base + u"QNS_C.LOG"_s, ""));
    // Files are listed oldest first by modification time. Their "{}" content, which would read as
    // Damaged, does not stop them from being listed.
    QCOMPARE(keeper.sendIds(), (QStringList{older, newer}));
}

// Runs with a core application and no GUI; the application name used in the stale lock text comes
// from it.
QTEST_GUILESS_MAIN(tst_OrderRecovery)
#include "tst_OrderRecovery.moc"
