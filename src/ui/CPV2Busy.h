#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>

class CTxWidget;

// The busy pane: while a long operation of the busy kind runs, a title and
// a row of dots in which one lit dot runs back and forth, a step at each of
// the reporter's updates. It hears the reporter's messages as a message
// target of the application, lives from start-up to the end, and swallows
// every key while it is up. The dots widget keeps the animation in its
// user data: word 0 the lit dot, word 1 its colour, word 2 the direction.
class CPV2Busy : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 106000;
    enum EWidget : int32_t { kLabel = 106001, kDots = 106002, kRootWidthChild = 200010 };
    enum EWord : int { kWordLit = 0, kWordColour = 1, kWordDirection = 2 };
    static constexpr int kPumps = 100;

    CPV2Busy();
    ~CPV2Busy() override;

    int Message(uint32_t id, void* data, uint64_t value) override;
    // The lit dot, then the next one: 0 1 2 … last … 1 0 1 …
    void AdvanceDots();
    CWidget* Dots() const { return m_pDots; }
    CTxWidget* Label() const;

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) override;
    int LocalResetAnimations() override;
    int LocalUpdatePanelForUILightingModeChange(int mode) override;

private:
    void LightDot(int32_t lit);

    CWidget* m_pLabel = nullptr; // children of the content
    CWidget* m_pDots = nullptr;
};
