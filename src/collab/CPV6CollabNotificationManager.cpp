/*
 * Keeps the list of collaboration notices and shows one of them at a time in a popup with buttons.
 * AddNotification stores a notice, announces it and shows the popup unless the notifications pane
 * is already open. A click enters through ProcessData, the popup turns the button into an item id,
 * the notice carries that out and is then removed. Notices hold ids rather than pointers to
 * contacts, assets or layers, so these are looked up again for each message and action.
 * SetupManager has to find the main backdrop before the popup is set up.
 */
#include "collab/CPV6CollabNotificationManager.h"
#include "app/AppStrings.h"
#include "app/CCollabAsset.h"
#include "app/CCollabContact.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabManager.h"
#include "framework/gCCmdTarget.h"
#include "app/CHFMSound.h"
#include "text/CTextList.h"
#include "ui/CPV3Control.h"
#include "widgets/CBackdrop.h"
#include "app/CUIPanel.h"
#include "canvas/CLayerBase.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "ui/CommandSupport.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>

namespace {

constexpr int kDataAddAssetToDocument = int(0xFF00128B);

gCString FriendName(uint32_t friendID)
{
    const CCollabContact* contact = ZER3AVAzoride::FindContact(int32_t(friendID));
    return contact && !contact->m_sName.IsEmpty() ? contact->m_sName : AppString(ZER3AVAzoride::kStrUnnamedFriend);
}

// The notice's value is the asset's id in the friend's chat. Null means that the friend or the
// asset is no longer there.
CCollabAsset* AssetOf(const CPV6CollabNotification& notice)
{
    const CCollabContact* contact = ZER3AVAzoride::FindContact(int32_t(notice.m_nFriendID));
    return contact ? contact->FindChatAssetID(notice.m_nValue) : nullptr;
}

// The active painting's layer of the UID and its place, null and -1 when
// it has none.
const CLayerBase* LayerOfUID(uint32_t uid, int32_t& index)
{
    // One record serves both questions: the UID goes in, the first answer comes back in m_pValue
    // and the second in m_nValue.
    SLayerProp prop;
    prop.m_nUID = uid;
    prop.m_pValue = nullptr;
    // A UID of 0 is not asked for, and a failed question clears the pointer, so a half-filled
    // answer is never used as a layer.
    if (!uid || gCCmdTarget::GetBackboneData(int(kLayerMsgByUID), &prop, int64_t(sizeof prop)) != kErrNone)
        prop.m_pValue = nullptr;
    const auto* layer = static_cast<const CLayerBase*>(prop.m_pValue);
    // Set to -1 before the second question, whose result is not checked: if it leaves the value
    // alone, the index stays -1 and the layer counts as not found.
    prop.m_nValue = -1;
    if (layer)
        (void)gCCmdTarget::GetBackboneData(int(kLayerMsgIndexOfUID), &prop, int64_t(sizeof prop));
    index = layer ? prop.m_nValue : -1;
    return index >= 0 ? layer : nullptr;
}

// An empty result means there is nothing to tell, and DisplayNotificationPopup then shows no
// popup. This happens when the layer is gone, or when a handed layer has m_fOwned unset and the
// override is off too.
gCString LayerMessage(const CPV6CollabNotification& notice)
{
    int32_t index = -1;
    const CLayerBase* layer = LayerOfUID(notice.m_nValue, index);
    if (!layer)
        return gCString();
    if (notice.m_nKind == CPV6CollabNotification::kLayerHanded) {
        if (!layer->m_fOwned && !CLayerBase::m_fOverrideOwned)
            return gCString();
        return AppString(CPV6CollabNotification::kStrLayerHanded) + layer->m_sName;
    }
    const CCollabContact* contact = ZER3AVAzoride::FindContact(int32_t(notice.m_nFriendID));
    // The friend's name replaces "&&", then the layer's index and name are appended: index 3 and a
    // layer called Sky end the message with "3 - Sky".
    gCString message = AppString(CPV6CollabNotification::kStrLayerWanted);
    (void)message.Replace(TextOf(u"&&"), contact ? contact->m_sName : gCString());
    return message + int(index) + TextOf(u" - ") + layer->m_sName;
}

} // namespace

// Kinds with a fixed text pick a string id and share the name replacement at the end, while the
// two layer kinds build their whole message in LayerMessage. Any other kind shows the text it came
// with.
gCString CPV6CollabNotification::MessageForNotification() const
{
    // Stays in force only for a kind without a case below whose own text is empty.
    uint32_t text = kStrNotice;
    switch (m_nKind) {
    case CPV6CollabNotification::kChat: text = kStrChatLine; break;
    case CCollabNotifications::kKindPaintSession: text = kStrPaintInvitation; break;
    case CCollabNotifications::kKindConnectionLost: text = kStrConnectionLost; break;
    case CCollabNotifications::kKindAsset: text = kStrAssetReceived; break;
    case CCollabNotifications::kKindFileOffered: text = kStrFileOffered; break;
    case CPV6CollabNotification::kLayerRequest:
    case CPV6CollabNotification::kLayerHanded:
        return LayerMessage(*this);
    default:
        if (!m_sText.IsEmpty())
            return m_sText;
        break;
    }
    gCString message = AppString(text);
    // Here "@" stands for the friend's name.
    (void)message.Replace(TextOf(u"@"), FriendName(m_nFriendID));
    // An offered file is named as the friend named it.
    return m_nKind == CCollabNotifications::kKindFileOffered ? message + m_sText : message;
}

// Pairs each label with the item id that HandleActionForNotification later switches on, so a new
// option needs a case there too. The order counts, because the popup takes options from the front
// up to its limit. A kind without a case gets a message with no buttons.
int CPV6CollabNotification::AddOptionsForNotificationType(CTextList* list) const
{
    if (!list)
        return kErrBadParam;
    switch (m_nKind) {
    case CPV6CollabNotification::kChat:
        (void)list->Add(AppString(kStrShowChat), kItemShowChat);
        break;
    case CCollabNotifications::kKindPaintSession:
        (void)list->Add(AppString(kStrAccept), kItemAccept);
        (void)list->Add(AppString(kStrDecline), kItemDecline);
        break;
    case CCollabNotifications::kKindAsset:
        // Offered only while the asset can be found; otherwise showing the chat is the sole
        // option.
        if (AssetOf(*this))
            (void)list->Add(AppString(kStrUseAsset), kItemUseAsset);
        (void)list->Add(AppString(kStrShowChat), kItemShowChat);
        break;
    case CCollabNotifications::kKindFileOffered:
        (void)list->Add(AppString(kStrAcceptFile), kItemAcceptFile);
        (void)list->Add(AppString(kStrDeclineFile), kItemDeclineFile);
        break;
    // The labels are those of the painting invitation, but the item ids differ: the action is
    // chosen by id alone, without a look at the kind.
    case CPV6CollabNotification::kLayerRequest:
        (void)list->Add(AppString(kStrAccept), kItemGiveLayer);
        (void)list->Add(AppString(kStrDecline), kItemKeepLayer);
        break;
    default:
        break;
    }
    return kErrNone;
}

// Carries out one option using the friend and value stored in the notice. What the value means
// depends on the item: an asset id, a transfer id or a layer UID. kItemKeepLayer has no case, so
// it sends no command.
int CPV6CollabNotification::HandleActionForNotification(int32_t itemID) const
{
    switch (itemID) {
    case kItemAccept:
        return commands::SetNumber(int(kDataInviteFriend), int64_t(m_nFriendID));
    case kItemDecline:
        return commands::SetNumber(CCollabManager::kDataEndSession, 0);
    case kItemUseAsset:
        // Looked up again because the asset may have gone between the popup's appearance and the
        // click.
        if (CCollabAsset* asset = AssetOf(*this))
            return gCCmdTarget::SetBackboneData(kDataAddAssetToDocument, asset, int64_t(sizeof *asset));
        return kErrNone;
    case kItemAcceptFile:
    case kItemDeclineFile: {
        // Both answers use the same record and differ only in fAccept. It lives on the stack, so
        // the receiver has to read it during the call.
        CCollabFileOffer answer;
        answer.nFriendID = int32_t(m_nFriendID);
        answer.nTransferID = m_nValue;
        answer.fAccept = itemID == kItemAcceptFile ? 1 : 0;
        return gCCmdTarget::SetBackboneData(int(kDataAnswerFileOffer), &answer, int64_t(sizeof answer));
    }
    case kItemGiveLayer: {
        // The layer the friend asked for, wherever it stands now.
        int32_t index = -1;
        // The command takes an index, but the notice keeps the UID, because the index can change
        // while the notice waits.
        if (m_nFriendID != 0 && LayerOfUID(m_nValue, index))
            return commands::SetNumber(kDataGiveLayer, index);
        return kErrNone;
    }
    case kItemShowChat:
        if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            return ui->ExecuteCommand(ZER3AVAzoride::kCmdShowChatForFriend, int64_t(m_nFriendID), ui,
                                      ECommandOrigin::kUser);
        return kErrNone;
    default:
        return kErrNone;
    }
}

int CPV6CollabNotificationManager::AddNotification(int kind, uint32_t friendID, int redraw, uint32_t value,
                                                   const gCString& text)
{
    // Kind, friend and value together identify a notice; the text is not compared. A second chat
    // notice from friend 5 with the same value is dropped without a new popup, and the first one
    // keeps its text.
    const bool known = std::any_of(m_aNotifications.begin(), m_aNotifications.end(), [&](const auto& notice) {
        return notice->m_nKind == kind && notice->m_nFriendID == friendID && notice->m_nValue == value;
    });
    if (known)
        return kErrNone;
    const uint32_t id = m_nNextUID++;
    // Stored before the broadcast below, so a listener can already find the notice by its id. For
    // a received file, the same friend and value identify the offer to remove.
    m_aNotifications.push_back(std::make_unique<CPV6CollabNotification>(id, kind, friendID, value, text));
    // A file received needs no notice of its offer any more.
    if (kind == CPV6CollabNotification::kFileReceived)
        (void)RemoveNotification(CPV6CollabNotification::kFileOffered, friendID, value, 1);
    (void)SetUIData(kDataAdded, nullptr, int64_t(id));
    // The notifications pane, when it shows, lists the notice already.
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const CUIPanel* list = ui ? ui->GetPanel(kPanelNotifications, nullptr, 0, nullptr) : nullptr;
    // The popup's result is ignored: a notice that cannot be shown stays in the list and is still
    // reachable through the list button.
    if (!list || !list->Visible())
        (void)DisplayNotificationPopup(NotificationByUID(id), redraw);
    m_Popup.ShowListButton(1, redraw);
    return kErrNone;
}

// Removes the notices matching in all three values and announces each one by its own id.
int CPV6CollabNotificationManager::RemoveNotification(int kind, uint32_t friendID, uint32_t value, int)
{
    // The ids are gathered first because RemoveNotificationByID erases from m_aNotifications,
    // which would invalidate the loop over it.
    std::vector<uint32_t> gone;
    for (const auto& notice : m_aNotifications)
        if (notice->m_nKind == kind && notice->m_nFriendID == friendID && notice->m_nValue == value)
            gone.push_back(notice->m_nUID);
    for (uint32_t id : gone)
        (void)RemoveNotificationByID(id, 1);
    return kErrNone;
}

// Matches kind and friend whatever the value, and announces the whole removal once with id 0:
// three chat notices from one friend cause one broadcast, and no match causes none.
int CPV6CollabNotificationManager::RemoveAllNotificationsOfType(int kind, uint32_t friendID, int notify)
{
    const size_t before = m_aNotifications.size();
    std::erase_if(m_aNotifications, [&](const auto& notice) {
        const bool gone = notice->m_nKind == kind && notice->m_nFriendID == friendID;
        // The popup is hidden while the notice still exists, as its UID is needed for the
        // comparison.
        if (gone && m_Popup.ShownUID() == notice->m_nUID)
            m_Popup.Hide(1);
        return gone;
    });
    if (m_aNotifications.size() != before)
        Removed(0, notify);
    return kErrNone;
}

// Must run after the notices are erased, since the list button's state comes from what is left.
// The button is updated even when notify is 0. An id of 0 is passed when a whole group was
// removed.
void CPV6CollabNotificationManager::Removed(uint32_t id, int notify)
{
    m_Popup.ShowListButton(m_aNotifications.empty() ? 0 : 1, 1);
    if (notify)
        (void)SetUIData(kDataRemoved, nullptr, int64_t(id));
}

CPV6CollabNotification* CPV6CollabNotificationManager::Notification(size_t index) const
{
    return index < m_aNotifications.size() ? m_aNotifications[index].get() : nullptr;
}

// The pointer belongs to the list and is good until that notice is removed. Adding others does not
// move it, as the vector holds unique pointers.
CPV6CollabNotification* CPV6CollabNotificationManager::NotificationByUID(uint32_t id) const
{
    for (const auto& notice : m_aNotifications)
        if (notice->m_nUID == id)
            return notice.get();
    return nullptr;
}

// Hides the popup only; the notice stays in the list and can still be answered from there.
int CPV6CollabNotificationManager::DismissNotificationPopup(int redraw)
{
    if (!m_Popup.Popup())
        return kErrBadParam;
    m_Popup.Hide(redraw);
    return kErrNone;
}

// An unknown id is no error and causes no broadcast, so asking twice for the same notice is
// harmless. HandleNotificationButton depends on this.
int CPV6CollabNotificationManager::RemoveNotificationByID(uint32_t id, int notify)
{
    const size_t before = m_aNotifications.size();
    std::erase_if(m_aNotifications, [&](const auto& notice) { return notice->m_nUID == id; });
    if (m_aNotifications.size() == before)
        return kErrNone;
    if (m_Popup.ShownUID() == id)
        m_Popup.Hide(1);
    Removed(id, notify);
    return kErrNone;
}

// The popup never outlives its notice.
int CPV6CollabNotificationManager::RemoveAllNotifications(int notify)
{
    m_aNotifications.clear();
    m_Popup.Hide(1);
    Removed(0, notify);
    return kErrNone;
}

// Without a main backdrop the popup is not set up, yet the result is still kErrNone.
int CPV6CollabNotificationManager::SetupManager()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (CWidget* backdrop = ui ? ui->MainBackdrop() : nullptr)
        (void)m_Popup.Setup(this, backdrop, ui->AvailableCanvasArea());
    return kErrNone;
}

// Checks everything that could stop the popup before touching it, so a refused notice leaves the
// one on show in place and plays no sound.
int CPV6CollabNotificationManager::DisplayNotificationPopup(const CPV6CollabNotification* notice, int redraw)
{
    if (!notice)
        return kErrBadParam;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (notice->m_nKind == CPV6CollabNotification::kPaintInvitation) {
        // An invitation needs no popup while the painting session's pane is visible, and this
        // counts as success.
        const CUIPanel* pane = ui ? ui->GetPanel(kPanelPaintSession, nullptr, 0, nullptr) : nullptr;
        if (pane && pane->Visible())
            return kErrNone;
    }
    // A notice under the user's own id passes without a lookup; any other id must belong to a
    // known contact.
    if (notice->m_nFriendID != CCollabContact::kOwnUserID && !ZER3AVAzoride::FindContact(int32_t(notice->m_nFriendID)))
        return kErrBadParam;
    const gCString message = notice->MessageForNotification();
    if (message.IsEmpty())
        return kErrBadParam;
    CTextList options;
    (void)notice->AddOptionsForNotificationType(&options);
    // Copies the options in the order they were added and stops at kMaxActions, so later ones get
    // no button.
    std::vector<CCollabNotificationPopup::SAction> actions;
    for (int32_t i = 0; i < options.GetCount() && actions.size() < CCollabNotificationPopup::kMaxActions; ++i)
        actions.push_back({options.ID(i), options.GetTextByIndex(i)});
    (void)m_Popup.Show(notice->m_nUID, message, actions, ui ? ui->LightingMode() : 0, redraw);
    const int32_t sound = kPopupSound;
    (void)SetUIData(CHFMSound::kIdPlaySound, &sound, int64_t(sizeof sound));
    return kErrNone;
}

// Runs the chosen action and returns its result; the notice goes away whether or not the action
// succeeded.
int CPV6CollabNotificationManager::HandleNotificationButton(CPV3Control* control)
{
    const int32_t action = m_Popup.ActionOf(control);
    // Read before the action runs, because the action may hide the popup or show another notice in
    // it.
    const uint32_t id = m_Popup.ShownUID();
    const CPV6CollabNotification* notice = NotificationByUID(id);
    if (!action || !notice)
        return kErrBadParam;
    // The notice must still exist while its action runs. Afterwards it is removed by id, not
    // through the pointer, since the action may have removed it already: preparing a friend's chat
    // window drops that friend's chat notices.
    const int rc = notice->HandleActionForNotification(action);
    (void)RemoveNotificationByID(id, 1);
    return rc;
}

int CPV6CollabNotificationManager::ProcessData(int id, const void* data, int64_t, int)
{
    switch (id) {
    case CPV2Control::kDataClick: {
        // For a click, data is the control itself. Null is turned into id 0, which is meant to
        // match none of the popup's controls.
        auto* control = static_cast<CPV3Control*>(const_cast<void*>(data));
        switch (control ? uint32_t(control->ControlID()) : 0) {
        case CCollabNotificationPopup::kPopup:
            return DismissNotificationPopup(1);
        // Both buttons take the same path, as ActionOf finds the item id behind the one clicked.
        case CCollabNotificationPopup::kFirstAction:
        case CCollabNotificationPopup::kSecondAction:
            (void)HandleNotificationButton(control);
            return kErrHandled;
        case CCollabNotificationPopup::kListButton:
            if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
                (void)ui->ExecuteCommand(kCmdNotificationsList, 0, this, ECommandOrigin::kUser);
            return kErrHandled;
        default:
            return kErrNone;
        }
    }
    // The popup is placed by the free canvas area, so it has to be placed again when that area
    // changes.
    case kDataCanvasResized:
        if (const ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            m_Popup.Place(ui->AvailableCanvasArea());
        return kErrNone;
    case ZER3AVAzoride::kDataLightingChanged:
        if (const ZER3AVAzoride* ui = ZER3AVAzoride::Current())
            m_Popup.SetDark(ui->LightingMode(), 1);
        return kErrNone;
    default:
        return kErrNone;
    }
}

// Null when there is no current ZER3AVAzoride or when its notifications object is of another
// class, so callers must test the result, as the chat window does.
CPV6CollabNotificationManager* CPV6CollabNotificationManager::Current()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? dynamic_cast<CPV6CollabNotificationManager*>(ui->CollabNotifications()) : nullptr;
}

// Hands the manager out under its base type; its popup still has to be set up through
// SetupManager.
std::unique_ptr<CCollabNotifications> CPV6CollabNotificationManager::Make()
{
    return std::make_unique<CPV6CollabNotificationManager>();
}
