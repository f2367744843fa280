#pragma once
#include "base/gCFRef.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <vector>

class CPV3PopupListControl;
class CTxEdWidget;
class CTxWidget;

// A modal dialog that names a new item of a resource library: the name
// typed (cut of blanks and forbidden characters at its ends) becomes a file
// of the request's extension in a category folder of the user's part of the
// library. With the request's catalogue the user picks the category from a
// list and an existing file is replaced only after a question; otherwise
// the category is the request's within its file location. A name that could
// leave the folder or hide the file (a separator, ":", a leading ".", a
// control character) keeps the dialog up and says why; an empty one is
// reported and closes it. OK with a good name answers the target with the
// file, Cancel and Escape answer nothing. The dialog never writes a file.
// Its title-bar menu adds a category to the library by a name asked for,
// held to the same rules as an item's name, and chooses it.
class CPV4AddToCategoryDialog : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 150900;
    static constexpr uint32_t kNameField = 150901, kPromptLabel = 150902, kCategoryPopup = 150905;
    static constexpr int32_t kCategoryList = 150906;
    // The questions before a file is replaced, or an installed item is
    // overridden; the notice when no replacing is allowed.
    static constexpr int32_t kQuestionReplace = 3000000472, kQuestionOverride = 3000000492,
                             kNoticeNameInUse = 3000000824;
    static constexpr uint32_t kStrReplaceText = 3000000470u, kStrReplace = 3000000471u,
                              kStrOverrideText = 3000000493u, kStrYes = 3000000017u, kStrCancel = 3000000015u,
                              kStrOK = 3000000016u, kStrNameInUseText = 3000000825u, kStrEmptyName = 3000000224u,
                              kStrNoFolder = 3000000248u, kStrUntitled = 3000000534u;
    static constexpr uint32_t kCmdShowYesNoDialog = 3001000423u, kCmdShowStringPrompt = 3001000419u;
    // The title-bar menu, its item that adds a category, the prompt for the
    // category's name and the key marking that prompt, the failure's text.
    static constexpr int32_t kTitlebarMenu = 150908, kItemAddCategory = 3000000279;
    static constexpr uint32_t kStrCategoryName = 3000000752u, kKeyPrompt = 3001000521u,
                              kStrCategoryNotAdded = 3000000233u;

    CPV4AddToCategoryDialog();
    ~CPV4AddToCategoryDialog() override;

    // A typed name cut of blanks, then of the characters no file name on
    // any system holds, at both ends (those inside stay).
    static gCString TrimmedName(const gCString& typed);
    // Whether a typed name may become a file name as it stands.
    static bool NameIsSafe(const gCString& name);
    // The name as one plain file name: every unit NameIsSafe refuses, and a
    // leading ".", becomes "_".
    static gCString SafeName(const gCString& name);
    // The file the name gives in the request's category: kErrBadParam for
    // an unsafe name or a path that would leave the folder.
    static int FileForName(const CPV4AddToCategorySetup& request, const gCString& name, gCFRef& file);
    // The file in the folder, when it stays inside: kErrBadParam otherwise.
    static int FileInFolder(const gCFolderRef& folder, const gCString& fileName, gCFRef& file);

    CTxEdWidget* NameEdit() const;
    const CTxWidget* PromptLabel() const;
    CPV3PopupListControl* CategoryPopup() const;
    // The categories offered, by UID, in the list's order.
    std::vector<int32_t> OfferedCategories() const;
    const gCFRef& Target() const { return m_File; }

    int ProcessData(uint32_t id, const void* data, int64_t size, int64_t extra, int set) override;
    using CPV5Pane::ProcessData;

protected:
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    int LocalCloseModalPane(int result) override;
    int DoPostHideOperations(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    int BuildContent();
    int BuildCategoryPopup(float y);
    void FillCategoryList();
    // The entry of the name (ignoring case) chosen, else the first.
    void ChooseCategory(const gCString& name);
    // The catalogue's check of the name: kErrNone closes with the target,
    // kErrHandled keeps the dialog up.
    int CheckInCategory(const gCString& name);
    int Ask(int32_t dialogID, const gCString& message, uint32_t firstButton, uint32_t secondButton, int hideSecond);
    void RefuseName();
    int AskCategoryName();
    // A category of the typed name added to the library and chosen.
    int AddCategory(const gCString& typed);
    std::vector<int32_t> CatalogueUIDs() const;
    void ChooseAddedCategory(const std::vector<int32_t>& before, const gCString& name);

    CPV4AddToCategorySetup m_Request;
    gCFRef m_File;
    int32_t m_nCategoryUID = -1;
    // A question answered yes: OK closes without checking again.
    int32_t m_fConfirmed = 0;
};
