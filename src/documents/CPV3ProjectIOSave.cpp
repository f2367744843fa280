// Painting files: the writer, in the order the reader rebuilds the
// painting from, and saving to the user's file.
#include "app/AppDataIDs.h"
#include "app/AppStrings.h"
#include "app/CColourHi.h"
#include "app/CHFMBackbone.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "documents/CGenerationFiles.h"
#include "documents/CPV3ProjectIO.h"
#include "documents/IPaintingBlocks.h"
#include "documents/IStickerPoolBlock.h"
#include "raster/CImage.h"
#include <algorithm>

namespace {

using PU = gCPersistencyUtils;

enum : int {
    kIdToolType = int(0xFF00003B),
    kIdColour = int(0xFF001191),
};

constexpr uint32_t kProgressTitle = 3000000204u;
// The longest sides of the two previews for file browsers.
constexpr int32_t kSmallPreviewSide = 128;
constexpr int32_t kPreviewSide = 512;

int WriteHead(gCStream& stream)
{
    constexpr char kLineEnd[] = "\r\n";
    int rc = stream.WriteBlock(CPV3ProjectIO::kMakerText, sizeof CPV3ProjectIO::kMakerText - 1);
    rc = rc ? rc : stream.WriteBlock(kLineEnd, 2);
    rc = rc ? rc : stream.WriteBlock(CPV3ProjectIO::kFormatText, sizeof CPV3ProjectIO::kFormatText - 1);
    rc = rc ? rc : stream.WriteBlock(kLineEnd, 2);
    return rc ? rc : stream.WriteUint32(CPV3ProjectIO::kFileVersion);
}

// The document head: a text (0-terminated UTF-16), width and height.
int WriteDocumentHead(gCStream& stream, const CCanvas& canvas)
{
    gCMemFile text;
    gCString words;
    words.CopyString("Pictova painting");
    long long payload = 0;
    int rc = text.WriteString(words, 0);
    rc = rc ? rc : PU::BeginRecord(stream, int(CPV3ProjectIO::kTagDocumentHead), payload);
    rc = rc ? rc : stream.WriteBlock(text.Data(), text.Length());
    rc = rc ? rc : stream.WriteInt32(canvas.Width());
    rc = rc ? rc : stream.WriteInt32(canvas.Height());
    return rc ? rc : PU::EndRecord(stream, payload);
}

// The layers from index 0, each followed by its record, text and sticker
// layers also by their flattened copy for older readers. The first layer's
// block carries the canvas's paper.
int WriteLayers(gCStream& stream, CCanvas& canvas, gCProgress& progress)
{
    CLayerManager& layers = canvas.LayerManager();
    int rc = kErrNone;
    for (int32_t i = 0; !rc && i < layers.LayerCount(); ++i) {
        CLayerBase* layer = layers.Layer(i);
        rc = layer->SaveLayerData(stream, 0, i == 0, nullptr, 0, &progress);
        rc = rc ? rc : layer->SaveRedundantLayerDataForVU2(stream, 0, i == 0, &progress);
    }
    return rc;
}

int WriteCanvasSettings(gCStream& stream, CCanvas& canvas, const CProjectInfo& info)
{
    int rc = PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagActiveLayer),
                                      int(canvas.LayerManager().ClampedActiveIndex()));
    rc = rc ? rc : canvas.LayerManager().SaveBasePaperInfo(stream, 1);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagResolution), info.m_rResolution);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagUnits), int(info.m_nUnit));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagLighting), int(canvas.Lighting()));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagLightParameter), canvas.LightParameter());
    return rc ? rc : PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagLightAngle), canvas.LightAngle());
}

// The tracing image's settings and the file it came from, which the reader
// hands back to the canvas's tracing image; nothing without one.
int WriteTracing(gCStream& stream, CCanvas& canvas)
{
    const auto get = [&canvas](uint32_t id, auto& v) { return canvas.ProcessData(int(id), &v, sizeof v, 0); };
    CImage* image = nullptr;
    gCString name;
    (void)get(0xFF000030u, image);
    (void)get(0xFF000037u, name);
    if (!image && name.IsEmpty())
        return kErrNone;
    int32_t shown = 0, cloneColour = 1, fitMode = 1;
    float opacity = 0.4f, scale = 0.5f, value4 = 0;
    gCPoint offset;
    (void)get(0xFF00002Eu, shown);
    (void)get(0xFF00002Fu, cloneColour);
    (void)get(0xFF000032u, fitMode);
    (void)get(0xFF000033u, opacity);
    (void)get(0xFF000034u, scale);
    (void)get(0xFF000035u, value4);
    (void)get(0xFF000036u, offset);
    int rc = PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagTracingShown), int(shown));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagTracing2F), int(cloneColour));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagTracing32), int(fitMode));
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagTracing33), opacity);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagTracingScale), scale);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagTracing35), value4);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagTracing36), offset);
    return rc ? rc : PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagTracingName), name);
}

int WriteHLS(gCStream& stream, uint32_t tag, const CColourHi::CColourPoint& point)
{
    const float hls[3] = {point.h, point.l, point.s};
    return PU::WritePersistencyBlock(&stream, int(tag), hls, int(sizeof hls));
}

// The colour and the current tool with its settings.
int WriteUserSettings(gCStream& stream)
{
    CColourHi colour;
    gCCmdTarget::GetBackboneData(kIdColour, &colour, sizeof colour);
    int rc = PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagColour), int(colour.m_cPrimary.Pixel() & 0xFFFFFF));
    rc = rc ? rc : WriteHLS(stream, CPV3ProjectIO::kTagPrimaryHLS, colour.m_cPrimary);
    rc = rc ? rc : WriteHLS(stream, CPV3ProjectIO::kTagSecondaryHLS, colour.m_cSecondary);
    rc = rc ? rc : PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagMetallic), colour.m_rMetallic);
    auto* backbone = dynamic_cast<CHFMBackbone*>(gCCmdTarget::BackboneModule());
    CBackboneTool* tool = backbone ? backbone->CurrentTool() : nullptr;
    if (rc || !tool)
        return rc;
    rc = PU::WritePersistencyData(&stream, int(CPV3ProjectIO::kTagCurrentTool), int(tool->Type()));
    long long payload = 0;
    rc = rc ? rc : PU::BeginRecord(stream, int(CPV3ProjectIO::kTagToolData), payload);
    rc = rc ? rc : tool->SaveToolData(stream);
    return rc ? rc : PU::EndRecord(stream, payload);
}

// The painting as shown, its longest side at most side pixels, sampled.
int MakePreview(CCanvas& canvas, int32_t side, CImage& preview)
{
    CImage* shown = canvas.CanvasImage();
    void* source = nullptr;
    if (!shown || shown->Width() <= 0 || shown->Lock(source) || !source)
        return kErrOutOfMemory;
    const float step = std::max(1.0f, float(std::max(shown->Width(), shown->Height())) / float(side));
    const int32_t width = std::max(1, int32_t(float(shown->Width()) / step));
    const int32_t height = std::max(1, int32_t(float(shown->Height()) / step));
    void* dest = nullptr;
    if (preview.SetSize(width, height) || preview.Lock(dest) || !dest)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < height; ++y) {
        const int32_t sy = std::min(int32_t(float(y) * step), shown->Height() - 1);
        const auto* in = static_cast<const CPixel*>(source) + size_t(sy) * size_t(shown->RowPixels());
        auto* out = static_cast<CPixel*>(dest) + size_t(y) * size_t(preview.RowPixels());
        for (int32_t x = 0; x < width; ++x)
            out[x] = in[std::min(int32_t(float(x) * step), shown->Width() - 1)];
    }
    return kErrNone;
}

// The previews that file browsers show: a small one, and a larger one
// directly after it. A painting whose preview cannot be made is written
// without one.
int WritePreviews(gCStream& stream, CCanvas& canvas)
{
    if (canvas.PrelightLayer(-1, 0, 0))
        return kErrNone;
    gCString png;
    png.CopyString("PNG");
    gCMemFile previews;
    for (const auto& [tag, side] : {std::pair{CPV3ProjectIO::kTagSmallPreview, kSmallPreviewSide},
                                    std::pair{CPV3ProjectIO::kTagPreview, kPreviewSide}}) {
        CImage preview;
        if (MakePreview(canvas, side, preview) || PU::WritePersistencyData(&previews, int(tag), &preview, png))
            return kErrNone;
    }
    return stream.WriteBlock(previews.Data(), previews.Length());
}

} // namespace

int CPV3ProjectIO::SaveProject(CCanvas* canvas, CProjectInfo* info, int, gCStream& stream, uint32_t flags,
                               int fRecording)
{
    if (!canvas || !info || canvas->Width() <= 0)
        return kErrBadParam;
    gCProgress progress(canvas->LayerManager().LayerCount() * 10, AppString(kProgressTitle), gCProgress::kBar);
    // The drawing aids and the blocks kept from the file belong to the
    // canvas's document; a canvas without one has neither.
    CDocument* document = DocumentOf(canvas);
    const CKeptBlocks noBlocks;
    const CKeptBlocks& kept = document ? document->KeptBlocks() : noBlocks;
    int rc = WriteHead(stream);
    rc = rc ? rc : WriteDocumentHead(stream, *canvas);
    rc = rc ? rc : kept.Write(stream, CKeptBlocks::EPlace::kBeforeLayers);
    if (!rc && document && IStickerPoolBlock::Installed())
        rc = IStickerPoolBlock::Installed()->WriteBlock(stream, *document);
    rc = rc ? rc : WriteLayers(stream, *canvas, progress);
    rc = rc ? rc : WriteCanvasSettings(stream, *canvas, *info);
    rc = rc ? rc : WriteTracing(stream, *canvas);
    if (!rc && document)
        rc = document->SaveGridsAndGuides(stream);
    if (!rc && document)
        rc = document->Symmetry().SaveData(stream, 0);
    rc = rc ? rc : kept.Write(stream, CKeptBlocks::EPlace::kAfterLayers);
    if (!rc && document && IPaintingBlocks::Installed())
        rc = IPaintingBlocks::Installed()->WriteBlocks(stream);
    rc = rc ? rc : WriteUserSettings(stream);
    // A recording in progress goes with the user's own file only.
    if (!rc && fRecording && document && document->ScriptManager())
        rc = document->ScriptManager()->PersistScriptFile(stream);
    if (!rc && !(flags & kSaveNoPreview))
        rc = WritePreviews(stream, *canvas);
    return rc;
}

int CPV3ProjectIO::SaveProject(CProjectInfo* info)
{
    CDocument* document = ActiveDocument();
    if (!info || !document)
        return kErrInvalidObject;
    // The painting is made whole in memory first: the file is written only
    // for a complete painting, and replaces the old file (which becomes the
    // newest generation) only once it is written and synced, so that a
    // failed save leaves the old file and its generations.
    gCMemFile painting;
    if (const int rc = SaveProject(&document->Canvas(), &document->Info(), 0, painting, 0, 1))
        return rc;
    int32_t kept = 0;
    gCCmdTarget::GetBackboneData(int(kDataKeptGenerations), &kept, sizeof kept);
    const std::string path = info->m_FileRef.FileReference().Utf8();
    if (path.empty())
        return kErrBadParam;
    return CGenerationFiles::Replace(path, painting.Data(), size_t(painting.Length()), uint32_t(std::max(kept, 0)));
}
