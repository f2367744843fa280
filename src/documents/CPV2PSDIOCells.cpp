// The PSD import's pixels: each layer record's channels, or the merged
// image, into the paint cells of a canvas layer.
#include <algorithm>
#include <memory>

#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/CTextLayer.h"
#include "cells/CPaintCellNav.h"
#include "documents/CPV2PSDIO.h"
#include "formats/CPsdRowReader.h"
#include "formats/PsdStreamSupport.h"

using namespace psd;

namespace {

constexpr int kGrey = 1;
constexpr int16_t kAlphaID = -1;
constexpr int16_t kGreyID = 3;

// How a channel's sample goes into a cell's colour word (bytes blue, green,
// red, alpha): the bits kept, the multiplier that puts the sample in place,
// the bits set, and whether a zero sample makes its tile.
struct SPlacement {
    uint32_t nKeep;
    uint32_t nMultiplier;
    uint32_t nSet;
    bool fCreateAll;
};

// A layer channel: transparency into alpha, red, green and blue into their
// bytes, grey into all three; the rest of each cell stays.
SPlacement LayerPlacement(int16_t nID)
{
    if (nID == kGreyID)
        return {0xFF000000u, 0x010101u, 0, false};
    const int nShift = nID == kAlphaID ? 24 : 16 - 8 * nID;
    return {~(0xFFu << nShift), 1u << nShift, 0, false};
}

// The merged image's channels make every tile; grey makes the cell opaque.
SPlacement FlatPlacement(int nMode, int nChannel)
{
    if (nMode == kGrey && nChannel == 0)
        return {0, 0x010101u, 0xFF000000u, true};
    SPlacement p = LayerPlacement(nChannel == nMode ? kAlphaID : int16_t(nChannel));
    p.fCreateAll = true;
    return p;
}

void PlaceRow(CPaintCellNav& nav, const uint8_t* pSamples, int64_t n, const SPlacement& p)
{
    for (int64_t i = 0; i < n; ++i) {
        const uint32_t v = pSamples[i];
        if (CPaintCell* cell = nav.StepForWrite(p.fCreateAll || v != 0))
            cell->m_nColour = (cell->m_nColour & p.nKeep) | v * p.nMultiplier | p.nSet;
    }
}

// One channel of a record, the stream at its compression field, its data
// ending at nEnd: the samples inside the map land in their cells.
int FillChannel(gCStream& stream, CPaintCellNav& nav, const gCRect& b, int16_t nID, int nBytes, long long nEnd)
{
    uint16_t nCompression = 0;
    const int64_t w = int64_t(b.right) - b.left, h = int64_t(b.bottom) - b.top;
    if (nEnd - stream.GetFilePos() < 2 || Read16(stream, nCompression) || w <= 0 || h <= 0)
        return kErrNone;
    if (w > CPsdRowReader::kMaxWidth || h > CPsdRowReader::kMaxWidth)
        return kErrInvalidFile;
    CPsdRowReader rows;
    if (const int rc = rows.Begin(stream, nCompression, w, nBytes, h, h, nEnd))
        return rc;
    const SPlacement placement = LayerPlacement(nID);
    const int64_t x0 = std::max<int64_t>(0, -int64_t(b.left));
    const int64_t x1 = std::min<int64_t>(w, int64_t(nav.Width()) - b.left);
    // Rows below the map are never read: the stream moves past the channel.
    for (int64_t r = 0; r < h && b.top + r < nav.Height(); ++r) {
        const uint8_t* pSamples = nullptr;
        if (const int rc = rows.NextRow(stream, pSamples))
            return rc;
        if (b.top + r < 0 || x0 >= x1)
            continue;
        nav.StartAt(int32_t(b.left + x0), int32_t(b.top + r));
        PlaceRow(nav, pSamples + x0, x1 - x0, placement);
    }
    return kErrNone;
}

bool HasTransparency(const gCPsdIO::CLayerRecord& record)
{
    for (int i = 0; i < record.m_aChannels.GetSize(); ++i)
        if (record.m_aChannels[i].m_nChannelID == kAlphaID)
            return true;
    return false;
}

// Every channel of the record in turn, the stream at the first one's data;
// the stream ends after the record's last channel. With a layer the
// channels fill its cells; without (a group marker) they are only passed.
int ReadChannels(gCStream& stream, CLayer* pLayer, const gCPsdIO::CLayerRecord& record, int nBytes,
                 gCProgress& progress)
{
    std::unique_ptr<CPaintCellNav> pNav;
    if (pLayer) {
        pNav = std::make_unique<CPaintCellNav>(&pLayer->m_Cells, nullptr);
        if (pNav->LoadResult())
            return pNav->LoadResult();
    }
    long long nAt = stream.GetFilePos();
    for (int i = 0; i < record.m_aChannels.GetSize(); ++i) {
        const gCPsdIO::CChannelLengthInfo& c = record.m_aChannels[i];
        const long long nEnd = nAt + c.m_nLength;
        if (nEnd > stream.Length())
            return kErrInvalidFile;
        CPV2PSDIO::ShowPosition(stream, progress);
        const bool fUsed = pNav && c.m_nChannelID >= kAlphaID && c.m_nChannelID <= kGreyID;
        if (fUsed)
            if (const int rc = FillChannel(stream, *pNav, record.m_rcBounds, c.m_nChannelID, nBytes, nEnd))
                return rc;
        if (const int rc = MoveTo(stream, nEnd))
            return rc;
        nAt = nEnd;
    }
    if (!pLayer)
        return kErrNone;
    // Without transparency the layer covers the canvas, black outside the record.
    const bool fTransparency = HasTransparency(record);
    if (!fTransparency)
        pNav->SetAlpha(255);
    pNav.reset();
    if (fTransparency)
        pLayer->m_Cells.CullEmptyBlocks();
    return pLayer->AddBumpToFlatPaint(CPV2PSDIO::kFlatPaintBump);
}

int32_t LayerTypeOf(const gCPsdIO::CLayerRecord& record)
{
    if (record.m_nSectionType >= CLayerBase::kGroupOpen && record.m_nSectionType <= CLayerBase::kGroupEnd)
        return int32_t(record.m_nSectionType);
    return record.m_pText ? CLayerBase::kText : CLayerBase::kPaint;
}

// The layer for record i: appended at the top when the canvas has no layer
// i yet (a group marker leaves the active layer as it was, any other layer
// is added above the top one, which it becomes). Every layer takes its
// record's name afterwards, so none is given a name of its own on the way:
// finding a unique name for each would grow with the square of the count.
int AppendLayer(CLayerManager& layers, int32_t i, int32_t nType)
{
    if (i < layers.LayerCount())
        return kErrNone;
    const int32_t nCount = layers.LayerCount();
    if (nType >= CLayerBase::kGroupOpen && nType <= CLayerBase::kGroupEnd)
        return layers.AddLayerNoUndo(nCount, nType);
    if (nCount > 0)
        layers.SetActiveLayer(nCount - 1);
    const int32_t fNaming = layers.m_fNameNewLayers;
    layers.m_fNameNewLayers = 0;
    const int rc = layers.AddNewLayer(1, 0, nType, nCount, 0);
    layers.m_fNameNewLayers = fNaming;
    return rc;
}

// Name, opacity, visibility and blend mode of the record.
void TakeProperties(CLayerBase& layer, const gCPsdIO::CLayerRecord& record)
{
    const bool fEnd = layer.LayerType() == CLayerBase::kGroupEnd;
    if ((record.m_nFlags & 2) && !fEnd) {
        layer.m_fVisible = 0;
        (void)layer.Unload();
    }
    layer.m_rOpacity = fEnd ? 1.0f : float(record.m_nOpacity) / 255.0f;
    gCString blanks;
    blanks.CopyString("\t \n\r");
    layer.m_sName = record.m_sName;
    layer.m_sName.Trim(blanks);
    layer.m_nBlendMode = CPV2PSDIO::BlendModeOfKey(record.m_nBlendKey);
    const int32_t nType = layer.LayerType();
    auto* paint = dynamic_cast<CLayer*>(&layer);
    if (paint && (nType == CLayerBase::kPaint || nType == CLayerBase::kText || nType == CLayerBase::kSticker))
        (void)paint->RebuildThumbnail();
}

} // namespace

int CPV2PSDIO::ReadLayerPixels(gCStream& stream, CCanvas& canvas, int nBytesPerChannel,
                               gCArray<gCPsdIO::CLayerRecord*>& records, gCProgress& progress)
{
    if (records.GetSize() == 0)
        return kErrNone;
    CLayerManager& layers = canvas.LayerManager();
    if (layers.LayerCount() == 1)
        layers.DeleteLayerNoUndo(0);
    for (int32_t i = 0; i < records.GetSize(); ++i) {
        gCPsdIO::CLayerRecord& record = *records[i];
        const int32_t nType = LayerTypeOf(record);
        if (const int rc = AppendLayer(layers, i, nType))
            return rc;
        CLayerBase* layer = layers.Layer(i);
        auto* paint = layer->IsGroupMarker() ? nullptr : dynamic_cast<CLayer*>(layer);
        if (auto* text = dynamic_cast<CTextLayer*>(layer); text && record.m_pText) {
            if (const int rc = text->SetPSTextInfo(record.m_pText.get()))
                return rc;
        }
        if (const int rc = ReadChannels(stream, paint, record, nBytesPerChannel, progress))
            return rc;
    }
    for (int32_t i = 0; i < records.GetSize(); ++i)
        TakeProperties(*layers.Layer(i), *records[i]);
    layers.SetActiveLayer(layers.LayerCount() - 1);
    ShowPosition(stream, progress);
    return kErrNone;
}

int CPV2PSDIO::ReadFlatImage(gCStream& stream, CCanvas& canvas, int nColourMode, int nBytesPerChannel,
                             int nChannels, int fTransparency, gCProgress& progress)
{
    uint16_t nCompression = 0;
    if (Read16(stream, nCompression))
        return kErrInvalidFile;
    CLayerBase* bottom = canvas.LayerManager().Layer(0);
    auto* layer = bottom && bottom->LayerType() == CLayerBase::kPaint ? dynamic_cast<CLayer*>(bottom) : nullptr;
    if (!layer)
        return kErrBadParam;
    const int nRead = nColourMode + (fTransparency ? 1 : 0);
    if (nChannels < nRead)
        return kErrInvalidFile;
    const int32_t w = canvas.Width(), h = canvas.Height();
    CPsdRowReader rows;
    int rc = rows.Begin(stream, nCompression, w, nBytesPerChannel, int64_t(nRead) * h, int64_t(nChannels) * h,
                        stream.Length());
    if (rc)
        return rc;
    {
        CPaintCellNav nav(&layer->m_Cells, nullptr);
        if ((rc = nav.LoadResult()))
            return rc;
        for (int c = 0; c < nRead; ++c) {
            const SPlacement placement = FlatPlacement(nColourMode, c);
            for (int32_t y = 0; y < h; ++y) {
                const uint8_t* pSamples = nullptr;
                if ((rc = rows.NextRow(stream, pSamples)))
                    return rc;
                nav.StartAt(0, y);
                PlaceRow(nav, pSamples, std::min<int64_t>(w, nav.Width()), placement);
            }
            ShowPosition(stream, progress);
        }
        if (!fTransparency)
            nav.SetAlpha(255);
    }
    if ((rc = layer->AddBumpToFlatPaint(kFlatPaintBump)))
        return rc;
    layer->m_Cells.CullEmptyBlocks();
    return layer->RebuildThumbnail();
}
