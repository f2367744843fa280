// A ruler as it shows: marks every half step along its top edge (and its
// bottom edge when thick enough) in the edge's units, drawn only inside the
// image whatever the ruler's length, and never changing the bar's alpha;
// at zoom 1 the stencil byte copied from the shown stencils equals the
// computed one (to a rounding), also where a stencil reaches beyond what is
// shown.
#include "StencilManagerFixture.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "stencils/CStencilView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t kMark = 0x202020u;

// Answers the painting's resolution.
class CResolutionBus : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (id == int(0xff001084) && !set && data && size >= int64_t(sizeof(float)))
            *static_cast<float*>(const_cast<void*>(data)) = m_rResolution;
        return 0;
    }
    float m_rResolution = 72;
};

class RulerDrawing : public ::testing::Test {
protected:
    void SetUp() override { gCCmdTarget::SetBackboneModule(&m_Bus); }
    void TearDown() override { gCCmdTarget::SetBackboneModule(nullptr); }

    // The ruler drawn level at zoom 1 into an image of the size, its centre
    // at the image's centre.
    static std::unique_ptr<CImage> Drawn(const CFrisketWidget& ruler, int32_t width, int32_t height)
    {
        auto image = std::make_unique<CImage>(width, height);
        const CStencilView view(width, height);
        EXPECT_EQ(ruler.MakeSourceImage(*image, view, gCPoint{-width / 2, -height / 2}), 0);
        return image;
    }
    // The columns of the row that show a mark's colour.
    static std::vector<int32_t> MarksOnRow(CImage& image, int32_t y)
    {
        CImNav nav(&image);
        std::vector<int32_t> columns;
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            if ((nav.Row(y)[x].m_nValue & 0xFFFFFFu) == kMark)
                columns.push_back(x);
        return columns;
    }

    CResolutionBus m_Bus;
};

} // namespace

TEST_F(RulerDrawing, MarksEveryHalfStepInTheEdgesUnits)
{
    const struct {
        int32_t unit;
        float scale;
        int32_t spacing; // pixels between marks
        bool bottomEdge;
    } cases[] = {
        {0, 1, 10, true},          // pixels: a step of 20, marks every 10
        {1, 1, 18, true},          // inches at 72 per inch: a step of 0.5
        {3, 1, 14, true},          // centimetres: a step of 1 (28.3 pixels)
        {0, 40.0f / 65, 10, false}, // 40 pixels thick: the top edge only
    };
    for (const auto& c : cases) {
        CFrisketWidget ruler;
        ASSERT_EQ(ruler.SetType(CFrisketWidget::kKindRuler), 0);
        ASSERT_EQ(ruler.SetRulerLength(300 / c.scale, 0), 0);
        ASSERT_EQ(ruler.SetScale(c.scale, 0, 0), 0);
        ruler.SetUnits(c.unit, c.unit);
        const std::unique_ptr<CImage> drawn = Drawn(ruler, 400, 120);
        CImage& image = *drawn;
        const float thickness = 65 * c.scale;
        const int32_t top = int32_t(60 - thickness / 2), bottom = int32_t(60 + thickness / 2) - 1;
        const std::vector<int32_t> marks = MarksOnRow(image, top + 2);
        ASSERT_GE(marks.size(), 4u) << "unit " << c.unit;
        EXPECT_NEAR(marks.front(), 50 + 20 * c.scale, 1) << "the marks start 20 canvas pixels in from the end";
        for (size_t i = 1; i < marks.size(); ++i)
            EXPECT_NEAR(marks[i] - marks[i - 1], c.spacing, 1) << "unit " << c.unit << " mark " << i;
        EXPECT_LE(marks.back(), 350 - 20 * c.scale + 1) << "nor beyond the graduated length";
        EXPECT_EQ(MarksOnRow(image, bottom - 2).empty(), !c.bottomEdge) << "unit " << c.unit;
    }
}

TEST_F(RulerDrawing, OnlyMarksInsideTheImageAreDrawnAndTheAlphaStaysTheCoverage)
{
    CFrisketWidget ruler;
    ASSERT_EQ(ruler.SetType(CFrisketWidget::kKindRuler), 0);
    ASSERT_EQ(ruler.SetRulerLength(CFrisketWidget::kMaxRulerLength, 0), 0);
    ASSERT_EQ(ruler.SetScale(CFrisketWidget::kMaxScale, 0, 0), 0);
    // A window's worth of a ruler a million pixels long, its top edge across it.
    CImage image(300, 200);
    ASSERT_EQ(ruler.MakeSourceImage(image, CStencilView(300, 200), gCPoint{-150, -3300}), 0);
    EXPECT_FALSE(MarksOnRow(image, 52).empty()) << "no marks along the edge";
    // The same bar's coverage, computed.
    CImage16 mask(300, 200);
    {
        CImNav16 nav(&mask);
        nav.Fill(0);
    }
    ASSERT_EQ(ruler.SetOrigin(gCRPoint{0, 3200}, 0), 0);
    ASSERT_EQ(ruler.CreateMask(&mask, gCRect{0, 0, 300, 200}), 0);
    CImNav shown(&image);
    CImNav16 covered(&mask);
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x)
            ASSERT_EQ(shown.Row(y)[x].m_nValue >> 24, uint32_t(covered.Row(y)[x] & 0xFF)) << x << ", " << y;
}

using StencilFastMask = StencilManagerTest;

namespace {

// A 41 x 31 mask whose pixels the level gives from their distance to the
// centre of an ellipse a little wider than high.
template <class F>
std::unique_ptr<CImage8> Ellipse(const F& level)
{
    auto mask = std::make_unique<CImage8>(41, 31);
    CImNav8 nav(mask.get());
    for (int32_t y = 0; y < 31; ++y)
        for (int32_t x = 0; x < 41; ++x)
            nav.Row(y)[x] = uint8_t(level(std::hypot(x - 20.0, (y - 15) * 1.3)));
    return mask;
}

} // namespace

TEST_F(StencilFastMask, TheShownStencilGivesTheComputedCoverageAndBeyondItIsComputed)
{
    auto* image = new CFrisketWidget;
    image->SetCanvas(&m_Canvas);
    ASSERT_EQ(image->SetImage(Ellipse([](double r) { return r < 14 ? 255 : 0; })), 0);
    ASSERT_EQ(m_Manager.AddFrisketToUI(image, 1.7f, 0.3f, gCRPoint{-40, 10}), 0);
    ASSERT_EQ(image->SetFlipX(1, 1), 0);
    CFrisketWidget* ruler = Ruler();
    ASSERT_EQ(ruler->SetRotation(0.1f, 0, 1), 0);
    // A long ruler reaching far beyond the frame the window shows.
    CFrisketWidget* longRuler = Ruler();
    ASSERT_EQ(longRuler->SetRulerLength(3000, 0), 0);
    ASSERT_EQ(longRuler->SetOrigin(gCRPoint{0, 60}, 1), 0);
    gCPoint origin;
    ASSERT_TRUE(CPV3FrisketManager::PixelForPixel(m_Canvas, origin));
    const gCRect whole{0, 0, 300, 200};
    for (CFrisketWidget* stencil : {image, ruler, longRuler}) {
        ASSERT_TRUE(stencil->ShownImageCurrent());
        CImage16 copied(300, 200), computed(300, 200);
        for (CImage16* mask : {&copied, &computed}) {
            CImNav16 nav(mask);
            nav.Fill(0x3300);
        }
        ASSERT_EQ(CPV3FrisketManager::MaskStencil(*stencil, copied, whole, &origin), 0);
        ASSERT_EQ(stencil->CreateMask(&computed, whole), 0);
        CImNav16 a(&copied), b(&computed);
        int32_t covered = 0;
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 300; ++x) {
                // The sampling steps start from the shown frame's edge there,
                // from the area's edge here: a rounding apart at most.
                ASSERT_EQ(a.Row(y)[x] >> 8, b.Row(y)[x] >> 8) << x << ", " << y;
                ASSERT_NEAR(a.Row(y)[x] & 0xFF, b.Row(y)[x] & 0xFF, 1) << x << ", " << y;
                covered += (a.Row(y)[x] & 0xFF) != 0;
            }
        EXPECT_GT(covered, 100);
    }
    // The manager's remask of the painting, the first stencil written over
    // the old byte and the others raised into it, gives them all.
    {
        CImNav16 nav(m_Canvas.MaskImage());
        nav.Fill(0x33AA);
    }
    CImage16 computed(300, 200);
    {
        CImNav16 nav(&computed);
        nav.Fill(0x3300);
    }
    for (CFrisketWidget* stencil : {image, ruler, longRuler})
        ASSERT_EQ(stencil->CreateMask(&computed, whole), 0);
    ASSERT_EQ(m_Manager.MaskArea(whole, whole), 0);
    {
        CImNav16 a(m_Canvas.MaskImage()), b(&computed);
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 300; ++x) {
                ASSERT_EQ(a.Row(y)[x] >> 8, 0x33) << x << ", " << y;
                ASSERT_NEAR(a.Row(y)[x] & 0xFF, b.Row(y)[x] & 0xFF, 1) << x << ", " << y;
            }
    }
    // Where the stencil shows, its image is what counts.
    CImNav shown(ruler->Image());
    shown.Row(0)[0] = CPixel(0x77000000u);
    CImage16 copied(300, 200);
    {
        CImNav16 nav(&copied);
        nav.Fill(0);
    }
    const gCRect frame = CPV3FrisketManager::WindowRect(*ruler);
    const int32_t left = frame.left - origin.x, top = frame.top - origin.y;
    const gCRect corner{left, top, left + 1, top + 1};
    ASSERT_EQ(CPV3FrisketManager::MaskStencil(*ruler, copied, corner, &origin), 0);
    CImNav16 nav(&copied);
    EXPECT_EQ(nav.Row(corner.top)[corner.left], 0x77);
}

TEST_F(RulerDrawing, RidgedCapsShowTheGripsAtBothEndsOnly)
{
    CFrisketWidget ruler;
    ASSERT_EQ(ruler.SetType(CFrisketWidget::kKindRuler), 0);
    ASSERT_EQ(ruler.SetRulerLength(300, 0), 0);
    const std::unique_ptr<CImage> drawn = Drawn(ruler, 400, 120);
    CImNav nav(drawn.get());
    // Along the middle of the bar (clear of marks and numbers) from x = 50 to 350.
    const CPixel* row = nav.Row(60);
    const uint32_t bar = row[200].Red();
    const auto shadedIn = [&](int32_t from, int32_t to) {
        int32_t n = 0;
        for (int32_t x = from; x < to; ++x)
            n += row[x].Red() + 20 < bar ? 1 : 0;
        return n;
    };
    EXPECT_GE(shadedIn(50, 62), 3) << "ridges over the first end's grip";
    EXPECT_GE(shadedIn(338, 350), 3) << "ridges over the other end's grip";
    EXPECT_EQ(shadedIn(62, 338), 0) << "nothing between the grips";
    EXPECT_NEAR(shadedIn(50, 62), shadedIn(338, 350), 1) << "the caps mirror each other";
    EXPECT_EQ(nav.Row(60 - 20)[55].Red(), nav.Row(60 - 20)[200].Red()) << "the caps reach 15 units from the middle";
}

// Away from zoom 1 nothing shown is copied: the first stencil's coverage
// replaces the old stencil byte, the others are raised into it, and the
// rest of the area is cleared, exactly as computing them all over a
// cleared byte gives.
TEST_F(StencilFastMask, AwayFromZoomOneTheRemaskIsTheComputedCoverageOfAll)
{
    auto* image = new CFrisketWidget;
    image->SetCanvas(&m_Canvas);
    ASSERT_EQ(image->SetImage(Ellipse([](double r) { return std::max(0, int(255 - 12 * r)); })), 0);
    ASSERT_EQ(m_Manager.AddFrisketToUI(image, 2.3f, 0.13f, gCRPoint{-60, 10}), 0);
    ASSERT_EQ(image->SetFlipY(1, 1), 0);
    CFrisketWidget* ruler = Ruler();
    ASSERT_EQ(ruler->SetRotation(0.1f, 0, 1), 0);
    m_Canvas.SetScale(0.7f, 0);
    gCPoint origin;
    ASSERT_FALSE(CPV3FrisketManager::PixelForPixel(m_Canvas, origin));
    {
        CImNav16 nav(m_Canvas.MaskImage());
        nav.Fill(0x33AA);
    }
    CImage16 computed(300, 200);
    {
        CImNav16 nav(&computed);
        nav.Fill(0x3300);
    }
    const gCRect whole{0, 0, 300, 200};
    for (CFrisketWidget* stencil : {image, ruler})
        ASSERT_EQ(stencil->CreateMask(&computed, whole), 0);
    ASSERT_EQ(m_Manager.MaskArea(whole, whole), 0);
    CImNav16 a(m_Canvas.MaskImage()), b(&computed);
    int32_t covered = 0;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x) {
            ASSERT_EQ(a.Row(y)[x], b.Row(y)[x]) << x << ", " << y;
            covered += (a.Row(y)[x] & 0xFF) != 0;
        }
    EXPECT_GT(covered, 1000);
    EXPECT_LT(covered, 300 * 200 / 2);
}
