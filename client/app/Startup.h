#pragma once

#include <QString>

#include <functional>

// The control libraries the windows were built on, registered first at start-up.
inline constexpr const char *kControlFiles[] = {"tishare6.dll", "tinumb6.ocx", "vsprint8.ocx"};

// Registers each control library; a failure shows "Kunne ikke registrere: <file>" and start-up
// goes on with the next one.
void RegisterControls();

// Replaces the registration of one control file (true when it worked). Our controls are compiled
// into the program, so the built-in registrar has nothing to load and always succeeds.
void setControlRegistrar(std::function<bool(const QString &file)> registrar);

// Start-up up to the login: controls, defaults, program folder, the local settings and the
// remembered IDs.
void RunStartupSteps(const QString &programFolder);

// Loads Qt's own translations, so that its dialogs (saving a file, printing) speak Norwegian:
// Bokmål where the machine has it, else Nynorsk (Debian's Qt translations carry only Nynorsk).
// The name of the catalogue loaded; empty when none was found.
QString LoadQtTranslations();

// Registers the windows of this folder with the main menu.
void RegisterAppWindows();
// Registers every subsystem's windows, as the program does before the login.
void RegisterAllWindows();

// The login window; after an accepted login the IDs are remembered. True when logged in.
bool RunLogin();

// The program: start-up, login, main menu. Returns the exit code.
int Main();
