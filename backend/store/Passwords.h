#pragma once

#include <QByteArray>
#include <QString>

namespace brxserver {

// Login passwords are compared without regard to letter case (the client keeps them in
// capitals), so everything here works on the password in capitals.

// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>" for the password; empty for an empty one,
// which lets nobody in.
QString hashPassword(const QString &password);
bool verifyPassword(const QString &password, const QString &stored);
// Costs what a verification costs, so that an unknown user ID takes as long as a wrong password.
void verifyNothing(const QString &password);

// A fast salted digest of a password, for checks kept in memory only: never store it, since it
// is far quicker to guess against than the hash above.
QByteArray quickDigest(const QByteArray &salt, const QString &password);

QByteArray randomBytes(int count);
// Compares without leaking through the time taken where two texts first differ.
bool equalInConstantTime(const QByteArray &a, const QByteArray &b);

} // namespace brxserver
