/*
 * Records each print job with its computed layout and returns the preset answer.
 */
#include "platform/headless/HeadlessPrinter.h"
#include <cstring>

namespace platform {

PlatformPrinter::EResult HeadlessPrinter::Print(const PrintPicture& picture, const PrintPlacement& placement)
{
    Printed printed;
    printed.width = picture.width;
    printed.height = picture.height;
    printed.grey = picture.grey;
    printed.placement = placement;
    // Landscape swaps the sides: 842 points across and 595 down.
    const double across = placement.landscape ? kPaperHeight : kPaperWidth;
    const double down = placement.landscape ? kPaperWidth : kPaperHeight;
    printed.layout = ComputePrintLayout(picture, placement, across, down);
    // A grey pixel fills one byte of firstPixel, a colour pixel all four; without pixels it stays
    // 0.
    if (picture.pixels && picture.width > 0 && picture.height > 0)
        std::memcpy(&printed.firstPixel, picture.pixels, picture.grey ? 1 : 4);
    m_aPrints.push_back(printed);
    return m_eAnswer;
}

PlatformPrinter::EResult HeadlessPrinter::PageSetup()
{
    ++m_nPageSetups;
    // Any answer except kFailed becomes kPrinted here.
    return m_eAnswer == EResult::kFailed ? EResult::kFailed : EResult::kPrinted;
}

} // namespace platform
