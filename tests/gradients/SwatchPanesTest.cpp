// The swatch library's preview and the interface section of the
// preferences: where the preview's squares go, the tooltip delay's slider,
// and the tint and custom tints the section commits.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "gradients/CPV3PrefStyleEntry.h"
#include "menus/CPV3PreferencesPane.h"
#include "gradients/CPV4SampleCollectionPane.h"
#include "support/TestStrings.h"
#include "ui/UiAppTest.h"
#include <map>
#include <vector>

namespace {

// A square of 20 with a gap of 5 repeats every 25, so a row's squares start at x 5, 30, 55, 80 and
// 105. A sixth at 130 would end at 150 and leave no margin on the right, so twelve squares fall
// into rows of 5, 5 and 2.
TEST(SwatchLibraryPreview, TwelveColoursFiveARow)
{
    int height = 0;
    const std::vector<gCPoint> places = CPV4SampleCollectionPane::SquarePlaces(12, 20, 150, &height);
    std::map<int, int> rows;
    for (const gCPoint& at : places)
        ++rows[at.y];
    EXPECT_EQ(rows, (std::map<int, int>{{5, 5}, {30, 5}, {55, 2}}));
    EXPECT_EQ(places[5].x, 5);
    EXPECT_EQ(places[4].x, 105);
    EXPECT_EQ(height, 55 + 20 + 5);
    EXPECT_TRUE(CPV4SampleCollectionPane::SquarePlaces(0, 20, 150, &height).empty());
}

TEST(InterfaceSection, TooltipDelayOfTheSlider)
{
    struct Case {
        float position;
        int delay;
    };
    // The delay is linear in the position, 250 + 3750 × position: 1/15 adds 250 and gives 500, one
    // half adds 1875 and gives 2125. Each pair is checked in both directions, the way back with a
    // tolerance because 1/15 has no exact float.
    const Case cases[] = {{0, 250}, {1, 4000}, {1.0f / 15, 500}, {0.5f, 2125}};
    for (const Case& c : cases) {
        EXPECT_EQ(CPV3PrefStyleEntry::DelayForPosition(c.position), c.delay) << c.position;
        EXPECT_NEAR(CPV3PrefStyleEntry::PositionForDelay(c.delay), c.position, 1e-6) << c.delay;
    }
}

class InterfaceSectionTest : public UiAppTest {
protected:
    void SetUp() override
    {
        CPV3PrefStyleEntry::InstallLayer();
        UiAppTest::SetUp();
        UI().SetAnimatePanes(0);
    }
    void TearDown() override
    {
        UiAppTest::TearDown();
        // A null maker takes the section's place, so that it does not carry over into later tests
        // of the same process.
        CPV3PreferencesPane::InstallEntryMaker(CPV3PrefStyleEntry::kEntryID, nullptr);
    }
    // ASSERT macros return without a value and so cannot be used in a helper that returns one; a
    // failure here is recorded and the test runs on.
    static gCFRef CustomFile()
    {
        gCFolderRef folder;
        gCFRef file;
        EXPECT_EQ(CPV3PrefStyleEntry::TintFolder(1, folder), kErrNone);
        EXPECT_EQ(folder.GetFileRef(AppString(CPV3PrefStyleEntry::kStrTintFile), file), kErrNone);
        return file;
    }
    // The preferences shown with the interface section first.
    static CPV3PrefStyleEntry* Show(CPV3PreferencesPane& pane)
    {
        EXPECT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        EXPECT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
        // The pointer is borrowed from the pane and must not outlive it. It is null when there are
        // no entries or the first is of another type, so callers check it before use.
        return pane.Entries().empty() ? nullptr : dynamic_cast<CPV3PrefStyleEntry*>(pane.Entries()[0].get());
    }
};

TEST_F(InterfaceSectionTest, TheConfirmedTintAndCustomTintsKeptUntilTheLastIsRemoved)
{
    gCFRef custom = CustomFile();
    {
        // This pane is gone at the end of the block, so the second one has to show what was stored
        // and not what the first still held.
        CPV3PreferencesPane pane;
        CPV3PrefStyleEntry* entry = Show(pane);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->TintWell(), UI().StyleColour());
        EXPECT_GT(entry->BuiltInCount(), 0) << "the built-in tints are listed";
        // AddCustomTint is given only a name and takes its colour from the well, so the well is
        // set first.
        entry->SetTintWell(CPixel(0xFF4CC3FF));
        const gCString named = S(u"Mine"), empty;
        ASSERT_EQ(entry->AddCustomTint(&named), kErrNone);
        ASSERT_EQ(entry->AddCustomTint(&empty), kErrNone);
        EXPECT_EQ(entry->ApplyChanges(), kErrNone);
        EXPECT_EQ(UI().StyleColour().m_nValue, 0xFF4CC3FFu);
        EXPECT_EQ(pane.RestartNotice(), 0) << "nothing that needs a restart changed";
    }
    // Without this check, the one for the deleted file at the end would also pass if the file had
    // never been written.
    ASSERT_TRUE(gCFileIO::Verify(custom));
    CPV3PreferencesPane pane;
    CPV3PrefStyleEntry* entry = Show(pane);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->CustomCount(), 2);
    const CPV3SwatchManager::SwatchSet kept = entry->CustomSwatches();
    EXPECT_EQ(kept[0].m_Name.Utf8(), "Mine");
    EXPECT_EQ(kept[1].m_Name.Utf8(), "%%") << "a tint without a name is kept unnamed";
    EXPECT_EQ(kept[1].m_Colour.m_nValue, 0xFF4CC3FFu);
    ASSERT_EQ(entry->ClearCustomSwatches(0), kErrNone);
    EXPECT_EQ(entry->ApplyChanges(), kErrNone);
    EXPECT_FALSE(gCFileIO::Verify(custom)) << "no custom tint left: the file is deleted";
}

} // namespace
