#pragma once
#include "platform/PlatformPrint.h"
#include <vector>

namespace platform {

// Printing without a desktop: each print is laid out on the paper below and
// recorded with what it was asked, then answered as the test set (printed
// when nothing was set). No pixels are kept.
class HeadlessPrinter : public PlatformPrinter {
public:
    // The printable area of a portrait sheet, in points (A4 without margins);
    // a landscape print turns it.
    static constexpr double kPaperWidth = 595.0, kPaperHeight = 842.0;

    struct Printed {
        int width = 0, height = 0;
        bool grey = false;
        PrintPlacement placement;
        PrintLayout layout;
        // The first pixel as handed in, for tests of what reached the printer.
        uint32_t firstPixel = 0;
    };
    EResult Print(const PrintPicture& picture, const PrintPlacement& placement) override;
    EResult PageSetup() override;

    const std::vector<Printed>& Prints() const { return m_aPrints; }
    int PageSetups() const { return m_nPageSetups; }
    void SetAnswer(EResult answer) { m_eAnswer = answer; }

private:
    std::vector<Printed> m_aPrints;
    int m_nPageSetups = 0;
    EResult m_eAnswer = EResult::kPrinted;
};

} // namespace platform
