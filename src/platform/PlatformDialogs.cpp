/*
 * Runs the save chooser until it yields a path whose extension fits the chosen filter, or the user
 * cancels. The helpers split paths and derive the extension from the filter's first pattern; Save
 * adds it and asks about replacing only when that changed the path.
 */
#include "platform/PlatformDialogs.h"

#include <fnmatch.h>

#include "platform/PlatformFiles.h"

namespace platform {

namespace {

std::string NameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool NameMatches(const std::string& name, const FileFilter& filter)
{
    for (const std::string& pattern : filter.patterns)
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            return true;
    return false;
}

} // namespace

std::string FilterExtension(const FileFilter& filter)
{
    if (filter.patterns.empty())
        return {};
    const std::string& first = filter.patterns.front();
    // "*.png" gives "png"; "*.*" passes this test but is dropped below for its wildcard.
    if (first.size() < 3 || first.compare(0, 2, "*.") != 0)
        return {};
    const std::string ext = first.substr(2);
    return ext.find_first_of("*?[]/") == std::string::npos ? ext : std::string();
}

std::string WithFilterExtension(const std::string& path, const FileFilter& filter)
{
    const std::string ext = FilterExtension(filter);
    const std::string name = NameOf(path);
    // Any of the filter's patterns will do, in either case: with "*.png", "a.PNG" stays as it is
    // while "a.b" becomes "a.b.png".
    if (ext.empty() || name.empty() || NameMatches(name, filter))
        return path;
    return path + "." + ext;
}

SaveResult PlatformDialogs::Save(const SaveRequest& request)
{
    SaveRequest next = request;
    for (;;) {
        SaveResult result = RunSave(next);
        if (!result.ok || result.filterIndex < 0 || result.filterIndex >= int(request.filters.size()))
            return result;
        const std::string full = WithFilterExtension(result.path, request.filters[result.filterIndex]);
        // The desktop confirmed the name as typed; the appended extension
        // may name another file that exists.
        if (full == result.path || !PathExists(full) || ConfirmReplace(full)) {
            result.path = full;
            return result;
        }
        // Replacement was refused, so the chooser opens again with the full name, folder and
        // filter the user had reached.
        next.startFolder = FolderOf(full);
        next.suggestedName = NameOf(full);
        next.preselected = result.filterIndex;
    }
}

} // namespace platform
