#pragma once
#include <string>
#include <vector>

// File operations that must never lose or overwrite data, and the launcher.
// Results are 0 or an errno value unless said otherwise.
namespace platform {

// An open file beside its target, written before it replaces the target.
struct TempFile {
    int fd = -1;
    std::string path;
};

// Creates an empty temporary file in the target's folder (O_CREAT|O_EXCL|
// O_NOFOLLOW), with the target's permission bits when the target exists.
int CreateTempBeside(const std::string& target, TempFile& tmp);
// Syncs and closes the temporary file and puts it at target: replacing an
// existing target atomically when fReplace is set, else only when nothing
// is there (EEXIST otherwise). On failure the temporary file is removed and
// the target is left as it was. Without fSync nothing is synced: a caller
// that puts many new files in place syncs them together afterwards
// (SyncFileSystemOf) before it records them as there.
int CommitTemp(TempFile& tmp, const std::string& target, bool fReplace, bool fSync = true);
// Writes everything the file system holding the path has gathered to its
// disk: 0 or errno.
int SyncFileSystemOf(const std::string& path);
// Closes and removes the temporary file.
void DiscardTemp(TempFile& tmp);

// Copies a regular file; never replaces anything at to (EEXIST), and a copy
// that fails half way leaves nothing at to.
int CopyFileNoReplace(const std::string& from, const std::string& to);
// Renames from to to, refusing (EEXIST) when something is at to; across
// file systems a regular file is copied and the source removed.
int MoveNoReplace(const std::string& from, const std::string& to);
// Removes a file, a link or a whole folder tree. Symbolic links are removed
// as links: nothing they point to is touched.
int RemoveTree(const std::string& path);

// One entry of a folder: folders are those reached through links too, and
// fLink tells that the entry itself is a symbolic link.
struct FolderEntry {
    std::string name;
    bool fFolder = false;
    bool fLink = false;
};
// The entries of a folder by their names' bytes, hidden ones included
// ("." and ".." left out), so that every listing of a folder comes in the
// same order on every machine; false when path is no folder or cannot be
// opened, and then *pMissing, when given, tells whether nothing is there.
bool ListFolder(const std::string& path, std::vector<FolderEntry>& entries, bool* pMissing = nullptr);

// The user's folders: configuration ($XDG_CONFIG_HOME or ~/.config) and
// data ($XDG_DATA_HOME or ~/.local/share), each followed by "/pictova", and
// the XDG user directories; empty when unknown.
enum class UserFolder { Config, Data, Documents, Music, Pictures, Desktop };
std::string GetUserFolder(UserFolder kind);
// Reads the user's folder settings (user-dirs.dirs) again, after the
// environment that names them changed.
void ReloadUserFolders();

// Creates a new file for reading and writing, failing when anything (a link
// included) is already at path. Returns the descriptor or -errno.
int CreateExclusive(const std::string& path);
// A private folder (mode 0700) for the session's scratch files, made with
// mkdtemp under $TMPDIR or /tmp when first asked for; empty when it cannot
// be made.
std::string ScratchFolder();
// Removes the scratch folder with everything in it; the next ScratchFolder
// makes a new one.
void RemoveScratchFolder();
// Creates a new file in the scratch folder named by the prefix and six
// random characters (mkstemp), open for reading and writing: 0 or errno.
int CreateScratchFile(const std::string& prefix, TempFile& tmp);

// True for a regular file that could run as a program: any execute bit, an
// ELF or "#!" start, or the suffix of a launcher or installer.
bool LooksExecutable(const std::string& path);

// Starts a program with an argument vector, never through a shell. The
// default starts it with posix_spawnp and reaps it in the background.
using SpawnHook = int (*)(const std::vector<std::string>& argv);
// Replaces the spawner (tests); returns the previous one. Null restores the default.
SpawnHook SetSpawnHook(SpawnHook fn);
int Spawn(const std::vector<std::string>& argv);

// Saving a file beside its target: every byte is written into the
// temporary file and synced, so that it is whole on disk before anything is
// moved to make room for it. 0 or an errno value.
int WriteTemp(TempFile& tmp, const void* bytes, size_t count);
// Writes the bytes at the temporary file's end without syncing: a file
// written piece by piece is synced once, when CommitTemp puts it in place.
int AppendTemp(TempFile& tmp, const void* bytes, size_t count);

} // namespace platform
