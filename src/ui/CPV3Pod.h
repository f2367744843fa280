#pragma once
#include "base/CPixel.h"
#include "ui/CPV3PushButton.h"
#include <cstdint>

class CCoWidget;
class CImWidget;
class CTxWidget;

// A pod: a small push button on an edge of the canvas that stands for a
// panel or a tool. Its owner is the pod manager, which hears its presses.
// The caption is the string whose id is the pod widget's resource id (child
// 109013), the icon the image of the set-up value (child 109012). The kinds
// below add a live read-out and refresh it when the pod manager passes on
// what changed; -1 stands for the current value read from the backbone.
class CPV3Pod : public CPV3PushButton {
public:
    static constexpr uint32_t kIconChild = 109012, kCaptionChild = 109013;
    // The caption is fitted from this size down to the smallest.
    static constexpr float kCaptionPoints = 13.0f, kSmallestCaptionPoints = 10.0f;
    // Icons and read-outs are centred on this line of the pod.
    static constexpr int kMiddleLine = 17;

    CPV3Pod();
    int LocalSetup(int64_t icon) override;
    // Run at the end of the set-up with the set-up value.
    virtual int LocalPodSetup(int64_t) { return 0; }
    // The pod manager hides (1) or shows (0) the pod because of its panel.
    virtual int VisibilityChanging(int) { return 0; }

private:
    void SetupCaption();
    void SetupPodIcon(int64_t icon);
};

// The tool pod: the current tool's picture and its size in percent.
class CPV3ToolPod : public CPV3Pod {
public:
    static constexpr uint32_t kPictureChild = 109029, kSizeChild = 109028;
    // Backbone data: the current tool's type, whether it has a size, its size.
    static constexpr int kDataToolType = int(0xFF00003B), kDataHasSize = int(0xFF001116),
                         kDataToolSize = int(0xFF00002A);

    int LocalPodSetup(int64_t) override;
    // The picture of the tool command (-1: the current tool's); 6 for a
    // command without a picture (Rotate, Scale, non-tools).
    int UpdateToolImage(int64_t command, int redraw);
    // The size label (-1: read the size).
    int UpdateToolSize(float size, int redraw);
    // The picture's resource id for the tool command, -1 for none.
    static int32_t ImageForToolCommand(int64_t command);
    // The image that stands for a command in the panes: the command table's
    // image, or else the pod's picture of its tool; -1 or 0 for none.
    static int32_t PictureForCommand(uint32_t command);
    // size × 100 rounded half away from zero, at least 1, and "%".
    static gCString SizeText(float size);
    // Whether the current tool has a size (1 when the backbone does not say).
    static int ToolHasSize();
    CTxWidget* Readout() const { return m_pReadout; }

private:
    CTxWidget* m_pReadout = nullptr;
};

// The colour pod: a swatch of the current colour.
class CPV3ColourPod : public CPV3Pod {
public:
    static constexpr uint32_t kSwatchChild = 109038, kTraceMarkChild = 109039;
    static constexpr int kDataCurrentPixel = int(0xFF001196), kDataTraceImage = int(0xFF000030);

    int LocalPodSetup(int64_t) override;
    // The swatch takes the colour (-1: the current colour).
    int UpdateColour(int64_t colour, int redraw);
    // The tracing mark shows while the mode is on and a tracing image is loaded.
    int UpdateControlsForTraceMode(int mode, int redraw);
    CCoWidget* Readout() const { return m_pReadout; }

private:
    CCoWidget* m_pReadout = nullptr;
};

// The glass pod: the water the brush is cleaned in, clouded by each stroke.
class CPV3GlassPod : public CPV3Pod {
public:
    static constexpr uint32_t kWaterChild = 109047;
    static constexpr uint32_t kClearWater = 0xFFFFFFFFu;
    // Each stroke moves the water this far (of 256) toward its colour.
    static constexpr int kCloudStep = 80;

    int LocalPodSetup(int64_t) override;
    // A colour with alpha 0 is the current colour; exact takes it as it is,
    // otherwise the water moves toward it by kCloudStep / 256.
    int UpdateTint(CPixel colour, int redraw, int exact);
    // The tint that a present water colour takes on from a colour.
    static CPixel Clouded(CPixel present, CPixel colour);
    CCoWidget* Readout() const { return m_pReadout; }

private:
    CCoWidget* m_pReadout = nullptr;
};
