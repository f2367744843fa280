#pragma once
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// A program that a test starts and always ends: started with posix_spawn
// from an argument vector (never through a shell), every wait bounded, and
// stopped (TERM, then KILL) and reaped when the object ends.
class ChildProcess {
public:
    struct Options {
        // The whole environment of the program; empty: this process's own.
        std::vector<std::string> environment;
        // The folder it starts in; empty: this process's own.
        std::string folder;
        // The file its standard input reads; empty: /dev/null.
        std::string inputPath;
        // Where its standard output and error go (appended); empty: where
        // this process's go.
        std::string outputPath;
        // A descriptor of this process that takes its standard output in
        // place of outputPath (which then takes its errors only).
        int outputFd = -1;
        // A descriptor of this process that the program finds as its descriptor 3.
        int passAsFd3 = -1;
    };

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the program (found on $PATH when args[0] has no "/"); false
    // when it could not be started.
    bool Start(const std::vector<std::string>& args, const Options& options);
    bool Start(const std::vector<std::string>& args) { return Start(args, Options()); }
    // Whether it was started and has not ended yet.
    bool Running();
    // Waits up to the limit for it to end: true, with its wait status, when it did.
    bool WaitExit(std::chrono::milliseconds limit, int* status = nullptr);
    // Ends it: TERM, a bounded wait, then KILL. Nothing when it is not running.
    void Stop();
    pid_t Pid() const { return m_nPid; }

private:
    pid_t m_nPid = -1;
    int m_nStatus = -1;
};

// Runs a program to its end within the limit, its standard output kept in
// *output (when given): its exit code, or -1 when it could not start, was
// killed by a signal or overran the limit (then it is killed).
int RunProgram(const std::vector<std::string>& args, std::string* output, std::chrono::milliseconds limit);

// This process's environment without the variables whose names start with
// one of the prefixes or are set by `added`, followed by `added` ("NAME=value").
std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& droppedPrefixes,
                                            const std::vector<std::string>& added);
