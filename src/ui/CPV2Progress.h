#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>

class CTxWidget;
class CWidgetEffectGradient;

// The progress pane: while a long operation of the bar kind runs, its title,
// a bar that fills from the left and the percentage done. It hears the
// reporter's messages as a message target of the application, lives from
// start-up to the end, and swallows every key while it is up.
class CPV2Progress : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 106500;
    enum EWidget : int32_t { kTitle = 106501, kPercent = 106502, kBar = 106505 };
    static constexpr uint32_t kStrPercent = 3000000273u;
    static constexpr int kPumps = 100, kMinWidth = 220;
    // An update's value is the position times this.
    static constexpr double kFullScale = 16777215.0;

    CPV2Progress();
    ~CPV2Progress() override;

    int Message(uint32_t id, void* data, uint64_t value) override;
    // Shows the fraction (clamped to 0..1); the same fraction again changes nothing. 0.
    int AdvanceProgress(float fraction, int redraw);
    float Progress() const { return m_rProgress; }
    CTxWidget* PercentLabel() const { return m_pPercentLabel; }
    CWidget* Bar() const { return m_pBar; }
    CWidgetEffectGradient* Fill() const;

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) override;
    int LocalUpdatePanelStyle(CPixel colour) override;

private:
    CTxWidget* m_pPercentLabel = nullptr; // children of the content
    CWidget* m_pBar = nullptr;
    float m_rProgress = -1.0f;
};
