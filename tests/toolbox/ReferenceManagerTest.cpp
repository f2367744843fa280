// The reference manager's lists: windows per painting, lookups, the
// active painting's windows, closed paintings and streams that hold no image.
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "toolbox/CPV2Reference.h"
#include "toolbox/CPV3ReferenceManager.h"
#include "tools/CStrokeRecorder.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class ReferenceManager : public ::testing::Test {
protected:
    // Two paintings, known to the manager only by their addresses and ids.
    CDocument* First() { return reinterpret_cast<CDocument*>(&m_Paintings[0]); }
    CDocument* Second() { return reinterpret_cast<CDocument*>(&m_Paintings[1]); }

    CPV2Reference* Add(CDocument* document, uint64_t id)
    {
        m_aWindows.push_back(std::make_unique<CPV2Reference>());
        CPV2Reference* window = m_aWindows.back().get();
        window->SetDocument(document, id);
        m_Manager.Adopt(window);
        return window;
    }

    long long m_Paintings[2] = {};
    CPV3ReferenceManager m_Manager;
    std::vector<std::unique_ptr<CPV2Reference>> m_aWindows;
};

} // namespace

TEST_F(ReferenceManager, WindowsAreListedPerPaintingInTheOrderTheyCame)
{
    CPV2Reference* a = Add(First(), 1);
    CPV2Reference* b = Add(Second(), 2);
    CPV2Reference* c = Add(First(), 1);
    EXPECT_EQ(m_Manager.ReferenceCountForDocument(First()), 2);
    EXPECT_EQ(m_Manager.ReferenceCountForDocument(Second()), 1);
    EXPECT_EQ(m_Manager.ReferencesOf(First()), (std::vector<CPV2Reference*>{a, c}));
    EXPECT_EQ(m_Manager.ReferenceCountForDocument(nullptr), 0);
    int32_t count = 0;
    EXPECT_EQ(m_Manager.ProcessData(CPV3ReferenceManager::kDataCount, &count, sizeof count, 0), kErrHandled);
    EXPECT_EQ(count, 3);
    // No painting is registered as active: only the windows without one are its.
    Add(nullptr, 0);
    EXPECT_EQ(m_Manager.ProcessData(CPV3ReferenceManager::kDataActiveCount, &count, sizeof count, 0), kErrHandled);
    EXPECT_EQ(count, 1);
    // Ids are new for every window; an unknown id finds nothing.
    EXPECT_NE(a->UID(), b->UID());
    EXPECT_EQ(m_Manager.ReferenceByUID(b->UID()), b);
    EXPECT_EQ(m_Manager.ReferenceByUID(0), nullptr);
    EXPECT_EQ(m_Manager.ReferenceByLastUID(0), a) << "new windows share the last id 0; the earlier one answers";
}

TEST_F(ReferenceManager, AClosedPaintingTakesOnlyItsOwnWindows)
{
    Add(First(), 1);
    CPV2Reference* other = Add(Second(), 2);
    Add(First(), 1);
    m_Manager.DocumentClosed(1);
    EXPECT_EQ(m_Manager.References(), (std::vector<CPV2Reference*>{other}));
    // A window that goes leaves the list by itself.
    m_aWindows.clear();
    EXPECT_TRUE(m_Manager.References().empty());
}

TEST_F(ReferenceManager, SwitchingPaintingsKeepsEveryWindowListed)
{
    Add(First(), 1);
    Add(Second(), 2);
    EXPECT_EQ(m_Manager.ChangeMDIState(Second()), 0);
    EXPECT_EQ(m_Manager.References().size(), 2u);
}

TEST_F(ReferenceManager, AStreamWithoutAnImageMakesNoWindow)
{
    gCMemFile text;
    const char bytes[] = "plain words, no picture";
    ASSERT_EQ(text.WriteBlock(bytes, sizeof bytes), 0);
    ASSERT_EQ(text.SetFilePos(0), 0);
    EXPECT_EQ(m_Manager.CreateFromStream(text, First()), int(CPV3ReferenceManager::kStrNotAnImage));
    EXPECT_TRUE(m_Manager.References().empty());
}

TEST(ReferencesPod, TheCaptionCountsTheWindows)
{
    auto text = [](const char* s) {
        gCString t;
        t.CopyString(s);
        return t;
    };
    struct Case {
        int count;
        const char* caption;
    };
    for (const Case c : {Case{0, "Refs"}, Case{1, "1 Ref"}, Case{3, "3 Refs"}, Case{-1, "Refs"}})
        EXPECT_EQ(CPV3ReferenceManager::PodCaption(c.count, text("Refs"), text("Ref"), text("Refs")).Utf8(),
                  std::string(c.caption))
            << c.count;
}

// Replayed window events: a hide of every window (-1) reaches only the
// active painting's windows; removals name windows by their place in the
// list of every painting's windows, and a place out of range changes nothing.
TEST_F(ReferenceManager, ReplayedEventsActOnTheWindowsTheyName)
{
    // No painting is registered as active: the windows without one are its.
    CPV2Reference* mine = Add(nullptr, 0);
    CPV2Reference* other = Add(First(), 1);
    CPV2Reference* mine2 = Add(nullptr, 0);
    for (CPV2Reference* window : {mine, other, mine2})
        ASSERT_EQ(window->SetRefVisibility(1, 0), kErrNone);
    const auto replay = [&](SRefImageEvent::EKind kind, int32_t index, int32_t visible) {
        SRefImageEvent event;
        event.eKind = kind;
        event.nIndex = index;
        event.fVisible = visible;
        EXPECT_EQ(m_Manager.ProcessData(SRefImageEvent::kDataReplay, &event, sizeof event, 1), kErrHandled);
        return event.nResult;
    };
    EXPECT_EQ(replay(SRefImageEvent::kShow, -1, 0), kErrNone);
    EXPECT_FALSE(mine->Shown());
    EXPECT_FALSE(mine2->Shown());
    EXPECT_TRUE(other->Shown());
    EXPECT_EQ(replay(SRefImageEvent::kShow, 1, 1), kErrNone);
    EXPECT_TRUE(mine2->Shown());
    EXPECT_FALSE(mine->Shown());
    EXPECT_EQ(replay(SRefImageEvent::kPlace, 9, 1), kErrNone);
    EXPECT_EQ(replay(SRefImageEvent::kRemove, 1, 1), kErrNone);
    EXPECT_EQ(m_Manager.References(), (std::vector<CPV2Reference*>{mine, mine2}));
    EXPECT_EQ(replay(SRefImageEvent::kRemove, 7, 1), kErrNone);
    EXPECT_TRUE(m_Manager.References().empty()) << "an index past the list takes every window";
}
