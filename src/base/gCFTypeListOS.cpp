// The platform's image type lists and the lookups in them by name, MIME type
// and extension.
#include <algorithm>

#include "base/gCFTypeList.h"

// Turns the platform's image types into entries of three static lists and answers searches over
// them. InitOSImageTypeList has MakeOSEntry check and normalise each type, filling the read list
// first; AppendWriteEntry then fills the write list and derives the read-and-write list by pairing
// MIME types. Searches run from the front and stop at the first match, so the platform's order
// decides between duplicates. Write lookups by name and both extension lookups fall back to the
// framework table, so they can answer even while the lists are empty.
gCArray<gCFTypeList::sCustomFileType> gCFTypeList::m_aOSImageReadList;
gCArray<gCFTypeList::sCustomFileType> gCFTypeList::m_aOSImageWriteList;
gCArray<gCFTypeList::sCustomFileType> gCFTypeList::m_aOSImageReadAndWriteList;

// Builds the entry of one platform type: kErrBadParam when the type is
// incomplete, not valid UTF-8 or excluded (PSD is the framework's own type; SGI is never
// offered for writing), kErrOutOfMemory, or kErrNone.
int gCFTypeList::MakeOSEntry(const platform::ImageType& type, int nID, bool fWrite, sCustomFileType& entry)
{
    // One leading dot comes off so that "jpg" and ".jpg" give the same entry; it is put back
    // below. A lone "." ends up empty and is rejected.
    std::string_view ext = type.extension;
    if (!ext.empty() && ext.front() == '.')
        ext.remove_prefix(1);
    // A type code of 0 rules a type out only for writing; a readable type is kept and gets
    // kUnknownMacType.
    if (type.description.empty() || type.mimeType.empty() || ext.empty() || (fWrite && type.typeCode == 0))
        return kErrBadParam;
    gCString strExt;
    int nErr = strExt.CopyStringUtf8(ext);
    if (nErr == kErrNone)
        nErr = entry.m_strName.CopyStringUtf8(type.description);
    if (nErr == kErrNone)
        nErr = entry.m_strMimeType.CopyStringUtf8(type.mimeType);
    if (nErr != kErrNone)
        return nErr;
    if (gCString::CompareStringsNoCase(strExt, Text(u"psd")) == 0 ||
        (fWrite && gCString::CompareStringsNoCase(strExt, Text(u"sgi")) == 0))
        return kErrBadParam;
    // The test runs on an upper-cased copy, so "PNG image" gets no second word while the stored
    // name keeps its case; "PNG" becomes "PNG Image". GetImageReadListByName cuts names at that
    // word.
    gCString upper(entry.m_strName);
    upper.ToUpper();
    if (!Contains(upper, u"IMAGE"))
        nErr = entry.m_strName.Insert(Text(u" Image"), entry.m_strName.Length());
    if (nErr == kErrNone)
        nErr = strExt.Insert('.', 0);
    // Failures from the name insertion onwards are reported as kErrOutOfMemory, because
    // InitOSImageTypeList would take kErrBadParam as a type to skip and carry on.
    if (nErr != kErrNone || gAssignElement(entry.m_strPCType, strExt) != kErrNone)
        return kErrOutOfMemory;
    entry.m_nID = nID;
    entry.m_nMacType = type.typeCode != 0 ? type.typeCode : kUnknownMacType;
    entry.m_fWritable = fWrite ? 1 : 0;
    return kErrNone;
}

// Appends a new write type and, for every read type of the same MIME type,
// a read-and-write type: the write entry when the Mac types agree, else the
// read entry.
int gCFTypeList::AppendWriteEntry(const sCustomFileType& entry)
{
    if (m_aOSImageWriteList.Add(entry) != kErrNone)
        return kErrOutOfMemory;
    // Relies on the read list being complete. A write type without a readable partner stays in the
    // write list alone, and one that shares its MIME type with two read types yields two pairs.
    for (int i = 0; i < m_aOSImageReadList.GetSize(); ++i) {
        const sCustomFileType& read = m_aOSImageReadList[i];
        if (!(read.m_strMimeType == entry.m_strMimeType))
            continue;
        sCustomFileType both = read.m_nMacType == entry.m_nMacType ? entry : read;
        // The copy still carries the id of its source list, so it is renumbered: the first pair
        // gets 0x30000, the second 0x30001.
        both.m_nID = kOSImageReadAndWriteBase + m_aOSImageReadAndWriteList.GetSize();
        if (m_aOSImageReadAndWriteList.Add(both) != kErrNone)
            return kErrOutOfMemory;
    }
    return kErrNone;
}

int gCFTypeList::InitOSImageTypeList()
{
    return InitOSImageTypeList(platform::ReadableImageTypes(), platform::WritableImageTypes());
}

// Appends to whatever the lists hold, so a repeated call needs ClearOSImageTypeList first or the
// types appear twice. On kErrOutOfMemory the entries added so far stay.
int gCFTypeList::InitOSImageTypeList(std::span<const platform::ImageType> readTypes,
                                     std::span<const platform::ImageType> writeTypes)
{
    for (const platform::ImageType& type : readTypes) {
        sCustomFileType entry;
        // The id comes from the size before the append, so a rejected type leaves no gap: if the
        // second of three is skipped, the others get 0x10000 and 0x10001.
        const int nErr = MakeOSEntry(type, kOSImageReadBase + m_aOSImageReadList.GetSize(), false, entry);
        if (nErr == kErrOutOfMemory || (nErr == kErrNone && m_aOSImageReadList.Add(entry) != kErrNone))
            return kErrOutOfMemory;
    }
    for (const platform::ImageType& type : writeTypes) {
        sCustomFileType entry;
        const int nErr = MakeOSEntry(type, kOSImageWriteBase + m_aOSImageWriteList.GetSize(), true, entry);
        if (nErr == kErrOutOfMemory || (nErr == kErrNone && AppendWriteEntry(entry) != kErrNone))
            return kErrOutOfMemory;
    }
    return kErrNone;
}

void gCFTypeList::ClearOSImageTypeList()
{
    m_aOSImageReadList.RemoveAll();
    m_aOSImageWriteList.RemoveAll();
    m_aOSImageReadAndWriteList.RemoveAll();
}

void gCFTypeList::RemoveFirstNamed(gCArray<sCustomFileType>& list, const gCString& strCleaned)
{
    // Returns right after the removal, so the loop never runs on over shifted positions; later
    // entries with the same cleaned name stay.
    for (int i = 0; i < list.GetSize(); ++i) {
        if (Cleaned(list[i].m_strName) == strCleaned) {
            list.RemoveAt(i);
            return;
        }
    }
}

// Matches the cleaned description, not the extension. The read list is untouched, so the format
// can still be opened.
void gCFTypeList::ExcludeOSWriteType(const gCString& strFormatName)
{
    const gCString name = Cleaned(strFormatName);
    RemoveFirstNamed(m_aOSImageWriteList, name);
    RemoveFirstNamed(m_aOSImageReadAndWriteList, name);
}

namespace {

void CopyItem(const gCArray<gCFTypeList::sCustomFileType>& list, int nPos, gCFTypeList::sCustomFileType& desc)
{
    // A position out of range leaves desc as it was, without any signal to the caller.
    if (nPos >= 0 && nPos < list.GetSize())
        desc = list[nPos];
}

} // namespace

void gCFTypeList::GetImageReadListItem(int nPos, sCustomFileType& desc) { CopyItem(m_aOSImageReadList, nPos, desc); }

void gCFTypeList::GetImageWriteListItem(int nPos, sCustomFileType& desc) { CopyItem(m_aOSImageWriteList, nPos, desc); }

void gCFTypeList::GetImageReadAndWriteListItem(int nPos, sCustomFileType& desc)
{
    CopyItem(m_aOSImageReadAndWriteList, nPos, desc);
}

// Letter case is ignored, and desc is written only on a match.
int gCFTypeList::GetImageReadListByMimeType(const gCString& strMime, sCustomFileType& desc)
{
    for (int i = 0; i < m_aOSImageReadList.GetSize(); ++i) {
        if (gCString::CompareStringsNoCase(m_aOSImageReadList[i].m_strMimeType, strMime) == 0) {
            desc = m_aOSImageReadList[i];
            return kErrNone;
        }
    }
    return kErrBadParam;
}

int gCFTypeList::GetImageReadListByName(const gCString& strName, sCustomFileType& desc)
{
    // A name with the word "Image" is compared whole; one without it is
    // compared with the part of each description before that word.
    const bool fWhole = Contains(strName, u"Image");
    for (int i = 0; i < m_aOSImageReadList.GetSize(); ++i) {
        gCString name(m_aOSImageReadList[i].m_strName);
        int64_t nAt = -1;
        // For "PNG Image" the word starts at 4, leaving "PNG " with its space; without the trim it
        // would not equal "PNG".
        if (!fWhole && Contains(name, u"Image", &nAt)) {
            name = name.GetLeft(nAt);
            TrimWhitespace(name);
        }
        if (gCString::CompareStringsNoCase(name, strName) == 0) {
            desc = m_aOSImageReadList[i];
            return kErrNone;
        }
    }
    return kErrBadParam;
}

// Framework image type 8 or 9 when its cleaned name equals the cleaned name
// (type 8's name cleans to an empty text, 9's to "psd"), else 0.
int gCFTypeList::FrameworkImageRowNamed(const gCString& strCleaned)
{
    // Type 8 is tried first, so a name that cleans to nothing yields the image group rather than
    // no match.
    for (int nID : {eFTImageGroup, eFTPSD}) {
        if (Cleaned(Text(sFileName[nID])) == strCleaned)
            return nID;
    }
    return eFTNone;
}

int gCFTypeList::GetImageWriteListByName(const gCString& strName, sCustomFileType& desc)
{
    const gCString name = Cleaned(strName);
    for (int i = 0; i < m_aOSImageWriteList.GetSize(); ++i) {
        // Compares with the cleaned extension, whereas GetImageWriteTypeIDByName compares with the
        // cleaned description. "JPEG image" finds ".jpg" because both clean to "jpeg".
        if (Cleaned(m_aOSImageWriteList[i].m_strPCType) == name) {
            desc = m_aOSImageWriteList[i];
            return kErrNone;
        }
    }
    const int nID = FrameworkImageRowNamed(name);
    if (nID == eFTNone)
        return kErrBadParam;
    DescribeFromTable(nID, desc);
    return kErrNone;
}

int gCFTypeList::GetImageWriteTypeIDByName(const gCString& strName)
{
    const gCString name = Cleaned(strName);
    for (int i = 0; i < m_aOSImageWriteList.GetSize(); ++i) {
        if (Cleaned(m_aOSImageWriteList[i].m_strName) == name)
            return m_aOSImageWriteList[i].m_nID;
    }
    return FrameworkImageRowNamed(name);
}

int gCFTypeList::TypeIDByExtension(const gCArray<sCustomFileType>& list, const gCString& strExtension)
{
    const gCString key = ExtensionKey(strExtension);
    for (int i = 0; i < list.GetSize(); ++i) {
        // An entry may join several extensions, and one matching piece is enough.
        if (HasExtensionPiece(list[i].m_strPCType, key))
            return list[i].m_nID;
    }
    // Reached only when no platform type matches, as for "psd", which MakeOSEntry keeps out of the
    // lists. Here the row's whole text must equal the key, and a match on row 0 reads the same as
    // no match.
    for (int nID = eFTNone; nID <= eFTAudioGroupEnd; ++nID) {
        if (ExtensionKey(Text(sPCFileType[nID])) == key)
            return nID;
    }
    return eFTNone;
}

int gCFTypeList::GetImageReadTypeIDByExtension(const gCString& strExtension)
{
    return TypeIDByExtension(m_aOSImageReadList, strExtension);
}

int gCFTypeList::GetImageWriteTypeIDByExtension(const gCString& strExtension)
{
    return TypeIDByExtension(m_aOSImageWriteList, strExtension);
}
