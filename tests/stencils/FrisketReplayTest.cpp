// Stencils as a script replays them: made with ids no other stencil has,
// set and placed from the event's values, shown or hidden, and taken away
// one by one or all at once; events that name no stencil change nothing.
#include "app/AppStrings.h"
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/LayerFixture.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "stencils/StencilManagerFixture.h"
#include "support/RecorderStub.h"
#include "tools/CStrokeRecorder.h"
#include "widgets/CWidget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class FrisketReplayTest : public StencilManagerTest {
protected:
    // A ruler made by replay at the canvas point.
    SFrisketEvent Ruler(uint32_t id, gCRPoint at)
    {
        SFrisketEvent e;
        e.eKind = SFrisketEvent::kLoaded;
        e.nID = id;
        e.nType = CFrisketWidget::kKindRuler;
        e.ptLocation = at;
        e.rScale = 1;
        return e;
    }
    CFrisketWidget* Made(SFrisketEvent& e)
    {
        EXPECT_EQ(m_Manager.Replay(e), 0);
        return m_Manager.GetFrisketByUniqueIDForActiveDocument(e.nGivenID);
    }
};

TEST_F(FrisketReplayTest, ReplayedStencilsNeverShareAnIdAndArePlacedOnTheCanvas)
{
    // The same recorded stencil replayed twice: two stencils, two ids.
    SFrisketEvent first = Ruler(1, {100, 50}), second = Ruler(1, {100, 50});
    CFrisketWidget* a = Made(first);
    CFrisketWidget* b = Made(second);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(first.nGivenID, second.nGivenID);
    EXPECT_EQ(a->Type(), CFrisketWidget::kKindRuler);
    EXPECT_EQ(a->Position().x, 100.0f - 150.0f) << "the place is kept from the canvas's centre";
    EXPECT_EQ(a->Position().y, 50.0f - 100.0f);
    // A stencil made by the user afterwards takes yet another.
    CFrisketWidget* made = m_Manager.CreateFrisket(nullptr, CFrisketWidget::kKindRuler, 0, {-1, -1}, gCString());
    ASSERT_TRUE(made);
    EXPECT_NE(made->UniqueID(), first.nGivenID);
    EXPECT_NE(made->UniqueID(), second.nGivenID);
}

TEST_F(FrisketReplayTest, AStencilsKindAndImageMustAgree)
{
    CImage8 mask(6, 4);
    gCMemFile png;
    ASSERT_EQ(gCImageIO::WriteImage(png, &mask, TextOf(u"PNG"), gCImageIO::m_sDefaultSaveParams), 0);
    ASSERT_EQ(png.Rewind(), 0);
    SFrisketEvent ruler = Ruler(1, {10, 10});
    ruler.pStream = &png;
    EXPECT_EQ(m_Manager.Replay(ruler), kErrBadParam) << "a ruler with an image";
    SFrisketEvent image = Ruler(2, {10, 10});
    image.nType = CFrisketWidget::kKindImage;
    EXPECT_EQ(m_Manager.Replay(image), kErrBadParam) << "an image stencil without one";
    EXPECT_TRUE(m_Manager.Friskets().empty());
    image.pStream = &png;
    ASSERT_NE(Made(image), nullptr);
    EXPECT_EQ(m_Manager.Friskets().front()->Type(), CFrisketWidget::kKindImage);
    // Bytes that are no image make nothing.
    gCMemFile junk;
    ASSERT_EQ(junk.WriteBlock("not an image", 12), 0);
    ASSERT_EQ(junk.Rewind(), 0);
    SFrisketEvent bad = image;
    bad.pStream = &junk;
    EXPECT_NE(m_Manager.Replay(bad), 0);
    EXPECT_EQ(m_Manager.Friskets().size(), 1u);
}

TEST_F(FrisketReplayTest, ASettingReplaysEveryValueWithinItsRange)
{
    SFrisketEvent e = Ruler(1, {150, 100});
    CFrisketWidget* ruler = Made(e);
    ASSERT_TRUE(ruler);
    SFrisketEvent set;
    set.eKind = SFrisketEvent::kXForm;
    set.nID = e.nGivenID;
    set.nMode = CFrisketWidget::kModeGuide;
    set.ptLocation = {200, 120};
    set.rScale = 2;
    set.rRotation = 0.125f;
    set.rAspect = 50;
    set.fMirH = 1;
    set.fInvert = 1;
    set.rLength = 1e9f;
    set.nUnitA = 9;
    set.nUnitB = 1;
    set.ptPin = {5, -5};
    ASSERT_EQ(m_Manager.Replay(set), 0);
    EXPECT_EQ(ruler->Mode(), CFrisketWidget::kModeGuide);
    EXPECT_EQ(ruler->Position().x, 50.0f);
    EXPECT_EQ(ruler->Position().y, 20.0f);
    EXPECT_EQ(ruler->Scale(), 2.0f);
    EXPECT_EQ(ruler->Rotation(), 0.125f);
    EXPECT_EQ(ruler->Aspect(), CFrisketWidget::kMaxAspect);
    EXPECT_EQ(ruler->FlipX(), 1);
    EXPECT_EQ(ruler->FlipY(), 0);
    EXPECT_EQ(ruler->Invert(), 1);
    EXPECT_EQ(ruler->RulerLength(), CFrisketWidget::kMaxRulerLength);
    EXPECT_EQ(ruler->UnitA(), CFrisketWidget::kLastUnit);
    EXPECT_EQ(ruler->UnitB(), 1);
    EXPECT_EQ(ruler->Pin().x, 5.0f);
    // An id the painting's stencils do not have changes nothing.
    set.nID = e.nGivenID + 1000;
    set.rScale = 3;
    ASSERT_EQ(m_Manager.Replay(set), 0);
    EXPECT_EQ(ruler->Scale(), 2.0f);
}

TEST_F(FrisketReplayTest, StencilsAreShownHiddenAndTakenAwayOneOrAll)
{
    SFrisketEvent a = Ruler(1, {100, 100}), b = Ruler(2, {200, 100});
    CFrisketWidget* first = Made(a);
    ASSERT_TRUE(first && Made(b));
    SFrisketEvent show;
    show.eKind = SFrisketEvent::kShow;
    show.nID = a.nGivenID;
    show.fVisible = 0;
    ASSERT_EQ(m_Manager.Replay(show), 0);
    EXPECT_EQ(first->Shown(), 0);
    EXPECT_FALSE(first->Visible());

    SFrisketEvent remove;
    remove.eKind = SFrisketEvent::kDelete;
    remove.nID = a.nGivenID + 1000;
    ASSERT_EQ(m_Manager.Replay(remove), 0);
    EXPECT_EQ(m_Manager.Friskets().size(), 2u) << "an unknown id takes nothing away";
    remove.nID = a.nGivenID;
    ASSERT_EQ(m_Manager.Replay(remove), 0);
    ASSERT_EQ(m_Manager.Friskets().size(), 1u);
    EXPECT_EQ(m_Manager.Friskets().front()->UniqueID(), b.nGivenID);
    // 0, as a removal of every stencil is recorded, takes all of them away.
    SFrisketEvent c = Ruler(3, {50, 50});
    ASSERT_TRUE(Made(c));
    remove.nID = 0;
    ASSERT_EQ(m_Manager.Replay(remove), 0);
    EXPECT_TRUE(m_Manager.Friskets().empty());
}

} // namespace

namespace {

// The stencil events a recording would write, with the image each carries.
class CFrisketLog : public CRecorderStub {
public:
    int ScriptFrisket(const SFrisketEvent& e, gCStream* stream) override
    {
        m_aEvents.push_back(e);
        if (auto* file = dynamic_cast<gCMemFile*>(stream))
            (void)m_Image.WriteBlock(file->Data(), file->Length());
        return kErrNone;
    }
    std::vector<SFrisketEvent> m_aEvents;
    gCMemFile m_Image;
};

} // namespace

// A stencil cut from a layer is recorded as a stencil made with its mask,
// not as the layer command: the replay makes the same stencil at the same
// place whatever the replayed layer holds, and the recording's later
// events find it by the id it was recorded with.
TEST_F(FrisketReplayTest, AStencilFromALayerIsRecordedWithItsMaskAndReplaysTheSame)
{
    ASSERT_EQ(m_Canvas.SetupCanvasWidget(&m_Container), 0);
    auto* layer = dynamic_cast<CLayer*>(m_Canvas.LayerManager().Layer(0));
    ASSERT_NE(layer, nullptr);
    for (int32_t y = 40; y < 60; ++y)
        for (int32_t x = 100; x < 100 + (y - 30); ++x)
            layertest::CellAt(*layer, x, y) = layertest::Cell(0xFF000000, 0);
    CFrisketLog log;
    CFrisketWidget* made = nullptr;
    {
        const CRecorderInstalled installed(log);
        ASSERT_EQ(m_Manager.CreateFrisketFromLayer(0, &made), 0);
    }
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(log.m_aEvents.size(), 2u) << "the stencil made, then its setting";
    EXPECT_EQ(log.m_aEvents[1].eKind, SFrisketEvent::kXForm);
    SFrisketEvent e = log.m_aEvents[0];
    EXPECT_EQ(e.eKind, SFrisketEvent::kLoaded);
    EXPECT_EQ(e.nType, CFrisketWidget::kKindImage);
    EXPECT_EQ(e.nID, made->UniqueID());
    ASSERT_GT(log.m_Image.Length(), 0);

    // Replayed (here into the same painting) after the layer was cleared.
    layertest::FillLayer(*layer, layertest::Cell(0, 0));
    ASSERT_EQ(log.m_Image.Rewind(), 0);
    e.pStream = &log.m_Image;
    CFrisketWidget* replayed = Made(e);
    ASSERT_NE(replayed, nullptr);
    ASSERT_NE(replayed, made);
    const CImage8& want = *made->Levels().front();
    const CImage8& got = *replayed->Levels().front();
    ASSERT_EQ(got.Width(), want.Width());
    ASSERT_EQ(got.Height(), want.Height());
    CImNav8 a(const_cast<CImage8*>(&want)), b(const_cast<CImage8*>(&got));
    for (int32_t y = 0; y < want.Height(); ++y)
        EXPECT_EQ(std::memcmp(a.Row(y), b.Row(y), size_t(want.Width())), 0) << "row " << y;
    EXPECT_EQ(replayed->Position().x, made->Position().x);
    EXPECT_EQ(replayed->Position().y, made->Position().y);
}

// Hidden or shown from the stencil's own menu, a stencil is recorded as
// shown or hidden by its id.
TEST_F(FrisketReplayTest, AStencilHiddenFromItsMenuIsRecordedByItsId)
{
    CFrisketWidget* ruler = StencilManagerTest::Ruler();
    ASSERT_NE(ruler, nullptr);
    CFrisketLog log;
    {
        const CRecorderInstalled installed(log);
        EXPECT_EQ(m_Manager.SetFrisketShown(*ruler, 0), kErrHandled);
    }
    EXPECT_EQ(ruler->Shown(), 0);
    ASSERT_EQ(log.m_aEvents.size(), 1u);
    EXPECT_EQ(log.m_aEvents[0].eKind, SFrisketEvent::kShow);
    EXPECT_EQ(log.m_aEvents[0].nID, ruler->UniqueID());
    EXPECT_EQ(log.m_aEvents[0].fVisible, 0);
}
