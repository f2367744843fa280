// One program per session: a later launch hands its files to the program
// that listens, a socket left by a program that ended is taken over, and a
// request that is not one is dropped without harming the next.
#include "platform/PlatformInstance.h"
#include "platform/PlatformOpenRequest.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::InstanceChannel;
using Files = std::vector<std::string>;

// The launches the channel hears while `launch` runs on a thread of its
// own: served until the launch has ended and nothing more waits.
std::vector<Files> ServeWhile(InstanceChannel& running, const std::function<void()>& launch)
{
    std::vector<Files> heard;
    std::atomic<bool> ended{false};
    // The launch needs a thread of its own because it may wait for an answer that only Serve,
    // called on this thread, can give.
    std::thread later([&] {
        launch();
        ended = true;
    });
    for (;;) {
        // Read before the poll, not after it: a launch could connect and end just after the poll
        // timed out, and a flag read then would end the loop with that connection still unserved.
        // This way the loop ends only after a whole poll that began with the launch already over
        // and found nothing.
        const bool last = ended;
        pollfd ready{running.Fd(), POLLIN, 0};
        if (poll(&ready, 1, 20) > 0)
            running.Serve([&](const Files& files) { heard.push_back(files); });
        else if (last)
            break;
    }
    // The join also makes what the launch wrote, such as its SLaunch, ready for the caller to
    // read.
    later.join();
    return heard;
}

// A launch of its own: whether the running program took the files, and
// whether the launch listens itself instead.
struct SLaunch {
    bool taken = false;
    bool listens = false;
};

// The channel lives only for this call, so the descriptor is looked at before returning. A launch
// that listens does not go on doing so for the rest of the test.
SLaunch Launch(const std::string& path, const Files& files)
{
    InstanceChannel channel;
    SLaunch launch;
    launch.taken = channel.JoinOrListen(path, files);
    launch.listens = channel.Fd() >= 0;
    return launch;
}

// A connection that says whatever the bytes are: whether an answer came.
bool SaysRaw(const std::string& path, const std::string& bytes)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying one byte less than the field holds leaves the zero from the initialisation at the
    // end, as copy itself adds none.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return false;
    }
    (void)!send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Closing only the sending half tells the other side that the request is over, while an answer
    // can still come back.
    shutdown(fd, SHUT_WR);
    char answer;
    // When the other side closes without answering, recv returns 0, which counts as no answer, as
    // an error does.
    const bool answered = recv(fd, &answer, 1, 0) == 1;
    close(fd);
    return answered;
}

} // namespace

TEST(InstanceChannel, LaterLaunchesHandTheirFilesToTheRunningProgram)
{
    ScratchFolder folder;
    // The folders above the socket do not exist yet, so the first JoinOrListen has to make them.
    const std::string path = folder / "runtime/pictova/instance";
    InstanceChannel running;
    ASSERT_FALSE(running.JoinOrListen(path, {}));
    ASSERT_GE(running.Fd(), 0) << "the first program does not listen";

    const Files files = {"/home/painter/a%b.ptg", "/home/painter/ two .png"};
    SLaunch second, third;
    // Both launches run one after the other on the same thread, so the order in which they are
    // heard is fixed.
    const std::vector<Files> heard = ServeWhile(running, [&] {
        second = Launch(path, files);
        third = Launch(path, {});
    });
    EXPECT_TRUE(second.taken && third.taken);
    EXPECT_FALSE(second.listens || third.listens) << "a later launch listens as well";
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], files);
    // A launch without files is still heard, as an empty list, and not passed over.
    EXPECT_EQ(heard[1], Files());
}

TEST(InstanceChannel, TheSocketOfAProgramThatEndedIsTakenOver)
{
    ScratchFolder folder;
    const std::string path = folder / "runtime/pictova/instance";
    // A program that ended without taking its socket away (killed): its
    // socket file stays, with no one listening.
    std::filesystem::create_directories(folder / "runtime/pictova");
    // Binding creates the socket file and closing the descriptor does not remove it, so a later
    // connect finds the file but no listener.
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(stale, 1), 0);
    close(stale);

    InstanceChannel next;
    EXPECT_FALSE(next.JoinOrListen(path, {"/a.ptg"})) << "a launch was taken by a program that had ended";
    ASSERT_GE(next.Fd(), 0) << "the next program does not listen in its place";
    SLaunch later;
    EXPECT_EQ(ServeWhile(next, [&] { later = Launch(path, {"/b.ptg"}); }), std::vector<Files>{{"/b.ptg"}});
    EXPECT_TRUE(later.taken);

    // Once the program stops listening (it quits), a launch starts a program of its own.
    next.Stop();
    EXPECT_TRUE(Launch(path, {}).listens);
}

TEST(InstanceChannel, ARequestThatIsNotOneIsDroppedAndTheNextServed)
{
    ScratchFolder folder;
    const std::string path = folder / "runtime/pictova/instance";
    InstanceChannel running;
    ASSERT_FALSE(running.JoinOrListen(path, {}));
    // Starts as true so that the check below holds only if SaysRaw really ran and reported no
    // answer.
    bool answered = true;
    SLaunch later;
    const std::vector<Files> heard = ServeWhile(running, [&] {
        answered = SaysRaw(path, "open /etc/passwd\n");
        later = Launch(path, {"/c.ptg"});
    });
    EXPECT_FALSE(answered) << "a request that is not one was answered";
    EXPECT_TRUE(later.taken);
    EXPECT_EQ(heard, std::vector<Files>{{"/c.ptg"}});
}

// A request is a header followed by absolute paths, each ended by a zero byte. A single bad path
// refuses the whole request, so no part of the list is handed on.
TEST(InstanceChannel, RequestsAreReadWholeOrNotAtAll)
{
    using platform::FormatOpenRequest;
    const std::string header = FormatOpenRequest({});
    const std::string longPath = "/" + std::string(5000, 'x');
    std::string tooMany = header;
    // Counting up to and including the maximum makes one path more than is allowed.
    for (size_t i = 0; i <= platform::kMaxOpenRequestFiles; ++i)
        tooMany += "/f" + std::to_string(i) + '\0';
    const struct {
        const char* what;
        std::string bytes;
        std::optional<Files> files;
    } cases[] = {
        {"two files with % and blanks", FormatOpenRequest({"/a%b", "/ c "}), Files{"/a%b", "/ c "}},
        {"none", header, Files{}},
        {"no header", std::string("/a") + '\0', std::nullopt},
        {"another header", "pictova-open 2\n/a" + std::string(1, '\0'), std::nullopt},
        {"a path not ended", header + "/a", std::nullopt},
        {"an empty path", header + std::string(1, '\0'), std::nullopt},
        {"a relative path", header + "a.ptg" + '\0', std::nullopt},
        {"a path too long", header + longPath + '\0', std::nullopt},
        {"too many files", tooMany, std::nullopt},
    };
    for (const auto& c : cases) {
        // The list starts with something in it to show that the parser empties it, also when it
        // refuses the request.
        Files files = {"left over"};
        const bool read =
            platform::ParseOpenRequest(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), files);
        EXPECT_EQ(read, c.files.has_value()) << c.what;
        EXPECT_EQ(files, c.files.value_or(Files())) << c.what;
    }
}

TEST(InstanceChannel, TheSessionsRuntimeFolderScopesTheProgram)
{
    const char* names[] = {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"};
    // The values are copied into strings because setenv and unsetenv may invalidate what getenv
    // returned.
    std::vector<std::optional<std::string>> kept;
    for (const char* name : names)
        kept.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    // With "/tmp/" this makes 125 characters, more than the 108 bytes Linux has for a socket path.
    // The result is then empty; it does not fall back to the home folder, although that case sets
    // one.
    const std::string deep = "/tmp/" + std::string(120, 'd');
    // The runtime folder comes first, then the cache folder, then .cache in the home folder. A
    // relative runtime folder is passed over as if it were unset, and with none of the three the
    // path is empty.
    const struct {
        const char *runtime, *cache, *home;
        std::string path;
    } cases[] = {
        {"/run/user/1000", "/c", "/h", "/run/user/1000/pictova/instance"},
        {nullptr, "/c", "/h", "/c/pictova/instance"},
        {"relative", nullptr, "/h", "/h/.cache/pictova/instance"},
        {deep.c_str(), nullptr, "/h", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        const char* values[] = {c.runtime, c.cache, c.home};
        for (int i = 0; i < 3; ++i)
            values[i] ? setenv(names[i], values[i], 1) : unsetenv(names[i]);
        // A check that lets the test go on, since the environment is put back below and later
        // tests in this process would otherwise see the changed values.
        EXPECT_EQ(InstanceChannel::SessionSocketPath(), c.path) << (c.runtime ? c.runtime : "no runtime folder");
    }
    for (int i = 0; i < 3; ++i)
        kept[i] ? setenv(names[i], kept[i]->c_str(), 1) : unsetenv(names[i]);
}
