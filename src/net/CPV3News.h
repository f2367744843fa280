#pragma once
#include "base/CTimer.h"
#include "base/gCString.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV5BorderlessButton;
class CTxWidget;
struct CPV3NewsBundle;

// The news pane: while the version and news check runs it shows a waiting
// row whose light runs back and forth; then whether a newer version exists
// (with a button that opens the download page), the running version and
// the news items. An item may carry a link (only https: addresses are
// opened) or one of a few harmless commands, run after the pane has gone.
class CPV3News : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 128100;
    enum EWidget : uint32_t {
        kMemberAreaButton = 128103, kWaitingText = 128112, kWaitingIndicator = 128114,
        kVersionText = 128136, kVersionStatus = 128137, kDownloadButton = 128138, kNewsList = 128141,
        kNewsItem = 128150, kNewsMarker = 128151, kNewsItemText = 128153,
    };
    // Backbone data: start the check; abort it. UI data: its result
    // (value: the bundle's address) and its failure (value: a text id).
    static constexpr int kDataCheckVersion = int(0xFF001171), kDataAbortCheck = int(0xFF001172),
                         kDataNewsBundle = int(0xFF001173), kDataCheckFailed = int(0xFF001174);
    static constexpr uint32_t kStrBuildLabel = 100, kStrRunningVersion = 128136, kStrChecking = 128112,
                              kStrTitle = 128100, kStrNewerVersion = 0xB2D060FEu, kStrUpToDate = 0xB2D060FFu,
                              kStrDownloadCaption = 0xB2D06101u, kStrVersionNotShown = 0xB2D06102u,
                              kStrNoResult = 0xB2D06103u, kStrDownloadPage = 0xB2D05E0Bu,
                              kStrPageFailed = 0xB2D05F05u, kStrLinkFailed = 0xB2D05F0Bu;
    static constexpr uint32_t kStepMs = 250;
    static constexpr int kIndicatorLights = 7;

    // One news item as the service wrote it: "{key=value;…} text" or text alone.
    struct SNewsItem {
        uint32_t nTextColour = 0xFF000000;
        uint32_t nBackColour = 0xFFFFFFFF;
        gCString sLink;
        gCString sCommand;
        gCString sText;
        bool fMarker = false;
    };

    CPV3News();
    ~CPV3News() override;

    // The items of a news text ('_' between items); those without text are
    // left out. Colours that do not read fall back to the lighting mode's.
    static std::vector<SNewsItem> ParseNewsItems(const gCString& news, int lightingMode);
    // "RGB-r,g,b" (alpha kept) or "GREY-v"/"GRAY-v": 0, or 6 with the colour unchanged.
    static int ParseColour(const gCString& text, uint32_t& colour);
    // The commands a news item may run.
    static bool CommandAllowed(uint32_t command);

    int32_t UIState() const { return m_nUIState; }
    int ItemCount() const { return int(m_aItemWidgets.size()); }
    CWidget* ItemWidget(int i) const { return m_aItemWidgets[size_t(i)]; }
    const std::vector<gCString>& ItemLinks() const { return m_aItemURLs; }
    int SetUIState(int32_t state, const CPV3NewsBundle* bundle, int redraw);
    int ClickItem(int i);

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int DoPostHideOperations(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;

private:
    int HandleVersionData(const CPV3NewsBundle& bundle);
    int HandleNewsData(const CPV3NewsBundle& bundle);
    void ClearNewsList();
    int AddNewsItem(const SNewsItem& item, int& y);
    int ReportNewsCheckError(uint32_t textID);
    int OpenItem(CWidget* text);
    static int WaitHeart(void* user, CWidget* widget);
    int StepIndicator();

    std::vector<std::unique_ptr<CPV5BorderlessButton>> m_aItemButtons;
    std::vector<CWidget*> m_aItemWidgets;
    std::vector<gCString> m_aItemURLs;
    std::vector<CWidget*> m_aWaiting;
    std::vector<CWidget*> m_aResult;
    int32_t m_nUIState = -1;
    CWidget* m_pNewsList = nullptr;
    CWidget* m_pIndicator = nullptr;
    CTxWidget* m_pStatus = nullptr;
    CTimer m_cTimer;
    int m_nLit = 0;
    int m_nDirection = 0;
};
