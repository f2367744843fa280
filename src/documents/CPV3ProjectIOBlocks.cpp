// Painting files: where each top-level block's payload goes.
#include "app/CColourHi.h"
#include "app/CHFMBackbone.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "documents/CDocument.h"
#include "documents/CPV3ProjectIO.h"
#include "documents/CPV3ProjectIOBlock.h"
#include "documents/IPaintingBlocks.h"
#include "documents/IStickerPoolBlock.h"
#include <algorithm>
#include <cmath>

using namespace ptgblock;

namespace {

enum : int {
    kIdNewPainting = int(0xFF000002),
    kIdSelectTool = int(0xFF000039),
    kIdMetallic = int(0xFF001081),
    kIdResolution = int(0xFF001084),
    kIdUnit = int(0xFF001085),
    kIdToolOption = int(0xFF00114B),
    kIdColour = int(0xFF001191),
    kIdPrimaryHLS = int(0xFF001194),
    kIdSecondaryHLS = int(0xFF001199),
    kIdTracingName = int(0xFF000037),
};

constexpr int32_t kFirstToolType = 4900;
constexpr int32_t kLastToolType = 4926;
// A document head holds a short text and two sizes; tool data a tool's
// settings. Larger blocks are damaged, and are not read into memory.
constexpr int64_t kMostHeadBytes = 64 * 1024;
constexpr int64_t kMostToolDataBytes = 1024 * 1024;
constexpr int64_t kMostNameBytes = 64 * 1024;

// The blocks that carry the painting itself. A stream from elsewhere (a
// peer above all) may set nothing else: not the tools, their presets and
// options, the colour, the toolbox, nor a script to run.
bool IsContentBlock(uint32_t tag)
{
    switch (tag) {
    case CPV3ProjectIO::kTagColour:
    case CPV3ProjectIO::kTagPrimaryHLS:
    case CPV3ProjectIO::kTagSecondaryHLS:
    case CPV3ProjectIO::kTagMetallic:
    case CPV3ProjectIO::kTagCurrentTool:
    case CPV3ProjectIO::kTagToolData:
    case CPV3ProjectIO::kTagPresetMemory:
    case CPV3ProjectIO::kTagToolOption:
    case CPV3ProjectIO::kTagToolbox:
    case CPV3ProjectIO::kTagScriptRecording:
        return false;
    default:
        return true;
    }
}

// A value handed to the backbone as it stands in the block.
enum class EKind { kInt, kFloat, kPair };
struct SHandOver {
    uint32_t tag;
    int id;
    EKind kind;
};
constexpr SHandOver kHandOvers[] = {
    {CPV3ProjectIO::kTagMetallic, kIdMetallic, EKind::kFloat},
    {CPV3ProjectIO::kTagToolOption, kIdToolOption, EKind::kInt},
    {CPV3ProjectIO::kTagResolution, kIdResolution, EKind::kFloat},
    {CPV3ProjectIO::kTagUnits, kIdUnit, EKind::kInt},
    {CPV3ProjectIO::kTagTracingShown, int(0xFF00002E), EKind::kInt},
    {CPV3ProjectIO::kTagTracing2F, int(0xFF00002F), EKind::kInt},
    {CPV3ProjectIO::kTagTracing32, int(0xFF000032), EKind::kInt},
    {CPV3ProjectIO::kTagTracing33, int(0xFF000033), EKind::kFloat},
    {CPV3ProjectIO::kTagTracingScale, int(0xFF000034), EKind::kFloat},
    {CPV3ProjectIO::kTagTracing35, int(0xFF000035), EKind::kFloat},
    {CPV3ProjectIO::kTagTracing36, int(0xFF000036), EKind::kPair},
};

int HandOver(gCStream& stream, int64_t length, const SHandOver& entry)
{
    if (entry.kind == EKind::kFloat) {
        float v = 0;
        if (const int rc = ReadValue(stream, length, v))
            return rc;
        if (entry.tag == CPV3ProjectIO::kTagTracingScale &&
            CPV3ProjectIO::m_nUnpersistFileVersion < CPV3ProjectIO::kConvertedVersion)
            v = CPV3ProjectIO::ConvertOldTracingScale(v) * CPV3ProjectIO::m_rScriptLoadScale;
        return gCCmdTarget::SetBackboneData(entry.id, &v, sizeof v);
    }
    int32_t v[2] = {};
    const int64_t bytes = entry.kind == EKind::kPair ? 8 : 4;
    if (length < bytes)
        return kErrInvalidFile;
    if (const int rc = stream.ReadBlock(v, bytes))
        return rc;
    return gCCmdTarget::SetBackboneData(entry.id, v, bytes);
}

// A colour point of the backbone's colour changed through its own setter.
int SetColourPoint(bool fPrimary, uint32_t pixel)
{
    CColourHi colour;
    if (const int rc = gCCmdTarget::GetBackboneData(kIdColour, &colour, sizeof colour))
        return rc;
    (fPrimary ? colour.m_cPrimary : colour.m_cSecondary).SetPixel(pixel | 0xFF000000u);
    return gCCmdTarget::SetBackboneData(kIdColour, &colour, sizeof colour);
}

int ReadHLS(gCStream& stream, int64_t length, int id)
{
    float hls[3] = {};
    if (length < int64_t(sizeof hls))
        return kErrInvalidFile;
    if (const int rc = stream.ReadBlock(hls, sizeof hls))
        return rc;
    for (float& v : hls)
        v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    return gCCmdTarget::SetBackboneData(id, hls, sizeof hls);
}

// The canvas's rendering values: a switch, and two values where anything
// not above 0 gives 0.
int ReadLighting(gCStream& stream, int64_t length, uint32_t tag, CCanvas* canvas)
{
    if (tag == CPV3ProjectIO::kTagLighting) {
        int32_t v = 0;
        if (const int rc = ReadValue(stream, length, v))
            return rc;
        const int32_t on = v != 0;
        return canvas->ProcessData(int(kCanvasLighting), &on, sizeof on, 1);
    }
    float v = 0;
    if (const int rc = ReadValue(stream, length, v))
        return rc;
    v = v > 0 ? std::min(v, 1.0f) : 0.0f;
    const int id = int(tag == CPV3ProjectIO::kTagLightParameter ? kCanvasLightParameter : kCanvasLightAngle);
    return canvas->ProcessData(id, &v, sizeof v, 1);
}

int ReadTracingName(gCStream& stream, int64_t length)
{
    gCMemFile text;
    gCString name;
    int rc = ReadPayload(stream, length, kMostNameBytes, text);
    if (!rc && length > 0)
        rc = text.ReadString(name);
    return rc ? rc : gCCmdTarget::SetBackboneData(kIdTracingName, &name, sizeof name);
}

} // namespace

int CPV3ProjectIO::ParseBlock(gCStream& stream, uint32_t tag, uint64_t length, CProjectInfo* info, CCanvas* canvas,
                              gCProgress& progress)
{
    if (m_fContentBlocksOnly && !IsContentBlock(tag))
        return kErrNone;
    const int64_t size = int64_t(length);
    for (const SHandOver& entry : kHandOvers)
        if (entry.tag == tag)
            return HandOver(stream, size, entry);
    switch (tag) {
    case kTagDocumentHead:
        return ParseDocumentHead(stream, size, info, canvas);
    case kTagPaintLayer:
    case kTagGroupMarker:
    case kTagTextLayer:
    case kTagStickerLayer:
        return ParseLayerBlock(stream, tag, size, canvas, progress);
    case kTagLayerRecord:
    case kTagExtraLayerRecord:
        return ParseLayerRecord(stream, size, canvas, progress);
    case kTagRedundantNext:
        m_fNextPaintLayerRedundant = 1;
        return kErrNone;
    default:
        break;
    }
    // A recording in progress goes back to the painting's script; without
    // one the block is kept as it is.
    if (tag == kTagScriptRecording) {
        CDocument* document = DocumentOf(canvas);
        if (CDocumentScript* script = document ? document->ScriptManager() : nullptr)
            return script->RestoreScriptFile(stream, size);
    }
    IStickerPoolBlock* pool = IStickerPoolBlock::Installed();
    if (tag == IStickerPoolBlock::kTag && pool && DocumentOf(canvas)) {
        const int64_t at = stream.GetFilePos();
        (void)pool->ReadBlock(stream, size, *DocumentOf(canvas));
        return stream.SetFilePos(at + size);
    }
    bool handled = false;
    const int rc = ParseSettingBlock(stream, tag, size, canvas, handled);
    if (handled)
        return rc;
    IPaintingBlocks* blocks = IPaintingBlocks::Installed();
    if (blocks && blocks->TakesBlock(tag) && !m_fContentBlocksOnly && DocumentOf(canvas)) {
        const int64_t at = stream.GetFilePos();
        blocks->ReadBlock(stream, tag, size);
        return stream.SetFilePos(at + size);
    }
    return KeepBlock(stream, tag, size, canvas);
}

int CPV3ProjectIO::KeepBlock(gCStream& stream, uint32_t tag, int64_t length, CCanvas* canvas)
{
    // Only a file the user opened is kept whole: what a stream from
    // elsewhere (a peer above all) carries beyond the painting's content is
    // never written into the user's file.
    CDocument* document = DocumentOf(canvas);
    if (!document || m_fContentBlocksOnly)
        return kErrNone;
    // Blocks before the first layer may be what the layers need (the sticker
    // sheets their stickers come from): they stay before the layers.
    const auto place = m_nLoadingLayer > 0 ? CKeptBlocks::EPlace::kAfterLayers : CKeptBlocks::EPlace::kBeforeLayers;
    return document->KeptBlocks().Keep(stream, tag, length, place);
}

int CPV3ProjectIO::ParseSettingBlock(gCStream& stream, uint32_t tag, int64_t length, CCanvas* canvas, bool& handled)
{
    handled = true;
    int32_t v = 0;
    switch (tag) {
    case kTagColour:
        if (const int rc = ReadValue(stream, length, v))
            return rc;
        return SetColourPoint(true, uint32_t(v));
    case kTagPrimaryHLS:
    case kTagSecondaryHLS:
        return ReadHLS(stream, length, tag == kTagPrimaryHLS ? kIdPrimaryHLS : kIdSecondaryHLS);
    case kTagCurrentTool:
        if (const int rc = ReadValue(stream, length, v))
            return rc;
        if (v < kFirstToolType || v > kLastToolType)
            return kErrInvalidFile;
        return gCCmdTarget::SetBackboneData(kIdSelectTool, &v, sizeof v);
    case kTagToolData:
        return ParseToolData(stream, length);
    case kTagActiveLayer:
        if (const int rc = ReadValue(stream, length, v))
            return rc;
        m_fLayerDataLoaded = 1;
        canvas->LayerManager().SetActiveLayer(v);
        return kErrNone;
    case kTagBasePaper:
        m_fLayerDataLoaded = 1;
        m_fBasePaperLoaded = 1;
        if (const int rc = stream.SetFilePos(stream.GetFilePos() - 12))
            return rc;
        // The record holds the painting's grain whenever it had one: a
        // painting saved without a grain opens without one, not with the
        // grain the new canvas started from.
        canvas->LayerManager().SetPaperTexture(nullptr);
        return canvas->LayerManager().LoadBasePaperInfo(stream);
    case kTagLighting:
    case kTagLightParameter:
    case kTagLightAngle:
        return ReadLighting(stream, length, tag, canvas);
    case kTagTracingName:
        m_fLayerDataLoaded = 1;
        return ReadTracingName(stream, length);
    case CDrawingAidSet::kGridBlock:
    case CDrawingAidSet::kPerspectiveBlock:
    case CDrawingAidSet::kGuideBlock:
        return ReadDrawingAids(stream, tag, canvas);
    case CPaintSymmetryManager::kBlock:
        if (CDocument* document = DocumentOf(canvas))
            return document->Symmetry().LoadData(stream, length);
        return kErrNone;
    // Taken and dropped: the previews (the writer makes new ones) and
    // values that no release reads.
    case kTagSmallPreview:
    case kTagPreview:
    case kTagUnused83:
    case kTagUnused84:
    case kTagUnused85:
    case kTagUnused4285:
        return kErrNone;
    default:
        handled = false;
        return kErrNone;
    }
}

int CPV3ProjectIO::ReadDrawingAids(gCStream& stream, uint32_t tag, CCanvas* canvas)
{
    CDocument* document = DocumentOf(canvas);
    if (!document)
        return kErrNone;
    if (const int rc = stream.SetFilePos(stream.GetFilePos() - 12))
        return rc;
    return document->LoadNewGridGuide(stream, tag);
}

int CPV3ProjectIO::ParseDocumentHead(gCStream& stream, int64_t length, CProjectInfo* info, CCanvas* canvas)
{
    gCMemFile head;
    if (const int rc = ReadPayload(stream, length, kMostHeadBytes, head))
        return rc;
    gCString text;
    int32_t width = 0;
    int32_t height = 0;
    int rc = head.ReadString(text);
    rc = rc ? rc : head.ReadInt32(width);
    rc = rc ? rc : head.ReadInt32(height);
    if (rc)
        return kErrInvalidFile;
    // Checked before anything is made at that size.
    if (width < kMinSide || width > kMaxSide || height < kMinSide || height > kMaxSide)
        return kErrInvalidFile;
    info->m_nWidth = width;
    info->m_nHeight = height;
    m_rScriptLoadScale = 1.0f;
    m_fLayerDataLoaded = 1;
    // The painting starts anew at that size; a canvas that is not the
    // active document's (a scratch canvas, a peer's painting) is started
    // anew itself, so that the active painting stays as it is.
    CDocument* document = ActiveDocument();
    const bool fActive = document && &document->Canvas() == canvas;
    if (fActive && canvas->Type() != CCanvas::kScratch)
        rc = gCCmdTarget::SetBackboneData(kIdNewPainting, info, sizeof *info);
    else
        rc = canvas->ProcessData(int(kCanvasNewPainting), info, sizeof *info, 1);
    if (rc)
        return rc;
    // A painting that could not be made at the file's size cannot hold the
    // file's layers.
    return canvas->Width() == width && canvas->Height() == height ? kErrNone : kErrOutOfMemory;
}

int CPV3ProjectIO::ParseToolData(gCStream& stream, int64_t length)
{
    gCMemFile data;
    int32_t type = 0;
    int rc = ReadPayload(stream, length, kMostToolDataBytes, data);
    rc = rc ? rc : data.ReadInt32(type);
    if (rc)
        return kErrInvalidFile;
    auto* backbone = dynamic_cast<CHFMBackbone*>(gCCmdTarget::BackboneModule());
    CBackboneTool* tool = backbone ? backbone->GetTool(type, 0) : nullptr;
    // Data of a tool this program lacks is skipped; the block begins with the type.
    rc = tool ? data.SetFilePos(0) : kErrNone;
    return tool && !rc ? tool->LoadToolData(data, 1) : rc;
}
