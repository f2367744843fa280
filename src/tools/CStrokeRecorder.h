#pragma once
#include "base/gCString.h"
#include "tools/CToolBase.h"
#include <string_view>

class CCloneReference;
class CImage;
class CLayerEffects;
class gCStream;
struct CNavierStokesAdjustInfo;

// A reference window event: a window taken away (index -1: all), shown or
// hidden (an index among the active painting's windows, -1: all of them),
// or placed: its centre as fractions of the main window, its image area,
// its picture's zoom, rotation and pan. The recording writes it; replay
// hands it to the reference windows (UI data kDataReplay), which put their
// result in nResult. Two questions go the same way for the clone brush's
// source: the index of the window whose clone reference pReference is (-1:
// none), and the clone reference of the window at nIndex (null: none).
struct SRefImageEvent {
    static constexpr int kDataReplay = int(0xFF0010C9);
    enum EKind : int32_t { kRemove, kShow, kPlace, kCloneIndex, kCloneAt };
    EKind eKind = kRemove;
    int32_t nIndex = -1;
    int32_t fVisible = 1;
    gCRPoint ptLocation;
    gCPoint ptSize;
    float rScale = 1, rRotation = 0;
    gCRPoint ptOffset;
    CCloneReference* pReference = nullptr;
    int nResult = 0;
};

// One change of a perspective set as a recording keeps it. The kinds are
// the perspective events; each uses the members its event writes.
struct SPerspectiveEvent {
    enum EKind : int32_t { kParams, kHorizon, kVanishingPoint, kWall, kConstructionLine, kDeleteObject, kDeleteSet,
                           kResetSet };
    EKind eKind = kParams;
    int32_t nVP = -1, nWall = -1, nLine = -1;
    int32_t fLong = 0;
    float rPosition = 0;   // a construction line's position
    gCRPoint ptA, ptB;     // the horizon's or a wall's ends; ptA a vanishing point's location
    float rStretch = -1;
    int32_t nPerpVP = -1;
    float rOpacity = 1;
    uint32_t nColour = 0;
    gCPoint ptGrid;
    int32_t fVisible = 0;
    uint32_t nSetID = 0;
};

// A stencil event: a stencil made (its mask image file goes along for an
// image stencil), shown or hidden, taken away (id 0: every one), or placed
// and set. The location is the stencil's centre in canvas pixels from the
// painting's top-left corner; rotations are in turns. The recording writes
// it; replay hands it to the stencils (UI data kDataReplay), which put
// their result in nResult and, for a stencil made, the id it took in
// nGivenID.
struct SFrisketEvent {
    static constexpr int kDataReplay = int(0xFF0010CB);
    enum EKind : int32_t { kLoaded, kShow, kDelete, kXForm };
    EKind eKind = kLoaded;
    uint32_t nID = 0;
    int32_t nType = 0, nMode = 0;
    gCRPoint ptLocation;
    float rScale = 1, rRotation = 0;
    gCRPoint ptPin;
    float rAspect = 1;
    int32_t fMirH = 0, fMirV = 0, fInvert = 0;
    float rLength = 200;
    int32_t nUnitA = 0, nUnitB = 0;
    int32_t fVisible = 1;
    gCStream* pStream = nullptr;
    uint32_t nGivenID = 0;
    int nResult = 0;
};
struct CWarpAdjustInfo;

// The stroke state that starts a recorded stroke, so that playback begins
// from the same state.
struct CStrokeHeaderInfo {
    CToolBase::CStrokePoint ptPress;
    int32_t fInverted = 0;
    CToolBase::CStrokePoint aQueue[3];
    CToolBase::CStrokePoint ptCurrent;
    CToolBase::CStrokePoint ptPrevious;
    CToolBase::CStrokePoint ptSegStart;
    gCRPoint aStartEdge[2];
    gCRPoint ptStartDir;
    gCRPoint ptStartPerp;
    CToolBase::CHeadCell aStartHead[CToolBase::kHeadCells];
    int32_t aPrevPaperRange[2] = {0, 0};
    CToolBase::CStrokePoint ptSegEnd;
    gCRPoint aEndEdge[2];
    gCRPoint ptEndDir;
    gCRPoint ptEndPerp;
    CToolBase::CHeadCell aEndHead[CToolBase::kHeadCells];
    int32_t aPaperRange[2] = {0, 0};
    uint32_t aRandom[2] = {0, 0};
    CToolBase* pTool = nullptr;
};

// Where the strokes of the main canvas go while a script records, and what
// the stroke code needs to know of a script that plays.
class CStrokeRecorder {
public:
    virtual ~CStrokeRecorder() = default;
    virtual int Recording() const = 0;
    virtual int Playing() const = 0;
    virtual int RecordStrokeEventStart(const CStrokeHeaderInfo& header) = 0;
    virtual int RecordStrokeEventMove(const CToolBase::CStrokePoint& pt, CToolBase* pTool) = 0;
    virtual int RecordStrokeEventEnd(const CToolBase::CStrokePoint& pt, CToolBase* pTool) = 0;
    virtual void ScriptToolResetFirstUse(CToolBase* pTool) = 0;
    // A changed input-effect amount, recorded while a script records.
    virtual void ScriptToolSettingEffect(int kind, int32_t toolType, uint32_t setting, float amount) {}
    // A tool preset applied while recording: the tool, its command string
    // and the settings block it now has.
    virtual int ScriptToolPresetChange(int32_t, const gCString&, gCStream&) { return kErrNone; }
    // While a script plays: the mean scale of its playback transform times
    // the mean global playback scale, which recorded tool sizes are set by.
    virtual float PlaybackSizeScale() const { return 1.0f; }
    // A committed warp, recorded while a script records; its replay hands
    // the record back to the warp tool.
    virtual int ScriptWarp(const CWarpAdjustInfo&) { return kErrNotImplemented; }
    // An applied fluid flow with its texture field, recorded the same way.
    virtual int ScriptNavierStokes(const CNavierStokesAdjustInfo&) { return kErrNotImplemented; }
    // The clone brush's source point and anchor changed (the source a canvas,
    // or a reference window when fReference is set): 0 or the record's error.
    virtual int ScriptCloneSourceChange(CToolBase* pTool, gCPoint source, gCPoint anchor, void* pSource,
                                        int fReference)
    {
        return kErrNone;
    }
    // A flood fill stopped by the user while recording: the spans it filled
    // and its slow-fill delay, so that playback stops at the same place.
    virtual void ScriptFillSpanInterrupted(int32_t spans, float delay) {}
    // A polygon or freehand selection made by the user while recording, its
    // outline in canvas pixels and its addition mode.
    virtual int ScriptSelectionPolygon(const gCArray<gCRPoint>&, int) { return kErrNone; }
    // The other shapes of the selection tool the same way: a rectangle's
    // four corners, an ellipse (centre, radii, rotation in radians), a
    // magic-wand pick, and a move of the selection by an offset.
    virtual int ScriptSelectionRectangle(const gCRPoint*, int) { return kErrNone; }
    virtual int ScriptSelectionEllipse(const gCRPoint&, float, float, float, int) { return kErrNone; }
    virtual int ScriptSelectionWand(const gCRPoint&, int) { return kErrNone; }
    virtual int ScriptSelectionPan(const gCRPoint&) { return kErrNone; }
    // A guide of a guide set added (action 0), moved (1) or taken away (2):
    // its index in its sorted list, across (horizontal 1) or down, and its
    // position in canvas pixels.
    virtual int ScriptGuidesChange(int32_t, int32_t, int32_t, int32_t, uint32_t) { return kErrNone; }
    // A change of the perspective guides.
    virtual int ScriptPerspective(const SPerspectiveEvent&) { return kErrNone; }
    // A reference window opened, at the index of the list of every
    // painting's windows, from its image file (the stream, read from its
    // start) or, without one, from the image.
    virtual int ScriptLoadRefImage(int32_t, gCStream*, CImage*) { return kErrNone; }
    virtual int ScriptRefImage(const SRefImageEvent&) { return kErrNone; }
    // The tracing image loaded from its image file (read from its start),
    // and placed with the transform overlay: its offset from the canvas's
    // centre and its scale.
    virtual int ScriptLoadTracingImage(gCStream&) { return kErrNone; }
    virtual int ScriptTracingXForm(const gCPoint&, float) { return kErrNone; }
    // A stencil event; a stencil made from an image file carries the file.
    virtual int ScriptFrisket(const SFrisketEvent&, gCStream*) { return kErrNone; }
    // An image file imported as a new layer above the layer at the index:
    // the file (read from its start) and the new layer's name.
    virtual int ScriptImportLayer(int32_t, gCStream&, const gCString&) { return kErrNone; }
    // The layer at the index exported to the image file at the path (to
    // channels when the flag is set).
    virtual int ScriptExportLayer(int32_t, const gCString&, int) { return kErrNone; }
    // A committed change of a layer's effects while recording: the layer's
    // index in its canvas and whether the canvas's light direction turned
    // in the edit. 0, or the code of an image the event could not carry
    // (the recording then lacks the event).
    virtual int ScriptLayerEffectChanged(CLayerEffects&, int32_t, int) { return kErrNone; }
    // A command event of the painting's own settings while recording: its
    // fields, from "\tCommandID: " on, follow the command preamble.
    virtual int ScriptCommandFields(const gCString&) { return kErrNone; }
    // While a script plays: the span count recorded for the flood now being
    // played (0: none, the flood runs to its end), its recorded delay, and
    // whether playback paces slow fills by that delay. Values come from a
    // shared file; the fill tool bounds them before use.
    virtual int32_t RecordedFillSpans() const { return 0; }
    // While a script plays: the value after the key in an event line, read
    // as the player reads its own fields (numbers in full C syntax,
    // hexadecimal, YES or NO, script variables and expressions). found
    // tells whether the key occurs; the result is 0 or the reader's code,
    // and out is written only when a value was read.
    virtual int ReadEventReal(std::u16string_view key, std::u16string_view line, float& out, bool& found)
    {
        found = false;
        return kErrNotImplemented;
    }
    virtual int ReadEventFlag(std::u16string_view key, std::u16string_view line, int32_t& out, bool& found)
    {
        found = false;
        return kErrNotImplemented;
    }
    virtual int ReadEventUInt(std::u16string_view key, std::u16string_view line, uint32_t& out, bool& found)
    {
        found = false;
        return kErrNotImplemented;
    }
    virtual float RecordedFillDelay() const { return 0; }
    virtual int PacesSlowFill() const { return 0; }
};
