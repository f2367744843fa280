#pragma once
// The processes of this user that run a program file, found as the system
// lists them: a program that a launcher started (the desktop's `gio open`)
// is no child of the test's.
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// The processes whose program is the file at the absolute path, now.
std::vector<pid_t> ProcessesRunning(const std::string& program);
// Ends the process (TERM, then KILL after the limit) and waits, bounded,
// until it has gone.
void EndProcess(pid_t pid, std::chrono::milliseconds limit);
