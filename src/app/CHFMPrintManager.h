#pragma once
#include "base/gCString.h"
#include "framework/gCCmdTarget.h"
#include "platform/PlatformPrint.h"
#include <cstdint>

class CImageBase;

// Prints the flattened painting through the desktop's print panel and shows
// its page set-up. The picture is printed at the painting's resolution
// (72 / resolution points a pixel), turned to landscape when it is wider
// than tall, centred across the page and spread over as many pages as it needs.
class CHFMPrintManager : public gCCmdTarget {
public:
    // The resolutions a print accepts; others are brought into this range.
    static constexpr float kMinResolution = 10.0f, kMaxResolution = 3000.0f;

    CHFMPrintManager() = default;
    ~CHFMPrintManager() override = default;

    int Initialise() { return kErrNone; }
    // Prints the image (32-bit straight-alpha colour or 8-bit grey); the name
    // and the flag are not used. kErrNone when printed or cancelled by the
    // user, kErrOutOfMemory when the image's pixels cannot be reached,
    // kErrBadParam for an image of another depth, kErrCreateObject when the
    // desktop's printing failed.
    int Print(const gCString& name, CImageBase* image, int flag);
    // The desktop's page set-up, modal; kErrNone, or kErrCreateObject when it failed.
    int SetPrintSettings();

    // Dots per inch of the next print, limited to kMinResolution..kMaxResolution
    // (NaN gives the default).
    void SetPrintResolution(float dpi);
    float PrintResolution() const { return m_rPrintResolution; }
    // How an image of that size lies on the paper at the print resolution.
    platform::PrintPlacement PlacementFor(int32_t width, int32_t height) const;

private:
    float m_rPrintResolution = 75.0f;
};
