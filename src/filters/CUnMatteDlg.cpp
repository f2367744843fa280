/*
 * Removes a background colour from a layer and lets the user choose that colour and an optional
 * foreground colour. Colours arrive from the samplers, from a script line, from an apply record or
 * from a press in the preview; except for the record, they pass through SetMatteColour, which
 * normalises and shows them. DoAdjustment turns the two colours into a CUnBlend through
 * Separation, builds lookup tables from it and runs them over the clipped rectangle. Picking from
 * the preview polls the pointer in a loop of its own and commits one colour when the button is
 * released.
 */
#include "filters/CUnMatteDlg.h"
#include "base/ErrorCodes.h"
#include "filters/CAdjustmentScriptLine.h"
#include "canvas/CLayer.h"
#include "filters/CellAccess.h"
#include "filters/UnMatteRows.h"
#include "framework/CAppBase.h"
#include "tools/CToolBase.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

// Looks a colour channel up in the shared gamma table and scales the entry so that 4095 becomes
// 1.0. The mask keeps the index within 0 to 255.
float Linear(uint32_t channel)
{
    return float(CToolBase::m_gtGammaTable.m_aToLinear[channel & 0xFF]) / 4095.0f;
}

} // namespace

CUnMatteDlg::CUnMatteDlg()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    // Taking the matte out leaves transparency, which the checkerboard shows.
    m_fSingleLayerPreview = 1;
}

CUnMatteDlg::~CUnMatteDlg() = default;

int CUnMatteDlg::SetupAdjustmentControls()
{
    if (const int rc = AddColourSampler(kMatteSampler))
        return rc;
    if (const int rc = AddColourSampler(kForeSampler))
        return rc;
    // Alt-clicks into the preview pick the colours; other presses drag the
    // source area.
    if (CImWidget* view = PreviewView()) {
        view->EnableEvent(CWidget::kEventLeftButton, 1);
        view->SetButtonDownL(&PreviewPress, this);
    }
    return kErrNone;
}

void CUnMatteDlg::SetMatteColour(CPixel colour, int fore, int restart)
{
    // Alpha 0 collapses the whole value to 0, so 0x00123456 is stored as no colour, while
    // 0x80123456 becomes 0xFF123456.
    if (fore)
        m_pxFore = CPixel(colour.Alpha() == 0 ? 0u : colour.m_nValue | 0xFF000000u);
    else
        m_pxMatte = CPixel(colour.m_nValue | 0xFF000000u);
    // The sampler gets the stored colour, not the argument, so that it shows what the adjustment
    // will use.
    ShowSamplerColour(fore ? kForeSampler : kMatteSampler, fore ? m_pxFore : m_pxMatte);
    if (restart)
        (void)StartAdjustment();
}

int CUnMatteDlg::ProcessColour(CPixel colour, int32_t samplerID)
{
    if (samplerID != kMatteSampler && samplerID != kForeSampler)
        return kErrNone;
    SetMatteColour(colour, samplerID == kForeSampler, 1);
    return kErrNone;
}

// The tolerance stays 1 without a fore colour. With one, it is the largest of the three channel
// distances between matte and fore, measured in linear light: distances of 0.2, 0.5 and 0.1 give
// 0.5.
CPixel::CUnBlend CUnMatteDlg::Separation() const
{
    CPixel::CUnBlend ub{1.0f, 1, m_pxMatte.Alpha(), Linear(m_pxMatte.Red()), Linear(m_pxMatte.Green()),
                        Linear(m_pxMatte.Blue())};
    if (m_pxFore.Alpha() != 0)
        ub.m_rTolerance = m_pxMatte.Alpha() == 0
                              ? float(m_pxFore.Alpha()) / 255.0f
                              : std::max({std::fabs(ub.m_rRed - Linear(m_pxFore.Red())),
                                          std::fabs(ub.m_rGreen - Linear(m_pxFore.Green())),
                                          std::fabs(ub.m_rBlue - Linear(m_pxFore.Blue()))});
    return ub;
}

int CUnMatteDlg::PrepareForShow(int, int, int64_t value)
{
    m_fUseLayerImage = 0;
    const int rc = PrepareCommonShow(value, 0);
    if (rc != kErrNone)
        return rc;
    // Only the second call restarts, so the preview starts once, with both colours in place.
    SetMatteColour(m_pxMatte, 0, 0);
    SetMatteColour(m_pxFore, 1, 1);
    return kErrNone;
}

int CUnMatteDlg::ProcessOK()
{
    SUnMatteAdjustInfo info;
    info.head = SRecordHead{m_nLayerIndex, kType};
    info.nMatte = m_pxMatte.m_nValue;
    return SendApply(kApplyID, &info, int32_t(sizeof info));
}

int CUnMatteDlg::ProcessDerivedPanelData(int id, const void* data, int64_t value, int set)
{
    if (uint32_t(id) != kApplyID || !set || !data || value != int64_t(sizeof(SUnMatteAdjustInfo)))
        return kErrNone;
    const auto* info = static_cast<const SUnMatteAdjustInfo*>(data);
    m_nLayerIndex = info->head.nLayerIndex;
    // The fore colour is left alone here, so the result also depends on what the pane holds when
    // the record arrives.
    m_pxMatte = CPixel(info->nMatte | 0xFF000000u);
    (void)ApplyFinalAdjustment();
    return kErrHandled;
}

void CUnMatteDlg::AddScriptFields(CAdjustmentScriptLine& line) const
{
    line.AddHex(u"MatteColour", m_pxMatte.m_nValue);
    line.AddHex(u"ForeColour", m_pxFore.m_nValue);
}

// An unreadable colour counts as 0 and the matte is still taken out: the
// matte always opaque, a fore colour without its alpha as none.
int CUnMatteDlg::ReadScriptFields(const CAdjustmentScriptLine& line)
{
    uint32_t matte = kWhite, fore = 0;
    if (line.ReadHex(u"MatteColour", matte) != kErrNone)
        matte = 0;
    if (line.ReadHex(u"ForeColour", fore) != kErrNone)
        fore = 0;
    SetMatteColour(CPixel(matte), 0, 0);
    // A value above 0xFFFFFF has a non-zero alpha byte: 0x00FF0000 counts as none, while
    // 0x01FF0000 is kept and then made opaque.
    SetMatteColour(CPixel(fore > 0xFFFFFFu ? fore : 0u), 1, 0);
    return kErrNone;
}

int CUnMatteDlg::DoAdjustment(CLayer* destination, CLayer* source, gCRect rect, int)
{
    if (!destination || !source)
        return kErrBadParam;
    if (!ClipToLayer(rect, *source))
        return kErrNone;
    // The tables are built on the heap once per call and shared by all spans; they go when the
    // function returns.
    const auto tables = std::unique_ptr<UnMatteRows::STables>(new (std::nothrow) UnMatteRows::STables);
    if (!tables)
        return kErrOutOfMemory;
    UnMatteRows::MakeTables(Separation(), CToolBase::m_gtGammaTable, *tables);
    return cellaccess::ForEachSpan(destination->m_Cells, source->m_Cells, rect,
                                   [&](const CPaintCell* from, CPaintCell* to, int32_t n, int32_t, int32_t) {
                                       UnMatteRows::UnMatteRow(from, to, n, *tables);
                                   });
}

// Writes the colour only on success. PickFromPreview relies on this to keep the last colour it
// read while the pointer is off the layer.
bool CUnMatteDlg::ColourUnder(gCPoint viewPoint, CPixel& colour) const
{
    gCPoint at;
    CLayer* layer = AdjustedPaintLayer();
    if (!layer || !PreviewToCanvas(viewPoint, at))
        return false;
    const CPaintCell* cell = cellaccess::At(layer->m_Cells, at.x, at.y, 0);
    if (!cell)
        return false;
    colour = CPixel(cell->m_nColour | 0xFF000000u);
    return true;
}

int CUnMatteDlg::PreviewPress(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    CAppBase* app = CAppBase::m_pApp;
    // Ctrl picks as Alt does: window managers take Alt-clicks for moving
    // windows.
    auto* pane = static_cast<CUnMatteDlg*>(user);
    // Without an application object the press counts as a drag, which also guarantees that app is
    // not null below.
    if (!app || !(app->IsAltKeyDown() || app->IsCtrlKeyDown())) {
        (void)pane->DragSourceArea(point);
        return kErrNone;
    }
    // The window reports any answer but 0 from a widget's handler as an error.
    (void)pane->PickFromPreview(point, app->IsShiftKeyDown());
    return kErrNone;
}

// Follows the pointer until the button is released. While it moves, only the sampler row changes;
// SetMatteColour runs once at the end, so the adjustment is not restarted for every position. If
// no position gave a colour, the old one stays.
int CUnMatteDlg::PickFromPreview(gCPoint viewPoint, int fore)
{
    const int32_t sampler = fore ? kForeSampler : kMatteSampler;
    CPixel colour;
    bool read = ColourUnder(viewPoint, colour);
    if (read)
        ShowSamplerColour(sampler, colour);
    CAppBase* app = CAppBase::m_pApp;
    CImWidget* view = PreviewView();
    CBackdrop* backdrop = view ? view->Backdrop() : nullptr;
    // The result is remembered because EndModal may only answer a DoModal that succeeded.
    const bool modal = app && backdrop && backdrop->DoModal(view) == kErrNone;
    // The colour follows the pointer where the handled events put it.
    while (app && view && app->LButtonStillDown()) {
        // The cursor position is in desktop coordinates and has to be made local to the view
        // before it can be looked up.
        gCPoint at = app->EventCursorLoc();
        view->DesktopToLocal(at);
        if (ColourUnder(at, colour)) {
            read = true;
            ShowSamplerColour(sampler, colour);
        }
        (void)app->LoopHeart(1);
    }
    if (modal)
        (void)backdrop->EndModal();
    if (read)
        SetMatteColour(colour, fore, 1);
    return kErrNone;
}
