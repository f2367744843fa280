#pragma once
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "canvas/CPerspectiveManager.h"
#include "documents/CDocumentScript.h"
#include "documents/CDrawingAidSet.h"
#include "documents/CHFMUndoManager.h"
#include "documents/CKeptBlocks.h"
#include "documents/CPaintSymmetryManager.h"
#include "documents/CStickerSheetBase.h"
// Snapping to the drawing aids.
#include "documents/CDocumentCanvasSnap.h"
#include "documents/CSnapAids.h"
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CPV3Renderer;
class CDocument;
class gCMemFile;
class gCStream;

// The record of the documents' notices on the backbone bus: the document
// the notice is about and its value.
struct SDocumentNotice {
    CDocument* pDocument = nullptr;
    int64_t nValue = 0;
};

// A drawing-aid set as the data ids hand it out: the identifier (or index),
// the set and its name.
struct SDrawingAidSetRecord {
    int32_t nID = -1;
    CDrawingAidSet* pSet = nullptr;
    gCString sName;
};

// A drawing-aid set's name by its identifier.
struct SDrawingAidNameRecord {
    int32_t nID = -1;
    gCString sName;
};

// One open painting: its canvas, the undo manager that records its changes,
// its description, its drawing aids (a live grid, guide set and perspective,
// and stored sets of each to switch between), the sticker sheets its sticker
// layers use, and its script manager.
class CDocument : public gCCmdTarget {
public:
    // The most stored sets of one kind; the oldest makes room for a newer one.
    static constexpr size_t kMaxStoredSets = 10000;
    using ScriptMaker = std::unique_ptr<CDocumentScript> (*)();
    // The script subsystem hands in the maker of each document's script manager.
    static void SetScriptMaker(ScriptMaker maker) { m_pfnScriptMaker = maker; }
    using SnapAidsMaker = std::unique_ptr<CSnapAids> (*)(CDocument&);
    // The drawing aids' subsystem hands in the maker of each document's aids.
    static void SetSnapAidsMaker(SnapAidsMaker maker) { m_pfnSnapAidsMaker = maker; }
    // 1 only while a paste into the active perspective plane runs.
    static int32_t m_fPasteWithPerspective;

    explicit CDocument(CPV3Renderer* renderer);
    ~CDocument() override;

    // A fresh script manager, and a fresh canvas when this runs again: 0,
    // or the script manager's set-up error.
    int Initialize();
    // With 1, the canvas takes the canvas widget's events and draws on it.
    int ChangeMDIState(int active);

    uint64_t ID() const { return m_nID; }
    // Always there; Initialize may replace it.
    CCanvas& Canvas() const { return *m_pCanvas; }
    CHFMUndoManager& Undo() { return m_Undo; }
    CDocumentScript* ScriptManager() const { return m_pScript.get(); }
    void SetScriptManager(std::unique_ptr<CDocumentScript> script) { m_pScript = std::move(script); }
    // Takes back (fUndo 1) or makes again (0) the last change and shows the
    // painting as it then is: 0 or the undo manager's code.
    int DoUndoRedo(int fUndo);
    CProjectInfo& Info() { return m_Info; }
    int32_t* ModifiedFlag() { return &m_Info.m_fModified; }
    int32_t* PixelSnap() { return &m_nPixelSnap; }
    std::array<uint8_t, 16>& CollabID() { return m_CollabID; }
    // The blocks of the painting's file that no reader took, written back
    // when the painting is saved.
    CKeptBlocks& KeptBlocks() { return m_KeptBlocks; }
    // A new painting of the info's size on the canvas: 0 or the canvas's code.
    int CreateProject();
    // Puts the canvas on the main window's canvas widget, fitted to it, and
    // shows it lit. 0, or 6 without a window.
    int ShowOnCanvasWidget();

    // --- Drawing aids ---
    CDrawingAidSet& Live(CDrawingAidSet::EKind kind) { return *m_aLive[kind]; }
    const std::vector<std::unique_ptr<CDrawingAidSet>>& Stored(CDrawingAidSet::EKind kind) const
    {
        return m_aStored[kind];
    }
    // The stored set with the identifier; the live one for -1 or no match.
    CDrawingAidSet& SetWithID(CDrawingAidSet::EKind kind, int32_t id);
    // Copies the stored set with the identifier into the live one and shows it.
    void SetActiveByID(CDrawingAidSet::EKind kind, int32_t id);
    // Deletes the stored sets with the identifier, or all of them for -1.
    void DeleteSet(CDrawingAidSet::EKind kind, int32_t id);
    // The live grid, guides and perspective, then the stored grids, guide
    // sets and perspectives: 0 or the first writer's code.
    int SaveGridsAndGuides(gCStream& stream) const;
    // The stream at a drawing-aid block: the first of its kind in a load
    // becomes live, later ones are stored. Any other tag: 0, nothing read.
    int LoadNewGridGuide(gCStream& stream, uint32_t tag);
    // A new load begins: its first drawing-aid block of each kind becomes live.
    void RestartGridGuideLoad();
    // Every drawing-aid block within the length; the stream is left at the
    // end of the length. 0, or the first block's error.
    int LoadAllGridGuideSets(gCStream& stream, int64_t length);
    // The block at the stream becomes the live set of its kind: 0, the
    // set's error, or 16 for a block of another kind.
    int SetActiveGridGuideFromFile(gCStream& stream);

    // --- Drawing aids a friend sends and receives (chat assets) ---
    // The symmetry's settings ('symy'), the live grid ('grid') or guides
    // ('guid') as they travel: 0, 6 for another kind, or the writer's code.
    int WriteAidAsset(uint32_t kind, gCStream& bytes) const;
    // A friend's aid of that kind, used once the user takes it: it replaces
    // this painting's, which an undo brings back (the grid's changes have no
    // undo). 0; 6 for another kind; kErrInvalidFile for more than
    // kMaxReceivedGuides guides; the reader's code for damaged bytes. A
    // failure leaves the painting as it was.
    int UseAidAsset(uint32_t kind, gCMemFile& bytes);
    static constexpr int32_t kMaxReceivedGuides = 1000;

    // --- The sticker sheet pool (its sheets are not owned) ---
    int AddStickerSheetToDocumentPool(CStickerSheetBase* sheet);
    void RemoveStickerSheetFromDocumentArray(int32_t index, int32_t fDelete);
    void ClearStickerSheetArray(int32_t fDelete);
    // 6 for an index outside the pool or a null sheet, which changes nothing.
    int SetStickerSheetInDocument(int32_t index, CStickerSheetBase* sheet, int32_t fDelete);
    const std::vector<CStickerSheetBase*>& StickerSheets() const { return m_aStickerSheets; }

    // The drawing-aid ids, then the canvas and the script manager.
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using gCCmdTarget::ProcessData;

    // --- The paint symmetry settings, and the drawing-aid sets an undo puts back ---
    CPaintSymmetryManager& Symmetry() { return m_Symmetry; }
    // An undo record of the symmetry's settings, or of the live guides, as they are now.
    int ProtectSymmetryChange();
    // While a script records this painting: one "SymmetryChange" event
    // with the symmetry's settings. 0 or the recording's code.
    int ScriptSymmetryChange() const;
    // A recorded "SymmetryChange" event played back: the settings become
    // its fields (kept to their ranges), the rest their first values.
    int ReplaySymmetryChange(const gCString& line);
    int ProtectGuidesChange();
    // --- Guides as a script records and replays them, one at a time, each
    // named by its index in the ascending list of its direction (horizontal
    // 1: across) of the guide set with the id (the live set for -1 or an id
    // of no stored set) ---
    // With move 0, or an index that names no guide, adds a guide at the
    // position when it lies on the canvas (0 to its size); otherwise moves
    // the guide there, or takes it away when the position is off the
    // canvas. 0, or the undo record's code.
    int UnscriptGuideChange(uint32_t setID, int32_t index, int32_t horizontal, int32_t position, int32_t move);
    // Takes away the guide the index names: 0, or the undo record's code.
    int UnscriptGuideDelete(uint32_t setID, int32_t index, int32_t horizontal);
    // While a script records: a guide of the live set added (action 0) or
    // moved (1) to the position, named by its place in its list now, or
    // taken away (2) from the index it had. 0 or the recording's code.
    int ScriptGuideChange(int32_t horizontal, int32_t position, int32_t action, int32_t index = -1) const;
    // Shows the drawing aids again after a change of their settings.
    void RedrawAids();
    // The grid's divisions across and down, chosen from the canvas size until set.
    gCPoint GridDivisions(const CDrawingAidSet& grid) const;
    // Every drawing-aid block within the length replaces the live and stored
    // sets: the first of each kind becomes live. 0, or the first block's error.
    int ReplaceAllGridGuideSets(gCStream& stream, int64_t length);

private:
    std::unique_ptr<CDrawingAidSet> NewSet(CDrawingAidSet::EKind kind) const;
    // Appends a stored set, dropping the oldest when the list is full.
    void Store(CDrawingAidSet::EKind kind, std::unique_ptr<CDrawingAidSet> set);
    // The drawing-aid ids; false for any other.
    bool AnswerDrawingAids(int id, const void* data, int64_t size, int set, int& rc);
    bool AnswerSetRecords(int id, const void* data, int64_t size, int set, int& rc);
    // The symmetry's, the grid's and the guides' settings; false for any other id.
    bool AnswerAidSettings(int id, const void* data, int64_t size, int set, int& rc);
    int AnswerGuideLabelOffset(const void* data, int64_t size, int set);
    int AnswerSymmetry(int id, const void* data, int64_t size, int set);
    int AnswerGrid(int id, const void* data, int64_t size, int set);
    void AnswerGridInt(CDrawingAidSet& grid, int id, const void* data, int64_t size, int set);
    int AnswerGuides(int id, const void* data, int64_t size, int set);
    int ClearGuides();
    int AddGuides(int id, const void* data, int64_t size);
    int NewStoredSet(CDrawingAidSet::EKind kind, SDrawingAidSetRecord& record, bool fCopyLive);

    static ScriptMaker m_pfnScriptMaker;
    static inline SnapAidsMaker m_pfnSnapAidsMaker = nullptr;
    static uint64_t m_nUniqueIDSeed;

    CPV3Renderer* m_pRenderer;
    uint64_t m_nID;
    std::unique_ptr<CCanvas> m_pCanvas;
    bool m_fInitialised = false;
    CHFMUndoManager m_Undo;
    CProjectInfo m_Info;
    int32_t m_nPixelSnap = 6;
    std::unique_ptr<CDrawingAidSet> m_aLive[CDrawingAidSet::kKindCount];
    std::vector<std::unique_ptr<CDrawingAidSet>> m_aStored[CDrawingAidSet::kKindCount];
    bool m_aFirstBlockRead[CDrawingAidSet::kKindCount] = {};
    std::vector<CStickerSheetBase*> m_aStickerSheets;
    std::unique_ptr<CDocumentScript> m_pScript;
    std::array<uint8_t, 16> m_CollabID = {};
    CKeptBlocks m_KeptBlocks;

    // --- Snapping points and strokes to the drawing aids ---
public:
    // The aids' snapping geometry; their own subsystem puts in its version.
    CSnapAids& SnapAids() { return *m_pSnapAids; }
    void SetSnapAids(std::unique_ptr<CSnapAids> aids)
    {
        m_pSnapAids = std::move(aids);
        m_pSnapAids->SetSymmetry(&m_Symmetry);
    }
    // 1 when the grid, the guides or the perspective are shown and snap.
    int SnapActive() const;
    // 1 when any aid is shown with an opacity above 0 (guides only with a line).
    int HasAnyVisibleGuides() const;
    // The point snapped; count: on how many axes (the perspective's own count).
    gCRPoint GridSnap(const gCRPoint& point, int& count);
    void GridSnap(gCRPoint& point);
    // The shift that snaps a group of points moved as one; kind 0 none,
    // 1 along axes, 2 onto a perspective point.
    gCRPoint GridSnapDelta(const gCArray<gCRPoint>& points, int& kind);
    // Clears the perspective's snap state and the sketch-snap direction.
    void ResetCurrentSnapPoint();
    // Straightens the stroke point along the stroke's first direction; the
    // point at which that direction is set redraws the stroke so far along
    // it. 0, or the first error of the tool's redraw.
    int SketchSnap(CLayerNavs* navs, class CToolBase* tool, CTabletPoint& point);

private:
    bool SnapSourceActive(CDrawingAidSet::EKind kind) const;
    // The grid's and the guides' snaps of the point, each only while active.
    void AxisSnaps(const gCRPoint& point, SAxisSnap& grid, SAxisSnap& guides);
    // The perspective's snap of the point while it is active (count 0 otherwise).
    gCRPoint PerspectiveSnap(const gCRPoint& point, int32_t& count);
    int RedrawAlongSketchDirection(CLayerNavs* navs, CToolBase& tool, const CTabletPoint& start,
                                   CTabletPoint& point, int32_t steps);
    int TakeBackStroke(CLayerNavs* navs);
    std::unique_ptr<CSnapAids> m_pSnapAids = std::make_unique<CSnapAids>();
    CDocumentCanvasSnap m_CanvasSnap{*this};
    // The document's paint symmetry settings.
    CPaintSymmetryManager m_Symmetry;

    // --- The perspective guides' edit mode and walls, which the canvas hands the perspective tool ---
public:
    CPerspectiveManager& Perspective() { return m_Perspective; }

private:
    CPerspectiveManager m_Perspective;
};
