// The slider's set-up, value, fill and look.
#include "ui/CPV4Slider.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/WindowGeometry.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV5Label.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float kLabelMinimum = 10.0f, kFieldPointSize = 12.0f;

// Without a current interface object the slider still gets a highlight colour, the fixed one here.
CPixel InterfaceColour()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->StyleColour() : CPixel(0xFFD3FF4C);
}

void ColourBox(CWidget* widget, uint32_t fill, uint32_t border)
{
    // The cast gives null for a missing widget as well as for one of another type, so callers can
    // pass a failed lookup straight in.
    if (auto* box = dynamic_cast<CRoRectWidget*>(widget)) {
        box->SetClientColour(CPixel(fill), 1, 0);
        box->SetBorderColour(CPixel(border), 1, 0);
    }
}

} // namespace

CPV4SliderCreator::CPV4SliderCreator(int32_t unitStringID, int32_t percent, int32_t wholeNumbers, float min, float max,
                                     int32_t liveUpdate)
    : m_nUnitStringID(unitStringID), m_fPercent(percent), m_fWholeNumbers(wholeNumbers), m_rMin(min), m_rMax(max),
      m_fLiveUpdate(liveUpdate)
{
}

CPV4Slider::CPV4Slider() : CPV3Control(kTypeSlider) {}

CPV4Slider::~CPV4Slider() = default;

CWidget* CPV4Slider::FindPart(uint32_t id) const
{
    return m_pRoot ? m_pRoot->FindByID(id) : nullptr;
}

int CPV4Slider::LocalSetup(int64_t data)
{
    // The creator comes first because the steps after it read the range, unit and label from it,
    // and the track must be found before the fill can be coloured. No value is shown yet: field
    // text, fill and grip are brought into line by the first UpdateValue.
    TakeCreator(data);
    FindTrack();
    ChooseUnit();
    m_fLiveUpdate = m_pCreator->m_fLiveUpdate;
    InstallRootClick(kPressArea);
    SetupParts();
    RebuildContents(0);
    UpdateCustomColourItems(InterfaceColour(), 0);
    return kErrNone;
}

void CPV4Slider::InstallRootClick(uint32_t pressAreaID)
{
    if (CWidget* area = FindPart(pressAreaID))
        area->SetButtonDownL(&RootClick, this);
}

void CPV4Slider::TakeCreator(int64_t data)
{
    m_pCreator = std::make_unique<CPV4SliderCreator>();
    // The creator is copied, so the caller's object need not outlive the call.
    if (data)
        *m_pCreator = *reinterpret_cast<const CPV4SliderCreator*>(intptr_t(data));
    CPV4SliderCreator& made = *m_pCreator;
    // Afterwards min is below max, which InternalValue relies on when it divides by their
    // difference. A range of 30 to 10 becomes 10 to 30, and an empty one such as 5 to 5 becomes 0
    // to 1.
    if (made.m_rMin > made.m_rMax)
        std::swap(made.m_rMin, made.m_rMax);
    else if (made.m_rMin == made.m_rMax)
        made.m_rMin = 0.0f, made.m_rMax = 1.0f;
}

// The grip's travel, in the pixels of the widget it moves in, runs from
// the track's left edge to its right edge less the grip's width.
void CPV4Slider::FindTrack()
{
    m_pTrack = FindPart(kTrack);
    if (!m_pTrack)
        return;
    if (m_pCreator->m_fCentred)
        if (CWidget* mark = m_pTrack->FindByID(kCentreMark))
            mark->SetVisibility(1, 0);
    CWidget* grip = FindPart(kGrip);
    CWidget* frame = grip ? grip->Parent() : nullptr;
    // The track's edges go through desktop coordinates into those of the grip's parent, because
    // the grip is positioned there. A track from 6 to 206 in that parent and a grip 10 wide give a
    // travel of 6 to 196.
    gCRect edges{0, 0, m_pTrack->Width(), m_pTrack->Height()};
    if (frame) {
        m_pTrack->LocalToDesktop(edges);
        frame->DesktopToLocal(edges);
    }
    m_nTravelStart = edges.left;
    m_nTravelEnd = edges.right - (grip ? grip->Width() : 0);
}

void CPV4Slider::ChooseUnit()
{
    const CPV4SliderCreator& made = *m_pCreator;
    // The percent sign wins whenever the slider shows percentages, even if a unit was given, and
    // it is also the default when neither a string ID nor a text is set. Otherwise a given text
    // comes before the string ID.
    if (made.m_fPercent || (made.m_nUnitStringID == -1 && made.m_sUnit.IsEmpty()))
        m_sUnit = AppString(kStrPercent);
    else if (!made.m_sUnit.IsEmpty())
        m_sUnit = made.m_sUnit == TextOf(u"_") ? gCString() : made.m_sUnit;
    else
        m_sUnit = AppString(uint32_t(made.m_nUnitStringID), 2);
    // A unit of a single character is kept without the missing-text test.
    if (m_sUnit.Length() > 1 && IsMissingText(m_sUnit))
        m_sUnit = gCString();
}

void CPV4Slider::SetLabel()
{
    auto* label = dynamic_cast<CTxWidget*>(FindPart(kLabel));
    if (!label)
        return;
    // The creator's label comes before the string of the control's ID. A missing string leaves the
    // label empty, and one final colon is dropped, so "Size:" shows as "Size".
    gCString text = m_pCreator->m_sLabel.IsEmpty() ? AppString(uint32_t(m_nControlID)) : m_pCreator->m_sLabel;
    if (IsMissingText(text))
        text = gCString();
    else if (text.Length() > 0 && text.Units()[text.Length() - 1] == u':')
        text = text.GetLeft(text.Length() - 1);
    label->SetText(text, 1, 0);
    CPV5Label::FitTextToWidget(label, -1.0f, kLabelMinimum, 0);
}

void CPV4Slider::SetupParts()
{
    SetLabel();
    if (CWidget* field = FindPart(kValueField)) {
        auto edit = std::make_unique<CPV3TextEdit>();
        // The edit is kept only if its setup worked and it has a text widget. Otherwise it is
        // destroyed here, m_pEdit stays null and ShowFieldText does nothing.
        if (edit->SetupRoot(field, this, 0, -1) == kErrNone && edit->TextEdit()) {
            CTxEdWidget* text = edit->TextEdit();
            text->EnableEvent(CWidget::kEventMessage, 1);
            text->SetMessage(&TextEditMessage, this);
            text->SetKeyDown(&TextEditKey, this);
            text->SetFontPointHeight(kFieldPointSize, 0, 0);
            text->SetJustify(2, 0, 0);
            m_pEdit = std::move(edit);
        }
    }
    if (CWidget* button = FindPart(kEditButton))
        button->SetButtonDownL(&EntryButton, this);
    if (CWidget* grip = FindPart(kGrip))
        grip->SetButtonDownL(&GripClick, this);
}

int CPV4Slider::RebuildContents(int redraw)
{
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

float CPV4Slider::DisplayValue() const
{
    const CPV4SliderCreator& made = *m_pCreator;
    // With a range of 10 to 30, position 0.25 shows as 10 + 0.25 * 20 = 15. With 0 to 1 as a
    // percentage it shows as 25.
    const float shown = made.m_rMin + m_rPosition * std::fabs(made.m_rMax - made.m_rMin);
    return made.m_fPercent ? shown * 100.0f : shown;
}

float CPV4Slider::InternalValue(float shown) const
{
    const CPV4SliderCreator& made = *m_pCreator;
    // The percentage is undone before clamping because min and max are stored unscaled. With a
    // range of 0 to 2, a shown 150 becomes 1.5 and then position 0.75; a shown 300 is held at 2
    // and gives 1.
    const float value = std::clamp(made.m_fPercent ? shown / 100.0f : shown, made.m_rMin, made.m_rMax);
    return (value - made.m_rMin) / std::fabs(made.m_rMax - made.m_rMin);
}

gCString CPV4Slider::ValueText() const
{
    gCString text;
    if (m_pCreator->m_fWholeNumbers)
        text.SetReal(float(RoundHalfAway(DisplayValue())), 0);
    else
        text.SetReal(DisplayValue(), 1);
    return text;
}

int CPV4Slider::UpdateValue(float position, int redraw, CWidget* grip)
{
    // The position is stored before the text and the fill are updated, since both are worked out
    // from the member and not from the argument.
    m_rPosition = position;
    ShowFieldText(0);
    UpdateFill();
    if (!grip)
        grip = FindPart(kGrip);
    if (grip) {
        // With a travel of 6 to 196, position 0.5 puts the grip at 95 + 6 = 101. A position
        // outside 0 to 1 is stored as it is, but the grip stops at the end of its travel. The max
        // covers a grip wider than its track: clamp needs its upper bound not to lie below the
        // lower one, and the grip then rests at the start.
        const int x = RoundHalfAway(float(m_nTravelEnd - m_nTravelStart) * position) + m_nTravelStart;
        grip->SetXPos(std::clamp(x, m_nTravelStart, std::max(m_nTravelStart, m_nTravelEnd)), 0);
    }
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

void CPV4Slider::ShowFieldText(int redraw)
{
    if (!m_pEdit)
        return;
    // The shown text carries the unit after the number, so the numeric setting is changed before
    // the text goes in.
    m_pEdit->SetNumeric(0, 1);
    if (CTxEdWidget* text = m_pEdit->TextEdit())
        text->SetText(ValueText() + m_sUnit, 1, redraw);
}

CWidgetEffectGradient* CPV4Slider::Fill() const
{
    // Null when there is no track or its over-effect 1 is not a gradient; UpdateFill and SetActive
    // then leave the fill out.
    return m_pTrack ? dynamic_cast<CWidgetEffectGradient*>(m_pTrack->EffectOver(1)) : nullptr;
}

// The fill shows where no exclusion covers the track: from the left end to
// the grip, or between the middle and the grip for a centred slider.
void CPV4Slider::UpdateFill()
{
    CWidgetEffectGradient* fill = Fill();
    if (!fill)
        return;
    const int w = m_pTrack->Width(), h = m_pTrack->Height(), half = w / 2;
    // The fill's edge is measured over the whole track width, not over the grip's travel. On a
    // track 200 wide at position 0.25, x is 50: a plain slider covers 50 to 200, while a centred
    // one covers 100 to 200 and 0 to 50, which leaves 50 to 100 filled. At exactly 0.5 a centred
    // slider shows no fill.
    const int x = RoundHalfAway(float(w) * m_rPosition);
    // The exclusions of the previous position must go first, or they would go on hiding parts of
    // the track.
    fill->ResetExclusion(0);
    if (!m_pCreator->m_fCentred) {
        fill->AddExclusion(gCRect{x, 0, w, h}, 0);
    } else if (m_rPosition <= 0.5f) {
        fill->AddExclusion(gCRect{half, 0, w, h}, 0);
        fill->AddExclusion(gCRect{0, 0, x, h}, 0);
    } else {
        fill->AddExclusion(gCRect{0, 0, half, h}, 0);
        fill->AddExclusion(gCRect{x, 0, w, h}, 0);
    }
    m_pTrack->InvalidateTotal(0);
}

int CPV4Slider::Report(int id)
{
    // The owner receives the address of the position itself, so the member must hold the new value
    // before this is called.
    return Notify(id, int64_t(reinterpret_cast<intptr_t>(&m_rPosition)));
}

int CPV4Slider::ProcessLocalData(int id, const void*, int64_t value, int set)
{
    if (id == kDataValue && value) {
        // The value argument is the address of a float, read from when setting and written to when
        // asking. Setting reports nothing to the owner.
        auto* position = reinterpret_cast<float*>(intptr_t(value));
        if (set)
            UpdateValue(*position, 0, nullptr);
        else
            *position = m_rPosition;
    } else if (id == kDataTypedValue && value) {
        const auto* text = reinterpret_cast<const gCString*>(intptr_t(value));
        // A text without a leading number passes the range's minimum as its position, and the
        // clamp keeps the result within 0 to 1. The update precedes the report so that the owner
        // reads the new position.
        UpdateValue(std::clamp(TypedPosition(*text, m_pCreator->m_rMin), 0.0f, 1.0f), 1, nullptr);
        Report(kDataValueChanged);
    }
    return kErrNone;
}

int CPV4Slider::SetActive(int active, int apply, int redraw)
{
    // Asking for the state the slider already has changes nothing and redraws nothing.
    if (!m_pRoot || Active() == (active ? 1 : 0))
        return kErrNone;
    ApplyActive(active, apply, 0, kLookDimmed | kLookLocked);
    // An inactive slider hides its fill and grip but keeps its position, so both return unchanged
    // when it is made active again. The parts are changed without redrawing, and one invalidation
    // at the end covers them all.
    if (CWidgetEffectGradient* fill = Fill())
        fill->SetOpacity(active ? 255 : 0, 0);
    if (CWidget* grip = FindPart(kGrip))
        grip->SetVisibility(active ? 1 : 0, 0);
    if (redraw)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV4Slider::UpdateCustomColourItems(CPixel colour, int)
{
    CPV3PushButton::UpdateButtonHighlightForColour(Fill(), colour);
    return kErrNone;
}

int CPV4Slider::LocalUpdateControlForLightingStyle(int style)
{
    // Style 0 is the light look and every other value the dark one. The fill is left out here
    // because its colour comes through UpdateCustomColourItems.
    const bool light = style == 0;
    if (m_pEdit)
        m_pEdit->UpdateControlForLightingStyle(style, 0);
    if (auto* label = dynamic_cast<CTxWidget*>(FindPart(kLabel)))
        label->SetClientColour(CPixel(light ? 0xFF000000u : 0xFFFFFFFFu), 0);
    ColourBox(m_pTrack, light ? 0xFFFFFFFF : 0xFF444444, light ? 0xFF999999 : 0xFF666666);
    ColourBox(FindPart(kGrip), light ? 0xFFFFFFFF : 0xFF000000, light ? 0xFF505050 : 0xFF202020);
    return kErrNone;
}
