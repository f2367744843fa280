#pragma once
#include "platform/PlatformPrint.h"
#include <gtk/gtk.h>

namespace platform {

// Printing through GtkPrintOperation: the picture becomes a premultiplied
// cairo surface drawn at the placement's scale onto as many pages as it
// needs. The page set-up and the print panel's settings are kept from one
// print to the next.
class GtkPrinter : public PlatformPrinter {
public:
    GtkPrinter() = default;
    ~GtkPrinter() override;
    GtkPrinter(const GtkPrinter&) = delete;
    GtkPrinter& operator=(const GtkPrinter&) = delete;

    EResult Print(const PrintPicture& picture, const PrintPlacement& placement) override;
    EResult PageSetup() override;

private:
    // The page set-up of the next print, turned to the orientation.
    GtkPageSetup* NewPageSetup(bool landscape) const;
    void KeepSettings(GtkPrintSettings* settings);

    GtkPageSetup* m_pPageSetup = nullptr;     // owned; null until set up
    GtkPrintSettings* m_pSettings = nullptr;  // owned; null until printed
};

} // namespace platform
