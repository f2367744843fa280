// New guides dragged out of a guide button: where they land, what going off
// the canvas and cancelling do, and the one undo step a drag makes.
#include "base/ErrorCodes.h"
#include "documents/CDocument.h"
#include "guides/CGuideDrag.h"
#include "support/RecorderStub.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class GuideDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Doc.Initialize(), kErrNone);
        m_Doc.Info().m_nWidth = 300;
        m_Doc.Info().m_nHeight = 200;
        ASSERT_EQ(m_Doc.CreateProject(), kErrNone);
        Guides().AddLine(0, 40);
    }
    CDrawingAidSet& Guides() { return m_Doc.Live(CDrawingAidSet::kGuides); }
    using Lines = std::vector<int32_t>;

    CDocument m_Doc{nullptr};
    CGuideDrag m_Drag;
};

} // namespace

TEST_F(GuideDragTest, GuidesLandWhereLetGoAndGoWhenLetGoOffTheCanvas)
{
    const struct {
        uint32_t which;
        gCRPoint at;
        Lines down, across;
    } kCases[] = {
        {CGuideDrag::kAcross, {10, 120.5f}, {40}, {121}},
        {CGuideDrag::kDown, {300, 50}, {40, 300}, {}},    // the canvas's edge keeps it
        {CGuideDrag::kDown, {301, 50}, {40}, {}},         // one past it does not
        {CGuideDrag::kBoth, {-2, 199.4f}, {40}, {199}},   // each axis on its own
    };
    for (const auto& c : kCases) {
        Guides().SetLines(0, {40});
        Guides().SetLines(1, {});
        m_Drag.Begin(m_Doc, c.which);
        m_Drag.MoveTo({150, 100});
        ASSERT_EQ(m_Drag.End(c.at), kErrNone);
        EXPECT_EQ(Guides().Lines(0), c.down) << c.which << " at " << c.at.x;
        EXPECT_EQ(Guides().Lines(1), c.across) << c.which << " at " << c.at.x;
    }
}

TEST_F(GuideDragTest, CancelPutsTheGuidesBackAndADragIsOneUndoStep)
{
    m_Drag.Begin(m_Doc, CGuideDrag::kBoth);
    m_Drag.MoveTo({100, 60});
    EXPECT_EQ(Guides().Lines(0), (Lines{40, 100}));
    m_Drag.Cancel();
    EXPECT_EQ(Guides().Lines(0), (Lines{40}));
    EXPECT_EQ(Guides().Lines(1), (Lines{}));

    m_Drag.Begin(m_Doc, CGuideDrag::kAcross);
    m_Drag.MoveTo({100, 60});
    m_Drag.MoveTo({100, 70});
    ASSERT_EQ(m_Drag.End({100, 80}), kErrNone);
    EXPECT_EQ(Guides().Lines(1), (Lines{80}));
    ASSERT_EQ(m_Doc.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Guides().Lines(1), (Lines{}));
    EXPECT_EQ(Guides().Lines(0), (Lines{40}));
    ASSERT_EQ(m_Doc.DoUndoRedo(0), kErrNone);
    EXPECT_EQ(Guides().Lines(1), (Lines{80}));
}

namespace {

// The guide events a recording script would write, as text.
class CGuideEventLog : public CRecorderStub {
public:
    int ScriptGuidesChange(int32_t index, int32_t horizontal, int32_t position, int32_t action, uint32_t) override
    {
        m_aEvents.push_back(std::to_string(action) + " " + std::to_string(index) + " " + std::to_string(horizontal) +
                            " " + std::to_string(position));
        return kErrNone;
    }
    std::vector<std::string> m_aEvents;
};

} // namespace

// A placed guide taken up moves to where it is let go and is recorded as a
// move of its index from before the drag, so that the replay moves the same
// guide; let go off the canvas it goes and is recorded as taken away. A
// press that never moves changes and records nothing.
TEST_F(GuideDragTest, APlacedGuideMovesOrGoesAndIsRecordedByItsFormerIndex)
{
    CGuideEventLog log;
    auto installed = std::make_unique<CRecorderInstalled>(log);
    Guides().SetLines(0, {40, 120, 200});
    Guides().SetLines(1, {50});

    m_Drag.BeginMove(m_Doc, 0, 1);
    m_Drag.MoveTo({150, 10});
    ASSERT_EQ(m_Drag.End({250.4f, 10}), kErrNone);
    EXPECT_EQ(Guides().Lines(0), (Lines{40, 200, 250}));
    EXPECT_EQ(Guides().Lines(1), (Lines{50}));

    m_Drag.BeginMove(m_Doc, 1, 0);
    m_Drag.MoveTo({10, 100});
    ASSERT_EQ(m_Drag.End({10, 201}), kErrNone);
    EXPECT_EQ(Guides().Lines(1), (Lines{}));

    m_Drag.BeginMove(m_Doc, 0, 0);
    ASSERT_EQ(m_Drag.End({90, 10}), kErrNone);
    m_Drag.BeginMove(m_Doc, 0, 3); // no such guide
    m_Drag.MoveTo({90, 10});
    EXPECT_FALSE(m_Drag.Dragging());
    installed.reset();

    EXPECT_EQ(Guides().Lines(0), (Lines{40, 200, 250}));
    EXPECT_EQ(log.m_aEvents, (std::vector<std::string>{"1 1 0 250", "2 0 1 50"}));
    ASSERT_EQ(m_Doc.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Guides().Lines(1), (Lines{50}));
    ASSERT_EQ(m_Doc.DoUndoRedo(1), kErrNone);
    EXPECT_EQ(Guides().Lines(0), (Lines{40, 120, 200}));
}
