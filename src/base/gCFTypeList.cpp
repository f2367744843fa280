// File type lists: the framework table, the text rules of the lookups,
// building a list and reading its entries.
#include "base/gCFTypeList.h"

#include <algorithm>

#include "base/gFourCC.h"

namespace {

constexpr uint32_t kQQ = gCFTypeList::kUnknownMacType;
constexpr uint32_t kJPEG = gFourCC("JPEG");
constexpr uint32_t kTEXT = gFourCC("TEXT");

// Types that keep their alpha channel when written, by extension.
constexpr const char16_t* kTransparentTypes[] = {u"PNG", u"PSD", u"TIF", u"JP2"};

bool IsFrameworkRow(int nID, int nLast) { return nID >= 1 && nID <= nLast; }

} // namespace

// clang-format off
const char16_t* const gCFTypeList::sFileName[kTableRows] = {
    u"", u"All Files (*.*)", u"",
    u"All Image Files.", u"All Image Files.", u"All Image Files.", u"All Image Files.", u"",
    u"Image Files Flag.", u"Photoshop PSD (*.psd)", u"Last Image File Flag.",
    u"ReadOnly Image Files", u"Pictova Painting (*.ptg)", u"Last ReadOnly Image File",
    u"Text Files Flag", u"Text File (*.txt)", u"Header File (*.h)", u"Last Text File Flag.",
    u"Trevik Files Flag.", u"Trevik Res File (*.trf)", u"Trevik Res Script (*.txt)", u"Last Trevik File Flag.",
    u"Audio Files Flag", u"WAV Audio (*.wav)", u"Last Audio File Flag.",
    u"Unknown File Type.", u"Last Type Index.", u"Num Types Index."};

// The three tables run in parallel: the framework type is the row in each of them, so a row added
// or moved here must be added or moved in sFileName and eMacFileType too. gCFPath also searches
// this table from the top, which makes the row order matter for an extension that occurs twice, as
// ".txt" does in rows 15 and 20.
const char16_t* const gCFTypeList::sPCFileType[kTableRows] = {
    u"", u".*", u"",
    u"", u"", u"", u"", u"",
    u"", u".psd", u"",
    u"", u".ptg", u"",
    u"", u".txt", u".h", u"",
    u"", u".trf", u".txt", u"",
    u"", u".wav", u"",
    u"", u"Last Type Index.", u"Num Types Index."};

const uint32_t gCFTypeList::eMacFileType[kTableRows] = {
    kQQ, kQQ, 0,
    kJPEG, kJPEG, kJPEG, kJPEG, 0,
    0, gFourCC("8BPS"), 0,
    0, gFourCC("PVTG"), 0,
    0, kTEXT, kTEXT, 0,
    0, gFourCC("TRES"), kTEXT, 0,
    0, gFourCC(".WAV"), 0,
    kQQ, 0, 0};
// clang-format on

int gAssignElement(gCFTypeList::sCustomFileType& dst, const gCFTypeList::sCustomFileType& src)
{
    dst.m_nID = src.m_nID;
    dst.m_nMacType = src.m_nMacType;
    dst.m_fWritable = src.m_fWritable;
    // All three texts are copied before any result is looked at, so one failure does not keep the
    // others from being tried. A failure is reported after dst has already changed in part.
    const int nName = gAssignElement(dst.m_strName, src.m_strName);
    const int nPC = gAssignElement(dst.m_strPCType, src.m_strPCType);
    const int nMime = gAssignElement(dst.m_strMimeType, src.m_strMimeType);
    return nName != kErrNone || nPC != kErrNone || nMime != kErrNone ? kErrOutOfMemory : kErrNone;
}

gCFTypeList::gCFTypeList(const gCFTypeList& other) : gCBaseObject() { *this = other; }

gCFTypeList& gCFTypeList::operator=(const gCFTypeList& other)
{
    // The platform lists are not copied: entries drawn from them are held as ids and looked up
    // through OSList when asked for.
    m_aTypes.Copy(other.m_aTypes);
    m_aCustomTypes.Copy(other.m_aCustomTypes);
    m_nDefaultEntry = other.m_nDefaultEntry;
    m_fAllowOtherTypes = other.m_fAllowOtherTypes;
    return *this;
}

// --- Text rules ---

gCString gCFTypeList::Text(const char16_t* psz)
{
    gCString str;
    str = psz;
    return str;
}

bool gCFTypeList::Contains(const gCString& str, std::u16string_view word, int64_t* pAt)
{
    const std::u16string_view text(reinterpret_cast<const char16_t*>(str.Units()), size_t(str.Length()));
    const size_t k = text.find(word);
    // A caller that only wants yes or no passes no pAt; the others get -1 when the word is absent.
    if (pAt)
        *pAt = k == std::u16string_view::npos ? -1 : int64_t(k);
    return k != std::u16string_view::npos;
}

void gCFTypeList::CutThroughFirstDot(gCString& str)
{
    // "*.psd" becomes "psd" and ".tar.gz" becomes "tar.gz"; a text without a dot stays whole.
    const long long k = str.FindOneOf(Text(u"."));
    if (k >= 0)
        str.RemoveChar(0, k + 1);
}

void gCFTypeList::TrimWhitespace(gCString& str) { str.Trim(Text(u"\t \n\r")); }

// Brings display names and names given by callers to one short form, so that the two can be
// compared. "JPG image" is lower-cased, cut before "image" and trimmed to "jpg", then becomes
// "jpeg"; "Photoshop PSD (*.psd)" becomes "psd". The aliases come last because they need the text
// already cut.
void gCFTypeList::CleanFormatName(gCString& str)
{
    str.ToLower();
    str.StartsWith_ThenTrim(Text(u"."));
    int64_t nAt = -1;
    if (Contains(str, u"image", &nAt)) {
        str = str.GetLeft(nAt);
        TrimWhitespace(str);
    } else if (Contains(str, u"photoshop")) {
        str = u"psd";
    }
    if (str == Text(u"jpg"))
        str = u"jpeg";
    else if (str == Text(u"portable network graphics"))
        str = u"png";
    else if (str == Text(u"graphics interchange format"))
        str = u"gif";
}

gCString gCFTypeList::Cleaned(gCString str)
{
    CleanFormatName(str);
    return str;
}

gCString gCFTypeList::ExtensionKey(const gCString& strExtension)
{
    // ".PNG" and "png" both give "png", the form HasExtensionPiece expects of its key; blanks are
    // not trimmed here.
    gCString key(strExtension);
    key.ToLower();
    CutThroughFirstDot(key);
    return key;
}

// Whether one of the extensions of a PC extension text, lower-cased, cut
// through its dot and trimmed, equals the key.
bool gCFTypeList::HasExtensionPiece(const gCString& strPCType, const gCString& strKey)
{
    // The key must already be lower-case and without a dot, as ExtensionKey makes it. For "*.JPG;
    // *.JPEG" and the key "jpeg" the pieces are "*.jpg" and " *.jpeg"; the cut takes the leading
    // blank along with the dot and leaves "jpeg".
    gCString lower(strPCType);
    lower.ToLower();
    gCArray<gCString> pieces;
    lower.SplitString(pieces, Text(u",;"));
    for (int i = 0; i < pieces.GetSize(); ++i) {
        CutThroughFirstDot(pieces[i]);
        TrimWhitespace(pieces[i]);
        if (pieces[i] == strKey)
            return true;
    }
    return false;
}

// Whether an extension name (upper-cased, trimmed, cut through its dot)
// equals one of the extensions of a PC extension text (upper-cased, cut
// through its dot, not trimmed).
bool gCFTypeList::MatchesExtension(const gCString& strPCType, gCString strExtension)
{
    strExtension.ToUpper();
    TrimWhitespace(strExtension);
    CutThroughFirstDot(strExtension);
    gCArray<gCString> pieces;
    strPCType.SplitString(pieces, Text(u",;"));
    for (int i = 0; i < pieces.GetSize(); ++i) {
        pieces[i].ToUpper();
        CutThroughFirstDot(pieces[i]);
        // The comparison is literal: ".*" gives the piece "*", which matches the extension "*" and
        // not "PSD".
        if (pieces[i] == strExtension)
            return true;
    }
    return false;
}

// --- Platform ids and the framework table ---

gCArray<gCFTypeList::sCustomFileType>* gCFTypeList::OSList(int nID)
{
    // The upper 16 bits of an id pick the list and the lower 16 bits are the position in it.
    // Callers also use a null answer as the sign that an id is no platform id, and then turn to
    // the table or the custom types.
    switch (nID >> 16) {
    case kOSImageReadBase >> 16:
        return &m_aOSImageReadList;
    case kOSImageWriteBase >> 16:
        return &m_aOSImageWriteList;
    case kOSImageReadAndWriteBase >> 16:
        return &m_aOSImageReadAndWriteList;
    default:
        return nullptr;
    }
}

// The entry at position id - base of a platform id's list; null for other
// ids and for positions outside the list.
const gCFTypeList::sCustomFileType* gCFTypeList::OSEntry(int nID)
{
    const gCArray<sCustomFileType>* pList = OSList(nID);
    // The mask makes the position 0 to 65535, so the upper bound is the only one left to test. The
    // pointer returned leads into the list itself and is good only until the list changes.
    const int nPos = nID & 0xFFFF;
    return pList && nPos < pList->GetSize() ? &(*pList)[nPos] : nullptr;
}

// Describes a framework type from the table; the MIME type is left as it was.
void gCFTypeList::DescribeFromTable(int nID, sCustomFileType& desc)
{
    // There is no range check here: callers test the id with IsFrameworkRow first. Each row counts
    // as writable, so the writable test in SetDefaultEntry can turn away platform entries only.
    desc.m_nID = nID;
    desc.m_strName = sFileName[nID];
    desc.m_strPCType = sPCFileType[nID];
    desc.m_nMacType = eMacFileType[nID];
    desc.m_fWritable = 1;
}

int gCFTypeList::GetFileInfoByTrevikOrOSType(int nID, sCustomFileType& desc)
{
    // A platform id past the end of its list fails here instead of being tried as a table row. A
    // failure leaves desc untouched.
    if (OSList(nID)) {
        const sCustomFileType* pEntry = OSEntry(nID);
        if (!pEntry)
            return kErrBadParam;
        desc = *pEntry;
        return kErrNone;
    }
    if (!IsFrameworkRow(nID, eFTAudioGroupEnd))
        return kErrBadParam;
    DescribeFromTable(nID, desc);
    return kErrNone;
}

int gCFTypeList::GetImageFileDataFromTrevikType(eFileType nID, sCustomFileType& desc) const
{
    return GetFileInfoByTrevikOrOSType(nID, desc) == kErrNone ? kErrNone : kErrHandled;
}

// --- Building a list ---

int gCFTypeList::AppendGroup(gCArray<eFileType>& types, int nID)
{
    auto append = [&types](std::initializer_list<int> ids) {
        for (int n : ids) {
            if (types.Add(eFileType(n)) != kErrNone)
                return kErrOutOfMemory;
        }
        return kErrNone;
    };
    auto appendList = [&types, &append](const gCArray<sCustomFileType>& list, std::initializer_list<int> tail) {
        for (int i = 0; i < list.GetSize(); ++i) {
            if (types.Add(eFileType(list[i].m_nID)) != kErrNone)
                return kErrOutOfMemory;
        }
        return append(tail);
    };
    switch (nID) {
    case eFTImageGroup:
        return append({eFTPSD});
    case eFTReadOnlyImageGroup:
        return append({eFTPainting});
    case eFTTextGroup:
        return append({eFTText, eFTHeader});
    case eFTTrevikGroup:
        return append({eFTTrevikResFile, eFTTrevikResScript});
    case eFTAudioGroup:
        return append({eFTWav});
    // Each base code names a whole group here, although OSEntry reads the same number as position
    // 0 of the list. AppendOne therefore adds the full list for a base code.
    case kOSImageReadBase:
        return appendList(m_aOSImageReadList, {eFTPSD, eFTPainting});
    case kOSImageWriteBase:
        return appendList(m_aOSImageWriteList, {eFTPSD});
    case kOSImageReadAndWriteBase:
        return appendList(m_aOSImageReadAndWriteList, {eFTPSD});
    default:
        // Nothing has been added at this point, which lets AppendOne take this answer as "no
        // group" and add the id itself.
        return kErrBadParam;
    }
}

// Appends a group's members, or the id itself when it is no group code.
int gCFTypeList::AppendOne(gCArray<eFileType>& types, int nID)
{
    const int nErr = AppendGroup(types, nID);
    return nErr == kErrBadParam ? types.Add(eFileType(nID)) : nErr;
}

// Adds to the list without emptying it first. An id that is no group is refused with kErrBadParam
// and not added as a single type.
int gCFTypeList::SetDefaultList(eFileType nGroup) { return AppendGroup(m_aTypes, nGroup); }

void gCFTypeList::AddListTypes(std::initializer_list<int> ids)
{
    for (int nID : ids) {
        if (nID == eFTLastTypeIndex)
            return;
        AppendOne(m_aTypes, nID);
    }
}

void gCFTypeList::AddListTypeAt(eFileType nType, int nPos)
{
    // The new entries are gathered first so that a failure leaves the list
    // as it was and no later entry is lost.
    gCArray<eFileType> inserted;
    if (AppendOne(inserted, nType) != kErrNone)
        return;
    // With 4 types held, position 9 becomes 4 and appends, and -1 becomes 0. The position counts
    // the type part only; custom types stay behind it.
    m_aTypes.InsertAt(std::clamp(nPos, 0, m_aTypes.GetSize()), inserted);
}

void gCFTypeList::AddCustomType(int nID, const gCString& strName, const gCString& strPCType, unsigned int nMacType)
{
    sCustomFileType type;
    type.m_nID = nID;
    type.m_strName = strName;
    type.m_strPCType = strPCType;
    type.m_nMacType = nMacType;
    type.m_fWritable = 1;
    m_aCustomTypes.Add(type);
}

int gCFTypeList::AddStandardType(gCArray<eFileType>& types, const gCArray<sCustomFileType>& list,
                                 const gCString& strExtension, bool fRead)
{
    const gCString key = ExtensionKey(strExtension);
    // The platform list goes first, so a framework type is added only when no platform entry
    // covers the extension. The list lookup takes "psd" and ".psd" alike, while the two framework
    // comparisons need the dot.
    for (int i = 0; i < list.GetSize(); ++i) {
        if (HasExtensionPiece(list[i].m_strPCType, key))
            return types.Add(eFileType(list[i].m_nID));
    }
    if (gCString::CompareStringsNoCase(strExtension, Text(u".psd")) == 0)
        return types.Add(eFTPSD);
    if (fRead && gCString::CompareStringsNoCase(strExtension, Text(u".ptg")) == 0)
        return types.Add(eFTPainting);
    // An extension found nowhere is no error: the list stays as it was.
    return kErrNone;
}

int gCFTypeList::AddStandardImageReadType(const gCString& strExtension)
{
    return AddStandardType(m_aTypes, m_aOSImageReadList, strExtension, true);
}

int gCFTypeList::AddStandardImageWriteType(const gCString& strExtension)
{
    return AddStandardType(m_aTypes, m_aOSImageWriteList, strExtension, false);
}

int gCFTypeList::AddStandardImageReadAndWriteType(const gCString& strExtension)
{
    return AddStandardType(m_aTypes, m_aOSImageReadAndWriteList, strExtension, false);
}

// --- The default entry ---

int gCFTypeList::SetDefaultEntry(int nID)
{
    m_nDefaultEntry = nID;
    return kErrNone;
}

int gCFTypeList::SetDefaultEntry(const gCString& strFormatName)
{
    // Both sides are cleaned the same way, so "JPG" finds an entry named "JPEG image". Without a
    // match the old default stays and the answer is still kErrNone.
    const gCString name = Cleaned(strFormatName);
    for (int i = 0; i < m_aTypes.GetSize(); ++i) {
        sCustomFileType desc;
        const int nID = m_aTypes[i];
        // The id of a custom type held in the type part fails the description lookup and is passed
        // over; the second loop can still find that type by its name.
        if (GetTrimmedName(nID) == name && GetFileInfoByTrevikOrOSType(nID, desc) == kErrNone && desc.m_fWritable) {
            m_nDefaultEntry = nID;
            return kErrNone;
        }
    }
    for (int i = 0; i < m_aCustomTypes.GetSize(); ++i) {
        if (Cleaned(m_aCustomTypes[i].m_strName) == name) {
            m_nDefaultEntry = m_aCustomTypes[i].m_nID;
            return kErrNone;
        }
    }
    return kErrNone;
}

int gCFTypeList::GetEntryFromIndex(int nPos) const
{
    if (nPos < 0)
        return eFTNone;
    // With 3 types and 2 custom types, positions 0 to 2 are types, 3 and 4 are custom, and 5
    // answers eFTAllFiles; GetIndexFromEntry gives 5 back for an eFTAllFiles that is not listed.
    const Slot slot = SlotAt(nPos);
    if (slot.pType)
        return *slot.pType;
    return slot.pCustom ? slot.pCustom->m_nID : eFTAllFiles;
}

int gCFTypeList::GetIndexFromEntry(int nID) const
{
    const int nTypes = m_aTypes.GetSize();
    const int nEnd = nTypes + m_aCustomTypes.GetSize();
    if (nID == eFTNone || nID == -1)
        return nEnd;
    for (int i = 0; i < nTypes; ++i) {
        if (m_aTypes[i] == nID)
            return i;
    }
    for (int i = 0; i < m_aCustomTypes.GetSize(); ++i) {
        if (m_aCustomTypes[i].m_nID == nID)
            return nTypes + i;
    }
    // The scans come first, so an eFTAllFiles that is listed keeps its own position.
    return nID == eFTAllFiles ? nEnd : -1;
}

// --- Entries by list position ---

gCFTypeList::Slot gCFTypeList::SlotAt(int nPos) const
{
    const int nTypes = m_aTypes.GetSize();
    // At most one of the two pointers is set, and past the end neither is. They lead into the
    // lists, so they are good only until the lists change.
    Slot slot;
    if (nPos < nTypes)
        slot.pType = nTypes > 0 ? &m_aTypes[nPos] : nullptr;
    else
        slot.pCustom = CustomAt(nPos - nTypes);
    return slot;
}

const gCFTypeList::sCustomFileType* gCFTypeList::CustomAt(int nCustom) const
{
    const int n = m_aCustomTypes.GetSize();
    return n > 0 && nCustom < n ? &m_aCustomTypes[nCustom] : nullptr;
}

const gCFTypeList::sCustomFileType* gCFTypeList::CustomByID(int nID) const
{
    for (int i = 0; i < m_aCustomTypes.GetSize(); ++i) {
        if (m_aCustomTypes[i].m_nID == nID)
            return &m_aCustomTypes[i];
    }
    return nullptr;
}

int gCFTypeList::GetImageFileDataFromListIndex(int nPos, sCustomFileType& desc) const
{
    const Slot slot = SlotAt(nPos);
    // A custom entry is complete in itself; an id from the type part has to be resolved, first as
    // a platform id, then as a table row. Unlike the lookup by id, the table row may be
    // eFTUnknown. A custom type's id held in the type part ends in kErrHandled.
    if (slot.pCustom) {
        desc = *slot.pCustom;
        return kErrNone;
    }
    if (!slot.pType)
        return kErrHandled;
    const int nID = *slot.pType;
    if (OSList(nID)) {
        const sCustomFileType* pEntry = OSEntry(nID);
        if (!pEntry)
            return kErrHandled;
        desc = *pEntry;
        return kErrNone;
    }
    if (!IsFrameworkRow(nID, eFTUnknown))
        return kErrHandled;
    DescribeFromTable(nID, desc);
    return kErrNone;
}

// The framework type of the type part's entry at a position (clamped, so a
// position past the type part reads its last entry), or -1 when there is
// none; the fallback of the field answers below.
int gCFTypeList::TableRowAt(int nPos) const
{
    if (m_aTypes.GetSize() == 0)
        return -1;
    // For a list of eFTText and eFTHeader without custom types, position 9 has no slot, so
    // GetNameFromIndex comes here and gets the row of eFTHeader.
    const int nID = m_aTypes[nPos];
    return IsFrameworkRow(nID, eFTUnknown) ? nID : -1;
}

gCString gCFTypeList::GetNameFromIndex(int nPos) const
{
    sCustomFileType desc;
    if (GetImageFileDataFromListIndex(nPos, desc) == kErrNone)
        return desc.m_strName;
    const int nRow = TableRowAt(nPos);
    return nRow < 0 ? gCString() : Text(sFileName[nRow]);
}

gCString gCFTypeList::GetPCTypeFromIndex(int nPos) const
{
    sCustomFileType desc;
    if (GetImageFileDataFromListIndex(nPos, desc) == kErrNone)
        return desc.m_strPCType;
    const int nRow = TableRowAt(nPos);
    return nRow < 0 ? gCString() : Text(sPCFileType[nRow]);
}

uint32_t gCFTypeList::GetMacTypeFromIndex(int nPos) const
{
    sCustomFileType desc;
    if (GetImageFileDataFromListIndex(nPos, desc) == kErrNone)
        return desc.m_nMacType;
    const int nRow = TableRowAt(nPos);
    return nRow < 0 ? 0 : eMacFileType[nRow];
}

gCString gCFTypeList::GetMimeFromIndex(int nPos) const
{
    sCustomFileType desc;
    // The result can be ignored: a failed lookup leaves desc as constructed, and a table row does
    // not touch its MIME type either.
    GetImageFileDataFromListIndex(nPos, desc);
    return desc.m_strMimeType;
}

int gCFTypeList::MatchesPCTypeFromIndex(int nPos, gCString strExtension) const
{
    return MatchesExtension(GetPCTypeFromIndex(nPos), strExtension) ? 1 : 0;
}

int gCFTypeList::SupportsWriteAlphaFromIndex(int nPos) const
{
    // A custom position is passed on as eFTNone, so the extension of the custom type there is not
    // consulted.
    return SupportsWriteAlphaFromTrevikType(eFileType(GetTrevikTypeFromIndex(nPos)));
}

int gCFTypeList::GetTrevikTypeFromIndex(int nPos) const
{
    const Slot slot = SlotAt(nPos);
    return slot.pType ? int(*slot.pType) : int(eFTNone);
}

gCString gCFTypeList::GetExtensionFromIndex(int nPos, int fFirstOnly) const
{
    const Slot slot = SlotAt(nPos);
    gCString ext;
    if (slot.pType)
        ext = PCTypeOfID(*slot.pType);
    else if (slot.pCustom)
        ext = slot.pCustom->m_strPCType;
    if (fFirstOnly) {
        // ".JPG;.JPEG" is cut to ".JPG", lower-cased and stripped of its dot: "jpg". Without
        // fFirstOnly the text comes back as stored.
        const long long k = ext.FindOneOf(Text(u";"));
        if (k >= 0)
            ext = ext.GetLeft(k);
        ext.ToLower();
        CutThroughFirstDot(ext);
    }
    return ext;
}

gCString gCFTypeList::GetCustomNameFromIndex(int nCustom) const
{
    // nCustom counts within the custom part: with 3 types held, list position 4 is custom index 1.
    const sCustomFileType* pType = CustomAt(nCustom);
    return pType ? pType->m_strName : gCString();
}

gCString gCFTypeList::GetCustomPCTypeFromIndex(int nCustom) const
{
    const sCustomFileType* pType = CustomAt(nCustom);
    return pType ? pType->m_strPCType : gCString();
}

uint32_t gCFTypeList::GetCustomMacTypeFromIndex(int nCustom) const
{
    const sCustomFileType* pType = CustomAt(nCustom);
    return pType ? pType->m_nMacType : 0;
}

int gCFTypeList::GetCustomIDFromIndex(int nCustom) const
{
    const sCustomFileType* pType = CustomAt(nCustom);
    return pType ? pType->m_nID : 0;
}

// --- Types by id ---

// The PC extension text and Mac type of any id held in the type part: a
// platform entry, a framework row, or else the custom type with that id.
gCString gCFTypeList::PCTypeOfID(int nID) const
{
    if (OSList(nID)) {
        const sCustomFileType* pEntry = OSEntry(nID);
        return pEntry ? pEntry->m_strPCType : gCString();
    }
    // An id from 0 up to kTableRows - 1 reads the table, row 0 and the label rows at the end
    // included, so a custom type with id 5 is not found by this method.
    if (nID >= 0 && nID < kTableRows)
        return Text(sPCFileType[nID]);
    const sCustomFileType* pCustom = CustomByID(nID);
    return pCustom ? pCustom->m_strPCType : gCString();
}

uint32_t gCFTypeList::MacTypeOfID(int nID) const
{
    if (OSList(nID)) {
        const sCustomFileType* pEntry = OSEntry(nID);
        return pEntry ? pEntry->m_nMacType : 0;
    }
    if (nID >= 0 && nID < kTableRows)
        return eMacFileType[nID];
    const sCustomFileType* pCustom = CustomByID(nID);
    return pCustom ? pCustom->m_nMacType : 0;
}

gCString gCFTypeList::GetNameFromTrevikType(eFileType nID) const
{
    sCustomFileType desc;
    if (GetFileInfoByTrevikOrOSType(nID, desc) == kErrNone)
        return desc.m_strName;
    // GetFileInfoByTrevikOrOSType stops before eFTUnknown, hence the extra test. Unlike the two
    // methods below, this one does not look among the custom types.
    return nID == eFTUnknown ? Text(sFileName[eFTUnknown]) : gCString();
}

gCString gCFTypeList::GetPCTypeFromTrevikType(eFileType nID) const
{
    sCustomFileType desc;
    if (GetFileInfoByTrevikOrOSType(nID, desc) == kErrNone)
        return desc.m_strPCType;
    if (nID == eFTUnknown)
        return Text(sPCFileType[eFTUnknown]);
    const sCustomFileType* pCustom = CustomByID(nID);
    return pCustom ? pCustom->m_strPCType : gCString();
}

uint32_t gCFTypeList::GetMacTypeFromTrevikType(eFileType nID) const
{
    sCustomFileType desc;
    if (GetFileInfoByTrevikOrOSType(nID, desc) == kErrNone)
        return desc.m_nMacType;
    if (nID == eFTUnknown)
        return eMacFileType[eFTUnknown];
    const sCustomFileType* pCustom = CustomByID(nID);
    return pCustom ? pCustom->m_nMacType : 0;
}

int gCFTypeList::MatchesPCTypeFromTrevikType(eFileType nID, gCString strExtension) const
{
    return MatchesExtension(GetPCTypeFromTrevikType(nID), strExtension) ? 1 : 0;
}

int gCFTypeList::SupportsWriteAlphaFromTrevikType(eFileType nID) const
{
    const gCString pcType = GetPCTypeFromTrevikType(nID);
    for (const char16_t* pszExt : kTransparentTypes) {
        // One matching extension is enough: "*.tif;*.tiff" matches through "TIF". The ".psd" of
        // eFTPSD answers 1, the ".ptg" of eFTPainting 0.
        if (MatchesExtension(pcType, Text(pszExt)))
            return 1;
    }
    return 0;
}

gCString gCFTypeList::GetTrimmedName(int nID) const
{
    gCString name;
    if (OSList(nID)) {
        const sCustomFileType* pEntry = OSEntry(nID);
        if (pEntry)
            name = pEntry->m_strName;
    } else if (IsFrameworkRow(nID, eFTAudioGroupEnd)) {
        name = sFileName[nID];
    } else if (nID > 0 && nID < kOSImageReadBase) {
        const sCustomFileType* pCustom = CustomByID(nID);
        if (pCustom)
            name = pCustom->m_strName;
    }
    // Runs after each branch, so eFTPSD answers "psd", ready for the comparison with a cleaned
    // name in SetDefaultEntry. An id found nowhere gets here with an empty text.
    CleanFormatName(name);
    return name;
}

gCString gCFTypeList::GetExtensionFromDescription(const gCString&) { return gCString(); }
