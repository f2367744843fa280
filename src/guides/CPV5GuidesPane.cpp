#include "guides/CPV5GuidesPane.h"
#include "app/CCollabAsset.h"
#include "panels/FriendsMenu.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "documents/CDocument.h"
#include "guides/GuidePaneParts.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV4TabControl.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CommandSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/cidPV3Commands.h"
#include <algorithm>

namespace {

using namespace GuidePaneParts;
using P = CPV5GuidesPane;

constexpr P::SPageAid kAids[] = {
    {P::kGridPage, int(0xFF0011CD), int(0xFF0011CF), int(0xFF0011D1), int(0xFF0011F5), int(0xFF0011FB),
     int(0xFF0011FE), 3001000477u, 3001000478u, 3001000479u, 3001000333u, 3001000334u, 3001000350u, 3001000353u,
     3000000877u},
    {P::kGuidesPage, int(0xFF0011E9), int(0xFF0011EA), int(0xFF0011EC), int(0xFF0011F6), int(0xFF0011FC),
     int(0xFF0011FF), 3001000484u, 3001000485u, 3001000490u, 3001000339u, 3001000340u, 3001000349u, 3001000352u,
     3000000878u},
    {P::kPerspectivePage, int(0xFF0011DA), int(0xFF0011DC), int(0xFF0011DF), int(0xFF0011F7), int(0xFF0011FD),
     int(0xFF001200), 3001000487u, 3001000488u, 3001000491u, 3001000346u, 3001000347u, 3001000351u, 3001000354u,
     3000000879u},
};

enum : int {
    kDataGridSize = int(0xFF0011CE), kDataGridCentre = int(0xFF0011D2), kDataGridSizeType = int(0xFF0011D3),
    kDataGridDivisions = int(0xFF0011D4), kDataSnapDistance = int(0xFF0011D7), kDataSketchSnap = int(0xFF0011E6),
    kDataDefaultPerspective = int(0xFF0011E1), kDataNewPainting = int(0xFF000002), kDataDocumentSwitched = int(0xFF000004),
};

// The grid page's controls that are usable only while the grid is shown.
constexpr uint32_t kGridDependents[] = {P::kOpacity, P::kSnapDistance, P::kCentre, P::kCellSize,
                                        P::kDivisionsAcross, P::kDivisionsDown};

constexpr float kRootHeight = kMargin + 5 * kRowStep + kRowHeight + 10;
constexpr uint32_t kSeparator = 3000000026u;

// The toggle's label follows the page.
void Relabel(CPV5Pane& pane, uint32_t id, uint32_t command)
{
    if (auto* toggle = dynamic_cast<CPV4ToggleControl*>(pane.GetControl(int32_t(id))))
        toggle->SetString(cidPV3Commands::GetCommandStringForCommandID(command), 0, -1);
}

} // namespace

const P::SPageAid& CPV5GuidesPane::AidOf(int32_t page)
{
    for (const SPageAid& aid : kAids)
        if (aid.nPage == page)
            return aid;
    return kAids[0];
}

CPV5GuidesPane::CPV5GuidesPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_nPersistencyID = kPanelStateID;
}

CPV5GuidesPane::~CPV5GuidesPane() = default;

float CPV5GuidesPane::DistancePosition(int32_t distance)
{
    return Position(float(distance), kMinDistance, kMaxDistance);
}

int CPV5GuidesPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    if (const int rc = BuildRoot(content))
        return rc;
    return ShowPage(kGridPage, 0);
}

int CPV5GuidesPane::BuildRoot(CWidget* content)
{
    float y = kMargin;
    CWidget* tabs = PlaceWidget<CWidget>(content, kTabs, kMargin, y, kWidth - 2 * kMargin, kRowHeight);
    if (!tabs || !AddTabControl(tabs, int32_t(kTabs), kTabTexts, -1, 0, 0))
        return kErrCreateObject;
    y += kRowStep;
    if (AddToggleRow(*this, content, kShow, kAids[0].nShowName, y) ||
        AddToggleRow(*this, content, kSnap, kAids[0].nSnapName, y + kRowStep) ||
        AddSliderRow(*this, content, kOpacity, 3000000101u, y + 2 * kRowStep, 0, 1, 1) ||
        AddSliderRow(*this, content, kSnapDistance, 3000000867u, y + 3 * kRowStep, kMinDistance, kMaxDistance, 0) ||
        AddCaptionButton(*this, content, kSetMenu, kAids[0].nMenuLabel, kMargin, y + 4 * kRowStep, 160))
        return kErrCreateObject;
    m_rRootHeight = kRootHeight;
    return kErrNone;
}

CWidget* CPV5GuidesPane::Page(int32_t page) const
{
    return Content() ? Content()->FindByID(uint32_t(page)) : nullptr;
}

int CPV5GuidesPane::BuildPage(int32_t page, CWidget*& widget)
{
    widget = PlaceWidget<CWidget>(Content(), uint32_t(page), 0, m_rRootHeight, kWidth, 4 * kRowStep);
    if (!widget)
        return kErrCreateObject;
    int rc = kErrNone;
    switch (page) {
    case kGridPage:
        rc = AddToggleRow(*this, widget, kCentre, 3001000335u, 0);
        rc = rc ? rc : AddSliderRow(*this, widget, kCellSize, kStrCellSize, kRowStep, kMinCell, kMaxCell, 0);
        rc = rc ? rc : AddSliderRow(*this, widget, kDivisionsAcross, 3000000817u, 2 * kRowStep, kMinCell, kMaxCell, 0);
        rc = rc ? rc : AddSliderRow(*this, widget, kDivisionsDown, 3000000818u, 3 * kRowStep, kMinCell, kMaxCell, 0);
        break;
    case kGuidesPage:
        for (uint32_t id = kFirstGuideButton; id <= kLastGuideButton && !rc; ++id) {
            const uint32_t command = kFirstGuideCommand + (id - kFirstGuideButton);
            const float x = kMargin + float((id - kFirstGuideButton) % 2) * 140;
            const float y = float((id - kFirstGuideButton) / 2) * kRowStep;
            CWidget* button = PlaceButton(widget, id, x, y, 134, kRowHeight, 6, CPixel(0xFFEAEAEA));
            CPV3PushButton* pushed = button ? AddPushButton(button, int32_t(id), 0, 0, int32_t(command)) : nullptr;
            if (!pushed)
                rc = kErrCreateObject;
            else
                pushed->SetText(cidPV3Commands::GetCommandStringForCommandID(command), 0);
        }
        break;
    default:
        rc = AddToggleRow(*this, widget, kSketchSnap, 3001000356u, 0);
        if (!rc) {
            CWidget* button = PlaceButton(widget, kEditPerspective, kMargin, kRowStep, 160, kRowHeight, 6,
                                          CPixel(0xFFEAEAEA));
            CPV3PushButton* pushed =
                button ? AddPushButton(button, int32_t(kEditPerspective), 0, 0, int32_t(kCmdEditPerspective)) : nullptr;
            if (pushed)
                pushed->SetText(cidPV3Commands::GetCommandStringForCommandID(kCmdEditPerspective), 0);
            rc = pushed ? int(kErrNone) : int(kErrCreateObject);
        }
        break;
    }
    return rc;
}

int CPV5GuidesPane::ShowPage(int32_t page, int redraw)
{
    if (page == m_nPage)
        return kErrNone;
    CWidget* widget = Page(page);
    if (!widget)
        if (const int rc = BuildPage(page, widget))
            return rc;
    for (const SPageAid& aid : kAids)
        if (CWidget* other = Page(aid.nPage))
            (void)other->SetVisibility(aid.nPage == page, 0);
    m_nPage = page;
    const SPageAid& aid = AidOf(page);
    Relabel(*this, kShow, aid.nShowName);
    Relabel(*this, kSnap, aid.nSnapName);
    if (auto* menu = dynamic_cast<CPV3PushButton*>(GetControl(int32_t(kSetMenu))))
        menu->SetText(AppString(aid.nMenuLabel), 0);
    const float pageHeight = page == kGuidesPage ? 3 * kRowStep : page == kGridPage ? 4 * kRowStep : 2 * kRowStep;
    (void)UpdateControl(-1, 0);
    (void)SetContentSize(int(kWidth), int(m_rRootHeight + pageHeight + kMargin), redraw, 0);
    if (redraw && Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

int CPV5GuidesPane::UpdateControl(int32_t id, int redraw)
{
    const SPageAid& aid = AidOf(m_nPage);
    const auto wanted = [id](uint32_t control) { return id == -1 || id == int32_t(control); };
    if (wanted(kShow))
        ShowValue(*this, kShow, GetInt(aid.nVisible) ? 1.0f : 0.0f);
    if (wanted(kSnap))
        ShowValue(*this, kSnap, GetInt(aid.nSnap) ? 1.0f : 0.0f);
    if (wanted(kOpacity))
        ShowValue(*this, kOpacity, std::clamp(GetFloat(aid.nOpacity), 0.0f, 1.0f));
    if (wanted(kSnapDistance))
        ShowValue(*this, kSnapDistance, DistancePosition(GetInt(kDataSnapDistance)));
    if (m_nPage == kGridPage) {
        if (wanted(kCentre))
            ShowValue(*this, kCentre, GetInt(kDataGridCentre) ? 1.0f : 0.0f);
        if (wanted(kCellSize))
            ShowValue(*this, kCellSize, Position(float(GetInt(kDataGridSize)), kMinCell, kMaxCell));
        const gCPoint divisions = GetPoint(kDataGridDivisions);
        if (wanted(kDivisionsAcross))
            ShowValue(*this, kDivisionsAcross, Position(float(divisions.x), kMinCell, kMaxCell));
        if (wanted(kDivisionsDown))
            ShowValue(*this, kDivisionsDown, Position(float(divisions.y), kMinCell, kMaxCell));
    }
    if (m_nPage == kPerspectivePage && wanted(kSketchSnap))
        ShowValue(*this, kSketchSnap, GetInt(kDataSketchSnap) ? 1.0f : 0.0f);
    (void)UpdateControlStates(0);
    if (redraw && Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

int CPV5GuidesPane::UpdateControlStates(int redraw)
{
    const int shown = GetInt(AidOf(m_nPage).nVisible) != 0;
    for (uint32_t id : kGridDependents)
        SetActive(*this, id, shown);
    // The grid's kind of size decides which of its size sliders is shown.
    if (m_nPage == kGridPage) {
        const bool cells = GetInt(kDataGridSizeType) == 0;
        for (auto [id, visible] : {std::pair{kCellSize, cells}, {kDivisionsAcross, !cells}, {kDivisionsDown, !cells}})
            if (CPV3Control* control = GetControl(int32_t(id)); control && control->Widget())
                (void)control->Widget()->SetVisibility(visible, 0);
    }
    if (redraw && Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

int CPV5GuidesPane::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    const SPageAid& aid = AidOf(m_nPage);
    const auto id = control ? uint32_t(control->ControlID()) : 0;
    switch (id) {
    case kTabs: {
        auto* tabs = dynamic_cast<CPV4TabControl*>(control);
        const int32_t tab = tabs ? tabs->StringIDForTabIndex(Whole(value)) : 0;
        const int32_t page = uint32_t(tab) == kStrGuidesTab ? kGuidesPage
                             : uint32_t(tab) == kStrPerspectiveTab ? kPerspectivePage
                                                                   : kGridPage;
        return ShowPage(page, 1);
    }
    case kShow:
    case kSnap:
        (void)RunInt(id == kShow ? aid.nShowCmd : aid.nSnapCmd, value != 0 ? 1 : 0, this);
        return UpdateControl(-1, 1);
    case kOpacity:
        return RunFloat(aid.nOpacityCmd, value, this);
    case kSnapDistance:
        return RunFloat(kCmdSnapDistance, Shown(value, kMinDistance, kMaxDistance), this);
    case kCentre:
        return RunInt(kCmdCentre, value != 0 ? 1 : 0, this);
    case kCellSize:
        return RunInt(kCmdCellSize, Whole(Shown(value, kMinCell, kMaxCell)), this);
    case kDivisionsAcross:
    case kDivisionsDown: {
        gCPoint divisions = GetPoint(kDataGridDivisions);
        (id == kDivisionsAcross ? divisions.x : divisions.y) = Whole(Shown(value, kMinCell, kMaxCell));
        return RunPoint(kCmdDivisions, divisions, this);
    }
    case kSketchSnap:
        return RunInt(kCmdSketchSnap, value != 0 ? 1 : 0, this);
    default:
        return kErrNone;
    }
}

int CPV5GuidesPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (control && uint32_t(control->ControlID()) == kSetMenu)
        return DoSetMenu();
    return kErrNone;
}

int CPV5GuidesPane::FillSetMenu(CTextList& list) const
{
    const SPageAid& aid = AidOf(m_nPage);
    const auto add = [&list](const gCString& text, uint32_t id) { return list.Add(text, int32_t(id)); };
    (void)add(cidPV3Commands::GetCommandStringForCommandID(aid.nSaveCmd), aid.nSaveCmd);
    (void)add(cidPV3Commands::GetCommandStringForCommandID(aid.nManageCmd), aid.nManageCmd);
    if (m_nPage == kPerspectivePage)
        for (uint32_t item : {kSeparator, kFirstDefaultItem, kFirstDefaultItem + 2, kSeparator, kFirstDefaultItem + 1,
                              kLastDefaultItem})
            (void)add(item == kSeparator ? TextOf(u"-") : AppString(item), item);
    const int32_t count = GetInt(aid.nCount);
    bool separated = false;
    for (int32_t i = 0; i < count; ++i) {
        SDrawingAidSetRecord record;
        record.nID = i;
        if (commands::GetRecord(aid.nSetAtIndex, record) || !record.pSet || record.sName.IsEmpty())
            continue;
        if (!separated)
            (void)add(TextOf(u"-"), kSeparator), separated = true;
        (void)list.Add(record.sName, int32_t(record.pSet->ID()) + kSetItemOffset);
    }
    return kErrNone;
}

int CPV5GuidesPane::DoSetMenu()
{
    CTextList list;
    if (const int rc = FillSetMenu(list))
        return rc;
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    info.m_nMenuID = uint32_t(kSetMenuID);
    // The grid and the guides go to a friend from the end of the menu.
    if (CPV3MenuInfo friends; AssetKindOf(m_nPage) && FriendsMenu::FriendsSubmenu(AppString(kStrSendTo), friends)) {
        (void)list.Add(TextOf(u"-"), int32_t(kSeparator));
        info.m_aSubmenus.push_back(std::move(friends));
    }
    CPV3Control* button = GetControl(int32_t(kSetMenu));
    info.m_ptAt = button && button->Widget() ? MenuPointBelow(button->Widget()) : gCPoint{0, 0};
    const int rc = CPV3MenuManager::DoPopupMenu(&info, this);
    CPV3MenuManager::ResetPopupState();
    return rc;
}

uint32_t CPV5GuidesPane::AssetKindOf(int32_t page)
{
    return page == kGridPage ? CCollabAsset::kGrid : page == kGuidesPage ? CCollabAsset::kGuides : 0;
}

int CPV5GuidesPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID == int(FriendsMenu::kFriendsMenu) && AssetKindOf(m_nPage)) {
        (void)FriendsMenu::SendToFriend(itemID, AssetKindOf(m_nPage));
        return kErrHandled;
    }
    if (menuID != kSetMenuID)
        return kErrNone;
    const auto item = uint32_t(itemID);
    if (item >= kFirstDefaultItem && item <= kLastDefaultItem) {
        (void)commands::SetRecord(kDataDefaultPerspective, int32_t(item - kFirstDefaultItem));
        return kErrHandled;
    }
    // A command item finds no set and goes on to run as a command.
    const int32_t setID = itemID - kSetItemOffset;
    SDrawingAidSetRecord record;
    record.nID = setID;
    const int byID = AidOf(m_nPage).nSetAtIndex - 3;
    if (setID < 0 || commands::GetRecord(byID, record) || !record.pSet || int32_t(record.pSet->ID()) != setID)
        return kErrNone;
    (void)commands::SetRecord(AidOf(m_nPage).nActivate, setID);
    return kErrHandled;
}

int CPV5GuidesPane::ProcessLocalData(int id, const void*, int64_t, int)
{
    switch (id) {
    case kDataNewPainting:
    case kDataDocumentSwitched:
    case int(0xFF0011FE):
    case int(0xFF0011FF):
    case int(0xFF001200):
    case kDataDefaultPerspective:
        return m_nPage == -1 ? int(kErrNone) : UpdateControl(-1, 1);
    default:
        break;
    }
    for (const SPageAid& aid : kAids)
        if (aid.nPage == m_nPage && (id == aid.nVisible || id == aid.nOpacity || id == aid.nSnap))
            return UpdateControl(-1, 1);
    if (m_nPage == kGridPage && id >= kDataGridSize && id <= kDataGridDivisions)
        return UpdateControl(-1, 1);
    return kErrNone;
}
