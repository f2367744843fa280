#pragma once
#include "app/CColourHi.h"
#include "ui/CDiamondPicker.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <vector>

class CImage;
class CImWidget;
class CPV4Slider;
class CPV4SliderCreator;
class CRoRectWidget;

// The precise colour picker: a modal dialog that edits one colour exactly,
// by numbers (hue, lightness and saturation as percentages, red, green and
// blue from 0 to 255) or by pointing into a two-dimensional colour field
// and a one-dimensional strip laid out by the picker type (or the tint and
// tone diamond), and by pressing anywhere in the program's window, which
// samples the colour shown there. A swatch shows the colour being edited
// and another the colour it started from (a click on it restores it).
// OK hands the colour to the target that opened the picker (kDataResult),
// or, without one, makes it the painting colour, opaque.
class CPV3PreciseColourPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 112181;
    enum EWidget : int32_t {
        kInitialSwatch = 112218,
        kStyledArea = 112219,
        kMainPicker = 140270,
        kVertPicker = 140271,
        kSwatch = 140272,
        kHueSlider = 140261,
        kLightnessSlider = 140262,
        kSaturationSlider = 140263,
        kRedSlider = 140264,
        kGreenSlider = 140265,
        kBlueSlider = 140266,
    };
    // The picker types: 0 to 5 field layouts, 6 the tint and tone diamond.
    static constexpr int32_t kTypeCount = 7, kDiamondType = 6, kDefaultType = 2;
    // The type menu (its items are the picker type commands).
    static constexpr uint32_t kTypeMenu = 100031;
    // The slider labels: hue, lightness, saturation, red, green, blue.
    static constexpr uint32_t kStrFirstSliderLabel = 3000000018u;
    // The sliders' rows, in interface units.
    static constexpr float kSliderWidth = 330, kRowHeight = 26, kRowGap = 4;
    enum EData : int {
        kDataResult = int(0xFF001170),        // to the target on OK: the address of the colour
        kDataDiamondPick = int(0xFF00116F),   // a pick of the diamond (value: a colour)
        kDataComplementary = int(0xFF001127), // the complementary colour mode changed (value)
        kDataMainColour = int(0xFF001192),    // the backbone's painting colour
        kDataColourRecord = int(0xFF001190),  // the backbone's colour record changed
    };

    CPV3PreciseColourPane();
    ~CPV3PreciseColourPane() override;

    // The edited colour takes all seven values; the field and strip follow
    // where they depend on it, then the indicators, swatch and sliders.
    int SetColour(const CColourHi::CColourPoint& colour, int redraw, void* = nullptr);
    // The layout of the field and strip (0..6): kErrBadParam for others; a
    // rendering failure's code before the type is recorded as the last used.
    int SetPickerType(int32_t type);
    int UpdateColourIndicators(int redraw);
    int RenderMainColourPicker(int redraw);
    int RenderVertColourPicker(int redraw);
    int PositionIndicators(int redraw);
    int ShowTypeMenu(CPV3Control* clicked);

    // The field of the type for the colour: row 0 at the top (v = 1), column
    // 0 at the left (u = 0). Each pixel keeps its alpha byte. 0, 5 when the
    // image cannot be locked.
    static int RenderField(CImage* image, int32_t type, const CColourHi::CColourPoint& colour);
    // The strip: along its width (horizontal) or up its height (vertical,
    // t = 1 at the top), every pixel across a step the colour of that step.
    static int RenderStrip(CImage* image, int32_t type, const CColourHi::CColourPoint& colour, int horizontal);
    // A press at (u, v) of the field (or t of the strip) as the colour it
    // picks, the channels the type does not drive kept.
    static void PickField(CColourHi::CColourPoint& colour, int32_t type, float u, float v);
    static void PickStrip(CColourHi::CColourPoint& colour, int32_t type, float t);
    // A sampled pixel applied: grey keeps the hue, black and white also the
    // saturation. False when the pixel is transparent or already the colour.
    static bool ApplySample(CColourHi::CColourPoint& colour, uint32_t pixel);
    // The field's x, y and the strip's channel values of the colour for the type.
    static void IndicatorValues(const CColourHi::CColourPoint& colour, int32_t type, float& x, float& y, float& z);

    const CColourHi::CColourPoint& Colour() const { return m_Colour; }
    const CColourHi::CColourPoint& InitialColour() const { return m_InitialColour; }
    int32_t PickerType() const { return m_nPickerType; }
    CImWidget* MainPicker() const { return m_pMainPicker; }
    CImWidget* VertPicker() const { return m_pVertPicker; }
    CRoRectWidget* ColourSwatch() const { return m_pColourSwatch; }
    CDiamondPicker& DiamondPicker() { return m_DiamondPicker; }
    // The strip runs across when wider than high.
    int StripHorizontal() const;
    // One step of a drag in a picker at the point (the picker's interface units).
    int DragStep(int32_t pickerID, gCPoint at);
    // One step of sampling the program's window at the desktop point.
    int SampleStep(gCPoint desktop);
    // The colour shown by the program's own windows at a desktop point
    // (0: none of them shows it). Other programs' pixels are never read.
    static uint32_t ProgramPixelAt(gCPoint desktop);

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalRootMessage(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int PrepareForHide(int animate, int redraw, int64_t value) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;

    // Slots of the derived pane.
    virtual int HandleDerivedButtonClick(CPV3Control*, int64_t) { return 0; }
    // After every interactive change of the colour.
    virtual int DoAppColourUpdate(const CColourHi::CColourPoint&) { return 0; }
    virtual int HandleDerivedSliderChange(int32_t, float, int) { return 0; }
    virtual void LocalSetColour(const CColourHi::CColourPoint&) {}

    // The pickers, swatches and sliders in the widget at the top-left
    // corner (interface units); the sliders below the pickers, or (beside)
    // right of them. The content's size follows.
    int BuildPickers(CWidget* parent, float x, float y);
    int BuildSliders(CWidget* parent, float x, float y);
    // A picker of the id as an image widget with a borderless button and its indicator.
    CImWidget* AddPicker(CWidget* parent, int32_t id, float x, float y, float w, float h);
    // A slider of the creator in a row of its own at the place.
    CPV4Slider* AddRowSlider(CWidget* parent, int32_t id, float x, float y, CPV4SliderCreator& creator);
    // The sliders in Tab order, hue to blue (null where missing).
    std::vector<CPV4Slider*> ColourSliders() const;
    // Chains the sliders into a Tab ring, with extra ones after blue.
    void ChainSliders(const std::vector<CPV4Slider*>& extra);
    // The colour of the backbone (opaque black when there is none).
    static CColourHi::CColourPoint CurrentColour();
    // The diamond (in the parent, over the area), the rendering and the
    // indicators at the end of set-up.
    int FinishSetup(CWidget* diamondParent, const gCRect& diamondArea);
    // The picker type the interface used last.
    static int32_t LastPickerType();

    CColourHi::CColourPoint m_InitialColour;
    CColourHi::CColourPoint m_Colour;
    int32_t m_nPickerType = kDefaultType;
    CDiamondPicker m_DiamondPicker;
    CRoRectWidget* m_pColourSwatch = nullptr; // the content owns the widgets
    CImWidget* m_pMainPicker = nullptr;
    CImWidget* m_pVertPicker = nullptr;

private:
    int DoPickerDrag(CPV3Control* control);
    int DoSampleLoop();
    // The colour changed by the user: shown and passed on.
    void ColourEdited();
    gCPoint m_ptLastDrag{-100000, -100000};
};
