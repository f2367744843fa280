/*
 * Lets a colour be chosen by a field with a strip, by a diamond or by six sliders, and keeps them
 * all in step with m_Colour. LocalSetup builds the widgets and then has FinishSetup draw them;
 * PrepareForShow restores the last picker type and sets the starting colour. A new colour goes
 * through SetColour, which stores it, redraws the part that depends on it and moves the markers
 * and sliders. The picker type decides which parts are visible and which need redrawing. Closing
 * with OK hands the colour to the target or to the backbone.
 */
#include "ui/CPV3PreciseColourPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CTextList.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/ColourPickerDrawing.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include <memory>

namespace {

// The layout, in interface units.
constexpr float kMargin = 12, kField = 200, kStripWidth = 24, kGap = 10, kSwatchWidth = 64, kSwatchHeight = 44;
constexpr uint32_t kSwatchBorder = 0xFF787878;

// The order is shared: BuildSliders takes the first three as percentages and numbers the labels by
// it, and UpdateColourIndicators lists its values in the same order. Change them together.
constexpr CPV3PreciseColourPane::EWidget kSliderIDs[] = {
    CPV3PreciseColourPane::kHueSlider, CPV3PreciseColourPane::kLightnessSlider,
    CPV3PreciseColourPane::kSaturationSlider, CPV3PreciseColourPane::kRedSlider,
    CPV3PreciseColourPane::kGreenSlider, CPV3PreciseColourPane::kBlueSlider,
};

// The alpha bits are forced on, so a swatch shows a transparent colour at full strength.
CPixel Opaque(const CColourHi::CColourPoint& colour) { return CPixel(colour.Pixel() | 0xFF000000u); }

} // namespace

CPV3PreciseColourPane::CPV3PreciseColourPane()
{
    m_nPanelID = kPanelID;
    m_fModal = 1;
    m_fDestroyOnHide = 1;
    m_fOKCancel = 1;
    m_fTitlebarMenu = 1;
    m_InitialColour = CColourHi::CColourPoint{};
    m_Colour = CurrentColour();
}

CPV3PreciseColourPane::~CPV3PreciseColourPane() = default;

// The read's result is not checked; if nothing is written, the colour stays as its default
// constructor left it.
CColourHi::CColourPoint CPV3PreciseColourPane::CurrentColour()
{
    CColourHi::CColourPoint colour;
    GetBackboneData(kDataMainColour, &colour, sizeof colour);
    return colour;
}

int32_t CPV3PreciseColourPane::LastPickerType()
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->PrecisePickerType() : kDefaultType;
}

// Returns null if the widget, its button or its marker cannot be made, so a non-null picker has
// all three.
CImWidget* CPV3PreciseColourPane::AddPicker(CWidget* parent, int32_t id, float x, float y, float w, float h)
{
    auto* picker = Pressable(PlaceWidget<CImWidget>(parent, uint32_t(id), x, y, w, h));
    if (!picker)
        return nullptr;
    int rc = kErrNone;
    CPV5BorderlessButton* button = AddBorderlessButton(picker, id, 0, 0, -1);
    if (!button || !ColourPickerDrawing::MakeMarker(picker, picker->UIScale(), rc))
        return nullptr;
    button->m_fRollover = 0;
    return picker;
}

int CPV3PreciseColourPane::BuildPickers(CWidget* parent, float x, float y)
{
    m_pMainPicker = AddPicker(parent, kMainPicker, x, y, kField, kField);
    m_pVertPicker = AddPicker(parent, kVertPicker, x + kField + kGap, y, kStripWidth, kField);
    // With x at 12 the strip starts at 222 and the swatches at 256: 12 + 200 + 24 + two gaps of
    // 10.
    const float swatchX = x + kField + kStripWidth + 2 * kGap;
    m_pColourSwatch = PlaceRoundedBox(parent, kSwatch, swatchX, y, kSwatchWidth, kSwatchHeight, 6, CPixel(0xFF000000),
                                      kSwatchBorder);
    if (!m_pMainPicker || !m_pVertPicker || !m_pColourSwatch)
        return kErrCreateObject;
    // Without m_fModal there is no initial swatch, which is why PrepareForShow looks it up by id
    // and accepts that it is missing.
    if (!m_fModal)
        return kErrNone;
    CRoRectWidget* initial = Pressable(PlaceRoundedBox(parent, kInitialSwatch, swatchX, y + kSwatchHeight + 4,
                                                       kSwatchWidth, kSwatchHeight, 6, CPixel(0xFF000000), kSwatchBorder));
    if (!initial || !AddBorderlessButton(initial, kInitialSwatch, 0, 0, -1))
        return kErrCreateObject;
    return kErrNone;
}

int CPV3PreciseColourPane::BuildSliders(CWidget* parent, float x, float y)
{
    for (size_t i = 0; i < std::size(kSliderIDs); ++i) {
        const bool hls = i < 3;
        // Hue, lightness and saturation as whole percentages; red, green and
        // blue as whole numbers to 255 without a unit. All report 0..1.
        CPV4SliderCreator creator(-1, hls ? 1 : 0, 1, 0.0f, hls ? 1.0f : 255.0f, 1);
        creator.m_sLabel = AppString(kStrFirstSliderLabel + uint32_t(i));
        if (!hls)
            creator.m_sUnit = TextOf(u"_");
        if (!AddRowSlider(parent, kSliderIDs[i], x, y + float(i) * (kRowHeight + kRowGap), creator))
            return kErrCreateObject;
    }
    // Chained once all six sliders exist, because each one gets pointers to both its neighbours.
    ChainSliders({});
    return kErrNone;
}

CPV4Slider* CPV3PreciseColourPane::AddRowSlider(CWidget* parent, int32_t id, float x, float y,
                                                CPV4SliderCreator& creator)
{
    CWidget* row = PlaceWidget<CWidget>(parent, uint32_t(id), x, y, kSliderWidth, kRowHeight);
    // The slider's inner widgets have to be built before the control is attached to the row; if
    // either the row or they fail, the result is null.
    return row && CPV4Slider::BuildWidgets(row) == kErrNone ? AddSlider(row, id, &creator, 0) : nullptr;
}

// A slider that is not found stays in the list as null, so that positions still match the values
// in UpdateColourIndicators. Callers have to test each entry.
std::vector<CPV4Slider*> CPV3PreciseColourPane::ColourSliders() const
{
    std::vector<CPV4Slider*> sliders;
    for (EWidget id : kSliderIDs)
        sliders.push_back(dynamic_cast<CPV4Slider*>(GetControl(id)));
    return sliders;
}

// Links the sliders into a ring, with the extra ones after the colour ones; nulls are left out so
// that the ring has no holes.
void CPV3PreciseColourPane::ChainSliders(const std::vector<CPV4Slider*>& extra)
{
    std::vector<CPV4Slider*> ring;
    for (CPV4Slider* slider : ColourSliders())
        if (slider)
            ring.push_back(slider);
    for (CPV4Slider* slider : extra)
        if (slider)
            ring.push_back(slider);
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        ring[i]->m_pNextControl = ring[(i + 1) % n];
        // Adding n first keeps the unsigned index from wrapping below zero: with six sliders, the
        // one before slider 0 is (0 + 5) % 6 = 5. A single slider links to itself, and an empty
        // ring skips the loop and its division.
        ring[i]->m_pPrevControl = ring[(i + n - 1) % n];
    }
}

int CPV3PreciseColourPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrNone;
    if (const int rc = BuildPickers(content, kMargin, kMargin))
        return rc;
    // 12 + 200 + 10 puts the first slider row at 222, and the content's height below is counted
    // from there.
    const float slidersTop = kMargin + kField + kGap;
    if (const int rc = BuildSliders(content, kMargin, slidersTop))
        return rc;
    if (const int rc = SetContentSize(int(kMargin * 2 + kSliderWidth),
                                      int(slidersTop + 6 * (kRowHeight + kRowGap) + kMargin), 0, 0))
        return rc;
    // The diamond covers the main field with 6 units to spare on all sides, from 6 to 218; the two
    // are not shown together.
    return FinishSetup(Content(), {int32_t(kMargin - 6), int32_t(kMargin - 6), int32_t(kMargin + kField + 6),
                        int32_t(kMargin + kField + 6)});
}

int CPV3PreciseColourPane::FinishSetup(CWidget* diamondParent, const gCRect& diamondArea)
{
    m_DiamondPicker.Setup(diamondParent, diamondArea, this);
    // Hidden until SetPickerType selects the diamond type, which happens at the earliest when the
    // pane is about to be shown.
    m_DiamondPicker.SetVisibility(0, 0);
    UpdateColourIndicators(0);
    RenderMainColourPicker(0);
    RenderVertColourPicker(0);
    PositionIndicators(0);
    return kErrNone;
}

int CPV3PreciseColourPane::SetColour(const CColourHi::CColourPoint& colour, int redraw, void*)
{
    // Stored first, because the drawing calls below take no colour and work from the member.
    m_Colour = colour;
    // The fields of the red, green and blue types do not depend on the colour.
    if (m_nPickerType == 0 || m_nPickerType == 1)
        RenderVertColourPicker(0);
    else if (m_nPickerType == 2 || m_nPickerType == kDiamondType)
        RenderMainColourPicker(0);
    LocalSetColour(m_Colour);
    // The steps up to here ask for no redraw; the single one comes from UpdateColourIndicators,
    // and only if the pane is visible.
    PositionIndicators(0);
    return UpdateColourIndicators(redraw);
}

int CPV3PreciseColourPane::SetPickerType(int32_t type)
{
    // Refused before anything changes, so the former type and its widgets stay in use.
    if (type < 0 || type >= kTypeCount)
        return kErrBadParam;
    m_nPickerType = type;
    const int diamond = type == kDiamondType ? 1 : 0;
    m_DiamondPicker.SetVisibility(diamond, 0);
    for (CImWidget* picker : {m_pMainPicker, m_pVertPicker})
        if (picker)
            picker->SetVisibility(!diamond, 0);
    if (const int rc = RenderMainColourPicker(0))
        return rc;
    if (const int rc = RenderVertColourPicker(0))
        return rc;
    // Remembered in the interface object, where LastPickerType finds it the next time the pane is
    // shown. A failed rendering returns before this, so such a type is not remembered.
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        ui->SetPrecisePickerType(type);
    return PositionIndicators(1);
}

int CPV3PreciseColourPane::UpdateColourIndicators(int redraw)
{
    if (m_pColourSwatch)
        m_pColourSwatch->SetClientColour(Opaque(m_Colour), 1, 0);
    // Lightness comes before saturation here, as in kSliderIDs. The red, green and blue values are
    // passed as fractions too, although those sliders display up to 255.
    const float values[] = {m_Colour.h, m_Colour.l, m_Colour.s, m_Colour.r, m_Colour.g, m_Colour.b};
    const std::vector<CPV4Slider*> sliders = ColourSliders();
    for (size_t i = 0; i < sliders.size(); ++i)
        if (sliders[i])
            sliders[i]->UpdateValue(values[i], 0, nullptr);
    if (redraw && Visible() && Root())
        Root()->InvalidateTotal(1);
    return kErrNone;
}

int CPV3PreciseColourPane::ShowTypeMenu(CPV3Control* clicked)
{
    CPV3MenuInfo info;
    info.m_pTextList = CTextList::CreateSharedFromRes(int(kTypeMenu), nullptr, nullptr);
    if (!info.m_pTextList)
        return kErrCreateObject;
    info.m_nMenuID = kTypeMenu;
    // The menu's items are commands, so the current type is translated to its command for the
    // tick; LocalPopupMenuItemSelected translates the choice back.
    info.m_aTicked.push_back(int32_t(cidPV3Commands::GetCommandForColourPicker(m_nPickerType)));
    info.m_ptAt = clicked ? MenuPointBelow(clicked->Widget()) : gCPoint{};
    return CPV3MenuManager::DoPopupMenu(&info, this);
}

int CPV3PreciseColourPane::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    ShowTypeMenu(control);
    return kErrHandled;
}

int CPV3PreciseColourPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (uint32_t(menuID) != kTypeMenu)
        return kErrNone;
    // The result is dropped: a command that yields no valid type is refused by SetPickerType and
    // leaves the picker as it was.
    SetPickerType(cidPV3Commands::GetColourPickerForCommand(uint32_t(itemID)));
    return kErrCompleted;
}

int CPV3PreciseColourPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case kDataComplementary:
        // For this message the size argument is the mode itself, while in the next case it is the
        // address of a colour.
        m_DiamondPicker.SetComplementaryColourMode(int(size), 1);
        return kErrNone;
    case kDataDiamondPick: {
        const auto* colour = reinterpret_cast<const CColourHi::CColourPoint*>(intptr_t(size));
        if (!colour)
            return kErrNone;
        // Copied before use, so that whatever SetColour sets off cannot alter the colour being
        // applied. The pane is brought up to date before the application is told.
        const CColourHi::CColourPoint picked = *colour;
        SetColour(picked, 1);
        DoAppColourUpdate(m_Colour);
        return kErrNone;
    }
    default:
        (void)data, (void)set;
        return kErrNone;
    }
}

int CPV3PreciseColourPane::PrepareForShow(int, int, int64_t value)
{
    // The type comes before the colour, because SetColour decides by the type whether the field or
    // the strip has to be redrawn.
    SetPickerType(LastPickerType());
    if (const ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        m_DiamondPicker.SetComplementaryColourMode(ui->ComplementaryMode(), 0);
    const auto* given = reinterpret_cast<const CColourHi::CColourPoint*>(intptr_t(value));
    // A value of 0 means that no colour was handed over, and the current main colour is the
    // starting point.
    m_InitialColour = given ? *given : CurrentColour();
    if (auto* initial = Content() ? dynamic_cast<CRoRectWidget*>(Content()->FindByID(kInitialSwatch)) : nullptr)
        initial->SetClientColour(Opaque(m_InitialColour), 1, 0);
    return SetColour(m_InitialColour, 0);
}

int CPV3PreciseColourPane::PrepareForHide(int, int, int64_t value)
{
    // Any result other than OK leaves the target and the main colour untouched, so cancelling
    // needs no undoing here.
    if (value != kResultOK)
        return kErrNone;
    // A target other than the interface object gets the address of m_Colour, alpha included. With
    // no target, or with that object as target, the main colour is set instead.
    if (m_pTarget && m_pTarget != ZER3AVAzoride::Current()) {
        m_pTarget->ProcessData(kDataResult, this, int64_t(intptr_t(&m_Colour)), 1);
        return kErrNone;
    }
    CColourHi::CColourPoint colour = m_Colour;
    // The main colour is stored opaque; the alpha is changed in a copy, so m_Colour keeps its own.
    colour.a = 1;
    SetBackboneData(kDataMainColour, &colour, sizeof colour);
    return kErrNone;
}
