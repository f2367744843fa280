/*
 * Finds processes by reading the exe links under /proc and ends them by signal. Both rest on
 * ProgramOf: ProcessesRunning compares its answer with the wanted file, and EndProcess remembers
 * it so that WaitGone also counts a pid as gone once another program holds it.
 */
#include "window/RunningPrograms.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

// The program file of a process; empty once it has ended (a zombie has none).
std::string ProgramOf(pid_t pid)
{
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the length it returns; a
    // failure returns -1 and gives an empty string.
    const ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), path, sizeof path - 1);
    return n > 0 ? std::string(path, size_t(n)) : std::string();
}

bool WaitGone(pid_t pid, const std::string& program, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (ProgramOf(pid) == program) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

std::vector<pid_t> ProcessesRunning(const std::string& program)
{
    std::error_code error;
    // The exe link names the resolved file, so symbolic links in the wanted path are resolved
    // before the two are compared.
    const std::filesystem::path real = std::filesystem::canonical(program, error);
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = pid_t(std::atoi(name.c_str()));
        if (!error && ProgramOf(pid) == real.string())
            found.push_back(pid);
    }
    return found;
}

void EndProcess(pid_t pid, std::chrono::milliseconds limit)
{
    const std::string program = ProgramOf(pid);
    if (program.empty())
        return;
    kill(pid, SIGTERM);
    if (!WaitGone(pid, program, limit)) {
        kill(pid, SIGKILL);
        WaitGone(pid, program, limit);
    }
}
