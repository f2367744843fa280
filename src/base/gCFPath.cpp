/*
 * Rebuilds a file path one component at a time and answers questions about its parts and type. A
 * component setter takes the absolute text from Reference(), splits it, changes one part, joins it
 * again and hands the result to SetFileReference, so a derived class decides through those two
 * virtual methods what is resolved and what is stored. Accessors cut their answer from the same
 * text on each call, with nothing cached. The type code is kept beside the text and speaks for the
 * type when the path has no extension.
 */
#include "base/gCFPath.h"

#include "base/ErrorCodes.h"
#include "base/gCFTypeList.h"
#include "base/gCFolderRef.h"
#include "platform/PlatformFiles.h"

namespace {

// The rows of the framework table that carry an extension.
constexpr int kRowsWithExtension = 25;

// The Mac type of an extension (with or without its "."), compared ignoring
// case with the framework table's extensions; "????" when none matches.
uint32_t MacTypeFromExtension(gCString extension)
{
    // The caller may leave the dot out: "psd" becomes ".psd" and then ".PSD", the form the table
    // rows take below.
    if (extension.Units()[0] != '.')
        extension.Insert('.', 0);
    extension.ToUpper();
    // Rows 26 and 27 hold label texts, which the limit of 25 keeps out of the comparison.
    for (int nRow = 0; nRow < kRowsWithExtension; ++nRow) {
        gCString row;
        row = gCFTypeList::sPCFileType[nRow];
        row.ToUpper();
        if (!row.IsEmpty() && row == extension)
            return gCFTypeList::eMacFileType[nRow];
    }
    return gCFTypeList::kUnknownMacType;
}

} // namespace

void gCFPath::Invalidate()
{
    gCBasePath::Invalidate();
    m_nFileType = kUnknownType;
    m_nCreator = kUnknownType;
}

int gCFPath::SetFileReference(gCString text)
{
    return gCFPath::SetReference(text);
}

int gCFPath::SetReferenceReference(gCString text)
{
    return gCFPath::SetReference(text);
}

int gCFPath::ReplacePart(gCString sPathParts::*pPart, const gCString& value)
{
    if (!IsValid())
        return kErrInvalidObject;
    if (value.IsEmpty())
        return kErrBadParam;
    // For a relative reference this is the absolute text, and SetFileReference below turns the
    // result back into the part under the root. An error from there is passed on, for example when
    // a new folder lies outside the root.
    sPathParts parts = sPathParts::Split(Reference());
    parts.*pPart = value;
    const gCString text = parts.Join();
    return text.IsEmpty() ? kErrBadParam : SetFileReference(text);
}

int gCFPath::SetName(gCString name)
{
    // A name is joined to the folder part: it must not climb out of it.
    if (gCheckRelativeName(name) != kErrNone)
        return IsValid() ? kErrBadParam : kErrInvalidObject;
    return ReplacePart(&sPathParts::name, name);
}

int gCFPath::SetPath(gCString folder)
{
    return ReplacePart(&sPathParts::folder, folder);
}

int gCFPath::SetVolume(gCString volume)
{
    return ReplacePart(&sPathParts::volume, volume);
}

int gCFPath::SetType(gCString suffix, int fAdd, unsigned int nCode)
{
    if (!IsValid())
        return kErrInvalidObject;
    if (suffix.IsEmpty())
        return kErrBadParam;
    m_nFileType = nCode == kUnknownType ? MacTypeFromExtension(suffix) : nCode;
    sPathParts parts = sPathParts::Split(Reference());
    if (fAdd || !parts.extension.IsEmpty())
        parts.extension = suffix;
    const gCString text = parts.Join();
    return text.IsEmpty() ? kErrBadParam : SetFileReference(text);
}

int gCFPath::SetType(eFileType nFileType, int fAdd, gCString suffix, unsigned int nCode)
{
    if (!IsValid())
        return kErrInvalidObject;
    const int nRow = nFileType < 0 || nFileType > eFTUnknown ? 0 : int(nFileType);
    sPathParts parts = sPathParts::Split(Reference());
    if (fAdd || !parts.extension.IsEmpty()) {
        // With no suffix given, a row without an extension of its own, such as row 3, leaves the
        // suffix empty, and an existing extension is then removed.
        if (suffix.IsEmpty())
            suffix = gCFTypeList::sPCFileType[nRow];
        if (gCString::CompareStringsNoCase(parts.extension, suffix) != 0)
            parts.extension = suffix;
    }
    m_nFileType = nCode == 0 ? gCFTypeList::eMacFileType[nRow] : nCode;
    const gCString text = parts.Join();
    return text.IsEmpty() ? kErrBadParam : SetFileReference(text);
}

gCString gCFPath::Path() const
{
    if (!IsValid())
        return gCString();
    // The folder part of a folder's text is the text itself: give it a last
    // component to cut off.
    gCString text = Reference();
    if (text.Units()[text.Length() - 1] == '/') {
        gCString placeholder;
        placeholder = u"TEMP";
        text = text + placeholder;
    }
    return PathFromString(text);
}

gCString gCFPath::Volume() const
{
    return IsValid() ? VolumeFromString(Reference()) : gCString();
}

gCString gCFPath::FileName() const
{
    return IsValid() ? NameFromString(Reference()) : gCString();
}

gCString gCFPath::Suffix() const
{
    return IsValid() ? ExtensionFromString(Reference()) : gCString();
}

gCString gCFPath::FullName() const
{
    return IsValid() ? NameFromStringWithExtension(Reference()) : gCString();
}

int gCFPath::TypeFromCode() const
{
    if (m_nFileType == kUnknownType)
        return 0;
    // Several rows share a code and the lowest wins: "JPEG" answers 3 although rows 4 to 6 hold it
    // too.
    for (int nRow = 0; nRow <= eFTUnknown; ++nRow) {
        if (gCFTypeList::eMacFileType[nRow] == m_nFileType)
            return nRow;
    }
    return 0;
}

int gCFPath::TrevikReadType() const
{
    if (!IsValid())
        return 0;
    const gCString suffix = Suffix();
    return suffix.IsEmpty() ? TypeFromCode() : gCFTypeList::GetImageReadTypeIDByExtension(suffix);
}

int gCFPath::TrevikWriteType() const
{
    if (!IsValid())
        return 0;
    const gCString suffix = Suffix();
    return suffix.IsEmpty() ? TypeFromCode() : gCFTypeList::GetImageWriteTypeIDByExtension(suffix);
}

int gCFPath::IsWithinFolder(const gCFolderRef& folder) const
{
    const gCString text = Reference();
    const gCString root = folder.Reference();
    return root.Length() < text.Length() && text.GetLeft(root.Length()) == root ? 1 : 0;
}

gCString gCFPath::ReferenceWithinFolder(const gCFolderRef& folder) const
{
    const gCString text = Reference();
    // Only lengths are compared, so the answer has a meaning only after IsWithinFolder has said
    // yes. With "/a/b/c.psd" and "/a/b/", 10 - 5 leaves the last 5 units, "c.psd".
    const int64_t nBelow = text.Length() - folder.Reference().Length();
    return nBelow > 0 ? text.GetRight(nBelow) : gCString();
}

gCString gCFPath::FileSpecReference() const
{
    const gCString text = Reference();
    return platform::PathExists(text.Utf8()) ? text : Path();
}

uint64_t gCFPath::GetSize() const
{
    return platform::FileSize(Reference().Utf8());
}
