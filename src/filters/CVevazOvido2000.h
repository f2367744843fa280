#pragma once
#include "base/gCFRef.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>
#include <memory>

class CBackdrop;
class CCanvas;
class CImage;
class CShinyWidget;
class CSimpleAutoPainter;
class CWidget;
struct CPixel;

// The auto-painter's control panel: it owns a simple auto-painter, lets the
// user choose an image file and paint it onto the active canvas with the
// settings of its controls, cancel the painting, and edit the painter's
// variation weights on tabs. Its controls are built from plain widgets
// (lit buttons and knobs, sliders with a read-out, yes/no switches) found
// by id under the panel's root. No command of the program opens it.
class CVevazOvido2000 : public gCCmdTarget {
public:
    // The settings' controls.
    enum EControl : uint32_t {
        kStepScaleX = 0x736b7873u, kStepScaleY = 0x736b7973u, kStrokeLength = 0x736b6c6eu,
        kStrokeWidth = 0x736b7764u, kStrokeDirection = 0x736b6472u, kStrokeCurve = 0x736b6376u,
        kHueTolerance = 0x736b7468u, kLightnessTolerance = 0x736b746cu, kSaturationTolerance = 0x736b7473u,
        kRandomPlacement = 0x736b726eu, kClis = 0x636c6973u, kHueFactor = 0x636c6875u,
        kLightnessFactor = 0x636c6c6du, kSaturationFactor = 0x636c7374u,
    };
    // Buttons, tabs, pages and the weight sliders.
    static constexpr uint32_t kPaintButton = 0x73694f4bu, kCancelButton = 0x73694e4fu;
    static constexpr uint32_t kTabStrip = 0x54414253u, kFirstTab = 0x74616230u, kTabLabel = 0x74657874u,
                              kTabDivider = 0x64697664u;
    static constexpr uint32_t kBasicPage = 0x42415343u, kWeightsPage = 0x56415220u, kColourPage = 0x434f4c52u;
    static constexpr uint32_t kFirstWeight = 0x76617230u;
    static constexpr int32_t kWeights = 8, kTabs = 6;
    // A control's parts.
    static constexpr uint32_t kReadout = 0x7478766cu, kChannel = 0x6368616eu, kKnob = 0x6b6e6f62u;
    static constexpr uint32_t kYes = 0x20796573u, kNo = 0x20206e6fu;
    // The shiny widgets' type, and a slider's stored scale.
    static constexpr uint32_t kShinyType = 0x73797767u;
    static constexpr double kSliderScale = 2097151.0;
    // Backbone data: the active canvas; the file location of imported images.
    static constexpr int kDataActiveCanvas = int(0xFF00114Cu);
    static constexpr int32_t kImportLocation = int32_t(0xFF00410Cu);

    CVevazOvido2000();
    ~CVevazOvido2000() override;

    int AutoPaint(CCanvas* canvas, CImage* image);
    // Keeps a painting going; the owner calls it on every heartbeat.
    int Heartbeat();
    // Builds the panel on the backdrop: its root with the tab strip, the
    // three pages with their controls and the two buttons.
    int CreateTestUI(CBackdrop* backdrop);
    // Paints the image onto the active canvas with the controls' settings.
    int PaintImage(CImage* image);
    int SelectTab(int index);
    static int TabClickProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);

    // --- The controls ---
    int SetupShiny(CShinyWidget* button, const gCRect& rect, float radius, float depth, uint32_t id,
                   const gCString& label, int32_t fontHeight, CPixel colour);
    static int MakeShineImage(CImage* image, float radius, CPixel fill, CPixel vein, uint32_t corners, gCPoint origin);
    static int ShinyButtonDown(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    int SetupSlider(CWidget* parent, const gCRect& rect, const gCString& label, uint32_t id, float initial,
                    int32_t bipolar);
    static int SliderProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    int SetSliderVal(uint32_t id, float value);
    float GetSliderVal(uint32_t id) const;
    int SetupCheckbox(CWidget* parent, const gCRect& rect, const gCString& label, uint32_t id, int32_t initial);
    static int CheckboxButtonDown(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    int SetCheckboxVal(uint32_t id, int32_t state);
    int GetCheckboxVal(uint32_t id) const;
    static int DragProc(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);

    CSimpleAutoPainter* Painter() const { return m_pPainter.get(); }
    CWidget* Root() const { return m_pRoot; }
    const CImage* SourceImage() const { return m_pSourceImage.get(); }
    // The button's action by its id: 0 also when it stops early.
    int ButtonAction(uint32_t id);

private:
    // The painter, made on first use: null when memory runs out.
    CSimpleAutoPainter* MakePainter();
    // 'siOK': the image chosen in the open dialog, painted.
    int ChooseAndPaint();
    CWidget* Find(uint32_t id) const;
    int BuildPages(CWidget& root);

    std::unique_ptr<CSimpleAutoPainter> m_pPainter;
    gCFRef m_refImage;
    CWidget* m_pRoot = nullptr; // the backdrop owns it
    std::unique_ptr<CImage> m_pSourceImage;
};
