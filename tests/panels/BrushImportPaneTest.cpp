// The brush file import pane: selecting rows with and without Shift and
// Ctrl, the preset file names brushes become, and selected brushes written
// as sticker-spray presets, each under a name of its own.
#include "app/AppStrings.h"
#include "base/gCFolderRef.h"
#include "collections/CPV3PresetManager.h"
#include "panels/CPV3PSBrushImportPane.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include "ui/RowSelection.h"
#include "ui/UiAppTest.h"
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Pane = CPV3PSBrushImportPane;

// Draws a list as text, one character per row: x is selected and anything else is not. The length
// of the text is therefore the number of rows.
std::vector<bool> Rows(const std::string& marks)
{
    std::vector<bool> rows;
    for (char c : marks)
        rows.push_back(c == 'x');
    return rows;
}

TEST(BrushImportRows, ClicksSelectAsShiftAndCtrlAsk)
{
    struct Case { const char* before; int32_t row; bool ctrl, shift; const char* after; };
    // Shift fills from a selected row to the clicked one and drops the rest: with 0, 2 and 8
    // selected, a click on 5 leaves 2 to 5. With nothing selected it takes just the clicked row.
    // Ctrl flips one row, a plain click replaces the selection, and row 12 of a ten-row list
    // changes nothing.
    for (const Case& c : {Case{"..x.......", 5, false, true, "..xxxx...."},
                          Case{"........x.", 5, false, true, ".....xxxx."},
                          Case{"..........", 5, false, true, ".....x...."},
                          Case{"x.x.....x.", 5, false, true, "..xxxx...."},
                          Case{"..x..x....", 5, true, false, "..x......."},
                          Case{"..x.......", 5, true, false, "..x..x...."},
                          Case{"xx.x......", 5, false, false, ".....x...."},
                          Case{"..x.......", 12, false, false, "..x......."}}) {
        std::vector<bool> rows = Rows(c.before);
        ClickListRow(rows, c.row, c.ctrl, c.shift);
        EXPECT_EQ(rows, Rows(c.after)) << c.before << " row " << c.row << (c.ctrl ? " ctrl" : "")
                                       << (c.shift ? " shift" : "");
    }
}

TEST(BrushImportRows, BrushNamesBecomeOnePlainFileName)
{
    struct Case { const char* name; const char* file; };
    // Separators, dots and marks such as : and ? fall away at the ends, while an inner slash
    // becomes an underscore and inner dots stay. So "a/../b" gives one file name, not a path, and
    // ".." leaves nothing but the suffix.
    for (const Case& c : {Case{"/Leaf.", "Leaf.pvtp"}, Case{"\\\\:Leaf?\\", "Leaf.pvtp"}, Case{"Leaf.v2", "Leaf.v2.pvtp"},
                          Case{"", ".pvtp"}, Case{"a/../b", "a_.._b.pvtp"}, Case{"a/b", "a_b.pvtp"},
                          Case{"..", ".pvtp"}})
        EXPECT_EQ(Pane::PresetFileName(Text(c.name), Text(".pvtp")), Text(c.file)) << c.name;
}

TEST(BrushImportRows, ATakenNameIsNumberedUpTo499)
{
    ScratchFolder scratch;
    const gCFolderRef folder{Text(scratch.Path() + "/")};
    gCFRef file;
    ASSERT_EQ(Pane::FreeFileFor(folder, Text("Leaf.pvtp"), file), kErrNone);
    EXPECT_EQ(file.FileName(), Text("Leaf"));
    scratch.Touch("Leaf.pvtp");
    ASSERT_EQ(Pane::FreeFileFor(folder, Text("Leaf.pvtp"), file), kErrNone);
    EXPECT_EQ(file.FileName(), Text("Leaf 1"));
    // With plain Leaf already there, this takes every number up to and including the limit, so the
    // next call has to fail instead of handing out a file that exists.
    for (int n = 1; n <= Pane::kMaxNameCounter; ++n)
        scratch.Touch("Leaf " + std::to_string(n) + ".pvtp");
    EXPECT_EQ(Pane::FreeFileFor(folder, Text("Leaf.pvtp"), file), kErrFileExists);
}

// A version 1 brush file of computed tips of the diameters, none named.
std::string ComputedBrushes(const std::vector<unsigned>& diameters)
{
    std::string b;
    // Writes the high byte first, so 300 goes out as 0x01 0x2C.
    auto u16 = [&](unsigned v) { b.push_back(char(v >> 8 & 0xFF)), b.push_back(char(v & 0xFF)); };
    u16(1);
    u16(unsigned(diameters.size()));
    for (unsigned d : diameters) {
        u16(1);
        // The size is 32 bits wide, written as two halves. It counts the seven 16-bit values that
        // follow, 7 * 2 = 14, and must change with them.
        u16(0), u16(14); // the body's size
        u16(0), u16(0), u16(25);
        u16(d), u16(100), u16(0), u16(50);
    }
    return b;
}

class BrushImportPane : public UiAppTest {
protected:
    void TearDown() override
    {
        // The pane goes before the base class takes down what it set up.
        m_pPane.reset();
        UiAppTest::TearDown();
    }
    Pane& Load(const std::string& bytes, const std::string& name)
    {
        const std::string path = m_Folders / name;
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before the pane reads it.
        std::ofstream(path, std::ios::binary) << bytes;
        m_pPane = std::make_unique<Pane>();
        EXPECT_EQ(m_pPane->SetupRoot(nullptr, nullptr, 0), kErrNone);
        CPV6PSBrushImportPaneSetupData setup;
        setup.m_File = gCFRef(Text(path));
        // Success is expected even for a file that holds no brushes; such a file shows itself by
        // its empty lists.
        EXPECT_EQ(m_pPane->Load(&setup), kErrNone);
        // The reference holds until the next Load or TearDown, which destroy the pane.
        return *m_pPane;
    }

    ScratchFolder m_Folders;
    std::unique_ptr<Pane> m_pPane;
};

TEST_F(BrushImportPane, SelectedBrushesBecomeSprayPresetsEachUnderANameOfItsOwn)
{
    Pane& pane = Load(ComputedBrushes({20, 30, 0}), "Leaves.abr");
    ASSERT_EQ(pane.Brushes().size(), 3u);
    // A brush without a name is called after its file, with a three-digit number counted from 001.
    EXPECT_EQ(pane.Brushes()[0].m_sName, Text("Leaves001"));
    ASSERT_EQ(pane.Selection().size(), 3u);
    EXPECT_EQ(pane.Selection(), Rows("...")) << "nothing is selected at first";

    ScratchFolder presets;
    const gCFolderRef folder{Text(presets.Path() + "/")};
    EXPECT_EQ(pane.WriteSprayPresets(folder), 0) << "with nothing selected nothing is written";
    EXPECT_TRUE(std::filesystem::is_empty(presets.Path()));

    pane.SetSelection(Rows("x.x"));
    // The result counts the brushes that failed, not those written. Rows 0 and 2 are tried: the
    // first is saved and the third, of diameter 0, fails.
    EXPECT_EQ(pane.WriteSprayPresets(folder), 1) << "the third brush has no tip to paint with";
    // Writing the first brush again finds its name taken, which is where "Leaves001 1" comes from.
    pane.SetSelection(Rows("x.."));
    EXPECT_EQ(pane.WriteSprayPresets(folder), 0);
    const std::string suffix = AppString(CPV3PresetManager::kStrSuffix).Utf8();
    for (const std::string& written : {"Leaves001" + suffix, "Leaves001 1" + suffix}) {
        // This has to stop the test, because file_size throws when the file does not exist.
        ASSERT_TRUE(std::filesystem::exists(presets / written)) << written;
        EXPECT_GT(std::filesystem::file_size(presets / written), 100u) << written;
    }
    // The second brush was never selected.
    EXPECT_FALSE(std::filesystem::exists(presets / ("Leaves002" + suffix)));
}

TEST_F(BrushImportPane, AFileThatIsNoBrushFileShowsNoRows)
{
    Pane& pane = Load("not a brush file", "broken.abr");
    EXPECT_TRUE(pane.Brushes().empty());
    EXPECT_TRUE(pane.Selection().empty());
}

} // namespace
