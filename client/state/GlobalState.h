#pragma once

#include <QString>

// The state every window reads, alive for the whole run. The names are the ones the whole
// program uses.

inline QString gAppPath;      // program folder, ending with the separator
inline bool gDevMode = false; // "BRX.VBP" lies in the program folder
inline QString gServerHost;   // application server, "[https://]host[:port]"
inline QString gServerCaFile; // with https: a certificate file of a private authority to trust
inline QString gCallerIdHost; // caller-ID server, "host" or "host:port"; empty: none
inline QString gFtpHost;      // program-update server
inline bool gLogEnabled = false;
inline bool gCheckStreets = false;
inline bool gSpecialCompany = false; // remembered company ID is "3018" or "3014"

// Login state; company, user, password, login reference and user number travel in every request.
inline QString gCompanyID;
inline QString gUserID;
inline QString gPassword;
inline QString gCompanyIDAtStart;
inline QString gUserIDAtStart;
inline bool gLoggedIn = false;
inline QString gUserName;
inline QString gUserInfo;
inline double gUserNo = 0;
inline QString gLoginRef;
inline double gAccessLevel = 0;

// The version the login window and the main menu show.
inline constexpr auto kProgramVersion = "1.07A";

// Built-in defaults, replaced by the installation's "QNS_C.INI".
inline constexpr auto kDefaultServerHost = "localhost";
inline constexpr auto kDefaultFtpHost = "localhost";

// Names of the local files in the program folder.
inline constexpr auto kIniFile = "QNS_C.INI";
inline constexpr auto kCompanyIdFile = "QNS_C.001";
inline constexpr auto kUserIdFile = "QNS_C.002";
inline constexpr auto kLogFile = "QNS_C.LOG";
inline constexpr auto kPostFile = "POST.DAT";
inline constexpr auto kDevMarkerFile = "BRX.VBP";

// gAppPath followed by a local file name.
QString LocalFile(const char *name);
