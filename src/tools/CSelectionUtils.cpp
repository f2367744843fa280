// The whole-mask operations on the selection: select all, deselect, invert
// and the layer's transparency as the selection, with the frame they share.
#include "tools/CSelectionUtils.h"
#include "app/CHFMBackdrop.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellNav.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImNav16.h"
#include "widgets/CWidget.h"
#include <algorithm>

namespace {

// Sent before the mask changes: the stencils merge their pending edit.
constexpr int kIdStencilMergeEdit = int(0xFF0010B6);

// Replaces the high byte and keeps the low one: 0x12AB with m = 255 becomes 0xFFAB. m must lie
// within 0..255, since the cast drops higher bits.
uint16_t WithMasking(uint16_t value, uint32_t m)
{
    return uint16_t((m << 8) | (value & 0xFFu));
}

// Every masking byte of the mask through the change; the flag it leaves.
template <class F>
int32_t ChangeEachByte(CImNav16& nav, F change)
{
    int32_t selected = 0;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        uint16_t* row = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            row[x] = WithMasking(row[x], change(uint32_t(row[x] >> 8), selected));
    }
    return selected;
}

} // namespace

gCPoint CSelectionUtils::m_ptPanSelection{0, 0};
CTimer CSelectionUtils::m_timKeyboardTimer;
int32_t CSelectionUtils::m_fLastRenderOverlay = 0;
CPixel CSelectionUtils::m_pxOverlayColour(0xFFFF0000u);
float CSelectionUtils::m_rOverlayOpacity = 0.5f;
CTimer CSelectionUtils::m_timMarquee;
CTimer CSelectionUtils::m_timColourTimer;
int32_t CSelectionUtils::m_nRenderCycle = 0;
int32_t CSelectionUtils::m_nLastRenderTime = 0;

// Also null when the widget's backdrop is of another type, because the cast then gives null.
CHFMBackdrop* CSelectionUtils::BackdropOf(const CCanvas* canvas)
{
    CWidget* widget = canvas ? canvas->CanvasWidget() : nullptr;
    return widget ? dynamic_cast<CHFMBackdrop*>(widget->Backdrop()) : nullptr;
}

void CSelectionUtils::MergeStencilEdit()
{
    (void)gCCmdTarget::SetUIData(kIdStencilMergeEdit, nullptr, 0);
}

// The order matters: the whole area is put under the undo step before the change overwrites it,
// and the flag is set and the image unlocked before the edge map is rebuilt. An error up to
// ProtectArea returns before the change is made; an error from the edge map does not take the
// change back.
int CSelectionUtils::ChangeWholeMask(CCanvas* canvas, const std::function<int32_t(CImNav16&)>& change)
{
    if (!canvas)
        return kErrNone;
    CHFMBackdrop* backdrop = BackdropOf(canvas);
    MergeStencilEdit();
    CImNav16 nav(canvas->MaskImage());
    if (!nav.m_pData)
        return kErrOutOfMemory;
    if (int rc = canvas->StartProtect(kUndoSelection))
        return rc;
    CCanvas::CCanvasUndoProtector step(canvas);
    if (int rc = canvas->ProtectArea(nullptr, gCRect{0, 0, nav.m_nWidth, nav.m_nHeight}))
        return rc;
    canvas->SetHasSelectionMask(change(nav));
    nav.Unlock();
    const int rc = UpdateBackdropSelectionEdgeMap(canvas, backdrop);
    // The undo step is ended even when the edge map failed, and in that case the edge map's code
    // is the one returned.
    const int rcEnd = step.End();
    return rc ? rc : rcEnd;
}

int CSelectionUtils::SelectAll(CCanvas* canvas, CLayer*)
{
    return ChangeWholeMask(canvas, [](CImNav16& nav) {
        ChangeEachByte(nav, [](uint32_t, int32_t&) { return 0u; });
        return int32_t(1);
    });
}

int CSelectionUtils::DeselectAll(CCanvas* canvas)
{
    if (!canvas || !canvas->m_fHasSelectionMask)
        return kErrNone;
    // Writes the same 0 bytes as SelectAll; only the flag, 0 here and 1 there, tells the two
    // states apart.
    return ChangeWholeMask(canvas, [](CImNav16& nav) {
        ChangeEachByte(nav, [](uint32_t, int32_t&) { return 0u; });
        return int32_t(0);
    });
}

int CSelectionUtils::InvertSelection(CCanvas* canvas)
{
    return ChangeWholeMask(canvas, [](CImNav16& nav) {
        return ChangeEachByte(nav, [](uint32_t m, int32_t& selected) {
            // Tests the old byte: m below 255 means the new byte is above 0. A mask of 255
            // everywhere therefore becomes 0 everywhere with the flag at 0, the state DeselectAll
            // leaves.
            selected |= int32_t(m < 255);
            return 255u - m;
        });
    });
}

int CSelectionUtils::CopyAlphaToSelection(CCanvas* canvas, CLayer* layer)
{
    if (!canvas || !layer)
        return kErrNone;
    const int32_t before = canvas->m_fHasSelectionMask;
    return ChangeWholeMask(canvas, [layer, before](CImNav16& nav) {
        const gCRect whole{0, 0, nav.m_nWidth, nav.m_nHeight};
        CPaintCellNav cells(&layer->m_Cells, &whole);
        const gCRect& b = layer->m_Cells.Bounds();
        const gCRect on{std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, whole.right),
                        std::min(b.bottom, whole.bottom)};
        // Starting from the earlier flag, a layer opaque over the whole canvas, which gives 0
        // bytes everywhere, keeps a selection in force but does not begin one.
        int32_t selected = before;
        for (int32_t y = 0; y < nav.m_nHeight; ++y) {
            uint16_t* row = nav.Row(y);
            const bool rowOn = y >= on.top && y < on.bottom;
            // GetNext is called once for each x from on.left to on.right - 1 and for no other, so
            // the walk is put back to column 0 on each row, counted from on.top.
            if (rowOn)
                cells.StartAt(0, y - on.top);
            for (int32_t x = 0; x < nav.m_nWidth; ++x) {
                // Cells off the layer's map count as tiles never painted.
                const CPaintCell* cell = rowOn && x >= on.left && x < on.right ? cells.GetNext() : nullptr;
                const uint32_t alpha = cell ? cell->Alpha() : 0;
                selected |= int32_t(alpha < 255);
                // Alpha is inverted into the masking byte: 255 gives 0, 200 gives 55, and a
                // missing cell gives 255.
                row[x] = WithMasking(row[x], 255u - alpha);
            }
        }
        return selected;
    });
}
