#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "base/gCArray.h"
#include "base/gCBaseObject.h"
#include "base/gCString.h"
#include "platform/PlatformImageTypes.h"

// The framework's own file types: rows of the tables sFileName, sPCFileType
// and eMacFileType of gCFTypeList. Group codes (8, 11, 14, 18, 22) stand for
// the types that follow them up to their end marker. A type id is an
// eFileType value, a platform image type id (gCFTypeList::kOSImageReadBase
// and its sisters plus a position) or a custom id, so the enumeration is 32
// bits wide and holds any of them.
enum eFileType : int32_t {
    eFTNone = 0,
    eFTAllFiles = 1, // also the entry past the end of every list
    eFTUnused2 = 2,
    eFTAllImages3 = 3,
    eFTAllImages4 = 4,
    eFTAllImages5 = 5,
    eFTAllImages6 = 6,
    eFTUnused7 = 7,
    eFTImageGroup = 8,
    eFTPSD = 9,
    eFTImageGroupEnd = 10,
    eFTReadOnlyImageGroup = 11,
    eFTPainting = 12,
    eFTReadOnlyImageGroupEnd = 13,
    eFTTextGroup = 14,
    eFTText = 15,
    eFTHeader = 16,
    eFTTextGroupEnd = 17,
    eFTTrevikGroup = 18,
    eFTTrevikResFile = 19,
    eFTTrevikResScript = 20,
    eFTTrevikGroupEnd = 21,
    eFTAudioGroup = 22,
    eFTWav = 23,
    eFTAudioGroupEnd = 24,
    eFTUnknown = 25,
    eFTLastTypeIndex = 26, // ends the arguments of AddListType
    eFTNumTypes = 27
};

// A list of file types for an open or save dialog (which types it offers,
// which one is preselected, and afterwards which one the user chose), and the
// system's knowledge of file types: the framework table, the platform's
// image type lists and the lookups between extensions, names and type ids.
//
// A list position counts the type part (m_aTypes) first, then the custom
// part (m_aCustomTypes); the position just past the last entry stands for
// all files (type 1). Used on the main thread only.
class gCFRef;

class gCFTypeList : public gCBaseObject {
public:
    // Bases of the platform image type ids: base + position in that list.
    // Each base is also the group code of its whole list.
    static constexpr int kOSImageReadBase = 0x10000;
    static constexpr int kOSImageWriteBase = 0x20000;
    static constexpr int kOSImageReadAndWriteBase = 0x30000;
    static constexpr int kTableRows = 28;
    static constexpr uint32_t kUnknownMacType = 0x3F3F3F3F; // "????"

    // Name shown, PC extension text and four-letter Mac type of each
    // eFileType value, indexed by the value.
    static const char16_t* const sFileName[kTableRows];
    static const char16_t* const sPCFileType[kTableRows];
    static const uint32_t eMacFileType[kTableRows];

    // The description of one file type.
    struct sCustomFileType {
        int32_t m_nID = 0;
        gCString m_strName;
        gCString m_strPCType;   // ".png", or several joined by "," or ";"
        gCString m_strMimeType; // empty for framework types
        uint32_t m_nMacType = 0;
        int32_t m_fWritable = 0;

        // Copies all six fields; kErrOutOfMemory when a text could not be
        // copied whole.
        friend int gAssignElement(sCustomFileType& dst, const sCustomFileType& src);
    };

    gCFTypeList() = default;
    gCFTypeList(const gCFTypeList& other);
    gCFTypeList& operator=(const gCFTypeList& other);
    virtual ~gCFTypeList() = default;

    // --- Building a list ---
    // Adds each id in turn, a group code as its members, up to the first 26
    // (which is not added); 26 may be left out.
    template <class... Ids>
    void AddListType(int nFirst, Ids... nRest)
    {
        AddListTypes({nFirst, static_cast<int>(nRest)...});
    }
    void AddListTypes(std::initializer_list<int> ids);
    // Inserts the type, or a group's members, at a position of the type part;
    // a position at or past the end appends, a negative one inserts first.
    void AddListTypeAt(eFileType nType, int nPos);
    // Appends a group's members: 0, kErrBadParam for an id that is no group
    // code, kErrOutOfMemory (earlier members stay).
    int SetDefaultList(eFileType nGroup);
    void AddCustomType(int nID, const gCString& strName, const gCString& strPCType, unsigned int nMacType);
    // Appends the platform type with that extension (or PSD, or for reading
    // the painting type): 0, or kErrOutOfMemory.
    int AddStandardImageReadType(const gCString& strExtension);
    int AddStandardImageWriteType(const gCString& strExtension);
    int AddStandardImageReadAndWriteType(const gCString& strExtension);

    // --- The default entry ---
    int SetDefaultEntry(int nID);
    // The first writable type or custom type whose cleaned name equals the
    // cleaned format name; unchanged when none does. Always 0.
    int SetDefaultEntry(const gCString& strFormatName);
    int GetEntryFromIndex(int nPos) const;
    int GetIndexFromEntry(int nID) const;

    // --- Entries by list position ---
    // kErrNone, or kErrHandled when the position holds no describable type.
    int GetImageFileDataFromListIndex(int nPos, sCustomFileType& desc) const;
    gCString GetNameFromIndex(int nPos) const;
    gCString GetPCTypeFromIndex(int nPos) const;
    gCString GetMimeFromIndex(int nPos) const;
    uint32_t GetMacTypeFromIndex(int nPos) const;
    int MatchesPCTypeFromIndex(int nPos, gCString strExtension) const;
    int SupportsWriteAlphaFromIndex(int nPos) const;
    int GetTrevikTypeFromIndex(int nPos) const;
    // The entry's extension text, or with fFirstOnly its first extension in
    // lower case without ".".
    gCString GetExtensionFromIndex(int nPos, int fFirstOnly) const;
    // Custom positions: 0 is the first custom type.
    gCString GetCustomNameFromIndex(int nCustom) const;
    gCString GetCustomPCTypeFromIndex(int nCustom) const;
    uint32_t GetCustomMacTypeFromIndex(int nCustom) const;
    int GetCustomIDFromIndex(int nCustom) const;

    // --- Types by id ---
    // Framework types 1 to 24 (MIME field left as it was) and platform ids:
    // kErrNone, or kErrBadParam.
    static int GetFileInfoByTrevikOrOSType(int nID, sCustomFileType& desc);
    // The same with kErrHandled for an unknown id.
    int GetImageFileDataFromTrevikType(eFileType nID, sCustomFileType& desc) const;
    gCString GetNameFromTrevikType(eFileType nID) const;
    gCString GetPCTypeFromTrevikType(eFileType nID) const;
    uint32_t GetMacTypeFromTrevikType(eFileType nID) const;
    int MatchesPCTypeFromTrevikType(eFileType nID, gCString strExtension) const;
    int SupportsWriteAlphaFromTrevikType(eFileType nID) const;
    gCString GetTrimmedName(int nID) const;
    static gCString GetExtensionFromDescription(const gCString& strDescription);

    // --- The platform image type lists (filled once at start-up) ---
    static int InitOSImageTypeList();
    // The same from given lists of readable and writable types.
    static int InitOSImageTypeList(std::span<const platform::ImageType> readTypes,
                                   std::span<const platform::ImageType> writeTypes);
    static void ClearOSImageTypeList();
    static void ExcludeOSWriteType(const gCString& strFormatName);
    static void GetImageReadListItem(int nPos, sCustomFileType& desc);
    static void GetImageWriteListItem(int nPos, sCustomFileType& desc);
    static void GetImageReadAndWriteListItem(int nPos, sCustomFileType& desc);
    // Lookups answering 0 or kErrBadParam.
    static int GetImageReadListByMimeType(const gCString& strMime, sCustomFileType& desc);
    static int GetImageReadListByName(const gCString& strName, sCustomFileType& desc);
    static int GetImageWriteListByName(const gCString& strName, sCustomFileType& desc);
    // Lookups answering a type id, or 0 when none matches.
    static int GetImageWriteTypeIDByName(const gCString& strName);
    static int GetImageReadTypeIDByExtension(const gCString& strExtension);
    static int GetImageWriteTypeIDByExtension(const gCString& strExtension);
    // Turns a format name, description or extension into its short lower-case
    // form in place (".JPG" and "JPEG image" both become "jpeg").
    static void CleanFormatName(gCString& strName);

    // --- File references ---
    // accepted = 1 when the reference's extension (any case) or file type
    // code belongs to the list, or the list is empty: 0, kErrBadParam for no
    // reference, or kErrOutOfMemory.
    int CheckRef(gCFRef* pRef, int& fAccepted) const;
    // Appends to out the references of in that belong to the list; deletes
    // the others when fDeleteRejected is non-zero: 0 or kErrOutOfMemory.
    int CheckRefs(gCArray<gCFRef*>& in, gCArray<gCFRef*>& out, int fDeleteRejected) const;
    // The list position that the reference's extension or file type code
    // matches; -1 when none.
    int FindRefPos(gCFRef* pRef) const;

    static gCArray<sCustomFileType> m_aOSImageReadList;
    static gCArray<sCustomFileType> m_aOSImageWriteList;
    static gCArray<sCustomFileType> m_aOSImageReadAndWriteList;

    gCArray<eFileType> m_aTypes;
    gCArray<sCustomFileType> m_aCustomTypes;
    int32_t m_nDefaultEntry = 0;
    int32_t m_fAllowOtherTypes = 1;

private:
    // Text rules shared by the lookups.
    static gCString Text(const char16_t* psz);
    static bool Contains(const gCString& str, std::u16string_view word, int64_t* pAt = nullptr);
    static void CutThroughFirstDot(gCString& str);
    static void TrimWhitespace(gCString& str);
    static gCString Cleaned(gCString str);
    static gCString ExtensionKey(const gCString& strExtension);
    static bool HasExtensionPiece(const gCString& strPCType, const gCString& strKey);
    static bool MatchesExtension(const gCString& strPCType, gCString strExtension);

    // Platform ids and the framework table.
    static gCArray<sCustomFileType>* OSList(int nID);
    static const sCustomFileType* OSEntry(int nID);
    static void DescribeFromTable(int nID, sCustomFileType& desc);
    static int AppendGroup(gCArray<eFileType>& types, int nID);
    static int AppendOne(gCArray<eFileType>& types, int nID);
    static int AddStandardType(gCArray<eFileType>& types, const gCArray<sCustomFileType>& list,
                               const gCString& strExtension, bool fRead);
    static int TypeIDByExtension(const gCArray<sCustomFileType>& list, const gCString& strExtension);
    static int MakeOSEntry(const platform::ImageType& type, int nID, bool fWrite, sCustomFileType& entry);
    static int AppendWriteEntry(const sCustomFileType& entry);
    static void RemoveFirstNamed(gCArray<sCustomFileType>& list, const gCString& strCleaned);
    static int FrameworkImageRowNamed(const gCString& strCleaned);

    // What a list position holds: a type id of the type part, a custom type,
    // or nothing.
    struct Slot {
        const eFileType* pType = nullptr;
        const sCustomFileType* pCustom = nullptr;
    };
    Slot SlotAt(int nPos) const;
    const sCustomFileType* CustomAt(int nCustom) const;
    const sCustomFileType* CustomByID(int nID) const;
    int TableRowAt(int nPos) const;
    gCString PCTypeOfID(int nID) const;
    uint32_t MacTypeOfID(int nID) const;
    int BuildRefTables(gCArray<gCString>& exts, gCArray<uint32_t>& macTypes) const;
};
