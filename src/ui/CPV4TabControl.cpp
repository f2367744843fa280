#include "ui/CPV4TabControl.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/WindowGeometry.h"
#include "raster/gCImageList.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CModalScope.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV5Pane.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CRoRectWidget.h"
#include <cmath>

namespace {

constexpr uint32_t kStateSelected = 1, kStateOther = 2;
constexpr float kShrinkMinimum = 10.0f;
constexpr int kShrinkSteps = 6, kTextInset = 6;

CTextList* SharedTexts(int32_t id)
{
    return id ? CTextList::CreateSharedFromRes(id) : nullptr;
}

// A text no wider than the tab less its inset, one point at a time down to 10.
void ShrinkToTab(CTxWidget* text, int tabWidth)
{
    CTextRenderer measure = text->TextRenderer();
    measure.m_nPixelHeight = 0;
    const gCString shown = text->ShownString();
    float size = text->FontPointHeight();
    for (int step = 0; step < kShrinkSteps && size >= kShrinkMinimum; ++step) {
        measure.m_rPointHeight = size * text->UIScale();
        if (measure.CalcTextWidth(shown) <= tabWidth - kTextInset)
            break;
        size -= 1.0f;
    }
    text->SetFontPointHeight(size, 0, 0);
}

void SetColour(CWidget* widget, CPixel colour)
{
    if (auto* coloured = dynamic_cast<CCoWidget*>(widget))
        coloured->SetClientColour(colour, 0);
}

} // namespace

CPV4TabControl::CPV4TabControl() : CPV3Control(kTypeTabControl) {}

CPV4TabControl::~CPV4TabControl() = default;

int CPV4TabControl::LocalSetup(int64_t data)
{
    const auto* setup = reinterpret_cast<const CPV4TabControlData*>(intptr_t(data));
    if (!setup)
        return kErrBadParam;
    m_nTextListID = setup->m_nTextListID;
    CTextList* texts = SharedTexts(m_nTextListID);
    if (!texts)
        return kErrCreateObject;
    m_nImageListID = setup->m_nImageListID;
    // Without its image list a control shows its tabs' texts.
    if (m_nImageListID == -1 || !gCImageList8::CreateSharedFromRes(m_nImageListID, nullptr, nullptr, m_pRoot->UIScale()))
        m_fImageTabs = 0;
    m_pRoot->EnableEvent(CWidget::kEventLeftButton | CWidget::kEventRightButton, 1);
    m_pRoot->SetButtonDownR(&RightPress, this);
    CreateTabs(texts);
    return kErrNone;
}

void CPV4TabControl::RemoveTabs()
{
    for (const auto& tab : m_aTabs)
        if (CWidget* widget = tab->Widget(); widget && widget->Parent())
            widget->Parent()->RemoveChild(widget, 0);
    m_aTabs.clear();
}

int CPV4TabControl::CreateTabs(CTextList* texts)
{
    if (!texts && !(texts = SharedTexts(m_nTextListID)))
        return kErrCreateObject;
    const int n = texts->GetCount();
    if (n > kMaxTabs)
        return kErrNone;
    RemoveTabs();
    if (n < 1)
        return kErrNone;
    const int free = m_pRoot->Width() - n + 1;
    const int base = free / n;
    int left = free - n * base;
    for (int i = 0, x = 0; i < n; ++i) {
        const int width = base + (left-- > 0 ? 1 : 0);
        if (const int rc = AddTab(*texts, i, x, width))
            return rc;
        x += width + 1;
    }
    return kErrNone;
}

int CPV4TabControl::AddTab(CTextList& texts, int32_t index, int x, int width)
{
    const float scale = 1.0f;
    std::unique_ptr<CWidget> tab(CRoRectWidget::CreateFromRes(int(m_fImageTabs ? kImageTabID : kTextTabID), nullptr,
                                                              nullptr, scale));
    if (!tab || m_pRoot->InsertChildAt(tab.get(), 0, 0) != kErrNone)
        return kErrCreateObject;
    CWidget* widget = tab.release();
    widget->SetUserData(kWordStringID, uint64_t(uint32_t(texts.ID(index))));
    widget->SetUserData(kWordIndex, uint64_t(index));
    widget->SetUserData(kWordState, 0);
    widget->RecalcSizePosition(0);
    widget->SetWidth(width, 0);
    widget->SetXPos(x, 0);
    auto button = std::make_unique<CPV5BorderlessButton>();
    if (m_fImageTabs) {
        if (auto* image = dynamic_cast<CMaskWidget*>(widget->FindByID(kImageChildID))) {
            image->SetImageList(gCImageList8::CreateSharedFromRes(m_nImageListID, nullptr, nullptr, m_pRoot->UIScale()));
            image->SetImage(index, 0, 0);
        }
        button->m_sTip = texts.GetTextByIndex(index);
    } else if (auto* text = dynamic_cast<CTxWidget*>(widget->FindByID(kTextChildID))) {
        text->SetText(texts.GetTextByIndex(index), 0, 0);
        ShrinkToTab(text, width);
    }
    if (button->SetupRoot(widget, this, 0, -1) != kErrNone)
        return kErrCreateObject;
    m_aTabs.push_back(std::move(button));
    return kErrNone;
}

CWidget* CPV4TabControl::TabWidget(int32_t index) const
{
    CPV2Control* tab = GetControlByIndex(index);
    return tab ? tab->Widget() : nullptr;
}

CPV2Control* CPV4TabControl::GetControlByIndex(int32_t index) const
{
    for (const auto& tab : m_aTabs)
        if (tab->Widget() && int32_t(tab->Widget()->GetUserData(kWordIndex)) == index)
            return tab.get();
    return nullptr;
}

int CPV4TabControl::SetTab(int32_t index, int redraw)
{
    if (index < 0 || index >= TabCount())
        return kErrBadParam;
    return UpdateValue(index, redraw);
}

int32_t CPV4TabControl::SetTabByStringID(int32_t stringID, int redraw)
{
    for (int32_t i = 0; i < TabCount(); ++i)
        if (StringIDForTabIndex(i) == stringID) {
            UpdateValue(i, redraw);
            return i;
        }
    return -1;
}

int32_t CPV4TabControl::StringIDForTabIndex(int32_t index) const
{
    CWidget* tab = TabWidget(index);
    return tab ? int32_t(tab->GetUserData(kWordStringID)) : 0;
}

CPixel CPV4TabControl::TabColour(int selected)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (ui && ui->LightingMode() == 1)
        return CPixel(selected ? 0xFF303030u : 0xFF444444u);
    return CPixel(selected ? 0xFFFFFFFFu : 0xFFB3B3B3u);
}

int CPV4TabControl::UpdateValue(int32_t index, int redraw)
{
    if (!GetControlByIndex(index))
        return kErrNone;
    m_nCurrentTab = index;
    for (const auto& button : m_aTabs) {
        CWidget* tab = button->Widget();
        const bool selected = int32_t(tab->GetUserData(kWordIndex)) == index;
        const uint32_t state = selected ? kStateSelected : kStateOther;
        if (tab->GetUserData(kWordState) == state)
            continue;
        tab->SetUserData(kWordState, state);
        SetColour(tab, TabColour(selected ? 1 : 0));
        if (selected)
            tab->SetMeHighestPriority(0);
        else
            tab->SetMeLowestPriority(0);
        if (tab->ChildCount() > 0)
            tab->Child(0)->SetOpacity(selected ? 250 : 120, 0);
    }
    if (redraw)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

void CPV4TabControl::ReportIndex(int32_t index)
{
    float value = float(index);
    Notify(kDataValueChanged, int64_t(reinterpret_cast<intptr_t>(&value)));
}

int CPV4TabControl::ProcessLocalData(int id, const void* data, int64_t value, int)
{
    if (id == kDataClick && data) {
        const auto* tab = static_cast<const CPV2Control*>(data);
        const int32_t index = tab->Widget() ? int32_t(tab->Widget()->GetUserData(kWordIndex)) : -1;
        UpdateValue(index, 1);
        ReportIndex(index);
        return kErrNone;
    }
    if (id == kDataMenuChoice) {
        HandlePopupSelection(int64_t(intptr_t(data)), value);
        return kErrHandled;
    }
    if (id == kDataValue && value) {
        const float wanted = *reinterpret_cast<const float*>(intptr_t(value));
        if (std::isfinite(wanted) && std::fabs(wanted) < 1e9f)
            UpdateValue(RoundHalfAway(wanted), 0);
    }
    return kErrNone;
}

int CPV4TabControl::HandlePopupSelection(int64_t menuID, int64_t itemID)
{
    CTextList* texts = SharedTexts(m_nTextListID);
    if (!texts || menuID != m_nTextListID)
        return kErrNone;
    for (int32_t i = 0; i < texts->GetCount(); ++i)
        if (texts->ID(i) == int32_t(itemID)) {
            UpdateValue(i, 1);
            ReportIndex(i);
            break;
        }
    return kErrNone;
}

int CPV4TabControl::PopupMenuItemSelected(uint32_t menuID, uint32_t itemID)
{
    HandlePopupSelection(int64_t(menuID), int64_t(int32_t(itemID)));
    return kErrHandled;
}

int CPV4TabControl::RightPress(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    return static_cast<CPV4TabControl*>(user)->HandleRightPress();
}

int CPV4TabControl::HandleRightPress()
{
    const std::weak_ptr<int> life = LifeToken();
    {
        CModalScope modal(m_pRoot);
        CAppBase* app = CAppBase::m_pApp;
        while (app && app->RButtonStillDown() && !life.expired())
            app->LoopHeart(1);
    }
    if (life.expired() || !CursorOverWidget())
        return kErrNone;
    CTextList* texts = SharedTexts(m_nTextListID);
    if (!texts)
        return kErrNone;
    CPV3MenuInfo menu;
    menu.m_pTextList = texts;
    menu.m_nMenuID = uint32_t(m_nTextListID);
    if (m_nCurrentTab >= 0 && m_nCurrentTab < TabCount())
        menu.m_aTicked.push_back(StringIDForTabIndex(m_nCurrentTab));
    menu.m_ptAt = CPV5Pane::MenuPointAt(m_pRoot, CursorInWidget());
    return CPV3MenuManager::DoPopupMenu(&menu, this);
}

int CPV4TabControl::UpdateCustomColourItems(CPixel colour, int)
{
    for (const auto& tab : m_aTabs)
        tab->UpdateCustomColourItems(colour, 0);
    return kErrNone;
}

int CPV4TabControl::LocalUpdateControlForLightingStyle(int style)
{
    for (const auto& button : m_aTabs) {
        CWidget* tab = button->Widget();
        SetColour(tab, TabColour(tab->GetUserData(kWordState) == kStateSelected ? 1 : 0));
        if (tab->ChildCount() > 0)
            TintForStyle(tab->Child(0), style);
    }
    return kErrNone;
}
