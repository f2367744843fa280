/*
 * Writes small string files, loads them into gCStringTable and checks lookup, merging, editing and
 * the handling of damaged data. Load writes and opens a file and passes it to AppendFromRes, which
 * adds its records to the table in file order. The table's constructor flag decides whether names
 * are kept, and with them all lookups by name, so several tests run in both modes. FindFromFile
 * searches an open file without a table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TrfTestFiles.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "framework/gCStringTable.h"
#include "support/TestStrings.h"

namespace {


// The text that GetString, PickVariant and FindFromFile return in place of an error code when
// there is no match. GetStringByIndex differs: it gives an empty string for a bad index.
const gCString kMarker = S(u"%%String Table Error");

// A string file on disk, opened for reading.
class TsfFile {
public:
    // A constructor cannot use the fatal ASSERT macros, so the result of opening is kept for the
    // caller to check.
    explicit TsfFile(const TrfBytes& bytes)
    {
        bytes.WriteTo(m_folder / "t.tsf");
        gCString path;
        path.CopyStringUtf8(m_folder / "t.tsf");
        m_rc = file.Open(path, kOpenReadOnly);
    }
    gCFile file;
    int m_rc = -1;

private:
    ScratchFolder m_folder;
};

// The file is gone when this returns, so later lookups rely on what the table itself holds. With
// fReplace 0 a present entry wins over a matching new one; with 1 the new one replaces it.
int Load(gCStringTable& table, const TrfBytes& bytes, int fReplace)
{
    TsfFile tsf(bytes);
    EXPECT_EQ(tsf.m_rc, 0);
    return table.AppendFromRes(&tsf.file, fReplace);
}

// Parts are counted from 0. An empty part counts when a bar follows it, but not at the end of the
// text: "a||b" has an empty part 1, while "a|" has no part 1 and "" has no part at all.
TEST(StringTable, VariantsSplitAtBars)
{
    struct Case {
        const char16_t* text;
        int part;
        const char16_t* expected; // null: the marker
    };
    const Case cases[] = {
        {u"a|b", 0, u"a"},   {u"a|b", 1, u"b"},    {u"a|b", 2, nullptr}, {u"abc", 0, u"abc"},
        {u"abc", 1, nullptr}, {u"abc", -1, nullptr}, {u"a|", 0, u"a"},     {u"a|", 1, nullptr},
        {u"a||b", 1, u""},   {u"a||b", 2, u"b"},   {u"||", 1, u""},      {u"||", 2, nullptr},
        {u"|a", 0, u""},     {u"|a", 1, u"a"},     {u"", 0, nullptr},    {u"", 1, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gCStringTable::PickVariant(S(c.text), c.part), c.expected ? S(c.expected) : kMarker)
            << std::u16string(c.text).size() << " units, part " << c.part;
}

TEST(StringTable, LoadsAndLooksUpByIdAndName)
{
    TrfBytes bytes;
    // The id 3000000000 lies above the largest int. Ids are unsigned, and through the int of
    // GetStringAndID this one comes back as -1294967296.
    bytes.String(7, u"Greeting", u"Hello|Hellos").String(3000000000u, u"Plain", u"Text").String(9, u"", u"");
    for (int fKeepNames : {0, 1}) {
        gCStringTable table(fKeepNames);
        ASSERT_EQ(Load(table, bytes, 1), 0);
        EXPECT_EQ(table.GetCount(), 3);
        EXPECT_EQ(table.GetString(7, 0), S(u"Hello"));
        EXPECT_EQ(table.GetString(7, 1), S(u"Hellos"));
        EXPECT_EQ(table.GetEntry(7), S(u"Hello|Hellos"));
        EXPECT_EQ(table.GetString(3000000000u, 0), S(u"Text"));
        EXPECT_EQ(table.GetString(9, 0), kMarker); // an empty text has no part
        EXPECT_EQ(table.GetEntry(9), S(u""));
        EXPECT_EQ(table.GetString(8, 0), kMarker);
        const gCString byName = table.GetString(S(u"Greeting"), 1);
        EXPECT_EQ(byName, fKeepNames ? S(u"Hellos") : kMarker);
        int nID = 0;
        table.GetStringAndID(nID, S(u"Plain"), 0);
        EXPECT_EQ(nID, fKeepNames ? int(3000000000u) : 0);
        uint32_t nFound = 0;
        // An empty name is a key like any other and finds entry 9. Without names the call answers
        // 2 and the id stays 0.
        EXPECT_EQ(table.GetIDByName(S(u""), nFound), fKeepNames ? 0 : 2);
        EXPECT_EQ(nFound, fKeepNames ? 9u : 0u);
        EXPECT_EQ(table.GetStringNameByIndex(0), fKeepNames ? S(u"Greeting") : S(u""));
        EXPECT_EQ(table.GetIDByIndex(1), 3000000000u);
        // Index 3 is one past the last entry and gives id 0.
        EXPECT_EQ(table.GetIDByIndex(3), 0u);
        EXPECT_EQ(table.GetStringByIndex(-1), S(u""));
    }
}

TEST(StringTable, ReplaceOverridesAndMovesToTheEnd)
{
    TrfBytes first, second;
    first.String(1, u"One", u"one").String(2, u"Two", u"two");
    second.String(1, u"One", u"uno");
    gCStringTable table(1);
    ASSERT_EQ(Load(table, first, 1), 0);
    ASSERT_EQ(Load(table, second, 0), 0);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetString(1, 0), S(u"one"));
    ASSERT_EQ(Load(table, second, 1), 0);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetString(1, 0), S(u"uno"));
    // The replaced entry was removed and the new one appended, so id 1 has moved from index 0 to
    // index 1.
    EXPECT_EQ(table.GetIDByIndex(1), 1u);
    // With names kept, a new id under a present name counts as the same entry.
    TrfBytes renamed;
    renamed.String(5, u"Two", u"zwei");
    ASSERT_EQ(Load(table, renamed, 0), 0);
    EXPECT_EQ(table.GetString(5, 0), kMarker);
    // The entry with id 2 is dropped because its name matches, so its id is no longer found and
    // "Two" now leads to id 5.
    ASSERT_EQ(Load(table, renamed, 1), 0);
    EXPECT_EQ(table.GetCount(), 2);
    EXPECT_EQ(table.GetString(S(u"Two"), 0), S(u"zwei"));
    EXPECT_EQ(table.GetString(2, 0), kMarker);
}

// An entry whose id matches one entry and whose name matches an earlier one
// replaces the earlier; entries of one file replace each other in file order.
TEST(StringTable, ReplaceTakesTheFirstEntryThatMatchesEitherWay)
{
    TrfBytes first, second;
    first.String(1, u"A", u"a").String(2, u"B", u"b").String(3, u"C", u"c");
    // The record 2 "A" matches entry 1 by name at index 0 and entry 2 by id at index 1. Index 0 is
    // replaced, which leaves 2 "B", 3 "C", 2 "A", so id 2 is there twice. Then 4 "D" is appended,
    // and 4 "E" replaces it by id.
    second.String(2, u"A", u"x").String(4, u"D", u"d").String(4, u"E", u"e");
    gCStringTable table(1);
    ASSERT_EQ(Load(table, first, 1), 0);
    ASSERT_EQ(Load(table, second, 1), 0);
    const std::vector<uint32_t> ids{2, 3, 2, 4};
    const std::vector<const char16_t*> texts{u"b", u"c", u"x", u"e"};
    ASSERT_EQ(table.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(table.GetIDByIndex(i), ids[size_t(i)]) << i;
        EXPECT_EQ(table.GetStringByIndex(i), S(texts[size_t(i)])) << i;
    }
}

// Loading takes time linear in the entries: a file of 300,000 entries, half
// of them replacing others, loads well within the test's time limit.
TEST(StringTable, LargeFilesLoadInLinearTime)
{
    constexpr uint32_t kEntries = 300000;
    TrfBytes bytes;
    for (uint32_t i = 0; i < kEntries; ++i) {
        // Names repeat after 150,000 entries: entry 150,000 is "n0" again. Ids do not repeat, so
        // without names nothing is replaced and all 300,000 stay.
        const std::string digits = std::to_string(i % (kEntries / 2));
        bytes.String(i, u"n" + std::u16string(digits.begin(), digits.end()), u"text");
    }
    for (int fKeepNames : {0, 1}) {
        gCStringTable table(fKeepNames);
        ASSERT_EQ(Load(table, bytes, 1), 0);
        EXPECT_EQ(table.GetCount(), int(fKeepNames ? kEntries / 2 : kEntries));
        // Replacements go to the end, so the last record of the file is the last entry in both
        // modes.
        EXPECT_EQ(table.GetIDByIndex(table.GetCount() - 1), kEntries - 1);
    }
}

// The id and the length take 4 bytes each, so a record needs more than 8 bytes. With 9, the first
// 8 are read as such a header and the one byte left cannot form a line, which is an error. The
// entry before it stays in either case.
TEST(StringTable, UpToEightTrailingBytesAreIgnored)
{
    for (int nExtra = 1; nExtra <= 9; ++nExtra) {
        TrfBytes bytes;
        bytes.String(1, u"A", u"a").Bytes(std::string(size_t(nExtra), '\x01'));
        gCStringTable table;
        EXPECT_EQ(Load(table, bytes, 1), nExtra <= 8 ? 0 : kErrFileReadWrite) << nExtra;
        EXPECT_EQ(table.GetString(1, 0), S(u"a"));
    }
}

// A record is an id, a length, a name line and a text line, in UTF-16 with CR LF at each line end.
// A file that ends before a line is complete gives kErrFileReadWrite; bytes that are present but
// break the format give kErrResourceRead. For example, the lines "N" and "t" need 6 + 6 = 12
// bytes, so a length of 8 is too small.
TEST(StringTable, DamagedFilesGiveAnErrorAndKeepWhatCameBefore)
{
    auto good = [] { return TrfBytes().String(1, u"Good", u"kept"); };
    struct Case {
        const char* what;
        TrfBytes bytes;
        int expected;
    };
    // Byte strings with zeros inside are given an explicit size, since they would otherwise end at
    // the first zero.
    const Case cases[] = {
        {"text line cut off", good().Uint32(2).Int32(16).Line(u"N").Bytes(std::string("t\0e\0x\0", 6)), kErrFileReadWrite},
        {"CR without LF", good().Uint32(2).Int32(12).Line(u"N").Bytes(std::string("\r\0x\0\r\0\n\0", 8)), kErrResourceRead},
        {"lone LF", good().Uint32(2).Int32(14).Line(u"N\nx").Line(u"t"), kErrResourceRead},
        {"zero unit", good().Uint32(2).Int32(14).Line(std::u16string(u"N\0x", 3)).Line(u"t"), kErrResourceRead},
        {"length too large", good().Uint32(2).Int32(0x7FFFFFFF).Line(u"N").Line(u"t"), kErrResourceRead},
        {"negative length", good().Uint32(2).Int32(-8).Line(u"N").Line(u"t"), kErrResourceRead},
        {"length too small", good().Uint32(2).Int32(8).Line(u"N").Line(u"t"), kErrResourceRead},
        {"odd byte in a line", good().Uint32(2).Int32(12).Bytes(std::string("N\0\r", 3)), kErrFileReadWrite},
        {"no line end at all", good().Uint32(2).Int32(8).Bytes(std::string(40, 'x')), kErrFileReadWrite},
    };
    for (const Case& c : cases) {
        gCStringTable table(1);
        EXPECT_EQ(Load(table, c.bytes, 1), c.expected) << c.what;
        EXPECT_EQ(table.GetCount(), 1) << c.what;
        EXPECT_EQ(table.GetString(1, 0), S(u"kept")) << c.what;
        // Id 2 is the damaged record. The search gives the marker and not the error, and
        // CreateFromRes gives null where AppendFromRes keeps the entries read so far.
        TsfFile tsf(c.bytes);
        EXPECT_EQ(gCStringTable::FindFromFile(&tsf.file, 2, 0), kMarker) << c.what;
        EXPECT_EQ(gCStringTable::CreateFromRes(&tsf.file, 0), nullptr) << c.what;
    }
}

TEST(StringTable, FileArgumentsAndWholeLoads)
{
    gCStringTable table;
    EXPECT_EQ(table.AppendFromRes(static_cast<gCFile*>(nullptr), 1), kErrBadParam);
    gCFile closed;
    EXPECT_EQ(table.AppendFromRes(&closed, 1), kErrBadParam);
    EXPECT_EQ(gCStringTable::FindFromFile(&closed, 1, 0), kMarker);

    // Both records have id 4, which separates loading, where the later one wins, from searching
    // the file, where the first match wins.
    TsfFile tsf(TrfBytes().String(4, u"Four", u"four|vier").String(4, u"Again", u"second"));
    ASSERT_EQ(table.AddEntry(99, S(u"old"), S(u"")), 0);
    ASSERT_EQ(table.GetFromRes(&tsf.file), 0); // empties the table first
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.GetString(4, 0), S(u"second")); // the later entry replaced the first
    EXPECT_EQ(gCStringTable::FindFromFile(&tsf.file, 4, 1), S(u"vier")); // the first match
    // These calls share one open file and still find records that earlier calls have passed, so
    // each search covers the file from its start.
    EXPECT_EQ(gCStringTable::FindFromFile(&tsf.file, S(u"Again"), 0), S(u"second"));
    EXPECT_EQ(gCStringTable::FindFromFile(&tsf.file, S(u"Missing"), 0), kMarker);
    gCStringTable* pTable = gCStringTable::CreateFromRes(&tsf.file, 1);
    ASSERT_NE(pTable, nullptr);
    EXPECT_EQ(pTable->GetEntry(S(u"Again")), S(u"second"));
    // The table from CreateFromRes belongs to the caller.
    delete pTable;
}

// AddEntry takes the text before the name, the reverse of the order in the file records. It
// refuses an id that is already present with kErrHandled, and changing or removing an entry that
// is not there gives kErrBadParam.
TEST(StringTable, Editing)
{
    gCStringTable named(1), plain(0);
    for (gCStringTable* pTable : {&named, &plain}) {
        EXPECT_EQ(pTable->AddEntry(1, S(u"a"), S(u"A")), 0);
        EXPECT_EQ(pTable->AddEntry(1, S(u"b"), S(u"B")), kErrHandled);
        EXPECT_EQ(pTable->ChangeEntry(1, S(u"c")), 0);
        EXPECT_EQ(pTable->GetEntry(1), S(u"c"));
        EXPECT_EQ(pTable->ChangeEntry(2, S(u"x")), kErrBadParam);
        EXPECT_EQ(pTable->RemoveEntry(2), kErrBadParam);
    }
    EXPECT_EQ(named.ChangeEntry(S(u"A"), S(u"d")), 0);
    EXPECT_EQ(named.GetString(S(u"A"), 0), S(u"d"));
    // Entry 1 is in this table too, but its name was not kept, so it can be reached by id only.
    EXPECT_EQ(plain.ChangeEntry(S(u"A"), S(u"d")), kErrBadParam);
    EXPECT_EQ(plain.RemoveEntry(S(u"A")), kErrBadParam);
    EXPECT_EQ(named.RemoveEntry(S(u"A")), 0);
    EXPECT_EQ(named.GetCount(), 0);

    named.AddEntry(3, S(u"three"), S(u"Three"));
    EXPECT_EQ(named.ClearContents(), 0);
    // Clearing must also forget the names. The name can then be used again with another id and
    // leads to the new entry.
    EXPECT_EQ(named.GetString(S(u"Three"), 0), kMarker);
    named.AddEntry(4, S(u"four"), S(u"Three"));
    EXPECT_EQ(named.GetString(S(u"Three"), 0), S(u"four"));
    EXPECT_EQ(named.GetStringNameByIndex(0), S(u"Three"));
}

} // namespace
