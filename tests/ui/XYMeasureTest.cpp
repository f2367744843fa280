// The size entry: sizes held in pixels within their limits, entered in
// other units at a resolution, and the trace button.
#include "ui/CPV4XYMeasure.h"
#include "framework/gCCmdTarget.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

// Both sides share the limits 50 to 32000, and a test that needs other terms changes the record
// before Setup. The starting size is stored as given, so one outside the limits reaches Setup
// unchanged.
CPV4XYMeasureSetup NewPaintingSetup(int32_t width, int32_t height)
{
    CPV4XYMeasureSetup setup;
    setup.m_nWidth = width;
    setup.m_nHeight = height;
    setup.m_nMinWidth = setup.m_nMinHeight = 50;
    setup.m_nMaxWidth = setup.m_nMaxHeight = 32000;
    setup.m_rResolution = 300.0f;
    // As the new painting pane starts it: the sides free of each other.
    setup.m_anOptions[CPV4XYMeasure::kOptAspectLock] = 0;
    return setup;
}

// Answers the trace button as a pane with or without a tracing image.
class TraceOwner : public gCCmdTarget {
public:
    // The caller's data is a buffer of int32_t values for the answer, so the const is cast away to
    // write into it: one value for whether there is an image, two for its size. Another id leaves
    // the buffer as it came and still returns kErrNone.
    int ProcessData(int id, const void* data, int64_t, int) override
    {
        auto* out = static_cast<int32_t*>(const_cast<void*>(data));
        if (id == CPV4XYMeasure::kDataHasTracingImage)
            out[0] = m_fHas;
        else if (id == CPV4XYMeasure::kDataTracingImageSize)
            out[0] = m_nWidth, out[1] = m_nHeight;
        return kErrNone;
    }
    // The height lies above the limit of 32000, so that taking over the image's size also shows
    // the clamp.
    int32_t m_fHas = 1, m_nWidth = 640, m_nHeight = 40000;
};

} // namespace

TEST(XYMeasureTest, SizesStayWithinFiftyAndThirtyTwoThousand) {
    struct SCase {
        float value;
        int32_t pixels;
    };
    // Values come out rounded and within the limits: 99.6 gives 100, 49 gives 50. 1e12 does not
    // fit an int32_t, so converting it before the clamp would be undefined. Infinity counts as no
    // number and gives the minimum, like NaN, while the large finite value gives the maximum.
    const SCase cases[] = {{49, 50},      {50, 50},         {51, 51},    {32000, 32000}, {32001, 32000},
                           {-5, 50},      {1e12f, 32000},   {0, 50},     {99.6f, 100},
                           {std::numeric_limits<float>::quiet_NaN(), 50}, {std::numeric_limits<float>::infinity(), 50}};
    CPV4XYMeasure entry;
    ASSERT_EQ(entry.Setup(NewPaintingSetup(800, 600), nullptr), kErrNone);
    for (const SCase& c : cases) {
        entry.EnterWidth(c.value);
        entry.EnterHeight(c.value);
        EXPECT_EQ(entry.Width(), c.pixels) << c.value;
        EXPECT_EQ(entry.Height(), c.pixels) << c.value;
    }
}

TEST(XYMeasureTest, StartingSizeIsClampedToo) {
    CPV4XYMeasure entry;
    ASSERT_EQ(entry.Setup(NewPaintingSetup(10, 40000), nullptr), kErrNone);
    EXPECT_EQ(entry.Width(), 50);
    EXPECT_EQ(entry.Height(), 32000);
    entry.SetPixelSize(1234, 20);
    EXPECT_EQ(entry.Width(), 1234);
    EXPECT_EQ(entry.Height(), 50);
}

TEST(XYMeasureTest, LimitsThatHoldNoSizeAreRefused) {
    CPV4XYMeasure entry;
    CPV4XYMeasureSetup setup = NewPaintingSetup(100, 100);
    setup.m_nMinWidth = 0;
    EXPECT_EQ(entry.Setup(setup, nullptr), kErrBadParam);
    // The record is built anew so that the crossed limits, 40000 to 32000, are the sole reason for
    // the second refusal.
    setup = NewPaintingSetup(100, 100);
    setup.m_nMinHeight = 40000;
    EXPECT_EQ(entry.Setup(setup, nullptr), kErrBadParam);
}

TEST(XYMeasureTest, OtherUnitsAreMeasuredAtTheResolution) {
    struct SCase {
        int32_t units;
        float value;
        int32_t pixels;
    };
    // At 300 pixels per inch: 2 inches, 25.4 mm and 2.54 cm are 600 and 300 pixels.
    const SCase cases[] = {{CPV4XYMeasure::kInches, 2.0f, 600},
                           {CPV4XYMeasure::kMillimetres, 25.4f, 300},
                           {CPV4XYMeasure::kCentimetres, 2.54f, 300},
                           {CPV4XYMeasure::kInches, 0.01f, 50},
                           {CPV4XYMeasure::kInches, 200.0f, 32000}};
    // The last two rows cross the limits after conversion: 0.01 inch is 3 pixels and becomes 50,
    // 200 inches are 60000 and become 32000. The clamp works on pixels, not on the typed number.
    for (const SCase& c : cases) {
        CPV4XYMeasure entry;
        ASSERT_EQ(entry.Setup(NewPaintingSetup(800, 600), nullptr), kErrNone);
        ASSERT_EQ(entry.SetUnits(c.units), kErrNone);
        entry.EnterWidth(c.value);
        EXPECT_EQ(entry.Width(), c.pixels) << c.units << " " << c.value;
    }
}

TEST(XYMeasureTest, SizeShowsInTheCurrentUnits) {
    CPV4XYMeasure entry;
    ASSERT_EQ(entry.Setup(NewPaintingSetup(600, 300), nullptr), kErrNone);
    ASSERT_EQ(entry.SetUnits(CPV4XYMeasure::kInches), kErrNone);
    EXPECT_FLOAT_EQ(entry.WidthInUnits(), 2.0f);
    ASSERT_EQ(entry.SetUnits(CPV4XYMeasure::kMillimetres), kErrNone);
    EXPECT_FLOAT_EQ(entry.HeightInUnits(), 25.4f);
}

TEST(XYMeasureTest, UnitsNeedAResolution) {
    CPV4XYMeasureSetup setup = NewPaintingSetup(800, 600);
    setup.m_rResolution = -1.0f;
    setup.m_nUnits = CPV4XYMeasure::kInches;
    CPV4XYMeasure entry;
    ASSERT_EQ(entry.Setup(setup, nullptr), kErrNone);
    // Without a resolution inches cannot be measured: the size shows in pixels.
    EXPECT_EQ(entry.Units(), CPV4XYMeasure::kPixels);
    EXPECT_EQ(entry.SetUnits(CPV4XYMeasure::kCentimetres), kErrBadParam);
    EXPECT_EQ(entry.SetUnits(7), kErrBadParam);
    // SetResolution refuses 5 and NaN, where TypeResolution moves 5 to 10 and ignores NaN.
    EXPECT_EQ(entry.SetResolution(5.0f), kErrOutOfRange);
    EXPECT_EQ(entry.SetResolution(std::nanf("")), kErrOutOfRange);
    ASSERT_EQ(entry.SetResolution(72.0f), kErrNone);
    EXPECT_EQ(entry.SetUnits(CPV4XYMeasure::kCentimetres), kErrNone);
    EXPECT_EQ(entry.Width(), 800);
}

TEST(XYMeasureTest, TraceButtonSizesToTheOwnersTracingImage) {
    TraceOwner owner;
    CPV4XYMeasure entry;
    ASSERT_EQ(entry.Setup(NewPaintingSetup(800, 600), &owner), kErrNone);
    // Off until the owner has an image.
    EXPECT_EQ(entry.SizeToTracingImage(), kErrHandled);
    entry.SetTraceButtonActive(1, 0);
    // 640 is taken as it is and 40000 is cut to 32000, so the image's proportions are not kept.
    ASSERT_EQ(entry.SizeToTracingImage(), kErrNone);
    EXPECT_EQ(entry.Width(), 640);
    EXPECT_EQ(entry.Height(), 32000);
    // The owner is asked anew at the press: the button was switched on, yet without an image the
    // call returns kErrHandled and the size stays.
    owner.m_fHas = 0;
    entry.SetPixelSize(100, 100);
    EXPECT_EQ(entry.SizeToTracingImage(), kErrHandled);
    EXPECT_EQ(entry.Width(), 100);
}

// In a unit the size on paper stays when the resolution changes (the pixels
// follow, within the limits); in pixels the pixels stay.
TEST(XYMeasureTest, ANewResolutionKeepsThePaperSizeInAUnit) {
    CPV4XYMeasure entry;
    ASSERT_EQ(entry.Setup(NewPaintingSetup(300, 300), nullptr), kErrNone);
    ASSERT_EQ(entry.SetResolution(300.0f), kErrNone);
    EXPECT_EQ(entry.Width(), 300);
    ASSERT_EQ(entry.SetUnits(CPV4XYMeasure::kCentimetres), kErrNone);
    // 300 pixels at 300 per inch are 2.54 cm. At 150 per inch the same length takes 150 pixels,
    // and at 10 it would take 10, which the minimum raises to 50.
    ASSERT_EQ(entry.SetResolution(150.0f), kErrNone);
    EXPECT_EQ(entry.Width(), 150);
    EXPECT_FLOAT_EQ(entry.WidthInUnits(), 2.54f);
    ASSERT_EQ(entry.SetResolution(10.0f), kErrNone);
    EXPECT_EQ(entry.Width(), 50);
}

// The aspect lock keeps the reference size's ratio, not the current one;
// without a reference on both sides it cannot be switched on.
TEST(XYMeasureTest, TheAspectLockKeepsTheReferenceRatio) {
    CPV4XYMeasureSetup setup = NewPaintingSetup(800, 600);
    setup.m_anOptions[CPV4XYMeasure::kOptAspectLock] = 1;
    CPV4XYMeasure entry;
    ASSERT_EQ(entry.Setup(setup, nullptr), kErrNone);
    ASSERT_EQ(entry.AspectLock(), 1);
    // The setup names no reference, so the starting 800 by 600 serves as one. Unlocking for one
    // entry makes the shown ratio 800 to 100; under the lock 400 then gives 300 by the reference,
    // where the shown ratio would give 50.
    entry.SetAspectLock(0);
    entry.EnterHeight(100);
    entry.SetAspectLock(1);
    entry.EnterWidth(400);
    EXPECT_EQ(entry.Height(), 300) << "400 · 600 / 800, whatever the ratio shown";
    // 30000 · 800 / 600 is 40000, so the width stops at 32000 and the reference ratio is given up.
    entry.EnterHeight(30000);
    EXPECT_EQ(entry.Width(), 32000) << "the following side stays within its limits";

    setup.m_anOptions[CPV4XYMeasure::kOptSizeMode] = 0;
    ASSERT_EQ(entry.Setup(setup, nullptr), kErrNone);
    EXPECT_EQ(entry.AspectLock(), 0) << "positions are never locked";
}

// Percentages: at least 1, limited by the typed side's maximum only, the
// other side following under the lock; the same value again changes nothing.
TEST(XYMeasureTest, PercentagesOfTheReferenceSize) {
    struct SCase {
        const char* name;
        int lock;
        float percent;
        int width;
        int32_t expectWidth, expectHeight;
    };
    // The percentage itself is rounded: 12.6 becomes 13, and 13 % of 800 is 104, where 12.6 %
    // would give 101. 0.2 becomes 1 %, or 8 pixels, which the minimum raises to 50. 10000 % is cut
    // to 32000 on the typed side, and under the lock the height follows with 32000 · 600 / 800 =
    // 24000.
    const SCase cases[] = {
        {"half the width", 0, 50, 1, 400, 600},
        {"half the height under the lock", 1, 50, 0, 400, 300},
        {"below 1 % is 1 %", 0, 0.2f, 1, 50, 600},
        {"rounded", 0, 12.6f, 1, 104, 600},
        {"no more than the maximum", 0, 10000, 1, 32000, 600},
        {"the maximum of the typed side", 1, 10000, 1, 32000, 24000},
        {"the same percentage changes nothing", 1, 100, 1, 800, 600},
        {"no number changes nothing", 1, std::nanf(""), 1, 800, 600},
    };
    for (const SCase& c : cases) {
        CPV4XYMeasureSetup setup = NewPaintingSetup(800, 600);
        setup.m_anOptions[CPV4XYMeasure::kOptAspectLock] = c.lock;
        CPV4XYMeasure entry;
        ASSERT_EQ(entry.Setup(setup, nullptr), kErrNone);
        entry.EnterPercent(c.percent, c.width);
        EXPECT_EQ(entry.Width(), c.expectWidth) << c.name;
        EXPECT_EQ(entry.Height(), c.expectHeight) << c.name;
    }
    CPV4XYMeasureSetup setup = NewPaintingSetup(800, 600);
    // A start of 800 against a reference of 400 reads 200 %. The reference height is left unset,
    // so the starting 600 stands in for it and reads 100 %.
    setup.m_nReferenceWidth = 400;
    CPV4XYMeasure entry;
    ASSERT_EQ(entry.Setup(setup, nullptr), kErrNone);
    EXPECT_EQ(entry.WidthPercent(), 200);
    EXPECT_EQ(entry.HeightPercent(), 100);
}

// A typed resolution is held to 10..6000; in a unit the size on paper stays.
TEST(XYMeasureTest, TypedResolutionsAreHeldToTheirRange) {
    struct SCase {
        float typed, taken;
        int32_t width;
    };
    // The entry is 1 inch wide, so its pixels equal the resolution taken: 7000 is held to 6000 and
    // gives 6000. 5 is held to 10, whose 10 pixels the minimum raises to 50. NaN is ignored and
    // 300 stays.
    const SCase cases[] = {{5, 10, 50}, {7000, 6000, 6000}, {150, 150, 150}, {std::nanf(""), 300, 300}};
    for (const SCase& c : cases) {
        CPV4XYMeasure entry;
        ASSERT_EQ(entry.Setup(NewPaintingSetup(300, 300), nullptr), kErrNone);
        // In pixels the width would stay 300 whatever is typed, so a unit has to be chosen first.
        ASSERT_EQ(entry.SetUnits(CPV4XYMeasure::kInches), kErrNone);
        EXPECT_EQ(entry.TypeResolution(c.typed), c.taken) << c.typed;
        EXPECT_EQ(entry.Width(), c.width) << c.typed;
    }
}
