/*
 * Checks the pencil's settings list, shading choice, single-cell and stamp results, stored
 * settings and whole strokes. The small tests drive the stroke steps by hand through a helper that
 * is both a pencil and a bare layer, while the stroke tests send the same helper through the
 * shared fixture. Repeatability is tested by byte comparison of cells, between one thread and
 * bands and between a stroke and its replay.
 */
#include "BrushStroke.h"
#include "brushes/CPencilNew.h"
#include <algorithm>

using namespace brushstroke;

namespace {

// A pencil whose cells and stamps are tried one at a time.
struct SLead : CPencilNew, SBareLayer {
    // Lay and Stamp skip the pen input, so the stroke direction is set here, along +x.
    SLead() { m_ptStartDir = m_ptEndDir = {1, 0}; }
    CPixel CurrentColour() override { return CPixel(0xFF303030u); }
    // Works on a copy of the cell and returns the result, so one input can be tried at several
    // pressures. The pressure has to be set before the head is loaded and the input effects are
    // worked out.
    CPaintCell Lay(CPaintCell cell, float pressure = 1.0f)
    {
        m_ptSegStart.pressure = m_ptSegEnd.pressure = pressure;
        m_nSegmentKind = kSegMain;
        LoadToolHead();
        CalcInputEffectsBeforeStrokeSegment();
        PutToSurface(cell, 0, gCRPoint{0.5f, 0.5f}, 6.0f, 256);
        return cell;
    }
    int Stamp(float x, float y, float pressure)
    {
        // Start and end coincide, which makes a segment of no length. Assigning whole points also
        // resets the fields not given here.
        m_ptSegStart = m_ptSegEnd = CStrokePoint{x, y, pressure};
        CalcInputEffectsBeforeStrokeSegment();
        gCRect rect{};
        return StrokeMain(&navs, rect, 0, 0);
    }
};

TEST(Pencil, ThePreciseToggleRebuildsTheSettingsList)
{
    CPencilNew pencil;
    // Reads the ids before FreeList, since the entries can't be used after it.
    const auto count = [&] {
        gCArray<CToolProperty*> list;
        pencil.GetPropertyList(&list);
        const int n = list.GetSize();
        bool tilt = false;
        for (int i = 0; i < n; ++i)
            tilt = tilt || list[i]->m_nId == CPencilNew::kPropTilt;
        CToolProperty::FreeList(list);
        return std::pair{n, tilt};
    };
    // Precise mode drops four entries, tilt among them. The switch takes a float: 0.5 turns it on
    // and 0.4 turns it off.
    EXPECT_EQ(count(), (std::pair{11, true}));
    pencil.SetLocalToolProperty(CPencilNew::kPropPrecise, 0.5f);
    EXPECT_EQ(pencil.m_fPrecise, 1);
    EXPECT_EQ(count(), (std::pair{7, false}));
    pencil.SetLocalToolProperty(CPencilNew::kPropPrecise, 0.4f);
    EXPECT_EQ(count(), (std::pair{11, true}));
}

TEST(Pencil, AnUprightPenNeverShades)
{
    struct SCase {
        float tiltSetting, penTilt;
        int32_t shading;
    };
    // A pen tilt of 1 is upright. Even a small setting of 0.05 leaves a nearly upright pen at 0.96
    // unshaded, while a setting of 0 still shades at 0.5.
    const SCase cases[] = {{0.5f, 1.0f, 0}, {0.5f, 0.5f, 1}, {0.0f, 0.5f, 1}, {0.05f, 0.96f, 0}};
    for (const SCase& c : cases) {
        SLead pencil;
        pencil.m_rTilt = c.tiltSetting;
        pencil.m_ptSegStart.tilt = pencil.m_ptSegEnd.tilt = c.penTilt;
        pencil.CalcInputEffectsBeforeStrokeSegment();
        gCRect rect{};
        pencil.StrokeStart(&pencil.navs, rect);
        EXPECT_EQ(pencil.m_fShading, c.shading) << c.tiltSetting << " " << c.penTilt;
    }
}

TEST(Pencil, PreciseStampsKeepTheLargestValue)
{
    SLead pencil;
    pencil.m_fPrecise = 1;
    pencil.m_rSize = 1;
    ASSERT_EQ(pencil.Stamp(40, 40, 0.6f), 2);
    std::vector<uint16_t> once;
    for (int32_t x = 34; x < 47; ++x)
        once.push_back(pencil.Transit(x, 40));
    // Index 6 is column 34 + 6 = 40, the stamp's centre. It must hold coverage, or the comparisons
    // below would prove nothing.
    EXPECT_GT(once[6], 0);
    // Neither an equal stamp nor a lighter one may change the coverage; summing would raise it.
    ASSERT_EQ(pencil.Stamp(40, 40, 0.6f), 2);
    ASSERT_EQ(pencil.Stamp(40, 40, 0.3f), 2);
    for (int32_t x = 34; x < 47; ++x)
        EXPECT_EQ(pencil.Transit(x, 40), once[size_t(x - 34)]) << x;
}

TEST(Pencil, ATinyToolWeakensTheLine)
{
    SLead normal, tiny;
    normal.m_rSize = 0.1001f;
    tiny.m_rSize = 0.05f;
    normal.m_rSoftness = tiny.m_rSoftness = 0;
    const uint32_t a = normal.Lay(CPaintCell{}, 0.3f).Alpha();
    const uint32_t b = tiny.Lay(CPaintCell{}, 0.3f).Alpha();
    // Keeps the expected drop well above the tolerance of 2: at 21 it is already 0.4 * 21 = 8.4.
    ASSERT_GT(a, 20u);
    // The factor is 8 * 0.05 + 0.2 = 0.6, so an alpha of 100 should fall to about 60. The same
    // formula reaches 1 at size 0.1, which is why the normal pencil sits just above that.
    EXPECT_NEAR(double(b), double(a) * (8 * 0.05 + 0.2), 2.0);
}

TEST(Pencil, FullPressureFlattensThickPaint)
{
    SLead pencil;
    // The same cell, 3000 high, is flattened completely at pressure 1 but keeps some height at
    // 0.1.
    EXPECT_EQ(pencil.Lay(CPaintCell{0xFF808080u, 3000, 1, 0}).m_nHeight, 0);
    const CPaintCell light = pencil.Lay(CPaintCell{0xFF808080u, 3000, 1, 0}, 0.1f);
    EXPECT_GT(light.m_nHeight, 0);
    EXPECT_EQ(light.Wet(), 0u);
}

TEST(Pencil, LocalData)
{
    CPencilNew pencil;
    pencil.m_rTilt = 0.25f;
    pencil.m_rSoftness = 0.75f;
    pencil.m_fPrecise = 1;
    pencil.m_rSmoothing = 0.5f;
    pencil.m_rNoiseAmount = 0.3f;
    pencil.m_rNoiseSize = 0.6f;
    gCMemFile block;
    ASSERT_EQ(pencil.SaveLocalToolData(block), kErrNone);
    EXPECT_EQ(block.Length(), CPencilNew::kLocalDataBytes);
    block.SetFilePos(0);
    CPencilNew copy;
    ASSERT_EQ(copy.LoadLocalToolData(block, block.Length()), kErrNone);
    EXPECT_EQ(copy.m_rTilt, 0.25f);
    EXPECT_EQ(copy.m_rSoftness, 0.75f);
    EXPECT_EQ(copy.m_fPrecise, 1);
    EXPECT_EQ(copy.m_rSmoothing, 0.5f);
    EXPECT_EQ(copy.m_rNoiseAmount, 0.3f);
    EXPECT_EQ(copy.m_rNoiseSize, 0.6f);
    // Without the reserved field a shaded pencil loses its smoothing; a
    // precise one keeps it.
    for (uint32_t precise : {0u, 1u}) {
        CPencilNew older;
        gCMemFile six;
        // Six words make 24 bytes. The first two are out of range on purpose: a tilt of 9 must
        // load as 1 and a NaN softness as 0.
        Fill(six, {Bits(9.0f), Bits(NAN), precise, Bits(0.5f), Bits(0.2f), Bits(0.3f)});
        ASSERT_EQ(older.LoadLocalToolData(six, 24), kErrNone);
        EXPECT_EQ(older.m_rSmoothing, precise ? 0.5f : 0.0f);
        EXPECT_EQ(older.m_rTilt, 1.0f);
        EXPECT_EQ(older.m_rSoftness, 0.0f);
    }
    gCMemFile cut;
    Fill(cut, {Bits(0.5f)});
    // The caller announces 28 bytes but the block holds only 4, so loading has to report an error.
    EXPECT_NE(copy.LoadLocalToolData(cut, 28), kErrNone);
}

using PencilStroke = PenStrokeTest;

TEST_F(PencilStroke, ShadedStrokesReplayAndBandIdentically)
{
    SLead a, b, c;
    for (SLead* p : {&a, &b, &c}) {
        p->m_rSize = 0.8f;
        p->m_rNoiseAmount = 0.5f;
    }
    ExpectBandedEqualsSingle(a, b);
    // A stroke moves the number on by one, so this is the number a started with. It is set again
    // before the replay because the first stroke has moved it on too.
    c.SetStrokeNum(a.StrokeNum() - 1);
    const std::vector<CPaintCell> first = Stroke(c, Line());
    c.SetStrokeNum(a.StrokeNum() - 1);
    const std::vector<CPaintCell> replay = Stroke(c, Line());
    EXPECT_GT(Painted(first), 100);
    EXPECT_EQ(std::memcmp(first.data(), replay.data(), first.size() * sizeof(CPaintCell)), 0);
}

TEST_F(PencilStroke, PreciseStrokesReplayAndBandIdentically)
{
    SLead a, b, c;
    for (SLead* p : {&a, &b, &c}) {
        p->m_fPrecise = 1;
        p->m_rSize = 0.5f;
        p->m_rSmoothing = 0.3f;
    }
    ExpectBandedEqualsSingle(a, b);
    const std::vector<CPaintCell> first = Stroke(c, Line());
    // The stroke number is not reset here, so precise strokes must not depend on it.
    const std::vector<CPaintCell> replay = Stroke(c, Line());
    EXPECT_EQ(std::memcmp(first.data(), replay.data(), first.size() * sizeof(CPaintCell)), 0);
}

TEST_F(PencilStroke, ATiltedPenShadesABroadBand)
{
    SLead upright, tilted;
    upright.m_rSize = tilted.m_rSize = 0.5f;
    // The two strokes differ only in pen tilt, which alone has to switch shading on.
    const std::vector<CPaintCell> a = Stroke(upright, Line(0.8f, 1.0f));
    const std::vector<CPaintCell> b = Stroke(tilted, Line(0.8f, 0.3f));
    EXPECT_EQ(upright.m_fShading, 0);
    EXPECT_EQ(tilted.m_fShading, 1);
    EXPECT_GT(Painted(a), 50);
    EXPECT_GT(Painted(b), 50);
}

} // namespace
