/*
 * Keeps a folder as path text in m_strReference and derives parents, children and file references
 * from it by text operations. Changing a reference touches nothing on disk; Create makes the
 * folder, while Exists, IsWritable and EnsureUniqueFileRef only ask what is there. Names to be
 * joined below a folder go through gCheckRelativeName first. SetReference stores a final "/", but
 * the methods add or cut that slash themselves before they join, split or compare.
 */
#include "base/gCFolderRef.h"

#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "platform/PlatformFiles.h"

namespace {

constexpr int kMaxUniqueCounter = 999;

bool EndsWith(const gCString& text, uint16_t unit)
{
    return text.Length() > 0 && text.Units()[text.Length() - 1] == unit;
}

// The folder's path without its final "/"; the root folder stays "/".
gCString WithoutFinalSlash(gCString text)
{
    if (text.Length() > 1 && EndsWith(text, '/'))
        text.RemoveChar(text.Length() - 1, 1);
    return text;
}

// The folder's path ending with "/" (an empty text stays empty).
gCString WithFinalSlash(gCString text)
{
    if (text.Length() > 0 && !EndsWith(text, '/'))
        (void)text.Insert('/', text.Length());
    return text;
}

// The counter that a name ends with: a space and one to three digits.
// Cuts the name before the space and returns the counter, or 0.
int32_t TakeCounter(gCString& name)
{
    gCString space;
    space = u" ";
    const long long nSpace = name.FindFromEnd(space);
    const gCString digits = name.GetClipLeft(nSpace + 1);
    // "Kick 12" becomes "Kick" and gives 12. "Take 2024" has four digits, so it stays whole and
    // gives 0, as does a name without a space, where nSpace is negative.
    if (nSpace < 0 || digits.Length() < 1 || digits.Length() > 3 || !digits.IsInteger())
        return 0;
    name = name.GetLeft(nSpace);
    return digits.Int32();
}

} // namespace

gCFolderRef& gCFolderRef::operator=(const gCFolderRef& other)
{
    if (this != &other) {
        m_ePathType = other.m_ePathType;
        m_strReference = other.Reference();
    }
    return *this;
}

int gCFolderRef::Exists() const
{
    return IsValid() && platform::PathExists(m_strReference.Utf8()) ? 1 : 0;
}

int gCFolderRef::Create()
{
    const std::string path = WithoutFinalSlash(m_strReference).Utf8();
    if (platform::IsFolder(path))
        return kErrNone;
    if (platform::PathExists(path))
        return kErrCreateObject; // a file, not a folder, stands there
    // Parents are made first, by recursion that ends at an existing folder or where
    // GetParentDirectory finds nothing above. The parent's result can be ignored because
    // MakeFolders below decides the outcome.
    gCFolderRef parent;
    if (GetParentDirectory(parent) == kErrNone)
        parent.Create();
    return platform::MakeFolders(path) ? kErrNone : kErrCreateObject;
}

int gCFolderRef::SetReference(gCString text)
{
    gToSlashes(text);
    if (!EndsWith(text, '/'))
        text.Insert('/', text.Length());
    m_strReference = text;
    return kErrNone;
}

int gCFolderRef::SetRelativeReference(gCString text, int nRoot)
{
    // Checked before joining, so a refused name leaves the current reference unchanged.
    gToSlashes(text);
    if (gCheckRelativeName(text) != kErrNone)
        return kErrBadParam;
    return SetReference(gJoinRootAndRelative(gRootText(nRoot), text));
}

int gCFolderRef::AddFolderToPath(gCString name)
{
    if (name.IsEmpty())
        return kErrNone;
    name.Trim(':');
    gToSlashes(name);
    if (gCheckRelativeName(name) != kErrNone)
        return kErrBadParam;
    return SetReference(AddComponentToPath(name, Reference()));
}

gCString gCFolderRef::Name() const
{
    return IsValid() ? NameFromString(WithoutFinalSlash(m_strReference)) : gCString();
}

gCString gCFolderRef::Volume() const
{
    return IsValid() ? VolumeFromString(m_strReference) : gCString();
}

gCString gCFolderRef::Path() const
{
    return IsValid() ? PathFromString(WithoutFinalSlash(m_strReference)) : gCString();
}

// The member pointer selects the part to replace, so SetName, SetVolume and SetPath share one
// route. The final slash is cut before splitting so that the last folder counts as the name. An
// error leaves the reference as it was.
int gCFolderRef::ReplacePart(gCString sPathParts::*pPart, const gCString& value)
{
    if (!IsValid())
        return kErrInvalidObject;
    if (value.IsEmpty())
        return kErrBadParam;
    sPathParts parts = sPathParts::Split(WithoutFinalSlash(m_strReference));
    parts.extension = gCString();
    parts.*pPart = value;
    return SetReference(parts.Join());
}

int gCFolderRef::SetName(const gCString& name)
{
    // An invalid folder skips the name check so that ReplacePart can report kErrInvalidObject
    // instead of kErrBadParam.
    if (IsValid() && gCheckRelativeName(name) != kErrNone)
        return kErrBadParam;
    return ReplacePart(&sPathParts::name, name);
}

int gCFolderRef::SetVolume(const gCString& volume)
{
    return ReplacePart(&sPathParts::volume, volume);
}

int gCFolderRef::SetPath(const gCString& folder)
{
    return ReplacePart(&sPathParts::folder, folder);
}

int gCFolderRef::GetParentDirectory(gCFolderRef& parent) const
{
    const gCString above = RemoveLastComponentFromPath(m_strReference);
    // A real parent is at least two units shorter, one for a name and one for its slash, so "/"
    // has none. In that case the parent argument is left untouched.
    if (above.Length() > m_strReference.Length() - 2)
        return kErrHandled;
    return parent.SetFolderReference(above);
}

gCFolderRef* gCFolderRef::GetParentFolder() const
{
    gCFolderRef parent;
    if (!IsValid() || GetParentDirectory(parent) != kErrNone)
        return nullptr;
    return new gCFolderRef(parent);
}

void gCFolderRef::GetParentFolder(gCFolderRef& parent) const
{
    if (GetParentDirectory(parent) != kErrNone)
        parent.Invalidate();
}

// The caller owns the returned object; null means that this folder or the name was refused.
gCFolderRef* gCFolderRef::GetChildFolder(const gCString& name) const
{
    gCFolderRef child;
    GetChildFolder(name, child);
    return child.IsValid() ? new gCFolderRef(child) : nullptr;
}

void gCFolderRef::GetChildFolder(const gCString& name, gCFolderRef& child) const
{
    if (!IsValid() || gCheckRelativeName(name) != kErrNone)
        child.Invalidate();
    else
        child.SetFolderReference(WithFinalSlash(m_strReference) + name);
}

// Never returns null: a refused name gives a new reference with no path set. The caller owns it
// either way.
gCFRef* gCFolderRef::GetFileRef(gCString name) const
{
    gCFRef* pFile = new gCFRef();
    gToSlashes(name);
    if (gCheckRelativeName(name) != kErrNone)
        return pFile;
    gCString folder = m_strReference;
    if (!EndsWith(folder, '/') && !EndsWith(folder, '\\'))
        folder.Insert('/', folder.Length());
    pFile->SetFileReference(folder + name);
    return pFile;
}

int gCFolderRef::GetFileRef(const gCString& name, gCFRef& file) const
{
    const int nResult = !IsValid() ? kErrInvalidObject : gCheckRelativeName(name);
    if (nResult != kErrNone) {
        // Invalidated so that the caller cannot go on using the file it named before.
        file.Invalidate();
        return nResult;
    }
    return file.SetFileReference(WithFinalSlash(m_strReference) + name);
}

// Compares text only, without looking at the disk. A folder lies inside itself, and an empty other
// reference contains everything.
int gCFolderRef::IsInside(const gCFolderRef* pOther) const
{
    if (!pOther)
        return 0;
    // Whole path components: "/a/Presets2" does not lie in "/a/Presets".
    const gCString other = WithFinalSlash(pOther->Reference());
    const gCString self = WithFinalSlash(m_strReference);
    return pOther->Reference().IsEmpty() ||
                   (other.Length() <= self.Length() && self.GetLeft(other.Length()) == other)
               ? 1
               : 0;
}

int gCFolderRef::EnsureUniqueFileRef(gCFRef* pFile)
{
    if (!pFile)
        return kErrBadParam;
    if (!pFile->Exists())
        return kErrNone;
    gCString base = pFile->FileName();
    // An existing "Kick 12" starts at 13 with the base "Kick"; a plain "Kick" starts at 1. Only
    // the reference changes, and only on success; no file is created.
    int32_t nCounter = TakeCounter(base) + 1;
    gCString space;
    space = u" ";
    for (;; ++nCounter) {
        gCFRef candidate(*pFile);
        if (candidate.SetName(base + space + gCString(nCounter)) != kErrNone)
            return kErrCreateObject;
        if (!candidate.Exists())
            return pFile->SetFileReference(candidate.Reference());
        // Tested after the attempt, so a name ending in 999 still gets one try with 1000.
        if (nCounter >= kMaxUniqueCounter)
            return kErrCreateObject;
    }
}

int gCFolderRef::IsWritable() const
{
    return IsValid() && platform::CanWriteInFolder(WithoutFinalSlash(m_strReference).Utf8()) ? 1 : 0;
}
