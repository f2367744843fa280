#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/gCString.h"
#include "ui/CPV5Pane.h"

class CPV3PackageFile;
class CPV3ScrollBar;
class CTxWidget;

// The pane that shows one resource package before and while it installs:
// its preview, name, author and comment, its groups and their files with a
// check mark each so that the user can leave files out, a progress line,
// and then the install log, which can be saved as a text file. Shown with
// the package file's reference; the package it reads dies with the pane.
class CPV3PackageInstaller : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 129000;
    enum EWidget : uint32_t {
        kProgressBlock = 129025,
        kProgressLabel = 129026,
        kListArea = 129030,
        kGroupItem = 129040,
        kItemLabel = 129041,
        kExpander = 129042,
        kGroupCheck = 129043,
        kGroupBand = 129044,
        kFileItem = 129050,
        kFileLabel = 129051,
        kFileCheck = 129052,
        kFileBand = 129053,
        kCheckMark = 129060,
        kDetailsArea = 129311,
    };
    // The user data of the install items.
    enum EUserData : int { kDataIsGroup = 0, kDataGroup = 1, kDataFile = 2, kDataCollapsed = 3, kDataChecked = 4 };
    enum EState : int32_t { kStateMade = -1, kStateChoosing = 0, kStateInstalling = 1, kStateComplete = 2 };
    static constexpr uint32_t kStrNoLogLocation = 3000000587u, kStrLogNotSaved = 3000000602u,
                              kStrChosen = 3000000570u, kStrInstalling = 3000000571u, kStrComplete = 3000000573u,
                              kStrSaveLog = 3000000574u, kStrLogGroup = 3000000576u, kStrLogFile = 3000000577u,
                              kStrNotRead = 3000000578u, kStrDone = 3000000590u, kStrNewer = 3000000804u,
                              kStrInstall = 3000000568u, kStrCancel = 3000000015u;
    static constexpr uint32_t kLogLocation = 0xFF004116u;

    CPV3PackageInstaller();
    ~CPV3PackageInstaller() override;

    int UpdateListContents(int redraw);
    int UpdateProgressItem(int redraw);
    // Stacks the visible items (and then the log lines) from the item at start on.
    int PositionListContents(int start, int redraw);
    // Shows (1) or hides the files of one group, of every group for -1.
    int SetGroupVisibility(int group, int visible, int redraw);
    // Flips the check of a group (file -1) or of one of its files: 0, or 6
    // for a group outside the package.
    int ToggleItemState(int group, int file, int redraw);
    int AddInstallListItem(int64_t type, const void* object, int redraw);
    int InstallCompleted(int64_t code);
    // Installs what is checked, once the user has confirmed the folders.
    int DoInstall();
    int SetUIState(int32_t state, int);
    int SaveInstallLog();
    // The lines of the log, oldest first.
    std::vector<gCString> LogLines() const;

    int32_t State() const { return m_nState; }
    int Blocked() const { return m_fBlocked; }
    CPV3PackageFile* Package() const { return m_pPackage.get(); }
    const std::vector<CWidget*>& Items() const { return m_aItems; }
    CTxWidget* ProgressLabel() const { return m_pProgressLabel; }

    int DestroyPane() override;

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalUpdatePanelStyle(CPixel colour) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    int LocalCloseModalPane(int result) override;
    int ContentSizeChanged(gCPoint size) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;

private:
    int ReadPackage(int64_t value);
    int LayOutBlocks();
    CWidget* NewItem(uint32_t resource, uint32_t check, const gCString& text, int group, int file);
    void SetChecked(CWidget* item, int checked);
    void ForgetPackage();
    int CountFiles(int checkedOnly) const;

    int32_t m_nState = kStateMade;
    int32_t m_fBlocked = 0;
    std::unique_ptr<CPV3PackageFile> m_pPackage;
    CWidget* m_pListFrame = nullptr;
    CWidget* m_pList = nullptr;
    CPV3ScrollBar* m_pScrollBar = nullptr; // the pane's control list owns it
    std::vector<CWidget*> m_aItems;        // the list owns them
    std::vector<CWidget*> m_aLogLines;     // the list owns them
    CTxWidget* m_pProgressLabel = nullptr;
    gCString m_sProgressText;
    int32_t m_nProgressCount = 0;
};
