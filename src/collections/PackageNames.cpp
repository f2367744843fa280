/*
 * Turns names into single path components and checks paths against a folder. Component repairs a
 * name, whereas FileInFolder refuses one that would need repair, so callers pass names through
 * Component first.
 */
#include "collections/PackageNames.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"
#include "base/gPathString.h"
#include "ui/CPV4AddToCategoryDialog.h"

namespace package_names {

gCString Component(const gCString& name)
{
    gCString trimmed = name;
    TrimBlanks(trimmed);
    gCString safe = CPV4AddToCategoryDialog::SafeName(trimmed);
    if (safe.Length() > kMaxComponent) {
        // Cut the name, not its suffix: the kind of a file is in its suffix.
        const gCString suffix = ExtensionFromString(safe);
        // With a suffix of 4 units, 116 units of the name are kept and the suffix brings it to
        // 120. A suffix of 60 units or more is not treated specially, and the name is simply cut
        // at 120.
        const int64_t keep = suffix.Length() < kMaxComponent / 2 ? kMaxComponent - suffix.Length() : kMaxComponent;
        safe = safe.GetLeft(keep) + (keep < kMaxComponent ? suffix : gCString());
    }
    return CPV4AddToCategoryDialog::NameIsSafe(safe) ? safe : gCString();
}

int FileInFolder(const gCFolderRef& folder, const gCString& component, gCFRef& file)
{
    if (component.IsEmpty() || !(Component(component) == component))
        return kErrBadParam;
    return CPV4AddToCategoryDialog::FileInFolder(folder, component, file);
}

bool PathInside(const gCString& path, const gCFolderRef& folder)
{
    gCString rest;
    // An empty rest means the path is the folder itself, which does not count as inside.
    if (folder.Reference().IsEmpty() || gTextBelowRoot(path, folder.Reference(), rest) != kErrNone || rest.IsEmpty())
        return false;
    gCArray<gCString> parts;
    if (PathComponentsFromString(rest, &parts) != kErrNone)
        return false;
    for (int i = 0; i < parts.GetSize(); ++i) {
        const gCString& part = parts[i];
        if (part.IsEmpty() || part == TextOf(u".") || part == TextOf(u".."))
            return false;
    }
    return parts.GetSize() > 0;
}

} // namespace package_names
