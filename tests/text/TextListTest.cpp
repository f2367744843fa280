/*
 * Checks how text lists, texts and fonts are read from resource files, and how a CTextList is
 * edited in memory. The resource tests build a file's bytes, by hand or with the resource
 * compiler, and pass them to the fixture's Open, which writes them to a scratch folder, opens the
 * file and indexes it. Lookups by number or by name then go through that one file and index pair,
 * so Open has to come first. The last test works on a list alone and needs no file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "framework/CAppMac.h"
#include "framework/CResourceCompiler.h"
#include "framework/TrfTestFiles.h"
#include "framework/gCResourceIndex.h"
#include "support/TestStrings.h"
#include "text/CText.h"
#include "text/CTextList.h"
#include "text/gCFont.h"

namespace {

// Encodes low byte first and adds the line end that closes an entry: "A" becomes the bytes 41 00
// 0D 00 0A 00.
std::string Utf16Line(const std::u16string& s)
{
    std::string out;
    for (char16_t u : s + u"\r\n") {
        out.push_back(char(u & 0xFF));
        out.push_back(char(u >> 8));
    }
    return out;
}

// Copies the value in the byte order of the machine; on a little-endian one I32(7) is 07 00 00 00.
std::string I32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

class TextResourceTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves this helper but not the test that called it.
    void Open(const TrfBytes& bytes)
    {
        const std::filesystem::path path = m_Folder / "texts.trf";
        bytes.WriteTo(path);
        gCString name;
        name.CopyStringUtf8(path.string());
        ASSERT_EQ(m_File.Open(name, kOpenReadOnly), 0);
        ASSERT_EQ(m_Index.SetupIndex(&m_File), 0);
    }
    // Members are destroyed in reverse order, so the index goes before the file it was set up on,
    // the file before its folder, and the application last.
    CApp m_App;
    ScratchFolder m_Folder;
    gCFile m_File;
    gCResourceIndex m_Index;
};

} // namespace

TEST_F(TextResourceTest, EntryFormsFollowTheFileVersion)
{
    // A null text marks a case whose list must stay empty without an error. Version 1 entries
    // carry no id and read back as -1, version 2 entries have four id bytes after the line, and
    // version 0 yields nothing although its count is 1. A count of -5 is taken like 0.
    struct SCase {
        int32_t version;
        std::string entries;
        int32_t count;
        const char16_t* text;
        int32_t id;
    } cases[] = {
        {1, Utf16Line(u"Open"), 1, u"Open", -1},
        {2, Utf16Line(u"Open") + I32(7), 1, u"Open", 7},
        {0, Utf16Line(u"Open"), 1, nullptr, 0},
        {2, "", 0, nullptr, 0},
        {2, "", -5, nullptr, 0},
    };
    for (const SCase& c : cases) {
        (void)m_File.Close();
        TrfBytes b;
        // The record holds a leading 1, the entry count and then the entries.
        b.Version(c.version).Record("txlt", 3, u"list", I32(1) + I32(c.count) + c.entries);
        Open(b);
        CTextList list;
        ASSERT_EQ(list.GetFromRes(3, &m_File, &m_Index, nullptr), kErrNone) << c.version;
        if (!c.text) {
            EXPECT_EQ(list.GetCount(), 0);
            continue;
        }
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_EQ(list.GetTextByIndex(0), S(c.text));
        EXPECT_EQ(list.ID(0), c.id);
        // The same record read by name into the same list: reading does not clear first, so the
        // count goes from 1 to 2.
        ASSERT_EQ(list.GetFromRes(S(u"list"), &m_File, &m_Index, nullptr), kErrNone);
        EXPECT_EQ(list.GetCount(), 2) << "reading again appends";
    }
}

TEST_F(TextResourceTest, DamagedRecordsGiveErrors)
{
    TrfBytes b;
    // The list claims a million entries but ends right after the count, so reading has to fail
    // instead of returning a partly filled list as good.
    b.Version(1).Record("txlt", 4, u"short", I32(1) + I32(1000000)).Record("text", 5, u"t", Utf16Line(u"Hello"));
    Open(b);
    CTextList list;
    EXPECT_NE(list.GetFromRes(4, &m_File, &m_Index, nullptr), kErrNone);
    EXPECT_EQ(CTextList::CreateFromRes(99, &m_File, &m_Index, nullptr), nullptr);
    CText* text = CText::CreateFromRes(5, &m_File, &m_Index);
    ASSERT_NE(text, nullptr);
    // Compares five characters only, which leaves open whether the line end is kept in the text.
    EXPECT_EQ(text->m_csText.GetLeft(5), S(u"Hello"));
    delete text;
}

TEST_F(TextResourceTest, SharedListsAreReadOnce)
{
    TrfBytes b;
    b.Version(2).Record("txlt", 8, u"shared", I32(1) + I32(1) + Utf16Line(u"A") + I32(1));
    Open(b);
    // Both calls must return the same object, and a count of 1 shows that the second call did not
    // append the entry again.
    CTextList* a = CTextList::CreateSharedFromRes(8, &m_File, &m_Index);
    CTextList* again = CTextList::CreateSharedFromRes(8, &m_File, &m_Index);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, again);
    EXPECT_TRUE(a->IsPooled());
    EXPECT_EQ(a->GetCount(), 1);
}

TEST_F(TextResourceTest, ListsFromTheResourceCompilerReadBack)
{
    CResourceCompiler compiler;
    // The literal is split after \x9F because a hex escape takes in as many hex digits as follow,
    // and the e of "er" is one.
    ASSERT_EQ(compiler.Compile("vers 2\n"
                               "list 160 \"Menu\"\n"
                               "  item 3000000973 \"Small\"\n"
                               "  item -1 \"Gr\xC3\xB6\xC3\x9F" "er \\\"x\\\"\"\n"
                               "end\n"
                               "list 161 \"Empty\"\n"
                               "end\n",
                               ""),
              kErrNone)
        << compiler.Error();
    const gCMemFile& out = compiler.Output();
    TrfBytes bytes;
    Open(bytes.Bytes(std::string(reinterpret_cast<const char*>(out.Data()), size_t(out.GetSize()))));
    std::unique_ptr<CTextList> list(CTextList::CreateFromRes(160, &m_File, &m_Index, nullptr));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetTextByIndex(0), S(u"Small"));
    // 3000000973 is above 2147483647, so as a signed 32-bit value it is -1294966323; the cast
    // brings the written number back.
    EXPECT_EQ(uint32_t(list->ID(0)), 3000000973u) << "string ids run past the signed range";
    EXPECT_EQ(list->GetTextByIndex(1), S(u"Gr\u00F6\u00DFer \"x\""));
    EXPECT_EQ(list->ID(1), -1);
    std::unique_ptr<CTextList> empty(CTextList::CreateFromRes(S(u"Empty"), &m_File, &m_Index, nullptr));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetCount(), 0);
}

TEST_F(TextResourceTest, FontRecords)
{
    TrfBytes b;
    // The number in each record is its data size. With 0 the font loads empty, while 0x7FFFFFF0
    // must end in an error code and not in a crash.
    b.Version(2).Record("font", 1, u"Empty", I32(0)).Record("font", 2, u"Huge", I32(0x7FFFFFF0));
    Open(b);
    gCFont font;
    ASSERT_EQ(font.GetFromRes(S(u"Empty"), &m_File, &m_Index), kErrNone);
    EXPECT_EQ(font.DataSize(), 0u);
    EXPECT_EQ(font.GetFromRes(2, &m_File, &m_Index), kErrOutOfMemory);
    EXPECT_EQ(font.GetFromRes(S(u"Missing"), &m_File, &m_Index), kErrResourceNotFound);
}

TEST(TextList, EditingAndLookups)
{
    CTextList list;
    list.Add(S(u"a"), 5);
    list.Add(S(u"b"), 9);
    list.Add(S(u"c"), 5);
    // Entries 0 and 2 share id 5. Index finds the last of them, IndexForItemWithID the first, and
    // GetTextByID goes with the last.
    EXPECT_EQ(list.Index(5), 2);
    EXPECT_EQ(list.IndexForItemWithID(5), 0);
    EXPECT_EQ(list.GetTextByID(5), S(u"c"));
    EXPECT_EQ(list.m_nCurrentIndex, 2);
    // A third argument of 1 ignores case, so "B" finds "b"; with 0 it does not.
    EXPECT_EQ(list.Find(S(u"B"), 0, 1), 1);
    EXPECT_EQ(list.Find(S(u"B"), 0, 0), -1);
    EXPECT_EQ(list.Find(S(u"a"), 3, 0), -1);
    // An index out of range gives an empty text and leaves the current index where it was.
    EXPECT_EQ(list.Text(-1), gCString());
    EXPECT_EQ(list.m_nCurrentIndex, 2);
    EXPECT_EQ(list.ID(3), -1);
    list.SetID(3, 4);
    // The current index may equal the count, here 3, and then reads as empty text; 4 is refused.
    // SetText needs an existing entry, so it refuses 3 too.
    EXPECT_EQ(list.SetCurrentIndex(3), kErrNone);
    EXPECT_EQ(list.Text(), gCString());
    EXPECT_EQ(list.SetCurrentIndex(4), kErrBadParam);
    EXPECT_EQ(list.SetText(3, S(u"x")), kErrBadParam);
    // Removes both entries with id 5, which leaves just "b".
    list.RemoveItemByID(5);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetTextByIndex(0), S(u"b"));
    // Inserting past the end pads the list: with one entry, index 3 gives a count of 4 and "z"
    // sits at 3.
    EXPECT_EQ(list.Insert(3, S(u"z"), 1), kErrNone);
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.ID(3), 1);
    EXPECT_EQ(list.Clear(), kErrNone);
    EXPECT_EQ(list.Clear(), kErrNone);
    EXPECT_EQ(list.GetCount(), 0);
}
