#include "MercLookup.h"

#include "frmSelMGroup.h"
#include "frmSelMerc.h"

#include "common/Modal.h"
#include "core/Numbers.h"
#include "server/GenericCalls.h"
#include "state/OrderState.h"
#include "state/RegisterState.h"

#include <QApplication>

namespace {

// Whether the last exchange brought an answer the server did not refuse.
bool answered(Exchange outcome)
{
    return outcome == Exchange::Answered && answerMessage().isEmpty();
}

MercKeyLookup failed()
{
    return {MercKeyLookup::Failed, 0};
}

MercKeyLookup found(double key)
{
    return key != 0 ? MercKeyLookup{MercKeyLookup::Found, key} : MercKeyLookup{};
}

// Loads the merchandise groups once per order window. A list that could not be fetched is not
// kept: MGroupCount stays -1, so that the next typed text asks again rather than finding no
// groups.
bool loadGroups()
{
    if (MGroupCount >= 0)
        return true;
    MGroupCache.clear();
    int count = 0;
    if (!answered(FillPaddedList(QStringLiteral("MGROUP"), MGroupCache, QString(), count))) {
        MGroupCache.clear();
        return false;
    }
    // Rows of another shape count without an entry of their own; give them an empty one, which
    // matches nothing. Every group is kept, however many there are.
    MGroupCache.resize(count);
    MGroupCount = short(count);
    return true;
}

// The key of the last cached group whose padded entry ends with the typed text; 0 for none.
double groupByNameEnd(const QString &typed)
{
    const QString end = typed.toUpper();
    double group = 0;
    for (int i = 0; i < MGroupCount && i < MGroupCache.size(); ++i) {
        const QString &entry = MGroupCache.at(i);
        if (entry.right(end.size()).toUpper() == end)
            group = LeadingNumber(entry.left(10));
    }
    return group;
}

MercKeyLookup findByGroupName(const QString &typed)
{
    if (!loadGroups())
        return failed();
    double group = groupByNameEnd(typed);
    if (group == 0) {
        frmSelMGroup picker(QApplication::activeWindow());
        runModal(picker);
        if (picker.fetchFailed())
            return failed();
        group = DlgMGroupKey;
    }
    if (group == 0)
        return {};
    DlgMercGroupKey = group;
    frmSelMerc picker(QApplication::activeWindow());
    runModal(picker);
    if (picker.fetchFailed())
        return failed();
    return found(DlgMercKeyChosen);
}

} // namespace

MercKeyLookup MercKeyForNumber(const QString &typed)
{
    if (!answered(GetValue(QStringLiteral("GETMERCKEY"), typed)))
        return failed();
    return found(LeadingNumber(answerValue1()));
}

double FindMercByGroupName(const QString &typed, MercKeyLookup::Outcome *outcome)
{
    const MercKeyLookup result = findByGroupName(typed);
    if (outcome)
        *outcome = result.outcome;
    return result.key;
}

MercKeyLookup FindMercKey(const QString &typed)
{
    const MercKeyLookup byNumber = MercKeyForNumber(typed);
    if (byNumber.outcome != MercKeyLookup::None)
        return byNumber;
    return findByGroupName(typed);
}
