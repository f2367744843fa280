#pragma once
#include "base/gCString.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CSizePresetLibrary.h"
#include <cstdint>
#include <memory>
#include <vector>

class CTxEdWidget;
class CTxWidget;
class gCCmdTarget;

// What the size entry control starts from: the size in pixels, its limits,
// the resolution (pixels per inch, -1 when none), the units the size is
// shown in (-1 when none: pixels), two texts and six option fields (the
// option indices of CPV4XYMeasure). The reference size is what 100 % stands
// for and the ratio the aspect lock keeps; 0 takes the starting size.
struct CPV4XYMeasureSetup {
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nReferenceWidth = 0;
    int32_t m_nReferenceHeight = 0;
    int32_t m_nMaxWidth = 32000;
    int32_t m_nMaxHeight = 32000;
    int32_t m_nMinWidth = 1;
    int32_t m_nMinHeight = 1;
    float m_rResolution = -1.0f;
    int32_t m_nUnits = -1;
    gCString m_sText1, m_sText2;
    int32_t m_anOptions[6] = {1, 1, 1, 1, 0, 0};
};

// The size entry: a width and a height, entered in pixels, inches,
// millimetres or centimetres at a resolution and held in pixels within the
// setup's limits, and a trace button that sizes the painting to a tracing
// image its owner knows of.
//
// Bound to a widget (SetupRoot with the address of a setup), it builds its
// own form there: a tab that slides between a page in whole pixels and a
// page in the chosen unit (with the units popup), each with the two values,
// their percentages and the resolution; in size mode a row with the size
// presets and the aspect lock, and the canvas area and tracing size
// buttons. A typed value is taken when its field loses the keyboard (the
// owner hands that message on with EditFocusLost), on Tab, Return and
// Escape; every change rewrites all the fields from the size in pixels and
// tells the owner the new size (kDataSizeChanged, two int32).
class CPV4XYMeasure : public CPV3Control, public CPopupMenuTarget {
public:
    // The form's widgets, by id.
    enum EWidget : uint32_t {
        kTabs = 150715,
        kPresetRow = 150702,
        kPages = 150703,
        kButtonRow = 150712,
        kPixelPage = 150710,
        kUnitPage = 150711,
        kPixelWidth = 150750,
        kPixelHeight = 150751,
        kPixelWidthPercent = 150752,
        kPixelHeightPercent = 150753,
        kUnitResolution = 150754,
        kUnitWidth = 150755,
        kUnitHeight = 150756,
        kUnitWidthPercent = 150757,
        kUnitHeightPercent = 150758,
        kPixelResolution = 150759,
        kUnitResolutionCaption = 150727,
        kUnitWidthCaption = 150728,
        kUnitHeightCaption = 150729,
        kUnitSummary = 150730,
        kPixelSummary = 150731,
        kAreaButton = 150740,
        kTraceButton = 150741,
        kPresetButton = 150742,
        kUnitsButton = 150743,
        kLockToggle = 150744,
        kWidthRange = 150735,
        kHeightRange = 150736,
    };
    // The menus it pops up, the tab lists, and the overlay of its inactive look.
    static constexpr uint32_t kUnitsMenu = 51500, kPresetMenu = 150760;
    static constexpr int32_t kSizeTabs = 150716, kPositionTabs = 150717;
    static constexpr const char16_t* kInactiveOverlay = u"INACTIVE_OVERLAY";
    // The size presets' entries: the window's size and three screen sizes.
    static constexpr uint32_t kItemWindowSize = 3000000341u, kItem640 = 3000000342u, kItem800 = 3000000343u,
                              kItem1024 = 3000000344u;
    // With a library of saved presets: the item that saves the size as
    // one (its text the dialog's prompt), the new file's extension, and the
    // dialog that names it.
    static constexpr uint32_t kItemSavePreset = 3000000345u, kStrPresetExtension = 214u,
                              kCmdShowAddToCategory = 3001000434u;
    // To the owner after every change: the size in pixels (two int32).
    static constexpr int kDataSizeChanged = int(0xFF00104E);
    // A page slides in over this many milliseconds, and never longer than the cap.
    static constexpr uint32_t kSlideMillis = 1000, kSlideCapMillis = 1500;

    CPV4XYMeasure();
    ~CPV4XYMeasure() override;

    // Units as the painting keeps them.
    enum EUnits : int32_t { kPixels = 0, kInches = 1, kMillimetres = 2, kCentimetres = 3 };
    // Asked of the owner by the trace button: whether it has a tracing
    // image (int32 flag), and its width and height (two int32).
    static constexpr int kDataHasTracingImage = int(0xFF00104F);
    static constexpr int kDataTracingImageSize = int(0xFF001050);
    // The resolutions a size may be measured at, in pixels per inch.
    static constexpr float kMinResolution = 10.0f, kMaxResolution = 6000.0f;
    // The setup's options: percentages shown, the aspect lock shown and on
    // at start, size (1) or position (0) mode, the trace button asking the
    // owner, the resolution editable.
    enum EOption : int { kOptShowPercent, kOptShowAspectLock, kOptAspectLock, kOptSizeMode, kOptOwnerTraceSize,
                         kOptEditableResolution };
    // kErrBadParam for limits that hold no size (a minimum below 1, or 0 for
    // a position, or above its maximum); else kErrNone with the size clamped into them. The owner
    // (may be null) answers the trace button.
    int Setup(const CPV4XYMeasureSetup& setup, gCCmdTarget* owner);

    int32_t Width() const { return m_nWidth; }
    int32_t Height() const { return m_nHeight; }
    int32_t Units() const { return m_nUnits; }
    float Resolution() const { return m_rResolution; }
    // The size as shown in the current units.
    float WidthInUnits() const;
    float HeightInUnits() const;

    // A size entered in the current units: held in pixels, clamped into the
    // limits (a value that is no number gives the minimum).
    // With the aspect lock on, the other side follows by the reference
    // size's ratio (not the current one).
    void EnterWidth(float value);
    void EnterHeight(float value);
    // The same for a side typed in whole pixels, whatever the units shown.
    void EnterPixels(float value, int width);
    void SetPixelSize(int32_t width, int32_t height);

    // The sides as percentages: in size mode of the reference size (100
    // without one), in position mode of the way from the minimum to the
    // maximum (0 where they are the same).
    int32_t WidthPercent() const;
    int32_t HeightPercent() const;
    // A percentage typed for a side: at least 1, no more than the side's
    // maximum allows, rounded; with the lock on both sides take it. The
    // same percentage again, a value that is no number, or no reference
    // size changes nothing. Sizes stay within their limits.
    // In position mode the percentage is a place between the side's
    // minimum and maximum instead (EnterPercentPosition).
    void EnterPercent(float percent, int width);
    // A place typed as a percentage of the way from a side's minimum to its
    // maximum: held to 0..100 and rounded; the other side stays where it
    // is. Nothing for a side whose minimum is its maximum, or for a value
    // that is no number.
    void EnterPercentPosition(float percent, int width);
    // The same, the fields rewritten and the owner told.
    int SetPercentPosition(float percent, int width, int redraw);
    int AspectLock() const { return m_fAspectLock; }
    // A built-in size: in pixels at the resolution of a new painting (72),
    // the lock off.
    void ApplyBuiltInSize(int32_t width, int32_t height);
    static constexpr float kBuiltInResolution = 72.0f;
    // The lock needs a reference size on both sides; without one it stays off.
    void SetAspectLock(int on);
    int Option(EOption option) const { return m_Setup.m_anOptions[option]; }
    // A typed resolution: held to 10..6000 pixels per inch, then as
    // SetResolution (with keepPixels the size in pixels stays, whatever the
    // units); the resolution taken.
    float TypeResolution(float typed, int keepPixels = 0);
    // Units other than pixels need a resolution: kErrBadParam for unknown
    // units or when there is none; the size in pixels stays.
    int SetUnits(int32_t units);
    // Resolutions of 10 to 6000 pixels per inch; others are kErrOutOfRange.
    // In a unit other than pixels the size on paper stays and the size in
    // pixels follows (within the limits); in pixels the pixels stay.
    int SetResolution(float resolution, int keepPixels = 0);

    // The trace button is usable only while the owner has a tracing image
    // (the form's button looks so).
    void SetTraceButtonActive(int active, int redraw);
    int TraceButtonActive() const { return m_fTraceActive; }
    // The trace button's click: the owner's tracing image size, clamped;
    // kErrHandled when the button is off or the owner has no image.
    int SizeToTracingImage();
    // 1 once the first field has been given the keyboard (FocusFirstField).
    int HasInitialFocus() const { return m_fFocused; }
    const CPV4XYMeasureSetup& SetupValues() const { return m_Setup; }

    // --- The form ---
    // The data is the address of a CPV4XYMeasureSetup (0: the defaults):
    // the values as Setup, then the form in the widget. 22 when a part
    // cannot be made, or Setup's answer.
    int LocalSetup(int64_t data) override;
    // A field's key is answered here whole (kErrHandled takes it).
    int ProcessData(int id, const void* data, int64_t value, int set) override;
    using CPV3Control::ProcessData;
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override;
    // Inactive, a pale (or dark) veil lies over the whole form.
    int SetActive(int active, int apply, int redraw) override;
    int Active() override;
    // The texts turn white on the dark interface and black on the light
    // one, the button row's ground dark or pale, and the sub-controls follow.
    int LocalUpdateControlForLightingStyle(int style) override;
    int UpdateCustomColourItems(CPixel colour, int redraw) override;
    // The ground of the button row in each lighting mode.
    static constexpr uint32_t kButtonRowLight = 0xFFE6E6E6u, kButtonRowDark = 0xFF101010u;
    // A caption wider than this shows the unit's short name.
    static constexpr int kResolutionCaptionWidth = 150;

    // The pixel page (1) or the unit page (0), at once or sliding in; 22
    // when a page is missing. The keyboard follows to the same field of
    // the page shown.
    int SetSizingType(int pixelPage, int immediate, int redraw);
    int PixelPage() const { return m_fPixelPage; }
    // 0 (pixels) while the pixel page is shown, else the units.
    int32_t CurrentSizeUnits() const { return m_fPixelPage ? int32_t(kPixels) : m_nUnits; }
    // Every field and text rewritten from the size; the owner hears of it.
    int UpdateSizeEdits(int redraw);
    // What every field holds that differs from what it shows, taken (the
    // resolution first); kErrHandled when nothing was typed.
    int ApplyTyped(int redraw);
    // The owner's message that an edit widget lost the keyboard.
    int EditFocusLost(const void* edit);
    // The field after (forward) or before the one of the id, as Tab walks
    // them on its page; 0 for none.
    uint32_t TextEditTabTarget(uint32_t id, int forward) const;
    // A sub-control of the form by id, and the edit widget of a field.
    CPV3Control* GetLocalControl(uint32_t id) const;
    CTxEdWidget* EditWidget(uint32_t id) const;
    // The field of the page shown that stands where the pixel page's field
    // of the id stands (the id itself on the pixel page).
    uint32_t ShownField(uint32_t pixelPageID) const;
    // The first field takes the keyboard with its text selected.
    int FocusFirstField();
    // A built-in size (kItem640 …) or the window's size; false for another item.
    bool ApplySizePreset(uint32_t item);
    // A saved preset: its resolution (held to 10..6000), its units unless
    // they are pixels, its size in pixels at that resolution, the lock off,
    // then the page it was saved on.
    void ApplySavedPreset(const CSizePresetLibrary::SPreset& preset);
    // The size as a saved preset: in pixels on the pixel page (or in
    // pixels), else in the units as shown.
    CSizePresetLibrary::SPreset CurrentPreset() const;
    // The label string of the units (pixels for unknown ones), and all of
    // them in the order of the units' numbers.
    static uint32_t UnitLabel(int32_t units);
    static const uint32_t* UnitLabels(size_t& count);

private:
    int32_t ClampWidth(int32_t width) const;
    int32_t ClampHeight(int32_t height) const;
    int32_t ToPixels(float value, int32_t minimum) const { return ToPixels(value, minimum, m_nUnits); }
    int32_t ToPixels(float value, int32_t minimum, int32_t units) const;
    void EnterSide(float value, int width, int32_t units);
    static int32_t Percent(int32_t side, int32_t reference);
    // The other side by the reference ratio while the lock is on.
    void FollowWidth();
    void FollowHeight();

    CPV4XYMeasureSetup m_Setup;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nRefWidth = 0;
    int32_t m_nRefHeight = 0;
    int32_t m_fAspectLock = 0;
    int32_t m_nUnits = kPixels;
    float m_rResolution = -1.0f;
    int32_t m_fTraceActive = 0;
    int32_t m_fFocused = 0;

    // --- The form ---
    int BuildForm();
    int ShowsPercent() const { return Option(kOptShowPercent); }
    int BuildTopRows(CWidget* root, float width);
    int BuildPage(CWidget* holder, uint32_t pageID, float width, float height);
    int BuildButtonRow(CWidget* root, float top, float width);
    CPV3Control* Adopt(std::unique_ptr<CPV3Control> control);
    int AddEdit(CWidget* page, uint32_t id, float x, float y, float w);
    int AddButton(CWidget* parent, uint32_t id, float x, float y, float w, uint32_t caption);
    int HandleButtonClick(uint32_t id);
    int FieldKey(const CPV3Control* field, uint32_t key);
    int ShowUnitsMenu();
    int ShowPresetMenu();
    // The add-to-category dialog asked for the new preset's file.
    int AskForPresetFile();
    void ShowLock();
    void ShowTexts();
    void ShowResolutionCaption(const gCString& prefix);
    void CollectTextWidgets();
    void PlaceRangeTexts(CWidget* page, float width);
    static int EditClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    gCString FieldText(uint32_t id) const;
    bool FieldTyped(uint32_t id, float& value) const;
    void SlidePages(CWidget* from, CWidget* to);
    void Redraw(int redraw);
    CWidget* Part(uint32_t id) const;

    std::vector<std::unique_ptr<CPV3Control>> m_aControls;
    // Texts recoloured with the lighting mode; the form owns them.
    std::vector<CTxWidget*> m_aTextWidgets;
    float m_rSummaryTop = 0;
    int32_t m_fPixelPage = 1;
    int32_t m_fBuilt = 0;
};
