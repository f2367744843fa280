// The keyboard shortcuts pane in the running application: the groups and
// their commands as listed, keys added through the assign dialog, a
// combination moved from another command only when the user agrees, OK
// saving the shortcuts and Cancel dropping them, reverting, and shortcut
// files that replace the edited shortcuts only once they have been read.
#include "menus/CPV3AssignShortcutDialog.h"
#include "menus/CPV3KeyboardShortcutsPane.h"
#include "menus/CPV3ShortcutFile.h"
#include "menus/CPV3ShortcutManager.h"
#include "support/ScratchFolder.h"
#include "text/CTxWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV5PanelFactory.h"
#include "ui/UIUnits.h"
#include "ui/UiAppTest.h"
#include "ui/cidPV3Commands.h"
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Pane = CPV3KeyboardShortcutsPane;
using Dialog = CPV3AssignShortcutDialog;
// Command ids are unsigned here, while the records and the manager's lookups hold them as int32_t.
// 3001000089 is above 2147483647 and reads as -1293967207 when signed, so each comparison below
// casts one side to match the other.
constexpr uint32_t kZoomIn = 3001000089u, kSave = 3001000004u, kCanvasGroup = 3001000088u;

// Supplies the two panels under test by their ids and leaves other ids to the base factory, so the
// yes/no dialog that the pane raises comes from there.
class ShortcutPanesFactory : public CPV5PanelFactory {
public:
    CPV5Pane* NewPane(int32_t panelID) override
    {
        if (panelID == Pane::kPanelID)
            return new Pane;
        if (panelID == Dialog::kPanelID)
            return new Dialog;
        return CPV5PanelFactory::NewPane(panelID);
    }
};

gCString Path(const std::string& path)
{
    gCString text;
    text.CopyStringUtf8(path);
    return text;
}

// Reads in binary, so line ends and zero bytes stay as they are. A file that cannot be opened
// gives an empty string rather than a failure.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Leaves m_nCommandID untouched, so the result is a pattern for Matches(). A caller that writes it
// to a file has to set the command first. Mind the order of the flags: ctrl, shift, alt.
CShortcutKeyData Keys(int32_t code, int ctrl, int shift, int alt = 0)
{
    CShortcutKeyData key;
    key.m_nKeyCode = code;
    key.m_fCtrl = ctrl;
    key.m_fShift = shift;
    key.m_fAlt = alt;
    return key;
}

class ShortcutsPaneTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // The layer and the panel factory go in before the base class starts the application, and
        // the manager can be fetched only afterwards, from the running UI.
        CPV3ShortcutManager::InstallLayer();
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        UiAppTest::SetUp();
        // The tests look at Visible() directly after a command or a click, without waiting for a
        // pane to finish moving.
        UI().SetAnimatePanes(0);
        m_pShortcuts = dynamic_cast<CPV3ShortcutManager*>(UI().SubManager(ZER3AVAzoride::kShortcutManager));
        // A fatal failure in SetUp keeps the test body from running, so the tests use m_pShortcuts
        // without checking it.
        ASSERT_NE(m_pShortcuts, nullptr);
        // XDG_DATA_HOME has to be set by now, since a std::string cannot be built from a null
        // pointer.
        m_sCurrentFile = std::string(getenv("XDG_DATA_HOME")) + "/pictova/currentshortcuts.sck";
    }
    void TearDown() override
    {
        CPV3MenuManager::ResetPopupState();
        UiAppTest::TearDown();
        // The factory is a member of this fixture and dies with it, so the static pointer must not
        // outlive the test. It is cleared last, so that it is still there while the application
        // closes.
        ZER3AVAzoride::SetPanelFactory(nullptr);
    }
    // Shown as the menu item shows it.
    Pane* Show()
    {
        // These are EXPECTs because gtest's ASSERT macros need a void function. The pane may
        // therefore come back null, and each test asserts on it.
        EXPECT_EQ(UI().ExecuteCommand(3001000140u), kErrNone);
        auto* pane = dynamic_cast<Pane*>(UI().GetPanel(Pane::kPanelID, nullptr, 0, nullptr));
        EXPECT_TRUE(pane && pane->Visible());
        return pane;
    }
    // Gives null both for a dialog that was never made and for one that is hidden, so a null
    // answer means that nothing is being asked. Passing another panel id finds a dialog derived
    // from CPV3YesNoDialog, as the assign dialog is.
    CPV3YesNoDialog* Question(int32_t panel = CPV3YesNoDialog::kPanelID)
    {
        auto* question = dynamic_cast<CPV3YesNoDialog*>(UI().GetPanel(panel, nullptr, 0, nullptr));
        return question && question->Visible() ? question : nullptr;
    }
    // Sends the click notice straight to the control, with no mouse event. The point matters where
    // one control has several areas, as with the remove area of a key entry. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    template <class T>
    static void Click(T* button, gCPoint at = {1, 1})
    {
        auto* control = dynamic_cast<CPV2Control*>(button);
        ASSERT_NE(control, nullptr);
        control->NotifyPoint(CPV2Control::kDataClick, at);
    }
    // Presses the keys in the assign dialog that the row's add button opens, then Return.
    void AssignThroughDialog(Pane* pane, uint32_t command, const CShortcutKeyData& keys)
    {
        CWidget* row = pane->GetWidgetForCommandID(command);
        ASSERT_NE(row, nullptr);
        // User object 0 of a command's row is its add button; on a group's header it is the
        // control that folds and unfolds the group.
        Click(row->GetUserObject(0));
        Dialog* dialog = dynamic_cast<Dialog*>(Question(Dialog::kPanelID));
        ASSERT_NE(dialog, nullptr) << "the add button asked for no keys";
        EXPECT_EQ(dialog->DialogID(), Dialog::kTitleID);
        // The dialog takes shift before ctrl, unlike Keys(). Ctrl+S therefore goes in as 'S', 0,
        // 1, 0.
        dialog->HandleIncomingShortcut(uint32_t(keys.m_nKeyCode), keys.m_fShift, keys.m_fCtrl, keys.m_fAlt);
        // 13 is Return, which accepts the keys and closes the dialog. If the keys belong to
        // another command, the question about them is open once this returns, and the caller has
        // to answer it.
        dialog->HandleIncomingShortcut(13, 0, 0, 0);
        EXPECT_FALSE(dialog->Visible());
    }
    // The pointers lead into the pane's own records and may dangle after an edit, so the tests
    // call this again after each change instead of keeping a result.
    static std::vector<const CShortcutKeyData*> Of(const Pane* pane, uint32_t command)
    {
        std::vector<const CShortcutKeyData*> found;
        for (const auto& record : pane->Shortcuts())
            if (uint32_t(record->m_nCommandID) == command)
                found.push_back(record.get());
        return found;
    }
    static bool Has(const std::vector<const CShortcutKeyData*>& records, const CShortcutKeyData& keys)
    {
        return std::any_of(records.begin(), records.end(), [&keys](const CShortcutKeyData* r) { return r->Matches(keys); });
    }
    std::string Saved() const { return FileBytes(m_sCurrentFile); }

    ShortcutPanesFactory m_Factory;
    CPV3ShortcutManager* m_pShortcuts = nullptr;
    std::string m_sCurrentFile;
};

TEST_F(ShortcutsPaneTest, GroupsShowFoldedInAlphabeticalOrderAndOpenOnTheirCommandsInIdOrder)
{
    Pane* pane = Show();
    ASSERT_NE(pane, nullptr);
    std::vector<std::string> groups;
    // Rows() is one flat list in which each header stands before the commands of its group. The
    // resource id tells the two kinds apart.
    for (CWidget* row : pane->Rows()) {
        if (row->ResourceID() != Pane::kHeader) {
            EXPECT_FALSE(row->Visible()) << "a folded group hides its commands";
            continue;
        }
        EXPECT_TRUE(row->Visible());
        groups.push_back(dynamic_cast<CTxWidget*>(row->FindByID(Pane::kHeaderLabel))->String().Utf8());
    }
    // Guards the order check below, which an empty or very short list would pass without proving
    // anything.
    ASSERT_GT(groups.size(), 5u) << pane->Rows().size();
    // Compares without regard to case; by plain bytes a group starting with "Z" would come before
    // one starting with "a".
    EXPECT_TRUE(std::is_sorted(groups.begin(), groups.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }));
    // Tools without keys of their own, gestures and groups of such commands are never listed.
    for (uint32_t hidden : {3001000063u, 3001000106u, 3001000245u, 3001000246u, 3001000284u, 3001000292u})
        EXPECT_EQ(pane->GetWidgetForCommandID(hidden), nullptr) << hidden;

    // A group's header is found by the group's own id, through the same lookup as a command's row.
    CWidget* canvas = pane->GetWidgetForCommandID(kCanvasGroup);
    ASSERT_NE(canvas, nullptr);
    Click(canvas->GetUserObject(0));
    const int at = pane->GetIndexForBlock(canvas);
    std::vector<uint64_t> commands;
    // Walks from the row after the header to the next row of another kind or to the end of the
    // list, which is exactly the opened group.
    for (size_t i = size_t(at) + 1; i < pane->Rows().size() && pane->Rows()[i]->ResourceID() == Pane::kRow; ++i) {
        EXPECT_TRUE(pane->Rows()[i]->Visible());
        // User data 1 of a row is its command id.
        commands.push_back(pane->Rows()[i]->GetUserData(1));
    }
    // Has to be fatal, as front() on an empty vector is undefined.
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), kZoomIn);
    EXPECT_TRUE(std::is_sorted(commands.begin(), commands.end()));
    // The rows stack one unit apart; a command without keys is 30 high.
    const CWidget* zoom = pane->GetWidgetForCommandID(kZoomIn);
    EXPECT_EQ(UIUnits::Height(zoom), Pane::kEmptyRowHeight);
    // Zoom In is the first row of the group, so only the header lies above it. A header at 100
    // with a height of 24 would put the row at 125.
    EXPECT_EQ(int(zoom->Positioner().m_rY), int(canvas->Positioner().m_rY) + UIUnits::Height(canvas) + 1);
    Click(canvas->GetUserObject(0));
    EXPECT_FALSE(zoom->Visible());
}

// A new key goes to the working copies only; OK saves them, and the
// application's key handler then runs the command on it.
TEST_F(ShortcutsPaneTest, AKeyAddedThroughTheDialogIsSavedOnOKAndRunsItsCommand)
{
    Pane* pane = Show();
    ASSERT_NE(pane, nullptr);
    const std::string before = Saved();
    // Ctrl+Shift+K must be free in the default shortcuts. If another command had it, the pane
    // would ask first and the key would not yet be in the list.
    const CShortcutKeyData keys = Keys('K', 1, 1);
    AssignThroughDialog(pane, kZoomIn, keys);
    ASSERT_EQ(Of(pane, kZoomIn).size(), 1u);
    EXPECT_TRUE(Has(Of(pane, kZoomIn), keys));
    EXPECT_EQ(m_pShortcuts->GetAllShortcutsForCommandID(kZoomIn).size(), 0u) << "not before OK";
    EXPECT_EQ(pane->ShortcutsChanged(), 1);
    const CWidget* row = pane->GetWidgetForCommandID(kZoomIn);
    const CWidget* entry = const_cast<CWidget*>(row)->FindByID(Pane::kEntry);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(dynamic_cast<CTxWidget*>(const_cast<CWidget*>(entry)->FindByID(Pane::kEntryLabel))->String().Utf8(),
              "Ctrl+Shift+K");

    // Closing with OK hands the working copies to the manager and writes the file, so the checks
    // after this line look at the manager and the disk instead of the pane.
    pane->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(m_pShortcuts->GetCommandIDForShortcut(keys), int32_t(kZoomIn));
    EXPECT_NE(Saved(), before);
    std::vector<CShortcutKeyData> read;
    // Changed bytes alone would not show what was saved. Reading the file back with the manager's
    // words proves that the keys stand under the right command.
    ASSERT_EQ(CPV3ShortcutFile::ReadFile(Path(m_sCurrentFile), m_pShortcuts->Words(), read), kErrNone);
    EXPECT_TRUE(std::any_of(read.begin(), read.end(), [&](const CShortcutKeyData& r) {
        return r.Matches(keys) && uint32_t(r.m_nCommandID) == kZoomIn;
    }));
    CPV3YesNoDialog* notice = Question();
    ASSERT_NE(notice, nullptr) << "the notice that the keys changed";
    EXPECT_EQ(notice->DialogID(), int32_t(Pane::kStrNoticeTitle));
}

// Ctrl+S is Save's: only the first answer moves it to Zoom In.
TEST_F(ShortcutsPaneTest, AKeyOfAnotherCommandMovesOnlyWhenTheUserAgrees)
{
    const CShortcutKeyData keys = Keys('S', 1, 0);
    // The refusal comes first: Zoom In stays without the keys and Save keeps them. With the
    // agreeing button both results turn round. Each pass ends with Cancel, so the next Show()
    // starts from the saved shortcuts, where Ctrl+S is still Save's.
    for (const int32_t button : {int32_t(CPV3YesNoDialog::kButton2), int32_t(CPV3YesNoDialog::kButton1)}) {
        SCOPED_TRACE(button);
        Pane* pane = Show();
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(Has(Of(pane, kSave), keys));
        AssignThroughDialog(pane, kZoomIn, keys);
        CPV3YesNoDialog* question = Question();
        ASSERT_NE(question, nullptr) << "no question about the keys in use";
        EXPECT_EQ(question->DialogID(), Pane::kConflictDialog);
        const std::string text = question->MessageLabel()->String().Utf8();
        EXPECT_NE(text.find("Ctrl+S"), std::string::npos) << text;
        EXPECT_NE(text.find("File Save"), std::string::npos) << text;
        EXPECT_NE(text.find("Canvas Zoom In"), std::string::npos) << text;
        Click(question->GetControl(button));
        const bool moved = button == CPV3YesNoDialog::kButton1;
        EXPECT_EQ(Has(Of(pane, kZoomIn), keys), moved);
        EXPECT_EQ(Has(Of(pane, kSave), keys), !moved);
        pane->CloseModalPane(CPV5Pane::kResultCancel);
    }
}

// Cancel leaves the manager and the file as they were and says nothing;
// revert brings the saved keys back without folding the open groups.
TEST_F(ShortcutsPaneTest, CancelAndRevertDropTheEdits)
{
    Pane* pane = Show();
    ASSERT_NE(pane, nullptr);
    const std::string before = Saved();
    // A copy, so that the expected count cannot follow a change in the manager.
    const std::vector<CShortcutKeyData> records = m_pShortcuts->Shortcuts();
    CWidget* save = pane->GetWidgetForCommandID(kSave);
    ASSERT_NE(save, nullptr);
    CWidget* entry = save->FindByID(Pane::kEntry);
    ASSERT_NE(entry, nullptr);
    CWidget* button = entry->FindByID(Pane::kEntryButton);
    const gCRect remove = button->FindByID(Pane::kRemoveArea)->Rect();
    // The entry's button and its remove area share one control, and the point decides between
    // them. Two units in from the left and top edges lies inside the area.
    Click(button->GetUserObject(0), gCPoint{remove.left + 2, remove.top + 2});
    EXPECT_TRUE(Of(pane, kSave).empty()) << "the remove area took the key away";
    EXPECT_EQ(UIUnits::Height(save), Pane::kEmptyRowHeight);

    // Groups start folded, so they are opened before the revert; otherwise the check that they
    // stay open would have nothing to test.
    pane->PopupMenuItemSelected(uint32_t(Pane::kMenuID), uint32_t(Pane::kItemExpandAll));
    pane->PopupMenuItemSelected(uint32_t(Pane::kMenuID), uint32_t(Pane::kItemRevert));
    EXPECT_EQ(pane->ShortcutsChanged(), 0);
    EXPECT_EQ(Of(pane, kSave).size(), 1u);
    EXPECT_EQ(pane->Shortcuts().size(), records.size());
    EXPECT_TRUE(pane->GetWidgetForCommandID(kZoomIn)->Visible()) << "the groups stay open";

    // Removing everything is the largest edit there is, so anything that leaked through Cancel
    // would show in the manager's count or in the file.
    pane->PopupMenuItemSelected(uint32_t(Pane::kMenuID), uint32_t(Pane::kItemRemoveAll));
    EXPECT_TRUE(pane->Shortcuts().empty());
    pane->CloseModalPane(CPV5Pane::kResultCancel);
    EXPECT_EQ(m_pShortcuts->Shortcuts().size(), records.size());
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(Question(), nullptr) << "no notice after a cancel";
}

// A file replaces the edited keys only once it has been read and holds some.
TEST_F(ShortcutsPaneTest, AShortcutFileReplacesTheEditsOnlyWhenItWasRead)
{
    ScratchFolder folder;
    const std::string missing = folder / "missing.sck", empty = folder / "empty.sck", good = folder / "good.sck";
    // These are two slashes in UTF-16, low byte first: a comment line, so the file can be read but
    // holds no shortcut. The length is given because the text has zero bytes, and without it the
    // string would end after one byte. The temporary stream closes at the end of the statement, so
    // the file is complete before it is loaded.
    std::ofstream(empty, std::ios::binary) << std::string("\x2F\x00\x2F\x00", 4);
    std::vector<CShortcutKeyData> one{Keys('J', 1, 0)};
    // Keys() sets no command, and a line in the file starts with the command's name.
    one[0].m_nCommandID = int32_t(kZoomIn);
    ASSERT_EQ(CPV3ShortcutFile::WriteFile(Path(good), one, m_pShortcuts->Words()), kErrNone);
    // A file that cannot be read and one that holds no shortcuts give different codes, and both
    // must leave the pane's list alone.
    const struct {
        const std::string* path;
        int code;
    } cases[] = {{&missing, kErrFileReadWrite}, {&empty, kErrBadParam}, {&good, kErrNone}};
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.path);
        Pane* pane = Show();
        ASSERT_NE(pane, nullptr);
        const size_t held = pane->Shortcuts().size();
        EXPECT_EQ(pane->LoadReplacement(Path(*c.path)), c.code);
        if (c.code == kErrNone) {
            // One record and not held + 1: the file replaces the list and is not merged into it.
            ASSERT_EQ(pane->Shortcuts().size(), 1u);
            EXPECT_TRUE(Has(Of(pane, kZoomIn), one[0]));
            EXPECT_EQ(pane->ShortcutsChanged(), 1);
        } else {
            EXPECT_EQ(pane->Shortcuts().size(), held) << "the edits are kept";
            EXPECT_EQ(pane->ShortcutsChanged(), 0);
        }
        pane->CloseModalPane(CPV5Pane::kResultCancel);
    }
}

} // namespace
