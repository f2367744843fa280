#pragma once
#include "base/CTimeStep.h"
#include "ui/CPV3Control.h"
#include <memory>

class CMaskWidget;
class CTxWidget;
class CWidgetEffectGradient;

// The standard button: a widget (a rounded rectangle that follows the
// lighting style) with a caption (descendant 130305) and an icon (130306),
// and a highlight (its over-effect 1, a gradient) that fades in while the
// pointer rests on it. A press is tracked until the left button comes up;
// released over the widget it runs the button's command, or else tells the
// owner of a click. The set-up data is 0 or the id of the caption's string
// and of the icon's image.
class CPV3PushButton : public CPV3Control {
public:
    static constexpr uint32_t kCaptionID = 130305, kIconID = 130306;
    // The highlight's opacity under the pointer; it fades 1 unit a millisecond.
    static constexpr float kHighlightOn = 180.0f;

    CPV3PushButton();
    explicit CPV3PushButton(int32_t type);
    ~CPV3PushButton() override;

    int LocalSetup(int64_t data) override;
    int ResetAnimations() override;
    int LockState(int lock, int apply, int redraw) override;
    int UnlockState() override;
    int SetActive(int active, int apply, int redraw) override;
    int Active() override;
    int UpdateCustomColourItems(CPixel colour, int redraw) override;
    void LocalSetCommandID(int32_t commandID, int redraw) override;
    int LocalUpdateControlForLightingStyle(int style) override;

    // The caption's text at 14 points, fitted down to 9.
    void SetText(const gCString& text, int redraw);
    gCString Text() const;
    // Shows the icon's frame when its image list has one of that index.
    void SetIcon(int32_t index, int redraw);
    // Colours a highlight for the interface colour: a grey Multiply for a
    // colour with lightness or saturation below 0.2, else the colour itself
    // in the Colour mode.
    static void UpdateButtonHighlightForColour(CWidgetEffectGradient* gradient, CPixel colour);
    // Both colours of the gradient: light grey in the Multiply mode, or the
    // colour itself in the Colour mode.
    static void ColourHighlight(CWidgetEffectGradient* gradient, CPixel colour, bool grey);
    // Gives a widget without a highlight of its own one between its face and
    // its children, in the interface colour, for the button bound to it
    // next: 0, or 24 when it cannot be added.
    static int AddHighlight(CWidget* widget);

    CTxWidget* Caption() const;
    CMaskWidget* Icon() const;
    CWidgetEffectGradient* Highlight() const { return m_pHighlight; }
    CTimeStep* Animation() const { return m_pAnimation.get(); }

    float m_rRestHighlight = 0.0f;
    float m_rLitHighlight = 180.0f;
    int32_t m_fStyled = 1;
    int32_t m_fTintFirstChild = 1;

    // The widget's handlers (user data: the button).
    static int PressLeft(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int PressRight(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int Heart(void* user, CWidget* widget);

protected:
    // A press with the left button: tracked, then a click or the command.
    int HandlePress(gCPoint point);
    int DoHeartbeat();

private:
    void SetupCaption(int64_t data);
    void SetupIcon(int64_t data);
    void ShowHighlight(int redraw);

    CWidgetEffectGradient* m_pHighlight = nullptr; // the widget's
    std::unique_ptr<CTimeStep> m_pAnimation;
};
