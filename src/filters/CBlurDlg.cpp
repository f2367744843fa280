#include "filters/CBlurDlg.h"
#include "base/ErrorCodes.h"
#include "filters/CAdjustmentScriptLine.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "filters/BlurPacking.h"
#include "filters/CellAccess.h"
#include "raster/CBlur.h"
#include "raster/CImNav.h"
#include "ui/CPV4Slider.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using BlurPacking::EPack;

// Blurring runs once, or twice at the smaller radius.
int Blur16x2(CImNav& nav, float radius, int twice)
{
    for (int pass = 0; pass < (twice ? 2 : 1); ++pass)
        if (!CBlur::GaussianBlur16x2(nav, radius))
            return kErrOutOfMemory;
    return kErrNone;
}

int BlurLow16(CImNav& nav, float radius, int twice)
{
    for (int pass = 0; pass < (twice ? 2 : 1); ++pass)
        if (!CBlur::GaussianBlur(nav, radius, 0))
            return kErrOutOfMemory;
    return kErrNone;
}

inline uint32_t Divided(uint32_t v, uint32_t a)
{
    return std::min((v * 256u) / a, 255u);
}

} // namespace

// The areas of one blur: read from the layer image, blurred in the working
// image (from the working origin) and written into the cells.
struct CBlurDlg::SArea {
    CImage* pLayerImage = nullptr;
    CImage* pWorking = nullptr;
    gCPoint origin;
    gCRect read;
    gCRect written;

    uint32_t* WorkingRow(int32_t y) const
    {
        void* bits = nullptr;
        (void)pWorking->Lock(bits);
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(bits) + int64_t(y - origin.y) * pWorking->SW()) -
               origin.x;
    }
    const uint32_t* LayerRow(int32_t y) const
    {
        void* bits = nullptr;
        (void)pLayerImage->Lock(bits);
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(bits) + int64_t(y) * pLayerImage->SW());
    }
    BlurPacking::SAlphaSeen Fill(EPack pack) const
    {
        BlurPacking::SAlphaSeen seen;
        for (int32_t y = read.top; y < read.bottom; ++y) {
            const auto row = BlurPacking::PackRow(LayerRow(y) + read.left, WorkingRow(y) + read.left,
                                                  read.right - read.left, pack);
            seen.fTransparent = seen.fTransparent || row.fTransparent;
            seen.fVisible = seen.fVisible || row.fVisible;
        }
        return seen;
    }
    gCRect InWorking() const
    {
        return gCRect{read.left - origin.x, read.top - origin.y, read.right - origin.x, read.bottom - origin.y};
    }
};

CBlurDlg::CBlurDlg()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_fUseLayerImage = 1;
}

CBlurDlg::~CBlurDlg() = default;

int CBlurDlg::SetupAdjustmentControls()
{
    CPV4SliderCreator creator(int32_t(kStrPixels), 0, 0, 0.0f, kMaxRadius, 1);
    return AddSlider(kRadiusSlider, creator, m_rRadius / kMaxRadius);
}

int CBlurDlg::GetControlValue(int32_t id, float& value)
{
    if (id != kRadiusSlider)
        return kErrHandled;
    value = m_rRadius / kMaxRadius;
    return kErrNone;
}

int CBlurDlg::HandleControlValueChange(int32_t id, float value)
{
    if (id == kRadiusSlider)
        m_rRadius = value * kMaxRadius;
    return StartAdjustment();
}

int CBlurDlg::PrepareForShow(int, int, int64_t value)
{
    return PrepareCommonShow(value, 1);
}

int CBlurDlg::ProcessOK()
{
    SBlurAdjustInfo info;
    info.head = SRecordHead{m_nLayerIndex, kType};
    info.rRadius = m_rRadius;
    return SendApply(kApplyID, &info, int32_t(sizeof info));
}

int CBlurDlg::ProcessDerivedPanelData(int id, const void* data, int64_t value, int set)
{
    if (uint32_t(id) != kApplyID || !set || !data || value != int64_t(sizeof(SBlurAdjustInfo)))
        return kErrNone;
    const auto* info = static_cast<const SBlurAdjustInfo*>(data);
    m_nLayerIndex = info->head.nLayerIndex;
    // A record read back from the undo file keeps to the slider's range.
    m_rRadius = std::isfinite(info->rRadius) ? std::clamp(info->rRadius, 0.0f, kMaxRadius) : 0.0f;
    (void)ApplyFinalAdjustment();
    return kErrHandled;
}

void CBlurDlg::AddScriptFields(CAdjustmentScriptLine& line) const
{
    line.AddReal(u"Blur Radius", m_rRadius);
}

int CBlurDlg::ReadScriptFields(const CAdjustmentScriptLine& line)
{
    m_rRadius = kDefaultRadius;
    return line.ReadReal(u"Blur Radius", m_rRadius);
}

int CBlurDlg::WorkingImage(int preview, const gCRect& rect, int32_t margin, CImage*& image)
{
    if (!preview) {
        CCanvas* canvas = ActiveCanvas();
        image = canvas ? canvas->CanvasImage() : nullptr;
        return kErrNone;
    }
    const int32_t side =
        std::max({rect.right - rect.left, rect.bottom - rect.top, int32_t(kTileSize)}) + 2 * margin;
    if (!m_pScratchImage)
        m_pScratchImage = std::make_unique<CImage>();
    if (m_pScratchImage->Width() != side || m_pScratchImage->Height() != side || !m_pScratchImage->IsValid())
        if (m_pScratchImage->Create(side, side) != kErrNone || !m_pScratchImage->IsValid())
            return kErrOutOfMemory;
    image = m_pScratchImage.get();
    return kErrNone;
}

int CBlurDlg::DoAdjustment(CLayer* destination, CLayer* source, gCRect rect, int preview)
{
    CImage* layerImage = LayerImage();
    if (!destination || !source || !layerImage || !layerImage->IsValid() ||
        layerImage->Width() != destination->Width() || layerImage->Height() != destination->Height())
        return kErrBadParam;
    const float r = m_rRadius;
    const int32_t margin = preview ? RoundToInt(r * kMarginPerRadius) : 0;
    SArea area;
    area.pLayerImage = layerImage;
    if (const int rc = WorkingImage(preview, rect, margin, area.pWorking))
        return rc;
    if (!area.pWorking)
        return kErrNone;
    const gCRect bounds{0, 0, source->Width(), source->Height()};
    const gCRect grown{rect.left - margin, rect.top - margin, rect.right + margin, rect.bottom + margin};
    area.origin = gCPoint{grown.left, grown.top};
    area.read = gCRect{std::max(grown.left, 0), std::max(grown.top, 0), std::min(grown.right, bounds.right),
                       std::min(grown.bottom, bounds.bottom)};
    area.written = gCRect{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, bounds.right),
                          std::min(rect.bottom, bounds.bottom)};
    if (area.written.IsEmpty())
        return kErrNone;
    const gCRect inWorking = area.InWorking();
    if (inWorking.left < 0 || inWorking.top < 0 || inWorking.right > area.pWorking->Width() ||
        inWorking.bottom > area.pWorking->Height())
        return kErrBadParam;
    // Two passes of r / √2 blur as much as one of r: the final pass takes
    // the smaller radius twice once it is large.
    const int twice = !preview && r >= 4.0f ? 1 : 0;
    const float radius = twice ? std::sqrt(r * r / 2.0f) : r;
    const BlurPacking::SAlphaSeen seen = area.Fill(EPack::kAlphaRed);
    if (!seen.fVisible) {
        for (int32_t y = area.written.top; y < area.written.bottom; ++y)
            for (int32_t x = area.written.left; x < area.written.right; ++x)
                if (CPaintCell* cell = cellaccess::At(destination->m_Cells, x, y, 0))
                    *cell = CPaintCell{0, 0, 0, 0};
        return kErrNone;
    }
    return seen.fTransparent ? BlurTransparent(area, *destination, *source, radius, twice)
                             : BlurOpaque(area, *destination, radius, twice);
}

// With every alpha 255 the premultiplied red is red × 257: its blurred high
// byte is the blurred red.
int CBlurDlg::BlurOpaque(SArea& area, CLayer& destination, float radius, int twice)
{
    const gCRect inWorking = area.InWorking();
    std::vector<uint8_t> red(size_t(area.written.right - area.written.left) *
                             size_t(area.written.bottom - area.written.top));
    {
        CImNav nav(area.pWorking, &inWorking);
        if (const int rc = BlurLow16(nav, radius, twice))
            return rc;
    }
    size_t i = 0;
    for (int32_t y = area.written.top; y < area.written.bottom; ++y) {
        const uint32_t* row = area.WorkingRow(y);
        for (int32_t x = area.written.left; x < area.written.right; ++x)
            red[i++] = uint8_t(row[x] >> 8);
    }
    (void)area.Fill(EPack::kGreenBlue);
    {
        CImNav nav(area.pWorking, &inWorking);
        if (const int rc = Blur16x2(nav, radius, twice))
            return rc;
    }
    i = 0;
    for (int32_t y = area.written.top; y < area.written.bottom; ++y) {
        const uint32_t* row = area.WorkingRow(y);
        for (int32_t x = area.written.left; x < area.written.right; ++x, ++i) {
            CPaintCell* cell = cellaccess::At(destination.m_Cells, x, y, 1);
            if (!cell)
                return kErrOutOfMemory;
            const uint32_t w = row[x];
            *cell = CPaintCell{0xFF000000u | (uint32_t(red[i]) << 16) | ((w >> 24) << 8) | ((w >> 8) & 0xFF), 0, 0, 0};
        }
    }
    return kErrNone;
}

// The colours blur premultiplied by alpha and are divided by the blurred
// alpha after.
int CBlurDlg::BlurTransparent(SArea& area, CLayer& destination, CLayer& source, float radius, int twice)
{
    const gCRect inWorking = area.InWorking();
    const size_t count = size_t(area.written.right - area.written.left) * size_t(area.written.bottom - area.written.top);
    std::vector<uint32_t> alphaRed(count);
    {
        CImNav nav(area.pWorking, &inWorking);
        if (const int rc = Blur16x2(nav, radius, twice))
            return rc;
    }
    size_t i = 0;
    for (int32_t y = area.written.top; y < area.written.bottom; ++y) {
        const uint32_t* row = area.WorkingRow(y);
        for (int32_t x = area.written.left; x < area.written.right; ++x)
            alphaRed[i++] = row[x];
    }
    (void)area.Fill(EPack::kPremultipliedGreenBlue);
    {
        CImNav nav(area.pWorking, &inWorking);
        if (const int rc = Blur16x2(nav, radius, twice))
            return rc;
    }
    const bool locked = source.TransparencyLocked() != 0;
    i = 0;
    for (int32_t y = area.written.top; y < area.written.bottom; ++y) {
        const uint32_t* row = area.WorkingRow(y);
        for (int32_t x = area.written.left; x < area.written.right; ++x, ++i) {
            const uint32_t a = alphaRed[i] >> 16, w = row[x];
            const CPaintCell before = cellaccess::Read(source.m_Cells, x, y);
            if (locked && before.Alpha() == 0)
                continue;
            CPaintCell* cell = cellaccess::At(destination.m_Cells, x, y, a != 0 ? 1 : 0);
            if (!cell) {
                if (a != 0)
                    return kErrOutOfMemory;
                continue;
            }
            const uint32_t colour = a == 0 ? 0u
                                           : (Divided(alphaRed[i] & 0xFFFF, a) << 16) | (Divided(w >> 16, a) << 8) |
                                                 Divided(w & 0xFFFF, a);
            if (!locked)
                *cell = CPaintCell{a == 0 ? 0u : ((a >> 8) << 24) | colour, 0, 0, 0};
            else
                *cell = CPaintCell{(before.m_nColour & 0xFF000000u) | (a == 0 ? before.m_nColour & 0xFFFFFFu : colour),
                                   0, 0, 0};
        }
    }
    return kErrNone;
}
