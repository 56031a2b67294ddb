#pragma once

#include <functional>

// Ends the program at once, the way the server's action code, the transport's give-up and the
// line-file writer's give-up do. Callers return straight after calling it: under test the
// installed handler only records the call.
void EndProgram(int exitCode = 0);

// Replaces what EndProgram does; an empty function restores the real ending.
void setEndProgramHandler(std::function<void(int)> handler);
