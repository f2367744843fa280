/*
 * Starts programs with posix_spawn and follows them through one process id, which is set only
 * while a child may still need reaping. Start records the child's descriptors and folder as file
 * actions; Running polls with waitpid and is where an ended child is normally reaped, and WaitExit
 * and Stop are built on it. RunProgram adds a pipe and reads it to its end before waiting, under
 * one deadline for both. ChangedEnvironment builds a list that can be given to
 * Options::environment.
 */
#include "support/ChildProcess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The pointers lead into the given strings, which must outlive the result unchanged. The closing
// null is how exec finds the end of a list.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The file actions that give the program its input and output, its
// descriptor 3 and its folder; false when one could not be recorded.
bool PrepareActions(posix_spawn_file_actions_t& actions, const ChildProcess::Options& options)
{
    const char* input = options.inputPath.empty() ? "/dev/null" : options.inputPath.c_str();
    bool ok = posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0) == 0;
    // The child carries out the actions in the order recorded here. With an outputFd the file
    // takes only descriptor 2; otherwise it is opened as 1 and then copied to 2, so both share it.
    const int logFd = options.outputFd >= 0 ? 2 : 1;
    if (ok && !options.outputPath.empty())
        ok = posix_spawn_file_actions_addopen(&actions, logFd, options.outputPath.c_str(),
                                              O_WRONLY | O_CREAT | O_APPEND, 0600) == 0;
    if (ok && options.outputFd >= 0)
        ok = posix_spawn_file_actions_adddup2(&actions, options.outputFd, 1) == 0;
    else if (ok && !options.outputPath.empty())
        ok = posix_spawn_file_actions_adddup2(&actions, 1, 2) == 0;
    // The copy made by dup2 stays open across exec even when the original is marked close-on-exec.
    if (ok && options.passAsFd3 >= 0)
        ok = posix_spawn_file_actions_adddup2(&actions, options.passAsFd3, 3) == 0;
    // Comes last so that relative input and output paths are still taken from this process's
    // folder.
    if (ok && !options.folder.empty())
        ok = posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str()) == 0;
    return ok;
}

} // namespace

ChildProcess::~ChildProcess()
{
    Stop();
}

bool ChildProcess::Start(const std::vector<std::string>& args, const Options& options)
{
    // An earlier child is ended and reaped first, or its process id would be lost when m_nPid is
    // overwritten.
    Stop();
    if (args.empty())
        return false;
    std::vector<std::string> argStrings = args, envStrings = options.environment;
    std::vector<char*> argv = Pointers(argStrings), envp = Pointers(envStrings);
    // An empty list means inheriting, so a program cannot be given an empty environment this way.
    char** environment = options.environment.empty() ? environ : envp.data();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    pid_t pid = -1;
    const bool started = PrepareActions(actions, options) &&
                         posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environment) == 0;
    posix_spawn_file_actions_destroy(&actions);
    m_nPid = started ? pid : -1;
    m_nStatus = -1;
    return started;
}

bool ChildProcess::Running()
{
    if (m_nPid <= 0)
        return false;
    int status = 0;
    // With WNOHANG, 0 means still running, and the child's own id means it has ended and is now
    // reaped. After that, or after an error, the id is forgotten, because the system may give it
    // to another process.
    const pid_t done = waitpid(m_nPid, &status, WNOHANG);
    if (done == 0)
        return true;
    if (done == m_nPid)
        m_nStatus = status;
    m_nPid = -1;
    return false;
}

bool ChildProcess::WaitExit(std::chrono::milliseconds limit, int* status)
{
    const auto end = Clock::now() + limit;
    while (Running()) {
        // The limit is tested after Running, so even a limit of zero checks the child once.
        // Without a child the wait succeeds at once.
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    if (status)
        *status = m_nStatus;
    return true;
}

void ChildProcess::Stop()
{
    if (!Running())
        return;
    kill(m_nPid, SIGTERM);
    if (WaitExit(3s))
        return;
    // KILL cannot be caught or ignored, so this last wait has no limit.
    kill(m_nPid, SIGKILL);
    waitpid(m_nPid, &m_nStatus, 0);
    m_nPid = -1;
}

int RunProgram(const std::vector<std::string>& args, std::string* output, std::chrono::milliseconds limit)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    ChildProcess child;
    ChildProcess::Options options;
    options.outputFd = pipeFds[1];
    // The tools' complaints (a window that went meanwhile) are expected.
    options.outputPath = "/dev/null";
    const bool started = child.Start(args, options);
    // The read below reports the end only when every copy of the write end is closed, this
    // process's own included.
    close(pipeFds[1]);
    const auto end = Clock::now() + limit;
    std::string text;
    char buffer[4096];
    // Reading comes before waiting, since a child with more output than the pipe holds would block
    // and not exit.
    for (bool open = started; open;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd wait{pipeFds[0], POLLIN, 0};
        if (left <= 0 || poll(&wait, 1, int(left)) <= 0)
            break;
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, size_t(n));
        open = n > 0 || (n < 0 && errno == EINTR);
    }
    close(pipeFds[0]);
    if (output)
        *output = text;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    int status = -1;
    // The wait gets only the time the reading left, at least zero. On a return here the child's
    // destructor stops it if it still runs.
    if (!started || !child.WaitExit(std::max(left, 0ms), &status))
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> ChangedEnvironment(const std::vector<std::string>& droppedPrefixes,
                                            const std::vector<std::string>& added)
{
    std::vector<std::string> dropped = droppedPrefixes;
    // Keeps the name with its "=", so adding "PATH=/x" drops "PATH=" but not "PATHEXT=". Each
    // added setting therefore needs an "=".
    for (const std::string& setting : added)
        dropped.push_back(setting.substr(0, setting.find('=') + 1));
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string variable = *e;
        const auto matches = [&](const std::string& prefix) { return variable.rfind(prefix, 0) == 0; };
        if (std::none_of(dropped.begin(), dropped.end(), matches))
            variables.push_back(variable);
    }
    variables.insert(variables.end(), added.begin(), added.end());
    return variables;
}
