/*
 * Copies, compares and looks up files held by absolute path, and turns such a path into one
 * relative to an application root.
 */
#include "base/gCFRef.h"

#include "base/ErrorCodes.h"
#include "base/gCFRelative.h"
#include "base/gCFolderRef.h"
#include "platform/PlatformFiles.h"

gCFRef& gCFRef::operator=(const gCFRef& other)
{
    if (this != &other) {
        m_ePathType = other.m_ePathType;
        m_strReference = other.Reference();
        m_nFileType = other.m_nFileType;
        m_nCreator = other.m_nCreator;
    }
    return *this;
}

bool gCFRef::operator==(const gCFRef& other) const
{
    return m_ePathType == other.m_ePathType && m_strReference == other.Reference();
}

int gCFRef::Exists() const
{
    return IsValid() && platform::PathExists(m_strReference.Utf8()) ? 1 : 0;
}

int gCFRef::GetParentDirectory(gCFolderRef& folder) const
{
    return folder.SetFolderReference(Path());
}

int gCFRef::SetRelativeRef(gCFRelative& rel, int nRoot) const
{
    gCString folder = Path();
    gCString root = gRootText(nRoot);
    // Backslashes become ":" in both texts alike, so that the two can be compared; gCFRelative
    // turns each ":" into "/" when it stores the text.
    folder.Replace('\\', ':');
    root.Replace('\\', ':');
    gCString below;
    if (gTextBelowRoot(folder, root, below) != kErrNone)
        return kErrGeneric;
    // Built apart so that rel keeps its old value when the text is refused.
    gCFRelative made(below + FullName(), nRoot);
    if (!made.IsValid())
        return kErrBadParam;
    made.SetFileType(m_nFileType);
    rel = made;
    return kErrNone;
}
