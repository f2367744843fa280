#pragma once
#include "base/CTimer.h"
#include "base/gCString.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>

class CTxWidget;
class gCStringTable;

// The about box: the program's name and version in its title, five lines
// about it, a block of credits that scrolls slowly upwards (and can be
// dragged), a distributor's credit and logo when the program ships them, an
// OK button and a button that opens the program's web page. While it is up
// the main window's walking feet may play; one time in eight the box starts
// them itself, and closing it stops them.
class CPV3About : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 127500;
    enum EWidget : uint32_t {
        kOKButton = 127581,
        kWebButton = 127582,
        kBacking = 127590,
        kFirstLabel = 127592,
        kLastLabel = 127596,
        kCreditsClip = 127598,
        kCredits = 127599,
    };
    static constexpr uint32_t kStrTitle = 127500u, kStrVariant = 100u, kStrBuild = 150172u, kStrOK = 3000000016u,
                              kStrWebAddress = 3000000004u, kStrWebFailed = 3000000261u;
    static constexpr uint32_t kFirstCredit = 3000000454u, kLastCredit = 3000000465u, kSkippedCredit = 3000000462u,
                              kCreditAfterProvider = 3000000455u;
    static constexpr uint32_t kCmdFeet = 3001000246u;
    // The credits pause this long at the top, then move one unit each step.
    static constexpr uint32_t kPauseMillis = 5001, kStepMillis = 41;
    enum EScroll : int32_t { kPausing = 0, kScrollingOut = 1, kScrollingIn = 2 };
    // The distributor's files, beside the program's own.
    static constexpr const char16_t* kProviderStrings = u"provider.tsf";
    static constexpr const char16_t* kProviderResources = u":provider.trf";

    // The credits text: the strings in order, without the one left out and
    // those missing or marked "##", "_" as a line break; the provider's
    // credit (when there is one) after the second, ending in two breaks.
    static gCString CreditsText(const gCStringTable& strings, const gCString& providerCredit);
    // The pane's title: its name, the version and, when present, the build's texts.
    static gCString TitleText(const gCString& version);
    // A label's font size and how far it moves down: from 12 points, one
    // point less while wider than the room (at most 6 times, only from 10
    // points up); at 9 or 10 points 2 units down, at 11 or 12 one.
    struct SFit {
        float rPoints;
        int32_t nDown;
    };
    template <class Width>
    static SFit FitLabel(float points, float room, Width widthAt)
    {
        if (widthAt(points) <= room)
            return {points, 0};
        for (int i = 0; i < 6 && points >= 10 && widthAt(points) > room; ++i)
            points -= 1;
        const int32_t rounded = int32_t(points + 0.5f);
        return {points, rounded == 9 || rounded == 10 ? 2 : rounded == 11 || rounded == 12 ? 1 : 0};
    }
    // Whether one step of the feet's numbers (seeded from the clock) starts them.
    static bool FeetChosen(uint32_t w0, uint32_t w1);
    // Opens the web page: 0, or the code reported (only http and https
    // addresses are opened).
    static int OpenWebPage(const gCString& address);

    CPV3About();
    ~CPV3About() override;

    CTxWidget* Credits() const { return m_pCredits; }
    int32_t ScrollState() const { return m_nScrollState; }
    // One heartbeat of the credits.
    int AnimateCredits();

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;

private:
    int BuildLabels();
    int BuildCredits();
    void AddProviderLogo();
    int DragCredits();
    static gCString ProviderCredit();
    static int LocalAnimationHeart(void* user, CWidget* widget);

    std::unique_ptr<CTimer> m_pScrollTimer;
    int32_t m_nScrollState = kPausing;
    CTxWidget* m_pCredits = nullptr; // the content owns it
};
