// The PSD export: the header, the resources, a layer record for the paper
// and for each canvas layer, their channels, and the merged image.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "base/gCMemFile.h"
#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderSource.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerPSText.h"
#include "cells/CPV3Renderer.h"
#include "documents/CPV2PSDIO.h"
#include "formats/PsdStreamSupport.h"
#include "raster/CImNav.h"

using namespace psd;

namespace {

// Writes a canvas as a PSD stream from front to back: header, resources, layer section, merged
// image. Lengths not known in advance go out as zeros and are filled in later. The layer section
// takes two passes in the same order, first a record for the paper and each layer, then their
// channel data, and a CLayerRecord carries the places of the channel lengths from one pass to the
// next. Pixels pass through the one canvas image, so each render must be written out before the
// next replaces it. Functions return 0 or the first error, which ends the export.
constexpr uint32_t kLuni = 0x6C756E69;
constexpr uint32_t kLsct = 0x6C736374;
constexpr uint32_t kIOpa = 0x694F7061;
constexpr uint32_t kNorm = 0x6E6F726D;
constexpr int kIdResolution = int(0xFF001084);
constexpr float kDefaultResolution = 75.0f;
constexpr uint8_t kFlagsBase = 8;
constexpr uint8_t kFlagHidden = 2;
constexpr char kPaperName[] = "Paper";

// The array holds plain pointers, so the destructor frees the records on every return from
// WriteLayers, including a write error halfway through.
struct SRecordOwner {
    gCArray<gCPsdIO::CLayerRecord*> records;
    ~SRecordOwner()
    {
        for (int i = 0; i < records.GetSize(); ++i)
            delete records[i];
    }
};

uint8_t OpacityByte(float rOpacity)
{
    // The clamp comes before the cast because a uint8_t would wrap: 1.2 gives 306, which is held
    // at 255 instead of becoming 50. 0.5 gives 127.5 and rounds to 128.
    return uint8_t(std::clamp(std::lround(double(rOpacity) * 255.0), 0L, 255L));
}

bool ShowsPaper(CCanvas& canvas)
{
    CLayerManager& layers = canvas.LayerManager();
    const CLayerBase* bottom = layers.Layer(0);
    // A canvas without layers has no bottom layer; kUnset stands in for its type, and the null
    // test below then refuses the paper.
    const int32_t nType = bottom ? bottom->LayerType() : CLayerBase::kUnset;
    return layers.m_rPaperOpacity > 0 && bottom &&
           (nType == CLayerBase::kPaint || nType == CLayerBase::kGroupEnd || nType == CLayerBase::kText ||
            nType == CLayerBase::kSticker);
}

// Bounds over the whole canvas and the four channels -1, 0, 1, 2 with their
// length fields, whose places the record keeps.
int WriteBoundsAndChannels(gCStream& stream, CCanvas& canvas, gCPsdIO::CLayerRecord& record)
{
    if (record.m_aChannels.SetSize(4))
        return kErrOutOfMemory;
    // The fields go out in the order top, left, bottom, right, so height comes before width,
    // followed by the channel count.
    record.m_rcBounds = gCRect{0, 0, canvas.Width(), canvas.Height()};
    int rc = Write32(stream, 0);
    if (rc || (rc = Write32(stream, 0)) || (rc = Write32(stream, uint32_t(canvas.Height()))) ||
        (rc = Write32(stream, uint32_t(canvas.Width()))) || (rc = Write16(stream, 4)))
        return rc;
    for (int i = 0; i < 4 && rc == kErrNone; ++i) {
        gCPsdIO::CChannelLengthInfo& c = record.m_aChannels[i];
        // Index 0 becomes -1, the transparency channel, stored as 0xFFFF; indices 1 to 3 become 0,
        // 1 and 2 for red, green and blue.
        c.m_nChannelID = int16_t(i - 1);
        if ((rc = Write16(stream, uint16_t(c.m_nChannelID))) == kErrNone) {
            // Taken before the placeholder is written, so that it points at the length field and
            // not past it. The true length is known only in the pixel pass.
            c.m_nLengthPos = stream.GetFilePos();
            rc = Write32(stream, 0);
        }
    }
    return rc;
}

int WriteBlend(gCStream& stream, uint32_t nKey, uint8_t nOpacity, uint8_t nFlags)
{
    // Opacity, clipping (0 for none), flags and a filler byte, in the order the layer record lays
    // down.
    const uint8_t fields[] = {nOpacity, 0, nFlags, 0};
    int rc = Write32(stream, k8BIM);
    if (rc || (rc = Write32(stream, nKey)))
        return rc;
    return stream.WriteBlock(fields, 4);
}

// The 8-bit name (at most 255 bytes, one space for none), its length byte
// and zero bytes to a multiple of 4; the name is kept in the record.
int WriteName(gCStream& stream, gCPsdIO::CLayerRecord& record, const gCString& name)
{
    // The record's name is set here, and the Unicode name block reads it afterwards, so both forms
    // agree, also when an empty name becomes a space.
    record.m_sName = name;
    if (name.IsEmpty())
        record.m_sName.CopyString(" ");
    const char* pText = record.m_sName.Ascii();
    // The length has to fit the single byte written before the text, so a longer name is cut here.
    // The Unicode name block is not cut.
    const size_t n = std::min<size_t>(std::strlen(pText), size_t(CPV2PSDIO::kMaxNameBytes));
    const uint8_t zeros[4] = {};
    // The length byte counts towards the multiple of 4. "Paper" has 5 bytes, 6 with the length, so
    // 2 zeros follow; a 3-byte name fills 4 exactly, and the outer remainder turns 4 into 0.
    const size_t nPad = (4 - (n + 1) % 4) % 4;
    int rc = stream.WriteUint8(uint8_t(n));
    if (rc || (n && (rc = stream.WriteBlock(pText, (long long)n))))
        return rc;
    return nPad ? stream.WriteBlock(zeros, (long long)nPad) : kErrNone;
}

int WriteInfoHead(gCStream& stream, uint32_t nKey, uint32_t nLength)
{
    // The length written last covers only what follows these 12 bytes, so a caller must know its
    // payload size beforehand.
    int rc = Write32(stream, k8BIM);
    if (rc || (rc = Write32(stream, nKey)))
        return rc;
    return Write32(stream, nLength);
}

int WriteUnicodeName(gCStream& stream, const gCString& name)
{
    const uint32_t n = uint32_t(name.Length());
    // Four bytes for the count and two for each UTF-16 unit: "Paper" gives 2 * 5 + 4 = 14.
    int rc = WriteInfoHead(stream, kLuni, 2 * n + 4);
    rc = rc ? rc : Write32(stream, n);
    for (uint32_t i = 0; rc == kErrNone && i < n; ++i)
        rc = Write16(stream, name.Units()[i]);
    return rc;
}

// The text block a text layer kept from an import, byte for byte, or one
// built from its text; nothing without text.
int WriteTextBlock(gCStream& stream, CLayer& layer, gCPsdIO::CLayerRecord& record)
{
    CLayerPSText* pText = layer.m_pPSText.get();
    if (!pText || !pText->m_pData)
        return kErrNone;
    // No block head is written on this path, so the kept bytes must include their own signature,
    // key and length. An empty kept block writes nothing and does not fall through to building one
    // from the text.
    if (gCMemFile* pRaw = pText->m_pData->m_pRawBlock.get())
        return pRaw->Length() ? stream.WriteBlock(pRaw->Data(), pRaw->Length()) : kErrNone;
    if (pText->m_pData->m_Text.Length() == 0)
        return kErrNone;
    // The writer reads the record's text: lent for the call.
    record.m_pText = std::move(pText->m_pData);
    const int rc = gCPsdIO::WriteTextLayerInfoV5(stream, record);
    // Handed back before the result is returned, so a failed write does not leave the canvas's
    // layer without its text.
    pText->m_pData = std::move(record.m_pText);
    return rc;
}

// The layer's own additional blocks after the name.
int WriteLayerBlocks(gCStream& stream, CLayerBase& layer, gCPsdIO::CLayerRecord& record)
{
    int rc = WriteUnicodeName(stream, record.m_sName);
    if (rc == kErrNone && layer.IsGroupMarker()) {
        // The layer type number itself goes into the file as the section type, so the values of
        // the group marker types are bound to the file format.
        record.m_nSectionType = uint32_t(layer.LayerType());
        // The 12 bytes are the section type, the signature and the blend key, 4 each. The key must
        // already be in the record; WriteLayerInfo sets it first.
        if (!(rc = WriteInfoHead(stream, kLsct, 12)) && !(rc = Write32(stream, record.m_nSectionType)) &&
            !(rc = Write32(stream, k8BIM)))
            rc = Write32(stream, record.m_nBlendKey);
    } else if (rc == kErrNone && layer.LayerType() == CLayerBase::kText) {
        // The text data belongs to CLayer, so a layer of text type but another class gets no text
        // block.
        if (auto* paint = dynamic_cast<CLayer*>(&layer))
            rc = WriteTextBlock(stream, *paint, record);
    }
    // Fill opacity at full strength plus three padding bytes. The layer's own opacity is already
    // in the blend fields and must not be applied twice.
    const uint8_t fill[] = {255, 0, 0, 0};
    if (rc || (rc = WriteInfoHead(stream, kIOpa, 4)))
        return rc;
    return stream.WriteBlock(fill, 4);
}

// The extra data: its length (filled in at the end), empty mask and
// blending ranges, the name, then the blocks.
template <class F>
int WriteExtraData(gCStream& stream, gCPsdIO::CLayerRecord& record, const gCString& name, F&& blocks)
{
    // Marks the length field itself, for PatchLength to fill once everything it covers is written.
    // The blocks run after WriteName because they read the name it stores.
    const long long nAt = stream.GetFilePos();
    int rc = Write32(stream, 0);
    if (rc || (rc = Write32(stream, 0)) || (rc = Write32(stream, 0)) || (rc = WriteName(stream, record, name)) ||
        (rc = blocks()))
        return rc;
    return PatchLength(stream, nAt);
}

int WritePaperInfo(gCStream& stream, CCanvas& canvas, gCPsdIO::CLayerRecord& record)
{
    gCString name;
    int rc = name.CopyString(kPaperName);
    if (rc || (rc = WriteBoundsAndChannels(stream, canvas, record)) ||
        (rc = WriteBlend(stream, kNorm, OpacityByte(canvas.LayerManager().m_rPaperOpacity), kFlagsBase)))
        return rc;
    // The paper is no layer of the canvas, so its record gets the Unicode name and none of the
    // layer blocks.
    return WriteExtraData(stream, record, name, [&] { return WriteUnicodeName(stream, record.m_sName); });
}

// The paper alone in the canvas image: the bottom layer hidden, the paper at
// full strength (the record's opacity carries the paper's).
int RenderPaper(CCanvas& canvas)
{
    CLayerBase* bottom = canvas.LayerManager().Layer(0);
    CPV3Renderer* renderer = canvas.Renderer();
    if (!bottom || !renderer)
        return kErrNone;
    const float rOpacity = bottom->m_rOpacity;
    bottom->m_rOpacity = 0;
    CPV3Renderer::SRenderArgs args;
    args.m_nSelector = 0;
    args.m_fOpaquePaper = 1;
    const int rc = renderer->Render(canvas.CanvasImage(), canvas.RenderSource(), args);
    // Restored before the result is passed on, so a failed render also leaves the bottom layer as
    // it was.
    bottom->m_rOpacity = rOpacity;
    return rc;
}

// One layer alone, lit, without the paper: the paper has its own record.
int RenderLayer(CCanvas& canvas, int nIndex)
{
    CLayerManager& layers = canvas.LayerManager();
    const float rPaper = layers.m_rPaperOpacity;
    // The paper opacity is shared by the whole canvas, so it is put back right after the render,
    // whatever the result. Otherwise later layers and the merged image would lose the paper.
    layers.m_rPaperOpacity = 0;
    const int rc = canvas.PrelightLayer(nIndex, 0, 0);
    layers.m_rPaperOpacity = rPaper;
    return rc;
}

int WriteHeader(gCStream& stream, CCanvas& canvas)
{
    // The 26-byte header: signature, version 1, six reserved zero bytes written as 4 and 2, 3
    // channels, height, width, 8 bits per channel, and mode 3 for RGB.
    int rc = Write32(stream, k8BPS);
    if (rc || (rc = Write16(stream, 1)) || (rc = Write32(stream, 0)) || (rc = Write16(stream, 0)) ||
        (rc = Write16(stream, 3)) || (rc = Write32(stream, uint32_t(canvas.Height()))) ||
        (rc = Write32(stream, uint32_t(canvas.Width()))) || (rc = Write16(stream, 8)) || (rc = Write16(stream, 3)))
        return rc;
    // No longer part of the header: the zero length of the colour mode section, which RGB images
    // leave empty.
    return Write32(stream, 0);
}

int WriteResources(gCStream& stream, CImage* pImage)
{
    float rResolution = kDefaultResolution;
    // An error here ends the export; it does not fall back to the default resolution.
    if (const int rc = gCCmdTarget::GetBackboneData(kIdResolution, &rResolution, sizeof rResolution))
        return rc;
    gCPsdIO::CPSDResolutionInfo resolution;
    // Resolution is stored as 16.16 fixed point, so 75 becomes 75 * 65536 = 4915200. The value
    // must be below 65536 to fit.
    resolution.m_nHRes = resolution.m_nVRes = uint32_t(double(rResolution) * 65536.0);
    // Collected in memory first, because the section's total length stands in front of it.
    gCMemFile resources;
    for (unsigned short nID : {1005, 1037, 1034, 1036})
        if (const int rc = gCPsdIO::WriteImageResource(resources, nID, pImage, resolution))
            return rc;
    const int rc = Write32(stream, uint32_t(resources.Length()));
    return rc ? rc : stream.WriteBlock(resources.Data(), resources.Length());
}

// The records and the channel data of the paper (when it shows) and of
// every layer, bottom up.
int WriteLayers(gCStream& stream, CCanvas& canvas, gCProgress& progress)
{
    const int32_t nCount = canvas.LayerManager().LayerCount();
    const bool fPaper = ShowsPaper(canvas);
    // The file's layer count is a signed 16-bit number.
    if (nCount + (fPaper ? 1 : 0) > INT16_MAX)
        return kErrOutOfRange;
    SRecordOwner owner;
    // The paper has its own record outside the array, so that an index into the array stays equal
    // to the layer's index.
    gCPsdIO::CLayerRecord paper;
    if (owner.records.SetSize(nCount))
        return kErrOutOfMemory;
    for (int32_t i = 0; i < nCount; ++i)
        if (!(owner.records[i] = new (std::nothrow) gCPsdIO::CLayerRecord))
            return kErrOutOfMemory;
    // Written as a positive number: a negative count would tell readers that the merged image has
    // a transparency channel, and it has none.
    int rc = Write16(stream, uint16_t(nCount + (fPaper ? 1 : 0)));
    if (rc == kErrNone && fPaper)
        rc = WritePaperInfo(stream, canvas, paper);
    for (int32_t i = 0; rc == kErrNone && i < nCount; ++i)
        rc = CPV2PSDIO::WriteLayerInfo(stream, i, canvas, owner.records);
    // PSD expects the channel data in the order of the records, so the paper, first above, comes
    // first here too. Index -1 asks for the paper.
    if (rc == kErrNone && fPaper)
        rc = CPV2PSDIO::WriteLayerPixelData(stream, -1, canvas, paper, progress);
    for (int32_t i = 0; rc == kErrNone && i < nCount; ++i)
        rc = CPV2PSDIO::WriteLayerPixelData(stream, i, canvas, *owner.records[i], progress);
    return rc;
}

int WriteLayerSection(gCStream& stream, CCanvas& canvas, gCProgress& progress)
{
    const long long nSection = stream.GetFilePos();
    int rc = Write32(stream, 0);
    // Two lengths are nested: the outer one covers the whole section, the inner one only the
    // records and channel data. The inner is patched before the empty global mask length is
    // written, because the stream's position at the call marks the end.
    const long long nInfo = stream.GetFilePos();
    if (rc || (rc = Write32(stream, 0)) || (rc = WriteLayers(stream, canvas, progress)) ||
        (rc = PatchLength(stream, nInfo)) || (rc = Write32(stream, 0)))
        return rc;
    return PatchLength(stream, nSection);
}

// The whole painting as shown, red, green and blue raw.
int WriteMerged(gCStream& stream, CCanvas& canvas)
{
    // Layer -1 asks for the whole painting. It has to be rendered afresh, since the layer section
    // left a single layer in the canvas image.
    int rc = canvas.PrelightLayer(-1, 0, 1);
    if (rc || (rc = Write16(stream, 0)))
        return rc;
    CImNav nav(canvas.CanvasImage());
    if (!nav.RowAddress(0))
        return kErrOutOfMemory;
    // The image's components are numbered from 1 here, unlike the channel IDs 0 to 2 in the
    // records. One compression code, written above, serves all three.
    for (unsigned nChannel = 1; rc == kErrNone && nChannel <= 3; ++nChannel)
        rc = gCPsdIO::WriteChannel(stream, nav, nChannel, 0);
    return rc;
}

} // namespace

int CPV2PSDIO::WriteImage(gCStream& stream, CCanvas& canvas, CProjectInfo&)
{
    gCProgress progress(canvas.LayerManager().LayerCount() + 2, gCString(), gCProgress::kBar);
    CImage* pImage = canvas.CanvasImage();
    void* pBits = nullptr;
    // Checks that the pixels can be reached before the first byte is written, so a canvas without
    // an image leaves the stream untouched.
    const bool fPixels = pImage && pImage->Lock(pBits) == kErrNone && pBits;
    if (pImage)
        pImage->Unlock();
    if (!fPixels)
        return kErrOutOfMemory;
    int rc = WriteHeader(stream, canvas);
    if (rc || (rc = WriteResources(stream, pImage)) || (rc = WriteLayerSection(stream, canvas, progress)))
        return rc;
    return WriteMerged(stream, canvas);
}

int CPV2PSDIO::WriteLayerInfo(gCStream& stream, int nIndex, CCanvas& canvas,
                              gCArray<gCPsdIO::CLayerRecord*>& records)
{
    CLayerBase* layer = canvas.LayerManager().Layer(nIndex);
    if (!layer || nIndex >= records.GetSize() || !records[nIndex])
        return kErrBadParam;
    gCPsdIO::CLayerRecord& record = *records[nIndex];
    // These three fields are set before any writing because the blend fields, and for group
    // markers the section block, are written from the record.
    record.m_nBlendKey = KeyOfBlendMode(layer->m_nBlendMode);
    record.m_nOpacity = OpacityByte(layer->m_rOpacity);
    // A visible layer gets 8, a hidden one 8 | 2 = 10: the bit means hidden, not shown.
    record.m_nFlags = uint8_t(kFlagsBase | (layer->m_fVisible ? 0 : kFlagHidden));
    int rc = WriteBoundsAndChannels(stream, canvas, record);
    if (rc || (rc = WriteBlend(stream, record.m_nBlendKey, record.m_nOpacity, record.m_nFlags)))
        return rc;
    return WriteExtraData(stream, record, layer->m_sName, [&] { return WriteLayerBlocks(stream, *layer, record); });
}

int CPV2PSDIO::WriteLayerPixelData(gCStream& stream, int nIndex, CCanvas& canvas, gCPsdIO::CLayerRecord& record,
                                   gCProgress& progress)
{
    CLayerBase* layer = nIndex >= 0 ? canvas.LayerManager().Layer(nIndex) : nullptr;
    if (nIndex >= 0 && !layer)
        return kErrBadParam;
    // A group marker has no pixels of its own: its channels carry the image as it stands.
    int rc = nIndex < 0 ? RenderPaper(canvas) : layer->IsGroupMarker() ? kErrNone : RenderLayer(canvas, nIndex);
    // Writes whatever the canvas image holds now, so nothing may render between the step above and
    // this call.
    if (rc || (rc = gCPsdIO::WriteLayerPixelData(stream, canvas.CanvasImage(), record)))
        return rc;
    (void)progress.Advance(1);
    return kErrNone;
}
