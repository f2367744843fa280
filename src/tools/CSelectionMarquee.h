#pragma once
#include "canvas/CSelectionMarqueeHost.h"

// The canvas's selection messages, marquee and overlay, served by
// CSelectionUtils for the canvas of the main window.
class CSelectionMarquee : public CSelectionMarqueeHost {
public:
    // The canvas ids this serves.
    static constexpr uint32_t kIdSelectAll = 0xFF00112Du;
    static constexpr uint32_t kIdDeselect = 0xFF00112Eu;
    static constexpr uint32_t kIdInvert = 0xFF00112Fu;
    static constexpr uint32_t kIdLayerAlpha = 0xFF001130u;
    static constexpr uint32_t kIdOverlayColour = 0xFF001131u; // uint32, 0xAARRGGBB
    static constexpr uint32_t kIdOverlayOpacity = 0xFF001132u; // float, 0..1

    // Installs the one marquee on every canvas.
    static void InstallLayer();

    int ProcessSelectionData(CCanvas& canvas, int id, const void* data, int64_t size, int set) override;
    int ViewChanged(CCanvas& canvas) override;
    int Heartbeat(CCanvas& canvas) override;
    int Render(CCanvas& canvas, const gCRect& area, CImage* image) override;
};
