#pragma once

// Access levels of the users.
inline constexpr double kLevelOrderTaker = 0;
inline constexpr double kLevelExtended = 1;
inline constexpr double kLevelAdministrator = 2;

// True when the logged-in user has at least the required level; otherwise tells the user so.
bool HasAccess(double required);
