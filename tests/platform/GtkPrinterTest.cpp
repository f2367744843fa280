// Printing exported to a PDF document through the desktop's print
// operation: no print panel and no display are needed.
#include "PdfPages.h"
#include "platform/PlatformPrint.h"
#include "platform/gtk/GtkPrinter.h"
#include "support/ScratchFolder.h"
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A file that can't be opened reads as an empty string, for which PagesOf leaves count and size at
// zero, so a missing export shows up as a failed comparison.
SPdfPages ReadPages(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return PagesOf(std::string((std::istreambuf_iterator<char>(in)), {}));
}

// The printable area of the default page in an orientation, points.
void PrintableArea(bool landscape, double& width, double& height) {
    // The default paper depends on the locale, so the area is asked of GTK and not written down as
    // numbers. The page width and height leave out the margins and already follow the orientation.
    GtkPageSetup* setup = gtk_page_setup_new();
    gtk_page_setup_set_orientation(setup, landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
    width = gtk_page_setup_get_page_width(setup, GTK_UNIT_POINTS);
    height = gtk_page_setup_get_page_height(setup, GTK_UNIT_POINTS);
    g_object_unref(setup);
}

// Each picture is printed to a file, then the PDF is checked against the layout computed
// separately for the same picture, placement and printable area.
TEST(GtkPrinterTest, TheExportedDocumentHasTheOrientationAndThePagesOfTheScale) {
    struct SCase {
        int width, height;
        double dpi;
        bool landscape;
    };
    // The scale is 72 / dpi points a pixel: 3000 x 2000 at 300 dpi is 0.24, which makes 720 x 480
    // points, while 300 x 200 at 10 dpi is 7.2, which makes 2160 x 1440 points.
    const SCase cases[] = {
        {3000, 2000, 300, true},
        {2000, 3000, 300, false},
        {3000, 2000, 72, true},
        {300, 200, 10, true},
    };
    ScratchFolder folder;
    platform::GtkPrinter printer;
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.dpi);
        // The picture only points at these pixels, so the vector has to outlive the call to Print.
        std::vector<uint32_t> pixels(size_t(c.width) * size_t(c.height), 0x80FF2010u);
        platform::PrintPicture picture;
        picture.pixels = reinterpret_cast<const uint8_t*>(pixels.data());
        picture.width = c.width;
        picture.height = c.height;
        picture.rowBytes = c.width * 4;
        platform::PrintPlacement placement;
        placement.landscape = c.landscape;
        placement.scale = 72.0 / c.dpi;
        // Every round writes to the same path, so after the loop the file holds the last case; a
        // case moved to the end must need several pages too.
        placement.exportPath = folder / "print.pdf";
        // A failed print ends the test here, as the file of the round before would otherwise be
        // read in its place.
        ASSERT_EQ(printer.Print(picture, placement), platform::PlatformPrinter::EResult::kPrinted);

        const SPdfPages pages = ReadPages(placement.exportPath);
        EXPECT_EQ(pages.width > pages.height, c.landscape);
        double across = 0, down = 0;
        PrintableArea(c.landscape, across, down);
        EXPECT_EQ(pages.count, platform::ComputePrintLayout(picture, placement, across, down).PageCount());
    }
    // The last picture, at 10 dpi, needs several pages.
    EXPECT_GT(ReadPages(folder / "print.pdf").count, 1);
}

// Three pictures are refused in turn: one without pixels, one whose rows are shorter than its ten
// grey pixels, and one with a scale of zero. The row length is put right before the last call, so
// that only the scale is wrong there.
TEST(GtkPrinterTest, APictureWithoutPixelsFails) {
    platform::GtkPrinter printer;
    platform::PrintPicture picture;
    picture.width = 10;
    picture.height = 10;
    platform::PrintPlacement placement;
    EXPECT_EQ(printer.Print(picture, placement), platform::PlatformPrinter::EResult::kFailed);
    std::vector<uint8_t> grey(10 * 10);
    picture.pixels = grey.data();
    picture.grey = true;
    picture.rowBytes = 5; // shorter than a row
    EXPECT_EQ(printer.Print(picture, placement), platform::PlatformPrinter::EResult::kFailed);
    placement.scale = 0;
    picture.rowBytes = 10;
    EXPECT_EQ(printer.Print(picture, placement), platform::PlatformPrinter::EResult::kFailed);
}

} // namespace
