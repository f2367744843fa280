/*
 * Works out how many pages a scaled picture needs and where its corner lies on each of them.
 * ComputePrintLayout fills the layout that PictureOrigin later divides by, so PagesFor keeps
 * columns and rows at 1 or more.
 */
#include "platform/PlatformPrint.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Pages of the size that an extent needs; a rounding error of the scale
// never adds an almost empty page.
int PagesFor(double extent, double page)
{
    if (!(page > 0) || !(extent > 0))
        return 1;
    const double pages = std::ceil(extent / page - 1e-9);
    // The cap comes before the conversion, since a double beyond the range of int has no defined
    // result.
    return pages < 1 ? 1 : pages > 1e6 ? 1000000 : int(pages);
}

} // namespace

PrintLayout ComputePrintLayout(const PrintPicture& picture, const PrintPlacement& placement, double pageWidth,
                               double pageHeight)
{
    PrintLayout layout;
    layout.pictureWidth = std::max(picture.width, 0) * placement.scale;
    layout.pictureHeight = std::max(picture.height, 0) * placement.scale;
    layout.pageWidth = pageWidth;
    layout.pageHeight = pageHeight;
    layout.columns = PagesFor(layout.pictureWidth, pageWidth);
    layout.rows = PagesFor(layout.pictureHeight, pageHeight);
    layout.centred = placement.centreHorizontally && layout.columns == 1;
    return layout;
}

void PrintLayout::PictureOrigin(int page, double& x, double& y) const
{
    const int column = page % columns, row = page / columns;
    // Later columns slide the picture left: on pages 500 points wide, column 2 puts its corner at
    // x = -1000.
    x = centred ? (pageWidth - pictureWidth) / 2 : -column * pageWidth;
    y = -row * pageHeight;
}

} // namespace platform
