/*
 * Covers the effects a widget carries in three lists, under, between and over, with slots 0 to 3
 * in each. One half of the tests attaches effects by hand and checks total area, drawing order,
 * exclusions and scale. The other half writes binary records with Payload, reads them through
 * PayloadStream and lets CWidgetEffectConstructor build and place the effect. TestEffect plays the
 * part of each registered kind: SetUp registers its factories, TearDown withdraws them, and the
 * effects report through the global log that SetUp sets.
 */
#include "WidgetTestKit.h"

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "widgets/CWidgetEffectBase.h"
#include "widgets/CWidgetEffectConstructor.h"
#include "widgets/CWidgetEffectRecord.h"

namespace {

// Global because the registered factories create effects without arguments and so cannot hand them
// a log. It is null outside a test, and effects then draw silently.
Log* g_pLog = nullptr;
// Counts destructor runs since SetUp, which shows when a widget deletes an effect it owns.
int g_nDestroyed = 0;

// An effect whose area is the widget's client area grown by m_nGrow; it
// logs what it draws and the record it was given.
class TestEffect : public CWidgetEffectBase {
public:
    // Both arguments have defaults because the factories call the constructor without any.
    explicit TestEffect(std::string name = "E", int grow = 0) : m_sName(std::move(name)), m_nGrow(grow) {}
    ~TestEffect() override { ++g_nDestroyed; }
    uint32_t TypeID() const override { return gFourCC("tsfx"); }
    int RenderEffect(const gCRect& r, CImage*, uint32_t opacity) override
    {
        if (g_pLog)
            g_pLog->push_back(m_sName + " effect " + RectText(r) + " at " + std::to_string(opacity));
        return 0;
    }
    // Works out the area in the widget's own coordinates, so a 30 x 30 widget with m_nGrow 10
    // gives -10,-10,40,40. A set m_nFail is returned before the area is touched, which lets a test
    // make the adding of the effect fail. It reads m_pWidget, so the effect must have an owner by
    // then.
    int WidgetChanged() override
    {
        if (m_nFail)
            return m_nFail;
        const gCRect& r = m_pWidget->Rect();
        m_rcEffect = gCRect{-m_nGrow, -m_nGrow, r.right - r.left + m_nGrow, r.bottom - r.top + m_nGrow};
        if (m_fEmpty)
            m_rcEffect = gCRect{};
        return 0;
    }
    int WidgetChanged(CImage*) override { return WidgetChanged(); }
    void ApplyRecord(const CWidgetEffectRecord& record) override
    {
        // The base class takes its share of the record first; the copies below let tests see what
        // was parsed.
        CWidgetEffectBase::ApplyRecord(record);
        m_nLayer = record.m_nLayer;
        m_nPoints = record.m_aPoints.GetSize();
        m_pxColour = record.m_pxColour;
        m_rRadius = record.m_rRadius;
    }

    std::string m_sName;
    int m_nGrow;
    int m_nFail = 0;
    bool m_fEmpty = false;
    int m_nLayer = -1;
    int m_nPoints = 0;
    CPixel m_pxColour;
    float m_rRadius = 0;
};

class WidgetEffectsTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        g_pLog = &m_Log;
        g_nDestroyed = 0;
        // The registry is shared by the whole program, so these entries would stay in force for
        // later tests if TearDown did not clear them.
        for (const char* code : {"shad", "glow", "ctot", "grdf", "brde", "txtr"})
            CWidgetEffectConstructor::RegisterEffect(Code(code), [] { return static_cast<CWidgetEffectBase*>(new TestEffect); });
    }
    void TearDown() override
    {
        for (const char* code : {"shad", "glow", "ctot", "grdf", "brde", "txtr"})
            CWidgetEffectConstructor::RegisterEffect(Code(code), nullptr);
        g_pLog = nullptr;
        WidgetFixture::TearDown();
    }
    // Packs four characters with the first in the highest byte: "shad" becomes 0x73686164. The
    // casts to uint8_t keep a negative char from spreading its sign over the other bytes. The text
    // must have at least four characters.
    static uint32_t Code(const std::string& c)
    {
        return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
               uint32_t(uint8_t(c[3]));
    }

    Log m_Log;
};

TEST_F(WidgetEffectsTest, EffectsWidenTheTotalArea)
{
    auto backdrop = OpenBackdrop(100, 100);
    auto* w = Place(new LogWidget("W", nullptr, gFourCC("test")), 20, 20, 30, 30);
    backdrop->AddChild(w, 0);
    backdrop->ResetInvalidationRegion();
    EXPECT_EQ(w->AddEffectU(new TestEffect("S", 10), 0, 0), 0);
    // The widget covers 20 to 50 in its parent, and 10 more on each side gives 10 to 60.
    EXPECT_EQ(RectText(w->TotalArea()), "10,10,60,60");
    backdrop->ResetInvalidationRegion();
    w->InvalidateTotal(0);
    EXPECT_EQ(RectText(backdrop->DirtyRegion().m_rcBounds), "10,10,60,60") << "the shadow is redrawn too";
    // The widget now covers 20 to 60, so the grown area ends at 70. That works only if
    // WidgetChanged runs again on a resize.
    w->SetSize(40, 40, 0);
    EXPECT_EQ(RectText(w->TotalArea()), "10,10,70,70") << "a resize asks the effects again";
}

TEST_F(WidgetEffectsTest, SlotsAreOwnedAndChecked)
{
    CWidget w;
    Place(&w, 0, 0, 10, 10)->RecalcSizePosition(0);
    w.AddEffectO(new TestEffect, 2, 0);
    // The same slot a second time: the first effect is deleted and the new one takes its place.
    w.AddEffectO(new TestEffect, 2, 0);
    EXPECT_EQ(g_nDestroyed, 1) << "an occupied slot's effect is deleted";
    // Slot numbers outside 0 to 3 give null on lookup, on either side of the range.
    EXPECT_EQ(w.EffectUnder(-1), nullptr);
    EXPECT_EQ(w.EffectOver(4), nullptr);
    EXPECT_NE(w.EffectOver(2), nullptr);
    EXPECT_EQ(w.EffectOver(2)->Priority(), 2u);
    // Lives on the stack, so a refused add must not take ownership: the widget would later delete
    // an object that never came from new.
    TestEffect outside;
    EXPECT_EQ(w.AddEffectU(&outside, 4, 0), kErrBadParam) << "only slots 0 to 3 exist";
    EXPECT_EQ(outside.Widget(), nullptr);
    auto* failing = new TestEffect;
    failing->m_nFail = 7;
    EXPECT_EQ(w.AddEffectB(failing, 1, 0), 7);
    EXPECT_EQ(w.EffectBetween(1), nullptr) << "a failed add leaves the slot empty";
    // The failed add returned the effect's own code 7 and left the effect with the caller, who has
    // to delete it.
    delete failing;
    auto* empty = new TestEffect;
    empty->m_fEmpty = true;
    // Clears the effect still in over slot 2, so that its area cannot play a part in the next
    // check.
    w.DestroyEffects();
    w.AddEffectU(empty, 0, 0);
    EXPECT_EQ(RectText(w.TotalArea()), "0,0,10,10") << "an empty area adds nothing";
    // The search begins at the widget itself and then goes up through the parents.
    EXPECT_EQ(w.FindFirstParentEffect(gFourCC("tsfx")), empty);
    auto* child = new CWidget;
    w.AddChild(child, 0);
    EXPECT_EQ(child->FindFirstParentEffect(gFourCC("tsfx")), empty) << "found on an ancestor";
    EXPECT_EQ(child->FindFirstParentEffect(gFourCC("none")), nullptr);
}

TEST_F(WidgetEffectsTest, DrawingOrderUnderOwnBetweenChildrenOver)
{
    LogWidget root("R", nullptr, gFourCC("test"));
    Place(&root, 0, 0, 100, 100)->RecalcSizePosition(0);
    auto* w = Place(new LogWidget("W", &m_Log, gFourCC("test")), 10, 10, 20, 20);
    root.AddChild(w, 0);
    w->AddChild(Place(new LogWidget("K", &m_Log, gFourCC("test")), 0, 0, 5, 5), 0);
    // The effects are added in the reverse of the order they are drawn in, so the log can only
    // come out right if the list decides and not the time of adding.
    w->AddEffectO(new TestEffect("O"), 0, 0);
    w->AddEffectB(new TestEffect("B"), 0, 0);
    auto* under = new TestEffect("U");
    // The effect's own opacity is combined with the 255 passed down, which gives 128 for U while
    // the others stay at 255.
    under->Opacity(128, 0);
    w->AddEffectU(under, 0, 0);
    CImage image(100, 100);
    root.CompositeArea(gCRect{0, 0, 100, 100}, &root, &image);
    EXPECT_EQ(m_Log, (Log{"U effect 0,0,20,20 at 128", "W render 0,0,20,20 at 255", "B effect 0,0,20,20 at 255",
                          "K render 0,0,5,5 at 255", "O effect 0,0,20,20 at 255"}));
    m_Log.clear();
    w->CompositeUp(gCRect{0, 0, 20, 20}, &image, 255, -1);
    EXPECT_EQ(m_Log, (Log{"O effect 0,0,20,20 at 255"})) << "last index -1 draws only the over effects";
}

TEST_F(WidgetEffectsTest, ExclusionsCutEffects)
{
    LogWidget root("R", nullptr, gFourCC("test"));
    Place(&root, 0, 0, 100, 100)->RecalcSizePosition(0);
    // A plain CWidget has no pixels to draw, so every line in the log comes from the effect.
    auto* w = Place(new CWidget, 0, 0, 20, 20);
    root.AddChild(w, 0);
    auto* effect = new TestEffect("X");
    w->AddEffectU(effect, 0, 0);
    effect->AddExclusion(gCRect{0, 0, 20, 10}, 0);
    CImage image(100, 100);
    root.PassRenderAreaTransparent(gCRect{0, 0, 100, 100}, &image, 255);
    EXPECT_EQ(m_Log, (Log{"X effect 0,10,20,20 at 255"}));
    m_Log.clear();
    // Exclusions add up: the first took away the top half, and this one takes the remaining rows
    // 10 to 20.
    effect->AddExclusion(gCRect{0, 10, 20, 20}, 0);
    root.PassRenderAreaTransparent(gCRect{0, 0, 100, 100}, &image, 255);
    EXPECT_TRUE(m_Log.empty()) << "an exclusion over the whole overlap leaves nothing to draw";
}

TEST_F(WidgetEffectsTest, ExclusionsFollowTheScale)
{
    TestEffect loose;
    loose.AddExclusion(gCRect{-1, 1, 3, 5}, 0);
    EXPECT_EQ(RectText(loose.Exclusion().m_rcBounds), "-1,1,3,5") << "no owner: unscaled";
    // Scales the exclusion already stored. Halves round away from zero: -1.5 becomes -2, 1.5
    // becomes 2, 4.5 becomes 5 and 7.5 becomes 8.
    loose.SetUIScale(1.5f);
    EXPECT_EQ(RectText(loose.Exclusion().m_rcBounds), "-2,2,5,8");

    CWidget w;
    w.SetUIScale(2.0f, 0);
    Place(&w, 0, 0, 10, 10)->RecalcSizePosition(0);
    auto* owned = new TestEffect;
    // Adding the effect hands it the widget's scale, so an exclusion of 1,1,2,2 is held as 2,2,4,4
    // from the start.
    w.AddEffectU(owned, 0, 0);
    EXPECT_EQ(owned->UIScale(), 2.0f);
    owned->AddExclusion(gCRect{1, 1, 2, 2}, 0);
    EXPECT_EQ(RectText(owned->Exclusion().m_rcBounds), "2,2,4,4") << "UI units times the owner's scale";
    // A new scale on the widget reaches the effects it already has.
    w.SetUIScale(1.0f, 0);
    EXPECT_EQ(RectText(owned->Exclusion().m_rcBounds), "1,1,2,2");
}

// The payload of an effect record, field by field.
class Payload {
public:
    Payload& I(int32_t v) { return Put(&v); }
    Payload& F(float v) { return Put(&v); }
    const std::string& Bytes() const { return m_bytes; }

private:
    template <class T>
    Payload& Put(const T* v)
    {
        m_bytes.append(reinterpret_cast<const char*>(v), sizeof(T));
        return *this;
    }
    std::string m_bytes;
};

// A memory stream over a payload, standing at its first byte.
class PayloadStream : public gCMemFile {
public:
    explicit PayloadStream(const Payload& payload)
    {
        WriteBlock(payload.Bytes().data(), static_cast<long long>(payload.Bytes().size()));
        // Reading starts at the first byte, so the file position afterwards equals the number of
        // bytes consumed.
        Rewind();
    }
};

// Each record kind: the bytes read and where its overlay field puts it.
TEST_F(WidgetEffectsTest, RecordsOfEveryKind)
{
    // consumed is the byte count that must have been read, while list and slot say where the
    // effect must turn up.
    struct Case {
        const char* type;
        Payload payload;
        long long consumed;
        const char* list;
        int slot;
    };
    std::vector<Case> cases;
    // The first field is the slot and the last the overlay: 0 goes under, 1 over, and other values
    // such as the 7 and 2 below go between. Eight fields of four bytes make the 32.
    cases.push_back({"shad", Payload().I(2).I(0x00112233).F(1.5f).I(1).I(2).I(90).I(1).I(0), 32, "under", 2});
    cases.push_back({"glow", Payload().I(1).I(0).F(0).I(0).I(0).I(255).I(0).I(1), 32, "over", 1});
    cases.push_back({"ctot", Payload().I(3).I(0).F(2).I(0).I(0).I(255).I(7), 28, "between", 3});
    // The seventh field is the number of points, here 2, each with a colour and a location. That
    // gives 13 fields, or 52 bytes.
    cases.push_back({"grdf", Payload().I(0).F(0.25f).I(5).I(1).F(0.5f).F(0.5f).I(2).I(-1).F(0).I(-1).F(1).I(255).I(0),
                     52, "under", 0});
    // A count of -3 reads no points, so opacity and overlay follow at once and nine fields make 36
    // bytes.
    cases.push_back({"grdf", Payload().I(0).F(0).I(0).I(0).F(0).F(0).I(-3).I(200).I(1), 36, "over", 0});
    cases.push_back({"brde", Payload().I(1).I(1).I(2).I(3).I(4).I(1).I(0).I(1).I(0).I(2).F(1).I(255).I(2), 52,
                     "between", 1});
    // This kind reads nothing from the stream: the 99 stays unread and the effect goes under slot
    // 0.
    cases.push_back({"txtr", Payload().I(99), 0, "under", 0});
    for (Case& c : cases) {
        // A fresh widget for each record, so an effect found in a slot comes from this case. The
        // widget owns it and deletes it.
        CWidget w;
        Place(&w, 0, 0, 10, 10)->RecalcSizePosition(0);
        PayloadStream stream(c.payload);
        CWidgetEffectBase* effect = CWidgetEffectConstructor::ConstructEffect(int32_t(Code(c.type)), &w, &stream);
        ASSERT_NE(effect, nullptr) << c.type;
        EXPECT_EQ(stream.GetFilePos(), c.consumed) << c.type;
        const std::string list = std::string(c.list);
        CWidgetEffectBase* placed = list == "under" ? w.EffectUnder(c.slot)
                                                    : (list == "over" ? w.EffectOver(c.slot) : w.EffectBetween(c.slot));
        EXPECT_EQ(placed, effect) << c.type;
    }
    EXPECT_TRUE(m_pDesktop->Alerts().empty());
}

TEST_F(WidgetEffectsTest, RecordFieldsReachTheEffect)
{
    PayloadStream shadow(Payload().I(0).I(0x00112233).F(1.5f).I(1).I(2).I(90).I(1).I(0));
    // The cast is valid because SetUp registered a factory that makes TestEffect for this code.
    // With no widget given, the caller owns the result and has to delete it.
    auto* effect = static_cast<TestEffect*>(CWidgetEffectConstructor::ConstructEffect(int32_t(Code("shad")), nullptr,
                                                                                      &shadow));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->Widget(), nullptr) << "no widget: returned without an owner";
    EXPECT_EQ(effect->Opacity(), 90);
    EXPECT_EQ(effect->m_pxColour, CPixel(0x00112233)) << "the effect keeps its own alpha";
    EXPECT_EQ(effect->m_rRadius, 1.5f);
    delete effect;
    PayloadStream gradient(Payload().I(0).F(0).I(0).I(0).F(0).F(0).I(2).I(-1).F(0).I(-1).F(1).I(255).I(0));
    effect = static_cast<TestEffect*>(CWidgetEffectConstructor::ConstructEffect(int32_t(Code("grdf")), nullptr,
                                                                                &gradient));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->m_nPoints, 2);
    delete effect;
}

TEST_F(WidgetEffectsTest, DefaultsWithoutAStreamGoUnderSlotZero)
{
    CWidget w;
    Place(&w, 0, 0, 10, 10)->RecalcSizePosition(0);
    // Without a stream there is no record to read, and the effect is still built and attached to
    // the widget.
    CWidgetEffectBase* effect = CWidgetEffectConstructor::ConstructEffect(int32_t(Code("brde")), &w, nullptr);
    EXPECT_EQ(w.EffectUnder(0), effect);
    EXPECT_EQ(effect->Opacity(), 255);
}

TEST_F(WidgetEffectsTest, BadRecordsAreReportedAndBuildNothing)
{
    struct Case {
        const char* type;
        Payload payload;
        const char* report;
    };
    std::vector<Case> cases;
    // The record ends after two of its eight fields, so the report names the third, the first that
    // could not be read. The next four cases break off later in the same way; the gradient has its
    // point's colour but not its location.
    cases.push_back({"shad", Payload().I(0).I(0), "Shadow Radius."});
    cases.push_back({"glow", Payload().I(0).I(0).F(0).I(0).I(0).I(0).I(0), "Glow Overlay."});
    cases.push_back({"ctot", Payload().I(0).I(0).F(0).I(0).I(0).I(0), "Cutout Overlay."});
    cases.push_back({"grdf", Payload().I(0).F(0).I(0).I(0).F(0).F(0).I(1).I(0), "Gradient Effect Point loc."});
    cases.push_back({"brde", Payload().I(0).I(0).I(0).I(0).I(0).I(1), "Border left edge active."});
    // This record is complete, but slot 4 does not exist, so the failure comes from adding the
    // effect to the widget.
    cases.push_back({"shad", Payload().I(4).I(0).F(0).I(0).I(0).I(0).I(0).I(0), "Shadow add to parent failed."});
    cases.push_back({"xxxx", Payload(), "Unrecognised type in widget constructor."});
    for (Case& c : cases) {
        CWidget w;
        Place(&w, 0, 0, 10, 10)->RecalcSizePosition(0);
        // Alerts pile up over the cases, so each is measured against the count before it and must
        // add exactly one.
        const size_t before = m_pDesktop->Alerts().size();
        PayloadStream stream(c.payload);
        EXPECT_EQ(CWidgetEffectConstructor::ConstructEffect(int32_t(Code(c.type)), &w, &stream), nullptr)
            << c.report;
        ASSERT_EQ(m_pDesktop->Alerts().size(), before + 1) << c.report;
        EXPECT_EQ(Reports().back(), c.report);
        // No slot of the three lists may hold anything after a failure.
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(!w.EffectUnder(i) && !w.EffectBetween(i) && !w.EffectOver(i)) << c.report;
    }
    // A null factory withdraws the kind, and a known code without a factory is then reported like
    // an unknown one.
    CWidgetEffectConstructor::RegisterEffect(Code("glow"), nullptr);
    EXPECT_EQ(CWidgetEffectConstructor::ConstructEffect(int32_t(Code("glow")), nullptr, nullptr), nullptr)
        << "a kind whose class is not linked in";
    EXPECT_EQ(Reports().back(), "Unrecognised type in widget constructor.");
    // The code itself is refused here, whereas a null factory was accepted for "glow".
    EXPECT_EQ(CWidgetEffectConstructor::RegisterEffect(Code("abcd"), nullptr), kErrBadParam);
}

} // namespace
