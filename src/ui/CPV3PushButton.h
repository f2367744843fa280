#pragma once
#include "ui/CPV3Control.h"

class CTxWidget;

// A push button: a press on its widget tells the owner, and a release over
// the widget after a press on it is a click. The set-up value is the string
// id of its caption (0: the widget's id), shown by a label centred in it.
class CPV3PushButton : public CPV3Control {
public:
    static constexpr int kCaptionLabel = 1;

    int SetupRoot(CWidget* widget, gCCmdTarget* owner, int32_t id, int64_t setupValue) override;
    // The caption label (null when the string table has no text for it).
    CTxWidget* Caption() const { return m_pCaption; }
    // The string id of the caption.
    int64_t CaptionID() const { return m_nCaptionID; }

private:
    static int Down(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int Up(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    void AddCaption(CWidget* widget);

    CTxWidget* m_pCaption = nullptr; // owned by the widget
    int64_t m_nCaptionID = 0;
    bool m_fPressed = false;
};
