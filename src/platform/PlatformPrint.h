#pragma once
#include <cstdint>
#include <string>

namespace platform {

// A picture to print: 32-bit pixels 0xAARRGGBB with straight alpha, or
// 8-bit grey values without alpha, rowBytes apart. The printer reads them
// while Print runs and keeps nothing.
struct PrintPicture {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    bool grey = false;
};

// How the picture lies on the paper: its orientation, the factor from
// pixels to points and whether it is centred across the page.
struct PrintPlacement {
    bool landscape = false;
    double scale = 1.0;
    bool centreHorizontally = true;
    // Where a document export is written (a PDF) instead of asking the
    // desktop's print panel; empty for an ordinary print.
    std::string exportPath;
};

// The pages a picture needs at a placement on paper of a printable size
// (points): as many columns and rows of pages as its scaled size needs, and
// where the picture's corner lies on each page.
struct PrintLayout {
    int columns = 1;
    int rows = 1;
    double pictureWidth = 0;  // points
    double pictureHeight = 0; // points
    double pageWidth = 0;     // the printable area, points
    double pageHeight = 0;
    bool centred = false;     // one column, centred across the page
    int PageCount() const { return columns * rows; }
    // The picture's top-left corner on page n (row by row), in points from
    // the printable area's corner.
    void PictureOrigin(int page, double& x, double& y) const;
};
PrintLayout ComputePrintLayout(const PrintPicture& picture, const PrintPlacement& placement, double pageWidth,
                               double pageHeight);

// The desktop's printing, as the backend hands it out (PlatformBackend::Printer).
class PlatformPrinter {
public:
    enum class EResult { kPrinted, kCancelled, kFailed };
    virtual ~PlatformPrinter() = default;
    // Modal: shows the print panel (or writes the export) and returns when done.
    virtual EResult Print(const PrintPicture& picture, const PrintPlacement& placement) = 0;
    // Modal: the desktop's page set-up, kept for the prints that follow.
    virtual EResult PageSetup() = 0;
};

} // namespace platform
