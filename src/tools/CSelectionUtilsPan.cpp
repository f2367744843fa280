// Moving the selection by an offset in view pixels: the mask is resampled
// in place, and moves by the arrow keys in quick succession are undone as one.
#include "tools/CSelectionUtils.h"
#include "app/CHFMBackdrop.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImNav16.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace {

// Backbone data: whether moves snap to whole pixels (int32, 1 asks).
constexpr int kIdSnapToWholePixels = int(0xFF001156);

// The offset in view pixels as canvas pixels: turned back by the view's
// rotation, divided by its zoom and mirrored as the view is.
gCRPoint ViewOffsetToCanvas(const CCanvas& canvas, gCRPoint offset)
{
    const double theta = -double(canvas.Rotation()) * 2.0 * std::numbers::pi;
    const double scale = canvas.Scale() > 0 ? double(canvas.Scale()) : 1.0;
    double x = (std::cos(theta) * offset.x - std::sin(theta) * offset.y) / scale;
    double y = (std::sin(theta) * offset.x + std::cos(theta) * offset.y) / scale;
    if (canvas.MirrorH())
        x = -x;
    if (canvas.MirrorV())
        y = -y;
    return gCRPoint{float(x), float(y)};
}

bool SnapsToWholePixels()
{
    int32_t snap = 1;
    (void)gCCmdTarget::GetBackboneData(kIdSnapToWholePixels, &snap, sizeof snap);
    return snap != 0;
}

// A 16.16 sampling position; positions beyond the pixel next to the mask
// all sample nothing, so they are held there and never overflow.
int32_t SamplePosition(int32_t pixel, int64_t offset, int32_t side)
{
    const int64_t p = int64_t(pixel) * 65536 + offset;
    return int32_t(std::clamp<int64_t>(p, -2 * 65536, (int64_t(side) + 1) * 65536));
}

void WriteBack(CImNav16& nav, int32_t y, const std::vector<uint8_t>& coverage)
{
    uint16_t* row = nav.Row(y);
    for (int32_t x = 0; x < nav.m_nWidth; ++x)
        row[x] = uint16_t(((255u - coverage[size_t(x)]) << 8) | (row[x] & 0xFFu));
}

} // namespace

bool CSelectionUtils::JoinsLastMove(const CCanvas& canvas, int fromKeyboard)
{
    return fromKeyboard && canvas.LastUndoKind() == kUndoSelectionMove &&
           m_timKeyboardTimer.ElapsedMilliSeconds() <= kMoveGroupMs;
}

int CSelectionUtils::ResampleMask(CImage16& mask, float dx, float dy, int32_t& selected)
{
    CImNav16 nav(&mask);
    if (!nav.m_pData)
        return kErrOutOfMemory;
    const int32_t width = nav.m_nWidth, height = nav.m_nHeight;
    if (height < 3)
        return kErrNone;
    if (width <= 0)
        return kErrOutOfMemory;
    std::vector<uint8_t> buffers[2];
    for (auto& buffer : buffers)
        buffer.assign(size_t(width), 0);
    // The high bytes hold the coverage while the mask is resampled.
    for (int32_t y = 0; y < height; ++y) {
        uint16_t* row = nav.Row(y);
        for (int32_t x = 0; x < width; ++x)
            row[x] = uint16_t(((255u - (row[x] >> 8)) << 8) | (row[x] & 0xFFu));
    }
    // Rows follow the move, so that a row is written back only when no row
    // still to come samples it: two rows later.
    const bool upward = dy > 0;
    const int64_t fx = std::llround(-double(dx) * 65536.0), fy = std::llround(-double(dy) * 65536.0);
    selected = 0;
    for (int32_t i = 0; i < height; ++i) {
        const int32_t y = upward ? height - 1 - i : i;
        std::vector<uint8_t>& buffer = buffers[i & 1];
        if (i >= 2)
            WriteBack(nav, upward ? y + 2 : y - 2, buffer);
        const int32_t sy = SamplePosition(y, fy, height);
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t c = nav.SubSample(SamplePosition(x, fx, width), sy, 1);
            selected |= int32_t(c != 255);
            buffer[size_t(x)] = c;
        }
    }
    for (int32_t i = height - 2; i < height; ++i)
        WriteBack(nav, upward ? height - 1 - i : i, buffers[i & 1]);
    return kErrNone;
}

gCRPoint CSelectionUtils::CanvasMove(const CCanvas& canvas, gCRPoint viewOffset)
{
    const gCRPoint move = ViewOffsetToCanvas(canvas, viewOffset);
    return SnapsToWholePixels() ? gCRPoint{std::round(move.x), std::round(move.y)} : move;
}

gCRPoint CSelectionUtils::ViewOffsetOf(const CCanvas& canvas, gCRPoint canvasMove)
{
    double x = canvas.MirrorH() ? -canvasMove.x : canvasMove.x;
    double y = canvas.MirrorV() ? -canvasMove.y : canvasMove.y;
    const double theta = double(canvas.Rotation()) * 2.0 * std::numbers::pi;
    const double scale = canvas.Scale() > 0 ? double(canvas.Scale()) : 1.0;
    return gCRPoint{float((std::cos(theta) * x - std::sin(theta) * y) * scale),
                    float((std::sin(theta) * x + std::cos(theta) * y) * scale)};
}

int CSelectionUtils::PanSelection(CCanvas* canvas, CHFMBackdrop* backdrop, gCRPoint offset, int fromKeyboard,
                                  int redraw)
{
    if (!canvas)
        return kErrNone;
    // Offsets also come from shared scripts.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || std::fabs(offset.x) > 1e7f ||
        std::fabs(offset.y) > 1e7f)
        return kErrBadParam;
    if ((offset.x == 0 && offset.y == 0) || !canvas->m_fHasSelectionMask || !canvas->MaskImage()) {
        if (redraw && backdrop)
            backdrop->PassRedraw();
        return kErrNone;
    }
    const bool newStep = !JoinsLastMove(*canvas, fromKeyboard);
    m_timKeyboardTimer.StartTimer();
    const gCRPoint move = CanvasMove(*canvas, offset);
    CImage16& mask = *canvas->MaskImage();
    if (mask.Height() < 3)
        return kErrNone;
    if (mask.Width() <= 0)
        return kErrOutOfMemory;
    std::optional<CCanvas::CCanvasUndoProtector> step;
    if (newStep) {
        if (int rc = canvas->StartProtect(fromKeyboard ? kUndoSelectionMove : kUndoSelection))
            return rc;
        step.emplace(canvas);
        if (int rc = canvas->ProtectArea(nullptr, gCRect{0, 0, mask.Width(), mask.Height()}))
            return rc;
    }
    int32_t selected = 0;
    if (int rc = ResampleMask(mask, move.x, move.y, selected))
        return rc;
    m_ptPanSelection = gCPoint{0, 0};
    if (CWidget* widget = canvas->CanvasWidget())
        widget->InvalidateClient(0);
    canvas->SetHasSelectionMask(selected);
    const int rc = UpdateBackdropSelectionEdgeMap(canvas, backdrop);
    if (rc == kErrNone && redraw && backdrop)
        backdrop->PassRedraw();
    const int rcEnd = step ? step->End() : int(kErrNone);
    return rc ? rc : rcEnd;
}
