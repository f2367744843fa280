/*
 * Builds one section of the preferences and routes what its controls report to the derived entry.
 * SetupRoot makes the frame and content, lets LocalSetup add controls, sets the height through
 * SetCollapse and only then puts the frame in the list. Controls made by the Add methods are bound
 * to widgets in the content and kept in m_aControls, where GetControl and the value methods find
 * them by id. Later messages enter through ProcessData, which asks the derived entry first; a
 * header click that the entry leaves alone folds or opens the section.
 */
#include "menus/CPV3PreferenceEntry.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "menus/CPV3PreferencesPane.h"
#include "text/CTxWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5Label.h"
#include "ui/WidgetPlacing.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CWidgetEffectBase.h"
#include <new>

namespace {

constexpr CPixel kDarkHeader{0xFF000000u}, kDarkContent{0xFF303030u}, kDarkIndicator{0xFFFFFFFFu};
constexpr uint32_t kDarkHeaderEffectOpacity = 80;
constexpr uint32_t kTextWidget = gFourCC("txwg");

// A widget that is null or not a CCoWidget is left alone, so callers can pass a FindByID result
// unchecked.
void SetClientColour(CWidget* widget, CPixel colour)
{
    if (auto* coloured = dynamic_cast<CCoWidget*>(widget))
        coloured->SetClientColour(colour, 0);
}

} // namespace

CPV3PreferenceEntry::~CPV3PreferenceEntry() = default;

// The returned pointer stays good while the control is in m_aControls: growth of the vector moves
// the owning pointers, not the controls.
CPV2Control* CPV3PreferenceEntry::Adopt(std::unique_ptr<CPV2Control> control)
{
    m_aControls.push_back(std::move(control));
    return m_aControls.back().get();
}

CPV3PushButton* CPV3PreferenceEntry::AddPushButton(uint32_t id, uint32_t caption)
{
    CWidget* widget = m_pContent ? m_pContent->FindByID(id) : nullptr;
    auto button = std::unique_ptr<CPV3PushButton>(new (std::nothrow) CPV3PushButton);
    if (!widget || !button || button->SetupRoot(widget, this, caption, int32_t(id)) != kErrNone)
        return nullptr;
    return static_cast<CPV3PushButton*>(Adopt(std::move(button)));
}

// The box at the left of the widget, the text beside it.
CPV4ToggleControl* CPV3PreferenceEntry::AddToggle(uint32_t id, const gCString& text)
{
    constexpr float kCaptionSize = 13;
    CWidget* widget = m_pContent ? m_pContent->FindByID(id) : nullptr;
    auto toggle = std::unique_ptr<CPV4ToggleControl>(new (std::nothrow) CPV4ToggleControl);
    // The tests run in order, so the row is filled before the toggle is bound to it. A failure at
    // either step frees the toggle and gives null.
    if (!widget || !toggle || !CPV4ToggleControl::FillRow(widget, text, kCaptionSize) ||
        toggle->SetupRoot(widget, this, 0, int32_t(id)) != kErrNone)
        return nullptr;
    toggle->SetString(text, 0, 0);
    return static_cast<CPV4ToggleControl*>(Adopt(std::move(toggle)));
}

CPV4Slider* CPV3PreferenceEntry::AddSlider(uint32_t id, CPV4SliderCreator& creator)
{
    CWidget* widget = m_pContent ? m_pContent->FindByID(id) : nullptr;
    auto slider = std::unique_ptr<CPV4Slider>(new (std::nothrow) CPV4Slider);
    // The widgets are built before the slider is bound to them. The creator is passed as an
    // address, so it must last at least through SetupRoot.
    if (!widget || !slider || CPV4Slider::BuildWidgets(widget) != kErrNone ||
        slider->SetupRoot(widget, this, int64_t(reinterpret_cast<intptr_t>(&creator)), int32_t(id)) != kErrNone)
        return nullptr;
    return static_cast<CPV4Slider*>(Adopt(std::move(slider)));
}

float CPV3PreferenceEntry::ControlValue(int32_t id) const
{
    // Stays -1 when no control has the id, which lies outside the 0 to 1 of real values. The
    // control writes through the address in the value argument; the last argument, 0 here and 1 in
    // SetControlValue, picks reading or writing.
    float value = -1.0f;
    if (CPV2Control* control = GetControl(id))
        control->ProcessData(CPV2Control::kDataValue, nullptr, int64_t(reinterpret_cast<intptr_t>(&value)), 0);
    return value;
}

void CPV3PreferenceEntry::SetControlValue(int32_t id, float value)
{
    if (CPV2Control* control = GetControl(id))
        control->ProcessData(CPV2Control::kDataValue, nullptr, int64_t(reinterpret_cast<intptr_t>(&value)), 1);
}

// The result can feed the next call, which stacks widgets from the top: a widget 20 high moved to
// 45 gives 65, while a missing one gives 45 back and takes no room.
int CPV3PreferenceEntry::MoveWidget(uint32_t id, int y)
{
    CWidget* widget = m_pContent ? m_pContent->FindByID(id) : nullptr;
    if (!widget)
        return y;
    widget->Positioner().m_rY = float(y);
    widget->RecalcSizePosition(0);
    return y + UIUnits::Height(widget);
}

CPV2Control* CPV3PreferenceEntry::GetControl(int32_t id) const
{
    for (const auto& control : m_aControls)
        if (control->ControlID() == id)
            return control.get();
    return nullptr;
}

int CPV3PreferenceEntry::ContentWidth() const
{
    return m_pContent ? UIUnits::Width(m_pContent) : 0;
}

int CPV3PreferenceEntry::SetupRoot(CWidget* list, CPV3PreferencesPane* pane, int collapsed)
{
    if (!list || !pane || m_nEntryID == -1)
        return kErrBadParam;
    m_pPane = pane;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const int dark = ui && ui->LightingMode() != 0 ? 1 : 0;
    if (const int rc = BuildFrame(list, dark))
        return rc;
    // LocalSetup may change the content's height, so it runs before SetCollapse measures it. On
    // failure the frame is not in the list yet and is deleted here.
    if (LocalSetup(dark ? 0 : 1) != kErrNone) {
        delete m_pRoot;
        m_pRoot = m_pContent = nullptr;
        return kErrCreateObject;
    }
    // Only text directly in the content is restyled here; labels deeper down, as in the tablet's
    // group, are left to LocalSetup.
    if (dark)
        for (int i = 0; i < m_pContent->ChildCount(); ++i)
            if (m_pContent->Child(i)->TypeID() == kTextWidget)
                CPV5Label::UpdateForLightingMode(static_cast<CTxWidget*>(m_pContent->Child(i)), 1, 0);
    // No relayout, as the frame is not in the list yet.
    SetCollapse(collapsed, 0);
    if (list->AddChild(m_pRoot, 0) != kErrNone) {
        list->RemoveChild(m_pRoot, 0);
        m_pRoot = m_pContent = nullptr;
        return kErrCreateObject;
    }
    return kErrNone;
}

// The frame with its header button and title, and the entry's content under it.
int CPV3PreferenceEntry::BuildFrame(CWidget* list, int dark)
{
    m_pRoot = CWidget::CreateFromRes(int(kFrameID), nullptr, nullptr, list->UIScale());
    if (!m_pRoot)
        return kErrCreateObject;
    CWidget* header = m_pRoot->FindByID(kHeaderID);
    auto button = std::unique_ptr<CPV5BorderlessButton>(new (std::nothrow) CPV5BorderlessButton);
    if (header && button && button->SetupRoot(header, this, 0, int32_t(kHeaderID)) == kErrNone)
        Adopt(std::move(button));
    auto* title = dynamic_cast<CTxWidget*>(m_pRoot->FindByID(kTitleID));
    // A title the strings lack keeps the layout's own text.
    if (const gCString text = AppString(uint32_t(m_nEntryID)); title && !IsMissingText(text))
        title->SetText(text, 0, 0);
    if (dark) {
        SetClientColour(header, kDarkHeader);
        if (CWidgetEffectBase* effect = header ? header->EffectBetween(0) : nullptr)
            effect->SetOpacity(kDarkHeaderEffectOpacity, 0);
        CPV5Label::UpdateForLightingMode(title, 1, 0);
        SetClientColour(m_pRoot->FindByID(kIndicatorID), kDarkIndicator);
    }
    m_pContent = CWidget::CreateFromRes(int(m_nEntryID), nullptr, nullptr, m_pRoot->UIScale());
    if (!m_pContent || m_pRoot->AddChild(m_pContent, 0) != kErrNone) {
        if (m_pContent)
            m_pRoot->RemoveChild(m_pContent, 0);
        delete m_pRoot;
        m_pRoot = m_pContent = nullptr;
        return kErrCreateObject;
    }
    if (dark)
        SetClientColour(m_pContent, kDarkContent);
    return kErrNone;
}

void CPV3PreferenceEntry::SetCollapse(int collapsed, int relayout)
{
    if (!m_pRoot)
        return;
    CWidget* header = m_pRoot->FindByID(kHeaderID);
    const int headerHeight = header ? UIUnits::Height(header) : 0;
    if (m_pContent) {
        m_pContent->Positioner().m_rY = float(headerHeight + 1);
        m_pContent->RecalcSizePosition(0);
    }
    // A header 24 high and a content of 100 put the content at 25 and make the frame 125 high, or
    // 24 when collapsed.
    const int height = collapsed || !m_pContent ? headerHeight : headerHeight + 1 + UIUnits::Height(m_pContent);
    m_pRoot->Positioner().m_rHeight = float(height);
    m_pRoot->RecalcSizePosition(0);
    if (auto* indicator = dynamic_cast<CMaskWidget*>(m_pRoot->FindByID(kIndicatorID)))
        indicator->SetImage(collapsed ? 0 : 1, 0, 0);
    m_fCollapsed = collapsed ? 1 : 0;
    if (relayout && m_pPane) {
        m_pPane->PositionListContents(m_pPane->IndexForItemID(m_nEntryID), 0, collapsed ? 0 : 1);
        m_pRoot->InvalidateTotal(1);
    }
}

int CPV3PreferenceEntry::UpdatePanelStyle(CPixel colour)
{
    for (const auto& control : m_aControls)
        control->UpdateCustomColourItems(colour, 0);
    return UpdateLocalPanelStyle(colour);
}

int CPV3PreferenceEntry::ProcessData(int id, const void* data, int64_t value, int set)
{
    // A result other than 0 from the entry ends the message here: kErrHandled is answered as
    // kErrNone, 3 as kErrHandled, and other codes pass unchanged.
    if (const int rc = ProcessLocalData(id, data, value, set))
        return rc == kErrHandled ? int(kErrNone) : rc == 3 ? int(kErrHandled) : rc;
    // Only the three messages below use data as a control. Other ids may carry something else,
    // such as a dialog, and have to be dealt with in ProcessLocalData.
    auto* control = static_cast<CPV2Control*>(const_cast<void*>(data));
    switch (id) {
    case CPV2Control::kDataPress:
        return control ? HandleLocalButtonDown(control, value) : int(kErrNone);
    case CPV2Control::kDataRightClick:
        return control ? HandleLocalRButton(control, value) : int(kErrNone);
    case CPV2Control::kDataClick:
        return control ? HandleButton(control, value) : int(kErrNone);
    default:
        return kErrNone;
    }
}

// A click on the header toggles the section unless the entry took it.
int CPV3PreferenceEntry::HandleButton(CPV2Control* control, int64_t value)
{
    // The entry may rebuild what the control stands on: its id is read first.
    const int32_t id = control->ControlID();
    const int rc = HandleLocalButton(control, value);
    // An entry that answers kErrHandled keeps the section as it is, and the sender still gets
    // kErrNone.
    if (rc == kErrNone && id == int32_t(kHeaderID)) {
        SetCollapse(m_fCollapsed ? 0 : 1, 1);
        return kErrNone;
    }
    return rc == kErrHandled ? int(kErrNone) : rc;
}
