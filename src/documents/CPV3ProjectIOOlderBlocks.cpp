// Older painting files: where each block's payload goes.
#include "app/CHFMBackbone.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "documents/CDocument.h"
#include "documents/COlderCellImage.h"
#include "documents/CPV3ProjectIO.h"
#include "documents/CPV3ProjectIOBlock.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"
#include "tools/CToolBase.h"
#include <algorithm>

using namespace ptgblock;

namespace {

// Sorts the blocks of an older painting file by tag and puts each payload where it belongs: the
// canvas and its paper, the active layer, the current tool or the tracing image. ParseV1Block is
// the entry; the loop that walks the file calls it once per block, and it works on the active
// document. Any non-zero result ends that loop and marks the painting as damaged. A handler may
// leave payload bytes unread, because the loop itself moves to the next block.
enum : int {
    kIdTracingImage = int(0xFF00002D),
    kIdSelectTool = int(0xFF000039),
    kIdStencilsRemoved = int(0xFF0010A6),
};

// Null when the backbone is not a CHFMBackbone or its tool is not a CToolBase, so callers must
// test the result.
CToolBase* CurrentTool()
{
    auto* backbone = dynamic_cast<CHFMBackbone*>(gCCmdTarget::BackboneModule());
    return backbone ? dynamic_cast<CToolBase*>(backbone->CurrentTool()) : nullptr;
}

// A paper value: anything not above 0 (not-a-number too) gives 0.
int ReadPaperValue(gCStream& stream, int64_t length, float& value)
{
    float v = 0;
    const int rc = ReadValue(stream, length, v);
    // The target is written only after a good read, so a failed block keeps the paper's value; 1.7
    // is stored as 1.
    if (!rc)
        value = v > 0 ? std::min(v, 1.0f) : 0.0f;
    return rc;
}

// Size and stroke number go to whichever tool is current when their block is read, so the order of
// the blocks in the file matters. With no tool they are dropped and the block still succeeds.
int ReadTool(gCStream& stream, int64_t length, uint32_t tag)
{
    int32_t v = 0;
    if (const int rc = ReadValue(stream, length, v))
        return rc;
    if (tag == CPV3ProjectIO::kTagCurrentTool) {
        const int32_t type = CPV3ProjectIO::OlderToolType(v);
        return gCCmdTarget::SetBackboneData(kIdSelectTool, &type, sizeof type);
    }
    CToolBase* tool = CurrentTool();
    // The size is stored in hundredths: 250 sets 2.5.
    if (tool && tag == CPV3ProjectIO::kTagToolSize)
        tool->SetToolSize(float(v) / 100.0f);
    else if (tool)
        tool->SetStrokeNum(v);
    return kErrNone;
}

// The tracing image, decoded and handed over; the receiver takes a copy.
int ReadTracingImage(gCStream& stream, int64_t length)
{
    gCMemFile payload;
    CImage image;
    int rc = ReadPayload(stream, length, length, payload);
    rc = rc ? rc : gCImageIO::ReadImage(payload, image, nullptr);
    return rc ? rc : gCCmdTarget::SetBackboneData(kIdTracingImage, &image, sizeof image);
}

int ReadTracingValue(gCStream& stream, int64_t length, uint32_t tag)
{
    int32_t v = 0;
    if (const int rc = ReadValue(stream, length, v))
        return rc;
    // The caller passes only three tags, so the last branch stands for kTagTracing32; a further
    // tag needs its own branch here.
    const int id = tag == CPV3ProjectIO::kTagTracingShown ? int(0xFF00002E)
                   : tag == CPV3ProjectIO::kTagTracing2F  ? int(0xFF00002F)
                                                          : int(0xFF000032);
    return gCCmdTarget::SetBackboneData(id, &v, sizeof v);
}

int ReadCellImage(gCStream& stream, int64_t length, uint32_t tag, CLayerManager& layers)
{
    using EKind = COlderCellImage::EKind;
    // Anything that is neither colours nor heights counts as material, which holds because the
    // caller lets only the three cell tags through.
    const EKind kind = tag == CPV3ProjectIO::kTagCellColours   ? EKind::kColour
                       : tag == CPV3ProjectIO::kTagCellHeights ? EKind::kHeight
                                                               : EKind::kMaterial;
    return COlderCellImage::Apply(stream, length, kind, layers.ActiveLayer());
}

int ReadPaper(gCStream& stream, int64_t length, uint32_t tag, CLayerManager& layers)
{
    if (tag == CPV3ProjectIO::kTagPaperColour) {
        // The top byte is forced to FF whatever the file holds: 0x00336699 becomes 0xFF336699.
        int32_t v = 0;
        const int rc = ReadValue(stream, length, v);
        if (!rc)
            layers.m_PaperColour = CPixel(uint32_t(v) | 0xFF000000u);
        return rc;
    }
    if (tag == CPV3ProjectIO::kTagPaperShine)
        return ReadPaperValue(stream, length, layers.m_rPaperShine);
    if (tag == CPV3ProjectIO::kTagPaperReflect)
        return ReadPaperValue(stream, length, layers.m_rPaperReflect);
    // Depth belongs to a layer, unlike shine and reflection, which the layer manager holds.
    // Without a suitable layer the block is passed over as a success, so the reading goes on.
    CLayer* layer = COlderCellImage::CellLayer(layers.ActiveLayer());
    return layer ? ReadPaperValue(stream, length, layer->m_rPaperDepth) : int(kErrNone);
}

} // namespace

int32_t CPV3ProjectIO::OlderToolType(int32_t number)
{
    switch (number) {
    case 1:
        return 4901; // pencil
    case 3:
    case 4:
        return 4902; // crayon
    case 5:
        return 4906; // eraser
    case 6:
        return 4905; // palette knife
    case 7:
        return 4904; // felt pen
    // Numbers without a case of their own, 0 and negative ones included, also end here, so a tool
    // is always chosen.
    default:
        return 4900; // oil brush
    }
}

int CPV3ProjectIO::ParseV1Block(gCStream& stream, uint32_t tag, uint64_t length)
{
    CDocument* document = ActiveDocument();
    if (!document)
        return kErrInvalidObject;
    // Checked while still unsigned: a length of 2^63 or more would turn negative in the signed
    // size below.
    if (length > uint64_t(stream.Length()))
        return kErrInvalidFile;
    const int64_t size = int64_t(length);
    CCanvas& canvas = document->Canvas();
    CLayerManager& layers = canvas.LayerManager();
    // Set from the tag alone and before the payload is read, so a block that then fails counts
    // too.
    if (tag >= kTagPaperColour && tag <= kTagTracing32)
        m_fLayerDataLoaded = 1;
    bool handled = false;
    switch (tag) {
    case kTagDocumentHead:
        // The import sets both sizes to 0 before the first block, so a size here means that a head
        // was already read; a second one is refused.
        if (document->Info().m_nWidth != 0 || document->Info().m_nHeight != 0)
            return kErrInvalidFile;
        if (const int rc = ParseDocumentHead(stream, size, &document->Info(), &canvas))
            return rc;
        // The stencils belonged to the painting that the file replaces.
        (void)gCCmdTarget::SetUIData(kIdStencilsRemoved, nullptr, 0);
        return kErrNone;
    case kTagColour:
        return ParseSettingBlock(stream, tag, size, &canvas, handled);
    case kTagCurrentTool:
    case kTagToolSize:
    case kTagStrokeNumber:
        return ReadTool(stream, size, tag);
    case kTagPaperColour:
    case kTagLayerPaperDepth:
    case kTagPaperShine:
    case kTagPaperReflect:
        return ReadPaper(stream, size, tag, layers);
    case kTagCellColours:
    case kTagCellHeights:
    case kTagCellMaterial:
        return ReadCellImage(stream, size, tag, layers);
    case kTagTracingShown:
    case kTagTracing2F:
    case kTagTracing32:
        return ReadTracingValue(stream, size, tag);
    case kTagTracingImage:
        return ReadTracingImage(stream, size);
    // An unknown tag is no error; the loop steps over its payload.
    default:
        return kErrNone;
    }
}
