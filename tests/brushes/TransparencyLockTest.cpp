// A layer with its transparency locked keeps the alpha of every cell under
// every brush, whether the brush paints cells as it goes, smears them or
// lays its stroke down at pen-up: transparent cells stay transparent, and
// painted cells take the paint's colour at their own opacity.
#include "BrushStroke.h"
#include "base/gMaths.h"
#include "brushes/CAirBrushNew.h"
#include "brushes/CCloneBrush.h"
#include "brushes/CCloneReference.h"
#include "brushes/CCrayonNew.h"
#include "brushes/CEraserNew.h"
#include "brushes/CGlitterGun.h"
#include "brushes/CGloopPen.h"
#include "brushes/CInkPen.h"
#include "brushes/COilPaintNew.h"
#include "brushes/CPaintRoller.h"
#include "brushes/CPaletteKnifeNew.h"
#include "brushes/CPenNew.h"
#include "brushes/CPencilNew.h"
#include "brushes/CTubeNew.h"
#include "brushes/CWaterColour.h"
#include "raster/CImage.h"

using namespace brushstroke;

namespace {

// Left of this column the layer holds paint, striped in colour and opacity;
// right of it nothing. The test stroke runs across both.
constexpr int32_t kPaintedEnd = 80;

CPaintCell Before(int32_t x, int32_t y)
{
    static constexpr uint32_t kStripes[] = {0xFF2050C0u, 0x80C03020u, 0xFF30A040u, 0xC0E0D020u};
    if (x >= kPaintedEnd)
        return CPaintCell{};
    return CPaintCell{kStripes[(x / 4 + y / 4) % 4], uint16_t(20 + 10 * (x % 7)), 1, 0};
}

// An image reference of opaque colours that differ from pixel to pixel.
struct SImageSource : CCloneReference {
    SImageSource()
    {
        image.Create(192, 192);
        void* bits = nullptr;
        image.Lock(bits);
        for (int32_t y = 0; y < 192; ++y)
            for (int32_t x = 0; x < 192; ++x)
                static_cast<uint32_t*>(bits)[size_t(y * image.RowBytes() / 4 + x)] =
                    0xFF000000u | uint32_t(x * 0x0103 + y * 0x050000);
        image.Unlock();
    }
    CCanvas* ReferenceCanvas() override { return nullptr; }
    CImage* ReferenceImage() override { return &image; }
    bool MarkerPoint(gCRPoint, gCPoint&) override { return false; }
    CImage image;
};

template <class TKnife> std::unique_ptr<CToolBase> Knife(int type)
{
    auto knife = std::make_unique<TKnife>();
    knife->SetLocalToolProperty(TKnife::kPropKnifeType, float(type));
    return knife;
}

struct SCase {
    const char* name;
    std::function<std::unique_ptr<CToolBase>(SImageSource&)> make;
};

const SCase kCases[] = {
    {"oil", [](SImageSource&) { return std::make_unique<COilPaintNew>(); }},
    {"crayon", [](SImageSource&) { return std::make_unique<CCrayonNew>(); }},
    {"eraser", [](SImageSource&) { return std::make_unique<CEraserNew>(); }},
    {"tube", [](SImageSource&) { return std::make_unique<CTubeNew>(); }},
    {"roller", [](SImageSource&) { return std::make_unique<CPaintRoller>(); }},
    {"knife scrape", [](SImageSource&) { return Knife<CPaletteKnifeNew>(0); }},
    {"knife edge", [](SImageSource&) { return Knife<CPaletteKnifeNew>(1); }},
    {"knife soft", [](SImageSource&) { return Knife<CPaletteKnifeNew>(2); }},
    {"knife blur", [](SImageSource&) { return Knife<CPaletteKnifeNew>(3); }},
    {"knife mix", [](SImageSource&) { return Knife<CPaletteKnifeNew>(4); }},
    {"ink pen", [](SImageSource&) { return std::make_unique<CInkPen>(); }},
    {"felt pen", [](SImageSource&) { return std::make_unique<CPenNew>(); }},
    {"shaded pencil", [](SImageSource&) { return std::make_unique<CPencilNew>(); }},
    {"precise pencil",
     [](SImageSource&) {
         auto pencil = std::make_unique<CPencilNew>();
         pencil->m_fPrecise = 1;
         return pencil;
     }},
    {"airbrush", [](SImageSource&) { return std::make_unique<CAirBrushNew>(); }},
    {"watercolour", [](SImageSource&) { return std::make_unique<CWaterColour>(); }},
    {"watercolour at pen-up",
     [](SImageSource&) {
         auto brush = std::make_unique<CWaterColour>();
         brush->m_fTransit = 1;
         return brush;
     }},
    {"clone",
     [](SImageSource& source) {
         auto brush = std::make_unique<CCloneBrush>();
         brush->m_fClonePaintCells = 1;
         brush->SetCloneSourceFromScript(&source, gCRPoint{24, 24}, gCPoint{20, 80});
         return brush;
     }},
    {"glitter", [](SImageSource&) { return std::make_unique<CGlitterGun>(); }},
    {"gloop pen", [](SImageSource&) { return std::make_unique<CGloopPen>(); }},
};

class TransparencyLockTest : public BrushStrokeTest {
protected:
    // The brush's stroke across the striped layer, locked or not.
    std::vector<CPaintCell> StrokeAcross(const SCase& c, bool locked)
    {
        InitSinCosLut();
        m_PrepareLayer = [locked](CLayer& layer) {
            layer.m_fPreserveTransparency = locked ? 1 : 0;
            CPaintCellNav nav(&layer.m_Cells, nullptr);
            for (int32_t y = 0; y < kSide; ++y)
                for (int32_t x = 0; x < kPaintedEnd; ++x) {
                    CPaintCell cell = Before(x, y);
                    nav.SetRandomCell(x, y, &cell);
                }
        };
        SImageSource source;
        std::unique_ptr<CToolBase> tool = c.make(source);
        tool->m_rSize = 0.3f;
        return Stroke(*tool, Line());
    }
};

TEST_F(TransparencyLockTest, EveryBrushKeepsEveryCellsAlphaAndStillPaintsThePaintedCells)
{
    for (const SCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Unlocked, the stroke changes opacity somewhere: the locked run below
        // is a real test of the lock.
        const std::vector<CPaintCell> free = StrokeAcross(c, false);
        bool fOpacityChanged = false;
        for (int32_t y = 0; y < kSide && !fOpacityChanged; ++y)
            for (int32_t x = 0; x < kSide && !fOpacityChanged; ++x)
                fOpacityChanged = At(free, x, y).Alpha() != Before(x, y).Alpha();
        EXPECT_TRUE(fOpacityChanged);

        const std::vector<CPaintCell> locked = StrokeAcross(c, true);
        int nAlphaChanged = 0;
        bool fPaintChanged = false;
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x) {
                const CPaintCell& before = Before(x, y);
                const CPaintCell& after = At(locked, x, y);
                nAlphaChanged += after.Alpha() != before.Alpha();
                fPaintChanged |= x < kPaintedEnd && (after.m_nColour != before.m_nColour ||
                                                     after.m_nHeight != before.m_nHeight);
            }
        EXPECT_EQ(nAlphaChanged, 0);
        EXPECT_TRUE(fPaintChanged);
    }
}

} // namespace
