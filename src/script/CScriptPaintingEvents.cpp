// The events of the painting as a whole and of its layers' frames: layer
// transforms and names, the paper, the view, and the painting's size and
// orientation, as a recording writes them and as replay performs them; and
// the notices of the layer manager and the backbone that a recording takes
// them from.
#include "app/AppDataIDs.h"
#include "app/CBackboneTool.h"
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CLayerBase.h"
#include "canvas/CLayerManager.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "formats/gCImageIO.h"
#include "framework/SDocResize.h"
#include "raster/CImage8.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include <algorithm>
#include <cmath>
#include <utility>

using namespace CScriptVarDef;

namespace {

// These are held as int for the backbone calls. The ids starting with 0xFF turn negative that way,
// so RecordPaintingNotice switches on uint32_t and casts them back.
enum : int {
    kDataCanvas = int(kCanvasItself),
    kDataResize = int(kCanvasResize),
    kDataRotate90 = int(0xFF0011A1),
    kDataRotate180 = int(0xFF0011A2),
    kDataPenSettingsLoaded = int(0xFF0012A3),
    kDataName = int(kLayerMsgName),
    kDataPaper = int(kLayerMsgCanvasInfo),
    kDataLayerCount = int(kLayerMsgCount),
    kDataToPaint = int(kLayerMsgToPaint),
    kDataNameAndType = int(kLayerMsgNameAndType),
};

// Indexed by the transform mode, so the order must match modes 0 to 2.
constexpr std::u16string_view kModeNames[] = {u"Normal", u"Bilinear", u"Perspective"};
constexpr std::u16string_view kGrainClosing = u"    }    // End of paper texture image binary data.";
// The largest grain image a replay decodes, in pixels along each side.
constexpr int32_t kMaxGrainSide = 8192;

std::u16string YesNo(int32_t on)
{
    return on ? u"YES" : u"NO";
}

// Transform values are written in full: a value cut to six digits would
// resample the layer by another transform than the one the user applied.
std::u16string Pair(float x, float y)
{
    return u"(" + CScriptManager::ExactText(x) + u", " + CScriptManager::ExactText(y) + u")";
}

CCanvas* ActiveCanvas()
{
    // The call's status is ignored: if nothing fills in the pointer it stays null, and callers
    // test for that.
    CCanvas* canvas = nullptr;
    (void)gCCmdTarget::GetBackboneData(kDataCanvas, &canvas, sizeof canvas);
    return canvas;
}

int32_t LayerCount()
{
    int32_t count = 0;
    (void)gCCmdTarget::GetBackboneData(kDataLayerCount, &count, sizeof count);
    return count;
}

// The type of the layer at the index, or -1.
int32_t LayerType(int32_t index)
{
    SLayerNameQuery entry;
    entry.m_nLayerIndex = index;
    entry.m_nLayerType = -1;
    // Negative indexes are answered without a query, because ApplyLayerTransform uses them for all
    // layers and still asks for a type.
    if (index < 0 || gCCmdTarget::GetBackboneData(kDataNameAndType, &entry, sizeof entry) != kErrNone)
        return -1;
    return entry.m_nLayerType;
}

// Half away from zero, held within int32.
int32_t Rounded(double value)
{
    if (std::isnan(value))
        return 0;
    // The bound is the largest float below 2 to the 31st, so the result fits even where long has
    // 32 bits. 2.5 gives 3 and -2.5 gives -3. NaN is caught above because clamp would let it
    // through.
    return int32_t(std::lround(std::clamp(value, -2147483520.0, 2147483520.0)));
}

// The number after the key's first occurrence in the text, when it occurs.
size_t ValueAt(std::u16string_view text, std::u16string_view key)
{
    // Returns the index just past the key, where the value or the blanks before it begin; npos
    // when the key is missing.
    const size_t at = text.find(key);
    return at == std::u16string_view::npos ? at : at + key.size();
}

// The end of the parenthesised group that begins at start, or npos.
size_t GroupEnd(std::u16string_view text, size_t start)
{
    // Counts nesting, so inner groups are passed over: in "(a, (b))" the answer is 7, the last
    // bracket. The text at start must be an opening bracket, or the count is 0 at once and start
    // itself comes back.
    int depth = 0;
    for (size_t i = start; i < text.size(); ++i) {
        depth += text[i] == u'(' ? 1 : text[i] == u')' ? -1 : 0;
        if (depth == 0)
            return i;
    }
    return std::u16string_view::npos;
}

size_t SkipBlanks(std::u16string_view text, size_t at)
{
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t' || text[at] == u'\r' || text[at] == u'\n'))
        ++at;
    return at;
}

} // namespace

// --- Recording ---

void CScriptManager::RecordPaintingNotice(int id, const void* data, int64_t size)
{
    // Maps each notice to the method that writes its event. Structured payloads are read only when
    // the pointer is set and the size covers the struct; others are skipped without an event.
    switch (uint32_t(id)) {
    case kLayerMsgTransformApplied:
        if (data && size >= int64_t(sizeof(SLayerTransformApplied))) {
            const auto& applied = *static_cast<const SLayerTransformApplied*>(data);
            (void)ScriptLayerTransform(applied.m_nLayerIndex, applied.m_Info, applied.m_fRasterize);
        }
        break;
    case kLayerMsgName:
        if (data && size >= int64_t(sizeof(SLayerProp))) {
            const auto& prop = *static_cast<const SLayerProp*>(data);
            // The index is held to the existing layers, from 0 to count - 1, and becomes 0 when
            // the count is 0.
            if (const auto* name = static_cast<const gCString*>(prop.m_pValue))
                (void)ScriptLayerName(std::clamp(prop.m_nLayerIndex, 0, std::max(LayerCount() - 1, 0)),
                                      ScriptUnits(*name));
        }
        break;
    case kLayerMsgImportEnded:
        // A size of 0 means the import was dropped, so its lines are cut from the recording; any
        // other size keeps them and forgets the marks.
        if (size == 0)
            (void)ScriptLayerTransformDiscard();
        else
            ForgetLayerImport();
        break;
    case kLayerMsgPaperApplied:
        if (data && size >= int64_t(sizeof(SLayerPaperApplied))) {
            const auto& applied = *static_cast<const SLayerPaperApplied*>(data);
            if (applied.m_pInfo)
                (void)ScriptCanvasPropChange(applied.m_nLayerIndex, *applied.m_pInfo, applied.m_fGrainChanged);
        }
        break;
    case kCanvasViewChange:
        // Only a view change sent with size 1 is recorded.
        if (size == 1)
            (void)ScriptCanvasXForm();
        break;
    case kCanvasResize:
        if (data && size >= int64_t(sizeof(SDocResize)))
            (void)ScriptDocumentResize(*static_cast<const SDocResize*>(data));
        break;
    case uint32_t(kDataRotate90):
        // The payload is 0 for a clockwise turn, the reverse of the flag in the event;
        // ProcessPaintingRotate90 turns it back.
        if (data)
            (void)ScriptDocumentRotate90(*static_cast<const int32_t*>(data) == 0);
        break;
    case uint32_t(kDataRotate180): (void)ScriptDocumentRotate180(); break;
    case uint32_t(CGradientManager::kIdGradientChanged):
        // The data points to a pointer to the gradient, so both levels are tested before use. The
        // texture notice below has the same shape.
        if (const auto* gradient = data ? *static_cast<const CGradientManager::CPVGradient* const*>(data) : nullptr)
            (void)ScriptGradient(*gradient);
        break;
    case uint32_t(CTextureFillManager::kIdTextureChanged):
        if (const auto* texture = data ? *static_cast<const CTextureFillManager::CTexture* const*>(data) : nullptr)
            (void)ScriptFillTexture(*texture);
        break;
    // A dynamic_cast cannot start from a void pointer, so the data is first taken as a
    // CBackboneTool. The cast then yields null for a tool that is no CToolBase.
    case uint32_t(kDataPenSettingsLoaded):
        (void)ScriptToolStylusIDChange(dynamic_cast<CToolBase*>(static_cast<CBackboneTool*>(const_cast<void*>(data))));
        break;
    default: break;
    }
}

// Marks the stretch of the recording that an import wrote, from start to the present end, so that
// a discard can take it out again.
void CScriptManager::NoteLayerImport(int64_t start)
{
    m_nImportStart = start;
    m_nImportEnd = RecordLength();
}

int CScriptManager::ScriptLayerTransformDiscard()
{
    // Both marks are cleared as they are read, so a second discard finds nothing to cut.
    const int64_t start = std::exchange(m_nImportStart, 0), end = std::exchange(m_nImportEnd, 0);
    // Cuts only when nothing was written after the import. With marks 500 and 740, a length of 740
    // is cut back to 500, but at 760 a later event follows and everything stays. A start of 0
    // means no mark.
    if (start > 0 && start < end && RecordLength() == end)
        (void)CutRecordBack(start);
    return kErrNone;
}

// Writes the line that ProcessLayerXForm reads back. Mode 0 is described by scale and rotation,
// the other modes by a source rectangle and four corners; offset, mirroring and rasterising follow
// for all of them.
int CScriptManager::ScriptLayerTransform(int32_t index, const CDynamicTransformInfo& info, int32_t rasterise)
{
    // The unsigned cast makes a negative mode huge, so one test sends everything outside 0 to 2 to
    // mode 0 and keeps the name lookup in range.
    const uint32_t mode = uint32_t(info.m_eMode) <= 2 ? uint32_t(info.m_eMode) : 0;
    std::u16string line = CommandPreamble();
    line.append(u"\tCommandID: LayerXForm\tMode: ").append(IntText(mode)).append(u" (").append(kModeNames[mode]);
    line.append(u")\tIdx: ").append(IntText(index));
    if (mode != 0) {
        const gCRRect& r = info.m_rcSource;
        line.append(u"\tSrc: (").append(ExactText(r.left)).append(u", ").append(ExactText(r.top)).append(u", ");
        line.append(ExactText(r.right)).append(u", ").append(ExactText(r.bottom)).append(u")\tQuad: {");
        // A comma follows the first three corners but not the fourth; ReadQuad insists on exactly
        // this.
        for (int i = 0; i < 4; ++i)
            line.append(u" ").append(Pair(info.m_aQuad[i].x, info.m_aQuad[i].y)).append(i < 3 ? u"," : u"");
        line.append(u" }");
    } else {
        line.append(u"\tScale: ").append(Pair(info.m_rScaleX, info.m_rScaleY));
        line.append(u"\tRot: ").append(ExactText(info.m_rRotation));
    }
    line.append(u"\tOff: ").append(Pair(info.m_rOffsetX, info.m_rOffsetY));
    line.append(u"\tMirH: ").append(YesNo(info.m_fMirrorH)).append(u"\tMirV: ").append(YesNo(info.m_fMirrorV));
    line.append(u"\tRas: ").append(YesNo(rasterise));
    (void)RecordCommandEvent(line);
    return kErrNone;
}

int CScriptManager::ScriptLayerName(int32_t index, std::u16string name)
{
    // The name is placed between quotes, so RemoveEscapes must run before the line is built.
    RemoveEscapes(name);
    (void)RecordCommandEvent(CommandPreamble() + u"\tCommandID: LayerName\tIdx: " + IntText(index) + u"\tName: \"" +
                             name + u"\"");
    return kErrNone;
}

int CScriptManager::ScriptCanvasPropChange(int32_t index, const CCanvasInfo& info, int grainChanged)
{
    std::u16string line = CommandPreamble();
    line.append(u"\tCommandID: PaperChange\tIdx: ").append(IntText(index));
    line.append(u"\tColour: ").append(HexText(info.m_pxPaperColour.m_nValue));
    // Opacity is stored as 0 to 255 and written as a fraction: 51 becomes 0.2, which replay
    // multiplies by 255 and rounds back to 51.
    line.append(u"\tOpac: ").append(GText(float(info.m_nPaperOpacity) / 255.0f));
    line.append(u"\tScale: ").append(GText(info.m_rGrainScale)).append(u"\tDepth: ").append(GText(info.m_rGrainDepth));
    line.append(u"\tShine: ").append(GText(info.m_rShine)).append(u"\tReflect: ").append(GText(info.m_rReflect));
    CImage8* grain = info.m_pPaperTexture;
    // There are three outcomes: an unchanged grain is not mentioned, so replay keeps the texture
    // the layer has; a removed one writes NoGrain; a new one goes on to the image block below.
    if (!grainChanged || !grain)
        return RecordCommandEvent(grainChanged ? line + u"\tNoGrain: YES" : line);
    // The grain goes as PNG; an event whose image cannot be written whole
    // leaves the recording, so that replay never reads later lines as its data.
    gCMemFile png;
    // The image is encoded before the event line is written, so a failed encoding leaves no trace
    // in the recording.
    if (const int rc = gCImageIO::WriteImage(png, grain, ScriptString(u"PNG"), gCImageIO::m_sDefaultSaveParams))
        return rc;
    return ScriptFieldBinaryEvent(line + u"\tGrain Image: {", [&] { return ScriptAddBinaryData(png); }, kGrainClosing);
}

int CScriptManager::ScriptCanvasXForm()
{
    CCanvas* canvas = ActiveCanvas();
    if (!canvas)
        return kErrCancelled;
    const gCRect& view = canvas->ViewRect();
    std::u16string line = CommandPreamble();
    line.append(u"\tCommandID: CanvasXForm\tScale: ").append(GText(canvas->Scale()));
    line.append(u"\tRot: ").append(GText(canvas->Rotation()));
    line.append(u"\tOff: (").append(IntText(view.left)).append(u", ").append(IntText(view.top)).append(u")");
    return RecordCommandEvent(line);
}

int CScriptManager::ScriptDocumentResize(const SDocResize& size)
{
    std::u16string line = CommandPreamble();
    line.append(u"\tCommandID: PaintingResize\tWidth: ").append(IntText(size.m_nWidth));
    line.append(u"\tHeight: ").append(IntText(size.m_nHeight)).append(u"\tDPI: ").append(GText(size.m_rResolution));
    line.append(u"\tUnits: ").append(IntText(size.m_nUnit)).append(u"\tStretch: ").append(YesNo(size.m_fScale));
    line.append(u"\tStretchType: ").append(IntText(size.m_nResampling));
    line.append(u"\tOff: (").append(IntText(size.m_nOffsetX)).append(u", ").append(IntText(size.m_nOffsetY));
    (void)RecordCommandEvent(line + u")");
    return kErrNone;
}

int CScriptManager::ScriptDocumentRotate90(int clockwise)
{
    (void)RecordCommandEvent(CommandPreamble() + u"\tCommandID: PaintingRotate90\tClockwise: " + YesNo(clockwise));
    return kErrNone;
}

int CScriptManager::ScriptDocumentRotate180()
{
    (void)RecordCommandEvent(CommandPreamble() + u"\tCommandID: PaintingRotate180");
    return kErrNone;
}

// --- Replay ---

int CScriptManager::ProcessLayerXForm(std::u16string_view text)
{
    // Rebuilds the transform from the line. Missing fields keep the defaults set here. A failed
    // read of Mode, Scale, Src or Quad ends the event, while the other reads are allowed to fail.
    CScriptFields fields(*this);
    CDynamicTransformInfo info;
    int32_t index = 0, rasterise = 0;
    uint32_t mode = 0;
    bool found = false;
    if (const int rc = fields.ReadUInt(u"Mode:", text, mode, found))
        return rc;
    info.m_eMode = int32_t(std::min(mode, 2u));
    (void)fields.ReadInt(u"Idx:", text, index, found);
    gCRPoint scale{1, 1};
    if (const int rc = fields.ReadPoint(u"Scale:", text, scale, found))
        return rc;
    // NaN is tested first because clamp would pass it on. Zero and negative scales become 0.001;
    // mirroring is carried by MirH and MirV instead.
    const auto clampScale = [](float s) { return std::isnan(s) ? 1.0f : std::clamp(s, 0.001f, 1000.0f); };
    info.m_rScaleX = clampScale(scale.x);
    info.m_rScaleY = clampScale(scale.y);
    (void)fields.ReadReal(u"Rot:", text, info.m_rRotation, found);
    // Src and Quad are read whenever they are present, whatever the mode says.
    if (const size_t at = ValueAt(text, u"Src:"); at != std::u16string_view::npos)
        if (const int rc = fields.ExtractRect(info.m_rcSource, text, at))
            return rc;
    if (const size_t at = ValueAt(text, u"Quad:"); at != std::u16string_view::npos)
        if (const int rc = ReadQuad(text, at, info.m_aQuad))
            return rc;
    gCRPoint offset{0, 0};
    // Only an offset that was really read goes through the replay's transform; a missing one stays
    // at 0, 0 instead of being moved by it.
    if (fields.ReadPoint(u"Off:", text, offset, found) == kErrNone && found)
        m_pEvents->transform.Transform(offset);
    info.m_rOffsetX = offset.x;
    info.m_rOffsetY = offset.y;
    (void)fields.ReadYesNo(u"MirH:", text, info.m_fMirrorH, found);
    (void)fields.ReadYesNo(u"MirV:", text, info.m_fMirrorV, found);
    (void)fields.ReadYesNo(u"Ras:", text, rasterise, found);
    return ApplyLayerTransform(index, rasterise, info);
}

// "{ (x, y), (x, y), (x, y), (x, y) }", each value a script expression.
int CScriptManager::ReadQuad(std::u16string_view text, size_t at, gCRPoint* quad)
{
    CScriptFields fields(*this);
    at = SkipBlanks(text, at);
    if (at >= text.size() || text[at] != u'{')
        return kErrBadParam;
    for (int i = 0; i < 4; ++i) {
        // At the start of each round the index stands on the opening brace or on the comma after
        // the last corner, so one step forward passes either.
        at = SkipBlanks(text, at + 1);
        // GroupEnd lets a coordinate hold brackets of its own, as in "(max(1, 2), 3)".
        const size_t end = at < text.size() && text[at] == u'(' ? GroupEnd(text, at) : std::u16string_view::npos;
        if (end == std::u16string_view::npos)
            return kErrBadParam;
        // The text is cut after this corner's bracket but keeps its beginning, so the index stays
        // valid and the expression cannot run on into the next corner.
        if (const int rc = fields.ExtractPoint(quad[i], text.substr(0, end + 1), at))
            return rc;
        at = SkipBlanks(text, end + 1);
        // Commas must separate the corners and a brace must follow the fourth; a shorter or longer
        // list is refused.
        if (at >= text.size() || text[at] != (i < 3 ? u',' : u'}'))
            return kErrBadParam;
    }
    return kErrNone;
}

// Applies a replayed transform to one layer, to the members of a group, or, with a negative index,
// to all layers at once.
int CScriptManager::ApplyLayerTransform(int32_t index, int32_t rasterise, const CDynamicTransformInfo& info)
{
    if (!ActiveCanvas())
        return kErrCancelled;
    const int32_t count = LayerCount();
    if (index < 0 && count == 0)
        return kErrCancelled;
    // An index past the last layer is held to it: with 3 layers, 7 becomes 2. With no layers it
    // becomes -1 and is refused here, so it cannot pass for the all-layers value.
    if (index >= 0 && (index = std::min(index, count - 1)) < 0)
        return kErrBadParam;
    // The layer that PlacedLayer names goes to PlaceReplayedLayer, before any rasterising or group
    // handling.
    if (index >= 0 && index == PlacedLayer())
        return PlaceReplayedLayer(index, info);
    // Text and sticker layers become paint layers first.
    for (int32_t j = index < 0 ? 0 : index; rasterise && j < (index < 0 ? count : index + 1); ++j)
        if (LayerType(j) == CLayerBase::kText || LayerType(j) == CLayerBase::kSticker)
            (void)SendReplayed(kDataToPaint, nullptr, j);
    SLayerProp prop;
    prop.m_nLayerIndex = index < 0 ? -1 : index;
    // The property only borrows the transform, which must outlive the sends below. The cast is
    // needed because the field is not const.
    prop.m_pValue = const_cast<CDynamicTransformInfo*>(&info);
    // For all layers the index is -1 and LayerType answers -1, so that case also leaves here with
    // a single send.
    if (LayerType(index) != CLayerBase::kGroupOpen && LayerType(index) != CLayerBase::kGroupClosed)
        return SendReplayed(CLayerManager::kDataTransformAtIndex, &prop, sizeof prop);
    // A group moves its members, down to its own end marker.
    int rc = kErrNone;
    // Members lie below the group's own entry. Depth starts at 0, rises at an inner group and
    // falls at an end marker, so the group's own marker makes it -1 and stops the walk. For open,
    // paint, open, paint, end, end at indexes 5 to 0, layers 4 and 2 are moved. The first failed
    // send also stops the walk, and layers already moved stay moved.
    for (int32_t j = index - 1, depth = 0; j >= 0 && depth >= 0 && rc == kErrNone; --j) {
        const int32_t type = LayerType(j);
        depth += type == CLayerBase::kGroupEnd ? -1 : type == CLayerBase::kGroupOpen || type == CLayerBase::kGroupClosed;
        if (type == CLayerBase::kPaint || type == CLayerBase::kText || type == CLayerBase::kSticker) {
            prop.m_nLayerIndex = j;
            rc = SendReplayed(CLayerManager::kDataTransformAtIndex, &prop, sizeof prop);
        }
    }
    return rc;
}

int CScriptManager::ProcessLayerName(std::u16string_view text)
{
    CScriptFields fields(*this);
    int32_t index = 0;
    bool found = false;
    (void)fields.ReadInt(u"Idx:", text, index, found);
    std::u16string name;
    // Without a Name field the layer is sent an empty name; without an Idx the name goes to layer
    // 0.
    if (const size_t at = ValueAt(text, u"Name:"); at != std::u16string_view::npos) {
        ScriptText value = text.substr(at);
        TrimLeft(value);
        if (const int rc = ExtractString(*this, name, value))
            return rc;
    }
    gCString layerName = ScriptString(name);
    SLayerProp prop;
    prop.m_nLayerIndex = index;
    // The property points at the local string, which therefore has to live until SendReplayed
    // returns.
    prop.m_pValue = &layerName;
    return SendReplayed(kDataName, &prop, sizeof prop);
}

// Starts from the paper the layer has now and overrides only the fields the line carries. The
// result is applied at once or, when image data follows, waits in the event state until
// ConsumeGrainImage has the bytes.
int CScriptManager::ProcessPaperChange(std::u16string_view text)
{
    SScriptEventState& events = *m_pEvents;
    CScriptFields fields(*this);
    bool found = false;
    events.nPendingPaperLayer = -1;
    (void)fields.ReadInt(u"Idx:", text, events.nPendingPaperLayer, found);
    events.pPendingPaper = std::make_unique<CCanvasInfo>();
    CCanvasInfo& paper = *events.pPendingPaper;
    // Must come before the fields are read, as it fills in the values that the line leaves out.
    if (const int rc = GetBackboneData(kDataPaper, &paper, events.nPendingPaperLayer))
        return rc;
    uint32_t colour = 0;
    float value = 0;
    if (const int rc = fields.ReadUInt(u"Colour:", text, colour, found))
        return rc;
    if (found)
        paper.m_pxPaperColour = CPixel(colour);
    if (const int rc = fields.ReadReal(u"Opac:", text, value, found))
        return rc;
    // Values outside 0 to 1 are held to the ends after scaling: 0.5 gives 127.5 and so 128, and
    // 1.2 gives 255. NaN gives 0.
    if (found)
        paper.m_nPaperOpacity = std::clamp(Rounded(double(value) * 255.0), 0, 255);
    // A scale that is infinite or NaN is ignored. Others are multiplied by the replay's size
    // factor, so the grain grows or shrinks with the painting.
    if (fields.ReadReal(u"Scale:", text, value, found) == kErrNone && found && std::isfinite(value))
        paper.m_rGrainScale = value * events.transform.SizeFactor();
    // The test is written so that NaN fails it and takes the lower bound: -1 for the depth, and 0
    // for shine and reflection below.
    if (fields.ReadReal(u"Depth:", text, value, found) == kErrNone && found)
        paper.m_rGrainDepth = value > -1.0f ? std::min(value, 1.0f) : -1.0f;
    if (fields.ReadReal(u"Shine:", text, value, found) == kErrNone && found)
        paper.m_rShine = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    if (fields.ReadReal(u"Reflect:", text, value, found) == kErrNone && found)
        paper.m_rReflect = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    int32_t noGrain = 0;
    (void)fields.ReadYesNo(u"NoGrain:", text, noGrain, found);
    if (noGrain)
        paper.m_pPaperTexture = nullptr;
    if (text.find(u"Grain Image:") == std::u16string_view::npos)
        return ApplyPendingPaper();
    // A line that both removes the grain and brings a new one contradicts itself and is refused.
    if (noGrain)
        return kErrBadParam;
    return OpenFieldBinaryBlock(text, u"Grain Image:", u"Grain Image");
}

// Sends the waiting paper once and then drops it; with nothing waiting it does nothing and reports
// no error.
int CScriptManager::ApplyPendingPaper()
{
    SScriptEventState& events = *m_pEvents;
    if (!events.pPendingPaper)
        return kErrNone;
    (void)SendReplayed(kDataPaper, events.pPendingPaper.get(), events.nPendingPaperLayer);
    events.pPendingPaper.reset();
    return kErrNone;
}

int CScriptManager::ConsumeGrainImage(std::string& bytes)
{
    SScriptEventState& events = *m_pEvents;
    // Image bytes are of use only to a paper left waiting by ProcessPaperChange.
    if (!events.pPendingPaper)
        return kErrBadParam;
    gCMemFile png;
    CImage8 grain;
    // Each step runs only if those before it succeeded, so rc keeps the first error. The rewind is
    // needed because writing leaves the position at the end of the data.
    int rc = png.WriteBlock(bytes.data(), int64_t(bytes.size()));
    rc = rc ? rc : png.Rewind();
    rc = rc ? rc : gCImageIO::ReadImage(png, grain, nullptr);
    // Checked once the image is decoded: each side must be from 1 to kMaxGrainSide.
    if (rc == kErrNone && (grain.Width() < 1 || grain.Height() < 1 || grain.Width() > kMaxGrainSide ||
                           grain.Height() > kMaxGrainSide))
        rc = kErrInvalidFile;
    if (rc != kErrNone) {
        // A bad image drops the whole paper change, including the colour and the other values read
        // from the line.
        events.pPendingPaper.reset();
        return rc;
    }
    // The paper keeps a copy of the grain it is given.
    events.pPendingPaper->m_pPaperTexture = &grain;
    // Sends and releases the paper while the local grain still exists, so the pointer set above is
    // not kept past this method.
    return ApplyPendingPaper();
}

int CScriptManager::ProcessCanvasXForm(std::u16string_view text)
{
    if (m_fKeepCanvasView)
        return kErrNone;
    CScriptFields fields(*this);
    float zoom = 1, rotation = 0;
    gCRPoint position{0, 0};
    bool found = false;
    (void)fields.ReadReal(u"Scale:", text, zoom, found);
    const float factor = m_pEvents->transform.SizeFactor();
    // An enlarged replay zooms out to match: at factor 2 a zoom of 1 becomes 0.5, so the view
    // covers the same part of the painting. Factors up to 1 and lines without a scale leave the
    // zoom alone.
    if (found && factor > 1)
        zoom /= factor;
    (void)fields.ReadReal(u"Rot:", text, rotation, found);
    (void)fields.ReadPoint(u"Off:", text, position, found);
    CCanvas* canvas = ActiveCanvas();
    if (!canvas)
        return kErrCancelled;
    (void)canvas->ScriptProcessXForm(zoom, rotation, position);
    return kErrNone;
}

int CScriptManager::ProcessPaintingResize(std::u16string_view text)
{
    CScriptFields fields(*this);
    SDocResize size;
    CProjectInfo* info = nullptr;
    (void)GetBackboneData(kDataActiveInfo, &info, 0);
    // Fields that the line leaves out fall back to the active painting's size, resolution and
    // unit.
    if (info) {
        size.m_nWidth = info->m_nWidth;
        size.m_nHeight = info->m_nHeight;
        size.m_rResolution = info->m_rResolution;
        size.m_nUnit = info->m_nUnit;
    }
    bool found = false;
    gCRPoint offset{0, 0};
    (void)fields.ReadInt(u"Width:", text, size.m_nWidth, found);
    (void)fields.ReadInt(u"Height:", text, size.m_nHeight, found);
    (void)fields.ReadReal(u"DPI:", text, size.m_rResolution, found);
    (void)fields.ReadInt(u"Units:", text, size.m_nUnit, found);
    (void)fields.ReadYesNo(u"Stretch:", text, size.m_fScale, found);
    (void)fields.ReadInt(u"StretchType:", text, size.m_nResampling, found);
    (void)fields.ReadPoint(u"Off:", text, offset, found);
    // A stretching resize takes its numbers as written; otherwise size and offset follow the
    // replay's factor, so a width of 800 at 1.5 becomes 1200.
    const double factor = size.m_fScale ? 1.0 : double(m_pEvents->transform.SizeFactor());
    size.m_nWidth = Rounded(size.m_nWidth * factor);
    size.m_nHeight = Rounded(size.m_nHeight * factor);
    // The offset is read as reals and brought to whole pixels before scaling: 10.4 at factor 1.5
    // gives 10 and then 15, not 16.
    size.m_nOffsetX = Rounded(Rounded(offset.x) * factor);
    size.m_nOffsetY = Rounded(Rounded(offset.y) * factor);
    (void)SendReplayed(kDataResize, &size, sizeof size);
    return kErrNone;
}

int CScriptManager::ProcessPaintingRotate90(std::u16string_view text)
{
    CScriptFields fields(*this);
    // A line without the field turns clockwise.
    int32_t clockwise = 1;
    bool found = false;
    (void)fields.ReadYesNo(u"Clockwise:", text, clockwise, found);
    // The message carries the opposite sense, 0 for clockwise, just as RecordPaintingNotice reads
    // it.
    const int32_t anticlockwise = clockwise ? 0 : 1;
    (void)SendReplayed(kDataRotate90, &anticlockwise, sizeof anticlockwise);
    return kErrNone;
}

int CScriptManager::ProcessPaintingRotate180()
{
    const int32_t turn = 0;
    (void)SendReplayed(kDataRotate180, &turn, sizeof turn);
    return kErrNone;
}
