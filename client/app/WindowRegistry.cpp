/*
 * Keeps a table from window name to opener in a function-local static hash. Registering a name
 * again replaces its opener, and opening an unknown name does nothing and returns false.
 */
#include "WindowRegistry.h"

#include <QHash>

namespace {

QHash<QString, std::function<void()>> &registry()
{
    static QHash<QString, std::function<void()>> r;
    return r;
}

} // namespace

void registerWindow(const QString &name, std::function<void()> open)
{
    registry().insert(name, std::move(open));
}

void unregisterAllWindows()
{
    registry().clear();
}

bool openWindow(const QString &name)
{
    const auto open = registry().value(name);
    if (!open)
        return false;
    open();
    return true;
}
