/*
 * Drives the program from start-up to the main menu. Main installs the message handler and
 * transport windows, loads Qt's translations, runs the start-up steps, registers every subsystem's
 * windows and shows the login window; the main menu and the event loop follow only an accepted
 * login. RunStartupSteps first resets the shared global state to fixed defaults. It then lets the
 * ini file, the company-ID file and the user-ID file override those defaults, in that order, and
 * copies the IDs it read into the at-start globals. Control registration goes through a
 * replaceable function; while none is set, every file counts as registered.
 */
#include "Startup.h"

#include "frmLogin.h"
#include "frmMainMenu.h"
#include "frmUserStatus.h"

#include "state/FollowupState.h"
#include "state/GlobalState.h"
#include "state/LocalFiles.h"
#include "state/Settings.h"
#include "state/WindowRegistry.h"

#include "followup/FollowupWindows.h"
#include "invoicing/InvoicingWindows.h"
#include "maintenance/MaintenanceWindows.h"
#include "orders/OrderWindows.h"
#include "printing/ReportWindows.h"
#include "settings/SettingsWindows.h"

#include "common/Files.h"
#include "common/Messages.h"
#include "common/Modal.h"
#include "common/QtMessages.h"
#include "dialogs/TransportWindows.h"
#include "registers/RegisterWindows.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// The registrar is a function-local static, so it exists on first use whatever order statics start
// in. An empty function means none was set.
std::function<bool(const QString &)> &registrar()
{
    static std::function<bool(const QString &)> r;
    return r;
}

bool registerControl(const QString &file)
{
    // With no registrar set, each file counts as registered, so RegisterControls shows no message.
    return registrar() ? registrar()(file) : true;
}

} // namespace

void setControlRegistrar(std::function<bool(const QString &)> r)
{
    registrar() = std::move(r);
}

void RegisterControls()
{
    for (const char *name : kControlFiles) {
        const QString file = QString::fromLatin1(name);
        if (!registerControl(file))
            ShowMessage(QStringLiteral("Kunne ikke registrere: ") + file);
    }
}

void RunStartupSteps(const QString &programFolder)
{
    RegisterControls();

    ResetOvFilter();

    // Defaults come first, so every start begins from the same state and only what the local files
    // hold replaces it.
    gFtpHost = QString::fromLatin1(kDefaultFtpHost);
    gServerHost = QString::fromLatin1(kDefaultServerHost);
    gCallerIdHost.clear();
    gServerCaFile.clear();
    gLogEnabled = true;
    gCheckStreets = true;
    gCompanyID.clear();
    gUserID.clear();
    gUserNo = 0;
    gAccessLevel = 0;

    // The folder gets exactly one trailing native separator. On Windows "C:/BRX" becomes
    // "C:\BRX\", and a path already ending in a separator is left as it is.
    gAppPath = QDir::toNativeSeparators(programFolder);
    if (!gAppPath.endsWith(QDir::separator()))
        gAppPath += QDir::separator();

    // The presence of the marker file alone switches developer mode on. The login window, for one,
    // then shows the server host.
    gDevMode = FileExists(LocalFile(kDevMarkerFile));

    if (FileExists(LocalFile(kIniFile))) {
        LoadSettingsFile(LocalFile(kIniFile));
        const QString server = GetSetting(QStringLiteral("server"));
        // An empty "server" value keeps the default host, while "ncid" and "cafile" replace their
        // cleared values as read.
        if (!server.isEmpty())
            gServerHost = server;
        gCallerIdHost = GetSetting(QStringLiteral("ncid"));
        gServerCaFile = GetSetting(QStringLiteral("cafile"));
    }
    if (FileExists(LocalFile(kCompanyIdFile))) {
        LoadSettingsFile(LocalFile(kCompanyIdFile));
        gCompanyID = GetSetting(QStringLiteral("1"));
    }
    // Decided from the remembered ID, not again after login.
    gSpecialCompany = gCompanyID == u"3018" || gCompanyID == u"3014";
    if (FileExists(LocalFile(kUserIdFile))) {
        LoadSettingsFile(LocalFile(kUserIdFile));
        gUserID = GetSetting(QStringLiteral("2"));
    }
    // These keep the IDs as they stood before the login, since the login window overwrites
    // gCompanyID and gUserID with what was typed.
    gCompanyIDAtStart = gCompanyID;
    gUserIDAtStart = gUserID;
}

void RegisterAppWindows()
{
    registerWindow(QStringLiteral("frmUserStatus"), [] {
        frmUserStatus window;
        runModal(window);
    });
}

void RegisterAllWindows()
{
    RegisterAppWindows();
    RegisterRegisterWindows();
    RegisterOrderWindows();
    RegisterFollowupWindows();
    RegisterReportWindows();
    RegisterInvoicingWindows();
    RegisterSettingsWindows();
    RegisterMaintenanceWindows();
}

bool RunLogin()
{
    {
        // The inner block destroys the dialog before its result is read and before the main menu
        // is built.
        frmLogin login;
        runModal(login);
    }
    if (!gLoggedIn)
        return false;
    // Only reached after an accepted login, so a failed login leaves the remembered IDs on disk
    // untouched.
    SaveLoginIDs();
    return true;
}

QString LoadQtTranslations()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // The catalogues are tried in this order and the first one that loads and installs wins. If
    // qtbase_nb is missing but qtbase_no loads, "qtbase_no" is returned and qtbase_nn is never
    // tried. A translator that fails is deleted, so only the installed one stays parented to the
    // application.
    for (const QString &name : {u"qtbase_nb"_s, u"qtbase_no"_s, u"qtbase_nn"_s}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator))
            return name;
        delete translator;
    }
    return {};
}

int Main()
{
    setMessageHandler(makeQtMessageHandler());
    installTransportWindows();
    LoadQtTranslations();
    RunStartupSteps(QCoreApplication::applicationDirPath());
    // Windows are registered before the login because the login window already opens a window by
    // name (its version label opens "ProgUp").
    RegisterAllWindows();
    // Without an accepted login start-up ends here, and with it the program.
    if (!RunLogin())
        return 0;
    frmMainMenu menu;
    menu.show();
    // exec returns when the event loop ends, and its value becomes the program's exit code.
    return QApplication::exec();
}
