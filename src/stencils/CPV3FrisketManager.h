#pragma once
#include "base/gCGeometry.h"
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "canvas/CXFormOverlayManager.h"
#include "canvas/CCanvasStencils.h"
#include "raster/CRandom.h"
#include "stencils/CStencilDrag.h"
#include "stencils/CStencilGuide.h"
#include "ui/CPV3UIBaseObject.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CCanvas;
class CDocument;
class CFrisketWidget;
struct CFrisketConstructionInfo;
struct SFrisketEvent;
struct SDocResize;
class gCStream;
class CImage8;
class CImage16;
class CImageLibraryManager;
class CPV3PersistencyManager;
class CPV3ResourceCollection;
class gCFRef;
class CWidget;
class ZER3AVAzoride;

// The one keeper of the stencils of every open painting. It makes them,
// shows those of the active painting, writes their coverage into the stencil
// byte of the canvas mask so that paint cannot land under a masking stencil
// (merging the paint kept aside while a stroke ran through that mask), draws
// the guiding stencils into the window's mask edge map, and moves stroke
// points out of guides so that strokes slide along their edges.
class CPV3FrisketManager : public CPV3UIBaseObject, public CCanvasStencils {
public:
    enum EData : int {
        kDataWindowSize = int(0xFF001061),
        kDataUndoStepBegins = int(0xFF00108A),
        kDataStencilAdded = int(0xFF0010A0),
        kDataMakeStencil = int(0xFF0010A1),
        kDataShowStencils = int(0xFF0010A2),
        kDataFromLayer = int(0xFF0010A9),
        kDataCount = int(0xFF0010AF),
        kDataMode = int(0xFF0010A4),
        kDataRemove = int(0xFF0010A5),
        kDataRemoveAll = int(0xFF0010A6),
        kDataRemoved = int(0xFF0010A7),
        kDataFromSelection = int(0xFF0010AA),
        kDataFlipX = int(0xFF0010AB),
        kDataFlipY = int(0xFF0010AC),
        kDataInvert = int(0xFF0010AD),
        kDataAtIndex = int(0xFF0010B0),
        kDataByID = int(0xFF0010B1),
        kDataActiveAt = int(0xFF0010B2),
        kDataRemask = int(0xFF0010B3),
        kDataFromStream = int(0xFF0010B5),
        kDataShownChanged = int(0xFF0010B4),
        // UI, get and set: the turn key, an int32 (see SetTurnKey).
        kDataTurnKey = int(0xFF0012A5),
        // UI: data = a stencil whose look changed (turned, mirrored, scaled ...).
        kDataStencilChanged = int(0xFF0010AE),
        kDataCentrePin = int(0xFF0010B7),
        kDataRotation = int(0xFF0010B8),
        kDataScale = int(0xFF0010B9),
        kDataAspect = int(0xFF0010BA),
        kDataResetScale = int(0xFF0010BB),
        kDataListChanged = int(0xFF0010BC),
        kDataFromLayerMade = int(0xFF0010BD),
        kDataShowingChanged = int(0xFF0010BE),
        kDataMergeEdit = int(0xFF0010B6),
        kDataModified = int(0xFF00000D),
        kDataDocumentChanged = int(0xFF001215),
        kDataDocumentClosed = int(0xFF00121B),
        kDataEndTransform = int(0xFF00114F),
        kDataPromptText = int(0xFF001065),
        kDataPromptCancelled = int(0xFF001066),
        // The painting is about to be resized (the canvas, the SDocResize),
        // turned a quarter (the canvas, 1 anticlockwise, 0 clockwise) or a half.
        kDataDocResizing = int(0xFF0010A8),
        kDataDocTurningQuarter = int(0xFF0011A3),
        kDataDocTurningHalf = int(0xFF0011A4),
    };
    // The records of the setting ids: a stencil (null: every one, for the
    // mode, flips and inversion) and its value.
    struct SSetting {
        CFrisketWidget* pFrisket = nullptr;
        int32_t nValue = 0;
    };
    struct SRealSetting {
        CFrisketWidget* pFrisket = nullptr;
        float rValue = 0;
    };
    // Painting-relative size of a new stencil: a third of the mean window side.
    static constexpr float kNewStencilShare = 1.0f / 6.0f;
    static constexpr float kRulerLengthFactor = 1.219f;
    static constexpr float kMinNewRuler = 100, kMaxNewRuler = 1000;
    // The margin round a layer's paint in a stencil made from it.
    static constexpr int32_t kLayerMargin = 30;

    CPV3FrisketManager();
    ~CPV3FrisketManager() override;
    // The UI manager makes its stencil manager through this maker, and the
    // canvases ask it about guides.
    static void InstallLayer();
    // The manager the UI manager made, or null.
    static CPV3FrisketManager* Current() { return s_pCurrent; }

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using gCCmdTarget::ProcessData;

    // --- The stencils ---
    // The widget the stencils live in (over the canvas); the canvas whose
    // painting is active.
    void SetupRoot(CWidget* container) { m_pContainer = container; }
    void SetCanvas(CCanvas* canvas) { m_pCanvas = canvas; }
    CCanvas* Canvas();
    const std::vector<CFrisketWidget*>& Friskets() const { return m_aFriskets; }
    // The active painting's stencils.
    int32_t ActiveCount();
    // Makes, places and shows a stencil for the active painting: an image
    // stencil from a mask, else one of the kind. where (window pixels):
    // (-1, -1) at random in the canvas's view. Null on failure.
    CFrisketWidget* CreateFrisket(std::unique_ptr<CImage8> mask, int32_t kind, int32_t mode, gCPoint where,
                                  const gCString& name);
    // The common last step of every creation: 0 or the code (the stencil is
    // then not in the list and the caller deletes it).
    int AddFrisketToUI(CFrisketWidget* stencil, float scale, float rotation, gCRPoint position);
    // A masking stencil from the paint of a layer or from the selection
    // (its alpha inverted, with a margin): 0 with no stencil for an empty
    // layer or selection, else 0 or the code.
    int CreateFrisketFromLayerOrSelection(int32_t layer, int fromSelection, CFrisketWidget** result);
    int CreateFrisketFromLayer(int32_t layer, CFrisketWidget** result)
    {
        return CreateFrisketFromLayerOrSelection(layer, 0, result);
    }
    // An image stencil from the image the record names, made as the record
    // says: 0, or the code (a message string id for an unreadable image).
    int LoadStencil(CFrisketConstructionInfo& info);
    // A guiding ruler placed as the record says (its image and mode are
    // a ruler's own): 0, or the code.
    int CreateRuler(CFrisketConstructionInfo& info);
    // Asks the user for an image file and makes a stencil of it.
    int LoadStencilFromDisk();
    // The UI manager's commands for stencils: their result, 2 for others.
    int RunCommand(uint32_t command, int64_t argument);
    // The library of stencil images (made when first asked for), or null;
    // adding an image the user chooses to one of its categories.
    CPV3ResourceCollection* Collection();
    int AddNewStencil(int32_t categoryUID);
    // Asks the user where in the library the stencil's image goes (rulers
    // have none); the answer comes as CPV4AddToCategorySetup::kDataAnswer
    // carrying this request id (also the dialog's prompt).
    static constexpr uint32_t kRequestAddToLibrary = 3000000356u;
    int AskForLibraryFile(CFrisketWidget& stencil);
    // The asked stencil's mask as a PNG in the chosen file, shown in its
    // library category: 0 or the code (0 also when nothing was asked).
    int SaveAskedMaskToLibrary(const gCFRef& file);
    // The stencil's mask as a grey PNG in the file (a ruler has none: 6).
    static int SaveFrisketMaskToFile(const CFrisketWidget& stencil, const gCFRef& file);
    // One stencil's stored block of a painting file, for the active painting.
    int LoadFrisketFromProjectFile(gCStream& stream, int64_t length);
    // The active painting's stencil with the unique id, or its n-th.
    CFrisketWidget* GetFrisketByUniqueIDForActiveDocument(uint32_t id);
    CFrisketWidget* ActiveAt(int32_t n);
    // The stencil's place among the active painting's stencils (perDocument)
    // or in the whole list; -1 when it is not there.
    int32_t GetIndexForFrisket(const CFrisketWidget* stencil, int perDocument);
    // Deletes the stencil (null: every one) after recording it for undo.
    int RemoveWithUndo(CFrisketWidget* stencil);
    // A stencil's widget is going: it leaves the list and its area is masked anew.
    void FrisketDeleted(CFrisketWidget* stencil);
    // --- The stencil's menu ---
    // Opens the stencil's menu at the pointer; the stencil carries out the choice.
    int ShowFrisketMenu(CFrisketWidget& stencil);
    // What the menu's items ask of the manager: kErrHandled once done, or the code.
    int RemoveFromMenu(CFrisketWidget& stencil);
    int SetFrisketShown(CFrisketWidget& stencil, int32_t shown);
    int SetRulerUnit(CFrisketWidget& stencil, int secondEdge, int32_t unit);
    // Asks the user for the stencil's rotation in whole degrees; the answer
    // turns the stencil when it comes.
    int AskForRotation(CFrisketWidget& stencil);
    // Offers the stencil to the toolbox, which lives above the stencils.
    int AddToToolbox(CFrisketWidget& stencil);
    // Sends the stencil with its mask and a picture of it to the chat
    // contact (0: the one chosen in the friends list): 0 also when there
    // is nobody to send it to, once the user was told, else the code.
    static int SendAssetToChatContact(CFrisketWidget& stencil, uint32_t contact);
    // The typed answer: 0 .. 360 degrees.
    int TakeTypedRotation(const gCString& text);
    // The pin back at the stencil's centre (0xFF0010B7).
    int CentrePin(CFrisketWidget* stencil);

    // --- Scripts ---
    // A stencil event replayed: a stencil made (its id put in nGivenID),
    // shown or hidden, taken away (id 0 or -1: every one) or set. An id
    // that no stencil of the active painting has changes nothing. 0, 6
    // for a made stencil of no kind or with the wrong image, or the code.
    int Replay(SFrisketEvent& event);
    int ProcessScriptLoadedFrisket(SFrisketEvent& event);
    // While a script records: a stencil made (with its image file, when
    // it came from one), set or placed (null: every one), or taken away
    // (id 0: every one).
    void ScriptAdded(const CFrisketWidget& stencil, gCStream* stream);
    // The same for a stencil made from a layer or the selection, its mask as a PNG.
    void ScriptAddedWithMask(const CFrisketWidget& stencil);
    void ScriptXForm(const CFrisketWidget& stencil);
    void ScriptXFormAll(const CFrisketWidget* stencil);
    void ScriptRemoved(uint32_t id);
    // The canvas's stencils keep their place on the paint of a painting
    // about to be resized: scaled with it, or shifted with the content.
    int AdjustFrisketsForDocResize(CCanvas& canvas, const SDocResize& resize);
    // The same for a painting about to turn by quarters (1 clockwise, -1
    // anticlockwise, 2 a half turn) about its centre.
    int TurnWithDocument(CCanvas& canvas, int32_t quarters);
    // Shows the stencils of the painting of the canvas, hides the others.
    int ChangeMDIState(CCanvas* canvas);
    // Deletes the stencils of the painting of the canvas.
    void DocumentClosed(CCanvas* canvas);

    // --- Masking ---
    int MergeCurrentAndTempLayer();
    // The stencil byte over newArea and the parts of oldArea outside it
    // (canvas pixels): 0, or 5.
    int MaskArea(const gCRect& oldArea, const gCRect& newArea);
    // The mask edge map likewise (window pixels).
    int OutlineArea(const gCRect& oldArea, const gCRect& newArea);
    int RemaskFrisket(CFrisketWidget* stencil);
    // Every stencil redrawn and both masks rebuilt.
    void RebuildEverything();
    // The stencil's widget rectangle in window pixels.
    static gCRect WindowRect(CFrisketWidget& stencil);
    // One stencil's coverage raised into the stencil byte over the part
    // (canvas pixels). With shownAt (the canvas origin in window pixels, at
    // zoom 1 without a turn or mirror) it is copied from the stencil's shown
    // image where that image covers the part and is current; the rest is
    // computed. 0, or 5.
    static int MaskStencil(CFrisketWidget& stencil, CImage16& mask, const gCRect& part, const gCPoint* shownAt);
    // The part of the stencil's shown image over the part (canvas pixels,
    // the canvas origin at shownAt in the window) raised into, or with
    // replace written over, the stencil byte: copied is where (empty when
    // the image is not current). 0, or 5.
    static int CopyShown(CFrisketWidget& stencil, CImage16& mask, const gCRect& part, gCPoint shownAt, bool replace,
                         gCRect& copied);
    // The stencil's coverage computed over the part outside copied.
    static int ComputeBeyond(CFrisketWidget& stencil, CImage16& mask, const gCRect& part, const gCRect& copied);
    // The canvas origin in window pixels when the view shows the canvas
    // pixel for pixel (zoom 1, no turn, no mirror, whole-pixel place).
    static bool PixelForPixel(const CCanvas& canvas, gCPoint& origin);

    // --- The mouse ---
    // The stencils' button procedures (the manager is the user data).
    static int FriskClickProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int FriskRButtonProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    // Follows the left button, dragging the stencil as the keys say.
    int FriskMoveProc(CFrisketWidget& stencil);
    // A touchpad gesture on a stencil: a pinch scales it about its pin, a
    // turn of the fingers turns it about its pin and their move moves it,
    // each from where the gesture began; the whole gesture is one undo step.
    // The transform overlay, when it is up, takes the gesture first.
    static int GestureProc(void* user, CWidget* widget, CWidget*& taker, const gCPoint& point,
                           const CGestureData& data, EGestureState state);
    int Gesture(CFrisketWidget& stencil, const CGestureData& data, EGestureState state);
    // The key that turns a stencil in a drag: Alt unless set otherwise
    // (window managers often keep Alt-drags for themselves), or a letter
    // key held. Any other key is refused (false).
    static constexpr uint32_t kTurnKeyAlt = 131, kTurnKeyFirstLetter = 65, kTurnKeyLastLetter = 90;
    bool SetTurnKey(uint32_t key);
    uint32_t TurnKey() const { return m_nTurnKey; }
    // The turn key as the preferences keep it between runs.
    static constexpr uint32_t kPrefTurnKey = 0xFF003F70u;
    void ReadPreferences(CPV3PersistencyManager* prefs);
    // Set while a stencil just made is placed with the mouse.
    void SetPlacingNewStencil(int placing) { m_fPlacingNewStencil = placing; }

    // --- The transform overlay ---
    // The overlay's handles for a stencil: move, turn, scale both ways and
    // each way, mirror.
    static constexpr int32_t kOverlayFlags = 0xAF;
    // Hands the stencil at the index of the whole list to the overlay
    // (through the transform pane): 0, or 6 for no such stencil.
    int SetXFormOverlay(int32_t index);
    // The overlay's callback; the object is the stencil.
    static int XFormCallbackProc(void* object, int64_t, CXFormOverlayManager::CXFormParams& params, int code);
    int XFormChange(int64_t index, const CXFormOverlayManager::CXFormParams& params, int code);
    // Whether the overlay holds the stencil.
    bool OverlayHolds(const CFrisketWidget& stencil);

    // --- Stroke guidance ---
    void FirstUnmaskedPoint(CCanvas& canvas, gCRPoint& point, int32_t slot) override;
    int PathUnmaskedPoints(CCanvas& canvas, const gCRPoint& to, std::vector<gCRPoint>& out, int32_t slot) override;
    // The visible guiding rulers of the canvas's view as bands.
    std::vector<CStencilGuide::SRuler> GuidingRulers(const CCanvas& canvas);
    // The window's mask edge map, or null.
    CImage8* EdgeMap();

private:
    bool Takes(const CFrisketWidget& stencil) const;
    // What a stencil's events carry of it.
    static SFrisketEvent ScriptState(const CFrisketWidget& stencil, int kind);
    // Whether a recording takes events of the stencil (null: of any).
    bool Recorded(const CFrisketWidget* stencil);
    void ShowScripted(CFrisketWidget& stencil, int32_t shown);
    int UpdateFromScript(CFrisketWidget& stencil, const SFrisketEvent& event);
    // A replayed point, finite and within reach, else the fallback; a
    // replayed place as the offset from the canvas's centre.
    static gCRPoint ScriptPlace(const gCRPoint& point, const gCRPoint& fallback);
    static gCRPoint ScriptOrigin(const CFrisketWidget& stencil, const gCRPoint& location);
    // The open painting the stencil (null: the active canvas) belongs to.
    CDocument* DocumentOf(const CFrisketWidget* stencil);
    // Undo records of a stencil (null: all) about to change or go.
    void RecordChange(CFrisketWidget* stencil);
    void RecordRemoval(CFrisketWidget* stencil);
    void MarkModified();
    void RedrawCanvas();
    // Runs the change and masks the stencil's areas before and after anew.
    int Remasked(CFrisketWidget& stencil, const std::function<int()>& change);
    int SetFlag(int id, const SSetting& setting);
    int SetReal(int id, const SRealSetting& setting);
    bool GetSetting(int id, const void* data, int64_t size);
    bool SetSetting(int id, const void* data, int64_t size, int& answer);
    bool AnswerLookup(int id, const void* data, int64_t size);
    CStencilDrag::SInput ReadInput() const;
    // Where the pointer was at the last input event, in window pixels.
    gCRPoint PointerInWindow();
    int RightDrag(CFrisketWidget& stencil);
    // After a drag: the stencil's old and new areas masked anew.
    int EndDrag(CFrisketWidget& stencil, const gCRect& areaBefore, const gCRect& frameBefore);
    bool TakesPart(const CFrisketWidget& stencil, bool masking);
    CWidget* Container();
    gCRPoint RandomPlace(const gCRect& area);
    int ShowActive(int show);
    bool AnswerGet(int id, const void* data, int64_t size, int& answer);

    // The overlay's values taken by the stencil: true when one changed.
    static bool ApplyXForm(CFrisketWidget& stencil, const CXFormOverlayManager::CXFormParams& params);
    // What an overlay edit keeps from its start: whether its undo record is
    // made, the areas to mask anew at its end, the stencil's block to go
    // back to.
    struct SOverlayEdit {
        bool fRecorded = false;
        gCRect rcMask, rcFrame;
        gCMemFile Saved;
    };

    // What a touchpad gesture started from and how far it has moved.
    struct SGestureStart {
        const CFrisketWidget* pStencil = nullptr;
        float rScale = 1, rRotation = 0;
        gCRPoint ptLastPan{0, 0};
        gCRect rcArea, rcFrame;
        bool fRecorded = false;
    };

    CCanvas* m_pCanvas = nullptr;
    SOverlayEdit m_OverlayEdit;
    SGestureStart m_Gesture;
    std::vector<CFrisketWidget*> m_aFriskets; // owned by the widget tree
    CStencilGuide m_Guide;
    CRandom m_Random;
    CWidget* m_pContainer = nullptr;
    std::unique_ptr<CImageLibraryManager> m_pLibrary;
    uint32_t m_nTurnKey = kTurnKeyAlt;
    int32_t m_fPlacingNewStencil = 0;
    // The stencil whose rotation the prompt asks for (0: none).
    uint32_t m_nRotationAsked = 0;
    // The stencil whose image the library dialog asks a place for (0: none).
    uint32_t m_nLibraryAsked = 0;
    static inline CPV3FrisketManager* s_pCurrent = nullptr;
};
