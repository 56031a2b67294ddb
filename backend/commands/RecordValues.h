#pragma once

#include "protocol/RecordText.h"
#include "store/RecordStore.h"

#include <QLatin1StringView>
#include <QString>
#include <QVariant>

#include <optional>

namespace brxserver {

struct Field;
struct Table;

// A stored login password is never sent; the user window shows this in its place, and a save
// that sends it back unchanged keeps the stored password.
inline constexpr QLatin1StringView PasswordShown{"********"};

// A stored value as the client reads it: numbers in the general decimal form, texts as they
// are, a password as PasswordShown (or empty when none is set).
QString wireText(const Field &field, const QVariant &stored);
// The value of a field of a row that does not exist: 0 or the empty text.
QString emptyWireText(const Field &field);

// The values of a saved record text (NUMKEY excluded) turned into what to store: empty values
// and server fields are left out, "³" becomes 0 or the empty text, numbers must parse, user IDs
// go into capitals and passwords are hashed. Sets refusal and returns nothing when a value
// cannot be stored.
std::optional<QList<Assignment>>
assignmentsFor(const Table &table, const QList<RecordValue> &values, QString *refusal);

} // namespace brxserver
