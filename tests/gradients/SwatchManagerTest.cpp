// The swatch manager: the swatch block and file, sorting, moving between
// the sets, and reads that fail without touching the set.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "gradients/CPV3SwatchManager.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "collections/CPV3ResourceCategory.h"
#include "collections/CPV3ResourceCollection.h"
#include "framework/CMacWindow.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "gradients/CPV3SwatchPane.h"
#include "gradients/CSwatchBoard.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3TextEdit.h"
#include "widgets/CBackdrop.h"
#include "gradients/CSwatchLayout.h"
#include "gradients/SwatchKeyRow.h"
#include "raster/CColourSpace.h"
#include <cstring>
#include <random>
#include <algorithm>
#include "support/TestStrings.h"
#include "ui/UiAppTest.h"
#include <string>
#include <utility>
#include <vector>

namespace {

std::pair<int, int> XY(gCPoint p)
{
    return {p.x, p.y};
}

using Set = CPV3SwatchManager::SwatchSet;

// Fixture for the tests that need a running app: a swatch manager with both sets, 0 (global) and 1
// (the painting's), empty at the start. The helpers read a set in its own order, so comparing
// Colours or Names checks the order as well as the content.
class SwatchManagerTest : public UiAppTest {
protected:
    void SetUp() override
    {
        CPV3SwatchManager::InstallLayer();
        UiAppTest::SetUp();
        m_pSwatches = CPV3SwatchManager::Current();
        // A fatal failure here leaves SetUp, so the two clearing calls never run on a null
        // pointer. UID 0 with a set's number empties that whole set.
        ASSERT_NE(m_pSwatches, nullptr);
        (void)m_pSwatches->RemoveSwatch(0, 0, 0);
        (void)m_pSwatches->RemoveSwatch(0, 1, 0);
    }
    void TearDown() override
    {
        // The app comes down first; the maker is cleared last, so later tests do not find it still
        // installed.
        UiAppTest::TearDown();
        ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kSwatchManager, nullptr);
    }
    // The default name "%%" stands for an unnamed swatch. A failed ASSERT leaves only this helper,
    // and the calling test goes on.
    void Add(int set, uint32_t colour, const char16_t* name = u"%%")
    {
        ASSERT_EQ(m_pSwatches->AddSwatch(set, CPixel(colour), S(name), 0, nullptr), kErrNone);
    }
    std::vector<uint32_t> Colours(int set) const
    {
        std::vector<uint32_t> out;
        const Set& s = *m_pSwatches->SwatchArray(set);
        for (int i = 0; i < s.GetSize(); ++i)
            out.push_back(s[i].m_Colour.m_nValue);
        return out;
    }
    static std::vector<std::string> Names(const Set& s)
    {
        std::vector<std::string> out;
        for (int i = 0; i < s.GetSize(); ++i)
            out.push_back(s[i].m_Name.Utf8());
        return out;
    }
    // A block payload written by hand: count, colours, then the tail.
    static void Payload(gCMemFile& payload, int32_t count, const std::vector<uint32_t>& colours,
                        const std::u16string& tail)
    {
        // The count is written as given and need not match the colours, which lets a test write
        // damaged blocks. The tail goes out as raw 16-bit units, two bytes each, with no length or
        // terminator added.
        payload.WriteInt32(count);
        for (uint32_t c : colours)
            payload.WriteUint32(c);
        payload.WriteBlock(tail.data(), int64_t(tail.size() * 2));
        payload.Rewind();
    }
    CPV3SwatchManager* m_pSwatches = nullptr;
};

TEST_F(SwatchManagerTest, FileRoundTripKeepsColoursAndNamesAndUnnamedStaysUnnamed)
{
    Add(0, 0xFF112233, u"Sky");
    // An empty name and the "%%" marker both come back as "%%", so the two mean the same.
    Add(0, 0x80445566, u"");
    Add(0, 0xFF778899, u"%%");
    gCMemFile file;
    ASSERT_EQ(m_pSwatches->SaveSwatchesToStream(0, &file, nullptr), kErrNone);
    // The header line ends with CR LF and no 0 unit; the block's tag follows.
    const gCString header = AppString(CPV3SwatchManager::kStrFileHeader);
    const auto* bytes = static_cast<const unsigned char*>(file.Data());
    // Two bytes for each header unit, then 4 for CR and LF, which are 16-bit units as well: the
    // low byte of CR is at afterLine - 4 and that of LF at afterLine - 2.
    const int64_t afterLine = header.Length() * 2 + 4;
    EXPECT_EQ(bytes[afterLine - 4], 13);
    EXPECT_EQ(bytes[afterLine - 2], 10);
    EXPECT_EQ(bytes[afterLine] | bytes[afterLine + 1] << 8 | bytes[afterLine + 2] << 16 | uint32_t(bytes[afterLine + 3]) << 24,
              CPV3SwatchManager::kTagBlock);
    Set loaded;
    ASSERT_EQ(CPV3SwatchManager::ReadSwatchFile(file, 1, loaded), kErrNone);
    ASSERT_EQ(loaded.GetSize(), 3);
    EXPECT_EQ(loaded[1].m_Colour.m_nValue, 0x80445566u);
    EXPECT_EQ(Names(loaded), (std::vector<std::string>{"Sky", "%%", "%%"}));
    // Loading gives a swatch a UID of its own, not that of the swatch it was saved from, and its
    // location is the set number passed to ReadSwatchFile, here 1.
    EXPECT_NE(loaded[0].m_nUID, m_pSwatches->SwatchArray(0)->operator[](0).m_nUID);
    EXPECT_EQ(loaded[0].m_nLocation, 1);
}

TEST_F(SwatchManagerTest, BlockVersionsAndDamagedCounts)
{
    // Built in pieces because a literal with a 0 inside would be cut at that 0 when turned into a
    // string. The marker and each name end with a 0 unit.
    const std::u16string marker = std::u16string(u"PVSWATCHES3") + u'\0' + u"A" + u'\0' + u"B" + u'\0';
    const std::u16string foreign = std::u16string(u"OTHERMARK3") + u'\0' + u"A" + u'\0' + u"B" + u'\0';
    struct Case {
        const char* what;
        int32_t count;
        std::vector<uint32_t> colours;
        std::u16string tail;
        int result;
        std::vector<std::string> names;
    };
    // A block is a count, that many 32-bit colours, then the marker and the names if there are
    // any. In the fourth case the count is the largest int32 but only 8 bytes of colours follow,
    // so two swatches are read. In the last the 0 after "A" is missing: "A" is still taken and the
    // second swatch stays unnamed.
    const Case cases[] = {
        {"version 3 with names", 2, {1, 2}, marker, kErrNone, {"A", "B"}},
        {"version 1: colours only", 2, {1, 2}, u"", kErrNone, {"%%", "%%"}},
        {"a foreign marker: colours only", 2, {1, 2}, foreign, kErrNone, {"%%", "%%"}},
        {"a count past the bytes takes what is there", 0x7FFFFFFF, {1, 2}, u"", kErrNone, {"%%", "%%"}},
        {"a negative count", -5, {1, 2}, u"", kErrInvalidFile, {}},
        {"names cut short keep the rest unnamed", 2, {1, 2}, std::u16string(u"PVSWATCHES3") + u'\0' + u"A", kErrNone,
         {"A", "%%"}},
    };
    for (const Case& c : cases) {
        gCMemFile payload;
        Payload(payload, c.count, c.colours, c.tail);
        Set loaded;
        EXPECT_EQ(CPV3SwatchManager::ReadSwatchBlock(payload, 0, loaded), c.result) << c.what;
        EXPECT_EQ(Names(loaded), c.names) << c.what;
    }
}

TEST_F(SwatchManagerTest, HeaderLineTakesBlanksAndAByteOrderMarkButNotAnotherCase)
{
    Add(0, 0xFF010203);
    const gCString header = AppString(CPV3SwatchManager::kStrFileHeader);
    const std::u16string text(reinterpret_cast<const char16_t*>(header.Units()), size_t(header.Length()));
    std::u16string lower = text;
    for (char16_t& u : lower)
        u = (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
    struct Case {
        std::u16string line;
        int result;
    };
    const Case cases[] = {{text, kErrNone},
                          {text + u"  \t", kErrNone},
                          {u"\uFEFF" + text, kErrNone},
                          {lower, kErrInvalidFile}};
    for (const Case& c : cases) {
        gCMemFile file;
        file.WriteBlock(c.line.data(), int64_t(c.line.size() * 2));
        file.WriteBlock(u"\r\n", 4);
        // A good block follows each header line, so the line alone decides the result.
        ASSERT_EQ(CPV3SwatchManager::WriteSwatchBlock(file, *m_pSwatches->SwatchArray(0)), kErrNone);
        Set loaded;
        EXPECT_EQ(CPV3SwatchManager::ReadSwatchFile(file, 0, loaded), c.result);
        EXPECT_EQ(CPV3SwatchManager::IsSwatchStream(file), c.result == kErrNone ? 1 : 0);
    }
}

TEST_F(SwatchManagerTest, AnEmptySetWritesNoBlockAndAFailedReadKeepsTheSet)
{
    gCMemFile empty;
    ASSERT_EQ(m_pSwatches->SaveSwatchesToStream(0, &empty, nullptr), kErrNone);
    // Added after the save, so the stream holds no swatches while the set has one to lose.
    Add(0, 0xFF0000FF, u"Kept");
    EXPECT_NE(m_pSwatches->LoadSwatchesFromStream(0, &empty, 1, nullptr), kErrNone);
    EXPECT_EQ(Colours(0), (std::vector<uint32_t>{0xFF0000FF}));
}

TEST_F(SwatchManagerTest, SortKeysFlipOnRepeatAndBSortsBlue)
{
    // Red, blue, green bytes chosen so every key gives another order.
    Add(0, 0xFF40C010, u"b");
    Add(0, 0xFF801040, u"C");
    Add(0, 0xFF104080, u"a");
    struct Step {
        uint32_t command;
        std::vector<uint32_t> order;
    };
    // The steps run one after another on the same set, so each starts from the order and direction
    // the one before left. Names compare without case, a, b, C; with case, C would come first. Red
    // follows a reversed name sort and still starts ascending, 0x10, 0x40, 0x80: only repeating
    // the same key flips the direction.
    const Step steps[] = {
        {3001000193u, {0xFF104080, 0xFF40C010, 0xFF801040}}, // name, case-blind
        {3001000193u, {0xFF801040, 0xFF40C010, 0xFF104080}}, // again: reversed
        {3001000194u, {0xFF104080, 0xFF40C010, 0xFF801040}}, // red
        {3001000195u, {0xFF40C010, 0xFF801040, 0xFF104080}}, // "By B": blue
        {3001000196u, {0xFF801040, 0xFF104080, 0xFF40C010}}, // "By G": green
        {3001000196u, {0xFF40C010, 0xFF104080, 0xFF801040}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(m_pSwatches->RunCommand(step.command, 0), kErrNone);
        EXPECT_EQ(Colours(0), step.order) << step.command;
    }
}

TEST_F(SwatchManagerTest, HueLightnessAndSaturationKeys)
{
    Add(0, 0xFF0000FF); // blue: hue 2/3
    Add(0, 0xFFFF0000); // red: hue 0
    Add(0, 0xFF80FF80); // light green
    // Key 5 is hue: red 0, green 1/3, blue 2/3.
    EXPECT_EQ(m_pSwatches->SortBy(5, 1, 0, 0), kErrNone);
    EXPECT_EQ(Colours(0), (std::vector<uint32_t>{0xFFFF0000, 0xFF80FF80, 0xFF0000FF}));
    // Key 6 is lightness, the mean of the largest and smallest channel: red and blue both have
    // 0.5, light green about 0.75. The tied two keep the order of the hue sort, red before blue.
    EXPECT_EQ(m_pSwatches->SortBy(6, 1, 0, 0), kErrNone);
    EXPECT_EQ(Colours(0), (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF, 0xFF80FF80}));
    EXPECT_EQ(m_pSwatches->SortBy(0, 1, 0, 0), kErrNone); // clamps to the name key
    EXPECT_EQ(m_pSwatches->SortParam(0, 0).m_nKey, 1);
    EXPECT_EQ(m_pSwatches->SortParam(5, 0).m_nKey, 0);
}

TEST_F(SwatchManagerTest, MovingWithinASetAndIntoTheOther)
{
    Add(0, 1, u"one");
    Add(0, 2, u"two");
    Add(0, 3, u"three");
    // The UID is kept because indexes change with each move; it stays the same within a set but
    // not across sets.
    const int32_t first = (*m_pSwatches->SwatchArray(0))[0].m_nUID;
    EXPECT_EQ(m_pSwatches->MoveSwatch(first, 0, 0), kErrHandled);
    // The index is the place after the move: from {1, 2, 3}, taking out 1 leaves {2, 3}, and index
    // 2 then puts it at the end.
    EXPECT_EQ(m_pSwatches->MoveSwatch(first, 2, 0), kErrNone);
    EXPECT_EQ(Colours(0), (std::vector<uint32_t>{2, 3, 1}));
    // Index 5 is past the end of the empty second set, so nothing moves and the UID still holds
    // for the next line.
    EXPECT_EQ(m_pSwatches->MoveSwatch(first, 5, 1), kErrHandled);
    EXPECT_EQ(m_pSwatches->MoveSwatch(first, 0, 1), kErrNone);
    EXPECT_EQ(Colours(0), (std::vector<uint32_t>{2, 3}));
    ASSERT_EQ(Colours(1), (std::vector<uint32_t>{1}));
    const CPV3SwatchInfo& moved = (*m_pSwatches->SwatchArray(1))[0];
    // Crossing to the other set makes a new swatch with the old colour and name; the old UID finds
    // nothing any more.
    EXPECT_NE(moved.m_nUID, first);
    EXPECT_EQ(moved.m_Name.Utf8(), "one");
    EXPECT_EQ(m_pSwatches->SwatchByUID(first), nullptr);
    EXPECT_EQ(m_pSwatches->LocationForSwatchByUID(moved.m_nUID), 1);
}

// The board the toolbox stands for: the UIDs pinned, in pinning order.
class FakeBoard : public CSwatchBoard {
public:
    // Pins a UID at most once, so the size of m_aPinned counts distinct swatches.
    int PinSwatchToBoard(uint32_t uid, int) override
    {
        if (std::find(m_aPinned.begin(), m_aPinned.end(), uid) == m_aPinned.end())
            m_aPinned.push_back(uid);
        return kErrNone;
    }
    int UnpinSwatchFromBoard(uint32_t uid, int) override
    {
        m_aPinned.erase(std::remove(m_aPinned.begin(), m_aPinned.end(), uid), m_aPinned.end());
        return kErrNone;
    }
    std::vector<uint32_t> m_aPinned;
};

TEST_F(SwatchManagerTest, EverySwatchOfThePaintingsSetIsPinnedWhileItIsThere)
{
    FakeBoard board;
    CPV3SwatchManager::SetBoard(&board);
    // The board keeps its own order (the pinning order).
    const auto pinnedAreTheDocumentSet = [&] {
        // Works on copies of both lists and sorts them, so only which swatches are pinned counts
        // and the board's own order is left alone.
        std::vector<uint32_t> uids, pinned = board.m_aPinned;
        const Set& set = *m_pSwatches->SwatchArray(1);
        for (int i = 0; i < set.GetSize(); ++i)
            uids.push_back(uint32_t(set[i].m_nUID));
        std::sort(uids.begin(), uids.end());
        std::sort(pinned.begin(), pinned.end());
        return uids == pinned;
    };
    Add(0, 1, u"global");
    Add(1, 2, u"painting");
    EXPECT_EQ(board.m_aPinned.size(), 1u);
    EXPECT_TRUE(pinnedAreTheDocumentSet());
    // Across the sets: the copy in the painting's set is pinned, the one
    // leaving it is not any more.
    EXPECT_EQ(m_pSwatches->MoveSwatch((*m_pSwatches->SwatchArray(0))[0].m_nUID, 0, 1), kErrNone);
    EXPECT_TRUE(pinnedAreTheDocumentSet());
    // Set 1 is now {global, painting}, as the move put the newcomer at index 0, so index 1 is the
    // swatch that was there first. After this line set 0 holds "painting" and set 1 "global".
    EXPECT_EQ(m_pSwatches->MoveSwatch((*m_pSwatches->SwatchArray(1))[1].m_nUID, 0, 0), kErrNone);
    EXPECT_TRUE(pinnedAreTheDocumentSet());
    EXPECT_EQ(board.m_aPinned.size(), 1u);
    // A file appended to the painting's set pins what it brought; a block
    // of colours only pins nothing.
    gCMemFile file;
    // Saves set 0, which holds just "painting"; the load below then appends it to set 1, and both
    // swatches there are pinned.
    ASSERT_EQ(m_pSwatches->SaveSwatchesToStream(0, &file, nullptr), kErrNone);
    ASSERT_EQ(m_pSwatches->LoadSwatchesFromStream(1, &file, 0, nullptr), kErrNone);
    EXPECT_EQ(board.m_aPinned.size(), 2u);
    EXPECT_TRUE(pinnedAreTheDocumentSet());
    gCMemFile coloursOnly;
    Payload(coloursOnly, 1, {7}, u"");
    ASSERT_EQ(m_pSwatches->LoadSwatchBlock(1, &coloursOnly, nullptr), kErrNone);
    // The third swatch came as a bare colour: set 1 has 3 swatches and the board 2, so the two are
    // not compared again until the set is replaced.
    EXPECT_EQ(Colours(1).size(), 3u);
    EXPECT_EQ(board.m_aPinned.size(), 2u);
    // A removed swatch leaves the board; a painting's set replaced pins
    // the new swatches only.
    EXPECT_EQ(m_pSwatches->RemoveSwatch((*m_pSwatches->SwatchArray(1))[0].m_nUID, -1, 0), kErrNone);
    EXPECT_EQ(board.m_aPinned.size(), 1u);
    Set other;
    ASSERT_EQ(CPV3SwatchManager::ReadSwatchFile(file, 1, other), kErrNone);
    // The old swatches leave the board in the same call; a UID left over would make the comparison
    // fail.
    EXPECT_EQ(m_pSwatches->ReplaceDocumentSet(other, 1), kErrNone);
    EXPECT_TRUE(pinnedAreTheDocumentSet());
    EXPECT_EQ(m_pSwatches->RemoveSwatch(0, 1, 0), kErrNone);
    EXPECT_TRUE(board.m_aPinned.empty());
    // board is a local of this test, so the manager must let go of its address before it goes out
    // of scope.
    CPV3SwatchManager::SetBoard(nullptr);
}

TEST_F(SwatchManagerTest, ASwatchIsRenamedInAFieldOverItsRowWhileTheMenusAreOff)
{
    int32_t named = 1;
    // The command carries the address of an int as its 64-bit parameter; named = 1 turns the names
    // on, without which the field does not open.
    ASSERT_EQ(UI().ExecuteCommand(3001000445u, int64_t(intptr_t(&named)), nullptr, ECommandOrigin::kUser), kErrNone);
    CPV3SwatchPane pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    auto* field = dynamic_cast<CPV3TextEdit*>(pane.GetControl(int32_t(CPV3SwatchPane::kNameEdit)));
    ASSERT_NE(field, nullptr);
    const auto menusOn = [] {
        auto* window = dynamic_cast<CMacWindow*>(CWindowBase::AppWindow());
        return window && window->PlatformWindow() && window->PlatformWindow()->MenuBarEnabled();
    };
    const auto key = [&](uint32_t code) {
        CWidget* taker = nullptr;
        (void)CPV3TextEdit::Key(field, field->TextEdit(), taker, code);
    };
    // Adding the current colour opens the field on the new swatch.
    ASSERT_EQ(UI().ExecuteCommand(CPV3SwatchManager::kCmdAddGlobal, 0, nullptr, ECommandOrigin::kUser), kErrNone);
    ASSERT_EQ(m_pSwatches->SwatchCount(0), 1);
    const int32_t uid = (*m_pSwatches->SwatchArray(0))[0].m_nUID;
    // EditedSwatch gives the UID while the field is open and -1 once it is closed. While open, the
    // field is the top modal widget and the menus are off.
    EXPECT_EQ(pane.EditedSwatch(), uid);
    EXPECT_EQ(CBackdrop::TopModal(), field->TextEdit());
    EXPECT_FALSE(menusOn());
    EXPECT_EQ(field->String(), AppString(CPV3SwatchPane::kStrUnnamed)) << "an unnamed swatch shows the placeholder";
    struct Case {
        const char16_t* typed;
        uint32_t key; // 0: a press outside the field
        const char* name;
    };
    // The cases build on each other: each starts with the name the one before left, which is why
    // Escape after "Sea" must give "Sea" back.
    const Case cases[] = {
        {u"Sea", 13, "Sea"},
        {u"Lagoon", 27, "Sea"}, // Escape keeps the name
        {u"Deep", 3, "Deep"},   // Enter
        {u"", 13, "%%"},
        {u"Reef", 0, "Reef"},
    };
    for (const Case& c : cases) {
        // In the first case the field is still open from adding the swatch; the others find it
        // closed and open it again.
        if (pane.EditedSwatch() != uid)
            ASSERT_EQ(pane.ShowEditForSwatch(uid, 0), kErrNone);
        ASSERT_EQ(field->TextEdit()->SetText(S(c.typed), 1, 0), kErrNone);
        if (c.key)
            key(c.key);
        else
            (void)field->TextEdit()->PassMessage(0xF0000005u, nullptr, 0);
        EXPECT_EQ(pane.EditedSwatch(), -1) << c.name;
        EXPECT_TRUE(menusOn()) << c.name;
        EXPECT_NE(CBackdrop::TopModal(), field->TextEdit()) << c.name;
        EXPECT_EQ(m_pSwatches->SwatchByUID(uid)->m_Name.Utf8(), c.name);
    }
    // The placeholder typed as it stands leaves the swatch unnamed too.
    ASSERT_EQ(pane.ShowEditForSwatch(uid, 0), kErrNone);
    ASSERT_EQ(field->TextEdit()->SetText(AppString(CPV3SwatchPane::kStrUnnamed), 1, 0), kErrNone);
    key(13);
    EXPECT_EQ(m_pSwatches->SwatchByUID(uid)->m_Name.Utf8(), "%%");
    // Without names shown the field never opens.
    named = 0;
    ASSERT_EQ(UI().ExecuteCommand(3001000445u, int64_t(intptr_t(&named)), nullptr, ECommandOrigin::kUser), kErrNone);
    // The call still succeeds; that the field stayed shut shows only in EditedSwatch being -1.
    ASSERT_EQ(pane.ShowEditForSwatch(uid, 0), kErrNone);
    EXPECT_EQ(pane.EditedSwatch(), -1);
    EXPECT_TRUE(menusOn());
}

TEST_F(SwatchManagerTest, ACategoryAddedToTheLibraryTakesASetSavedIntoIt)
{
    CPV3ResourceCollection* library = m_pSwatches->Collection();
    ASSERT_NE(library, nullptr);
    gCString name = S(u"Seaside");
    // The result starts as kErrHandled so that kErrNone below can only come from the handler that
    // took the request.
    ZER3AVAzoride::SCategoryRequest request{CPV3SwatchManager::kCmdAddCategory, &name, kErrHandled};
    (void)UI().SetUIData(ZER3AVAzoride::kDataAddCategory, &request, int64_t(sizeof request));
    ASSERT_EQ(request.nResult, kErrNone);
    CPV3ResourceCategory* category = library->CategoryByName(name);
    ASSERT_NE(category, nullptr);
    gCFolderRef* folder = category->CategorySynonym(1);
    ASSERT_NE(folder, nullptr);
    gCFRef file;
    ASSERT_EQ(folder->GetFileRef(S(u"Shells.pvsw"), file), kErrNone);
    // An empty set asks nothing; the painting's set answers with its request.
    m_Commands.m_aCommands.clear();
    EXPECT_EQ(m_pSwatches->RunCommand(CPV3SwatchManager::kCmdAddLocalToLibrary, 0), kErrNone);
    EXPECT_EQ(m_pSwatches->SwatchCount(1), 0);
    Add(1, 0xFFE0C090, u"Sand");
    CPV4AddToCategorySetup answer;
    // These two fields tell the manager that the answer is for it and that the painting's set is
    // the one to save.
    answer.m_nLocationID = CPV3SwatchManager::kLocation;
    answer.m_nRequestID = CPV3SwatchManager::kDocument;
    ASSERT_EQ(m_pSwatches->ProcessData(CPV4AddToCategorySetup::kDataAnswer, &answer, int64_t(intptr_t(&file)), 1),
              kErrNone);
    ASSERT_TRUE(gCFileIO::Verify(file));
    EXPECT_EQ(category->ObjectIndexByName(S(u"Shells")), 0) << "the category is read again";
    gCMemFile bytes;
    gCFile opened;
    // Read back from disk, not from the set in memory, to show what was written.
    ASSERT_EQ(opened.Open(&file, kOpenReadOnly), kErrNone);
    ASSERT_EQ(gCFileIO::LoadMemFile(bytes, &opened), kErrNone);
    Set read;
    ASSERT_EQ(CPV3SwatchManager::ReadSwatchFile(bytes, 0, read), kErrNone);
    EXPECT_EQ(Names(read), (std::vector<std::string>{"Sand"}));
    // A folder of the category's name outside the library is no category.
    gCFolderRef swatches, elsewhere;
    // Goes up two levels from the category's folder and makes a folder with the same name,
    // "Seaside", there: the name fits, the path does not.
    ASSERT_EQ(folder->GetParentDirectory(swatches), kErrNone);
    ASSERT_EQ(swatches.GetParentDirectory(elsewhere), kErrNone);
    ASSERT_EQ(elsewhere.AddFolderToPath(name), kErrNone);
    (void)elsewhere.Create();
    // The folder has to exist, or the missing file below could be put down to the missing folder.
    ASSERT_TRUE(elsewhere.Exists());
    gCFRef stray;
    ASSERT_EQ(elsewhere.GetFileRef(S(u"Stray.pvsw"), stray), kErrNone);
    (void)m_pSwatches->ProcessData(CPV4AddToCategorySetup::kDataAnswer, &answer, int64_t(intptr_t(&stray)), 1);
    EXPECT_FALSE(gCFileIO::Verify(stray));
}

TEST(SwatchKeys, TheVectorRowGivesTheScalarRowsBits)
{
    std::mt19937 random(11);
    // Odd widths leave a rest after the whole vectors, and 1 is less than a single vector.
    for (int32_t n : {1, 7, 13, 31, 257}) {
        std::vector<uint32_t> colours(static_cast<size_t>(n));
        for (uint32_t& c : colours)
            // Greys, equal channels and maxima in every channel come up often.
            c = random() % 4 == 0 ? 0xFF000000u | (random() & 0xFFu) * 0x010101u
                                  : 0xFF000000u | (random() & 0xC0C0C0u) | (random() & 0x030303u);
        for (int32_t key = 1; key <= 8; ++key)
            for (float sign : {1.0f, -1.0f}) {
                std::vector<float> scalar(static_cast<size_t>(n)), vector(static_cast<size_t>(n));
                SwatchKeyRow::RowScalar(colours.data(), n, key, sign, scalar.data());
                SwatchKeyRow::Row(colours.data(), n, key, sign, vector.data());
                // Compares bits, not values: 0.0 and -0.0 would count as different, and a
                // not-a-number equals another when their bits agree.
                EXPECT_EQ(std::memcmp(scalar.data(), vector.data(), scalar.size() * sizeof(float)), 0)
                    << "width " << n << ", key " << key << ", sign " << sign;
            }
    }
}

TEST(SwatchKeys, SortingKeepsTheOrderOfTiesAndFollowsEveryKey)
{
    std::mt19937 random(5);
    Set original;
    for (int i = 0; i < 1001; ++i) {
        CPV3SwatchInfo swatch(0, -1);
        // Few values a channel: many swatches tie on every key.
        swatch.m_Colour = CPixel(0xFF000000u | (random() % 4) * 0x550000u | (random() % 4) * 0x5500u | (random() % 4) * 0x55u);
        ASSERT_EQ(original.Add(swatch), kErrNone);
    }
    // The reference's own key values, for keys 2 to 7 only: red, blue, green, hue, lightness,
    // saturation. Key 3 takes values[1], blue; a key outside the range would read outside the
    // table.
    const auto value = [](const CPV3SwatchInfo& swatch, int32_t key) {
        const uint32_t c = swatch.m_Colour.m_nValue;
        const float r = float((c >> 16) & 0xFF), g = float((c >> 8) & 0xFF), b = float(c & 0xFF);
        float hls[3];
        CColourSpace::RGBtoHLS(r / 255.0f, g / 255.0f, b / 255.0f, hls[0], hls[1], hls[2]);
        const float values[] = {r, b, g, hls[0], hls[1], hls[2]};
        return values[key - 2];
    };
    for (int32_t key = 2; key <= 7; ++key)
        for (int32_t ascending : {1, 0}) {
            Set sorted;
            // Each sort starts from the same original order, and the copy has to keep the UIDs, as
            // they are what is compared.
            ASSERT_EQ(sorted.Copy(original), kErrNone);
            gCArray<CPV3SwatchManager::CSwatchSortParam> params;
            ASSERT_EQ(params.Add(CPV3SwatchManager::CSwatchSortParam{key, ascending, 0}), kErrNone);
            ASSERT_EQ(CPV3SwatchManager::SortSwatches(sorted, params), kErrNone);
            // The reference: a stable sort of the places by the key.
            std::vector<int> places(size_t(original.GetSize()));
            for (size_t i = 0; i < places.size(); ++i)
                places[i] = int(i);
            // Descending uses x > y instead of turning an ascending result round. With A before B
            // and equal keys both directions give A, B; turning round would give B, A.
            std::stable_sort(places.begin(), places.end(), [&](int a, int b) {
                const float x = value(original[a], key), y = value(original[b], key);
                return ascending ? x < y : x > y;
            });
            std::vector<int32_t> got, expected;
            for (int i = 0; i < sorted.GetSize(); ++i) {
                // UIDs tell tied swatches apart, which colours cannot: 4 values a channel give 64
                // colours for 1001 swatches.
                got.push_back(sorted[i].m_nUID);
                expected.push_back(original[places[size_t(i)]].m_nUID);
            }
            EXPECT_EQ(got, expected) << "key " << key << (ascending ? " ascending" : " descending");
        }
}

TEST_F(SwatchManagerTest, TilesAndRowsAndWhereADragDrops)
{
    const CSwatchLayout tiles{0, 200}, rows{1, 200};
    EXPECT_EQ(tiles.TilePitch(), 24);
    struct Case {
        int index;
        gCPoint tile, row;
    };
    // Tiles stand 24 apart, eight to a row, from (5, 4): index 7 is at x = 5 + 7 * 24 = 173, and
    // index 8 starts the next row at y = 4 + 24 = 28. Rows stand 31 apart: 7 * 31 = 217.
    const Case cases[] = {{0, {5, 4}, {0, 0}}, {7, {173, 4}, {0, 217}}, {8, {5, 28}, {0, 248}}};
    for (const Case& c : cases) {
        EXPECT_EQ(XY(tiles.TilePosition(c.index)), XY(c.tile)) << c.index;
        EXPECT_EQ(XY(rows.TilePosition(c.index)), XY(c.row)) << c.index;
    }
    EXPECT_EQ(rows.ContainerHeight(2), 92);
    // Seven tiles need one row, 30 high. Eight still fit in that row, yet the height is a row
    // more, 54: it leaves space for the place after the last tile.
    EXPECT_EQ(tiles.ContainerHeight(7), 30);
    EXPECT_EQ(tiles.ContainerHeight(8), 54);
    // Rows: the nearer boundary; tiles: row by eight plus the column.
    EXPECT_EQ(rows.DropIndex({50, 10}, 3, 0), 0);
    EXPECT_EQ(rows.DropIndex({50, 20}, 3, 0), 1);
    EXPECT_EQ(rows.DropIndex({50, 500}, 3, 0), 3);
    // x gives column (55 - 5) / 24 = 2 and y gives row (30 - 4) / 24 = 1, so the index is 8 + 2 =
    // 10.
    EXPECT_EQ(tiles.DropIndex({5 + 24 * 2 + 2, 30}, 12, 0), 10);
    // x = 190 is in column 7, but there are just 3 tiles. With a last argument of 0 the index
    // stops at the last tile, 2; with 1 the place after it, 3, can be reached as well.
    EXPECT_EQ(tiles.DropIndex({190, 4}, 3, 0), 2);
    EXPECT_EQ(tiles.DropIndex({190, 4}, 3, 1), 3);
}

} // namespace
