// The toolbox: which objects match, one holder per type without
// duplicates, the pinboard, the toolbox block and file (header bytes,
// header detection, round trips keeping the order) and damaged blocks.
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "gradients/CPV3SwatchManager.h"
#include "stencils/CTracingImageDef.h"
#include "toolbox/CPV4Toolbox.h"
#include "toolbox/CPV4ToolboxLayer.h"
#include "toolbox/CPV4ToolboxPanel.h"
#include "toolbox/CPV4ToolboxPreset.h"
#include "toolbox/CPV4ToolboxTracing.h"
#include "ui/CPV5Pane.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using PU = gCPersistencyUtils;
// Two tool commands, so that presets can agree in category and item and still differ by tool.
constexpr uint32_t kOilBrush = 3001000054u, kPencil = 3001000055u;

gCString Text(const char* text)
{
    gCString s;
    (void)s.CopyString(text);
    return s;
}

std::unique_ptr<CPV4ToolboxPreset> Preset(uint32_t tool, const char* category, const char* item)
{
    auto preset = std::make_unique<CPV4ToolboxPreset>();
    preset->m_nToolCommand = tool;
    (void)preset->SetSourceData(Text(category), Text(item));
    return preset;
}

std::unique_ptr<CPV4ToolboxPicker> Picker(const char* category, const char* item)
{
    auto picker = std::make_unique<CPV4ToolboxPicker>();
    (void)picker->SetSourceData(Text(category), Text(item));
    return picker;
}

// A tracing image of the named (not necessarily existing) file.
std::unique_ptr<CPV4ToolboxTracing> Tracing(const char* path, float opacity)
{
    // Only the reference to the file is stored, so the path need not exist. The opacity is set
    // afterwards through the definition, and it takes part in matching.
    auto tracing = std::make_unique<CPV4ToolboxTracing>();
    const gCFRef source(Text(path));
    (void)tracing->SetSourceFile(&source);
    tracing->Definition()->m_rOpacity = opacity;
    return tracing;
}

// Copies the file from its first byte to its length, whatever the current position. The string
// stays usable after the file is gone.
std::string Bytes(gCMemFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.Data()), size_t(file.Length()));
}

// Copies through memcpy because the fields are not always aligned: the 8-byte length at offset 76,
// for one. There is no bounds check, so the caller must know that the bytes are long enough.
template <class T> T At(const std::string& bytes, size_t offset)
{
    T v{};
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// The names of the toolbox's objects, holder by holder.
std::vector<std::string> Names(const CPV4Toolbox& toolbox)
{
    std::vector<CPV4ToolboxObject*> objects;
    (void)toolbox.GetCompositeObjectArray(&objects);
    std::vector<std::string> names;
    for (const CPV4ToolboxObject* object : objects)
        names.push_back(object->ShownName().Utf8());
    return names;
}

// A record with any tag, length and payload bytes.
void Record(gCMemFile& out, uint32_t tag, long long length, const std::string& payload)
{
    // The head takes 12 bytes, 4 for the tag and 8 for the length. The length is written as given
    // and not compared with the payload, which lets the damage tests write records that lie.
    ASSERT_EQ(out.WriteUint32(tag), 0);
    ASSERT_EQ(out.WriteInt64(length), 0);
    if (!payload.empty())
        ASSERT_EQ(out.WriteBlock(payload.data(), static_cast<long long>(payload.size())), 0);
}

std::string HeaderRecord(const char16_t* text)
{
    gCMemFile out;
    // The text is stored as 16-bit units followed by a carriage return and a line feed. "PICTOVA 5
    // TOOLBOX FILE" has 22 characters, so 24 units or 48 bytes.
    std::u16string units = std::u16string(text) + u"\r\n";
    Record(out, CPV4Toolbox::kTagHeader, static_cast<long long>(units.size() * 2),
           std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2));
    return Bytes(out);
}

// GoogleTest builds the fixture anew for each test, so each starts with its own empty toolbox and
// without a running program.
class Toolbox : public ::testing::Test {
protected:
    // Objects added as a file adds them: no naming prompt, pinned by their slots.
    void Add(std::unique_ptr<CPV4ToolboxObject> object)
    {
        ASSERT_EQ(m_Toolbox.AddUserObject(object.release(), 0, 1), 0);
    }
    std::string SavedFile()
    {
        gCMemFile file;
        EXPECT_EQ(m_Toolbox.WriteToolboxFile(file), 0);
        return Bytes(file);
    }
    // The position stands after the last byte when the file is handed over, so these tests count
    // on ReadToolboxFile starting from the beginning. The code is returned unchecked because the
    // damage tests want a failure.
    int Read(const std::string& bytes)
    {
        gCMemFile file;
        EXPECT_EQ(file.WriteBlock(bytes.data(), static_cast<long long>(bytes.size())), 0);
        return m_Toolbox.ReadToolboxFile(file, 0);
    }

    CPV4Toolbox m_Toolbox;
};

} // namespace

TEST(ToolboxObjects, MatchTable)
{
    struct Case {
        const char* what;
        std::unique_ptr<CPV4ToolboxObject> a, b;
        int matches;
    };
    // Names and paths are compared without regard to case, a tool or opacity that differs prevents
    // a match, and so does a different type with the same UID. Two tracing images without a file
    // do not match, although they are alike.
    Case cases[] = {
        {"presets differing in case", Preset(kOilBrush, "Mine", "Thick"), Preset(kOilBrush, "MINE", "thick"), 1},
        {"presets of other tools", Preset(kOilBrush, "Mine", "Thick"), Preset(kPencil, "Mine", "Thick"), 0},
        {"presets of other names", Preset(kOilBrush, "Mine", "Thick"), Preset(kOilBrush, "Mine", "Thin"), 0},
        {"pickers differing in case", Picker("Wheels", "Warm"), Picker("wheels", "WARM"), 1},
        {"a preset and a picker", Preset(kOilBrush, "Wheels", "Warm"), Picker("Wheels", "Warm"), 0},
        {"tracing images of one file", Tracing("/a/Trace.png", 0.4f), Tracing("/A/trace.PNG", 0.4f), 1},
        {"tracing images of other opacities", Tracing("/a/t.png", 0.4f), Tracing("/a/t.png", 0.5f), 0},
        {"tracing images without a file", std::make_unique<CPV4ToolboxTracing>(),
         std::make_unique<CPV4ToolboxTracing>(), 0},
        {"layers of one UID", std::make_unique<CPV4ToolboxLayer>(7), std::make_unique<CPV4ToolboxLayer>(7), 1},
        {"layers of other UIDs", std::make_unique<CPV4ToolboxLayer>(7), std::make_unique<CPV4ToolboxLayer>(8), 0},
        {"a stencil and a window of one UID", std::make_unique<CPV4ToolboxStencil>(7),
         std::make_unique<CPV4ToolboxRef>(7), 0},
    };
    for (const Case& c : cases) {
        // Asked in both directions, because the answer must not depend on which of the two objects
        // is already in the toolbox.
        EXPECT_EQ(c.a->Matches(c.b.get()), c.matches) << c.what;
        EXPECT_EQ(c.b->Matches(c.a.get()), c.matches) << c.what << " (turned round)";
    }
    EXPECT_EQ(cases[0].a->Matches(nullptr), 0);
}

TEST(ToolboxObjects, StoredToolIdsOfOlderFilesBecomeTodaysCommands)
{
    // The stored IDs that have a command today lie 7 below it: 3001000047 becomes 3001000054, the
    // oil brush used above. The three from 3001000064 to 3001000066 lie between translated ones
    // and still give -1, so adding 7 across the range would be wrong. The result is a signed
    // 64-bit number, which holds both -1 and these IDs.
    const std::pair<uint32_t, int64_t> table[] = {
        {3001000047u, 3001000054}, {3001000063u, 3001000070}, {3001000064u, -1}, {3001000065u, -1},
        {3001000066u, -1},         {3001000067u, 3001000074}, {3001000068u, 3001000075},
        {3001000069u, 3001000076}, {3001000046u, -1},         {0u, -1},
    };
    for (const auto& [stored, command] : table)
        EXPECT_EQ(CPV4ToolboxPreset::ToolCommandIDFromStoredPV4ID(stored), command) << stored;
}

TEST(ToolboxObjects, UIDsFollowOneAnotherAndAPresetsNameIsItsOwn)
{
    auto first = Preset(kOilBrush, "A", "B");
    auto second = Picker("A", "B");
    // Presets and pickers draw from one counter. Creating any toolbox object between the two lines
    // above would break this check.
    EXPECT_EQ(second->m_nUID, first->m_nUID + 1);
    // With no override allowed, the shown name is the item, "B", and not the category.
    EXPECT_EQ(first->CanOverrideName(), 0);
    EXPECT_EQ(first->ShownName().Utf8(), "B");
}

TEST_F(Toolbox, OneHolderPerTypeInFirstUseOrderAndNoDuplicates)
{
    Add(Picker("Wheels", "Warm"));
    Add(Preset(kOilBrush, "Mine", "Thick"));
    // Equal to the preset before it apart from case. Add still expects 0 here, so a duplicate is
    // left out without an error.
    Add(Preset(kOilBrush, "mine", "THICK"));
    Add(Picker("Wheels", "Cold"));
    ASSERT_EQ(m_Toolbox.Holders().size(), 2u);
    // The picker came first, so its holder is first although the preset was added before the
    // second picker. The later "Cold" joins the existing holder, ahead of "Thick".
    EXPECT_EQ(m_Toolbox.Holders()[0]->m_nType, CPV4ToolboxObject::kPicker);
    EXPECT_EQ(m_Toolbox.UserObjectCount(), 3) << "the equal preset is not added";
    EXPECT_EQ(Names(m_Toolbox), (std::vector<std::string>{"Warm", "Cold", "Thick"}));
    // The index runs on across holders: 0 and 1 are the pickers, 2 is the preset, and 3 is past
    // the end and gives null.
    EXPECT_EQ(m_Toolbox.GetUserObjectByIndex(2)->ShownName().Utf8(), "Thick");
    EXPECT_EQ(m_Toolbox.GetUserObjectByIndex(3), nullptr);
    EXPECT_EQ(m_Toolbox.AddUserObject(nullptr, 0, 1), kErrBadParam);
}

TEST_F(Toolbox, RemovingFromTheMiddleOfThePinboardKeepsSlotsEqualToIndexes)
{
    std::vector<CPV4ToolboxObject*> pinned;
    for (const char* name : {"a", "b", "c", "d"}) {
        auto preset = Preset(kOilBrush, "X", name);
        // The plain pointer is taken before the unique_ptr is moved away. It stays usable for as
        // long as the toolbox keeps the object.
        pinned.push_back(preset.get());
        Add(std::move(preset));
        ASSERT_EQ(m_Toolbox.PinToBoard(pinned.back(), -1), 0);
    }
    EXPECT_EQ(m_Toolbox.PinToBoard(pinned[0], -1), kErrBadParam) << "pinned once only";
    // Removing b from a, b, c, d also unpins it. The rest close up to a, c, d in slots 0, 1 and 2,
    // and each object's own slot number has to follow.
    ASSERT_EQ(m_Toolbox.RemoveUserObject(pinned[1]->m_nUID, 1), 0);
    ASSERT_EQ(m_Toolbox.PinboardCount(), 3);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(m_Toolbox.PinnedObject(slot)->m_nPinboardSlot, slot);
    EXPECT_EQ(m_Toolbox.PinnedObject(1), pinned[2]);
    // Moving d to the front gives d, a, c, so a goes from slot 0 to slot 1.
    ASSERT_EQ(m_Toolbox.MovePinnedItem(pinned[3], 0), 0);
    EXPECT_EQ(m_Toolbox.SlotForObject(pinned[3]), 0);
    EXPECT_EQ(pinned[0]->m_nPinboardSlot, 1);
    EXPECT_EQ(m_Toolbox.UnpinFromSlot(5, 0), kErrHandled);
}

TEST_F(Toolbox, TheNamingPromptsAnswerNamesOrTakesAwayANewObject)
{
    // New objects that may be named wait for the prompt; each answer comes
    // from a prompt that carries the toolbox's mark and the object's UID.
    auto first = Tracing("/a/one.png", 0.4f);
    auto second = Tracing("/a/two.png", 0.4f);
    CPV4ToolboxObject* named = first.get();
    // The object itself is taken away by the cancelled prompt further down, so only its UID may be
    // used after that.
    const uint32_t cancelled = second->m_nUID;
    ASSERT_EQ(m_Toolbox.AddUserObject(first.release(), 0, 0), 0);
    ASSERT_EQ(m_Toolbox.AddUserObject(second.release(), 0, 0), 0);
    EXPECT_EQ(m_Toolbox.PinboardCount(), 2) << "pinned while the prompts are open";
    // Plays the prompt's part: a pane carrying the mark and the object's UID, with the typed text
    // passed by address as a number. The string is a local, so the toolbox has to be done with the
    // pointer when ProcessData returns.
    const auto answer = [&](uint32_t uid, int id, const char* text, int64_t mark) {
        CPV5Pane prompt;
        ASSERT_EQ(prompt.AddCustomData(int32_t(CPV4Toolbox::kKeyPrompt), mark), 0);
        ASSERT_EQ(prompt.AddCustomData(int32_t(CPV4Toolbox::kKeyObject), uid), 0);
        gCString typed = Text(text);
        (void)m_Toolbox.ProcessData(id, static_cast<gCCmdTarget*>(&prompt), int64_t(reinterpret_cast<intptr_t>(&typed)), 1);
    };
    answer(named->m_nUID, CPV4Toolbox::kDataPromptConfirmed, "", int64_t(CPV4Toolbox::kStrNamePrompt));
    EXPECT_EQ(named->ShownName().Utf8(), "one") << "an empty answer keeps the object's own name";
    answer(named->m_nUID, CPV4Toolbox::kDataPromptConfirmed, "Halves", 12345);
    EXPECT_EQ(named->ShownName().Utf8(), "one") << "another prompt's answer";
    answer(named->m_nUID, CPV4Toolbox::kDataPromptConfirmed, "Halves", int64_t(CPV4Toolbox::kStrNamePrompt));
    EXPECT_EQ(named->ShownName().Utf8(), "Halves");
    // Cancelling removes the new object altogether, and its pin with it: the pinboard goes from
    // two to one.
    answer(cancelled, CPV4Toolbox::kDataPromptCancelled, "", int64_t(CPV4Toolbox::kStrNamePrompt));
    EXPECT_EQ(Names(m_Toolbox), (std::vector<std::string>{"Halves"}));
    EXPECT_EQ(m_Toolbox.PinboardCount(), 1);
    answer(cancelled, CPV4Toolbox::kDataPromptConfirmed, "Late", int64_t(CPV4Toolbox::kStrNamePrompt));
    EXPECT_EQ(Names(m_Toolbox), (std::vector<std::string>{"Halves"})) << "an answer about a removed object";
}

TEST_F(Toolbox, HoldersMoveObjectsWithinTheirBounds)
{
    Add(Preset(kOilBrush, "X", "a"));
    Add(Preset(kOilBrush, "X", "b"));
    Add(Preset(kOilBrush, "X", "c"));
    CPV4ToolboxObjectHolder* holder = m_Toolbox.GetHolderForObjectType(CPV4ToolboxObject::kPreset, 0);
    const uint32_t a = holder->GetObjectAtIndex(0)->m_nUID;
    // In a, b, c the index 3 equals the count and means the end, so a lands at index 2. From then
    // on 2 is no move, and 4 and -1 are out of bounds; these and an unknown UID give kErrHandled
    // and change nothing.
    EXPECT_EQ(holder->MoveObject(a, 3), 0) << "the count takes it to the last place";
    EXPECT_EQ(Names(m_Toolbox), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(holder->MoveObject(a, 2), kErrHandled) << "already there";
    EXPECT_EQ(holder->MoveObject(a, 4), kErrHandled);
    EXPECT_EQ(holder->MoveObject(a, -1), kErrHandled);
    EXPECT_EQ(holder->MoveObject(9999, 0), kErrHandled);
}

TEST_F(Toolbox, TheFileHeaderAndBlockLieAtTheirOffsets)
{
    Add(Preset(kOilBrush, "Mine", "Thick"));
    const std::string file = SavedFile();
    // 72 bytes are the header record (12 + 48) and the block's head (12). Another 32 are the
    // version and value records, 16 each, and the preset must add more. The check also keeps the
    // fixed offsets below inside the string.
    ASSERT_GT(file.size(), 72u + 32u);
    EXPECT_EQ(At<uint32_t>(file, 0), 4u);
    EXPECT_EQ(At<int64_t>(file, 4), 48);
    std::u16string text(22, u'\0');
    std::memcpy(text.data(), file.data() + 12, 44);
    EXPECT_EQ(text, u"PICTOVA 5 TOOLBOX FILE");
    EXPECT_EQ(At<uint16_t>(file, 56), 0x0D);
    EXPECT_EQ(At<uint16_t>(file, 58), 0x0A);
    EXPECT_EQ(At<uint32_t>(file, 60), CPV4Toolbox::kTagBlock);
    // The block's length counts its payload without its own 12-byte head: it starts at 60, so the
    // payload runs from 72 to the end of the file.
    EXPECT_EQ(At<int64_t>(file, 64), int64_t(file.size()) - 72);
    // The block opens with the version record and closes with the stored value.
    EXPECT_EQ(At<uint32_t>(file, 72), 3u);
    EXPECT_EQ(At<int64_t>(file, 76), 4);
    EXPECT_EQ(At<int32_t>(file, 84), 2);
    // The last record has 16 bytes: the tag at 16 from the end, the length at 12 and the 4-byte
    // value at 4.
    EXPECT_EQ(At<uint32_t>(file, file.size() - 16), 11u);
    EXPECT_EQ(At<int32_t>(file, file.size() - 4), 183);
    EXPECT_EQ(m_Toolbox.PreferenceValue(), 183);
}

TEST_F(Toolbox, AnEmptyToolboxSavesNothingAndItsBlockHoldsOnlyTheVersionAndValue)
{
    gCMemFile out;
    ASSERT_EQ(m_Toolbox.WritePersistencyData(&out, 1), 0);
    // Together 44 bytes: the block's length and tag, 8 + 4, and then two records, each a 12-byte
    // head with a 4-byte number.
    EXPECT_EQ(out.Length(), 8 + 4 + 16 + 16) << "the version and the stored value only";
    EXPECT_EQ(m_Toolbox.HasContent(), 0);
    EXPECT_EQ(m_Toolbox.SaveToolbox(), 0) << "no chooser, no file";
    EXPECT_EQ(m_Toolbox.WritePersistencyData(nullptr, 1), kErrBadParam);
}

TEST(ToolboxSwatches, TheToolboxIsTheBoardThePaintingsSwatchesArePinnedTo)
{
    {
        // Lives in an inner scope so that it is destroyed before the last check, which wants the
        // manager to have no board left.
        CPV4Toolbox toolbox;
        EXPECT_EQ(CPV3SwatchManager::Board(), &toolbox);
        CSwatchBoard& board = toolbox;
        // Pinned through the board interface, as the swatch side would do it. Pinning 7, 9 and 7
        // again leaves two, and unpinning 7 moves 9 up to index 0.
        ASSERT_EQ(board.PinSwatchToBoard(7, 0), 0);
        ASSERT_EQ(board.PinSwatchToBoard(9, 0), 0);
        ASSERT_EQ(board.PinSwatchToBoard(7, 0), 0);
        EXPECT_EQ(toolbox.PinnedSwatchCount(), 2) << "a swatch is pinned once";
        ASSERT_EQ(board.UnpinSwatchFromBoard(7, 0), 0);
        EXPECT_EQ(toolbox.PinboardSwatchByIndex(0), 9u);
        EXPECT_EQ(toolbox.IsSwatchOnBoard(7), 0);
    }
    EXPECT_EQ(CPV3SwatchManager::Board(), nullptr) << "a toolbox gone is no board";
}

TEST(ToolboxFile, HeaderDetection)
{
    gCMemFile block;
    // A well-formed record of 16 bytes that is not a header. Putting several of them in front
    // moves the header to a chosen place: it is still found as the fifth record and no longer as
    // the sixth.
    Record(block, CPV4Toolbox::kTagBlock, 4, std::string(4, '\0'));
    const std::string other = Bytes(block);
    const struct {
        const char* what;
        std::string bytes;
        int found;
    } cases[] = {
        {"version 5", HeaderRecord(u"PICTOVA 5 TOOLBOX FILE") + other, 1},
        {"version 4, lower case, blanks and a line break", HeaderRecord(u"  pictova 4 toolbox file\t\r\n") + other, 1},
        {"another version", HeaderRecord(u"PICTOVA 6 TOOLBOX FILE") + other, 0},
        {"the header second", other + HeaderRecord(u"PICTOVA 5 TOOLBOX FILE") + other, 1},
        {"the header fifth", other + other + other + other + HeaderRecord(u"PICTOVA 5 TOOLBOX FILE") + other, 1},
        {"the header sixth", other + other + other + other + other + HeaderRecord(u"PICTOVA 5 TOOLBOX FILE"), 0},
        {"nothing after the header", HeaderRecord(u"PICTOVA 5 TOOLBOX FILE"), 1},
        {"an empty file", std::string(), 0},
        {"a cut-off head", std::string(7, '\x04'), 0},
    };
    for (const auto& c : cases) {
        gCMemFile file;
        if (!c.bytes.empty())
            ASSERT_EQ(file.WriteBlock(c.bytes.data(), static_cast<long long>(c.bytes.size())), 0);
        EXPECT_EQ(CPV4Toolbox::IsToolboxFile(&file), c.found) << c.what;
        // The position must be 0 whether or not a header was found, so that a caller can go on to
        // read the file from its start.
        EXPECT_EQ(file.GetFilePos(), 0) << c.what << ": rewound";
    }
    EXPECT_EQ(CPV4Toolbox::IsToolboxFile(nullptr), 0);
}

TEST_F(Toolbox, ARoundTripKeepsObjectsRecordsAndPinboardOrder)
{
    auto thick = Preset(kOilBrush, "Mine", "Thick");
    auto warm = Picker("Wheels", "Warm");
    auto trace = Tracing("/nowhere/trace.png", 0.25f);
    auto thin = Preset(kPencil, "Mine", "Thin");
    // Pointers are taken before the objects are moved into the toolbox. This order differs from
    // the order of adding, so the test can tell pinboard order from holder order.
    CPV4ToolboxObject* order[] = {trace.get(), thick.get(), thin.get()};
    Add(std::move(thick));
    Add(std::move(warm));
    Add(std::move(trace));
    Add(std::move(thin));
    Add(std::make_unique<CPV4ToolboxLayer>(3));
    Add(std::make_unique<CPV4ToolboxStencil>(4));
    for (CPV4ToolboxObject* object : order)
        ASSERT_EQ(m_Toolbox.PinToBoard(object, -1), 0);
    // Taken while the layer and stencil objects are present. They are left out of the file, which
    // is why the toolbox read back can write the very same bytes.
    const std::string saved = SavedFile();
    ASSERT_EQ(m_Toolbox.ClearUserObjects(1), 0);
    EXPECT_EQ(m_Toolbox.UserObjectCount(), 0);
    ASSERT_EQ(Read(saved), 0);
    // No layer or stencil objects in a file; the others in holder order.
    EXPECT_EQ(Names(m_Toolbox), (std::vector<std::string>{"Thick", "Thin", "Warm", "trace"}));
    ASSERT_EQ(m_Toolbox.PinboardCount(), 3);
    EXPECT_EQ(m_Toolbox.PinnedObject(0)->ShownName().Utf8(), "trace");
    EXPECT_EQ(m_Toolbox.PinnedObject(1)->ShownName().Utf8(), "Thick");
    EXPECT_EQ(m_Toolbox.PinnedObject(2)->ShownName().Utf8(), "Thin");
    auto* tracing = dynamic_cast<CPV4ToolboxTracing*>(m_Toolbox.PinnedObject(0));
    ASSERT_NE(tracing, nullptr);
    // 0.25 has an exact binary form, so no rounding can hide a change on the way through the file.
    EXPECT_FLOAT_EQ(tracing->Definition()->m_rOpacity, 0.25f);
    EXPECT_EQ(tracing->SourceFile()->FileReference().Utf8(), "/nowhere/trace.png");
    auto* pencil = dynamic_cast<CPV4ToolboxPreset*>(m_Toolbox.PinnedObject(2));
    ASSERT_NE(pencil, nullptr);
    EXPECT_EQ(pencil->m_nToolCommand, int64_t(kPencil));
    EXPECT_EQ(SavedFile(), saved) << "read back, the toolbox writes the same file";
}

TEST_F(Toolbox, AStoredSlotPastTheObjectsAppends)
{
    auto a = Preset(kOilBrush, "X", "a");
    auto b = Preset(kOilBrush, "X", "b");
    // A slot far beyond the two objects, as a file might hold. It must not be used as an index: b
    // takes slot 0, and a is appended and renumbered to 1.
    a->m_nPinboardSlot = 0x7FFFFFFF;
    b->m_nPinboardSlot = 0;
    Add(std::move(a));
    Add(std::move(b));
    // Adding with these arguments leaves the objects unpinned; this call builds the pinboard from
    // the slots they carry.
    ASSERT_EQ(m_Toolbox.SetupPinboardFromObjectArray(), 0);
    ASSERT_EQ(m_Toolbox.PinboardCount(), 2);
    EXPECT_EQ(m_Toolbox.PinnedObject(0)->ShownName().Utf8(), "b");
    EXPECT_EQ(m_Toolbox.PinnedObject(1)->m_nPinboardSlot, 1);
}

TEST_F(Toolbox, DamagedBlocksLeaveTheToolboxAsItWas)
{
    // The witness: one toolbox goes through all the cases, so this preset has to survive each
    // failed read.
    Add(Preset(kOilBrush, "Mine", "Kept"));
    const std::string header = HeaderRecord(u"PICTOVA 5 TOOLBOX FILE");
    const auto block = [](long long length, const std::string& payload) {
        gCMemFile out;
        Record(out, CPV4Toolbox::kTagBlock, length, payload);
        return Bytes(out);
    };
    const auto inner = [](uint32_t tag, long long length, const std::string& payload) {
        gCMemFile out;
        Record(out, tag, length, payload);
        return Bytes(out);
    };
    // In most cases the outer lengths are right and one inner value lies, as with a record
    // claiming 400 bytes in a block of 16. The cut-off file is 60 + 12 + 16 = 88 bytes long and
    // loses its last 8. The final case is a sound block that is refused because no header comes
    // with it.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a block longer than the file", header + block(1000, std::string(8, '\0'))},
        {"a negative block length", header + block(-12, std::string())},
        {"a record with a negative length", header + block(12, inner(0, -12, std::string()))},
        {"a record past the block", header + block(12 + 4, inner(11, 400, std::string(4, '\0')))},
        {"a cut-off record head", header + block(6, std::string(6, '\x01'))},
        {"a swatch group with a bad record", header + block(24, inner(5, 12, inner(7, -1, std::string())))},
        {"a cut-off file", (header + block(16, inner(3, 4, std::string(4, '\x02')))).substr(0, 80)},
        {"no header", block(16, inner(3, 4, std::string(4, '\x02')))},
    };
    for (const auto& c : cases) {
        EXPECT_NE(Read(c.bytes), 0) << c.what;
        EXPECT_EQ(Names(m_Toolbox), (std::vector<std::string>{"Kept"})) << c.what;
    }
}

TEST_F(Toolbox, DroppedObjectsNeverStopTheBlock)
{
    // A preset whose icon does not decode, an object of an unknown type and
    // one whose first record is not its type go; the picker after them stays.
    gCMemFile icon;
    Record(icon, CPV4ToolboxPreset::kTagIcon, 5, "junk!");
    gCMemFile badPreset;
    // An object opens with a type record, tag 1, here holding type 0 for a preset. The next two
    // objects break that rule with the unknown type 9 and with no type record at all.
    ASSERT_EQ(PU::WritePersistencyData(&badPreset, 1, 0), 0);
    Record(badPreset, 2, icon.Length(), Bytes(icon));
    gCMemFile unknown;
    ASSERT_EQ(PU::WritePersistencyData(&unknown, 1, 9), 0);
    Record(unknown, 2, 0, std::string());
    gCMemFile typeless;
    Record(typeless, 2, 0, std::string());
    gCMemFile picker;
    auto warm = Picker("Wheels", "Warm");
    ASSERT_EQ(PU::WritePersistencyData(&picker, 1, 6), 0);
    ASSERT_EQ(warm->WritePersistencyData(&picker, 0), 0);
    gCMemFile payload;
    // Each object is wrapped with its true length, so the reader can step over a bad one and reach
    // the picker, which comes last for that reason.
    for (gCMemFile* object : {&badPreset, &unknown, &typeless, &picker})
        Record(payload, 0, object->Length(), Bytes(*object));
    gCMemFile file;
    const std::string header = HeaderRecord(u"PICTOVA 5 TOOLBOX FILE");
    ASSERT_EQ(file.WriteBlock(header.data(), static_cast<long long>(header.size())), 0);
    Record(file, CPV4Toolbox::kTagBlock, payload.Length(), Bytes(payload));
    // Must disappear: a read that succeeds replaces what the toolbox held, unlike the failed reads
    // above.
    Add(Preset(kOilBrush, "Mine", "Gone"));
    ASSERT_EQ(m_Toolbox.ReadToolboxFile(file, 0), 0);
    EXPECT_EQ(Names(m_Toolbox), (std::vector<std::string>{"Warm"}));
}

TEST(ToolboxPanel, BlocksFollowTheirTitlesAndSmallMovesAreClicks)
{
    const std::vector<std::pair<int32_t, gCString>> titles = {
        {0, Text("Tool Presets")}, {5, Text("Tracing Images")}, {1, Text("painting swatches")}, {6, gCString()},
        {2, Text("Layers")}};
    // Titles are sorted without regard to case: Layers, painting swatches, Tool Presets, Tracing
    // Images. By plain character codes the lower-case title would come after the capitals. The
    // block with an empty title goes last.
    EXPECT_EQ(CPV4ToolboxPanel::BlocksInOrder(titles), (std::vector<int32_t>{2, 1, 0, 5, 6}));
    // The limit applies to each axis by itself: a move of -4, 4 is more than 5 pixels long and is
    // still a click, while 5 along one axis is a drag.
    const struct {
        gCPoint to;
        bool drag;
    } moves[] = {{{4, 0}, false}, {{-4, 4}, false}, {{5, 0}, true}, {{0, -5}, true}, {{0, 0}, false}};
    for (const auto& move : moves)
        EXPECT_EQ(CPV4ToolboxPanel::IsDrag({0, 0}, move.to), move.drag) << move.to.x << ", " << move.to.y;
    // Rows of 41: an entry dragged down by one row lands one place later.
    EXPECT_EQ(CPV4ToolboxPanel::DropIndex(41 + 41 + 10, 41, 4, 0), 1);
    // With 41 to a row, y = 92 above lies 10 into the third row, so the entry goes before index 2;
    // it left place 0 itself, which makes that 1. Positions far below or above the list are held
    // to the last place, 3 of four entries, and to 0.
    EXPECT_EQ(CPV4ToolboxPanel::DropIndex(10, 41, 4, 2), 0);
    EXPECT_EQ(CPV4ToolboxPanel::DropIndex(5000, 41, 4, 0), 3);
    EXPECT_EQ(CPV4ToolboxPanel::DropIndex(-50, 41, 4, 3), 0);
}

TEST(ToolboxPanel, ADragScrollsFasterTheLongerThePointerStaysOutsideTheList)
{
    // The speed and the time of its last growth belong to the caller and are changed by each call,
    // so the polls work only in this order.
    double speed = 0;
    uint64_t grown = 1000;
    const struct {
        uint64_t now;
        bool outside;
        int lines;
    } polls[] = {
        {1000, true, 1}, {1100, true, 1}, // under 101 ms: no faster
        {1101, true, 1},                  // 0.2: round(1.2)
        {1202, true, 1},                  // 0.4
        {1303, true, 2},                  // 0.6: round(1.6)
        {1350, false, 0},                 // back inside: the speed starts again
        {1400, true, 1},
    };
    // The lines are 1 plus the speed, rounded. The speed grows by 0.2 once more than 100 ms have
    // passed since it last grew, so 1100 changes nothing and 1101 does.
    for (const auto& poll : polls)
        EXPECT_EQ(CPV4ToolboxPanel::AutoscrollLines(speed, grown, poll.now, poll.outside), poll.lines) << poll.now;
    // 40 polls, each 200 ms apart. At 0.2 a poll the speed would reach 8 without its limit of 5,
    // and at the limit a poll scrolls 1 + 5 = 6 lines.
    for (uint64_t now = 2000; now < 10000; now += 200)
        (void)CPV4ToolboxPanel::AutoscrollLines(speed, grown, now, true);
    EXPECT_DOUBLE_EQ(speed, 5.0) << "the speed stops at 5";
    EXPECT_EQ(CPV4ToolboxPanel::AutoscrollLines(speed, grown, 20000, true), 6);
}
