/*
 * Decides whether a path names a script by comparing its ending with an extension from the string
 * table.
 */
#include "ui/CUIScriptHost.h"
#include "app/AppStrings.h"

namespace {

// The script files' extension in the string table.
constexpr uint32_t kStrScriptExtension = 292u;

} // namespace

bool CUIScriptHost::IsScriptFile(const gCString& path)
{
    const gCString extension = AppString(kStrScriptExtension);
    // The path must be longer than the extension, so a bare extension is no script file.
    if (IsMissingText(extension) || extension.IsEmpty() || path.Length() <= extension.Length())
        return false;
    return gCString::CompareStringsNoCase(path.GetRight(extension.Length()), extension) == 0;
}
