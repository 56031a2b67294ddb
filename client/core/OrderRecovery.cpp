/*
 * Turns an order value into a compact JSON recovery document and back, and manages the per-order
 * recovery files and their locks in one folder. Writer and Reader are both driven by the same
 * member lists, so orderObject and readOrder use the same keys in both directions.
 * ParseOrderRecovery checks the header (format, version, company, user) before it decodes the
 * order. ReadOrderRecoveryFile adds a size limit and requires the file name to match the decoded
 * send identity. OrderRecoveryKeeper keeps one QLockFile per claimed send identity in m_locks;
 * keep and forget claim the lock when it is not yet held, while setAside acts only on a lock
 * already held.
 */
#include "OrderRecovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace {

// The value every file is written with and every read demands; any other or missing "format" is
// reported as Damaged.
constexpr auto kFormatName = "BRXORDER";
// Prefix and suffix build each file name, and sendIds strips them off again to recover the
// identity.
constexpr auto kFilePrefix = "BRXORDER-";
constexpr auto kFileSuffix = ".rec";
// Far above any real order (a 50-line order is about 25 KB); a bigger file is not read at all.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// Every member of a line and of the order, by name, in one list each, so that writing and
// reading cannot drift apart. V is the value, const for writing.
template<typename V, typename F>
void eachLineMember(V &l, F &&f)
{
    // These names are the JSON keys: Reader demands every one, so renaming or adding a member
    // makes files written earlier read as Damaged.
    f("MercNo", l.MercNo);
    f("Size", l.Size);
    f("Name", l.Name);
    f("Price", l.Price);
    f("LineDisc", l.LineDisc);
    f("Qty", l.Qty);
    f("Sum", l.Sum);
    f("HalfTax", l.HalfTax);
    f("Discountable", l.Discountable);
    f("MGroupKey", l.MGroupKey);
    f("MercKey", l.MercKey);
    f("DayPrice", l.DayPrice);
    f("PromoPrice", l.PromoPrice);
    f("NightPrice", l.NightPrice);
    f("MorningPrice", l.MorningPrice);
    f("TakeoutPrice", l.TakeoutPrice);
}

template<typename V, typename F>
void eachOrderMember(V &v, F &&f)
{
    f("SendID", v.SendID);
    f("CompanyID", v.CompanyID);
    f("UserNo", v.UserNo);
    f("UserID", v.UserID);
    f("OrderCustKey", v.OrderCustKey);
    f("CustID", v.CustID);
    f("CustName", v.CustName);
    f("CustDelStreet", v.CustDelStreet);
    f("CustDelHouseNo", v.CustDelHouseNo);
    f("CustDelEntrance", v.CustDelEntrance);
    f("CustDelFloor", v.CustDelFloor);
    f("CustDelMapRef", v.CustDelMapRef);
    f("CustDelPostCode", v.CustDelPostCode);
    f("CustDelCity", v.CustDelCity);
    f("CustDelRemark1", v.CustDelRemark1);
    f("CustDelRemark2", v.CustDelRemark2);
    f("NewDelAdr", v.NewDelAdr);
    f("NewDelRemarks", v.NewDelRemarks);
    f("DelName", v.DelName);
    f("DelStreet", v.DelStreet);
    f("DelHouseNo", v.DelHouseNo);
    f("DelEntrance", v.DelEntrance);
    f("DelFloor", v.DelFloor);
    f("DelMapRef", v.DelMapRef);
    f("DelPostCode", v.DelPostCode);
    f("DelCity", v.DelCity);
    f("DelRemark1", v.DelRemark1);
    f("DelRemark2", v.DelRemark2);
    f("DelDepaKey", v.DelDepaKey);
    f("DelRef", v.DelRef);
    f("DelTel", v.DelTel);
    f("HasDepa", v.HasDepa);
    f("DepaKey", v.DepaKey);
    f("DepaText", v.DepaText);
    f("PayType", v.PayType);
    f("CCNo", v.CCNo);
    f("CCExp", v.CCExp);
    f("CCAut", v.CCAut);
    f("Takeout", v.Takeout);
    f("DrivChgTicked", v.DrivChgTicked);
    f("Additional", v.Additional);
    f("DiscPer", v.DiscPer);
    f("OrdRemark1", v.OrdRemark1);
    f("OrdRemark2", v.OrdRemark2);
    f("IsNight", v.IsNight);
    f("IsMorning", v.IsMorning);
    f("DefaultDrivChg", v.DefaultDrivChg);
    f("MercAmtF", v.MercAmtF);
    f("MercAmtH", v.MercAmtH);
    f("DiscAmt", v.DiscAmt);
    f("DrivChg", v.DrivChg);
    f("RoundAmt", v.RoundAmt);
    f("TotAmt", v.TotAmt);
    f("LineDiscUsed", v.LineDiscUsed);
    f("SentOrderKey", v.SentOrderKey);
}

// Puts each member into a JSON object.
struct Writer
{
    QJsonObject &object;
    template<typename T>
    void operator()(const char *name, const T &member) const
    {
        // QJsonValue has constructors for the QString, bool, double and int members these lists
        // pass.
        object.insert(QLatin1StringView(name), QJsonValue(member));
    }
};

// Takes each member from a JSON object; ok turns false at the first one missing, of the wrong
// type or not a finite number.
struct Reader
{
    const QJsonObject &object;
    bool &ok;
    template<typename T>
    void operator()(const char *name, T &member) const
    {
        const QJsonValue value = object.value(QLatin1StringView(name));
        // The branch is chosen at compile time by member type; a member of any other type fails
        // the static_assert in the int branch.
        if constexpr (std::is_same_v<T, QString>) {
            // Once ok is false it stays false, and later members are still visited but left
            // unassigned.
            ok = ok && value.isString();
            if (ok)
                member = value.toString();
        } else if constexpr (std::is_same_v<T, bool>) {
            ok = ok && value.isBool();
            if (ok)
                member = value.toBool();
        } else if constexpr (std::is_same_v<T, double>) {
            ok = ok && value.isDouble() && std::isfinite(value.toDouble());
            if (ok)
                member = value.toDouble();
        } else {
            static_assert(std::is_same_v<T, int>);
            // JSON numbers arrive as doubles, so an int must be finite, whole and within int's
            // range: 42.0 is accepted, while 2.5 and 3e9 are refused.
            const double d = value.toDouble();
            ok = ok && value.isDouble() && std::isfinite(d) && d == std::trunc(d)
                 && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max();
            if (ok)
                member = int(d);
        }
    }
};

// The order's own members come first, then its lines as an array of objects under "Lines".
QJsonObject orderObject(const OrderValue &value)
{
    QJsonObject order;
    eachOrderMember(value, Writer{order});
    QJsonArray lines;
    for (const OrderValueLine &line : value.Lines) {
        QJsonObject l;
        eachLineMember(line, Writer{l});
        lines.append(l);
    }
    order.insert("Lines"_L1, lines);
    return order;
}

// Fills value in place; on false it may be partly filled, and ParseOrderRecovery then discards it.
bool readOrder(const QJsonObject &order, OrderValue &value)
{
    bool ok = true;
    eachOrderMember(value, Reader{order, ok});
    const QJsonValue lines = order.value("Lines"_L1);
    if (!ok || !lines.isArray())
        return false;
    const QJsonArray array = lines.toArray();
    value.Lines.reserve(array.size());
    for (const QJsonValue &l : array) {
        if (!l.isObject())
            return false;
        OrderValueLine line;
        // Each line uses the same ok flag, so the first bad member in any line stops the whole
        // read.
        eachLineMember(line, Reader{l.toObject(), ok});
        if (!ok)
            return false;
        value.Lines.append(line);
    }
    return true;
}

// fromString accepts forms other than the one written, such as braced text. Requiring the round
// trip back to lowercase brace-less text to equal the input, and refusing the null QUuid, leaves
// exactly one spelling per identity.
bool isSendId(const QString &text)
{
    const QUuid id = QUuid::fromString(text);
    return !id.isNull() && id.toString(QUuid::WithoutBraces) == text;
}

} // namespace

// Company and user are repeated in the header so that a parser can reject a foreign file without
// decoding the order.
QByteArray OrderRecoveryBytes(const OrderValue &value, const QDateTime &savedAt)
{
    QJsonObject root;
    root.insert("format"_L1, QLatin1StringView(kFormatName));
    root.insert("version"_L1, kOrderRecoveryVersion);
    root.insert("companyId"_L1, value.CompanyID);
    root.insert("userId"_L1, value.UserID);
    root.insert("savedAt"_L1, savedAt.toString(Qt::ISODateWithMs));
    root.insert("order"_L1, orderObject(value));
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

OrderRecoveryRead
ParseOrderRecovery(QByteArrayView bytes, const QString &companyId, const QString &userId)
{
    // problem starts as Damaged, so every early return below that leaves it unset reports Damaged.
    OrderRecoveryRead result;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return result;
    const QJsonObject root = document.object();
    const QJsonValue format = root.value("format"_L1);
    const QJsonValue version = root.value("version"_L1);
    // A missing format reads as an empty string, which fails the comparison just as a wrong one
    // does.
    if (format.toString() != QLatin1StringView(kFormatName) || !version.isDouble())
        return result;
    // The version comes first: another version may keep its company and user elsewhere.
    if (version.toDouble() != kOrderRecoveryVersion) {
        result.problem = RecoveryProblem::OtherVersion;
        return result;
    }
    const QJsonValue company = root.value("companyId"_L1);
    const QJsonValue user = root.value("userId"_L1);
    const QJsonValue order = root.value("order"_L1);
    if (!company.isString() || !user.isString() || !order.isObject())
        return result;
    if (company.toString() != companyId) {
        result.problem = RecoveryProblem::OtherCompany;
        return result;
    }
    if (user.toString() != userId) {
        result.problem = RecoveryProblem::OtherUser;
        return result;
    }
    // A missing or malformed savedAt gives an invalid QDateTime, and the file counts as Damaged.
    const QDateTime savedAt
        = QDateTime::fromString(root.value("savedAt"_L1).toString(), Qt::ISODateWithMs);
    OrderValue value;
    // The header and the value must agree on who took the order.
    if (!savedAt.isValid() || !readOrder(order.toObject(), value) || value.CompanyID != companyId
        || value.UserID != userId)
        return result;
    result.problem = RecoveryProblem::None;
    result.value = std::move(value);
    result.savedAt = savedAt;
    return result;
}

QString OrderRecoveryFileName(const QString &sendId)
{
    if (!isSendId(sendId))
        return {};
    return QLatin1StringView(kFilePrefix) + sendId + QLatin1StringView(kFileSuffix);
}

// QSaveFile writes to a temporary file. Returning before commit discards that file, so an earlier
// recovery file stays whole.
bool WriteOrderRecoveryFile(const QString &path, const OrderValue &value, const QDateTime &savedAt)
{
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile file(path);
    // A new file starts with the umask's permissions: close it up before any content goes in.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(ownerOnly))
        return false;
    const QByteArray bytes = OrderRecoveryBytes(value, savedAt);
    // A short write returns false without committing.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

OrderRecoveryRead
ReadOrderRecoveryFile(const QString &path, const QString &companyId, const QString &userId)
{
    OrderRecoveryRead result;
    // Failures of the file checks below report Unreadable; once the bytes are parsed, the parse
    // result replaces this value.
    result.problem = RecoveryProblem::Unreadable;
    const QFileInfo info(path);
    QFile file(path);
    // The size is checked before opening, and read is capped at the same limit in case the file
    // grows in between.
    if (!info.isFile() || info.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly))
        return result;
    result = ParseOrderRecovery(file.read(kMaxFileSize), companyId, userId);
    if (result.usable() && OrderRecoveryFileName(result.value.SendID) != info.fileName())
        result = {};
    return result;
}

OrderRecoveryKeeper::OrderRecoveryKeeper(QString folder)
    : m_folder(std::move(folder))
{
    // An empty folder is left empty, so paths are relative to the current directory.
    if (!m_folder.isEmpty() && !m_folder.endsWith(u'/'))
        m_folder += u'/';
}

OrderRecoveryKeeper::~OrderRecoveryKeeper() = default;

QString OrderRecoveryKeeper::pathOf(const QString &sendId) const
{
    const QString name = OrderRecoveryFileName(sendId);
    // An empty path for a text that is not a send identity; claim relies on this to refuse it.
    return name.isEmpty() ? QString() : m_folder + name;
}

bool OrderRecoveryKeeper::keep(const OrderValue &value, const QDateTime &savedAt)
{
    // If the lock is already held the file is written directly; otherwise the lock must be claimed
    // first, and failing to claim writes nothing.
    if (!holds(value.SendID) && !claim(value.SendID))
        return false;
    return WriteOrderRecoveryFile(pathOf(value.SendID), value, savedAt);
}

void OrderRecoveryKeeper::forget(const QString &sendId)
{
    // A failed claim means another instance holds the order, so neither its file nor its lock is
    // touched.
    if (!holds(sendId) && !claim(sendId))
        return;
    // The file goes first: a lock without a file is harmless, a file without a lock is offered.
    QFile::remove(pathOf(sendId));
    release(sendId);
}

void OrderRecoveryKeeper::release(const QString &sendId)
{
    m_locks.erase(sendId); // QLockFile's destructor unlocks and removes the lock file
}

void OrderRecoveryKeeper::releaseAll()
{
    m_locks.clear();
}

bool OrderRecoveryKeeper::holds(const QString &sendId) const
{
    return m_locks.contains(sendId);
}

QStringList OrderRecoveryKeeper::sendIds() const
{
    const QString prefix = QLatin1StringView(kFilePrefix);
    const QString suffix = QLatin1StringView(kFileSuffix);
    // Hidden and system entries are listed too. QDir::Time sorts newest first, so Reversed gives
    // the oldest first. The pattern matches only names ending in the suffix, so ".lock" and ".bad"
    // files are not listed.
    const QFileInfoList entries = QDir(m_folder).entryInfoList(
        {prefix + u'*' + suffix},
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
        QDir::Time | QDir::Reversed);
    QStringList ids;
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        // For "BRXORDER-x.rec" the middle is "x", which isSendId drops.
        const QString id = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
        if (isSendId(id))
            ids << id;
    }
    return ids;
}

bool OrderRecoveryKeeper::claim(const QString &sendId)
{
    const QString path = pathOf(sendId);
    if (path.isEmpty())
        return false;
    // The lock sits beside the recovery file, named after it with ".lock" appended.
    auto lock = std::make_unique<QLockFile>(path + u".lock"_s);
    // Only a lock whose process is gone is stale: an order may stay on screen for hours, so the
    // age of a lock says nothing.
    lock->setStaleLockTime(0);
    // A zero timeout makes this a single attempt with no waiting.
    if (!lock->tryLock(0))
        return false;
    m_locks[sendId] = std::move(lock);
    return true;
}

bool OrderRecoveryKeeper::setAside(const QString &sendId)
{
    if (!holds(sendId))
        return false;
    const QString path = pathOf(sendId);
    const QString bad = path + u".bad"_s;
    // Only the latest damaged file is kept for a look by hand.
    if (!QDir().remove(bad))
        QDir(bad).removeRecursively();
    const bool renamed = QDir().rename(path, bad);
    // The lock is released whether or not the rename succeeded; on failure the file stays under
    // its own name, unlocked.
    release(sendId);
    return renamed;
}
