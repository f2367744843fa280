// A pane's look: the interface colour and the lighting style passed to its
// frame and controls, the root's colour for its placement, its drop shadow
// and its interface scale.
#include "ui/CPV5Pane.h"
#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "documents/CRedrawHold.h"
#include "text/CRichTextWidget.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5Label.h"
#include "widgets/CBackdrop.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidgetEffectShadow.h"
#include <memory>

namespace {

// Used for panes without a window of their own; for the others SetTrevikShadowForRoot leaves the
// opacity as it is.
constexpr int32_t kShadowOpacity = 90;

bool IsDark(int mode)
{
    return mode != 0;
}

// A rich-text widget takes a colour for all its text through a whole selection.
void RecolourRichText(CRichTextWidget& text, int mode)
{
    text.SelectText(0);
    text.SetSelectedColour(CPixel(IsDark(mode) ? 0xFFFFFFFFu : 0xFF000000u), 0);
    text.UnselectText(0);
}

} // namespace

int CPV5Pane::UpdatePanelStyle(CPixel colour, int redraw)
{
    CBackdrop* backdrop = m_pRoot ? m_pRoot->Backdrop() : nullptr;
    {
        // The hold ends with this inner block, before the backdrop is invalidated as a whole; the
        // controls are updated with redraw 0.
        CRedrawHold hold(backdrop);
        if (LocalUpdatePanelStyle(colour) != kErrCompleted)
            for (const auto& control : m_aControls)
                control->UpdateCustomColourItems(colour, 0);
    }
    if (redraw && backdrop)
        backdrop->InvalidateTotal(1);
    return kErrNone;
}

int CPV5Pane::UpdatePanelForUILightingModeChange(int mode, int redraw)
{
    if (m_nLightingMode == mode)
        return kErrNone;
    // Stored before the hook and the recolouring, because RootColourForDockState reads it. Show
    // comes through here each time, and an unchanged mode has already returned above.
    m_nLightingMode = mode;
    CBackdrop* backdrop = m_pRoot ? m_pRoot->Backdrop() : nullptr;
    {
        CRedrawHold hold(backdrop);
        // A local answer of kErrCompleted stands for the whole change: the controls, the frame and
        // the redraw below are skipped.
        if (LocalUpdatePanelForUILightingModeChange(mode) == kErrCompleted)
            return kErrNone;
        for (const auto& control : m_aControls)
            control->UpdateControlForLightingStyle(mode, 0);
        auto* shape = m_fFramed && !m_fLocalRoot ? dynamic_cast<CRoRectWidget*>(m_pRoot) : nullptr;
        if (shape) {
            shape->SetBorderColour(CPixel(IsDark(mode) ? 0xFF404040u : 0xFFF2F2F2u), 0, 0);
            shape->SetClientColour(RootColourForDockState(IsDocked()), 1, 0);
        }
        // A title-bar item is tinted through its first child, and just when that child has the
        // mkwg type; separators and items without children are passed over. A null title bar ends
        // the loop at once.
        for (int i = 0; m_pTitlebar && i < m_pTitlebar->ChildCount(); ++i) {
            CWidget* item = m_pTitlebar->Child(i);
            if (item->ResourceID() != uint32_t(kSeparatorID) && item->ChildCount() > 0 &&
                item->Child(0)->TypeID() == gFourCC("mkwg"))
                CPV2Control::TintForStyle(item->Child(0), IsDark(mode) ? 1 : 0);
        }
        for (int i = 0; i < m_aStyledWidgets.GetSize(); ++i) {
            CWidget* widget = m_aStyledWidgets[i];
            // Both kinds of text widget get their colours in their own way; a widget that is
            // neither is tinted.
            if (widget->TypeID() == gFourCC("txwg"))
                CPV5Label::UpdateForLightingMode(static_cast<CTxWidget*>(widget), IsDark(mode) ? 1 : 0, 0);
            else if (auto* rich = dynamic_cast<CRichTextWidget*>(widget))
                RecolourRichText(*rich, mode);
            else
                CPV2Control::TintForStyle(widget, IsDark(mode) ? 1 : 0);
        }
    }
    if (redraw && backdrop)
        backdrop->InvalidateTotal(1);
    return kErrNone;
}

// Floating roots keep an alpha of 254, which the palette window's shadow needs.
CPixel CPV5Pane::RootColourForDockState(int docked) const
{
    const bool dark = IsDark(m_nLightingMode);
    // A docked root is opaque: in dark mode 0xFF303030, against 0xFE303030 when floating.
    if (docked)
        return CPixel(dark ? 0xFF303030u : 0xFFFFFFFFu);
    return CPixel(dark ? 0xFE303030u : 0xFEFFFFFFu);
}

int CPV5Pane::ResetAnimations()
{
    CRedrawHold hold(m_pRoot ? m_pRoot->Backdrop() : nullptr);
    if (LocalResetAnimations() != kErrCompleted)
        for (const auto& control : m_aControls)
            control->ResetAnimations();
    return kErrNone;
}

void CPV5Pane::SetUIScale(float scale)
{
    if (scale == m_rUIScale)
        return;
    m_rUIScale = scale;
    // The scale is remembered even without a root. The root's own scale is compared separately, so
    // a root that already has it is left alone.
    if (m_pRoot && m_pRoot->UIScale() != scale)
        m_pRoot->SetUIScale(scale);
}

int CPV5Pane::SetTrevikShadowForRoot(int on, int redraw)
{
    if (!m_pRoot)
        return kErrNone;
    const bool wanted = m_fShadow && on;
    auto* shadow = dynamic_cast<CWidgetEffectShadow*>(m_pRoot->EffectUnder(0));
    // Switching off makes no shadow and removes none: an existing one stays on the root at opacity
    // 0, where a later call finds it again.
    if (!shadow && !wanted)
        return kErrNone;
    if (!shadow) {
        auto made = std::make_unique<CWidgetEffectShadow>();
        if (m_pRoot->AddEffectU(made.get(), 0, 0) != kErrNone)
            return kErrCreateObject;
        // The pointer is released after AddEffectU has succeeded and the root has the shadow; on
        // failure the unique_ptr deletes it.
        shadow = made.release();
    }
    shadow->ShadowRadius(3.0f, 0);
    shadow->ShadowOffset(gCPoint{1, 1}, 0);
    if (!wanted)
        shadow->SetOpacity(0, 0);
    else if (!m_pPaletteWindow)
        shadow->SetOpacity(kShadowOpacity, 0);
    m_pRoot->EffectChanged(shadow, redraw);
    return kErrNone;
}
