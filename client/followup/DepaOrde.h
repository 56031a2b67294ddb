#pragma once

class frmDepaOrde;

// The department-orders module: what the department window does, reached through one handler
// with the window's action codes.
namespace DepaOrdeCode {
inline constexpr int Load = 2002;
inline constexpr int Activate = 2003;
inline constexpr int DriveOut = 37;
inline constexpr int DriveBack = 38;
inline constexpr int EmpZ = 52;
inline constexpr int DepaZ = 53;
inline constexpr int Print = 102;
inline constexpr int Show = 101;
} // namespace DepaOrdeCode

void DepaOrdeAction(frmDepaOrde &window, int code);

// Fetches the department's undelivered orders afresh, keeping the selected order selected while
// it is still there.
void RefreshDepaOrde(frmDepaOrde &window);
