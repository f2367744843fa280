#pragma once
// The state of recording and replaying events: the playback transform, the
// stroke being replayed, the stroke block being written and the bytes of a
// binary block being read.
#include "app/CColourHi.h"
#include "base/gCGeometry.h"
#include "script/CScriptStrokeRecorder.h"
#include "tools/CNavierStokesAdjustInfo.h"
#include "tools/CToolBase.h"
#include "tools/CWarpAdjustInfo.h"
#include "canvas/CPressNavs.h"
#include "gradients/CGradientManager.h"
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CCanvas;
class CCanvasInfo;
class CCloneReference;

// One playback transform: replayed points are scaled about the centre,
// turned, then moved by the offset and scaled by the global scale.
struct SScriptTransform {
    float rCentreX = 0, rCentreY = 0;
    float rScaleX = 1, rScaleY = 1;
    float rOffsetX = 0, rOffsetY = 0;
    float rRotation = 0; // radians
    float rPressureFactor = 1, rTiltFactor = 1;
    CColourHi::CColourPoint cColour;
    float rMetallic = 0;

    // Shared by every script manager: the current painting's size over the recorded one.
    static inline float rGlobalScaleX = 1, rGlobalScaleY = 1;

    void Transform(gCRPoint& point) const;
    // The mean local scale times the mean global scale, within 0.001 .. 1000.
    float SizeFactor() const;
};

// A stroke sample as the stroke lines carry it.
struct SScriptStrokePoint {
    CToolBase::CStrokePoint pt{-1e20f, -1e20f};
    int32_t fReversed = 0;
    int32_t fInverted = 0;
    gCRPoint ptDir, ptHead; // of a head line only
    // The tool's trail since the sample before (CStrokeTrail), when the line
    // has one, and the stroke's strongest pressure on a pen-up line.
    std::string sTrail;
    int32_t fTrail = 0;
    float rStrongest = -1;
};

// The recorded stroke state that replay hands back to the tool.
struct SScriptStrokeRecord {
    SScriptStrokePoint current;
    std::vector<SScriptStrokePoint> aSmooth;
    int32_t nSmoothExpected = 0;
    SScriptStrokePoint prevA, prevB, oldHead, newHead;
    uint64_t nSeed = UINT64_MAX;
    int32_t fRecorded = 1;
    // Which of the header's points were read (the kHeld bits).
    enum : int32_t { kOldHead = 1, kNewHead = 2, kPrevA = 4, kPrevB = 8 };
    int32_t fHeld = 0;
};

// A point of reals as the event lines write it, "(x, y)", and a flag as
// "YES" or "NO".
std::u16string PointText(const gCRPoint& point);
std::u16string YesNoText(int32_t on);

// The selection mode as the selection events write it: "\tMode: ", the
// number and its name in parentheses.
std::u16string SelectionModeText(int mode);
// The selection tool the selection events replay through, or null.
class CSelectionTool* ReplaySelectionTool();

// The names of the blocks whose consumers the event families give.
inline constexpr std::u16string_view kGradientBlock = u"Gradient";
inline constexpr std::u16string_view kTextureBlock = u"FillTexture Image";
inline constexpr std::u16string_view kFluidMapBlock = u"Navier Stokes Vector Map";
inline constexpr std::u16string_view kWarpMapBlock = u"Warp Vector Map";

inline constexpr std::u16string_view kImportBlock = u"Layer Import Image";
inline constexpr std::u16string_view kReferenceBlock = u"Reference Image";
inline constexpr std::u16string_view kTracingBlock = u"Tracing Image";
inline constexpr std::u16string_view kFrisketBlock = u"Frisket Image";

// An ImportLayer event: the layer it goes to (-1 a new one), the new
// layer's name, and the file a path form names while the user is asked.
struct SScriptImport {
    int32_t nIndex = -1;
    std::u16string sName;
    // The event named the layer: the new layer takes the name wherever it goes.
    int32_t fNamed = 0;
    std::u16string sPath;
    // The new layer's placing is open: the transform the user placed it
    // with follows, any other event ends it where the layer landed.
    int32_t fPlacing = 0;
};

// The fluid flow and the warp that wait for their vector maps: a new event
// line of a kind replaces its pending record, the map's block applies it.
struct SScriptVectorRecords {
    std::unique_ptr<CNavierStokesAdjustInfo> pFluid;
    std::unique_ptr<CWarpAdjustInfo> pWarp;
};

// A LayerEffect event being replayed: the painting its command line found,
// the layer index it names (-1 the active layer), the effect kind its
// item lines describe and where the layer's effects showed before.
struct SScriptLayerEffect {
    CCanvas* pCanvas = nullptr;
    int32_t nLayer = -1;
    int32_t nKind = 0;
    gCRect oldArea;
};

struct SScriptEventState {
    // --- Replay ---
    SScriptTransform transform;
    std::vector<SScriptTransform> aTransformStack;
    SScriptStrokeRecord stroke;
    CCanvas* pStrokeCanvas = nullptr;
    CToolBase* pStrokeTool = nullptr;   // the current tool when the stroke started
    CToolBase* pPaintingTool = nullptr; // the one that paints it (the eraser for the pen's eraser end)
    int32_t fStrokeStarted = 0;
    // The newest sample waits for the next line: the last one of a block is
    // the pen-up point, which the tool takes through its pen-up alone.
    SScriptStrokePoint heldSample;
    int32_t fSampleHeld = 0;
    // The trail the tool follows in the next step of the stroke, when the
    // recording gives one.
    std::string sPlan;
    int32_t fPlan = 0;
    int32_t fToolRefreshPending = 0;
    int32_t nFillSpans = 0;
    float rFillRate = 0;
    std::string aBinary;           // the bytes of the binary block being read
    std::u16string sBinaryName;    // the consumer of that block, or the kind of a points block
    std::vector<gCRPoint> aPoints; // the points of the points block being read
    int32_t nDeclaredPoints = 0;   // the count its event declared (a gradient's colour points)
    int32_t nDeclaredAlphas = 0;   // a gradient's alpha points
    std::unique_ptr<CGradientManager::CPVGradient> pGradient; // the gradient its points block fills
    std::u16string sPendingTextureName;
    SScriptVectorRecords vectors;
    SScriptImport import;
    int32_t nSelectionMode = 0;
    std::unique_ptr<CPressNavs> pNavs;
    int32_t nUndoOpen = 0;
    // The paper settings a PaperChange waits to apply until its grain image is read.
    std::unique_ptr<CCanvasInfo> pPendingPaper;
    int32_t nPendingPaperLayer = -1;
    // The stencil a FrisketLoaded event makes once its image is read, and
    // the ids that replayed stencils took in place of the recorded ones:
    // each new stencil takes an id no other stencil has.
    std::unique_ptr<struct SFrisketEvent> pPendingFrisket;
    std::map<uint32_t, uint32_t> frisketIDs;
    // The reference windows this playback made, by the index the recording
    // gave them (the pointer is only compared, never followed: the user may
    // close a window while the script plays), and the recorded index of the
    // window whose image block is being read.
    std::map<int32_t, CCloneReference*> referenceWindows;
    int32_t nPendingReference = -1;
    // The list block being read, by its name, and the layer effect event it holds.
    std::u16string sListName;
    SScriptLayerEffect layerEffect;

    // --- Recording ---
    CScriptStrokeRecorder strokeRecorder;
    const CCanvas* pRecordCanvas = nullptr; // the painting being recorded
    // Stroke sample lines not yet written: a stroke's samples go to the
    // file a batch at a time, and before any other line.
    std::u16string sHeldSamples;
    int32_t fStrokeBlockClosed = 1;
    int32_t fTimerStarted = 0;
    CToolBase::CStrokePoint lastWritten{-1e20f, -1e20f};
    int32_t fLastInverted = 0;
    // The tools whose settings this recording has written.
    std::set<uint32_t> firstUse;
    // The recording holds the current fill texture.
    int32_t fFillTextureWritten = 0;

    explicit SScriptEventState(CScriptManager& manager);
    ~SScriptEventState();
};
