#pragma once
#include <cstdint>
#include <memory>

#include "base/gCArray.h"
#include "gradients/CPV3SwatchInfo.h"
#include "ui/CPV3UIBaseObject.h"

class CPV3ResourceCollection;
class CPV4AddToCategorySetup;
class CSwatchBoard;
class ZER3AVAzoride;
class gCFile;
class gCFRef;
class gCStream;

// The user's colour swatches: the global set (kept in a swatch file in the
// preferences folder) and the document set (kept in the painting), each an
// ordered list; the library of swatch files; the swatch block and swatch
// file formats; sorting and moving; and the swatch commands of the menus.
// Every change is told over the user-interface data bus.
class CPV3SwatchManager : public CPV3UIBaseObject {
public:
    enum ESet : int { kGlobal = 0, kDocument = 1, kTotal = 2, kBothSets = 3 };
    using SwatchSet = gCArray<CPV3SwatchInfo>;

    // One sort key: 1 name, 2 red, 3 blue, 4 green, 5 hue, 6 lightness,
    // 7 saturation; ascending unless 0.
    struct CSwatchSortParam {
        int32_t m_nKey = 0;
        int32_t m_fAscending = 1;
        int32_t m_nReserved = 0;
    };
    // The removal notice: one swatch {uid, -1}, a whole set {-1, set}.
    struct CSwatchRetriever {
        int32_t m_nUID = -1;
        int32_t m_nSet = -1;
    };
    // The swatch query's record.
    struct SSwatchQuery {
        int32_t m_nUID = -1;
        const CPV3SwatchInfo* m_pResult = nullptr;
    };

    static constexpr uint32_t kTagBlock = 0xff00308fu;
    static constexpr uint32_t kLocation = 0xff004106u;
    static constexpr int32_t kPersistencyID = int32_t(0xff003707);
    static constexpr uint32_t kPrefLegacyBlock = 0xff003f89u;
    static constexpr int32_t kBlockVersion = 3;
    // The block's count is bounded by its bytes; no set grows past this.
    static constexpr int32_t kMaxSwatches = 100000;
    // The largest swatch file read whole.
    static constexpr int64_t kMaxFileBytes = 64 << 20;
    static constexpr uint32_t kStrFileHeader = 281u, kStrGlobalFile = 150171u, kStrSuffix = 211u;
    static constexpr uint32_t kStrFileMissing = 3000000240u, kStrFileDamaged = 3000000242u,
                              kStrNotSaved = 3000000248u, kStrNotAdded = 3000000235u;
    static constexpr int kDataRemoved = int(0xff001169), kDataSetChanged = int(0xff00116a),
                         kDataNameNewSwatch = int(0xff00116b), kDataSwatchChanged = int(0xff00116c),
                         kDataSwatchQuery = int(0xff001168), kDataCategoryChanged = int(0xff001160),
                         kDataLibraryPick = int(0xff001161), kDataDocumentChanged = int(0xff00000d),
                         kDataCurrentPixel = int(0xff001196);
    static constexpr int32_t kLibraryPanelID = 151350;
    static constexpr uint32_t kCmdAddGlobal = 3001000173u, kCmdAddLocal = 3001000174u, kCmdAddLocalSwatch = 3001000476u,
                              kCmdShowLibrary = 3001000467u, kCmdAddCategory = 3001000189u,
                              kCmdAddGlobalToLibrary = 3001000190u, kCmdAddLocalToLibrary = 3001000191u,
                              kCmdShowAddToCategory = 3001000434u;
    static constexpr uint32_t kStrSaveToLibrary = 3000000715u;

    CPV3SwatchManager();
    ~CPV3SwatchManager() override;

    // The manager the user interface's manager made, or null.
    static CPV3SwatchManager* Current() { return s_pCurrent; }
    // Makes the user interface's manager make this one in its set-up.
    static void InstallLayer();
    // The board every swatch of the document set is pinned to while it is
    // in the set (the toolbox), or null.
    static void SetBoard(CSwatchBoard* board) { s_pBoard = board; }
    static CSwatchBoard* Board() { return s_pBoard; }

    // Builds the library and restores the global set: 0, or the library's
    // set-up failure (the manager then runs without a library).
    int SetupManager();
    CPV3ResourceCollection* Collection() const { return m_pCollection.get(); }

    // --- Sets and swatches ---
    SwatchSet* SwatchArray(int set);
    const SwatchSet* SwatchArray(int set) const;
    // 0, 1, or kTotal for both.
    int SwatchCount(int set) const;
    // The document set replaced by the swatches (a painting read or made
    // active), pinned when asked, without changing the painting; the set's
    // notice goes out.
    int ReplaceDocumentSet(const SwatchSet& swatches, int pin);
    // Global set first, then the document set.
    CPV3SwatchInfo* SwatchByUID(int uid);
    SwatchSet* SwatchArrayForItemByUID(int uid, int* index);
    int LocationForSwatchByUID(int uid) const;
    // 0; 6 for a bad set; 5 or 24 when it cannot be listed. A document
    // swatch is pinned to the board.
    int AddSwatch(int set, CPixel colour, const gCString& name, int notify, int* uid);
    // Set -1: the swatch with the UID; set 0 or 1: that whole set. 0.
    int RemoveSwatch(int uid, int set, int notify);
    // Colour when given, name when not empty: 0, or 6 for an unknown UID.
    int SetSwatchData(int uid, const CPixel* colour, const gCString& name);
    // 0 when moved, 2 when nothing moved. Into the other set the swatch is
    // added there first and only then removed here (a new UID).
    int MoveSwatch(int uid, int position, int set);

    // --- Sorting ---
    // The same key again reverses the direction; keys outside 1 to 7 clamp.
    int SortBy(int key, int ascending, int set, int notify);
    int Sort(int set, int notify);
    int AddSortParam(const CSwatchSortParam& param, int set);
    CSwatchSortParam SortParam(int index, int set) const;
    int ClearSortParams(int set);
    // Sorts the swatches by the keys in priority order; the keys of every
    // swatch are worked out once.
    static int SortSwatches(SwatchSet& swatches, const gCArray<CSwatchSortParam>& params);

    // --- Files and streams ---
    // 1 for a swatch file (its first line is the header text); rewound.
    static int IsObjectValid(gCFile* pFile, gCFRef* pRef);
    static int IsSwatchStream(gCStream& stream);
    // A swatch file from its start: 0; 17 for another file or no block; a
    // stream error. The swatches are appended to out only when all was read.
    // The block's version goes to version when given.
    static int ReadSwatchFile(gCStream& stream, int location, SwatchSet& out, int32_t* version = nullptr);
    // A block's payload at the stream's position, appended to out only
    // when all was read (an early end of the stream keeps what came); a
    // block of version 1 holds colours only.
    static int ReadSwatchBlock(gCStream& stream, int location, SwatchSet& out, int32_t* version = nullptr);
    // Header line and block; 24 when the header text is missing.
    static int WriteSwatchFile(gCStream& stream, const SwatchSet& swatches);
    // The block record; nothing for an empty set.
    static int WriteSwatchBlock(gCStream& stream, const SwatchSet& swatches);

    int LoadSwatches(int set, gCFRef* file, int replace);
    // The set's own array (with notices) when target is null.
    int LoadSwatchesFromStream(int set, gCStream* stream, int replace, SwatchSet* target);
    int LoadSwatchBlock(int set, gCStream* stream, SwatchSet* target);
    int SaveSwatches(int set, gCFRef* file);
    int SaveSwatchesToStream(int set, gCStream* stream, const SwatchSet* source);
    int SaveSwatchBlock(int set, gCStream* stream, const SwatchSet* source);
    // Asks for a name and category of the library (the add-to-category
    // dialog, which answers with the file); nothing for an empty set or
    // without a library. 0.
    int SaveSwatchesToCollection(int set);
    // The dialog's answer: the set of the request written to the file when
    // its folder is a category of the library, which is read again.
    int SaveToLibraryFile(const CPV4AddToCategorySetup& request, const gCFRef& file);
    int GetFromCollectionForCommand(uint32_t command, gCFRef* file);
    int AddSwatchFile(int32_t category);
    int ReadPersistedGlobalSwatches();
    int PersistGlobalSwatches();
    // The global swatch file in the preferences folder: 0 or the failure.
    static int GlobalSwatchFile(gCFRef& file);

    // --- Commands ---
    // The swatch commands the user interface's manager routes here: the
    // result, or kErrHandled for a command that is not a swatch command.
    int RunCommand(uint32_t command, int64_t argument);

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CPV3UIBaseObject::ProcessData;

private:
    static std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride& manager);
    gCArray<CSwatchSortParam>& Params(int set) { return set == kGlobal ? m_aGlobalParams : m_aDocumentParams; }
    const gCArray<CSwatchSortParam>& Params(int set) const
    {
        return set == kGlobal ? m_aGlobalParams : m_aDocumentParams;
    }
    int SortOne(int set, int key, int ascending);
    int AddCurrentColour(int set);
    void NotifySetChanged(int set);
    void DocumentChanged(int set);
    // Appends to the set (the set's own list: listed, pinned, told).
    int TakeLoaded(int set, SwatchSet& loaded, int replace, SwatchSet* target, int pin);
    // The board's pins of the document swatches from the index on.
    void PinDocumentSwatches(int from, int notify) const;
    void UnpinDocumentSwatches(int from, int notify) const;

    static inline CPV3SwatchManager* s_pCurrent = nullptr;
    static inline CSwatchBoard* s_pBoard = nullptr;
    std::unique_ptr<CPV3ResourceCollection> m_pCollection;
    int32_t m_nPendingCommand = -1;
    // The global swatch file could not be read at start: it is not deleted.
    int32_t m_fGlobalFileUnread = 0;
    SwatchSet m_aDocument;
    SwatchSet m_aGlobal;
    gCArray<CSwatchSortParam> m_aDocumentParams;
    gCArray<CSwatchSortParam> m_aGlobalParams;
    int32_t m_nLastGlobalKey = 0, m_nLastGlobalDirection = 0;
    int32_t m_nLastDocumentKey = 0, m_nLastDocumentDirection = 0;
};
