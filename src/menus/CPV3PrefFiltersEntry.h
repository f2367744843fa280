#pragma once
#include "base/gCFolderRef.h"
#include "menus/CPV3PreferenceEntry.h"
#include <memory>
#include <vector>

class CPV3ScrollBar;

// The folders the filter plug-in host searches besides its own: a list
// with a remove button on each row, an add button that asks for a folder
// and an options menu. The list is edited here and handed to the host only
// when the preferences are confirmed, and only when it changed; as the host
// reads its folders at start, a change asks for a restart. A folder that
// other users could change is added only after the user has been warned.
class CPV3PrefFiltersEntry : public CPV3PreferenceEntry {
public:
    static constexpr int32_t kEntryID = 126030;
    enum EWidget : uint32_t {
        kDescription = 126031,
        kAddButton = 126032,
        kOptionsButton = 126033,
        kBelowDescription = 126034,
        kListFrame = 126035,
        kList = 126036,
        kScrollBar = 126037,
        kRow = 126040,
        kRowLabel = 126041,
        kRowRemove = 126042,
    };
    enum EData : int {
        kDataFolderCount = int(0xFF0010E1),
        kDataFolderAt = int(0xFF0010E2),
        kDataAddFolder = int(0xFF0010E3),
        kDataRemoveFolder = int(0xFF0010E4),
    };
    static constexpr uint32_t kStrDuplicate = 3000000236u, kStrChooseFailed = 3000000241u,
                              kStrOpenFolderTitle = 126038u, kStrOpenFolderText = 126039u;
    static constexpr uint32_t kAddCaption = 130057u, kOptionsCaption = 130050u;
    static constexpr int32_t kOptionsMenu = 100037;
    static constexpr int32_t kOpenFolderQuestion = int32_t(kStrOpenFolderTitle);

    CPV3PrefFiltersEntry();
    ~CPV3PrefFiltersEntry() override;

    // 24 without the description, a button, the list or its scroll bar.
    int LocalSetup(int light) override;
    int PrepareForShow() override;
    int ApplyChanges() override;
    int HandleLocalButton(CPV2Control* control, int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int UpdateLocalPanelStyle(CPixel colour) override;
    int UpdateFilterList(int redraw);
    int PositionListContents(int redraw);
    // The first folder with the path, compared without regard to case; -1 for none.
    int IndexForFolderReference(const gCString& path) const;
    // A chosen folder joins the list: 18 when it is listed already; a folder
    // others may change waits for the user's answer to a warning.
    int AddFolder(const gCFolderRef& folder);
    const std::vector<std::unique_ptr<gCFolderRef>>& Folders() const { return m_aFolders; }

private:
    // A row with its remove button, added to the list; null when it cannot be made.
    CWidget* NewRow();
    void RemoveRowFolder(CWidget* row);

    CPV3ScrollBar* m_pScrollBar = nullptr; // the entry's control list owns it
    CWidget* m_pListFrame = nullptr;
    CWidget* m_pList = nullptr;
    std::vector<std::unique_ptr<gCFolderRef>> m_aFolders;
    // The folder waiting for the user's answer to the warning.
    std::unique_ptr<gCFolderRef> m_pPending;
};
