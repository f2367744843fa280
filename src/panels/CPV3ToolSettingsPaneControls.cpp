// The tool settings panel: one control, in its row, for one property of
// the tool, chosen by the property's control type.
#include "panels/CPV3ToolSettingsPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "collections/CPV4PatternPicker.h"
#include "framework/CWindowBase.h"
#include "panels/CPV3StickerSheetListControl.h"
#include "text/CTextList.h"
#include "tools/CToolProperty.h"
#include "ui/CPV3FontSize.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV4FontButton.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4TabControl.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5FillBorderSampleControl.h"
#include "ui/CPV5SampleControl.h"
#include "ui/CPV6AngleSlider.h"
#include "ui/IToolSettingsControl.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CBackdrop.h"
#include "widgets/CCoWidget.h"
#include "widgets/CRoRectWidget.h"

namespace {

using Ctl = CToolProperty;

// The widget resources the controls are made in.
enum : uint32_t {
    kSliderWidget = 150320, kToggleWidget = 150300, kPopupWidget = 130425, kFontSizeWidget = 130560,
    kTabsWidget = 150810, kSeparatorWidget = 155003, kAngleWidget = 160500,
};
constexpr float kRowHeight = 26, kPickerHeight = 40, kTextSize = 13, kRadius = 6;
constexpr float kFontFieldWidth = 50, kFontButtonWidth = 26;
constexpr CPixel kButtonFill{0xFFE0E0E0}, kBoxFill{0xFFFFFFFF};
constexpr uint32_t kBoxBorder = 0xFF787878;

// Where a control's widget sits across its row.
enum class EWidth { kInset, kFull, kGrid };

// The set-up records a control may be made with; they live while it is set up.
struct SSetupRecords {
    // SetupControl makes a fresh set of records for each control it sets up itself, so a range or
    // label that SetupData writes here for one setting can't carry over to the next.
    CPV4SliderCreator slider{-1, 1, 1, 0.0f, 1.0f, 1};
    CPV4TabControlData tabs;
    CPV4PatternPickerData picker{1, 0};
    // The toggle is handed the address of this copy rather than the number itself, so the copy has
    // to stay alive until the control's set-up returns.
    uint32_t setting = 0;
};

// Types whose first value is the setting's float value, or its colour.
bool TakesValue(int32_t type)
{
    // ShowFirstValue asks the tool for a float only for these types. A type missing both here and
    // in TakesColour, such as a button, pattern, gradient or separator, gets no first value and
    // stays as its set-up left it.
    switch (type) {
    case Ctl::kCtlSlider: case Ctl::kCtlToggle: case Ctl::kCtlChoiceGrid: case Ctl::kCtlSlider2:
    case Ctl::kCtlPopup: case Ctl::kCtlFontSize: case Ctl::kCtlStickerSheets: case Ctl::kCtlTabs:
    case Ctl::kCtlFont: case Ctl::kCtlAngle:
        return true;
    default:
        return false;
    }
}

bool TakesColour(int32_t type)
{
    // These two are asked for through kDataColourSetting instead of kDataSetting. ShowFirstValue
    // tests TakesValue first, so a type must not be added to both lists.
    return type == Ctl::kCtlSample || type == Ctl::kCtlBorderSample;
}

EWidth WidthOf(int32_t type)
{
    // Full controls span the whole row, the grid gives up one unit, and the rest leave kSpacing
    // free on either side. MadeWidth and Fit both work from this answer, so a new type needs its
    // case here only.
    switch (type) {
    case Ctl::kCtlFontSize: case Ctl::kCtlGradient: case Ctl::kCtlPattern: case Ctl::kCtlTabs:
    case Ctl::kCtlSeparator:
        return EWidth::kFull;
    case Ctl::kCtlChoiceGrid:
        return EWidth::kGrid;
    default:
        return EWidth::kInset;
    }
}

// The width a control's widget is made at before the row fits it.
float MadeWidth(int32_t type)
{
    // With a content width of 300 this gives 300 for a full control, 299 for the grid and 300 - 2
    // * 10 = 280 for an inset one. The amounts taken off must match those in Fit, or the widget
    // would change width once it is fitted.
    const EWidth width = WidthOf(type);
    const float full = CPV3ToolSettingsPane::kContentWidth;
    if (width == EWidth::kFull)
        return full;
    return width == EWidth::kGrid ? full - 1 : full - 2.0f * CPV3ToolSettingsPane::kSpacing;
}

// The widget's place in the row: across the row as its type has it, centred.
void Fit(CWidget* widget, int32_t type, float height)
{
    // m_rWidth changes meaning with the two flags: for a full control it is a fraction of the row
    // (1.0 is all of it), otherwise it is the amount taken off the row's width, 1 for the grid and
    // 20 for an inset control. In a row of 300 that leaves 299 and 280.
    CWidget::SPositioner& at = widget->Positioner();
    const EWidth width = WidthOf(type);
    at.m_rX = 0;
    at.m_rY = 0;
    at.m_fWidthFraction = width == EWidth::kFull ? 1 : 0;
    at.m_fWidthLess = width == EWidth::kFull ? 0 : 1;
    at.m_rWidth = width == EWidth::kFull ? 1.0f : width == EWidth::kGrid ? 1.0f : 2.0f * CPV3ToolSettingsPane::kSpacing;
    at.m_rHeight = height;
    at.m_fCentreH = 1;
    // The pattern picker is the one type not centred vertically; it stays at the top of its row.
    at.m_fCentreV = type != Ctl::kCtlPattern;
    (void)widget->RecalcSizePosition(0);
}

// A widget of the resource made in code (the caller lays its parts out).
CWidget* PlainIn(CWidget* row, uint32_t id, int32_t type, float height)
{
    // The width of 1 is a placeholder: Fit sets the real one straight away, so callers can read
    // UIWidth() from the widget they get back.
    CWidget* widget = PlaceWidget<CWidget>(row, id, 0, 0, 1, height);
    if (widget)
        Fit(widget, type, height);
    return widget;
}

// A widget from its resource, added to the row.
template <class TWidget>
TWidget* FromResource(CWidget* row, uint32_t resource, int32_t type, float scale)
{
    TWidget* widget = TWidget::CreateFromRes(int(resource), nullptr, nullptr, scale);
    if (!widget)
        return nullptr;
    // The row takes over the widget only when AddChild succeeds; on failure it still belongs to
    // this function and has to be deleted here.
    if (row->AddChild(widget, 0) != kErrNone) {
        delete widget;
        return nullptr;
    }
    // A separator keeps the position and size its resource gives it. Other types keep only the
    // height from the resource and take their width from Fit.
    if (type != Ctl::kCtlSeparator)
        Fit(widget, type, float(widget->Positioner().m_rHeight));
    return widget;
}

// The font size's parts: its caption, the field and the menu button.
CWidget* FontSizeIn(CWidget* row, uint32_t setting)
{
    CWidget* widget = PlainIn(row, kFontSizeWidget, Ctl::kCtlFontSize, kRowHeight);
    if (!widget)
        return nullptr;
    // The caption takes what the fixed parts leave over. In a row of 300 that is 300 - 20 - 50 -
    // 26 = 204, less two gaps. The button then starts at 264 and the field ends one gap before it,
    // so a change to one width moves the caption's edge and not the button.
    const float width = float(widget->UIWidth()), left = CPV3ToolSettingsPane::kSpacing;
    const float captionWidth = width - 2 * left - kFontFieldWidth - kFontButtonWidth - 2 * CPV3FontSize::kGap;
    const bool made =
        PlaceTextLabel(widget, CPV3FontSize::kCaptionID, AppString(setting), left, 0, captionWidth, kRowHeight,
                       kTextSize) &&
        PlaceTextField(widget, CPV3FontSize::kFieldID, left + captionWidth + CPV3FontSize::kGap, 1, kFontFieldWidth,
                       kRowHeight - 2, kTextSize) &&
        PlaceButton(widget, CPV3FontSize::kButtonID, width - left - kFontButtonWidth, 0, kFontButtonWidth, kRowHeight,
                    5, kButtonFill);
    // If one part fails, the parts already placed are left in the row. CreateControl clears them
    // by removing the whole row when it gets null.
    return made ? widget : nullptr;
}

// A white box with a label, for a popup list.
CWidget* PopupIn(CWidget* row)
{
    // The box is made at 300 - 20 = 280, the same width Fit gives it below, so the label's width
    // of 264, with 8 free on each side, is still right after fitting.
    const float width = CPV3ToolSettingsPane::kContentWidth - 2.0f * CPV3ToolSettingsPane::kSpacing;
    CRoRectWidget* box = PlaceRoundedBox(row, kPopupWidget, 0, 0, width, kRowHeight, kRadius, kBoxFill, kBoxBorder);
    if (!box || !PlaceTextLabel(box, CPV3PopupListControl::kLabelID, gCString(), 8, 0, width - 16, kRowHeight,
                                kTextSize))
        return nullptr;
    Fit(box, Ctl::kCtlPopup, kRowHeight);
    return box;
}

} // namespace

namespace {

// The set-up data of the property's control, in the records where it needs one.
int64_t SetupData(const CToolProperty& property, SSetupRecords& records)
{
    // The result is either a plain number or an address cast to an integer, depending on the type:
    // a popup gets its text list's ID directly, while sliders, toggles, tabs and pattern pickers
    // get a pointer into the records. Such a pointer is good only as long as the caller's records
    // are.
    const auto setting = uint32_t(property.m_nId);
    records.setting = setting;
    switch (property.m_nType) {
    case Ctl::kCtlSlider:
    case Ctl::kCtlSlider2:
    case Ctl::kCtlAngle: {
        CPV4SliderCreator& slider = records.slider;
        slider.m_sLabel = AppString(setting);
        // Settings other than these two keep the default range of the records. The scale runs from
        // 0.2 to 4.0, while the gap size goes up to 50 and is shown with a unit string instead of
        // as a percentage.
        if (setting == CPV3ToolSettingsPane::kPropScale) {
            slider.m_rMin = 0.2f;
            slider.m_rMax = 4.0f;
        } else if (setting == CPV3ToolSettingsPane::kPropGapSize) {
            slider.m_fPercent = 0;
            slider.m_rMax = 50.0f;
            slider.m_nUnitStringID = int32_t(CPV3ToolSettingsPane::kStrPixels);
        }
        return int64_t(intptr_t(&slider));
    }
    case Ctl::kCtlToggle: return int64_t(intptr_t(&records.setting));
    case Ctl::kCtlPopup: return property.m_nParam2;
    case Ctl::kCtlTabs:
        records.tabs.m_nTextListID = property.m_nParam2;
        records.tabs.m_nImageListID = property.m_nParam3;
        return int64_t(intptr_t(&records.tabs));
    case Ctl::kCtlPattern:
        records.picker.m_fMenu = 0;
        records.picker.m_fSpare = 0;
        return int64_t(intptr_t(&records.picker));
    default: return 0;
    }
}

} // namespace

int32_t CPV3ToolSettingsPane::ChoiceCount(int32_t listID) const
{
    // The -1 for a missing list is never above kMostGridEntries, so a choice control whose list
    // can't be had keeps its type instead of turning into a popup.
    CTextList* list = listID ? CTextList::CreateSharedFromRes(listID) : nullptr;
    return list ? list->GetCount() : -1;
}

// Works in steps that can each fail: the control object, its row, the widget in the row, then the
// set-up that joins control and widget. Only a control that passed them all gets its first value
// and a place in m_aRowControls, so a failure leaves that list unchanged.
CWidget* CPV3ToolSettingsPane::CreateControl(CToolProperty& property)
{
    const int32_t type = property.m_nType;
    const bool choices = type == Ctl::kCtlChoiceGrid || type == Ctl::kCtlTabs;
    const int32_t entries = choices ? ChoiceCount(property.m_nParam2) : 0;
    // Six entries stay a grid or tabs, seven become a popup. The new type is written into the
    // caller's property, because the later steps read it from there, and it stays changed after
    // the call. The second pass can't recurse again: a popup is not counted as a choice type, so
    // its entries are 0.
    if (entries > kMostGridEntries) {
        property.m_nType = Ctl::kCtlPopup;
        return CreateControl(property);
    }
    // The control is made before the row, so a type that shows nothing here doesn't leave an empty
    // row behind.
    std::unique_ptr<CPV2Control> control = NewControl(property);
    CWidget* row = control ? NewRow(type) : nullptr;
    if (!row)
        return nullptr;
    CBackdrop* backdrop = Root() ? Root()->Backdrop() : nullptr;
    // Redraw is held back while the widget's parts are placed and set up. It is released before
    // the result is looked at, so the failure path can't leave it blocked.
    if (backdrop)
        backdrop->SetRedrawPrevented(1);
    CWidget* widget = MakeControlWidget(row, property);
    const bool made = widget && SetupControl(*control, widget, property, entries) == kErrNone;
    if (backdrop)
        backdrop->SetRedrawPrevented(0);
    if (!made) {
        // The control goes first because its set-up may already have tied it to the widget, which
        // leaves with the row.
        control.reset();
        (void)Content()->RemoveChild(row, 0);
        return nullptr;
    }
    (void)widget->SetUserData(0, uint64_t(int64_t(type)));
    // The row can take its height only now, since the widget's own height is settled by its making
    // and set-up.
    row->Positioner().m_rHeight = float(widget->UIHeight());
    (void)row->RecalcSizePosition(0);
    ShowFirstValue(*control, type);
    m_aRowControls.push_back(std::move(control));
    return widget;
}

// A control of a type the panel does not make itself comes from the maker
// that a higher part of the program installed for it.
const IToolSettingsControl* CPV3ToolSettingsPane::MakerOf(int32_t type)
{
    // Null means that the panel handles the type itself, or that no maker is installed. In the
    // second case NewControl returns null too, and CreateControl gives up before it makes a row.
    return type == Ctl::kCtlChoiceGrid || type == Ctl::kCtlGradient ? IToolSettingsControl::Installed(type) : nullptr;
}

int CPV3ToolSettingsPane::SetupControl(CPV2Control& control, CWidget* widget, const CToolProperty& property,
                                       int32_t entries)
{
    // A maker gets the property and the entry count, which is -1 when the list is missing, and
    // does the whole set-up. The control must end up with the setting as its ControlID(), since
    // ShowFirstValue asks the tool by that number.
    if (const IToolSettingsControl* maker = MakerOf(property.m_nType))
        return maker->Setup(control, widget, this, property, entries);
    // The records live on the stack and end with this call, so a control must copy what it wants
    // to keep from them during SetupRoot.
    SSetupRecords records;
    return control.SetupRoot(widget, this, SetupData(property, records), property.m_nId);
}

// The control of the type; null for the types that show nothing here.
std::unique_ptr<CPV2Control> CPV3ToolSettingsPane::NewControl(const CToolProperty& property) const
{
    switch (property.m_nType) {
    case Ctl::kCtlSlider: case Ctl::kCtlSlider2: return std::make_unique<CPV4Slider>();
    case Ctl::kCtlAngle: return std::make_unique<CPV6AngleSlider>();
    case Ctl::kCtlToggle: return std::make_unique<CPV4ToggleControl>();
    case Ctl::kCtlButton: return std::make_unique<CPV3PushButton>();
    case Ctl::kCtlFont: return std::make_unique<CPV4FontButton>();
    case Ctl::kCtlPopup: return std::make_unique<CPV3PopupListControl>();
    case Ctl::kCtlFontSize: return std::make_unique<CPV3FontSize>();
    case Ctl::kCtlStickerSheets: return std::make_unique<CPV3StickerSheetListControl>();
    case Ctl::kCtlPattern: return std::make_unique<CPV4PatternPicker>();
    case Ctl::kCtlTabs: return std::make_unique<CPV4TabControl>();
    // A separator has no value or behaviour of its own, so the plain base control is enough to
    // give it an entry in the list.
    case Ctl::kCtlSeparator: return std::make_unique<CPV3Control>(0);
    case Ctl::kCtlSample: return std::make_unique<CPV5SampleControl>();
    case Ctl::kCtlBorderSample: return std::make_unique<CPV5FillBorderSampleControl>();
    default: {
        const IToolSettingsControl* maker = MakerOf(property.m_nType);
        return maker ? maker->NewControl() : nullptr;
    }
    }
}

CWidget* CPV3ToolSettingsPane::MakeControlWidget(CWidget* row, CToolProperty& property)
{
    // Buttons, samples, pattern pickers and sticker lists carry the setting's number as their
    // widget ID, while the other types made here use a fixed resource ID. When a part can't be
    // built the result is null even though the widget is already in the row; the caller removes
    // the row.
    const int32_t type = property.m_nType;
    const auto setting = uint32_t(property.m_nId);
    const float inset = 2.0f * kSpacing;
    switch (type) {
    case Ctl::kCtlSlider:
    case Ctl::kCtlSlider2: {
        CWidget* widget = PlainIn(row, kSliderWidget, type, kRowHeight);
        return widget && CPV4Slider::BuildWidgets(widget) == kErrNone ? widget : nullptr;
    }
    case Ctl::kCtlAngle: {
        CWidget* widget = PlainIn(row, kAngleWidget, type, kRowHeight);
        return widget && CPV6AngleSlider::BuildWidgets(widget) == kErrNone ? widget : nullptr;
    }
    case Ctl::kCtlToggle: {
        CWidget* widget = CPV4ToggleControl::PlaceRow(row, kToggleWidget, AppString(setting), kSpacing, 0,
                                                      kContentWidth - inset, kRowHeight, kTextSize);
        if (widget)
            Fit(widget, type, kRowHeight);
        return widget;
    }
    case Ctl::kCtlButton:
    case Ctl::kCtlFont: {
        CWidget* widget = PlaceButton(row, setting, 0, 0, kContentWidth - inset, kRowHeight, kRadius, kButtonFill);
        if (widget)
            Fit(widget, type, kRowHeight);
        return widget;
    }
    case Ctl::kCtlPopup: return PopupIn(row);
    case Ctl::kCtlFontSize: return FontSizeIn(row, setting);
    case Ctl::kCtlStickerSheets: {
        CWidget* widget = FromResource<CRoRectWidget>(row, CPV3StickerSheetListControl::kWidgetID, type, 1.0f);
        // The widget is loaded under the list control's own resource ID and takes the setting's
        // number only afterwards; the other way round, the resource would not be found.
        if (widget)
            widget->SetResourceID(setting);
        return widget;
    }
    case Ctl::kCtlPattern: {
        CWidget* widget = CPV4PatternPicker::PlaceWidgets(row, setting, 0, 0, kContentWidth, kPickerHeight);
        if (widget)
            Fit(widget, type, kPickerHeight);
        return widget;
    }
    // The tabs get no parts here. Their text and image lists reach the control later, through
    // SetupData.
    case Ctl::kCtlTabs: return PlainIn(row, kTabsWidget, type, kRowHeight);
    case Ctl::kCtlSeparator: return FromResource<CCoWidget>(row, kSeparatorWidget, type, 1.0f);
    case Ctl::kCtlSample:
    case Ctl::kCtlBorderSample: {
        CWidget* widget = PlainIn(row, setting, type, kRowHeight);
        return widget && CPV5SampleControl::BuildWidgets(widget, type == Ctl::kCtlBorderSample) == kErrNone
                   ? widget
                   : nullptr;
    }
    default: {
        const IToolSettingsControl* maker = MakerOf(type);
        // The maker is given the width only, 299 for the grid and 300 for the gradient, and
        // chooses the height itself, which Fit then keeps.
        CWidget* widget = maker ? maker->MakeWidget(row, MadeWidth(type)) : nullptr;
        if (widget)
            Fit(widget, type, float(widget->Positioner().m_rHeight));
        return widget;
    }
    }
}


// The control shows the tool's value of its setting; without an answer it
// keeps its own.
void CPV3ToolSettingsPane::ShowFirstValue(CPV2Control& control, int32_t type)
{
    const auto setting = uint32_t(control.ControlID());
    if (TakesValue(type)) {
        // The record goes out with the setting's ID filled in, and the tool's answer comes back in
        // the same record. The control then gets the address of a local, so it has to read the
        // value during the call.
        SSetting value{setting, 0};
        if (GetBackboneData(kDataSetting, &value, int64_t(sizeof value)) == kErrNone)
            (void)control.ProcessData(kDataValue, this, int64_t(intptr_t(&value.rValue)), 1);
    } else if (TakesColour(type)) {
        SColourSetting colour{setting, 0};
        if (GetBackboneData(kDataColourSetting, &colour, int64_t(sizeof colour)) == kErrNone) {
            CPixel pixel(colour.nColour);
            (void)control.ProcessData(kDataColourChanged, this, int64_t(intptr_t(&pixel)), 1);
        }
    }
}
