/*
 * Checks how a scaled picture is divided over printed pages, using only sizes and no printer.
 * Small helpers build a picture and a placement, ComputePrintLayout turns them and a printable
 * area in points into a grid of pages, and PictureOrigin then says where the picture's corner lies
 * on a given page.
 */
#include "platform/PlatformPrint.h"
#include <gtest/gtest.h>

namespace {

using platform::ComputePrintLayout;
using platform::PrintPicture;
using platform::PrintPlacement;

// The pixels are left unset, as the layout needs only the size.
PrintPicture Picture(int width, int height) {
    PrintPicture picture;
    picture.width = width;
    picture.height = height;
    picture.rowBytes = width * 4;
    return picture;
}

PrintPlacement Placement(double scale, bool centre = true) {
    PrintPlacement placement;
    placement.scale = scale;
    placement.centreHorizontally = centre;
    return placement;
}

// Each direction is divided by the page and rounded up, with one page at least: 3000 / 500 gives 6
// columns and 2000 / 700 gives 3 rows. Only the number of columns decides centring, so a picture
// that is too high is still centred.
TEST(PrintLayoutTest, PagesCoverThePictureAtItsScale) {
    struct SCase {
        const char* what;
        int width, height;
        double scale;
        int columns, rows;
        bool centred;
    };
    // A printable area of 500 x 700 points.
    const SCase cases[] = {
        {"fits", 400, 300, 1.0, 1, 1, true},
        {"exactly the page", 500, 700, 1.0, 1, 1, true},
        {"one point too wide", 501, 700, 1.0, 2, 1, false},
        {"one point too high", 500, 701, 1.0, 1, 2, true},
        {"large at 72 dpi", 3000, 2000, 1.0, 6, 3, false},
        {"an empty picture still prints one page", 0, 0, 1.0, 1, 1, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto layout = ComputePrintLayout(Picture(c.width, c.height), Placement(c.scale), 500, 700);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.PageCount(), c.columns * c.rows);
        EXPECT_EQ(layout.centred, c.centred);
    }
    // 77 pixels at 72 / 11 come to a hair over 504 points: still one page.
    ASSERT_GT(77 * (72.0 / 11), 504.0);
    // Plain rounding up would give a second, empty column here for a mere floating-point
    // remainder.
    EXPECT_EQ(ComputePrintLayout(Picture(77, 10), Placement(72.0 / 11), 504, 700).columns, 1);
}

// A width of 100 at scale 2 takes 200 points, which leaves (500 - 200) / 2 = 150 on the left;
// nothing is centred vertically.
TEST(PrintLayoutTest, EachPageShowsItsPartOfThePicture) {
    const auto centred = ComputePrintLayout(Picture(100, 50), Placement(2.0), 500, 700);
    double x = 0, y = 0;
    centred.PictureOrigin(0, x, y);
    EXPECT_EQ(x, 150.0);
    EXPECT_EQ(y, 0.0);

    const auto left = ComputePrintLayout(Picture(100, 50), Placement(2.0, false), 500, 700);
    left.PictureOrigin(0, x, y);
    EXPECT_EQ(x, 0.0);

    const auto tiled = ComputePrintLayout(Picture(1200, 1500), Placement(1.0), 500, 700);
    ASSERT_EQ(tiled.columns, 3);
    ASSERT_EQ(tiled.rows, 3);
    // Pages are numbered along the rows from 0, so 7 = 2 x 3 + 1, and the picture is shifted back
    // by 1 x 500 and 2 x 700 points.
    tiled.PictureOrigin(7, x, y); // row 2, column 1
    EXPECT_EQ(x, -500.0);
    EXPECT_EQ(y, -1400.0);
}

} // namespace
