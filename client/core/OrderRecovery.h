#pragma once

#include "core/OrderValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class QLockFile;

// The recovery file of an order being taken: the order window writes the whole order to a file
// in the program folder after every change and removes it once the order is sent or cancelled,
// so that the order of a program that was killed can be taken up again at the next start.
//
// The file is JSON, owner-only, one file per order named by its send identity:
//   BRXORDER-<send identity>.rec
//   {"format": "BRXORDER", "version": 1, "companyId": ..., "userId": ..., "savedAt": ISO time,
//    "order": {every member of OrderValue by its name, "Lines": [{every member of a line}]}}
// The instance that has the order on screen holds "<file>.lock" (a QLockFile) for as long as the
// order is there, so that another instance in the same folder leaves it alone.

inline constexpr int kOrderRecoveryVersion = 1;

// Why a recovery file cannot be used, or None when it can.
enum class RecoveryProblem {
    None,
    Unreadable,   // not a readable file (a folder, no permission, too big)
    Damaged,      // not JSON, fields missing or of the wrong type, numbers not finite
    OtherVersion, // written by a program with another format version
    OtherCompany, // taken under another company
    OtherUser,    // taken by another user of this company
};

struct OrderRecoveryRead
{
    RecoveryProblem problem = RecoveryProblem::Damaged;
    OrderValue value;  // when problem is None
    QDateTime savedAt; // when problem is None

    bool usable() const { return problem == RecoveryProblem::None; }
};

// The file's content for the value, saved at savedAt.
QByteArray OrderRecoveryBytes(const OrderValue &value, const QDateTime &savedAt);
// Reads the content back for the given company and user; never throws or crashes on any bytes.
OrderRecoveryRead
ParseOrderRecovery(QByteArrayView bytes, const QString &companyId, const QString &userId);

// "BRXORDER-<sendId>.rec"; empty when sendId is not a send identity (a QUuid without braces), so
// that no other text can make a path.
QString OrderRecoveryFileName(const QString &sendId);
// Writes the file whole (a temporary file renamed over it), readable by its owner only.
bool WriteOrderRecoveryFile(const QString &path, const OrderValue &value, const QDateTime &savedAt);
// Reads the file; beyond ParseOrderRecovery, a value whose send identity is not the one in the
// file's name is damaged.
OrderRecoveryRead
ReadOrderRecoveryFile(const QString &path, const QString &companyId, const QString &userId);

// The recovery files of one program instance in one folder, and the locks it holds on them.
// Everything a lock guards happens only while this instance holds it: writing, reading to offer,
// deleting and setting aside. Destroying the keeper releases its locks and leaves the files.
class OrderRecoveryKeeper
{
public:
    explicit OrderRecoveryKeeper(QString folder);
    ~OrderRecoveryKeeper();
    OrderRecoveryKeeper(const OrderRecoveryKeeper &) = delete;
    OrderRecoveryKeeper &operator=(const OrderRecoveryKeeper &) = delete;

    const QString &folder() const { return m_folder; }
    QString pathOf(const QString &sendId) const;

    // Writes the value's file, first taking its lock if this instance does not hold it yet.
    // False when the identity is not a send identity, another instance holds the lock or the
    // file cannot be written.
    bool keep(const OrderValue &value, const QDateTime &savedAt);
    // Removes the file and then its lock. An order another instance holds is left alone.
    void forget(const QString &sendId);
    // Lets go of the lock and keeps the file, for a later offer.
    void release(const QString &sendId);
    void releaseAll();
    bool holds(const QString &sendId) const;

    // The send identities of the recovery files in the folder (folders in a file's place too),
    // the oldest first; held or not.
    QStringList sendIds() const;
    // Takes the lock of a file no running instance holds; a lock left by a dead process is taken
    // over. False when another instance holds it.
    bool claim(const QString &sendId);
    // Renames a claimed file to "<file>.bad", replacing an older one, and lets go of the lock.
    bool setAside(const QString &sendId);

private:
    QString m_folder; // ends with the separator
    std::map<QString, std::unique_ptr<QLockFile>> m_locks;
};
