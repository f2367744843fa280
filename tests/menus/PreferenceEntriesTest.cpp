// The cursor, tablet, update and advanced sections of the preferences in
// the running application: what each loads when the preferences show and
// what it commits when they are confirmed.
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "base/gCFolderRef.h"
#include "canvas/CCanvas.h"
#include "framework/CAppBase.h"
#include "menus/CPV2CursorManager.h"
#include "menus/CPV3PrefAutoUpdateEntry.h"
#include "menus/CPV3PrefCursorEntry.h"
#include "menus/CPV3PrefTabletEntry.h"
#include "menus/CPV3PreferencesPane.h"
#include "menus/CPV4PrefAdvancedEntry.h"
#include "support/ScratchFolder.h"
#include "text/CTxWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV5PanelFactory.h"
#include "ui/UiAppTest.h"
#include <filesystem>
#include <string>

namespace {

using Pane = CPV3PreferencesPane;

// The pane with the update check's section, which the program's list leaves out, at its top.
class UpdatePane : public Pane {
protected:
    // Only the id in the table's first slot is taken over here, so the other sections under test
    // are the ones the program itself builds.
    std::unique_ptr<CPV3PreferenceEntry> NewEntry(int32_t id) override
    {
        if (id == kEntryIDs[0])
            return std::make_unique<CPV3PrefAutoUpdateEntry>();
        return Pane::NewEntry(id);
    }
};

// Replaces only the preferences pane. Any other panel id goes on to the base factory, so the rest
// of the interface stays as the program makes it.
class EntriesFactory : public CPV5PanelFactory {
public:
    CPV5Pane* NewPane(int32_t panelID) override
    {
        if (panelID == Pane::kPanelID)
            return new UpdatePane;
        return CPV5PanelFactory::NewPane(panelID);
    }
};

// Turns a UTF-8 std::string into the string type that SetReference and SetFolderText take.
gCString Path(const std::string& text)
{
    gCString path;
    path.CopyStringUtf8(text);
    return path;
}

// Runs the application with the cursor layer and the pane above in place. The factory is handed
// over by address and is a member, so TearDown has to withdraw it before the fixture is destroyed.
class PreferenceEntriesTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // The cursor layer and the panel factory are registered before the base class brings the
        // application up, so that both are in place when the interface is set up.
        CPV2CursorManager::InstallLayer();
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        UiAppTest::SetUp();
        // Without animation the tests can look at the pane's state right after it is shown or
        // closed.
        UI().SetAnimatePanes(0);
        // The cast gives null both when there is no cursor manager and when it is of another
        // class. A fatal failure here skips the test body, but TearDown still runs.
        m_pCursors = dynamic_cast<CPV2CursorManager*>(UI().SubManager(ZER3AVAzoride::kCursorManager));
        ASSERT_NE(m_pCursors, nullptr);
    }
    void TearDown() override
    {
        // These two are static and outlive the application, so a value left by one test would
        // reach the next. The wheel test relies on finding the wheel's flag at 1.
        CCanvas::m_fMouseWheelZoomWithControlKey = 1;
        CAppBase::m_nProcessorCount = m_nProcessors;
        UiAppTest::TearDown();
        // Withdrawn only after the application has been taken down, and before m_Factory goes away
        // with the fixture; otherwise a dangling pointer would stay registered.
        ZER3AVAzoride::SetPanelFactory(nullptr);
        ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kCursorManager, nullptr);
    }
    // Opens the preferences through the menu's command and then looks the pane up by its id. The
    // checks in here do not stop the test and the result can be null, so callers assert it. After
    // showing again, tests fetch the sections anew through Entry instead of keeping old pointers.
    Pane* Show()
    {
        EXPECT_EQ(UI().ExecuteCommand(3001000143u), kErrNone);
        auto* pane = dynamic_cast<Pane*>(UI().GetPanel(Pane::kPanelID, nullptr, 0, nullptr));
        EXPECT_TRUE(pane && pane->Visible());
        return pane;
    }
    // Finds a section by its class, not by its id or place in the list. Returns the first match or
    // null; the pane keeps ownership.
    template <class TEntry>
    static TEntry* Entry(Pane* pane)
    {
        for (const auto& entry : pane->Entries())
            if (auto* found = dynamic_cast<TEntry*>(entry.get()))
                return found;
        return nullptr;
    }
    // A missing control ends only this helper, since ASSERT returns from the function it stands
    // in. The calling test goes on with a recorded failure that names the id.
    static void Click(CPV3PreferenceEntry* entry, int32_t id)
    {
        CPV2Control* control = entry->GetControl(id);
        ASSERT_NE(control, nullptr) << id;
        control->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    }
    static void SetValue(CPV3PreferenceEntry* entry, int32_t id, float value)
    {
        CPV2Control* control = entry->GetControl(id);
        ASSERT_NE(control, nullptr) << id;
        // The control gets the address of the local parameter, packed into an integer. It is valid
        // only during this call, so the value has to be read before ProcessData returns.
        control->ProcessData(CPV2Control::kDataValue, nullptr, int64_t(reinterpret_cast<intptr_t>(&value)), 1);
    }
    static int32_t Backbone(int id)
    {
        // The result code is dropped, so -1 marks a value that was not delivered. The tests expect
        // 0, 1 or 13 and can't mistake it for one of them.
        int32_t value = -1;
        (void)gCCmdTarget::GetBackboneData(id, &value, sizeof value);
        return value;
    }
    // The folder travels as a gCFolderRef object, the same form in which the tests set it, and is
    // compared by its path.
    static gCString BackboneFolder()
    {
        gCFolderRef folder;
        (void)gCCmdTarget::GetBackboneData(CPV4PrefAdvancedEntry::kDataScratchFolder, &folder, sizeof folder);
        return folder.Reference();
    }

    EntriesFactory m_Factory;
    CPV2CursorManager* m_pCursors = nullptr;
    // Read when the fixture is constructed, before a test body can change the count, so TearDown
    // can put it back.
    const int32_t m_nProcessors = CAppBase::m_nProcessorCount;
};

// The style buttons are one choice; the opacity counts only for the precise
// style; OK sends all three settings, also those left as they were.
TEST_F(PreferenceEntriesTest, TheCursorSectionSendsStyleSizeAndOpacityOnEveryOK)
{
    // The opacity is the slider's position times 255, rounded: 0.5 gives 127.5 and so 128, where
    // cutting off would give 127. The case with 0 has to stay last, because the check after the
    // loop expects the opacity it leaves behind.
    const struct {
        float position;
        int opacity;
    } cases[] = {{0.5f, 128}, {1.0f, 255}, {0.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        Pane* pane = Show();
        ASSERT_NE(pane, nullptr);
        auto* cursor = Entry<CPV3PrefCursorEntry>(pane);
        ASSERT_NE(cursor, nullptr);
        CPV2Control* slider = cursor->GetControl(CPV3PrefCursorEntry::kOpacitySlider);
        ASSERT_NE(slider, nullptr);
        // The outline style is chosen first, so that the click on the precise style is a real
        // change in each pass, even after an earlier pass has committed the precise style.
        Click(cursor, CPV3PrefCursorEntry::kOutlineButton);
        EXPECT_EQ(cursor->SelectedStyleButton(), CPV3PrefCursorEntry::kOutlineButton);
        EXPECT_EQ(cursor->GetControl(CPV3PrefCursorEntry::kOutlineButton)->LockStateValue(), 1);
        EXPECT_EQ(cursor->GetControl(CPV3PrefCursorEntry::kPreciseButton)->LockStateValue(), 0);
        // Under another style the slider stays visible but is inactive and drawn at about half
        // opacity, 128 of 255.
        EXPECT_FALSE(slider->Active());
        EXPECT_EQ(slider->Widget()->Opacity(), 128u);
        Click(cursor, CPV3PrefCursorEntry::kPreciseButton);
        EXPECT_TRUE(slider->Active());
        EXPECT_EQ(slider->Widget()->Opacity(), 255u);
        SetValue(cursor, CPV3PrefCursorEntry::kOpacitySlider, c.position);
        SetValue(cursor, CPV3PrefCursorEntry::kLargeToggle, 1.0f);
        pane->CloseModalPane(CPV5Pane::kResultOK);
        EXPECT_EQ(m_pCursors->CursorStyle(), CPV2CursorManager::kStylePrecise);
        EXPECT_EQ(m_pCursors->MagnifyPreciseCursor(), 1);
        EXPECT_EQ(m_pCursors->PreciseCursorOpacity(), c.opacity);
    }
    // Untouched, the section still sends what it showed.
    Pane* pane = Show();
    ASSERT_NE(pane, nullptr);
    // The manager is changed after the pane has loaded its settings. Changed before Show, the
    // section would load these new values and sending them back would prove nothing.
    m_pCursors->SetCursorStyle(CPV2CursorManager::kStyleToolIcons);
    m_pCursors->SetMagnifyPreciseCursor(0);
    m_pCursors->SetPreciseCursorOpacity(7);
    pane->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(m_pCursors->CursorStyle(), CPV2CursorManager::kStylePrecise);
    EXPECT_EQ(m_pCursors->MagnifyPreciseCursor(), 1);
    // The 7 set above is overwritten with the 0 of the loop's last case, which the section loaded
    // when it was shown.
    EXPECT_EQ(m_pCursors->PreciseCursorOpacity(), 0);
}

// The tablet's section writes the wheel's setting at every OK; the update
// check's writes its flag when it differs; Cancel writes neither.
TEST_F(PreferenceEntriesTest, TheWheelAndUpdateSettingsAreWrittenOnOK)
{
    Pane* pane = Show();
    ASSERT_NE(pane, nullptr);
    auto* tablet = Entry<CPV3PrefTabletEntry>(pane);
    auto* update = Entry<CPV3PrefAutoUpdateEntry>(pane);
    ASSERT_NE(tablet, nullptr);
    ASSERT_NE(update, nullptr);
    // Both settings start at 1, so the 0 set below is a change that a wrong commit on Cancel would
    // reveal.
    EXPECT_EQ(tablet->ControlValue(int32_t(CPV3PrefTabletEntry::kWheelToggle)), 1.0f);
    EXPECT_EQ(update->ControlValue(int32_t(CPV3PrefAutoUpdateEntry::kToggle)), 1.0f);
    SetValue(tablet, int32_t(CPV3PrefTabletEntry::kWheelToggle), 0.0f);
    SetValue(update, int32_t(CPV3PrefAutoUpdateEntry::kToggle), 0.0f);
    pane->CloseModalPane(CPV5Pane::kResultCancel);
    EXPECT_EQ(Backbone(CPV3PrefTabletEntry::kDataWheelZoomWithControl), 1);
    EXPECT_EQ(Backbone(CPV3PrefAutoUpdateEntry::kDataAutoUpdate), 1);

    pane = Show();
    ASSERT_NE(pane, nullptr);
    // Both toggles have to be set again, as the cancelled values were dropped.
    tablet = Entry<CPV3PrefTabletEntry>(pane);
    update = Entry<CPV3PrefAutoUpdateEntry>(pane);
    SetValue(tablet, int32_t(CPV3PrefTabletEntry::kWheelToggle), 0.0f);
    SetValue(update, int32_t(CPV3PrefAutoUpdateEntry::kToggle), 0.0f);
    pane->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(Backbone(CPV3PrefTabletEntry::kDataWheelZoomWithControl), 0);
    // The wheel's setting is checked twice, through the backbone and in the canvas's static flag,
    // which is the value behind it.
    EXPECT_EQ(CCanvas::m_fMouseWheelZoomWithControlKey, 0);
    EXPECT_EQ(Backbone(CPV3PrefAutoUpdateEntry::kDataAutoUpdate), 0);
    // Shown and confirmed untouched, the tablet's setting is written again.
    pane = Show();
    ASSERT_NE(pane, nullptr);
    // Set behind the open pane's back: the section loaded 0, so an OK without any edit has to turn
    // this 1 into 0 again.
    CCanvas::m_fMouseWheelZoomWithControlKey = 1;
    pane->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(CCanvas::m_fMouseWheelZoomWithControlKey, 0);
}

// 0.5 of the versions slider keeps 13 versions; the quality is kept to
// hundredths; a cleared folder leaves the backbone without one.
TEST_F(PreferenceEntriesTest, TheAdvancedSectionCommitsVersionsQualityAndTheFolder)
{
    // Lives to the end of the test, so the folder still exists when the pane is shown the second
    // time. A folder that has gone would not be loaded, and the clear button would have nothing to
    // clear.
    ScratchFolder scratch;
    gCFolderRef folder;
    ASSERT_EQ(folder.SetReference(Path(scratch.Path())), kErrNone);
    // Stored before Show, because the section loads its folder when the preferences are shown.
    ASSERT_EQ(gCCmdTarget::SetBackboneData(CPV4PrefAdvancedEntry::kDataScratchFolder, &folder, sizeof folder), kErrNone);
    Pane* pane = Show();
    ASSERT_NE(pane, nullptr);
    auto* advanced = Entry<CPV4PrefAdvancedEntry>(pane);
    ASSERT_NE(advanced, nullptr);
    ASSERT_NE(advanced->StoredFolder(), nullptr);
    EXPECT_EQ(advanced->StoredFolder()->Reference().Utf8(), folder.Reference().Utf8());
    SetValue(advanced, int32_t(CPV4PrefAdvancedEntry::kGenerationsSlider), 0.5f);
    SetValue(advanced, int32_t(CPV4PrefAdvancedEntry::kQualitySlider), 0.5f);
    SetValue(advanced, int32_t(CPV4PrefAdvancedEntry::kWholePixelToggle), 0.0f);
    pane->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(Backbone(CPV4PrefAdvancedEntry::kDataGenerations), 13);
    EXPECT_EQ(Backbone(CPV4PrefAdvancedEntry::kDataWholePixels), 0);
    // The quality is read from the application object, not through the backbone like the two
    // values above.
    EXPECT_FLOAT_EQ(dynamic_cast<CHFMApp*>(CAppBase::m_pApp)->ExportQuality(), 0.5f);
    EXPECT_EQ(BackboneFolder().Utf8(), folder.Reference().Utf8()) << "an untouched folder is not sent";

    pane = Show();
    ASSERT_NE(pane, nullptr);
    advanced = Entry<CPV4PrefAdvancedEntry>(pane);
    Click(advanced, int32_t(CPV4PrefAdvancedEntry::kClearButton));
    // The button drops the section's own folder at once; the backbone is only looked at after OK.
    EXPECT_EQ(advanced->StoredFolder(), nullptr);
    pane->CloseModalPane(CPV5Pane::kResultOK);
    // A length of 0 or 1 is accepted as no folder.
    EXPECT_LE(BackboneFolder().Length(), 1) << "the cleared folder left one in the backbone";
}

// A folder that has gone is not shown again, and not sent back.
TEST_F(PreferenceEntriesTest, AFolderThatHasGoneIsNeitherShownNorSentBack)
{
    // Declared outside the block, because the path is still needed after the scratch folder has
    // been removed.
    std::string gone;
    {
        // The end of this block destroys the scratch folder and the "undo" folder in it, while the
        // backbone keeps the reference.
        ScratchFolder scratch;
        gone = scratch.Path() + "/undo";
        std::filesystem::create_directories(gone);
        gCFolderRef folder;
        ASSERT_EQ(folder.SetReference(Path(gone)), kErrNone);
        ASSERT_EQ(gCCmdTarget::SetBackboneData(CPV4PrefAdvancedEntry::kDataScratchFolder, &folder, sizeof folder),
                  kErrNone);
        Pane* pane = Show();
        ASSERT_NE(pane, nullptr);
        // While the folder exists the section does load it, so the null found later is due to its
        // removal and not to a reference that never arrived.
        ASSERT_NE(Entry<CPV4PrefAdvancedEntry>(pane)->StoredFolder(), nullptr);
        pane->CloseModalPane(CPV5Pane::kResultCancel);
    }
    ASSERT_FALSE(std::filesystem::exists(gone));
    // Read after the removal, so the last check compares like with like, whatever the backbone
    // answers for a folder that no longer exists.
    const gCString before = BackboneFolder();
    Pane* pane = Show();
    auto* advanced = Entry<CPV4PrefAdvancedEntry>(pane);
    EXPECT_EQ(advanced->StoredFolder(), nullptr);
    auto* label = dynamic_cast<CTxWidget*>(advanced->Content()->FindByID(CPV4PrefAdvancedEntry::kFolderText));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->String().Utf8(), AppString(CPV4PrefAdvancedEntry::kStrNoFolder).Utf8());
    pane->CloseModalPane(CPV5Pane::kResultOK);
    // OK must not replace the backbone's reference with the empty one the section holds.
    EXPECT_EQ(BackboneFolder().Utf8(), before.Utf8());
}

// A path is shown at 14 points when it fits, shrunk a point at a time down
// to 10, and then shortened to the volume, "\...\" and the folder's name.
TEST_F(PreferenceEntriesTest, TheFolderPathShrinksThenShortensToFit)
{
    Pane* pane = Show();
    ASSERT_NE(pane, nullptr);
    auto* advanced = Entry<CPV4PrefAdvancedEntry>(pane);
    ASSERT_NE(advanced, nullptr);
    auto* label = dynamic_cast<CTxWidget*>(advanced->Content()->FindByID(CPV4PrefAdvancedEntry::kFolderText));
    ASSERT_NE(label, nullptr);
    // The text is set directly, so the paths need not exist on disk; only the fitting is tested.
    ASSERT_EQ(advanced->SetFolderText(Path("/tmp/undo"), 0), kErrNone);
    EXPECT_EQ(label->String().Utf8(), "/tmp/undo");
    EXPECT_FLOAT_EQ(label->FontPointHeight(), 14.0f);
    // 59 characters: too wide for 14 points, but short enough to fit in full at some size down to
    // 10. The exact size depends on the font, so the checks below accept a range.
    const std::string longer = "/tmp/" + std::string(40, 'a') + "/painting undo";
    ASSERT_EQ(advanced->SetFolderText(Path(longer), 0), kErrNone);
    EXPECT_EQ(label->String().Utf8(), longer);
    EXPECT_LT(label->FontPointHeight(), 14.0f);
    EXPECT_GE(label->FontPointHeight(), 10.0f);
    // 139 characters do not fit even at 10 points, so the long middle folder gives way to the dots
    // and only the last name survives.
    const std::string longest = "/tmp/" + std::string(120, 'b') + "/painting undo";
    ASSERT_EQ(advanced->SetFolderText(Path(longest), 0), kErrNone);
    // The volume is taken from the section's own function, so the expected text does not assume
    // how a path's volume is written.
    const std::string volume = CPV4PrefAdvancedEntry::VolumeOf(Path(longest)).Utf8();
    EXPECT_EQ(label->String().Utf8(), volume + "\\...\\painting undo");
    pane->CloseModalPane(CPV5Pane::kResultCancel);
}

// With one processor the processing group is not offered.
TEST_F(PreferenceEntriesTest, OneProcessorHidesTheProcessingGroup)
{
    // Has to be set before Show, since the section decides about the group when it is shown.
    // TearDown restores the count.
    CAppBase::m_nProcessorCount = 1;
    Pane* pane = Show();
    ASSERT_NE(pane, nullptr);
    auto* advanced = Entry<CPV4PrefAdvancedEntry>(pane);
    ASSERT_NE(advanced, nullptr);
    const CWidget* threads = advanced->Content()->FindByID(CPV4PrefAdvancedEntry::kThreadsGroup);
    ASSERT_NE(threads, nullptr);
    EXPECT_FALSE(threads->Visible());
    // The group is still in the layout, only hidden, but its toggle has no control. Code that
    // commits the section has to cope with the null.
    EXPECT_EQ(advanced->GetControl(int32_t(CPV4PrefAdvancedEntry::kThreadsToggle)), nullptr);
    // OK must leave the flag as it was: a toggle that is not offered must not count as switched
    // off.
    const int32_t threading = CAppBase::m_fMultiThreadEnabled;
    pane->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(CAppBase::m_fMultiThreadEnabled, threading);
}

} // namespace
