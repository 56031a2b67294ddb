/*
 * Hashes login passwords with PBKDF2-SHA256 and checks them against the stored form
 * "pbkdf2-sha256$iterations$salt-hex$hash-hex". Passwords are upper-cased before hashing, so their
 * case does not matter. verifyPassword reads the iteration count and the salt from the stored
 * text, so hashes made with another count still verify.
 */
#include "store/Passwords.h"

#include <QCryptographicHash>
#include <QList>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace brxserver {

namespace {

constexpr int Iterations = 20000;
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUpper().toUtf8(), salt, iterations, HashBytes);
}

} // namespace

QByteArray randomBytes(int count)
{
    // Rounds up to whole 32-bit words and keeps the first count bytes: a count of 5 fills two
    // words, eight bytes, and returns five.
    QList<quint32> words((count + 3) / 4);
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char *>(words.constData()), count);
}

bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // Touches every byte whatever the first difference is, so the time depends only on the length.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString hashPassword(const QString &password)
{
    // An empty password is stored as an empty text, which verifyPassword never accepts.
    if (password.isEmpty())
        return {};
    const QByteArray salt = randomBytes(SaltBytes);
    return u"pbkdf2-sha256$" + QString::number(Iterations) + u'$'
           + QString::fromLatin1(salt.toHex()) + u'$'
           + QString::fromLatin1(derive(password, salt, Iterations).toHex());
}

bool verifyPassword(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != u"pbkdf2-sha256" || password.isEmpty())
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // Counts outside 1 to 10,000,000 are refused before any derivation.
    if (!ok || iterations < 1 || iterations > 10'000'000)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    return equalInConstantTime(derive(password, salt, iterations), expected);
}

void verifyNothing(const QString &password)
{
    derive(password, QByteArray(SaltBytes, '\0'), Iterations);
}

QByteArray quickDigest(const QByteArray &salt, const QString &password)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(password.toUpper().toUtf8());
    return hash.result();
}

} // namespace brxserver
