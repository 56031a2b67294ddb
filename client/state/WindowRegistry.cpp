/*
 * Keeps a table from window name to the function that opens it, and an optional handler for names
 * missing from that table. Both are function-local statics, so they exist from first use.
 * registerWindow replaces any earlier opener under the same name, and openWindow either runs the
 * opener or reports the miss.
 */
#include "WindowRegistry.h"

#include "common/Messages.h"

#include <QHash>

namespace {

QHash<QString, std::function<void()>> &registry()
{
    static QHash<QString, std::function<void()>> r;
    return r;
}

std::function<void(const QString &)> &missingHandler()
{
    static std::function<void(const QString &)> h;
    return h;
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

QStringList registeredWindows()
{
    QStringList names = registry().keys();
    names.sort();
    return names;
}

void setMissingWindowHandler(std::function<void(const QString &)> handler)
{
    missingHandler() = std::move(handler);
}

bool openWindow(const QString &name)
{
    // value() gives an empty std::function for an unknown name, which tests false.
    const auto open = registry().value(name);
    if (!open) {
        // Never silent: the user learns that the window is not there yet.
        if (missingHandler())
            missingHandler()(name);
        else
            ShowMessage(QString::fromUtf16(kWindowNotMadeMessage));
        return false;
    }
    open();
    return true;
}
