/*
 * Turns a path or file name from a script into a full path inside one folder, or refuses it. Root
 * picks the folder, from the override or the platform's user data folder; Resolve checks the text
 * first and then the place on disk with links followed. ResolveInFolder does the like for a single
 * name in a folder the caller gives. Both clear the output first, so it is empty after a refusal.
 */
#include "script/CScriptPaths.h"
#include "base/gCString.h"
#include "platform/PlatformFileOps.h"
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

namespace {

std::string& OverrideRoot()
{
    static std::string root;
    return root;
}

// The resolved form of a path that exists (links followed), or empty.
std::string RealPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// Compares whole parts between slashes, so "a/../b" is caught while "a..b" passes.
bool HasDotDot(std::string_view path)
{
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

std::string CScriptPaths::Root()
{
    std::string root = OverrideRoot().empty() ? platform::GetUserFolder(platform::UserFolder::Data) : OverrideRoot();
    if (root.empty())
        return root;
    // Trailing slashes are dropped because InsideRoot looks for the slash just past the root's
    // length.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    ::mkdir(root.c_str(), 0700);
    return root;
}

void CScriptPaths::SetRoot(std::string root) { OverrideRoot() = std::move(root); }

bool CScriptPaths::IsPlainName(std::u16string_view name)
{
    // Stricter than HasDotDot: two dots anywhere refuse the name, "a..b" included.
    return !name.empty() && name.find(u'/') == std::u16string_view::npos && name.find(u"..") == std::u16string_view::npos &&
           name.find(u'\0') == std::u16string_view::npos;
}

bool CScriptPaths::InsideRoot(const std::string& path, const std::string& realRoot)
{
    // The slash test keeps a sibling out: with root "/d/P", "/d/P/x" is inside and "/d/Px" is not.
    return path == realRoot || (path.size() > realRoot.size() && path.compare(0, realRoot.size(), realRoot) == 0 &&
                                path[realRoot.size()] == '/');
}

bool CScriptPaths::Resolve(std::u16string_view path, std::string& full)
{
    full.clear();
    // The conversion below goes through c_str(), which would cut the text at a null character.
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos)
        return false;
    const std::string root = Root();
    const std::string realRoot = root.empty() ? std::string() : RealPath(root);
    if (realRoot.empty())
        return false;
    gCString text;
    text = std::u16string(path).c_str();
    const std::string utf8 = text.Utf8();
    if (utf8.empty() || HasDotDot(utf8))
        return false;
    std::string candidate = utf8.front() == '/' ? utf8 : root + "/" + utf8;
    if (!InsideRoot(candidate, root) && !InsideRoot(candidate, realRoot))
        return false;
    // The deepest part that exists, links followed, must still lie inside;
    // the parts below it do not exist yet and hold no "..".
    std::string probe = candidate;
    struct stat info {};
    // lstat sees the link itself, so a dangling link counts as existing and then fails in RealPath
    // instead of being passed over as a missing part.
    while (::lstat(probe.c_str(), &info) != 0) {
        const size_t slash = probe.rfind('/');
        if (slash == std::string::npos || slash == 0)
            return false;
        probe.resize(slash);
    }
    const std::string real = RealPath(probe);
    if (real.empty() || !InsideRoot(real, realRoot))
        return false;
    // For "/d/P/a/b/c" with only "/d/P/a" existing, probe ends as "/d/P/a" and the result is its
    // real path plus "/b/c".
    full = real + candidate.substr(probe.size());
    return true;
}

bool CScriptPaths::ResolveInFolder(const std::string& folder, std::u16string_view name, std::string& full)
{
    full.clear();
    const std::string realFolder = folder.empty() ? std::string() : RealPath(folder);
    if (!IsPlainName(name) || realFolder.empty())
        return false;
    gCString text;
    text = std::u16string(name).c_str();
    const std::string candidate = realFolder + "/" + text.Utf8();
    struct stat info {};
    if (::lstat(candidate.c_str(), &info) == 0) {
        // A link is judged by its target. The name "." resolves to the folder itself, which the
        // last test refuses.
        const std::string real = RealPath(candidate);
        if (real.empty() || !InsideRoot(real, realFolder) || real == realFolder)
            return false;
    }
    full = candidate;
    return true;
}
