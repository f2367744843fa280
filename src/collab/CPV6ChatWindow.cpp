#include "collab/CPV6ChatWindow.h"
#include "app/AppStrings.h"
#include "app/CCollabAsset.h"
#include "app/CPV3FileLocationManager.h"
#include "base/gCFile.h"
#include "formats/gCImageIO.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabChatLayout.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabPicture.h"
#include "collab/CPV6CollabNotificationManager.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "text/CTxWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CommandSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>

namespace {

// The layout, in interface units.
constexpr float kWidth = 340, kMargin = 10, kHeader = 40, kListHeight = 300, kBarWidth = 10, kEntryHeight = 28,
                kSendWidth = 64, kAttachWidth = 30, kPicture = 28, kTextSize = 12, kPreviewSide = 120, kCaption = 16;
constexpr float kListWidth = kWidth - 2 * kMargin - kBarWidth - 2;
// A bubble's text may take the list's width less both pictures' room.
constexpr float kBubbleRoom = kListWidth - 2 * (kPicture + 8);
constexpr uint32_t kKeyReturn = 13, kKeyEnter = 3;
constexpr int kDataPreviewArea = int(0xFF001288);
constexpr int kPresenceOffline = CCollabContact::kPresenceSignedOut;

using Layout = CCollabChatLayout;

} // namespace

CPV6ChatWindow::CPV6ChatWindow()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
}

CPV6ChatWindow::~CPV6ChatWindow() = default;

CCollabContact* CPV6ChatWindow::Friend() const
{
    return m_nSessionID > 0 ? ZER3AVAzoride::FindContact(m_nSessionID) : nullptr;
}

CPV3TextEdit* CPV6ChatWindow::Entry() const
{
    return dynamic_cast<CPV3TextEdit*>(GetControl(int32_t(kEntryArea)));
}

int CPV6ChatWindow::LocalSetup(int64_t value)
{
    m_nSessionID = int32_t(value);
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    auto* picture = PlaceWidget<CImWidget>(content, kFriendPicture, kMargin, 6, kPicture, kPicture);
    CTxWidget* name = PlaceTextLabel(content, kFriendName, gCString(), kMargin + kPicture + 8, 6,
                                     kWidth - 2 * kMargin - kPicture - 8 - kSendWidth - 6, kPicture, kTextSize + 2);
    CRoRectWidget* menu = PlaceButton(content, kFriendButton, kWidth - kMargin - kSendWidth, 8, kSendWidth, 24, 6,
                                      CPixel(0xFFF0F0F0));
    m_pClip = PlaceWidget<CWidget>(content, kClip, kMargin, kHeader, kListWidth, kListHeight);
    m_pList = m_pClip ? PlaceRoundedBox(m_pClip, kClip + 1, 0, 0, kListWidth, kListHeight, 0, CPixel(kListColour))
                      : nullptr;
    CWidget* bar = PlaceWidget<CWidget>(content, kScrollBar, kWidth - kMargin - kBarWidth, kHeader, kBarWidth,
                                        kListHeight);
    const float entryTop = kHeader + kListHeight + 8;
    CWidget* field = PlaceTextField(content, kEntryArea, kMargin, entryTop,
                                    kWidth - 2 * kMargin - kSendWidth - kAttachWidth - 12, kEntryHeight, kTextSize + 1);
    CRoRectWidget* attach = PlaceButton(content, kAttachButton, kWidth - kMargin - kSendWidth - kAttachWidth - 6,
                                        entryTop, kAttachWidth, kEntryHeight, 6, CPixel(0xFFF0F0F0));
    CRoRectWidget* send = PlaceButton(content, kSendButton, kWidth - kMargin - kSendWidth, entryTop, kSendWidth,
                                      kEntryHeight, 6, CPixel(0xFFF0F0F0));
    if (!picture || !name || !menu || !m_pList || !bar || !field || !attach || !send)
        return kErrCreateObject;
    picture->SetActive(0);
    m_pScrollBar = AddScroller(bar, int32_t(kScrollBar), m_pClip, m_pList, 0);
    auto edit = std::make_unique<CPV3TextEdit>();
    // Return in the field reaches the pane, which sends the line.
    edit->m_fSendKeys = 1;
    if (!m_pScrollBar || edit->SetupRoot(field, this, 0, int32_t(kEntryArea)) != kErrNone || !Adopt(std::move(edit)) ||
        !AddPushButton(send, int32_t(kSendButton), kStrSend, 1, -1) ||
        !AddPushButton(attach, int32_t(kAttachButton), kStrAttach, 1, -1) ||
        !AddPushButton(menu, int32_t(kFriendButton), kStrFriendMenu, 1, -1))
        return kErrCreateObject;
    return SetContentSize(int(kWidth), int(entryTop + kEntryHeight + kMargin), 0, 0);
}

int CPV6ChatWindow::PrepareForShow(int, int, int64_t value)
{
    if (value > 0 && int32_t(value) != m_nSessionID)
        return kErrBadParam;
    CCollabContact* contact = Friend();
    (void)UpdateContactDetails(contact, 0);
    (void)UpdateMessageWindow(contact, 0);
    // What the window shows needs no notice.
    if (CPV6CollabNotificationManager* notices = CPV6CollabNotificationManager::Current()) {
        const auto id = uint32_t(m_nSessionID);
        (void)notices->RemoveAllNotificationsOfType(CPV6CollabNotification::kChat, id, 0);
        (void)notices->RemoveAllNotificationsOfType(CPV6CollabNotification::kFileOffered, id, 0);
        (void)notices->RemoveAllNotificationsOfType(CPV6CollabNotification::kFileReceived, id, 1);
    }
    return kErrNone;
}

int CPV6ChatWindow::DoPostShowOperations()
{
    if (CPV3TextEdit* entry = Entry(); entry && entry->TextEdit())
        entry->TextEdit()->SetFocus(1);
    return kErrNone;
}

int CPV6ChatWindow::UpdateContactDetails(const CCollabContact* contact, int redraw)
{
    if (!contact)
        contact = Friend();
    if (!contact)
        return kErrBadParam;
    if (contact->m_nID != m_nSessionID)
        return kErrNone;
    CWidget* content = Content();
    const gCString shown =
        contact->m_sName.IsEmpty() ? AppString(ZER3AVAzoride::kStrUnnamedFriend) : contact->m_sName;
    if (auto* name = content ? dynamic_cast<CTxWidget*>(content->FindByID(kFriendName)) : nullptr)
        (void)name->SetText(shown, 0, 0);
    // Here "@" stands for the friend's name.
    gCString title = AppString(kStrTitle);
    (void)title.Replace(TextOf(u"@"), shown);
    SetTitle(title, 0);
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    CCollabPicture::ShowInWidget(content ? dynamic_cast<CImWidget*>(content->FindByID(kFriendPicture)) : nullptr,
                                 ui ? ui->AvatarForContact(contact) : nullptr);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

CWidget* CPV6ChatWindow::AddGroup(int32_t own, float top)
{
    CWidget* group = PlaceWidget<CWidget>(m_pList, kGroup, 0, top, kListWidth, Layout::kGroupMinHeight);
    auto* picture = group ? PlaceWidget<CImWidget>(group, kGroupPicture, own ? kListWidth - kPicture - 4 : 4, 5,
                                                   kPicture, kPicture)
                          : nullptr;
    CWidget* stack = picture ? PlaceWidget<CWidget>(group, kGroupStack, kPicture + 8, 5, kListWidth - 2 * (kPicture + 8),
                                                    1)
                             : nullptr;
    if (!stack) {
        if (group)
            (void)m_pList->RemoveChild(group, 0);
        return nullptr;
    }
    group->SetUserData(0, uint64_t(own));
    picture->SetActive(0);
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const CCollabContact* sender = own ? ZER3AVAzoride::FindContact(CCollabContact::kOwnUserID) : Friend();
    CCollabPicture::ShowInWidget(picture, ui ? ui->AvatarForContact(sender) : nullptr);
    if (own && !sender)
        (void)picture->SetVisibility(0, 0);
    return group;
}

float CPV6ChatWindow::AddMessage(CWidget* group, const CCollabContact::CChatEntry& entry)
{
    CWidget* stack = group->FindByID(kGroupStack);
    if (!stack)
        return -1;
    const float top = m_rStackHeight > 0 ? m_rStackHeight + Layout::kMessageGap : 0;
    const int32_t own = entry.m_fOutgoing ? 1 : 0;
    const CCollabAsset* asset = entry.m_nType == CCollabContact::CChatEntry::kAsset ? entry.m_pAsset.get() : nullptr;
    const gCString text = asset ? asset->m_sName : entry.m_sText;
    const uint32_t colour = Layout::BubbleColour(entry, kOwnColour, kFriendColour);
    CRoRectWidget* bubble = PlaceRoundedBox(stack, asset ? kAssetMessage : kTextMessage, 0, top, kBubbleRoom, 20,
                                            Layout::kBubbleInset, CPixel(colour));
    const float inner = kBubbleRoom - 2 * Layout::kBubbleInset;
    CTxWidget* label = bubble ? PlaceTextLabel(bubble, asset ? kAssetName : kTextMessage + 1, text,
                                               Layout::kBubbleInset, 4, inner, kCaption, kTextSize, 1)
                              : nullptr;
    if (!label)
        return -1;
    const float scale = std::max(label->UIScale(), 0.01f);
    const float measured = std::min(float(label->TextRenderer().CalcTextWidth(text)) / scale + 2, inner);
    const float textHeight = std::max(float(label->CalcUITextHeight(text, int(std::ceil(measured * scale)))), kCaption);
    label->Positioner().m_rWidth = measured;
    label->Positioner().m_rHeight = textHeight;
    float height = textHeight + 8, pictureWidth = 0;
    if (asset) {
        const CImage* preview = asset->Preview();
        float w = kPreviewSide, h = kPreviewSide;
        if (preview && preview->Width() > 0 && preview->Height() > 0) {
            const float fit = std::min(kPreviewSide / float(preview->Width()), kPreviewSide / float(preview->Height()));
            w = std::max(1.0f, std::round(std::min(fit, 1.0f) * float(preview->Width())));
            h = std::max(1.0f, std::round(std::min(fit, 1.0f) * float(preview->Height())));
        }
        auto* shown = PlaceWidget<CImWidget>(bubble, kAssetPreview, Layout::kBubbleInset, height, w, h);
        if (shown) {
            shown->SetActive(0);
            CCollabPicture::ShowInWidget(shown, preview);
            height += h + 6;
            pictureWidth = w + Layout::kPreviewMargin;
        }
        // A press on a received asset uses it.
        if (entry.m_fOutgoing == 0 && AddBorderlessButton(bubble, int32_t(kAssetMessage), 0, 0, -1))
            bubble->SetUserData(1, uint64_t(uint32_t(asset->m_nAssetID)));
    }
    const Layout::SSpan span = Layout::BubbleSpan(own, measured, pictureWidth, kBubbleRoom, 2 * Layout::kBubbleInset);
    bubble->Positioner().m_rX = span.rLeft;
    bubble->Positioner().m_rWidth = span.rRight - span.rLeft;
    bubble->Positioner().m_rHeight = height;
    if (own)
        label->SetJustify(CTextRenderer::eJustifyRight, 0, 0);
    (void)bubble->RecalcSizePosition(0);
    (void)label->RecalcSizePosition(0);
    m_rStackHeight = top + height;
    stack->Positioner().m_rHeight = m_rStackHeight;
    (void)stack->RecalcSizePosition(0);
    return height;
}

void CPV6ChatWindow::FitGroup(CWidget* group, float stackHeight)
{
    group->Positioner().m_rHeight = Layout::GroupHeight(stackHeight);
    (void)group->RecalcSizePosition(0);
}

int CPV6ChatWindow::UpdateMessageWindow(const CCollabContact* contact, int redraw)
{
    if (!contact || contact->m_nID != m_nSessionID || contact->m_aHistory.empty() || !m_pList)
        return kErrNone;
    const auto& history = contact->m_aHistory;
    const size_t first = Layout::FirstEntryToAdd(history, m_nLastShownEntry);
    // The frontmost child is the group added last.
    CWidget* last = m_pList->ChildCount() ? m_pList->Child(0) : nullptr;
    const int32_t currentOwn = last ? int32_t(last->GetUserData(0)) : -1;
    float bottom = last ? last->Positioner().m_rY + last->Positioner().m_rHeight : 0;
    for (const Layout::SGroup& run : Layout::Groups(history, first, currentOwn)) {
        CWidget* group = run.fJoinsShown ? last : nullptr;
        if (!group) {
            group = AddGroup(run.fOwn, bottom);
            m_rStackHeight = 0;
        }
        if (!group)
            continue;
        for (size_t i = run.nFirst; i < run.nFirst + run.nCount; ++i) {
            (void)AddMessage(group, history[i]);
            m_nLastShownEntry = history[i].m_nID;
        }
        FitGroup(group, m_rStackHeight);
        bottom = group->Positioner().m_rY + group->Positioner().m_rHeight;
        last = group;
    }
    m_pList->Positioner().m_rHeight = std::max(bottom, kListHeight);
    ScrollToEnd();
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

void CPV6ChatWindow::ScrollToEnd()
{
    const float height = m_pList->Positioner().m_rHeight;
    m_pList->Positioner().m_rY = std::min(0.0f, kListHeight - height);
    (void)m_pList->RecalcSizePosition(0);
    if (m_pScrollBar) {
        m_pScrollBar->SetGripSize(0);
        m_pScrollBar->SetGripPos(0);
    }
}

int CPV6ChatWindow::SendChatEntry(int keepEditing)
{
    CPV3TextEdit* entry = Entry();
    if (!entry || !Friend())
        return kErrNone;
    CCollabManager::SChatLine line{m_nSessionID, entry->String()};
    if (line.sText.IsEmpty())
        return kErrNone;
    const int rc = commands::SetRecord(CCollabManager::kDataSendChat, line);
    if (CTxEdWidget* edit = entry->TextEdit()) {
        (void)edit->SetText(gCString(), 1, 0);
        if (keepEditing)
            edit->SetFocus(1);
    }
    if (m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return rc;
}

int CPV6ChatWindow::DoPaintWithFriend()
{
    if (m_nSessionID <= 0)
        return kErrBadParam;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(kCmdPaintWithFriend, m_nSessionID, nullptr, ECommandOrigin::kUser) : int(kErrNone);
}

int CPV6ChatWindow::ChoosePictureToSend()
{
    auto* locations = CPV3FileLocationManager::Current();
    if (!locations || !Friend())
        return kErrNone;
    gCFRef chosen;
    const int rc = locations->GetFileReferenceForID(kLocationPictures, 1, &chosen, gCString(), 0);
    if (rc == kErrHandled)
        return kErrNone;
    if (rc != kErrNone)
        return rc;
    return SendPictureToContact(chosen);
}

int CPV6ChatWindow::SendPictureToContact(const gCFRef& file)
{
    gCFile stream;
    if (const int rc = stream.Open(const_cast<gCFRef*>(&file), kOpenReadOnly)) {
        ShowAppError(rc, kStrPictureUnread);
        return kErrNone;
    }
    const int image = gCImageIO::IsImage(stream);
    (void)stream.Close();
    if (!image) {
        ShowAppError(kErrInvalidFile, kStrNotAnImage);
        return kErrNone;
    }
    CImage picture;
    if (const int rc = gCImageIO::ReadImageFile(file.Reference(), picture)) {
        ShowAppError(rc, kStrPictureUnread);
        return kErrNone;
    }
    if (const int rc = Layout::CheckPictureSize(picture.Width(), picture.Height()))
        return rc;
    CCollabAsset asset;
    asset.m_nContactID = m_nSessionID;
    asset.m_nType = CCollabAsset::kImage;
    asset.m_nPreviewWidth = picture.Width();
    asset.m_nPreviewHeight = picture.Height();
    asset.m_sName = file.FullName();
    asset.m_cFile = file;
    asset.m_pPreview = &picture;
    return gCCmdTarget::SetBackboneData(CCollabManager::kDataSendAsset, &asset, int64_t(sizeof asset));
}

int CPV6ChatWindow::UseAsset(int32_t assetID)
{
    CCollabContact* contact = Friend();
    CCollabAsset* asset = contact ? contact->FindChatAssetID(uint32_t(assetID)) : nullptr;
    if (!asset || asset->m_cFile.Reference().IsEmpty())
        return kErrNone;
    return gCCmdTarget::SetBackboneData(CCollabManager::kDataUseAsset, asset, int64_t(sizeof *asset));
}

int CPV6ChatWindow::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    const auto* query = static_cast<const CCollabContactQuery*>(data);
    switch (id) {
    case CPV2Control::kDataKey:
        if (uint32_t(size) == kKeyReturn || uint32_t(size) == kKeyEnter) {
            (void)SendChatEntry(1);
            return kErrHandled;
        }
        return kErrNone;
    case int(kDataChatAdded):
        if (query && size >= int64_t(sizeof *query) && query->nKey == m_nSessionID)
            (void)UpdateMessageWindow(query->pContact, 1);
        return kErrNone;
    case int(kDataFriendChanged):
        if (query && size >= int64_t(sizeof *query) && query->pContact && query->nKey == m_nSessionID)
            (void)UpdateContactDetails(query->pContact, 1);
        return kErrNone;
    case kDataPreviewArea:
        // The previews of the chat's assets fit this square.
        if (!set && data && size >= int64_t(sizeof(gCRect))) {
            *static_cast<gCRect*>(const_cast<void*>(data)) = gCRect{0, 0, int(kPreviewSide), int(kPreviewSide)};
            return kErrHandled;
        }
        return kErrNone;
    default:
        return kErrNone;
    }
}

int CPV6ChatWindow::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control)
        return kErrNone;
    switch (uint32_t(control->ControlID())) {
    case kSendButton:
        return SendChatEntry(1);
    case kFriendButton: {
        const CCollabContact* contact = Friend();
        std::vector<int32_t> disabled;
        if (!contact || contact->m_nPresence == kPresenceOffline ||
            commands::GetInt(CCollabManager::kDataConnected) == 0)
            disabled.push_back(int32_t(kItemPaintWith));
        return PopTitlebarMenu(control, kFriendMenu, disabled);
    }
    case kAttachButton:
        return PopTitlebarMenu(control, kAttachMenu);
    case kAssetMessage:
        return control->Widget() ? UseAsset(int32_t(control->Widget()->GetUserData(1))) : int(kErrNone);
    default:
        return kErrNone;
    }
}

int CPV6ChatWindow::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (uint32_t(menuID) == kAttachMenu) {
        if (uint32_t(itemID) == kItemSendPicture)
            (void)ChoosePictureToSend();
        else if (uint32_t(itemID) == kItemSendPainting)
            (void)commands::SetRecord(CCollabManager::kDataAssetRequest,
                                      CCollabManager::SAssetRequest{uint32_t(m_nSessionID), CCollabAsset::kDocumentPreview, 0});
        return kErrHandled;
    }
    if (uint32_t(menuID) != kFriendMenu)
        return kErrNone;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (uint32_t(itemID) == kItemAccount && ui)
        (void)ui->ExecuteCommand(kCmdAccountForFriend, m_nSessionID, nullptr, ECommandOrigin::kUser);
    else if (uint32_t(itemID) == kItemPaintWith)
        (void)DoPaintWithFriend();
    return kErrHandled;
}
