/*
 * Renders small widget trees into a backdrop and reads back pixels, alpha images and a drawing log
 * to pin down how a container's layered shadow works with the plain shadows of other widgets. The
 * effect's role depends on the list it joins: under, it merges the subtree's mattes into one
 * blurred shadow; between, it draws nothing itself but masks the shadows inside; over, it masks
 * those of widgets in front. Plain shadows find their container by resource id. The order matters:
 * build the tree, attach the effects, render with InvalidateTotal(1), and only then read, since
 * the container alpha is filled during that pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "WidgetTestKit.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "raster/CRLE8.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CWidgetEffectLayerShadow.h"

namespace {

// A shadow that notes each drawing and whether it went through a matte.
class SpyShadow : public CWidgetEffectShadow {
public:
    // The log is held by reference, so it must outlive the spy; the tests declare it before the
    // backdrop, which makes it the later of the two to be destroyed.
    SpyShadow(std::string name, Log& log) : m_sName(std::move(name)), m_Log(log) {}
    int DoShadowRender(const gCRect& rect, CImage* target, uint32_t opacity, CImage8* matte) override
    {
        // The line is written before the base class draws, so an entry means that drawing was
        // asked for, even if the base then puts down no pixel. A shadow that is skipped leaves no
        // entry at all.
        m_Log.push_back(m_sName + (matte ? " through matte" : " plain"));
        return CWidgetEffectShadow::DoShadowRender(rect, target, opacity, matte);
    }

private:
    std::string m_sName;
    Log& m_Log;
};

// Gives "none" for a null image, so one string comparison can cover both a missing image and a
// wrong size.
std::string Size(const CImageBase* image)
{
    return image ? std::to_string(image->Width()) + "x" + std::to_string(image->Height()) : "none";
}

// Coordinates are the image's own and are not range-checked here. For an under-list alpha the
// caller adds the extent first; for a between-list alpha it does not.
uint8_t AlphaAt(CImage8* image, int x, int y)
{
    CImNav8 nav(image);
    return nav.Row(y)[x];
}

// Reads the back buffer, so the answer is whatever the last pass left there. Render before calling
// it.
CPixel ScreenAt(CBackdrop& backdrop, int x, int y)
{
    CImNav nav(backdrop.BackBufferImage());
    return nav.Row(y)[x];
}

// An opaque white box placed in the parent.
CCoWidget* Box(CWidget* parent, int x, int y, int w, int h)
{
    // The box is sized and coloured before it joins the parent. EXPECT is used because gtest's
    // ASSERT macros return without a value and so can't stand in a function that returns one.
    auto* box = Place(new CCoWidget, x, y, w, h);
    box->SetClientColour(CPixel(0xFFFFFFFF), 0);
    EXPECT_EQ(parent->AddChild(box, 0), 0);
    return box;
}

// A container at (20, 20) in a 200 x 200 backdrop with a layered shadow in
// its under list and a white box at (10, 10) inside. The box's shadow names
// a destination that no container has: it draws nothing itself and keeps
// the box's alpha as its matte.
struct SUnderScene {
    // Only the backdrop is owned here. The other member is a plain pointer to an effect handed to
    // the container, so keep the backdrop alive while using it.
    std::unique_ptr<CBackdrop> backdrop;
    CWidgetEffectLayerShadow* layered = nullptr;
};

class LayerShadowTest : public WidgetFixture {
protected:
    static SUnderScene UnderScene()
    {
        // In backdrop coordinates the container covers 20 to 120 and the box 30 to 60 on both
        // axes. The pixel positions in the tests that use this scene are derived from these
        // numbers.
        SUnderScene scene{OpenBackdrop(200, 200), new CWidgetEffectLayerShadow};
        auto* container = Place(new CWidget, 20, 20, 100, 100);
        EXPECT_EQ(scene.backdrop->AddChild(container, 0), 0);
        EXPECT_EQ(container->AddEffectU(scene.layered, 0, 0), 0);
        auto* inner = new CWidgetEffectShadow;
        EXPECT_EQ(Box(container, 10, 10, 30, 30)->AddEffectU(inner, 0, 0), 0);
        EXPECT_EQ(inner->AddDestContainerID(999, 0), 0);
        return scene;
    }
};

// The count of lines in the log equal to line.
long Count(const Log& log, const std::string& line)
{
    return std::count(log.begin(), log.end(), line);
}

} // namespace

TEST_F(LayerShadowTest, SpeedIsHeldAndSetsTheSmallImageSize)
{
    CCoWidget w;
    w.SetSize(100, 40, 0);
    auto* layered = new CWidgetEffectLayerShadow;
    ASSERT_EQ(w.AddEffectU(layered, 0, 0), 0);
    EXPECT_EQ(layered->TypeID(), gFourCC("lsfx"));
    EXPECT_EQ(layered->Opacity(), 200);
    // Left and top are 0 - 15 + 8 = -7, right is 100 + 15 + 8 = 123 and bottom is 40 + 15 + 8 =
    // 63. The alpha has the same size as this area, 130 x 70.
    EXPECT_EQ(RectText(layered->Area()), "-7,-7,123,63") << "radius 7 reaches 15, moved by (8, 8)";
    EXPECT_EQ(Size(layered->ContainerAlpha()), "130x70");
    EXPECT_EQ(Size(layered->SmallShadow()), "131x71") << "speed 0: one more than the alpha";
    struct Case {
        int32_t speed, stored;
        std::string small;
    };
    // Speed is clamped to 0..10, so 15 is stored as 10 and -3 as 0. The small sizes fit length /
    // (speed + 1) + speed + 1 in whole division: at speed 2, 130 / 3 + 3 = 46 and 70 / 3 + 3 = 26;
    // at speed 10, 130 / 11 + 11 = 22 and 70 / 11 + 11 = 17. The alpha keeps its full size
    // throughout.
    const Case cases[] = {{15, 10, "22x17"}, {-3, 0, "131x71"}, {2, 2, "46x26"}, {10, 10, "22x17"}};
    for (const Case& c : cases) {
        EXPECT_EQ(layered->SetSpeed(c.speed), 0);
        EXPECT_EQ(layered->Speed(), c.stored) << c.speed;
        EXPECT_EQ(Size(layered->SmallShadow()), c.small) << c.speed;
        EXPECT_EQ(Size(layered->ContainerAlpha()), "130x70");
    }
}

TEST_F(LayerShadowTest, AnOwnerWithoutWidthLeavesEverythingAsItWas)
{
    CCoWidget w;
    auto* layered = new CWidgetEffectLayerShadow;
    // Attaching succeeds even though the widget was given no size. The effect then holds no
    // images, an empty area and nothing to rebuild, so users of ContainerAlpha and SmallShadow
    // must be ready for null.
    ASSERT_EQ(w.AddEffectU(layered, 0, 0), 0);
    EXPECT_EQ(layered->ContainerAlpha(), nullptr);
    EXPECT_EQ(layered->SmallShadow(), nullptr);
    EXPECT_EQ(RectText(layered->Area()), "0,0,0,0");
    EXPECT_TRUE(layered->ChangeRegion().IsEmpty());
}

TEST_F(LayerShadowTest, TheBetweenListDrawsNothingWhateverItsOpacity)
{
    CCoWidget w;
    w.SetSize(20, 20, 0);
    auto* layered = new CWidgetEffectLayerShadow;
    ASSERT_EQ(w.AddEffectB(layered, 0, 0), 0);
    // The effect's own opacity is set to the maximum, so the untouched image below can't be put
    // down to a faint shadow.
    layered->Opacity(255, 0);
    CImage target(40, 40);
    CImNav(&target).Fill(CPixel(0xFF808080));
    for (uint32_t opacity : {1u, 128u, 255u})
        EXPECT_EQ(layered->RenderEffect(gCRect{-5, -5, 30, 30}, &target, opacity), 0);
    CImNav nav(&target);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(nav.Row(y)[x].m_nValue, 0xFF808080u) << x << "," << y;
}

TEST_F(LayerShadowTest, TheUnderListGathersTheSubtreesMattesIntoOneShadow)
{
    auto [backdrop, layered] = UnderScene();
    // A freshly attached effect has work pending. The render pass empties this region again, which
    // is how a later pass can tell that the alpha may be reused.
    EXPECT_FALSE(layered->ChangeRegion().IsEmpty());

    backdrop->InvalidateTotal(1);
    // The box ends at 60, and moved by (8, 8) its shadow body covers 38 to 68, so (64, 64) lies
    // outside the box but well inside its shadow.
    const CPixel shaded = ScreenAt(*backdrop, 64, 64);
    EXPECT_TRUE(layered->ChangeRegion().IsEmpty()) << "rebuilt, then reused";
    // Under-list alphas have a margin of this width on each side for the blur, so container-local
    // (25, 25) is stored at (e + 25, e + 25). The box spans 10 to 40 locally, which puts 25 inside
    // it and 5 and 70 outside.
    const int32_t e = layered->Extent();
    // Opacity 200 carried down twice over the box's opaque matte.
    EXPECT_EQ(AlphaAt(layered->ContainerAlpha(), e + 25, e + 25), 199);
    EXPECT_EQ(AlphaAt(layered->ContainerAlpha(), e + 5, e + 5), 0);
    EXPECT_EQ(AlphaAt(layered->ContainerAlpha(), e + 70, e + 70), 0);

    // The second argument is 1 here because the screen is read straight afterwards with no
    // InvalidateTotal between; the change has to be redrawn by this call.
    layered->Opacity(0, 1);
    const CPixel plain = ScreenAt(*backdrop, 64, 64);
    EXPECT_LT(shaded.Red() + shaded.Green() + shaded.Blue(), plain.Red() + plain.Green() + plain.Blue())
        << "the box's shadow falls beyond it, down and to the right";
}

TEST_F(LayerShadowTest, InTheBetweenListShadowsInsideDrawThroughTheContainerAlpha)
{
    Log log;
    auto backdrop = OpenBackdrop(200, 200);
    auto* container = Place(new CWidget, 20, 20, 100, 100);
    // The id must match the one given to AddDestContainerID below: that number alone ties a shadow
    // to this container.
    container->SetResourceID(77);
    ASSERT_EQ(backdrop->AddChild(container, 0), 0);
    auto* layered = new CWidgetEffectLayerShadow;
    ASSERT_EQ(container->AddEffectB(layered, 0, 0), 0);
    CCoWidget* box = Box(container, 10, 10, 30, 30);
    auto* named = new SpyShadow("named", log);
    auto* elsewhere = new SpyShadow("elsewhere", log);
    ASSERT_EQ(box->AddEffectU(named, 0, 0), 0);
    ASSERT_EQ(box->AddEffectU(elsewhere, 1, 0), 0);
    ASSERT_EQ(named->AddDestContainerID(77, 0), 0);
    ASSERT_EQ(elsewhere->AddDestContainerID(88, 0), 0);
    auto* plain = new SpyShadow("plain", log);
    // Placed at 170, clear of the container's 20 to 120, so that it can be redrawn later without
    // touching the container.
    CCoWidget* plainBox = Box(backdrop.get(), 170, 170, 10, 10);
    ASSERT_EQ(plainBox->AddEffectU(plain, 0, 0), 0);

    backdrop->InvalidateTotal(1);
    EXPECT_GT(Count(log, "named through matte"), 0);
    EXPECT_EQ(Count(log, "named plain"), 0);
    EXPECT_EQ(Count(log, "elsewhere through matte") + Count(log, "elsewhere plain"), 0)
        << "no container of that id above it";
    EXPECT_GT(Count(log, "plain plain"), 0) << "shadows without destinations draw as ever";
    // No margin is added here: in the between list the alpha is the owner's size, so (25, 25) is
    // read directly. Nothing is blurred, and there is therefore no small image either.
    EXPECT_EQ(AlphaAt(layered->ContainerAlpha(), 25, 25), 199) << "filled from the box's mattes, owner-local";
    EXPECT_EQ(layered->SmallShadow(), nullptr);

    // The shadows inside draw only in the pass the container named: a later
    // pass that leaves the container alone does not name them.
    plainBox->InvalidateClient(1);
    log.clear();
    // The call still succeeds. A shadow with destinations outside its container's pass reports 0
    // and draws nothing, which is no error.
    ASSERT_EQ(named->RenderEffect(gCRect{0, 0, 10, 10}, backdrop->BackBufferImage(), 255), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(LayerShadowTest, TheOverListDrawsShadowsInFrontAndStopsAtTheContainer)
{
    Log log;
    auto backdrop = OpenBackdrop(200, 200);
    auto* behind = Box(backdrop.get(), 40, 40, 20, 20);
    auto* container = Place(new CWidget, 20, 20, 100, 100);
    container->SetResourceID(77);
    ASSERT_EQ(backdrop->AddChild(container, 0), 0);
    auto* front = Box(backdrop.get(), 30, 30, 20, 20);
    // A new child goes in at index 0, the front, so the one added first has moved back to index 2
    // by now. The order of the three additions decides who is in front of the container.
    ASSERT_EQ(backdrop->GetChildIndex(front), 0);
    ASSERT_EQ(backdrop->GetChildIndex(behind), 2);
    auto* inside = Box(container, 5, 5, 10, 10);
    for (auto [widget, name] : {std::pair{front, "front"}, std::pair{behind, "behind"}, std::pair{inside, "inside"}}) {
        auto* spy = new SpyShadow(name, log);
        ASSERT_EQ(widget->AddEffectU(spy, 0, 0), 0);
        // All three shadows name the container, so only their place in the tree can decide which
        // of them is drawn.
        ASSERT_EQ(spy->AddDestContainerID(77, 0), 0);
    }
    auto* layered = new CWidgetEffectLayerShadow;
    ASSERT_EQ(container->AddEffectO(layered, 0, 0), 0);

    backdrop->InvalidateTotal(1);
    EXPECT_GT(Count(log, "front through matte"), 0);
    EXPECT_EQ(Count(log, "front plain"), 0);
    EXPECT_EQ(Count(log, "behind through matte") + Count(log, "behind plain"), 0) << "behind the container";
    EXPECT_EQ(Count(log, "inside through matte") + Count(log, "inside plain"), 0)
        << "the container's own subtree is not walked, and there is no between list";
}

TEST_F(LayerShadowTest, MaskAlphaTakesTheLargerValue)
{
    // The render comes first because MaskAlpha works from the container alpha that this pass
    // fills.
    auto [backdrop, layered] = UnderScene();
    backdrop->InvalidateTotal(1);

    CImage8 dest(4, 1);
    CImNav8 nav(&dest);
    nav.Row(0)[0] = 250;
    nav.Row(0)[1] = 10;
    nav.Row(0)[2] = 10;
    nav.Row(0)[3] = 10;
    nav.Unlock();
    // Backdrop (28, 45) is container-local (8, 25): the box starts at x 10.
    ASSERT_EQ(layered->MaskAlpha(dest, gCRect{28, 45, 32, 46}), 0);
    EXPECT_EQ(AlphaAt(&dest, 0, 0), 250);
    EXPECT_EQ(AlphaAt(&dest, 1, 0), 10);
    EXPECT_EQ(AlphaAt(&dest, 2, 0), 199);
    EXPECT_EQ(AlphaAt(&dest, 3, 0), 199);
}

// A coarser reduction blurs a smaller image and enlarges it again: the
// shadow stays where it was, nearly unchanged.
TEST_F(LayerShadowTest, ReducedShadowsFallWhereTheFullOneFalls)
{
    // Each call builds a scene of its own, so no cached alpha carries over from one speed to the
    // next. Speed and opacity are set before the render that uses them.
    const auto shadowRow = [](int speed) {
        auto [backdrop, layered] = UnderScene();
        layered->SetSpeed(speed);
        layered->Opacity(255, 0);
        backdrop->InvalidateTotal(1);
        std::vector<int> reds;
        // These are points on the diagonal. The shadow body runs from 38 to 68 and the blur
        // reaches 15 further, from 23 to 83, so 20 and 84 are both clear of it and show the bare
        // background.
        for (int p : {20, 28, 60, 66, 70, 76, 84})
            reds.push_back(int(ScreenAt(*backdrop, p, p).Red()));
        return reds;
    };
    const std::vector<int> full = shadowRow(0);
    EXPECT_LT(full[2], full[0] / 2) << "dark just beyond the box";
    EXPECT_EQ(full[6], full[0]) << "clear well beyond the shadow";
    for (int speed : {1, 2, 3, 5, 10}) {
        const std::vector<int> reduced = shadowRow(speed);
        for (size_t i = 0; i < full.size(); ++i)
            EXPECT_NEAR(reduced[i], full[i], 5) << "speed " << speed << " point " << i;
    }
}

TEST_F(LayerShadowTest, DestinationIdsKeepTheWidgetsAlphaAsAMatte)
{
    CImWidget w;
    auto* image = new CImage(6, 4);
    CImNav nav(image);
    // Alpha grows by 40 per column, from 0 to 200, so a value read from the matte tells which
    // column it came from.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            nav.Row(y)[x] = CPixel(uint32_t(x * 40) << 24 | 0x102030);
    nav.Unlock();
    ASSERT_EQ(w.SetImage(image, 1, 0), 0);
    auto* shadow = new CWidgetEffectShadow;
    ASSERT_EQ(w.AddEffectU(shadow, 0, 0), 0);
    EXPECT_EQ(shadow->ParentAlpha(), nullptr) << "kept only for destinations";
    ASSERT_EQ(shadow->AddDestContainerID(5, 0), 0);
    ASSERT_EQ(shadow->AddDestContainerID(6, 0), 0);
    // Adding 5 again is accepted and counted: the list keeps duplicates, and one removal further
    // down takes out both.
    ASSERT_EQ(shadow->AddDestContainerID(5, 0), 0);
    EXPECT_EQ(shadow->DestContainerCount(), 3);
    CRLE8* matte = shadow->ParentAlpha();
    ASSERT_NE(matte, nullptr);
    EXPECT_EQ(matte->m_nWidth, 6);
    // Positions the run-length reader at column 3 of row 2, where m_pCur points at the alpha 3 *
    // 40 = 120.
    ASSERT_EQ(matte->StartRLE(3, 2), 0);
    EXPECT_EQ(*matte->m_pCur, 120);
    shadow->RemoveDestContainerID(5, 0);
    EXPECT_EQ(shadow->DestContainerCount(), 1);
    EXPECT_EQ(shadow->DestContainerID(0), 6u);
    shadow->RemoveDestContainerID(6, 0);
    // Removing the last id doesn't drop the matte by itself; the test asks for the rebuild here
    // before it expects null.
    ASSERT_EQ(w.EffectChanged(shadow, 0), 0);
    EXPECT_EQ(shadow->ParentAlpha(), nullptr) << "dropped at the next rebuild";
}
