// The spray variant panel's grid as the tool has it, and the overlay that
// names the cell under the pointer.
#include "panels/CPV3SprayVariantPanel.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "stickers/CStickerGun.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV5Label.h"
#include "ui/CommandSupport.h"
#include "widgets/CBackdrop.h"
#include "widgets/CCoWidget.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>
#include <cmath>

namespace {

using Pip = CPV3SprayVariantPanel::CPipControl;

int32_t RoundHalfAway(float v)
{
    return int32_t(v < 0 ? v - 0.5f : v + 0.5f);
}

// The grid also holds widgets that are not pips. The resource id sorts those out before user
// object slot 1 is taken as the pip's control.
Pip* PipOf(CWidget* widget)
{
    return widget && widget->ResourceID() == CPV3SprayVariantPanel::kPip ? dynamic_cast<Pip*>(widget->GetUserObject(1))
                                                                        : nullptr;
}

// A label is a box whose first child is its text; a box without children gives null.
CTxWidget* TextOfLabel(CWidget* label)
{
    return label && label->ChildCount() > 0 ? dynamic_cast<CTxWidget*>(label->Child(0)) : nullptr;
}

} // namespace

CToolBase* CPV3SprayVariantPanel::CurrentTool() const
{
    // Starts as null so that a request that fills in nothing ends as "no tool".
    CBackboneTool* tool = nullptr;
    (void)GetBackboneData(kDataCurrentTool, &tool, int64_t(sizeof tool));
    return dynamic_cast<CToolBase*>(tool);
}

int CPV3SprayVariantPanel::Refresh(int redraw)
{
    // The tool's type is asked for afresh, so any tool but the sticker spray leads to the notice.
    return SetControls(commands::GetInt(kDataToolType) == kStickerSpray ? CurrentTool() : nullptr, redraw);
}

int CPV3SprayVariantPanel::SetControls(CToolBase* tool, int redraw)
{
    if (!m_pGrid)
        return kErrResourceNotFound;
    const int on = tool ? 1 : 0;
    // The grid's parts and the notice are switched in opposite directions, all without drawing, so
    // that the one redraw at the end shows the finished state.
    for (CWidget* part : {m_pGrid, m_pGridFrame, m_pRowCaptions, m_pColumnCaptions, Content()->FindByID(kOptionsButton)})
        if (part)
            (void)part->SetVisibility(on, 0);
    if (CWidget* notice = Content()->FindByID(kNotice))
        (void)notice->SetVisibility(on ? 0 : 1, 0);
    auto* spray = dynamic_cast<CStickerGun*>(tool);
    // Without a tool the pips are left as they were, since the grid is hidden; the next call with
    // a tool fills them again.
    for (int32_t i = 0; tool && i < m_pGrid->ChildCount(); ++i) {
        Pip* pip = PipOf(m_pGrid->Child(i));
        if (!pip)
            continue;
        if (spray && tool->Type() == kStickerSpray)
            pip->SetValue(spray->GetVariantTestAmount(pip->m_nRow, pip->m_nColumn), 0);
        else
            pip->SetEmptyDent(0);
        (void)pip->SetActive(spray ? 1 : 0, 1, 0);
    }
    if (redraw)
        Content()->PassRedraw();
    return kErrNone;
}

CPV3SprayVariantPanel::CPipControl* CPV3SprayVariantPanel::PipAt(int32_t row, int32_t column) const
{
    for (int32_t i = 0; m_pGrid && i < m_pGrid->ChildCount(); ++i)
        if (Pip* pip = PipOf(m_pGrid->Child(i)); pip && pip->m_nRow == row && pip->m_nColumn == column)
            return pip;
    return nullptr;
}

int CPV3SprayVariantPanel::SetSingleControl(float amount, int32_t row, int32_t column, int redraw)
{
    if (!m_pGrid)
        return kErrResourceNotFound;
    // Without a pip for the cell the dial step is skipped, but the overlay is still asked to move
    // there.
    if (Pip* pip = PipAt(row, column)) {
        pip->SetValue(std::clamp(amount, -1.0f, 1.0f), 0);
        (void)pip->SetActive(1, 1, 0);
    }
    (void)BoostOverlay(row, column);
    if (redraw)
        m_pGrid->PassRedraw();
    return kErrNone;
}

// --- The overlay ----------------------------------------------------------------

int CPV3SprayVariantPanel::GridHeart(void* user, CWidget*)
{
    return static_cast<CPV3SprayVariantPanel*>(user)->DoGridHeart();
}

int CPV3SprayVariantPanel::DoGridHeart()
{
    // A pane's backdrop keeps no rollover of its own: ask what lies under the pointer.
    CBackdrop* backdrop = m_pGrid ? m_pGrid->Backdrop() : nullptr;
    // While the pointer rests on a pip, each beat restarts the fade at full strength. Once it
    // leaves, the restarts stop and the fade runs out. This must come before the opacity is read
    // below, so that a new boost counts at once.
    if (Pip* pip = backdrop ? PipOf(backdrop->WidgetUnderCursor()) : nullptr)
        (void)BoostOverlay(pip->m_nRow, pip->m_nColumn);
    if (!m_pOverlay)
        return kErrNone;
    // Anything under 0.5 rounds to 0 and hides the overlay altogether.
    const auto opacity = uint32_t(std::clamp(RoundHalfAway(m_OverlayFade.Now()), 0, 255));
    (void)m_pOverlay->SetVisibility(opacity >= 1 ? 1 : 0, 1);
    if (opacity != m_pOverlay->Opacity())
        (void)m_pOverlay->SetOpacity(opacity, 1);
    return kErrNone;
}

// 255 in steps of 12.75 takes 20 steps of 40 ms, so the overlay is gone about 0.8 seconds after
// the last restart.
void CPV3SprayVariantPanel::RestartFade()
{
    m_OverlayFade.m_rMsPerStep = kFadeStepMs;
    m_OverlayFade.m_rStepSize = kFadeStep;
    m_OverlayFade.Aim(255, 0);
}

int CPV3SprayVariantPanel::BoostOverlay(int32_t row, int32_t column)
{
    if (!m_pGrid || !m_pOverlay || !m_pGridFrame)
        return kErrNone;
    if (!m_pRowList || !m_pColumnList)
        return kErrOutOfMemory;
    const int32_t aw = m_pGridFrame->UIWidth() - 4, ah = m_pGridFrame->UIHeight() - 4;
    const int32_t columnStep = aw / (m_pColumnList->GetCount() + 1), rowStep = ah / (m_pRowList->GetCount() + 1);
    // Cells stand one unit apart, hence the + 1. With cells 20 wide, column 2 starts at 42 and has
    // its centre at 52.
    gCPoint centre{column * (m_nCellWidth + 1) + m_nCellWidth / 2, row * (m_nCellHeight + 1) + m_nCellHeight / 2};
    const int32_t gridX = centre.x;
    // The overlay is placed in the frame's parent, so the centre is converted; gridX keeps the
    // value inside the grid for choosing the side.
    m_pGridFrame->UILocalToParent(centre);
    const int32_t W = m_pOverlay->UIWidth(), H = m_pOverlay->UIHeight();
    m_pOverlay->Positioner().m_rX = float(centre.x - W / 2 + 1);
    m_pOverlay->Positioner().m_rY = float(centre.y - H / 2 + 1);
    (void)m_pOverlay->RecalcSizePosition(0);
    // Near the left edge the labels go to the right of the cell (0), near the right edge to the
    // left (1). In between the side stays as it was, so the labels do not flip back and forth:
    // with aw at 300, they change at 99 and below or at 201 and above.
    if (gridX <= 99 && m_nLabelSide == 1)
        m_nLabelSide = 0;
    else if (gridX > aw - 100 && m_nLabelSide == 0)
        m_nLabelSide = 1;
    // The amount is read back rather than passed in, so the label shows what the tool holds.
    SAmount amount{row, column, 0, 0};
    (void)ReadAmount(amount);
    const gCString value = gCString((long long)RoundHalfAway(amount.rAmount * 100.0f)) + TextOf(u"%");
    (void)SetRoRectText(kRowLabel, m_pRowList->GetTextByIndex(row), columnStep / 2, 0);
    (void)SetRoRectText(kColumnLabel, m_pColumnList->GetTextByIndex(column), columnStep / 2, -3 * rowStep / 2);
    (void)SetRoRectText(kValueLabel, value, columnStep / 2, 3 * rowStep / 2);
    // The fade and the widget's opacity are both set to full, so the overlay shows at once without
    // waiting for the next beat.
    RestartFade();
    (void)m_pOverlay->SetVisibility(1, 0);
    (void)m_pOverlay->SetOpacity(255, 0);
    m_pOverlay->PassRedraw();
    return kErrNone;
}

int CPV3SprayVariantPanel::SetRoRectText(uint32_t id, const gCString& text, int32_t xOffset, int32_t yOffset)
{
    auto* label = m_pOverlay ? dynamic_cast<CRoRectWidget*>(m_pOverlay->FindByID(id)) : nullptr;
    CTxWidget* shown = TextOfLabel(label);
    if (!shown)
        return kErrResourceNotFound;
    // This runs on every beat while a pip is under the pointer, so an unchanged text is not set
    // again. A failure leaves the box where it was.
    if (shown->String() != text)
        if (const int rc = shown->SetText(text, 1, 1))
            return rc;
    // The 14 is a margin of 7 on either side; the text is moved to x 7 below. A text 30 wide gets
    // a box of 44.
    label->Positioner().m_rWidth = float(shown->UIWidth() + 14);
    const int32_t W = m_pOverlay->UIWidth(), H = m_pOverlay->UIHeight();
    const auto h = int32_t(label->Positioner().m_rHeight), w = int32_t(label->Positioner().m_rWidth);
    // On side 1 the box ends xOffset + 6 left of the middle, on side 0 it starts that far right of
    // it. With the middle at 100, an offset of 10 and a width of 44, x is 40 or 116.
    const int32_t x = m_nLabelSide == 1 ? W / 2 - xOffset - w - 6 : W / 2 + xOffset + 6;
    int32_t y = H / 2 + yOffset - h / 2;
    // The value is centred on the cell, with the column and then the row stacked above it, 4
    // apart. For a height of 20 the tops lie 10, 34 and 58 above the middle.
    if (id == kValueLabel)
        y = H / 2 - h / 2;
    else if (id == kColumnLabel)
        y = H / 2 - RoundHalfAway(1.5f * float(h) + 4);
    else if (id == kRowLabel)
        y = H / 2 - RoundHalfAway(2.5f * float(h) + 8);
    label->Positioner().m_rX = float(x);
    label->Positioner().m_rY = float(y);
    if (CWidget* inside = label->Child(0)) {
        inside->Positioner().m_rX = 7;
        (void)inside->RecalcSizePosition(0);
    }
    return label->RecalcSizePosition(0);
}

gCString CPV3SprayVariantPanel::LabelText(uint32_t label) const
{
    CTxWidget* text = m_pOverlay ? TextOfLabel(m_pOverlay->FindByID(label)) : nullptr;
    return text ? text->String() : gCString();
}

// --- Lighting -------------------------------------------------------------------

int CPV3SprayVariantPanel::LocalUpdatePanelForUILightingModeChange(int mode)
{
    const CPixel cell(mode ? 0xFF303030u : 0xFFFFFFFFu);
    // Mask widgets are passed over so that the cell colour goes to the plain colour widgets alone.
    for (int32_t i = 0; m_pGrid && i < m_pGrid->ChildCount(); ++i)
        if (auto* colour = dynamic_cast<CCoWidget*>(m_pGrid->Child(i)); colour && !dynamic_cast<CMaskWidget*>(colour))
            colour->SetClientColour(cell, 0);
    for (const auto* buttons : {&m_aRowButtons, &m_aColumnButtons})
        for (CPV5BorderlessButton* button : *buttons)
            if (button)
                (void)CPV5Label::UpdateForLightingMode(dynamic_cast<CTxWidget*>(button->Widget()), mode, 0);
    for (int32_t i = 0; m_pOverlay && i < m_pOverlay->ChildCount(); ++i) {
        auto* box = dynamic_cast<CRoRectWidget*>(m_pOverlay->Child(i));
        if (!box)
            continue;
        // The ring has a border to recolour and no text, so it is done before the label steps.
        if (box->ResourceID() == kRing) {
            box->SetBorderColour(CPixel(mode ? 0xFFD0D0D0u : 0xFF343434u), 1, 0);
            continue;
        }
        (void)box->SetClientColour(CPixel(mode ? 0xFFFFFFFFu : 0xFF000000u), 1, 0);
        // Box and text take opposite colours, white with black text when the mode is set and black
        // with white text otherwise, so both must change together to stay readable.
        if (CTxWidget* text = TextOfLabel(box))
            text->SetClientColour(CPixel(mode ? 0xFF000000u : 0xFFFFFFFFu), 0);
    }
    return kErrNone;
}
