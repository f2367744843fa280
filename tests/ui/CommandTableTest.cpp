// The command table: its rows, the lookups by id and by case-blind string
// (the index against a plain scan of every row), the command names of the
// user's language, and the maps to tool ids, colour pickers and
// complementary colour modes.
#include "ui/cidPV3Commands.h"
#include "../app/AppTestSupport.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "framework/gCStringTable.h"
#include "support/BuildRoot.h"
#include <climits>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kNone = cidPV3Commands::kNoCommand;

// Shortens the ids in the tables below: Cmd(54) is 3001000054. The sums stay well inside 32 bits,
// even for Cmd(999999).
constexpr uint32_t Cmd(uint32_t tail)
{
    return 3001000000u + tail;
}

// The lookup as a scan from the top would do it: the first row, up to the
// end row, whose string compares equal without regard to case.
uint32_t ScanForString(const gCString& text)
{
    for (const cidPV3Commands::SRow& row : cidPV3Commands::Rows()) {
        // The end row 508 holds a string too, but must not be found. Stopping here is right
        // although the rows are not fully sorted, since the one step back, from 74 to 71, lies far
        // below 507.
        if (row.m_nCommandID > Cmd(507))
            break;
        // The first match wins where a string stands in several rows: "-" is the text of 0, 376
        // and 500, and gives 0.
        if (gCString::CompareStringsNoCase(S(row.m_pszCommand), text) == 0)
            return row.m_nCommandID;
    }
    return kNone;
}

// The same scan over rows lowered once: case-blind comparison lowers both
// texts in full and compares them unit by unit up to the first 0 unit. Far
// quicker than the scan above, for checking many texts.
std::u16string Lowered(const uint16_t* units)
{
    gCString text;
    // A bare pointer carries no length, so the assignment takes the units up to the first 0. This
    // gives the lowered text the same end that comparison sees.
    text = units;
    text.ToLower();
    return std::u16string(reinterpret_cast<const char16_t*>(text.Units()), size_t(text.Length()));
}

// Gives the same answer as ScanForString at the cost of one lowering per call, because the rows
// are lowered once, on the first call, and kept for the rest of the run.
uint32_t ScanLoweredRows(const gCString& text)
{
    static const std::vector<std::pair<uint32_t, std::u16string>> rows = [] {
        std::vector<std::pair<uint32_t, std::u16string>> lowered;
        for (const cidPV3Commands::SRow& row : cidPV3Commands::Rows())
            if (row.m_nCommandID <= Cmd(507))
                lowered.emplace_back(row.m_nCommandID, Lowered(S(row.m_pszCommand).Units()));
        return lowered;
    }();
    const std::u16string key = Lowered(text.Units());
    // The rows keep their table order, so the first match wins here too. An empty key matches
    // nothing, which also covers a text that starts with a 0 unit.
    for (const auto& [id, lowered] : rows)
        if (!key.empty() && lowered == key)
            return id;
    return kNone;
}

// Turns an id into text so that a failed comparison shows "none" instead of the bare number of
// kNoCommand.
std::string Name(uint32_t id)
{
    return id == kNone ? "none" : std::to_string(id);
}

// Records the UI data that reaches the bus.
class UIBus : public gCCmdTarget {
public:
    // Registers itself as the UI module for as long as it lives, so it must be created before the
    // call whose messages are to be recorded.
    UIBus() { gCCmdTarget::SetUIModule(this); }
    ~UIBus() override { gCCmdTarget::SetUIModule(nullptr); }
    // Keeps id, value and set flag in order of arrival and ignores the data pointer, then reports
    // success so that the sender carries on as usual.
    int ProcessData(int id, const void*, int64_t value, int set) override
    {
        m_aSent.push_back({uint32_t(id), value, set});
        return kErrNone;
    }
    struct SSent {
        uint32_t id;
        int64_t value;
        int set;
        // Lets a test compare the whole list of messages in one step, which checks their number
        // and order as well.
        bool operator==(const SSent&) const = default;
    };
    std::vector<SSent> m_aSent;
};

} // namespace

TEST(CommandTableTest, RowsRunFromTheFirstSeparatorToTheEndRowInIdOrderButForSelection) {
    const std::span<const cidPV3Commands::SRow> rows = cidPV3Commands::Rows();
    // The ids from 0 to 508 are 509 numbers against 497 rows, so some ids have no row, 139, 244
    // and 470 among them.
    ASSERT_EQ(rows.size(), 497u);
    EXPECT_EQ(rows.front().m_nCommandID, Cmd(0));
    EXPECT_EQ(rows.back().m_nCommandID, Cmd(508));
    for (size_t i = 1; i < rows.size(); ++i) {
        // Selection, id 74, stands directly before 71. This is the one place where ids may fall,
        // so a search by id must not take the rows as sorted throughout.
        const bool selection = rows[i - 1].m_nCommandID == Cmd(74) && rows[i].m_nCommandID == Cmd(71);
        EXPECT_TRUE(rows[i - 1].m_nCommandID < rows[i].m_nCommandID || selection) << rows[i].m_nCommandID;
        EXPECT_EQ(rows[i].m_nImageID, 0);
        EXPECT_EQ(rows[i].m_nControlType, 0);
    }
    // Separators stand where the ranges of commands change, and end the table.
    for (uint32_t separator : {Cmd(0), Cmd(376), Cmd(500)})
        EXPECT_EQ(cidPV3Commands::GetCommandStringForCommandID(separator), S(u"-"));
    // The end row's text is read from the row itself, because the lookup by id treats 508 as
    // having no row and returns an empty string.
    EXPECT_EQ(S(rows.back().m_pszCommand), S(u"-"));
}

TEST(CommandTableTest, StringsFindTheFirstRowWithoutRegardToCase) {
    struct SCase {
        const char16_t* text;
        uint32_t id;
    };
    const SCase cases[] = {
        {u"file new", Cmd(2)},
        {u"FILE NEW", Cmd(2)},
        {u"Manage Guide Set", Cmd(352)},
        {u"manage GUIDE set", Cmd(352)},
        {u"CID_RemoveFriend", Cmd(498)},
        {u"-", Cmd(0)},
        {u">File Commands", Cmd(1)},
        {u"Selection", Cmd(74)},
        {u"CID_ToolSelect_Perspective", Cmd(410)},
        {u"CID_FileImportFromStream", Cmd(507)},
        // Keys stand exactly as the files have them, slips and all.
        {u"esCID_ShowEULA", Cmd(437)},
        {u"CID_ShowEULA", kNone},
        {u"esCID_CanvasLoadGrainFromStream", Cmd(502)},
        {u"Auto-Detect Lanugage", Cmd(256)},
        {u"Auto-Detect Language", kNone},
        {u"Canvas reset Scale", Cmd(92)},
        {u"CID_SetSymmetryUIVisiblity", Cmd(474)},
        {u"Coop And Friend", Cmd(365)},
        {u"Tool Size -10%", Cmd(82)},
        {u"add current colour as global swatch", Cmd(173)},
        // Near misses.
        {u"", kNone},
        {u"File New ", kNone},
        {u" File New", kNone},
        {u"File Ne", kNone},
        {u"FileNew", kNone},
        {u"Unknown Command", kNone},
        {u"CID_SetSpecificToolSizeAndMore", kNone},
        {u"Add Current Colour As Global Swatch Add Current Colour As Global Swatch", kNone},
        {u"\u212Anife \u212Anife \u212Anife \u212Anife \u212Anife \u212Anife \u212Anife \u212Anife \u212Anife", kNone},
        // Letters outside ASCII compare after full lower-casing: the Kelvin
        // sign lowers to "k"; an accented letter stays itself.
        {u"\u212Anife", Cmd(56)},
        {u"P\u00E9ncil", kNone},
        {u"\u0130nk Pen", kNone},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(Name(cidPV3Commands::GetCommandIDForCommandString(S(c.text))), Name(c.id)) << S(c.text).Utf8();
        EXPECT_EQ(Name(ScanForString(S(c.text))), Name(c.id)) << "scan: " << S(c.text).Utf8();
        // The lowered scan is held against the same answers as the plain scan, because the next
        // test relies on it as its sole reference.
        EXPECT_EQ(Name(ScanLoweredRows(S(c.text))), Name(c.id)) << "lowered scan: " << S(c.text).Utf8();
    }
}

TEST(CommandTableTest, TheIndexAgreesWithAScanForEveryRowAndItsCaseVariants) {
    for (const cidPV3Commands::SRow& row : cidPV3Commands::Rows()) {
        const gCString key = S(row.m_pszCommand);
        // Five variants are made of each key. Longer adds an "x" and shorter drops the last unit,
        // to catch an index that compares just a part of the text; for "-" the shorter text is
        // empty.
        gCString lower = key, upper = key, alternating = key, longer = key, shorter = key.GetLeft(key.Length() - 1);
        lower.ToLower();
        upper.ToUpper();
        for (int64_t i = 0; i < alternating.Length(); ++i) {
            gCString unit = alternating.GetMid(i, 1);
            // Even positions are lowered and odd ones raised, so "File New" becomes "fIlE NeW".
            i % 2 ? unit.ToUpper() : unit.ToLower();
            alternating.Replace(i, 1, unit);
        }
        longer.Insert(u'x', longer.Length());
        // The expected id comes from the scan and not from the row at hand, since a repeated
        // string belongs to its first row: the "-" of row 500 must give 0.
        for (const gCString& text : {key, lower, upper, alternating, longer, shorter})
            EXPECT_EQ(Name(cidPV3Commands::GetCommandIDForCommandString(text)), Name(ScanLoweredRows(text)))
                << text.Utf8();
    }
}

TEST(CommandTableTest, AStringEndsAtItsFirstZeroUnitAsComparisonEndsIt) {
    gCString text = S(u"File Newer");
    // The 0 unit goes in at position 8, right after "File New", and makes the length 11. The
    // lookup must stop there and find command 2, ignoring the "er" that follows.
    text.Insert(0, 8);
    ASSERT_EQ(text.Length(), 11);
    EXPECT_EQ(Name(cidPV3Commands::GetCommandIDForCommandString(text)), Name(Cmd(2)));
    EXPECT_EQ(Name(ScanForString(text)), Name(Cmd(2)));
    gCString leadingZero = S(u"Pen");
    // With the 0 unit in front the text counts as empty, although its length is 4, and finds
    // nothing.
    leadingZero.Insert(0, 0);
    EXPECT_EQ(Name(cidPV3Commands::GetCommandIDForCommandString(leadingZero)), "none");
}

TEST(CommandTableTest, IdsGiveTheirRowsStringImageControlAndGroup) {
    struct SCase {
        uint32_t id;
        const char16_t* text;
        int32_t image; // and control type
        uint32_t group;
    };
    // An image of 0 means that the row exists, and -1 that the id has none. The group is the first
    // id of a run of commands, so 54, 70 and 78 all give 54, while a command outside such a run
    // gives 0. The rows on both sides of a run, such as 53 and 79, pin down its borders.
    const SCase cases[] = {
        {Cmd(0), u"-", 0, 0},
        {Cmd(2), u"File New", 0, 0},
        {Cmd(53), u"Reset Current Tool", 0, 0},
        {Cmd(54), u"Oil Brush", 0, Cmd(54)},
        {Cmd(70), u"Ink Pen", 0, Cmd(54)},
        {Cmd(74), u"Selection", 0, Cmd(54)},
        {Cmd(78), u"Warp Brush", 0, Cmd(54)},
        {Cmd(79), u"Tool Size +1%", 0, 0},
        {Cmd(154), u">Colour Commands", 0, 0},
        {Cmd(155), u"Use HLS Picker", 0, Cmd(155)},
        {Cmd(161), u"Use Tint / Tone Picker", 0, Cmd(155)},
        {Cmd(162), u"Load Custom Colour Picker", 0, 0},
        {Cmd(214), u"Reset Tracing Scale", 0, 0},
        {Cmd(215), u"Set No Tracing Scale", 0, Cmd(215)},
        {Cmd(219), u"Set Outside Fit Tracing Scale", 0, Cmd(215)},
        {Cmd(220), u">Stencil Commands", 0, 0},
        {Cmd(260), u"Use Precise Cursors", 0, Cmd(260)},
        {Cmd(262), u"Use Tool Cursors", 0, Cmd(260)},
        {Cmd(263), u"Toggle Fade Tool Cursors", 0, 0},
        {Cmd(353), u"Manage Guide Set", 0, 0},
        {Cmd(499), u"CID_RemoveFriend", 0, 0},
        {Cmd(507), u"CID_FileImportFromStream", 0, 0},
        // Ids without a row, the end row and everything past it.
        {Cmd(139), u"", -1, 0},
        {Cmd(244), u"", -1, 0},
        {Cmd(470), u"", -1, 0},
        {Cmd(508), u"", -1, 0},
        {Cmd(509), u"", -1, 0},
        {Cmd(999999), u"", -1, 0},
        {Cmd(0) - 1, u"", -1, 0},
        {0, u"", -1, 0},
        {kNone, u"", -1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(cidPV3Commands::GetCommandStringForCommandID(c.id), S(c.text));
        EXPECT_EQ(cidPV3Commands::GetImageIDForCommand(c.id), c.image);
        // Compared with the image column on purpose: both lookups give 0 for a row and -1 without
        // one.
        EXPECT_EQ(cidPV3Commands::GetControlTypeForCommand(c.id), c.image);
        EXPECT_EQ(cidPV3Commands::GetGroupForCommand(c.id), c.group);
    }
}

TEST(CommandTableTest, ToolCommandsAndToolIdsAreExactInverses) {
    struct SCase {
        int32_t tool;
        uint32_t command;
        const char16_t* text;
    };
    // The order of tool ids does not follow the order of commands: 4901 is command 55, but 4902 is
    // command 60. No fixed offset can turn one into the other, so each pair is listed.
    // Perspective, command 410, lies outside the run from 54 to 78.
    const SCase cases[] = {
        {4900, Cmd(54), u"Oil Brush"},   {4901, Cmd(55), u"Pencil"},        {4902, Cmd(60), u"Pastel"},
        {4903, Cmd(63), u"Chalk"},       {4904, Cmd(61), u"Pen"},           {4905, Cmd(56), u"Knife"},
        {4906, Cmd(64), u"Eraser"},      {4908, Cmd(62), u"Tube"},          {4909, Cmd(75), u"Sampler"},
        {4910, Cmd(71), u"Move"},        {4911, Cmd(72), u"Rotate"},        {4912, Cmd(73), u"Scale"},
        {4913, Cmd(59), u"Glitter"},     {4914, Cmd(57), u"Airbrush"},      {4915, Cmd(58), u"Roller"},
        {4916, Cmd(69), u"Watercolor"},  {4917, Cmd(70), u"Ink Pen"},       {4918, Cmd(68), u"Gloop Pen"},
        {4919, Cmd(65), u"Text"},        {4920, Cmd(66), u"Sticker Spray"}, {4921, Cmd(67), u"Fill"},
        {4922, Cmd(74), u"Selection"},   {4923, Cmd(76), u"Cloner"},
        {4924, Cmd(410), u"CID_ToolSelect_Perspective"},
        {4925, Cmd(77), u"Custom Brush"}, {4926, Cmd(78), u"Warp Brush"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.tool);
        EXPECT_EQ(Name(cidPV3Commands::GetToolCommandFromToolID(c.tool)), Name(c.command));
        EXPECT_EQ(cidPV3Commands::GetToolIDFromToolCommand(c.command), c.tool);
        EXPECT_EQ(cidPV3Commands::GetCommandStringForCommandID(c.command), S(c.text));
    }
    // 4907 is a hole in the middle of the tool ids; 4899 and 4927 lie just outside them. The
    // extreme integers would expose a range check that overflows.
    for (int32_t tool : {4907, 4927, 4899, 0, -1, INT_MIN, INT_MAX})
        EXPECT_EQ(Name(cidPV3Commands::GetToolCommandFromToolID(tool)), "none") << tool;
    // Includes 4900, a tool id passed where a command belongs, which must not be taken for a tool
    // command.
    for (uint32_t command : {Cmd(53), Cmd(79), Cmd(407), Cmd(0), kNone, 4900u})
        EXPECT_EQ(cidPV3Commands::GetToolIDFromToolCommand(command), -1) << command;
}

TEST(CommandTableTest, ColourPickerAndComplementCommandsFollowTheirTypesAndModes) {
    struct SPicker {
        uint32_t command;
        int32_t type;
    };
    // The picker type is the distance from command 155, so 158 gives 3 and 161 gives 6. The
    // neighbours 154 and 162 give -1.
    const SPicker pickers[] = {{Cmd(154), -1}, {Cmd(155), 0}, {Cmd(158), 3}, {Cmd(161), 6}, {Cmd(162), -1},
                               {kNone, -1},    {0, -1}};
    for (const SPicker& p : pickers)
        EXPECT_EQ(cidPV3Commands::GetColourPickerForCommand(p.command), p.type) << p.command;
    struct SBack {
        int32_t value;
        uint32_t picker, complement;
    };
    // Each value is tried both as a picker type and as a complementary mode. Pickers run from 0 to
    // 6 and modes from 0 to 5, so 5 gives 160 and 171, while 6 gives 161 and no mode command.
    const SBack backs[] = {{-1, kNone, kNone},      {0, Cmd(155), Cmd(166)}, {5, Cmd(160), Cmd(171)},
                           {6, Cmd(161), kNone},    {7, kNone, kNone},       {INT_MIN, kNone, kNone},
                           {INT_MAX, kNone, kNone}};
    for (const SBack& b : backs) {
        EXPECT_EQ(Name(cidPV3Commands::GetCommandForColourPicker(b.value)), Name(b.picker)) << b.value;
        EXPECT_EQ(Name(cidPV3Commands::CommandIDForComplementaryColourMode(b.value)), Name(b.complement)) << b.value;
    }
}

TEST(CommandTableTest, OnlyComplementaryModesZeroToFiveAreStoredAndAnnounced) {
    UIBus bus;
    // Starts at neither of the modes set below, so each accepted call has to change it.
    int32_t stored = 2;
    EXPECT_EQ(cidPV3Commands::SetComplementaryColourDisplay(5, stored), kErrNone);
    EXPECT_EQ(stored, 5);
    EXPECT_EQ(cidPV3Commands::SetComplementaryColourDisplay(0, stored), kErrNone);
    EXPECT_EQ(stored, 0);
    // A mode out of range still returns kErrNone. That it was ignored shows in the stored value,
    // which stays 0, and in the list of messages below.
    for (int32_t ignored : {6, -1, INT_MIN})
        EXPECT_EQ(cidPV3Commands::SetComplementaryColourDisplay(ignored, stored), kErrNone);
    EXPECT_EQ(stored, 0);
    const uint32_t announce = uint32_t(cidPV3Commands::kDataComplementaryMode);
    // Exactly two messages, in the order of the accepted calls and with the mode as their value;
    // one sent for 6 or -1 would make the lists differ.
    EXPECT_EQ(bus.m_aSent, (std::vector<UIBus::SSent>{{announce, 5, 1}, {announce, 0, 1}}));
}

TEST(CommandTableTest, DisplayNamesComeFromTheLanguageTableElseTheEnglishKey) {
    gCStringTable names;
    // The entry holds two texts parted by a bar, and the lookup is expected to return the part
    // before it, "Nouveau".
    ASSERT_EQ(names.AddEntry(Cmd(2), S(u"Nouveau|Nouveau…"), gCString()), kErrNone);
    ASSERT_EQ(names.AddEntry(Cmd(509), S(u"Autre"), gCString()), kErrNone);
    struct SCase {
        const gCStringTable* table;
        uint32_t id;
        const char16_t* text;
    };
    // The language table is asked first, so 509 gets a name although it has no row. Without an
    // entry the row's key is used, as for 3, and with neither, as for 139, the result is empty.
    const SCase cases[] = {
        {&names, Cmd(2), u"Nouveau"},         {&names, Cmd(3), u"File Open"},   {&names, Cmd(509), u"Autre"},
        {&names, Cmd(139), u""},              {nullptr, Cmd(2), u"File New"},   {nullptr, Cmd(499), u"CID_RemoveFriend"},
        {nullptr, Cmd(508), u""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(cidPV3Commands::GetLocalisedStringForCommandID(c.table, c.id), S(c.text)) << c.id;
}

namespace {

// The application's own folder in a scratch folder, with the compiled
// English command names copied in where the program would find them.
class CommandNamesTest : public AppTest {
protected:
    CommandNamesTest()
    {
        m_pApp->StringTable().AddEntry(203, S(u"strings.tsf"), S(u"LanguageStringFile"));
        // Supplies the text of the failure alert, so that the damaged table test can look for it
        // in the message.
        m_pApp->StringTable().AddEntry(cidPV3Commands::kStrCommandNamesFailed, S(u"No command names."), gCString());
        MakeFolder("app/Resources/Languages/EN");
    }
    std::string NamesFile() const { return AppRoot() + "/Resources/Languages/EN/commands.tsf"; }
    // Copies a compiled resource file to the same place below the scratch root.
    void CopyBuilt(const std::string& resource) const
    {
        const std::string bytes = Read(std::string(PICTOVA_BUILD_ROOT) + "/Resources/" + resource);
        // A failed ASSERT leaves just this helper, not the test that called it, so the message
        // names the resource that was not built.
        ASSERT_FALSE(bytes.empty()) << resource;
        Write(AppRoot() + "/Resources/" + resource, bytes);
    }
};

} // namespace

TEST_F(CommandNamesTest, TheEnglishTableNamesEveryCommandWithoutAnArgument) {
    // The file name comes from the compiled strings shared by every language.
    CopyBuilt("Languages/ImmutableStrings.tsf");
    // Must come before the table is created, because these strings supply the file name under
    // kStrCommandNamesFile.
    ASSERT_EQ(m_pApp->StringTable().AppendFromRes(S(u"Resources:Languages:ImmutableStrings.tsf"), 0), kErrNone);
    EXPECT_EQ(m_pApp->StringTable().GetString(cidPV3Commands::kStrCommandNamesFile, 0), S(u"commands.tsf"));
    CopyBuilt("Languages/EN/commands.tsf");
    // The language has to be chosen before the table is created; without one, creation fails with
    // kErrCreateObject, as the next test shows.
    ASSERT_EQ(m_pApp->SetupLanguageCode(), kErrNone);
    std::unique_ptr<gCStringTable> names;
    ASSERT_EQ(cidPV3Commands::CreateCommandStringTable(names), kErrNone);
    ASSERT_NE(names, nullptr);
    for (const cidPV3Commands::SRow& row : cidPV3Commands::Rows()) {
        // Rows after kLastPlainCommand are not required to have a name here; the display lookup
        // can fall back on their key.
        if (row.m_nCommandID <= cidPV3Commands::kLastPlainCommand) {
            EXPECT_FALSE(IsMissingText(names->GetString(row.m_nCommandID, 0))) << row.m_nCommandID;
        }
    }
    // Display names are free of the keys' slips and section marks.
    EXPECT_EQ(cidPV3Commands::GetLocalisedStringForCommandID(names.get(), Cmd(256)), S(u"Auto-Detect Language"));
    // The key of this row is ">File Commands"; the display name drops the mark in front.
    EXPECT_EQ(cidPV3Commands::GetLocalisedStringForCommandID(names.get(), Cmd(1)), S(u"File Commands"));
    EXPECT_EQ(cidPV3Commands::GetLocalisedStringForCommandID(names.get(), Cmd(412)), S(u"CID_CanvasSetZoomLevel"));
    EXPECT_TRUE(m_pDesktop->Alerts().empty());
}

TEST_F(CommandNamesTest, AMissingOrDamagedTableIsReportedWithWhy) {
    struct SCase {
        const char* what;
        // These tell which of the three needs are met before the table is created: the entry with
        // the file name, a chosen language and the file itself.
        bool fileName, language, file;
        std::string bytes;
        int result;
    };
    // The order matters: a language stays chosen once it is set up, so the case without one has to
    // run first. In the last case the data stops after "ab", before the entry it begins is
    // complete.
    const SCase cases[] = {
        {"no language chosen yet", true, false, true, "", kErrCreateObject},
        {"no file name", false, true, true, "", kErrBadParam},
        {"no file", true, true, false, "", kErrFileReadWrite},
        {"an entry that overruns the file", true, true, true, Int32Bytes(2) + Int32Bytes(64) + "ab", kErrCreateObject},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The entry and the file are removed before each case, so nothing from the case before can
        // make this one succeed.
        m_pApp->StringTable().RemoveEntry(cidPV3Commands::kStrCommandNamesFile);
        if (c.fileName)
            m_pApp->StringTable().AddEntry(cidPV3Commands::kStrCommandNamesFile, S(u"commands.tsf"), gCString());
        std::filesystem::remove(NamesFile());
        if (c.file)
            Write(NamesFile(), c.bytes);
        if (c.language) {
            ASSERT_EQ(m_pApp->SetupLanguageCode(), kErrNone);
        }
        // Alerts pile up over the cases, so each case is measured against the count at its start
        // and must add exactly one.
        const size_t alerts = m_pDesktop->Alerts().size();
        // Starts with a table in place, so that finding null afterwards proves that a failure
        // empties the pointer and leaves no old table behind.
        std::unique_ptr<gCStringTable> names(new gCStringTable);
        EXPECT_EQ(cidPV3Commands::CreateCommandStringTable(names), c.result);
        EXPECT_EQ(names, nullptr);
        ASSERT_EQ(m_pDesktop->Alerts().size(), alerts + 1);
        // Searches within the message instead of comparing all of it, so the alert may give the
        // reason next to this text.
        EXPECT_NE(m_pDesktop->Alerts().back().message.find("No command names."), std::string::npos);
    }
}
