// A row of the documents panel: the painting's name, a close button with
// its glyph, a background and the highlight of the active painting; its
// look for the lighting mode and the panel colour.
#include "ui/CPV5DocumentsPane.h"
#include "base/ErrorCodes.h"
#include "app/AppStrings.h"
#include "raster/CLayerMix.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5Label.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include <memory>

namespace {

// The row's size and parts, in interface units.
constexpr int kRowHeight = 24;
constexpr int kMargin = 6;
constexpr int kCloseSide = 16;
constexpr float kNameSize = 13.0f;
// The panel's content, its scroll bar, and its gap to the main window's edges.
constexpr int kListWidth = 240, kListHeight = 250, kScrollBarWidth = 10, kEdgeGap = 8;

std::unique_ptr<CWidget> NewContainer(uint32_t id, float scale)
{
    auto widget = std::make_unique<CWidget>();
    widget->SetResourceID(id);
    widget->SetVisibility(1, 0);
    widget->SetUIScale(scale, 0);
    return widget;
}

std::unique_ptr<CWidgetEffectGradient> NewFill(CPixel colour, int32_t mode, int32_t opacity)
{
    auto fill = std::make_unique<CWidgetEffectGradient>();
    fill->Gradient().SetColourAtIndex(0, colour);
    fill->Gradient().SetColourAtIndex(1, colour);
    fill->SetBlendMode(mode, 0);
    fill->SetOpacity(opacity, 0);
    return fill;
}

CTxWidget* NewText(uint32_t id, const gCString& text, float scale)
{
    auto label = std::make_unique<CTxWidget>();
    label->SetResourceID(id);
    label->SetVisibility(1, 0);
    label->SetUIScale(scale, 0);
    label->SetAutoSizeImage(0);
    label->SetFontPointHeight(kNameSize, 0, 0);
    label->SetCentreSingleLineVertically(1, 0, 0);
    if (label->SetText(text, 0, 0) != kErrNone)
        return nullptr;
    return label.release();
}

void PassRowClick(void* user, CWidget* widget)
{
    static_cast<CPV5DocumentsPane*>(user)->RowButtonClicked(widget->ResourceID(), widget);
}

// A press takes the pointer, so that the release comes back to the same
// widget; a release over it is the click.
int OnButtonDown(void*, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    // The window reports any answer but 0 from a widget's handler as an error.
    return kErrNone;
}

int OnButtonUp(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    if (point.x >= 0 && point.y >= 0 && point.x < widget->Width() && point.y < widget->Height())
        PassRowClick(user, widget);
    return kErrNone;
}

} // namespace

// The list scrolls inside the clip, which fills the content but for the
// scroll bar at its right.
int CPV5DocumentsPane::BuildListWidgets(CWidget* content)
{
    SetContentSize(kListWidth, kListHeight, 0, 0);
    const float scale = content->UIScale() > 0 ? content->UIScale() : 1.0f;
    auto bar = NewContainer(kScrollBar, scale);
    bar->Positioner().m_fXFromRight = bar->Positioner().m_fXPlacesRight = 1;
    bar->Positioner().m_rWidth = float(kScrollBarWidth);
    bar->Positioner().m_fHeightFraction = 1;
    bar->Positioner().m_rHeight = 1.0f;
    auto clip = NewContainer(kClip, scale);
    clip->Positioner().m_fWidthLess = 1;
    clip->Positioner().m_rWidth = float(kScrollBarWidth);
    clip->Positioner().m_fHeightFraction = 1;
    clip->Positioner().m_rHeight = 1.0f;
    auto list = NewContainer(kList, scale);
    list->SetSize(Scaled(*content, kListWidth - kScrollBarWidth), 0, 0);
    if (clip->AddChild(list.release(), 0) != kErrNone || content->AddChild(clip.get(), 0) != kErrNone)
        return kErrCreateObject;
    clip.release()->RecalcSizePosition(0);
    if (content->AddChild(bar.get(), 0) != kErrNone)
        return kErrCreateObject;
    bar.release()->RecalcSizePosition(0);
    return kErrNone;
}

// The title bar's buttons take its right half: the title keeps to the left.
void CPV5DocumentsPane::TitleAtLeft()
{
    if (CTxWidget* title = TitleLabel())
        title->SetJustify(CTextRenderer::eJustifyLeft, 0, 0);
}

// Below the bar the interface keeps along the window's top, so that the
// bar's buttons and read-outs at its right end stay in reach.
void CPV5DocumentsPane::PlaceAtRightEdge()
{
    CWidget::SPositioner& place = m_pRoot->Positioner();
    place.m_fXFromRight = place.m_fXPlacesRight = 1;
    place.m_rX = float(kEdgeGap);
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    place.m_rY = float(kEdgeGap + (ui ? ui->CanvasTopRoom() : 0));
    m_pRoot->RecalcSizePosition(0);
}

CWidget* CPV5DocumentsPane::NewRow(const gCString& name) const
{
    const float scale = m_pList->UIScale() > 0 ? m_pList->UIScale() : 1.0f;
    auto row = std::make_unique<CCoWidget>();
    row->SetResourceID(kRow);
    row->SetVisibility(1, 0);
    row->SetUIScale(scale, 0);
    const int width = m_pList->Width() > 0 ? m_pList->Width() : Scaled(*m_pList, 200);
    row->SetSize(width, Scaled(*row, kRowHeight), 0);
    auto highlight = NewFill(m_pxPanelColour, CLayerMix::eColour, 0);
    CWidgetEffectGradient* shown = highlight.get();
    if (row->AddEffectB(NewFill(CPixel(0xFF808080), CLayerMix::eOver, 128).release(), 0, 0) != kErrNone ||
        row->AddEffectB(highlight.release(), 1, 0) != kErrNone)
        return nullptr;
    CPV3PushButton::UpdateButtonHighlightForColour(shown, m_pxPanelColour);
    CTxWidget* label = NewText(kRowName, name, scale);
    if (!label || row->AddChild(label, 0) != kErrNone)
        return nullptr;
    const int side = Scaled(*row, kCloseSide);
    label->SetPosition(Scaled(*row, kMargin), 0, 0);
    label->SetSize(width - side - 3 * Scaled(*row, kMargin), row->Height(), 0);
    auto close = std::make_unique<CWidget>();
    close->SetResourceID(kRowClose);
    close->SetVisibility(1, 0);
    close->SetSize(side, side, 0);
    close->SetPosition(width - side - Scaled(*row, kMargin), (row->Height() - side) / 2, 0);
    CTxWidget* glyph = NewText(0, TextOf(u"\u00D7"), scale);
    if (!glyph || close->AddChild(glyph, 0) != kErrNone)
        return nullptr;
    glyph->SetSize(side, side, 0);
    glyph->SetJustify(CTextRenderer::eJustifyCentre, 0, 0);
    if (row->AddChild(close.release(), 0) != kErrNone)
        return nullptr;
    return row.release();
}

int CPV5DocumentsPane::HookRowButtons(CWidget* row)
{
    for (uint32_t id : {kRowName, kRowClose}) {
        CWidget* button = row->FindByID(id);
        if (!button)
            return kErrCreateObject;
        button->EnableEvent(CWidget::kEventLeftButton, 1);
        button->SetButtonDownL(OnButtonDown, this);
        button->SetButtonUpL(OnButtonUp, this);
    }
    return kErrNone;
}

int CPV5DocumentsPane::UpdateListItemForLighting(CWidget* row, int mode)
{
    if (!row || row->ResourceID() != kRow)
        return kErrBadParam;
    const bool dark = mode != 0;
    if (auto* colour = dynamic_cast<CCoWidget*>(row))
        colour->SetClientColour(CPixel(dark ? 0xFF303030u : 0xFFFFFFFFu), 0);
    if (auto* label = dynamic_cast<CTxWidget*>(row->FindByID(kRowName)))
        CPV5Label::UpdateForLightingMode(label, mode, 0);
    CWidget* close = row->FindByID(kRowClose);
    if (auto* glyph = close && close->ChildCount() > 0 ? dynamic_cast<CMaskWidget*>(close->Child(0)) : nullptr)
        glyph->SetClientColour(CPixel(dark ? 0xFFFFFFFFu : 0xFF000000u), 0);
    if (CWidgetEffectBase* background = row->EffectBetween(0))
        background->SetOpacity(dark ? 40 : 128, 0);
    return kErrNone;
}

int CPV5DocumentsPane::LocalUpdatePanelForUILightingModeChange(int mode)
{
    m_nRowLighting = mode;
    for (CWidget* row : m_aRows)
        UpdateListItemForLighting(row, mode);
    return kErrNone;
}

int CPV5DocumentsPane::LocalUpdatePanelStyle(CPixel panelColour)
{
    m_pxPanelColour = panelColour;
    for (CWidget* row : m_aRows)
        CPV3PushButton::UpdateButtonHighlightForColour(dynamic_cast<CWidgetEffectGradient*>(row->EffectBetween(1)),
                                                       panelColour);
    return LayoutDocumentList(0);
}
