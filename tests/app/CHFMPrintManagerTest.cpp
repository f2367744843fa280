#include "app/CHFMPrintManager.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <memory>

namespace {

using EResult = platform::PlatformPrinter::EResult;

class PrintManagerTest : public ::testing::Test {
protected:
    PrintManagerTest() {
        auto backend = std::make_unique<platform::HeadlessBackend>();
        m_pDesktop = backend.get();
        platform::PlatformBackend::Select(std::move(backend));
    }
    platform::HeadlessPrinter& Printer() { return m_pDesktop->Printer(); }

    platform::HeadlessBackend* m_pDesktop = nullptr;
    CHFMPrintManager m_cManager;
};

TEST_F(PrintManagerTest, OrientationFollowsTheShapeAndTheScaleTheResolution) {
    struct SCase {
        int32_t width, height;
        float dpi;
        bool landscape;
        double scale;
    };
    const SCase cases[] = {
        {3000, 2000, 300.0f, true, 0.24},
        {2000, 3000, 300.0f, false, 0.24},
        {2000, 2000, 300.0f, false, 0.24},
        {3000, 2000, 5.0f, true, 7.2},     // below the limit of 10
        {3000, 2000, 72.0f, true, 1.0},
        {10, 10, 5000.0f, false, 0.024},   // above the limit of 3000
        {10, 10, std::numeric_limits<float>::quiet_NaN(), false, 0.96},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.dpi);
        m_cManager.SetPrintResolution(c.dpi);
        const platform::PrintPlacement placement = m_cManager.PlacementFor(c.width, c.height);
        EXPECT_EQ(placement.landscape, c.landscape);
        EXPECT_NEAR(placement.scale, c.scale, 1e-6);
        EXPECT_TRUE(placement.centreHorizontally);
    }
}

TEST_F(PrintManagerTest, APrintReachesTheDesktopLaidOutOnItsPages) {
    CImage image;
    ASSERT_EQ(image.Create(300, 200), kErrNone);
    {
        CImNav nav(&image);
        nav.Fill(CPixel(0x80FF4020u));
    }
    struct SCase {
        float dpi;
        int columns, rows;
        bool centred;
    };
    // 300 x 200 pixels on a landscape sheet of 842 x 595 points.
    const SCase cases[] = {
        {300.0f, 1, 1, true},  // 72 x 48 points
        {72.0f, 1, 1, true},   // 300 x 200 points
        {25.0f, 2, 1, false},  // 864 x 576 points: one column too many
        {10.0f, 3, 3, false},  // 2160 x 1440 points
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.dpi);
        m_cManager.SetPrintResolution(c.dpi);
        ASSERT_EQ(m_cManager.Print(gCString(), &image, 1), kErrNone);
        const auto& printed = Printer().Prints().back();
        EXPECT_EQ(printed.width, 300);
        EXPECT_EQ(printed.height, 200);
        EXPECT_FALSE(printed.grey);
        EXPECT_TRUE(printed.placement.landscape);
        EXPECT_EQ(printed.firstPixel, 0x80FF4020u) << "straight alpha is handed over";
        EXPECT_EQ(printed.layout.columns, c.columns);
        EXPECT_EQ(printed.layout.rows, c.rows);
        EXPECT_EQ(printed.layout.centred, c.centred);
    }
    // The centred picture lies in the middle of the sheet's width; the
    // pages of a wide one show it column by column, row by row.
    m_cManager.SetPrintResolution(300.0f);
    ASSERT_EQ(m_cManager.Print(gCString(), &image, 1), kErrNone);
    double x = 0, y = 0;
    Printer().Prints().back().layout.PictureOrigin(0, x, y);
    EXPECT_NEAR(x, (842.0 - 72.0) / 2, 1e-9);
    EXPECT_EQ(y, 0.0);
    m_cManager.SetPrintResolution(10.0f);
    ASSERT_EQ(m_cManager.Print(gCString(), &image, 1), kErrNone);
    Printer().Prints().back().layout.PictureOrigin(5, x, y);
    EXPECT_EQ(x, -2 * 842.0);
    EXPECT_EQ(y, -595.0);
}

TEST_F(PrintManagerTest, AGreyImagePrintsAsGrey) {
    CImage8 image;
    ASSERT_EQ(image.Create(20, 40), kErrNone);
    ASSERT_EQ(m_cManager.Print(gCString(), &image, 1), kErrNone);
    ASSERT_EQ(Printer().Prints().size(), 1u);
    EXPECT_TRUE(Printer().Prints()[0].grey);
    EXPECT_FALSE(Printer().Prints()[0].placement.landscape);
}

TEST_F(PrintManagerTest, FailuresGiveErrorCodesAndACancelIsNone) {
    CImage empty;
    EXPECT_EQ(m_cManager.Print(gCString(), &empty, 1), kErrOutOfMemory);
    EXPECT_EQ(m_cManager.Print(gCString(), nullptr, 1), kErrOutOfMemory);
    EXPECT_TRUE(Printer().Prints().empty());

    CImage image;
    ASSERT_EQ(image.Create(4, 4), kErrNone);
    Printer().SetAnswer(EResult::kFailed);
    EXPECT_EQ(m_cManager.Print(gCString(), &image, 1), kErrCreateObject);
    EXPECT_EQ(m_cManager.SetPrintSettings(), kErrCreateObject);
    Printer().SetAnswer(EResult::kCancelled);
    EXPECT_EQ(m_cManager.Print(gCString(), &image, 1), kErrNone);
    EXPECT_EQ(m_cManager.SetPrintSettings(), kErrNone);
    EXPECT_EQ(Printer().PageSetups(), 2);
}

} // namespace
