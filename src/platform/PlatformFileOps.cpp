/*
 * Puts new or changed files in place so that a target name shows its old content or the whole new
 * one. CreateTempBeside opens a hidden file in the target's folder, the caller fills it, and
 * CommitTemp or DiscardTemp ends it; copies, and moves across file systems, take the same path.
 * Errors returned as errno values are saved before clean-up calls can change errno. The scratch
 * folder's path is guarded by a mutex, while the spawn hook is a plain pointer without a lock. The
 * rest lists and removes folders, finds the user's folders and starts programs.
 */
#include "platform/PlatformFileOps.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <mutex>
#include <glib.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

constexpr int kTempAttempts = 64;

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Twelve hex digits from six bytes; the byte 0x3f becomes "3f". When getrandom falls short, the
// process id and a stack address fill in; a name already taken is caught by O_EXCL in
// CreateTempBeside and drawn again.
std::string RandomSuffix()
{
    unsigned char bytes[6] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        const unsigned long long seed = static_cast<unsigned long long>(getpid()) ^ reinterpret_cast<uintptr_t>(&bytes);
        std::memcpy(bytes, &seed, sizeof bytes);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    for (unsigned char b : bytes) {
        s += kHex[b >> 4];
        s += kHex[b & 15];
    }
    return s;
}

// A rename changes the folder, not the file, so fsync on the file alone does not put the new name
// on disk.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Puts from at to without replacing anything there.
int RenameNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // The file system cannot rename exclusively: a hard link can.
    if (link(from.c_str(), to.c_str()) != 0)
        return errno;
    // The file has both names at this moment; dropping the old one completes the move.
    unlink(from.c_str());
    return 0;
}

// Null offsets make copy_file_range use and advance both descriptors' own positions, so the
// buffered loop picks up where the first loop stopped, even after part of the file was copied. An
// error such as ENOSPC ends the copy at once.
int CopyBytes(int fdFrom, int fdTo)
{
    for (;;) {
        const ssize_t n = copy_file_range(fdFrom, nullptr, fdTo, nullptr, 1 << 30, 0);
        if (n == 0)
            return 0;
        if (n > 0)
            continue;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return errno;
        break; // not offered here: copy through a buffer
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fdFrom, buffer, sizeof buffer);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // write may take less than asked: of 65536 bytes it may accept 40000, and the next turn
        // offers the remaining 25536. An interrupted write counts as 0 and is tried again.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(fdTo, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno != EINTR)
                return errno;
            done += std::max<ssize_t>(w, 0);
        }
    }
}

// Removes the entry name inside the folder dirfd, a folder with its contents.
int RemoveAt(int dirfd, const char* name)
{
    struct stat st;
    if (fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return unlinkat(dirfd, name, 0) == 0 ? 0 : errno;
    const int fd = openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // On success the DIR owns fd and closedir closes it; only a failed fdopendir leaves it to be
    // closed here.
    DIR* dir = fdopendir(fd);
    if (!dir) {
        const int err = errno;
        close(fd);
        return err;
    }
    int err = 0;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // The first error is kept and the other entries are still tried, so the final AT_REMOVEDIR
        // may fail with ENOTEMPTY without hiding the cause. Each level of nesting holds one
        // descriptor open.
        const int rc = RemoveAt(fd, entry->d_name);
        if (!err)
            err = rc;
    }
    closedir(dir);
    if (unlinkat(dirfd, name, AT_REMOVEDIR) != 0 && !err)
        err = errno;
    return err;
}

int DefaultSpawn(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return EINVAL;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0)
        return rc;
    // A child that is not waited for stays a zombie, so a detached thread waits; the caller gets
    // no exit status.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return 0;
}

SpawnHook g_pfnSpawn = DefaultSpawn; // set by tests on the main thread only

bool HasLauncherSuffix(const std::string& path)
{
    static const char* const kSuffixes[] = {".desktop", ".appimage", ".run", ".sh", ".bin", ".exe",
                                            ".msi",     ".bat",      ".cmd", ".jar", ".deb", ".rpm"};
    std::string name = NameOf(path);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::any_of(std::begin(kSuffixes), std::end(kSuffixes), [&](const char* s) {
        const size_t n = std::strlen(s);
        // The name must be longer than the suffix: "Setup.SH", lowered to "setup.sh", matches,
        // while a file called just ".sh" does not.
        return name.size() > n && name.compare(name.size() - n, n, s) == 0;
    });
}

} // namespace

// Gives "/a/b.psd" a neighbour such as "/a/.b.psd.3f09c1d2a47e.tmp"; sharing the folder lets
// rename put it in place in one step, which does not work across file systems. Only a name
// collision is retried; other errors return at once, with tmp unchanged.
int CreateTempBeside(const std::string& target, TempFile& tmp)
{
    const std::string prefix = FolderOf(target) + "/." + NameOf(target) + ".";
    struct stat st;
    const bool fExists = stat(target.c_str(), &st) == 0;
    for (int i = 0; i < kTempAttempts; ++i) {
        const std::string path = prefix + RandomSuffix() + ".tmp";
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        // fchmod ignores the umask, so the target's bits are asked for exactly; a new file keeps
        // 0666 less the umask.
        if (fExists)
            fchmod(fd, st.st_mode & 07777);
        tmp.fd = fd;
        tmp.path = path;
        return 0;
    }
    return EEXIST;
}

int CommitTemp(TempFile& tmp, const std::string& target, bool fReplace, bool fSync)
{
    // The data must reach the disk before the rename; in the other order a crash could leave the
    // target's name on incomplete content.
    int err = !fSync || fsync(tmp.fd) == 0 ? 0 : errno;
    // close can report a late write error, so it counts as a failure too. Setting fd to -1
    // afterwards keeps DiscardTemp from closing it twice.
    if (close(tmp.fd) != 0 && !err)
        err = errno;
    tmp.fd = -1;
    if (!err) {
        if (fReplace)
            err = rename(tmp.path.c_str(), target.c_str()) == 0 ? 0 : errno;
        else
            err = RenameNoReplace(tmp.path, target);
    }
    if (err) {
        DiscardTemp(tmp);
        return err;
    }
    if (fSync)
        SyncFolder(FolderOf(target));
    // With fd at -1 and the path empty, a later DiscardTemp finds nothing to close or unlink.
    tmp.path.clear();
    return 0;
}

int SyncFileSystemOf(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int err = syncfs(fd) == 0 ? 0 : errno;
    close(fd);
    return err;
}

void DiscardTemp(TempFile& tmp)
{
    if (tmp.fd >= 0)
        close(tmp.fd);
    if (!tmp.path.empty())
        unlink(tmp.path.c_str());
    tmp = TempFile{};
}

int CopyFileNoReplace(const std::string& from, const std::string& to)
{
    struct stat st;
    // Spares the copying when the name is taken, by a broken link too. A file that appears at to
    // during the copy is refused by CommitTemp, which is called without fReplace.
    if (lstat(to.c_str(), &st) == 0)
        return EEXIST;
    const int fdFrom = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fdFrom < 0)
        return errno;
    int err = fstat(fdFrom, &st) == 0 ? 0 : errno;
    if (!err && !S_ISREG(st.st_mode))
        err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    TempFile tmp;
    if (!err)
        err = CreateTempBeside(to, tmp);
    if (!err) {
        fchmod(tmp.fd, st.st_mode & 07777);
        err = CopyBytes(fdFrom, tmp.fd);
        err = err ? (DiscardTemp(tmp), err) : CommitTemp(tmp, to, false);
    }
    close(fdFrom);
    return err;
}

// Tries three ways in order. An exclusive rename comes first; where the file system lacks it,
// everything but folders goes through RenameNoReplace, since folders cannot be hard-linked; on
// EXDEV a regular file is copied. Folders, links and devices are not moved across file systems and
// return EXDEV.
int MoveNoReplace(const std::string& from, const std::string& to)
{
    struct stat st;
    if (lstat(from.c_str(), &st) != 0)
        return errno;
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    const int err = errno;
    if ((err == EINVAL || err == ENOSYS) && !S_ISDIR(st.st_mode))
        return RenameNoReplace(from, to);
    if (err != EXDEV || !S_ISREG(st.st_mode))
        return err;
    const int rc = CopyFileNoReplace(from, to);
    // The source goes only after the copy is synced and in place. If its unlink fails, both files
    // exist and the error is returned.
    return rc ? rc : (unlink(from.c_str()) == 0 ? 0 : errno);
}

int RemoveTree(const std::string& path)
{
    return RemoveAt(AT_FDCWD, path.c_str());
}

bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries, bool* pMissing)
{
    DIR* dir = opendir(path.c_str());
    if (pMissing)
        *pMissing = !dir && errno == ENOENT;
    if (!dir)
        return false;
    const int fd = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        FolderEntry e;
        e.name = entry->d_name;
        struct stat st;
        // A link to a folder sets both flags: the first call looks at the entry itself, the second
        // follows it. A broken link fails the second and counts as no folder.
        e.fLink = fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
        e.fFolder = fstatat(fd, entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
        entries.push_back(std::move(e));
    }
    closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return true;
}

namespace {

// An XDG base directory: the variable when it holds an absolute path, else
// the fallback below the home folder.
std::string BaseFolder(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    const char* home = g_get_home_dir();
    return home && *home ? std::string(home) + "/" + fallback : std::string();
}

std::string SpecialFolder(GUserDirectory kind)
{
    const char* folder = g_get_user_special_dir(kind);
    return folder ? folder : "";
}

} // namespace

std::string GetUserFolder(UserFolder kind)
{
    std::string base;
    switch (kind) {
    case UserFolder::Config:
        base = BaseFolder("XDG_CONFIG_HOME", ".config");
        // An unknown base stays empty; appending to it would name "/pictova" at the root.
        return base.empty() ? base : base + "/pictova";
    case UserFolder::Data:
        base = BaseFolder("XDG_DATA_HOME", ".local/share");
        return base.empty() ? base : base + "/pictova";
    case UserFolder::Documents:
        return SpecialFolder(G_USER_DIRECTORY_DOCUMENTS);
    case UserFolder::Music:
        return SpecialFolder(G_USER_DIRECTORY_MUSIC);
    case UserFolder::Pictures:
        return SpecialFolder(G_USER_DIRECTORY_PICTURES);
    case UserFolder::Desktop:
        return SpecialFolder(G_USER_DIRECTORY_DESKTOP);
    }
    return base;
}

void ReloadUserFolders()
{
    g_reload_user_special_dirs_cache();
}

int CreateExclusive(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return fd >= 0 ? fd : -errno;
}

namespace {

// The session's scratch folder while it exists, and its guard; never
// destroyed, so that a removal late in the exit still finds them.
std::string& ScratchPath()
{
    static std::string* const path = new std::string;
    return *path;
}

std::mutex& ScratchLock()
{
    static std::mutex* const lock = new std::mutex;
    return *lock;
}

} // namespace

std::string ScratchFolder()
{
    const std::lock_guard<std::mutex> hold(ScratchLock());
    std::string& folder = ScratchPath();
    if (folder.empty()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/pictova-XXXXXX";
        // mkdtemp overwrites the X's in the buffer, so pattern then holds the real name. On
        // failure folder stays empty and the next call tries again.
        if (mkdtemp(pattern.data())) // mkdtemp makes it 0700
            folder = pattern;
    }
    return folder;
}

void RemoveScratchFolder()
{
    const std::lock_guard<std::mutex> hold(ScratchLock());
    std::string& folder = ScratchPath();
    if (folder.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    folder.clear();
}

int CreateScratchFile(const std::string& prefix, TempFile& tmp)
{
    const std::string folder = ScratchFolder();
    if (folder.empty())
        return ENOENT;
    std::string pattern = folder + "/" + prefix + "XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return errno;
    tmp.fd = fd;
    tmp.path = pattern;
    return 0;
}

// Goes from the cheap tests to reading the file. Folders are sorted out before the mode is tested,
// because their execute bits mean search permission; pipes, sockets and devices count as
// executable.
bool LooksExecutable(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return false;
    if (S_ISDIR(st.st_mode))
        return false;
    if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) || HasLauncherSuffix(path))
        return true;
    char head[4] = {};
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true; // unreadable: cannot be shown to be harmless
    const ssize_t n = read(fd, head, sizeof head);
    close(fd);
    // A file shorter than four bytes can still match "#!". The ELF literal is split because
    // "\x7fE" would be read as one longer hex escape.
    return (n >= 2 && head[0] == '#' && head[1] == '!') || (n == 4 && std::memcmp(head, "\x7f" "ELF", 4) == 0);
}

SpawnHook SetSpawnHook(SpawnHook fn)
{
    const SpawnHook previous = g_pfnSpawn;
    g_pfnSpawn = fn ? fn : DefaultSpawn;
    return previous;
}

int Spawn(const std::vector<std::string>& argv)
{
    return g_pfnSpawn(argv);
}

} // namespace platform
