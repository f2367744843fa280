/*
 * Shows the state of a live painting session with the buttons that suit it. A session record,
 * taken from a message or fetched when none is given, goes through UpdateForConnectionStatus:
 * LayoutFor picks a layout, ReplaceLayout rebuilds the content if that differs from the one in
 * place, FillIn writes the texts, and the lighting colours go on last. The invited and project
 * layouts keep the partner's id as user data on their widgets, where the click handler reads it
 * back. Clicks leave the layout alone; it changes with a later message or showing.
 */
#include "collab/CPV6PaintSessionPane.h"
#include "app/AppStrings.h"
#include "app/CCollabContact.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabManager.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/CommandSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>

namespace {

// The layouts, in interface units: a status line over a row of buttons.
constexpr float kWidth = 300, kMargin = 10, kLabelHeight = 20, kButtonHeight = 24, kButtonWidth = 120, kGap = 8,
                kTextSize = 13, kEntryHeight = 40, kPicture = 32;
// Comes to 10 + 20 + 8 = 38, which makes kHeight 38 + 24 + 10 = 72; the project layout adds
// kEntryHeight for 112.
constexpr float kButtonsTop = kMargin + kLabelHeight + kGap;
constexpr float kHeight = kButtonsTop + kButtonHeight + kMargin;
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kGrey = 0xFFD8D8D8, kDarkList = 0xFF303030;
constexpr uint32_t kButtonFill = 0xFFF0F0F0;

// The picture widget gets an image of its own size to stretch pictures into.
bool GivePicture(CImWidget& picture)
{
    // At least 1 by 1, so a widget without extent still gets an image. After a successful SetImage
    // the image is left to the widget; otherwise it is deleted here, which does nothing for a
    // failed allocation's null.
    auto* image = new (std::nothrow) CImage(std::max(1, picture.Width()), std::max(1, picture.Height()));
    if (image && picture.SetImage(image, 0, 0) == kErrNone)
        return true;
    delete image;
    return false;
}

CImWidget* PictureOf(CWidget* entry)
{
    return entry ? dynamic_cast<CImWidget*>(entry->FindByID(CPV6PaintSessionPane::kEntryPicture)) : nullptr;
}

} // namespace

CPV6PaintSessionPane::CPV6PaintSessionPane()
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = kPersistencyID;
    m_nTitleStringID = int32_t(kStrTitle);
}

CPV6PaintSessionPane::~CPV6PaintSessionPane() = default;

// A record without a partner (id below 1) reads as idle whatever its state says. kRequestReceived
// also ends in the default, but FillIn gives the invited layout its own text and does not ask
// here.
uint32_t CPV6PaintSessionPane::StatusText(const SPaintSessionState& status)
{
    if (status.nFriendID < 1)
        return kStrIdle;
    switch (status.nState) {
    case CCollabManager::kLinkNegotiation:
    case CCollabManager::kAnswering:
        return kStrLinking;
    case CCollabManager::kRequestSent:
        return kStrRequestSent;
    case CCollabManager::kHosting:
    case CCollabManager::kJoined:
        return kStrPainting;
    default:
        return kStrIdle;
    }
}

// A ready project wins over everything, even a record without a partner. A state not listed gives
// kNoLayout, for which ReplaceLayout takes the old layout away and builds nothing.
int32_t CPV6PaintSessionPane::LayoutFor(const SPaintSessionState& status, int projectReady)
{
    if (projectReady)
        return kLayoutProject;
    if (status.nFriendID < 1)
        return kLayoutIdle;
    switch (status.nState) {
    case CCollabManager::kIdle:
        return kLayoutIdle;
    case CCollabManager::kRequestReceived:
        return kLayoutInvited;
    case CCollabManager::kLinkNegotiation:
    case CCollabManager::kAnswering:
    case CCollabManager::kRequestSent:
    case CCollabManager::kHosting:
    case CCollabManager::kJoined:
        return kLayoutBusy;
    default:
        return kNoLayout;
    }
}

int32_t CPV6PaintSessionPane::LayoutID() const
{
    // BuildLayout gives the root widget the layout's number as its id, so no separate field has to
    // be kept in step with m_pLayout.
    return m_pLayout ? int32_t(m_pLayout->ResourceID()) : kNoLayout;
}

int CPV6PaintSessionPane::PrepareForShow(int, int, int64_t)
{
    return UpdateForConnectionStatus(nullptr, 0, 0);
}

int CPV6PaintSessionPane::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    if (id == CCollabManager::kDataPaintSession && data && size >= int64_t(sizeof(SPaintSessionState)))
        (void)UpdateForConnectionStatus(static_cast<const SPaintSessionState*>(data), 1, 0);
    else if (id == kDataProjectReady)
        (void)UpdateForConnectionStatus(nullptr, 1, 1);
    return kErrNone;
}

// With a null status the current record is fetched. projectReady is not stored, so the next
// session message picks the layout by state again. A failed rebuild returns its error before any
// text is written.
int CPV6PaintSessionPane::UpdateForConnectionStatus(const SPaintSessionState* status, int redraw, int projectReady)
{
    SPaintSessionState current;
    if (!status) {
        (void)commands::GetRecord(CCollabManager::kDataPaintSession, current);
        status = &current;
    }
    const int32_t layout = LayoutFor(*status, projectReady);
    // A new state need not mean a new layout: from kRequestSent to kHosting it stays kLayoutBusy,
    // and just the status text changes.
    if (layout != LayoutID())
        if (const int rc = ReplaceLayout(layout))
            return rc;
    // Has to come before the lighting pass, since UpdateFriendEntry colours the name black or grey
    // without regard to the mode.
    FillIn(layout, *status);
    (void)LocalUpdatePanelForUILightingModeChange(LightingModeApplied());
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

// m_aControls owns the buttons and m_aLayoutControls only points to them, so they are destroyed
// through the first before the second is emptied. They go before the widgets they stand on. This
// also clears up a layout that was built half way.
void CPV6PaintSessionPane::DropLayout()
{
    for (CPV3Control* control : m_aLayoutControls)
        std::erase_if(m_aControls, [&](const auto& owned) { return owned.get() == control; });
    m_aLayoutControls.clear();
    if (m_pLayout && m_pLayout->Parent())
        (void)m_pLayout->Parent()->RemoveChild(m_pLayout, 0);
    m_pLayout = nullptr;
}

int CPV6PaintSessionPane::ReplaceLayout(int32_t layout)
{
    DropLayout();
    if (layout == kNoLayout || !Content())
        return kErrNone;
    if (!BuildLayout(layout)) {
        // With the partial layout gone LayoutID gives kNoLayout, so the next update tries the
        // build again.
        DropLayout();
        return kErrCreateObject;
    }
    return SetContentSize(int(kWidth), int(layout == kLayoutProject ? kHeight + kEntryHeight : kHeight), 0, 0);
}

// A layout's button has to be entered in m_aLayoutControls: one left out would stay in m_aControls
// after its widget is gone, and would miss the lighting pass.
bool CPV6PaintSessionPane::AddLayoutButton(CWidget* parent, uint32_t id, uint32_t caption, float x, float y,
                                           float width)
{
    CRoRectWidget* widget = PlaceButton(parent, id, x, y, width, kButtonHeight, 6, CPixel(kButtonFill));
    CPV3PushButton* button = widget ? AddPushButton(widget, int32_t(id), caption, 1, -1) : nullptr;
    if (button)
        m_aLayoutControls.push_back(button);
    return button != nullptr;
}

bool CPV6PaintSessionPane::BuildLayout(int32_t layout)
{
    const float height = layout == kLayoutProject ? kHeight + kEntryHeight : kHeight;
    CWidget* root = PlaceWidget<CWidget>(Content(), uint32_t(layout), 0, 0, kWidth, height);
    if (!root)
        return false;
    // Set before the rest is built, so that DropLayout can remove the root if a later step fails.
    m_pLayout = root;
    const uint32_t statusID = layout == kLayoutProject ? kProjectLabel : kStatusLabel;
    CTxWidget* status = PlaceTextLabel(root, statusID, gCString(), kMargin, kMargin, kWidth - 2 * kMargin,
                                       kLabelHeight, kTextSize);
    if (!status)
        return false;
    // With wide = 280 a third is (280 - 16) / 3 = 88, which puts the three buttons at 10, 106 and
    // 202; the last ends at 290, kMargin from the edge.
    const float wide = kWidth - 2 * kMargin, third = (wide - 2 * kGap) / 3;
    bool built = true;
    switch (layout) {
    case kLayoutIdle:
        built = AddLayoutButton(root, kChooseButton, kStrChoose, kMargin, kButtonsTop, kButtonWidth + 40);
        break;
    case kLayoutBusy:
        built = AddLayoutButton(root, kBusyButton, kStrCancel, kMargin, kButtonsTop, kButtonWidth);
        break;
    case kLayoutInvited:
        built = AddLayoutButton(root, kAcceptButton, kStrAccept, kMargin, kButtonsTop, third) &&
                AddLayoutButton(root, kDeclineButton, kStrDecline, kMargin + third + kGap, kButtonsTop, third) &&
                AddLayoutButton(root, kChatButton, kStrChat, kMargin + 2 * (third + kGap), kButtonsTop, third);
        break;
    // The entry fills 36 of its 40 units, and the End button moves down to 78 and ends at 102 in
    // the 112 high layout. Inside the entry the name runs from 40 to 204 and the chat button
    // starts at 212.
    case kLayoutProject: {
        CRoRectWidget* list = PlaceRoundedBox(root, kFriendList, kMargin, kButtonsTop, wide, kEntryHeight - 4, 4,
                                              CPixel(kWhite), 0xFFA0A0A0);
        auto* picture = list ? PlaceWidget<CImWidget>(list, kEntryPicture, 2, 2, kPicture, kPicture) : nullptr;
        CTxWidget* name = list ? PlaceTextLabel(list, kEntryName, gCString(), kPicture + 8, 0,
                                                wide - kPicture - kButtonWidth / 2 - 24, kEntryHeight - 4, kTextSize)
                               : nullptr;
        CRoRectWidget* chat = list ? PlaceButton(list, kEntryChat, wide - kButtonWidth / 2 - 8, 6, kButtonWidth / 2,
                                                 kEntryHeight - 16, 6, CPixel(kButtonFill))
                                   : nullptr;
        CPV5BorderlessButton* chatButton = chat ? AddBorderlessButton(chat, int32_t(kEntryChat), 0, 1, -1) : nullptr;
        if (chatButton)
            m_aLayoutControls.push_back(chatButton);
        if (picture)
            picture->SetActive(0);
        // Without an image the picture counts as not made, which turns built false below.
        if (picture && !GivePicture(*picture))
            picture = nullptr;
        if (CTxWidget* caption = chat ? dynamic_cast<CTxWidget*>(chat->FindByID(CPV3PushButton::kCaptionID)) : nullptr)
            (void)caption->SetText(AppString(kStrChat), 0, 0);
        built = picture && picture->Image() && name && chatButton &&
                AddLayoutButton(root, kEndButton, kStrEnd, kMargin, kButtonsTop + kEntryHeight, kButtonWidth);
        break;
    }
    default:
        built = false;
    }
    return built;
}

CTxWidget* CPV6PaintSessionPane::LayoutLabel(uint32_t id) const
{
    return m_pLayout ? dynamic_cast<CTxWidget*>(m_pLayout->FindByID(id)) : nullptr;
}

void CPV6PaintSessionPane::SetLabel(uint32_t id, const gCString& text)
{
    if (CTxWidget* label = LayoutLabel(id)) {
        (void)label->SetText(text, 0, 0);
        (void)CPV5Label::FitTextToWidget(label, kTextSize, CPV5Label::kMinimumSize, 0);
    }
}

void CPV6PaintSessionPane::FillIn(int32_t layout, const SPaintSessionState& status)
{
    switch (layout) {
    case kLayoutIdle:
        SetLabel(kStatusLabel, AppString(kStrIdle));
        break;
    case kLayoutBusy:
        SetLabel(kStatusLabel, AppString(StatusText(status)));
        break;
    case kLayoutProject:
        SetLabel(kProjectLabel, AppString(kStrProjectReady));
        (void)UpdateFriendEntry(status.nFriendID, nullptr, 0);
        break;
    // The partner's id goes on the layout's root, where PartnerOf finds it for Accept and Chat. A
    // partner who is not among the contacts, or has no name, appears as kStrUnknown.
    case kLayoutInvited: {
        (void)m_pLayout->SetUserData(0, uint64_t(uint32_t(status.nFriendID)));
        const CCollabContact* contact = ZER3AVAzoride::FindContact(status.nFriendID);
        gCString text = AppString(kStrInvited);
        (void)text.Replace(TextOf(u"%f"), contact && !contact->m_sName.IsEmpty() ? contact->m_sName
                                                                                 : AppString(kStrUnknown));
        SetLabel(kStatusLabel, text);
        break;
    }
    default:
        break;
    }
}

// Fills in the partner's name and picture and stores the id for the entry's chat button. A null
// entry means the one in the current layout; with id 0 the entry is left as it is.
int CPV6PaintSessionPane::UpdateFriendEntry(int32_t sessionID, CWidget* entry, int redraw)
{
    if (sessionID == 0 || !m_pLayout)
        return kErrNone;
    if (!entry)
        entry = m_pLayout->FindByID(kFriendList);
    if (!entry)
        return kErrNone;
    // The id is stored by way of uint32_t so that a sign does not spread into the upper 32 bits:
    // -1 becomes 0xFFFFFFFF, and PartnerOf's cast makes it -1 again.
    const CCollabContact* contact = ZER3AVAzoride::FindContact(sessionID);
    (void)entry->SetUserData(0, uint64_t(uint32_t(sessionID)));
    if (auto* name = dynamic_cast<CTxWidget*>(entry->FindByID(kEntryName))) {
        const bool named = contact && !contact->m_sName.IsEmpty();
        (void)name->SetText(named ? contact->m_sName : AppString(kStrUnknown), 0, 0);
        name->SetClientColour(CPixel(named ? kBlack : kGrey), 0);
        (void)CPV5Label::FitTextToWidget(name, kTextSize, CPV5Label::kMinimumSize, 0);
    }
    CImWidget* picture = PictureOf(entry);
    if (picture && picture->Image()) {
        // Only the source of the stretch: the widget keeps its own image, so neither the contact's
        // avatar nor the shared resource is handed over to it.
        CImage* shown = contact && contact->m_pAvatar
                            ? contact->m_pAvatar.get()
                            : CImage::CreateSharedFromRes(contact && contact->m_nKind ? int(kImageOther) : int(kImagePerson));
        if (shown)
            (void)CStretcher::StretchBlit(picture->Image(), shown, 1);
        (void)picture->AlphaChanged(1);
    }
    if (redraw)
        entry->InvalidateTotal(1);
    return kErrNone;
}

int CPV6PaintSessionPane::LocalUpdatePanelForUILightingModeChange(int mode)
{
    if (!m_pLayout)
        return kErrNone;
    for (uint32_t id : {kStatusLabel, kProjectLabel})
        (void)CPV5Label::UpdateForLightingMode(LayoutLabel(id), mode, 0);
    for (CPV3Control* control : m_aLayoutControls)
        (void)control->UpdateControlForLightingStyle(mode, 0);
    if (auto* list = dynamic_cast<CRoRectWidget*>(m_pLayout->FindByID(kFriendList))) {
        // The rounded box is drawn anew in its new colour.
        (void)list->SetClientColour(CPixel(mode ? kDarkList : kWhite), 1, 0);
        // Recoloured just for a known contact, so the grey of an unknown one is kept.
        if (CTxWidget* name = dynamic_cast<CTxWidget*>(list->FindByID(kEntryName));
            name && ZER3AVAzoride::FindContact(int32_t(list->GetUserData(0))))
            (void)CPV5Label::UpdateForLightingMode(name, mode, 0);
    }
    return kErrNone;
}

// The entry's chat button finds its partner on the friend list, the other buttons on the layout's
// root. 0 means nobody, and the click handler then does nothing. The control must not be null.
int32_t CPV6PaintSessionPane::PartnerOf(const CPV3Control* control) const
{
    if (!m_pLayout)
        return 0;
    const CWidget* holder = control->ControlID() == int32_t(kEntryChat) ? m_pLayout->FindByID(kFriendList) : m_pLayout;
    return holder ? int32_t(holder->GetUserData(0)) : 0;
}

int CPV6PaintSessionPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control)
        return kErrNone;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    switch (uint32_t(control->ControlID())) {
    case kChooseButton:
        ChooseFriend(control);
        return kErrHandled;
    case kEndButton:
    case kDeclineButton:
        (void)commands::SetNumber(kDataEndSession, 0);
        return kErrHandled;
    case kAcceptButton: {
        // Read again at the click, since the invitation may have ended after the layout was drawn;
        // Accept then does nothing.
        SPaintSessionState current;
        (void)commands::GetRecord(CCollabManager::kDataPaintSession, current);
        if (const int32_t partner = PartnerOf(control); partner && current.nState == CCollabManager::kRequestReceived)
            (void)commands::SetNumber(kDataResume, partner);
        return kErrHandled;
    }
    case kEntryChat:
    case kChatButton:
        if (const int32_t partner = PartnerOf(control); partner && ui)
            (void)ui->ExecuteCommand(kCmdShowChat, partner);
        return kErrHandled;
    default:
        return kErrNone;
    }
}

// The menu is a shared resource that the pane does not own. The choice arrives in
// LocalPopupMenuItemSelected under kFriendsMenu.
void CPV6PaintSessionPane::ChooseFriend(CPV3Control* control)
{
    CTextList* friends = CTextList::CreateSharedFromRes(kFriendsMenu);
    if (!friends || !control->Widget())
        return;
    CPV3MenuInfo info;
    info.m_pTextList = friends;
    info.m_nMenuID = uint32_t(kFriendsMenu);
    info.m_ptAt = MenuPointBelow(control->Widget());
    (void)CPV3MenuManager::DoPopupMenu(&info, this);
}

int CPV6PaintSessionPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID != kFriendsMenu || itemID == 0)
        return kErrNone;
    // The menu's placeholder names nobody.
    if (uint32_t(itemID) == ZER3AVAzoride::kStrNoFriendsOnline)
        return kErrCompleted;
    SPaintSessionState current;
    (void)commands::GetRecord(CCollabManager::kDataPaintSession, current);
    // A friend can be chosen while idle or while a sent request is still open. In another state
    // the user gets a message and the session is left as it is.
    if (current.nState != CCollabManager::kIdle && current.nState != CCollabManager::kRequestSent) {
        ReportError(kErrBadParam, AppString(kStrUnderWay));
        return kErrCompleted;
    }
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        (void)ui->ExecuteCommand(kCmdPaintWith, itemID);
    return kErrCompleted;
}
