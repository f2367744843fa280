// A document's drawing-aid sets: their blocks, the live and stored sets,
// their data ids, and the sticker sheet pool.
#include "DocumentsAppTest.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include <string>
#include <vector>

namespace {

std::string Bytes(gCMemFile& file)
{
    // Built with an explicit length, because the blocks contain zero bytes that would end a C
    // string early.
    return std::string(reinterpret_cast<const char*>(file.Data()), size_t(file.Length()));
}

// A set's saved bytes serve as its fingerprint: two sets with equal bytes agree in identifier,
// name, lines and unknown records.
std::string Saved(const CDrawingAidSet& set)
{
    gCMemFile file;
    EXPECT_EQ(set.Save(file), kErrNone);
    return Bytes(file);
}

// A stream over the bytes, at their start.
class CBytesStream : public gCMemFile {
public:
    explicit CBytesStream(const std::string& bytes)
    {
        WriteBlock(bytes.data(), int64_t(bytes.size()));
        // Writing leaves the position at the end, so without this the first read would find
        // nothing.
        Rewind();
    }
};

gCString Text(const char* text)
{
    gCString s;
    s.CopyStringUtf8(text);
    return s;
}

// A set of the kind with a name and, for guides, one line each way.
std::string Block(CDrawingAidSet::EKind kind, const char* name)
{
    // A new set takes a new identifier, so two blocks of the same kind and name still differ in
    // their bytes.
    CDrawingAidSet set(kind);
    set.SetName(Text(name));
    if (kind == CDrawingAidSet::kGuides) {
        set.AddLine(1, 40);
        set.AddLine(0, 70);
    }
    return Saved(set);
}

// A document outside any application: its canvas holds no painting.
struct SDocument {
    // Uses EXPECT because a fatal gtest assertion cannot stand in a constructor.
    SDocument() { EXPECT_EQ(document.Initialize(), kErrNone); }
    CDocument document{nullptr};
};

} // namespace

TEST(DrawingAidSetTest, ASetComesBackAsItWasSavedWithRecordsItDoesNotKnow) {
    CDrawingAidSet set(CDrawingAidSet::kPerspective);
    set.SetName(Text("Street"));
    set.SetVisible(0);
    // A record of the perspective's own (a vanishing point group), kept as it is.
    gCMemFile block;
    set.Save(block);
    std::string bytes = Bytes(block);
    gCMemFile child;
    gCPersistencyUtils::WritePersistencyBlock(&child, int(0xFF004820), "vp-bytes", 8);
    // Appended at the very end, which places the record last inside the set's block once the
    // length is corrected.
    bytes.insert(bytes.size(), Bytes(child));
    // A block opens with a 4-byte kind and an 8-byte length that does not count these 12 bytes.
    // The length must be rewritten, or the added record would lie outside the block.
    const int64_t length = int64_t(bytes.size()) - 12;
    bytes.replace(4, 8, std::string(reinterpret_cast<const char*>(&length), 8));

    CDrawingAidSet loaded(CDrawingAidSet::kPerspective);
    CBytesStream input(bytes);
    ASSERT_EQ(loaded.Load(input), kErrNone);
    EXPECT_EQ(loaded.ID(), set.ID());
    EXPECT_EQ(loaded.Name().Utf8(), "Street");
    EXPECT_EQ(loaded.Visible(), 0);
    EXPECT_EQ(Saved(loaded), bytes) << "the unknown record is written back unchanged";
}

TEST(DrawingAidSetTest, ANewSetTakesAnIdentifierAboveEveryOneReadOrMade) {
    CDrawingAidSet first(CDrawingAidSet::kGrid);
    CDrawingAidSet second(CDrawingAidSet::kGrid);
    EXPECT_EQ(second.ID(), first.ID() + 1);
    std::string bytes = Block(CDrawingAidSet::kGrid, "");
    const uint32_t high = second.ID() + 500;
    // Offset 24 is the set's 12-byte header plus the 12-byte header of its first child, the
    // identifier.
    bytes.replace(24, 4, std::string(reinterpret_cast<const char*>(&high), 4)); // the identifier's payload
    CBytesStream input(bytes);
    ASSERT_EQ(first.Load(input), kErrNone);
    EXPECT_EQ(first.ID(), high);
    // Loading a high identifier moves the counter on, so a set made later cannot collide with one
    // that came from a file.
    EXPECT_GT(CDrawingAidSet(CDrawingAidSet::kGrid).ID(), high);
}

TEST(DrawingAidSetTest, ADamagedBlockIsRefusedAndLeavesTheSetAsItWas) {
    const std::string good = Block(CDrawingAidSet::kGuides, "Thirds");
    // Changes only the length at offset 4 and leaves the rest of the good block intact, so a
    // refusal is due to the length.
    const auto withLength = [&good](int64_t length) {
        std::string bytes = good;
        bytes.replace(4, 8, std::string(reinterpret_cast<const char*>(&length), 8));
        return bytes;
    };
    std::string shortChild = good;
    // The first child begins at 12, and its length follows its 4-byte kind, at 16.
    shortChild.replace(16, 8, std::string("\x02\0\0\0\0\0\0\0", 8)); // the identifier holds 2 bytes
    struct SCase {
        const char* pWhat;
        std::string sBytes;
    } const cases[] = {
        {"empty", ""},
        {"header only in part", good.substr(0, 7)},
        {"cut short", good.substr(0, good.size() - 3)},
        {"length beyond the stream", withLength(int64_t(good.size()))},
        {"negative length", withLength(-5)},
        {"a grid block", Block(CDrawingAidSet::kGrid, "Grid")},
        {"a field shorter than its value", shortChild},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pWhat);
        CDrawingAidSet set(CDrawingAidSet::kGuides);
        set.SetName(Text("Kept"));
        // The name and the line give the set something to lose: a load that failed halfway and had
        // already changed it would alter the saved bytes.
        set.AddLine(0, 5);
        const std::string before = Saved(set);
        CBytesStream input(c.sBytes);
        EXPECT_NE(set.Load(input), kErrNone);
        EXPECT_EQ(Saved(set), before);
    }
}

TEST(DrawingAidSetTest, TheFirstBlockOfEachKindBecomesLiveAndLaterOnesAreStored) {
    SDocument made;
    CDocument& document = made.document;
    const std::string blocks = Block(CDrawingAidSet::kGuides, "First") + Block(CDrawingAidSet::kGrid, "Grid") +
                               Block(CDrawingAidSet::kGuides, "Second") + Block(CDrawingAidSet::kPerspective, "P");
    // The extra bytes lie beyond the size passed in. The position afterwards shows that reading
    // stopped at the end of the blocks and left them to the next reader.
    CBytesStream input(blocks + "tail");
    EXPECT_EQ(document.LoadAllGridGuideSets(input, int64_t(blocks.size())), kErrNone);
    EXPECT_EQ(input.GetFilePos(), int64_t(blocks.size()));
    EXPECT_EQ(document.Live(CDrawingAidSet::kGuides).Name().Utf8(), "First");
    EXPECT_EQ(document.Live(CDrawingAidSet::kGuides).LineCount(1), 1);
    // The second guides block does not replace the live set; it goes to the stored ones.
    ASSERT_EQ(document.Stored(CDrawingAidSet::kGuides).size(), 1u);
    EXPECT_EQ(document.Stored(CDrawingAidSet::kGuides)[0]->Name().Utf8(), "Second");
    EXPECT_EQ(document.Live(CDrawingAidSet::kGrid).Name().Utf8(), "Grid");
    EXPECT_TRUE(document.Stored(CDrawingAidSet::kGrid).empty());
    // The set read from the stream is tied to this document's canvas when it becomes live.
    EXPECT_EQ(document.Live(CDrawingAidSet::kPerspective).Canvas(), &document.Canvas());

    // Loaded again without clearing the flags, every block is a stored set.
    CBytesStream again(Block(CDrawingAidSet::kGuides, "Third"));
    EXPECT_EQ(document.LoadNewGridGuide(again, CDrawingAidSet::kGuideBlock), kErrNone);
    EXPECT_EQ(document.Stored(CDrawingAidSet::kGuides).size(), 2u);
    EXPECT_EQ(document.Live(CDrawingAidSet::kGuides).Name().Utf8(), "First");

    // Saving writes the live sets first, then the stored ones; reading that
    // back gives the same document.
    gCMemFile saved;
    ASSERT_EQ(document.SaveGridsAndGuides(saved), kErrNone);
    SDocument copy;
    saved.Rewind();
    EXPECT_EQ(copy.document.LoadAllGridGuideSets(saved, saved.Length()), kErrNone);
    gCMemFile resaved;
    copy.document.SaveGridsAndGuides(resaved);
    // Equal bytes cover the order of the sets as well as their content: live and stored sets must
    // have kept their places.
    EXPECT_EQ(Bytes(resaved), Bytes(saved));
}

TEST(DrawingAidSetTest, ReadingStopsAtABlockOfAnotherKindOrAFailingBlock) {
    SDocument made;
    // A block of a kind that is no drawing aid, with a length of 0 and so nothing but its 12-byte
    // header.
    const std::string other = std::string("\x00\x43\x00\xff", 4) + std::string(8, '\0');
    const std::string blocks = Block(CDrawingAidSet::kGrid, "G") + other + Block(CDrawingAidSet::kGuides, "After");
    CBytesStream input(blocks);
    EXPECT_EQ(made.document.LoadAllGridGuideSets(input, int64_t(blocks.size())), kErrNone);
    EXPECT_EQ(made.document.Live(CDrawingAidSet::kGuides).Name().Utf8(), "") << "not reached";
    // The guides after the foreign block are not read, yet the position still moves to the end of
    // the given size, so whoever reads on starts in the right place.
    EXPECT_EQ(input.GetFilePos(), int64_t(blocks.size()));

    // Twenty bytes hold the set's 12-byte header and only part of its first child.
    const std::string damaged = Block(CDrawingAidSet::kGrid, "G").substr(0, 20);
    CBytesStream cut(damaged);
    EXPECT_NE(made.document.LoadAllGridGuideSets(cut, int64_t(damaged.size())), kErrNone);

    CBytesStream notAnAid(other);
    EXPECT_EQ(made.document.SetActiveGridGuideFromFile(notAnAid), kErrFileReadWrite);
    // The two calls answer differently: making a set active from a foreign block is an error,
    // while loading a foreign kind is quietly passed over.
    EXPECT_EQ(made.document.LoadNewGridGuide(notAnAid, 0xFF004300u), kErrNone);
    EXPECT_EQ(notAnAid.GetFilePos(), 0) << "nothing read";
}

TEST(DrawingAidSetTest, TheStoredSetsOfAKindKeepTheNewestTenThousand) {
    SDocument made;
    CDocument& document = made.document;
    CBytesStream first(Block(CDrawingAidSet::kGrid, "live"));
    // The first block of the kind becomes the live set and so does not count towards the limit.
    document.LoadNewGridGuide(first, CDrawingAidSet::kGridBlock);
    const std::string block = Block(CDrawingAidSet::kGrid, "stored");
    // Runs kMaxStoredSets + 1 times, one more than fits. The first stored set is renamed on the
    // way, so its loss can be seen.
    for (size_t i = 0; i <= CDocument::kMaxStoredSets; ++i) {
        CBytesStream input(block);
        ASSERT_EQ(document.LoadNewGridGuide(input, CDrawingAidSet::kGridBlock), kErrNone);
        if (i == 0)
            document.Stored(CDrawingAidSet::kGrid)[0]->SetName(Text("oldest"));
    }
    const auto& stored = document.Stored(CDrawingAidSet::kGrid);
    ASSERT_EQ(stored.size(), CDocument::kMaxStoredSets);
    EXPECT_EQ(stored.front()->Name().Utf8(), "stored") << "the oldest made room";
    // Making room takes place among the stored sets alone and leaves the live one in use.
    EXPECT_EQ(document.Live(CDrawingAidSet::kGrid).Name().Utf8(), "live");
}

TEST(DrawingAidSetTest, StoredSetsAreMadeNamedFoundActivatedAndDeletedByTheirIds) {
    SDocument made;
    CDocument& document = made.document;
    // One line in the live guides tells a copy of them from an empty set.
    document.Live(CDrawingAidSet::kGuides).AddLine(1, 12);
    SDrawingAidSetRecord empty;
    empty.sName = Text("Empty");
    // The last argument is 1 to change something and 0 to ask. The record goes both ways: the name
    // goes in, the new set and its identifier come back.
    ASSERT_EQ(document.ProcessData(int(0xFF001205), &empty, sizeof empty, 1), kErrNone);
    SDrawingAidSetRecord copy;
    copy.sName = Text("Copy");
    ASSERT_EQ(document.ProcessData(int(0xFF001208), &copy, sizeof copy, 1), kErrNone);
    ASSERT_NE(copy.pSet, nullptr);
    EXPECT_EQ(copy.pSet->LineCount(1), 1) << "a copy of the live guides";
    EXPECT_EQ(empty.pSet->LineCount(1), 0);

    int32_t count = 0;
    document.ProcessData(int(0xFF0011F6), &count, sizeof count, 0);
    // Counts the two stored sets without the live one.
    EXPECT_EQ(count, 2);
    SDrawingAidSetRecord found;
    found.nID = copy.nID;
    document.ProcessData(int(0xFF0011F9), &found, sizeof found, 0);
    EXPECT_EQ(found.pSet, copy.pSet);
    EXPECT_EQ(found.sName.Utf8(), "Copy");
    // The same record carries an identifier in one request and an index in another. Index 1 is the
    // copy, since stored sets keep the order in which they were made.
    found.nID = 1; // an index
    document.ProcessData(int(0xFF0011FC), &found, sizeof found, 0);
    EXPECT_EQ(found.pSet, copy.pSet);
    found.nID = 2;
    document.ProcessData(int(0xFF0011FC), &found, sizeof found, 0);
    EXPECT_EQ(found.pSet, &document.Live(CDrawingAidSet::kGuides)) << "past the end: the live set";
    // An identifier that matches no stored set also yields the live set, so the caller always gets
    // one it can use.
    EXPECT_EQ(&document.SetWithID(CDrawingAidSet::kGuides, -1), &document.Live(CDrawingAidSet::kGuides));

    SDrawingAidNameRecord name{empty.nID, Text("Renamed")};
    document.ProcessData(int(0xFF00120B), &name, sizeof name, 1);
    EXPECT_EQ(empty.pSet->Name().Utf8(), "Renamed");

    int64_t id = empty.nID;
    document.ProcessData(int(0xFF0011FF), &id, sizeof id, 1);
    EXPECT_EQ(document.Live(CDrawingAidSet::kGuides).Name().Utf8(), "Renamed");
    EXPECT_EQ(document.Live(CDrawingAidSet::kGuides).LineCount(1), 0) << "the stored set is live now";

    document.ProcessData(int(0xFF001202), &id, sizeof id, 1);
    EXPECT_EQ(document.Stored(CDrawingAidSet::kGuides).size(), 1u);
    // Here -1 stands for the whole list of stored sets, not for one of them.
    id = -1;
    document.ProcessData(int(0xFF001202), &id, sizeof id, 1);
    EXPECT_TRUE(document.Stored(CDrawingAidSet::kGuides).empty());
    EXPECT_EQ(document.Live(CDrawingAidSet::kGuides).Name().Utf8(), "Renamed") << "the live set stays";
}

// Needs the running application, because the guides are added through the backbone's data ids,
// which reach the active document.
class DocumentGuidesTest : public DocumentsAppTest {};

TEST_F(DocumentGuidesTest, AGuideIsAddedOnlyWithinTheCanvasItsEdgeIncluded) {
    CDocument& document = *m_pManager->ActiveDocument();
    const int32_t width = document.Canvas().Width();
    const int32_t height = document.Canvas().Height();
    CDrawingAidSet& guides = document.Live(CDrawingAidSet::kGuides);
    // One id adds a guide in direction 0 and is held against the width, the other in direction 1
    // and is held against the height. Positions 0 and the size itself are accepted; -1 and one
    // past the size are not.
    struct SCase {
        int nID;
        int32_t nAt;
        int32_t nDirection;
        bool fAdded;
    } const cases[] = {
        {int(0xFF0011EF), width, 0, true},      {int(0xFF0011EF), width + 1, 0, false},
        {int(0xFF0011EF), -1, 0, false},        {int(0xFF0011EE), 0, 1, true},
        {int(0xFF0011EE), height, 1, true},     {int(0xFF0011EE), height + 1, 1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nAt);
        // Counted anew for each case, as guides added by earlier cases stay in the set.
        const int32_t before = guides.LineCount(c.nDirection);
        gCCmdTarget::SetBackboneData(c.nID, &c.nAt, sizeof c.nAt);
        EXPECT_EQ(guides.LineCount(c.nDirection), before + (c.fAdded ? 1 : 0));
    }
    // The two coordinates are judged separately: x is halfway across and adds its guide, y is 3
    // past the height and adds none.
    const gCPoint both{width / 2, height + 3};
    const int32_t down = guides.LineCount(0), across = guides.LineCount(1);
    gCCmdTarget::SetBackboneData(int(0xFF0011F0), &both, sizeof both);
    EXPECT_EQ(guides.LineCount(0), down + 1);
    EXPECT_EQ(guides.LineCount(1), across) << "y lies below the canvas";
}

namespace {

class FakeSheet : public CStickerSheetBase {
public:
    // The identifiers differ only in their first byte, so two sheets made with the same number
    // count as the same sheet. The counter may be null for sheets that live on the stack.
    FakeSheet(uint8_t first, int* deleted) : m_pDeleted(deleted) { m_ID[0] = first; }
    ~FakeSheet() override
    {
        if (m_pDeleted)
            ++*m_pDeleted;
    }
    const SheetID& ID() const override { return m_ID; }
    // Counts the attempt and then returns the result the test has chosen, so a test can see
    // whether the pool tried to load at all.
    int LoadSheet() override { return ++m_nLoads, m_nLoadResult; }
    SheetID m_ID = {};
    int m_nLoads = 0;
    int m_nLoadResult = kErrNone;
    int* m_pDeleted;
};

} // namespace

TEST(StickerSheetPoolTest, ASheetJoinsOnceAndOnlyWhenItLoads) {
    CDocument document(nullptr);
    // Stack objects, so the pool must not delete them; this test uses no call that asks for
    // deletion.
    FakeSheet a(1, nullptr), sameAsA(1, nullptr), failing(2, nullptr);
    failing.m_nLoadResult = kErrFileReadWrite;
    EXPECT_EQ(document.AddStickerSheetToDocumentPool(&a), kErrNone);
    EXPECT_EQ(document.AddStickerSheetToDocumentPool(&sameAsA), kErrNone);
    EXPECT_EQ(sameAsA.m_nLoads, 0) << "its identifier is in the pool already";
    EXPECT_EQ(document.AddStickerSheetToDocumentPool(&failing), kErrFileReadWrite);
    EXPECT_EQ(document.AddStickerSheetToDocumentPool(nullptr), kErrBadParam);
    // Only the first sheet has joined, and the repeated add still reported success: a sheet
    // already in the pool is no error.
    EXPECT_EQ(document.StickerSheets(), (std::vector<CStickerSheetBase*>{&a}));
}

TEST(StickerSheetPoolTest, ReplacingOrRemovingOutsideThePoolChangesNothing) {
    CDocument document(nullptr);
    int deleted = 0;
    // Made with new because the pool is later told to delete them. The replacement is a local and
    // must leave the pool without deletion.
    auto* first = new FakeSheet(1, &deleted);
    auto* second = new FakeSheet(2, &deleted);
    FakeSheet replacement(3, nullptr);
    document.AddStickerSheetToDocumentPool(first);
    document.AddStickerSheetToDocumentPool(second);
    struct SCase {
        // One before the start, one past the end of the two sheets, and one far outside.
        int32_t nIndex;
    } const outside[] = {{-1}, {2}, {1000}};
    for (const SCase& c : outside) {
        SCOPED_TRACE(c.nIndex);
        // Asks for the old sheet to be deleted. A refused call must not do that either, which the
        // counter at 0 confirms.
        EXPECT_EQ(document.SetStickerSheetInDocument(c.nIndex, &replacement, 1), kErrBadParam);
        document.RemoveStickerSheetFromDocumentArray(c.nIndex, 1);
        EXPECT_EQ(document.StickerSheets(), (std::vector<CStickerSheetBase*>{first, second}));
        EXPECT_EQ(deleted, 0);
    }
    // A valid index does not help a null sheet: the call is refused and the second sheet stays.
    EXPECT_EQ(document.SetStickerSheetInDocument(1, nullptr, 1), kErrBadParam);
    EXPECT_EQ(document.SetStickerSheetInDocument(1, &replacement, 1), kErrNone);
    EXPECT_EQ(deleted, 1) << "the replaced sheet, as asked";
    EXPECT_EQ(document.StickerSheets(), (std::vector<CStickerSheetBase*>{first, &replacement}));
    // The 0 takes the stack object out without deleting it. This has to come before the clearing
    // below, which deletes what is still in the pool.
    document.RemoveStickerSheetFromDocumentArray(1, 0);
    document.ClearStickerSheetArray(1);
    // The second sheet went when it was replaced, the first when the array was cleared.
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(document.StickerSheets().empty());
}
