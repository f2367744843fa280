// The new painting pane as a user meets it: the title, the fields' digits,
// Return and Escape, Tab, the units menu, the resolution and the trace button.
#include "panels/CPV3NewFile.h"
#include "platform/PlatformClipboard.h"
#include "raster/CImNav.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3Control.h"
#include "ui/SteppingClock.h"
#include "ui/UiAppTest.h"
#include <fstream>
#include <string>

namespace {

// Drives the new painting pane without a real window. SetUp builds and shows the pane, and the
// helpers act on it: Type puts text in a field, Press sends a key down the focus chain, and Click
// and ChooseUnits call the size entry's handlers directly. Typed text counts only once something
// takes it, such as Tab, Return, a change of units or the loss of focus, so most tests type,
// trigger and then compare the entry's pixel size with the text shown.
class NewFileEntryTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the desktop and the document manager used below come from it.
        // The clock is swapped before Show so that the opening of the pane already runs on it.
        UiAppTest::SetUp();
        // The pages slide without the test waiting.
        Desktop().UseClock(&m_Clock);
        ASSERT_EQ(m_Pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
    }
    void TearDown() override
    {
        // The Tab test leaves Shift held, so the modifiers are cleared here for whatever runs
        // next.
        Desktop().Input().SetModifiers(0);
        UiAppTest::TearDown();
        // The clock is a member of this fixture, so the desktop must let go of it before the
        // fixture is destroyed. It stays in place until the base has finished its own teardown.
        Desktop().UseClock(nullptr);
    }
    CTxEdWidget* Field(uint32_t id) { return m_Pane.Field(id); }
    // A missing field reads as "(none)", so a comparison fails with a readable message instead of
    // going through a null pointer.
    std::string Shown(uint32_t id) { return Field(id) ? Field(id)->String().Utf8() : "(none)"; }
    void Type(uint32_t id, const char* text)
    {
        gCString typed;
        typed.CopyStringUtf8(text);
        // A failed ASSERT returns from this helper only; the calling test runs on with the old
        // text.
        ASSERT_EQ(Field(id)->SetText(typed, 0, 0), kErrNone);
    }
    // A key as the window hands it to the pane: down the focus chain from the root.
    void Press(uint32_t key)
    {
        CWidget* taker = nullptr;
        m_Pane.Root()->PassKeyDown(taker, key);
    }
    // A click on a button of the size entry.
    void Click(uint32_t id)
    {
        // The click goes straight to the entry's handler, with no hit test and no look at whether
        // the button is active. The trace test relies on this to click a button that is still
        // inactive.
        Entry().ProcessData(CPV2Control::kDataClick, Entry().GetLocalControl(id), 0, 1);
    }
    // The units chosen in the units menu, on the pixel page for pixels and
    // on the unit page for the others.
    void ChooseUnits(uint32_t labelString)
    {
        // The page is set before the units are picked; the first argument is true for pixels
        // alone.
        Entry().SetSizingType(labelString == 3000000272u, 1, 0);
        Entry().PopupMenuItemSelected(CPV4XYMeasure::kUnitsMenu, labelString);
    }
    CPV4XYMeasure& Entry() { return *m_Pane.SizeEntry(); }

    SteppingClock m_Clock;
    CPV3NewFile m_Pane;
};

TEST_F(NewFileEntryTest, ThePaneIsTitled) {
    auto* title = dynamic_cast<CTxWidget*>(m_Pane.Root()->FindByID(CPV5Pane::kTitleLabelID));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->String().Utf8(), "New Painting");
    EXPECT_GT(title->Width(), 0);
}

// The width field, drawn on grey, holds dark ink across its digits.
TEST_F(NewFileEntryTest, TheFieldsDrawTheirDigits) {
    // The selection is dropped so that the count below sees plain digits and not a highlight.
    Field(CPV4XYMeasure::kPixelWidth)->UnselectText(0);
    CWidget* root = m_Pane.Root();
    CImage image(root->Width(), root->Height());
    {
        // The grey's low byte is 0x80, or 128, well above the limit of 80 used below, so untouched
        // background never counts as ink.
        CImNav fill(&image);
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                fill.Row(y)[x] = CPixel(0xFF808080);
    }
    ASSERT_EQ(root->CompositeArea(gCRect{0, 0, root->Width(), root->Height()}, root, &image), kErrNone);
    CWidget* field = Field(CPV4XYMeasure::kPixelWidth);
    gCPoint at{0, 0};
    field->LocalToBackdrop(at);
    gCPoint rootAt{0, 0};
    // Both points are in backdrop coordinates, so their difference is the field's place inside the
    // image, whose origin is the root's corner.
    root->LocalToBackdrop(rootAt);
    CImNav nav(&image);
    int inked = 0;
    for (int x = 0; x < field->Width(); ++x) {
        bool dark = false;
        for (int y = 0; y < field->Height(); ++y)
            dark = dark || (nav.Row(at.y - rootAt.y + y)[at.x - rootAt.x + x].m_nValue & 0xFF) < 80;
        // Counts columns, not pixels: a column adds one however many dark pixels it holds.
        inked += dark;
    }
    EXPECT_EQ(Shown(CPV4XYMeasure::kPixelWidth), std::to_string(m_pManager->ActiveDocument()->Info().m_nWidth));
    EXPECT_GT(inked, 15);
}

TEST_F(NewFileEntryTest, ReturnInAFieldTakesItsValueAndConfirms) {
    const int32_t before = m_pManager->DocumentCount();
    Type(CPV4XYMeasure::kPixelWidth, "640");
    // Return travels down the focus chain, so the width field must hold the focus for the key to
    // reach it.
    ASSERT_EQ(Field(CPV4XYMeasure::kPixelWidth)->Parent()->ChildWithFocus(), Field(CPV4XYMeasure::kPixelWidth));
    Press(13);
    EXPECT_EQ(m_pManager->DocumentCount(), before + 1);
    EXPECT_EQ(m_pManager->ActiveDocument()->Info().m_nWidth, 640);
    EXPECT_EQ(m_Pane.Visible(), 0);
}

TEST_F(NewFileEntryTest, EscapeInAFieldCancels) {
    const int32_t before = m_pManager->DocumentCount();
    Type(CPV4XYMeasure::kPixelWidth, "640");
    Press(27);
    EXPECT_EQ(m_pManager->DocumentCount(), before);
    EXPECT_EQ(m_Pane.Visible(), 0);
}

TEST_F(NewFileEntryTest, TabWalksTheFieldsAndTakesWhatWasTyped) {
    CWidget* width = Field(CPV4XYMeasure::kPixelWidth);
    CWidget* height = Field(CPV4XYMeasure::kPixelHeight);
    CWidget* resolution = Field(CPV4XYMeasure::kPixelResolution);
    // Checks two levels, the field within its parent and the parent within its own, because a key
    // reaches the field only if each link of the chain points to it.
    auto focused = [&](CWidget* field) { return field->Parent()->ChildWithFocus() == field && field->Parent()->Parent()->ChildWithFocus() == field->Parent(); };
    Type(CPV4XYMeasure::kPixelWidth, "20");
    Press(9);
    EXPECT_TRUE(focused(height));
    // The typed 20 lies below the smallest size, so Tab raises it to 50 and the field shows the
    // raised value.
    EXPECT_EQ(m_Pane.SizeEntry()->Width(), 50);
    EXPECT_EQ(Shown(CPV4XYMeasure::kPixelWidth), "50");
    // On through the two percentages to the resolution and round to the width.
    for (uint32_t next : {CPV4XYMeasure::kPixelWidthPercent, CPV4XYMeasure::kPixelHeightPercent}) {
        Press(9);
        EXPECT_TRUE(focused(Field(next))) << next;
    }
    Press(9);
    EXPECT_TRUE(focused(resolution));
    Press(9);
    EXPECT_TRUE(focused(width));
    Desktop().Input().SetModifiers(platform::kInputShift);
    Press(9);
    EXPECT_TRUE(focused(resolution));
}

// 300 pixels at 150 pixels per inch in every unit, and typed back in each.
TEST_F(NewFileEntryTest, TheUnitsMenuShowsTheSizeInEachUnit) {
    Type(CPV4XYMeasure::kPixelResolution, "150");
    struct Case { uint32_t units; const char* shown; const char* typed; int32_t pixels; };
    // At 150 pixels per inch, 300 pixels are 2 inches, 5.08 cm or 50.8 mm. Typed back, 3 inches
    // give 450 pixels, while 2.54 cm and 25.4 mm are one inch, or 150. The last case goes one past
    // the upper limit of 32000 and is held there.
    for (const Case& c : {Case{3000000269u, "2.00", "3", 450}, Case{3000000270u, "5.08", "2.54", 150},
                          Case{3000000271u, "50.80", "25.4", 150}, Case{3000000272u, "300", "32001", 32000}}) {
        // Back to pixels first, so that the 300 typed next is not read in the unit of the round
        // before.
        ChooseUnits(3000000272u);
        Type(CPV4XYMeasure::kPixelWidth, "300");
        ChooseUnits(c.units);
        // No Tab was pressed after typing 300, and the second round starts from 450, so this also
        // shows that the typed text was taken by the time the units changed.
        EXPECT_EQ(m_Pane.SizeEntry()->Width(), 300) << c.units;
        EXPECT_EQ(Shown(CPV4XYMeasure::kPixelWidth), c.shown) << c.units;
        Type(CPV4XYMeasure::kPixelWidth, c.typed);
        Press(9);
        EXPECT_EQ(m_Pane.SizeEntry()->Width(), c.pixels) << c.units;
    }
}

TEST_F(NewFileEntryTest, TheUnitsButtonPopsUpTheUnits) {
    // Queued before the click, because the popup is answered while the click is being handled.
    Desktop().QueuePopupChoice(3000000270u);
    Click(CPV4XYMeasure::kUnitsButton);
    EXPECT_EQ(m_Pane.SizeEntry()->Units(), CPV4XYMeasure::kCentimetres);
    auto* units = dynamic_cast<CTxWidget*>(m_Pane.Content()->FindByID(CPV4XYMeasure::kUnitWidthCaption));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->String().Utf8(), "cm");
}

TEST_F(NewFileEntryTest, SmallSizesInAUnitAreRaisedToFiftyPixels) {
    Type(CPV4XYMeasure::kPixelResolution, "72");
    ChooseUnits(3000000270u);
    Type(CPV4XYMeasure::kPixelWidth, "1");
    Press(9);
    // One centimetre at 72 pixels per inch is about 28 pixels, which is raised to 50; 50 / 72 ×
    // 2.54 is then shown as 1.76.
    EXPECT_EQ(m_Pane.SizeEntry()->Width(), 50);
    EXPECT_EQ(Shown(CPV4XYMeasure::kPixelWidth), "1.76");
}

// In inches a new resolution keeps the size on paper; in pixels the pixels stay.
TEST_F(NewFileEntryTest, TheResolutionKeepsThePaperSizeInAUnit) {
    Type(CPV4XYMeasure::kPixelResolution, "150");
    Type(CPV4XYMeasure::kPixelWidth, "300");
    Press(9);
    Type(CPV4XYMeasure::kPixelResolution, "300");
    Press(9);
    EXPECT_EQ(m_Pane.SizeEntry()->Width(), 300);
    ChooseUnits(3000000269u);
    Type(CPV4XYMeasure::kPixelResolution, "600");
    Press(9);
    // 300 pixels at 300 per inch are one inch, so at 600 per inch the same inch takes 600 pixels.
    EXPECT_EQ(m_Pane.SizeEntry()->Width(), 600);
    EXPECT_EQ(Shown(CPV4XYMeasure::kPixelWidth), "1.00");
    // Out of range resolutions are brought to 10 and 6000.
    Type(CPV4XYMeasure::kPixelResolution, "5");
    Press(9);
    EXPECT_EQ(Shown(CPV4XYMeasure::kPixelResolution), "10");
}

TEST_F(NewFileEntryTest, TheTraceButtonSizesToTheTracingImage) {
    const std::string path = m_Folders / "trace.png";
    platform::ClipboardImage png;
    png.width = 321;
    png.height = 123;
    png.pixels.assign(size_t(321 * 123), 0xFF204060);
    const std::vector<uint8_t> bytes = platform::EncodePng(png);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // pane loads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const int32_t width = m_Pane.SizeEntry()->Width();
    Click(CPV4XYMeasure::kTraceButton);
    // With no tracing image loaded, the click leaves the size alone.
    EXPECT_EQ(m_Pane.SizeEntry()->Width(), width);
    EXPECT_EQ(m_Pane.Content()->FindByID(CPV4XYMeasure::kTraceButton)->Active(), 0);
    Desktop().Dialogs().QueueChoice(path);
    ASSERT_EQ(m_Pane.PreloadTracingPaper(), kErrNone);
    EXPECT_EQ(m_Pane.Content()->FindByID(CPV4XYMeasure::kTraceButton)->Active(), 1);
    Click(CPV4XYMeasure::kTraceButton);
    EXPECT_EQ(m_Pane.SizeEntry()->Width(), 321);
    EXPECT_EQ(m_Pane.SizeEntry()->Height(), 123);
    EXPECT_EQ(Shown(CPV4XYMeasure::kPixelHeight), "123");
}

} // namespace

// A4 in millimetres at 300 pixels per inch: 2480 × 3508 pixels.
TEST_F(NewFileEntryTest, MillimetresAtThreeHundredMakeAnA4Painting) {
    ChooseUnits(3000000271u);
    Type(CPV4XYMeasure::kPixelResolution, "300");
    Type(CPV4XYMeasure::kPixelWidth, "210");
    Type(CPV4XYMeasure::kPixelHeight, "297");
    Press(13);
    // 210 / 25.4 × 300 is 2480.3 and 297 / 25.4 × 300 is 3507.9, so the sizes are rounded to the
    // nearest pixel and not cut off.
    EXPECT_EQ(m_pManager->ActiveDocument()->Info().m_nWidth, 2480);
    EXPECT_EQ(m_pManager->ActiveDocument()->Info().m_nHeight, 3508);
}

// The percentages of the active painting's size, the lock that keeps its
// proportions, and a field that loses the keyboard taking what it holds.
TEST_F(NewFileEntryTest, PercentagesAndTheLockFollowTheActivePainting) {
    const CPV4XYMeasure& size = *m_Pane.SizeEntry();
    // Copies of the starting size; the reference above follows the entry as it changes.
    const int32_t width = size.Width(), height = size.Height();
    EXPECT_EQ(Shown(CPV4XYMeasure::kPixelWidthPercent), "100");
    Type(CPV4XYMeasure::kPixelWidthPercent, "50");
    Press(9);
    // Half of an odd width rounds up: 121 would give 61.
    EXPECT_EQ(size.Width(), (width + 1) / 2);
    EXPECT_EQ(size.Height(), height) << "without the lock the height stays";

    Click(CPV4XYMeasure::kLockToggle);
    ASSERT_EQ(size.AspectLock(), 1);
    Type(CPV4XYMeasure::kPixelWidth, std::to_string(width * 2).c_str());
    // The message is passed by hand with the field as its sender, so no key takes the value here.
    m_Pane.Root()->PassMessage(CTxEdWidget::kFocusLostID, Field(CPV4XYMeasure::kPixelWidth), 0);
    EXPECT_EQ(size.Width(), width * 2) << "losing the keyboard takes the width";
    // The entry stood at half width and full height before this. Keeping that shape would have
    // made the height four times as large; doubling it shows that the proportions come from the
    // painting.
    EXPECT_EQ(size.Height(), height * 2) << "the lock keeps the painting's proportions";
    EXPECT_EQ(Shown(CPV4XYMeasure::kPixelHeightPercent), "200");
    Click(CPV4XYMeasure::kLockToggle);
    EXPECT_EQ(size.AspectLock(), 0);
}

// The size presets: three screen sizes, in pixels at 72
// pixels per inch, with the lock off.
TEST_F(NewFileEntryTest, SizePresetsTakeTheirSizeInPixels) {
    ChooseUnits(3000000271u);
    // Starts in millimetres with the lock on, so the first preset has to undo both.
    Click(CPV4XYMeasure::kLockToggle);
    struct Case { uint32_t item; int32_t width, height; };
    for (const Case& c : {Case{CPV4XYMeasure::kItem640, 640, 480}, Case{CPV4XYMeasure::kItem800, 800, 600},
                          Case{CPV4XYMeasure::kItem1024, 1024, 768}}) {
        Entry().PopupMenuItemSelected(CPV4XYMeasure::kPresetMenu, c.item);
        EXPECT_EQ(Shown(CPV4XYMeasure::kPixelWidth), std::to_string(c.width));
        EXPECT_EQ(Shown(CPV4XYMeasure::kPixelHeight), std::to_string(c.height));
        EXPECT_EQ(Shown(CPV4XYMeasure::kPixelResolution), "72");
        EXPECT_EQ(m_Pane.SizeEntry()->AspectLock(), 0);
    }
}
