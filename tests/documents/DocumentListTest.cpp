// The list of open documents: activating, cycling, closing and naming, the
// manager's data ids and what it passes on.
#include "DocumentsAppTest.h"
#include "app/AppDataIDs.h"
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The two notices the recorder keeps; other ids are answered but leave no record.
constexpr int kIdChanged = int(0xFF001215);
constexpr int kIdClosed = int(0xFF00121B);

// Hears the notices that reach the user interface.
class NoticeRecorder : public gCCmdTarget {
public:
    // Holds a copy of the document's name instead of its pointer, so a record can still be
    // compared after that document has been closed.
    struct SNotice {
        int nID;
        std::string sDocument;
        int64_t nValue;
        bool operator==(const SNotice&) const = default;
    };
    int ProcessData(int id, const void* data, int64_t size, int) override
    {
        // The size is checked before the cast, so data of another shape is ignored. The document's
        // name is read during the call, which means a closing document must still exist when its
        // notice is sent.
        if ((id == kIdChanged || id == kIdClosed) && data && size == int64_t(sizeof(SDocumentNotice))) {
            const auto* notice = static_cast<const SDocumentNotice*>(data);
            m_aNotices.push_back({id, notice->pDocument->Info().m_sName.Utf8(), notice->nValue});
        }
        return kErrNone;
    }
    std::vector<SNotice> m_aNotices;
};

class DocumentListTest : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        DocumentsAppTest::SetUp();
        // Set after the base class has started up, so notices sent during that start are not
        // recorded.
        gCCmdTarget::SetUIModule(&m_Notices);
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture, so it is detached before the base class tears
        // down and before it is destroyed itself.
        gCCmdTarget::SetUIModule(nullptr);
        DocumentsAppTest::TearDown();
    }

    // Only the documents named, in list order, the first active: the first
    // painting takes the last name, and each new one goes in front.
    void Open(const std::vector<std::string>& names)
    {
        // Closes the active document until one is left; the manager keeps the last one, so the
        // count never reaches zero here.
        while (m_pManager->DocumentCount() > 1)
            Set(int(0xFF001219), 0);
        // Runs backwards because a new document goes to the front. For A, B, C the remaining
        // painting becomes C, then B is created before it, then A before both. The unsigned index
        // is tested before it is lowered, so the loop ends cleanly after 0.
        for (size_t i = names.size(); i-- > 0;) {
            if (i + 1 < names.size()) {
                ASSERT_EQ(m_pManager->CreateNewDocument(), kErrNone);
            }
            m_pManager->ActiveDocument()->Info().m_sName.CopyStringUtf8(names[i]);
        }
        // Drops the notices caused by the closing and creating above, so a test sees just those of
        // its own actions.
        m_Notices.m_aNotices.clear();
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < m_pManager->DocumentCount(); ++i)
            names.push_back(m_pManager->DocumentAt(i)->Info().m_sName.Utf8());
        return names;
    }
    // Sends the value as 64 bits and returns the manager's result code.
    int Set(int id, int64_t value) { return gCCmdTarget::SetBackboneData(id, &value, sizeof value); }

    NoticeRecorder m_Notices;
};

using List = std::vector<std::string>;

} // namespace

// The notice carries the index the document came from: activating 2 brings C forward and reports
// 2. Index 0 is already active, so it succeeds without a notice, while 3 and -1 lie outside the
// list and are refused with the order untouched.
TEST_F(DocumentListTest, ActivatingMovesTheDocumentToTheFrontAndKeepsTheOthersInOrder) {
    struct SCase {
        int64_t nIndex;
        int nResult;
        List aAfter;
        bool fNotice;
    } const cases[] = {
        {2, kErrNone, {"C", "A", "B"}, true},
        {1, kErrNone, {"B", "A", "C"}, true},
        {0, kErrNone, {"A", "B", "C"}, false},
        {3, kErrBadParam, {"A", "B", "C"}, false},
        {-1, kErrBadParam, {"A", "B", "C"}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nIndex);
        Open({"A", "B", "C"});
        EXPECT_EQ(Set(int(0xFF001213), c.nIndex), c.nResult);
        EXPECT_EQ(Names(), c.aAfter);
        if (c.fNotice)
            EXPECT_EQ(m_Notices.m_aNotices, (std::vector<NoticeRecorder::SNotice>{{kIdChanged, c.aAfter[0], c.nIndex}}));
        else
            EXPECT_TRUE(m_Notices.m_aNotices.empty());
    }
}

TEST_F(DocumentListTest, ActivatingByIdentifierFindsTheDocumentWhereverItIs) {
    Open({"A", "B", "C"});
    const int64_t idOfC = int64_t(m_pManager->DocumentAt(2)->ID());
    EXPECT_EQ(Set(int(0xFF001214), idOfC), kErrNone);
    EXPECT_EQ(Names(), (List{"C", "A", "B"}));
    // A refused identifier must leave the order from the previous step, which is why the same list
    // is expected again.
    EXPECT_EQ(Set(int(0xFF001214), idOfC + 1000), kErrBadParam) << "no document has it";
    EXPECT_EQ(Names(), (List{"C", "A", "B"}));
    // The application layer names documents by a 32-bit identifier.
    const int32_t idOfB = int32_t(m_pManager->DocumentAt(2)->ID());
    EXPECT_EQ(gCCmdTarget::SetBackboneData(int(kDataActivateDocument), &idOfB, sizeof idOfB), kErrNone);
    EXPECT_EQ(Names(), (List{"B", "C", "A"}));
}

// Direction 0 sends A to the end and direction 1 brings C to the front. In both rows the notice
// names the new active document, but its value is the place where A ends up: 2 in B, C, A and 1 in
// C, A, B.
TEST_F(DocumentListTest, CyclingMovesTheActiveDocumentToTheEndOrTheLastToTheFront) {
    struct SCase {
        int64_t nDirection;
        List aAfter;
        int64_t nNoticeValue;
    } const cases[] = {{0, {"B", "C", "A"}, 2}, {1, {"C", "A", "B"}, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nDirection);
        Open({"A", "B", "C"});
        Set(int(0xFF00121A), c.nDirection);
        EXPECT_EQ(Names(), c.aAfter);
        EXPECT_EQ(m_Notices.m_aNotices, (std::vector<NoticeRecorder::SNotice>{{kIdChanged, c.aAfter[0], c.nNoticeValue}}));
    }
}

// The order of the two notices matters: a listener learns of B, with its old index 1, before it is
// told that A, from index 0, is going.
TEST_F(DocumentListTest, ClosingAnnouncesTheNewActiveDocumentBeforeTheClosedOne) {
    Open({"A", "B", "C"});
    Set(int(0xFF001219), 0);
    EXPECT_EQ(Names(), (List{"B", "C"}));
    EXPECT_EQ(m_Notices.m_aNotices,
              (std::vector<NoticeRecorder::SNotice>{{kIdChanged, "B", 1}, {kIdClosed, "A", 0}}));
}

// The result codes are not looked at; the unchanged list and the absence of notices are what show
// the refusal.
TEST_F(DocumentListTest, TheLastDocumentCannotBeClosedOrCycled) {
    Open({"A"});
    Set(int(0xFF001219), 0);
    Set(int(0xFF00121A), 0);
    EXPECT_EQ(Names(), (List{"A"}));
    EXPECT_TRUE(m_Notices.m_aNotices.empty());
}

// Names are compared without regard to case, and the result keeps the spelling of the base. A
// plain name counts as number 1, so the next is 2. With Sketch-3 alone the answer is Sketch-4,
// although Sketch itself is free. Endings that are not numbers, such as -x or a bare dash, do not
// count.
TEST_F(DocumentListTest, UniqueNamesCountOnFromTheHighestNumberInUse) {
    struct SCase {
        List aOpen;
        const char* pBase;
        const char* pExpected;
    } const cases[] = {
        {{"Sketch"}, "Sketch", "Sketch-2"},
        {{"Sketch", "sketch-7"}, "Sketch", "Sketch-8"},
        {{"sketch-7", "Sketch"}, "Sketch", "Sketch-8"},
        {{"Sketch-3"}, "Sketch", "Sketch-4"},
        {{"Other"}, "Sketch", "Sketch"},
        {{"SKETCH"}, "sketch", "sketch-2"},
        {{"Sketch", "Sketch-x", "Sketch-"}, "Sketch", "Sketch-2"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pExpected);
        Open(c.aOpen);
        gCString base;
        base.CopyStringUtf8(c.pBase);
        EXPECT_EQ(m_pManager->CreateUniqueName(base).Utf8(), c.pExpected);
    }
    EXPECT_FALSE(m_pManager->CreateUniqueName(gCString()).IsEmpty()) << "an empty base takes the default name";
}

TEST_F(DocumentListTest, EachDocumentTakesTheNextIdentifier) {
    Open({"A", "B"});
    // Open creates A after B, so A holds the identifier that follows B's.
    EXPECT_EQ(m_pManager->DocumentAt(0)->ID(), m_pManager->DocumentAt(1)->ID() + 1);
    Set(int(0xFF001219), 0);
    ASSERT_EQ(m_pManager->CreateNewDocument(), kErrNone);
    // With A closed, B stands at index 1 behind the new document. A had B's identifier plus one,
    // so a greater value proves that A's was not handed out again.
    EXPECT_GT(m_pManager->ActiveDocument()->ID(), m_pManager->DocumentAt(1)->ID() + 1) << "never reused";
}

TEST(DocumentIdentifierTest, TheFirstDocumentOfARunHasIdentifierOne) {
    // The threadsafe style starts the test program again for the child, so identifiers begin
    // afresh. A plain fork would inherit the count as earlier tests left it. The child reports its
    // finding through its exit code.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh run of this program, where no document was made before.
    EXPECT_EXIT(
        {
            CDocument first(nullptr);
            std::exit(first.ID() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Asks for the same list in several forms and compares each answer with DocumentAt, so the ids
// must agree on order and on which document is active.
TEST_F(DocumentListTest, TheListIdsDescribeEveryDocumentInOrder) {
    Open({"A", "B", "C"});
    int32_t count = 0;
    gCCmdTarget::GetBackboneData(int(0xFF001210), &count, sizeof count);
    EXPECT_EQ(count, 3);
    gCArray<gCString> names;
    gCCmdTarget::GetBackboneData(int(0xFF001211), &names, sizeof names);
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_EQ(names[2].Utf8(), "C");
    gCArray<int64_t> ids;
    gCCmdTarget::GetBackboneData(int(0xFF001212), &ids, sizeof ids);
    ASSERT_EQ(ids.GetSize(), 3);
    EXPECT_EQ(uint64_t(ids[1]), m_pManager->DocumentAt(1)->ID());

    CDocument* active = nullptr;
    EXPECT_EQ(gCCmdTarget::GetBackboneData(int(0xFF001216), &active, sizeof active), kErrNone);
    EXPECT_EQ(active, m_pManager->ActiveDocument());
    // Without a place to write the pointer the request is refused.
    EXPECT_EQ(gCCmdTarget::GetBackboneData(int(0xFF001216), nullptr, 0), kErrBadParam);
    // The record goes both ways: the first member says which document is wanted and the second
    // receives the pointer.
    CDocumentManager::SDocumentAt at{2, nullptr};
    gCCmdTarget::GetBackboneData(int(0xFF001217), &at, sizeof at);
    EXPECT_EQ(at.pDocument, m_pManager->DocumentAt(2));
    // Starts with a valid pointer, so that a null afterwards shows the manager cleared it and did
    // not merely leave the record alone.
    at = {3, active};
    gCCmdTarget::GetBackboneData(int(0xFF001217), &at, sizeof at);
    EXPECT_EQ(at.pDocument, nullptr) << "past the end";
    // For this id the first member is an identifier, not an index.
    at = {int64_t(m_pManager->DocumentAt(1)->ID()), nullptr};
    gCCmdTarget::GetBackboneData(int(0xFF001218), &at, sizeof at);
    EXPECT_EQ(at.pDocument, m_pManager->DocumentAt(1));
    // The application layer's record carries identifiers and flags.
    *m_pManager->DocumentAt(2)->ModifiedFlag() = 1;
    // The flag was set on the document at index 2 just before, so a 1 here must come from that
    // document.
    SDocumentAtIndex appRecord;
    appRecord.nIndex = 2;
    gCCmdTarget::GetBackboneData(int(kDataDocumentAt), &appRecord, sizeof appRecord);
    EXPECT_EQ(uint64_t(appRecord.nID), m_pManager->DocumentAt(2)->ID());
    EXPECT_EQ(appRecord.fModified, 1);
    *m_pManager->DocumentAt(2)->ModifiedFlag() = 0;
}

TEST_F(DocumentListTest, UnsavedChangesInAnyDocumentAreFound) {
    Open({"A", "B", "C"});
    // Starts at -1, a value neither check accepts, so a request that writes nothing cannot pass
    // for a clean list.
    int32_t unsaved = -1;
    gCCmdTarget::GetBackboneData(int(0xFF00121C), &unsaved, sizeof unsaved);
    EXPECT_EQ(unsaved, 0);
    *m_pManager->DocumentAt(2)->ModifiedFlag() = 1;
    gCCmdTarget::GetBackboneData(int(0xFF00121C), &unsaved, sizeof unsaved);
    EXPECT_EQ(unsaved, 1) << "a document that is not active";
    *m_pManager->DocumentAt(2)->ModifiedFlag() = 0;
}

TEST_F(DocumentListTest, OtherIdsReachTheActiveDocumentThenItsCanvas) {
    Open({"A", "B"});
    // A drawing-aid id is the document's own answer...
    SDrawingAidSetRecord made;
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF001204), &made, sizeof made), kErrNone);
    // The set call also answers: it writes the identifier of the new drawing aid into the record
    // it was given.
    EXPECT_GE(made.nID, 1);
    int32_t grids = -1;
    gCCmdTarget::GetBackboneData(int(0xFF0011F5), &grids, sizeof grids);
    EXPECT_EQ(grids, 1);
    // Brings B to the front. The same request now gives 0, because the grid was added to A while A
    // was active.
    Set(int(0xFF001213), 1);
    gCCmdTarget::GetBackboneData(int(0xFF0011F5), &grids, sizeof grids);
    EXPECT_EQ(grids, 0) << "the other document has none";
    // ...and a canvas id is its canvas's.
    CCanvas* canvas = nullptr;
    gCCmdTarget::GetBackboneData(int(0xFF00114C), &canvas, sizeof canvas);
    EXPECT_EQ(canvas, &m_pManager->ActiveDocument()->Canvas());
}

TEST_F(DocumentListTest, EachDocumentOwnsItsCanvasAndUndoAndTheActiveOneIsOnTheWidget) {
    CDocument* first = m_pManager->ActiveDocument();
    CProjectInfo info;
    info.m_nWidth = 120;
    info.m_nHeight = 90;
    // Makes a document of the given size and activates it, which leaves the first one at index 1,
    // the index activated at the end.
    ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF00120F), &info, sizeof info), kErrNone);
    CDocument* second = m_pManager->ActiveDocument();
    ASSERT_NE(second, first);
    EXPECT_NE(&second->Canvas(), &first->Canvas());
    EXPECT_NE(&second->Undo(), &first->Undo());
    EXPECT_EQ(second->Canvas().Width(), 120);
    ASSERT_NE(second->Canvas().CanvasWidget(), nullptr);
    EXPECT_EQ(second->Canvas().CanvasWidget(), first->Canvas().CanvasWidget()) << "one canvas widget";
    EXPECT_EQ(second->Canvas().Renderer(), first->Canvas().Renderer()) << "one renderer";
    Set(int(0xFF001213), 1);
    EXPECT_EQ(m_pManager->ActiveDocument(), first);
}

TEST_F(DocumentListTest, AnOpenFileIsFoundOnlyByItsExactPath) {
    const std::filesystem::path folder = std::filesystem::path(m_Folders.Config()) / "paintings";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Cat.ptg") << "x";
    Open({"A", "B"});
    gCString cat;
    cat.CopyStringUtf8((folder / "Cat.ptg").string());
    // The file belongs to B while A is active, so a match has to bring B to the front and a miss
    // leaves A there.
    m_pManager->DocumentAt(1)->Info().m_FileRef = gCFRef(cat);
    struct SCase {
        std::string sPath;
        int nFound;
    } const cases[] = {
        {(folder / "cat.ptg").string(), 0},
        {(folder / "CAT.PTG").string(), 0},
        {"", 0},
        {(folder / "." / "Cat.ptg").string(), 1},
        {(folder / "Cat.ptg").string(), 1},
    };
    // The path with a dot step names the same file and is found, but a difference in case is not
    // bridged, and an empty path finds nothing.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sPath);
        CProjectInfo asked;
        gCString path;
        path.CopyStringUtf8(c.sPath);
        asked.m_FileRef = gCFRef(path);
        EXPECT_EQ(m_pManager->TestForOpenAndMakeActive(asked), c.nFound);
        EXPECT_EQ(Names()[0], c.nFound ? "B" : "A");
        // Puts A back in front for the next row. After a match the order is B, A, so index 1 is
        // activated; after a miss A is at index 0 and nothing moves.
        Set(int(0xFF001214), int64_t(m_pManager->DocumentAt(Names()[0] == "B" ? 1 : 0)->ID()));
    }
}
