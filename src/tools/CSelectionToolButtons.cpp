// The deselect and invert buttons of the tool's pane. They work on the
// canvas's mask directly: deselecting makes every pixel selected again with
// the flag off, inverting turns every masking byte m into 255 - m.
#include "tools/CSelectionTool.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "raster/CImNav16.h"
#include "tools/CSelectionRowWriter.h"

namespace {

constexpr int kIdCommitStencilEdit = int(0xFF0010B6);

// Full coverage combined into every pixel of the mask under the mode (replace
// selects all, difference inverts), in one undo step; the flag becomes what
// the combining leaves, or 0 when fDeselect.
int CombineWholeMask(CCanvas* pCanvas, int32_t mode, bool fDeselect)
{
    if (!pCanvas)
        return kErrNone;
    (void)gCCmdTarget::SetUIData(kIdCommitStencilEdit, nullptr, 0);
    CImNav16 mask(pCanvas->MaskImage());
    if (!mask.m_pData)
        return kErrOutOfMemory;
    if (int rc = pCanvas->StartProtect(CSelectionTool::kUndoSelection))
        return rc;
    CCanvas::CCanvasUndoProtector protector(pCanvas);
    gCArray<uint16_t> full;
    if (full.SetSize(mask.m_nWidth) != kErrNone)
        return kErrOutOfMemory;
    std::fill(full.GetData(), full.GetData() + mask.m_nWidth, uint16_t(0xFFFF));
    CSelectionRowWriter writer(pCanvas, mask, 0, mode, false);
    for (int32_t y = 0; y < mask.m_nHeight; ++y)
        writer.Put(y, full.GetData());
    int rc = writer.Error();
    if (writer.HasStorage()) {
        pCanvas->SetHasSelectionMask(fDeselect ? 0 : writer.HasSelection());
        const int rcShown = CSelectionTool::ShowSelection(pCanvas);
        rc = rc != kErrNone ? rc : rcShown;
    }
    const int rcEnd = protector.End();
    return rc != kErrNone ? rc : rcEnd;
}

} // namespace

int CSelectionTool::DeselectAll(CCanvas* pCanvas)
{
    if (!pCanvas || !pCanvas->m_fHasSelectionMask)
        return kErrNone;
    return CombineWholeMask(pCanvas, kReplace, true);
}

int CSelectionTool::InvertSelection(CCanvas* pCanvas)
{
    return CombineWholeMask(pCanvas, kDifference, false);
}
