#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <vector>

class CPV2Reference;
class CPV3Control;
class CPV3ScrollBar;

// The references pane: the active painting's reference windows as a
// scrolling column of thumbnails, each with its name, a switch that shows
// or hides its window and a button naming its kind that opens its menu,
// under the Load Reference Image, Add Scrap and Add View buttons. A click
// on a thumbnail brings its window to the front.
class CPV3RefsPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 124200;
    enum EWidget : uint32_t {
        kListHolder = 124209,
        kListContent = 124210,
        kEntry = 124212,
        kThumbnail = 124213,
        kEntryName = 124214,
        kVisibilitySwitch = 124216,
        kKindButton = 124217,
        kLoadButton = 124221,
        kScrapButton = 124222,
        kViewButton = 124223,
        kScrollBar = 124225,
    };
    static constexpr uint32_t kCmdLoadReferenceImage = 3001000014u, kCmdAddScrap = 3001000018u,
                              kCmdAddView = 3001000019u;
    static constexpr uint32_t kStrLoad = 124221u, kStrShow = 124226u, kStrHide = 124227u, kStrAddScrap = 124222u,
                              kStrAddView = 124223u;
    // The kind buttons' captions: picture, scrap, view.
    static constexpr uint32_t kStrKind = 124233u;
    enum EData : int {
        kDataChanged = int(0xFF0010C4),
        kDataAdded = int(0xFF0010C6),
        kDataVisibility = int(0xFF0010C7),
        kDataListChanged = int(0xFF0010CC),
        kDataPaintingShown = int(0xFF000002),
    };

    CPV3RefsPane();

    // Lists the active painting's windows again. 0.
    int UpdateListContents(int redraw);
    // The entries listed now, first to last.
    size_t EntryCount() const { return m_aEntries.size(); }

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;

private:
    float AddEntry(CPV2Reference& window, float y);
    int UpdateThumbnail(CPV2Reference& window);
    void UpdateVisibilityCaption(CPV2Reference& window);
    CWidget* EntryFor(const CPV2Reference* window) const;
    static CPV2Reference* WindowOf(CWidget* widget);

    CWidget* m_pListHolder = nullptr;
    CWidget* m_pListContent = nullptr;
    CPV3ScrollBar* m_pScrollBar = nullptr;
    std::vector<CWidget*> m_aEntries;
    std::vector<CPV3Control*> m_aEntryButtons;
};
