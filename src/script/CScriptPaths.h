#pragma once
#include <string>
#include <string_view>

// Where the file statements of a script may reach: only the user's own
// Pictova data folder. Scripts are shared files and installable actions, so
// a path from one must not reach the user's other files: a relative path
// resolves inside the folder; an absolute path elsewhere, a ".." part, or a
// link that leads out (checked on the resolved path) is refused. The load
// and save dialogs stay the user's own way to other files.
class CScriptPaths {
public:
    // The folder (made when missing); empty when it cannot be found.
    static std::string Root();
    // The full path a script's path stands for, or false when it is refused.
    static bool Resolve(std::u16string_view path, std::string& full);
    // The folder used in place of the user's (tests, the fuzzer's scratch
    // folder); empty goes back to the user's.
    static void SetRoot(std::string root);
    // True for a name that is a plain file name: no separator, no "..".
    static bool IsPlainName(std::u16string_view name);
    // The path of a plain file name in an existing folder, or false when the
    // name is refused or the file (a link followed) would lie outside it.
    static bool ResolveInFolder(const std::string& folder, std::u16string_view name, std::string& full);

private:
    static bool InsideRoot(const std::string& path, const std::string& realRoot);
};
