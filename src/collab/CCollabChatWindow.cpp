/*
 * Builds the chat as a tree of widgets: a clip, the list that slides in it, a group for each run
 * of one sender, and a stack of bubbles in each group. Setup has to come first, then Reset chooses
 * the friend, and Update may follow as often as the history grows. The id of the last entry shown
 * and the height of the last stack carry over between updates, so a new message can continue the
 * group at the bottom. Assets are remembered by id and looked up afresh when the user acts on
 * them. Sending and using an asset are handed on through the backbone data.
 */
#include "collab/CCollabChatWindow.h"
#include "app/AppStrings.h"
#include "app/CCollabAsset.h"
#include "app/CPV3FileLocationManager.h"
#include "base/gCFile.h"
#include "formats/gCImageIO.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabChatFiles.h"
#include "collab/CCollabChatLayout.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabPicture.h"
#include "collab/CCollabProgressRing.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "text/CTxWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5Pane.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>

namespace {

// In interface units: the senders' pictures, the text and a caption line.
constexpr float kPicture = 28, kTextSize = 12, kCaption = 16;

using Layout = CCollabChatLayout;

} // namespace

int CCollabChatWindow::Setup(CPV5Pane* owner, CWidget* parent, uint32_t clipID, float x, float y, float w, float h)
{
    m_pOwner = owner;
    m_rWidth = w;
    m_rHeight = h;
    // Each widget is made only when its parent was, so testing the list at the end covers both.
    m_pClip = parent ? PlaceWidget<CWidget>(parent, clipID, x, y, w, h) : nullptr;
    m_pList = m_pClip ? PlaceRoundedBox(m_pClip, clipID + 1, 0, 0, w, h, 0, CPixel(kListColour)) : nullptr;
    return m_pList ? int(kErrNone) : int(kErrCreateObject);
}

// A bubble's text may take the list's width less both pictures' room.
float CCollabChatWindow::BubbleRoom() const
{
    // At a list width of 300 this is 300 - 2 * 36 = 228.
    return m_rWidth - 2 * (kPicture + 8);
}

void CCollabChatWindow::Reset(int32_t friendID)
{
    m_nFriendID = friendID;
    // Zero makes the next Update start with the newest entries, as for a window that shows nothing
    // yet.
    m_nLastShownEntry = 0;
    m_rStackHeight = 0;
    if (!m_pList)
        return;
    (void)m_pList->RemoveChildren(0);
    // Back at the clip's height, the empty list is placed at 0 by ScrollToEnd.
    m_pList->Positioner().m_rHeight = m_rHeight;
    ScrollToEnd();
}

CWidget* CCollabChatWindow::AddGroup(int32_t own, float top)
{
    CWidget* group = PlaceWidget<CWidget>(m_pList, kGroup, 0, top, m_rWidth, Layout::kGroupMinHeight);
    auto* picture = group ? PlaceWidget<CImWidget>(group, kGroupPicture, own ? m_rWidth - kPicture - 4 : 4, 5,
                                                   kPicture, kPicture)
                          : nullptr;
    // The stack starts 1 high; AddMessage sets its real height with each bubble.
    CWidget* stack = picture ? PlaceWidget<CWidget>(group, kGroupStack, kPicture + 8, 5, BubbleRoom(), 1) : nullptr;
    // A half-made group is taken out again, because Update reads the sender and position of the
    // frontmost child and expects a whole group there.
    if (!stack) {
        if (group)
            (void)m_pList->RemoveChild(group, 0);
        return nullptr;
    }
    // Update reads this word back to decide whether the next run joins this group.
    group->SetUserData(0, uint64_t(own));
    picture->SetActive(0);
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const CCollabContact* sender = ZER3AVAzoride::FindContact(own ? CCollabContact::kOwnUserID : m_nFriendID);
    CCollabPicture::ShowInWidget(picture, ui ? ui->AvatarForContact(sender) : nullptr);
    if (own && !sender)
        (void)picture->SetVisibility(0, 0);
    return group;
}

// Widgets are placed at provisional sizes first, since the label must exist before its text can be
// measured. The real sizes are then set from the inside out, and the layout is recalculated at the
// end. Returns -1 when a widget cannot be made, with the stack's height unchanged.
float CCollabChatWindow::AddMessage(CWidget* group, const CCollabContact::CChatEntry& entry)
{
    CWidget* stack = group->FindByID(kGroupStack);
    if (!stack)
        return -1;
    // The body may take the stack's width less its tail's room.
    const float room = BubbleRoom() - Layout::kTail;
    // The gap goes between bubbles, so the first one in a stack starts at 0.
    const float top = m_rStackHeight > 0 ? m_rStackHeight + Layout::kMessageGap : 0;
    const int32_t own = entry.m_fOutgoing ? 1 : 0;
    const CCollabAsset* asset = entry.m_nType == CCollabContact::CChatEntry::kAsset ? entry.m_pAsset.get() : nullptr;
    const gCString text = asset ? asset->m_sName : entry.m_sText;
    const uint32_t colour = Layout::BubbleColour(entry, kOwnColour, kFriendColour);
    CWidget* bubble = PlaceWidget<CWidget>(stack, asset ? kAssetMessage : kTextMessage, 0, top, BubbleRoom(), 20);
    CRoRectWidget* body = bubble ? PlaceRoundedBox(bubble, kBubbleBody, 0, 0, room, 20, Layout::kBubbleInset,
                                                   CPixel(colour))
                                 : nullptr;
    const float inner = room - 2 * Layout::kBubbleInset;
    CTxWidget* label = body ? PlaceTextLabel(body, asset ? kAssetName : kTextMessage + 1, text,
                                             Layout::kBubbleInset, 4, inner, kCaption, kTextSize, 1)
                            : nullptr;
    if (!label)
        return -1;
    // Text is measured at the interface scale and positions are in unscaled units, hence the
    // division. The lower bound keeps it from dividing by zero.
    const float scale = std::max(label->UIScale(), 0.01f);
    // Two units of slack are added, and the cap at `inner` makes longer text wrap; the height
    // below is measured for that same width.
    const float measured = std::min(float(label->TextRenderer().CalcTextWidth(text)) / scale + 2, inner);
    const float textHeight = std::max(float(label->CalcUITextHeight(text, int(std::ceil(measured * scale)))), kCaption);
    label->Positioner().m_rWidth = measured;
    label->Positioner().m_rHeight = textHeight;
    // The label starts 4 down, so 8 leaves 4 above and 4 below the text.
    float height = textHeight + 8;
    // AddPreview also raises `height`, so it has to run before the sizes below are set.
    const float pictureWidth = asset ? AddPreview(body, *asset, height) : 0;
    // A press on a received asset pops its menu.
    if (asset && entry.m_fOutgoing == 0 && m_pOwner &&
        m_pOwner->AddBorderlessButton(Pressable(body), int32_t(kAssetMessage), 0, 0, -1))
        body->SetUserData(1, uint64_t(uint32_t(asset->m_nAssetID)));
    // With a room of 220 and own text of 100, the span is 104 to 220. The bubble then starts at
    // 104 and is 116 + 8 = 124 wide, ending at 228, the full BubbleRoom.
    const Layout::SSpan span = Layout::BubbleSpan(own, measured, pictureWidth, room, 2 * Layout::kBubbleInset);
    const float width = span.rRight - span.rLeft;
    // The bubble holds the body and, on the sender's side, its tail.
    bubble->Positioner().m_rX = own ? span.rLeft : 0;
    bubble->Positioner().m_rWidth = width + Layout::kTail;
    bubble->Positioner().m_rHeight = height;
    // The friend's body moves right by the tail's width, leaving the tail room at the bubble's
    // left.
    body->Positioner().m_rX = own ? 0 : Layout::kTail;
    body->Positioner().m_rWidth = width;
    body->Positioner().m_rHeight = height;
    // The corner that meets the tail loses its rounding, so that the two shapes join without a
    // notch.
    if (Layout::HasTail(entry)) {
        (void)body->RemoveCornerFlags(own ? CRoRectWidget::kBottomRight : CRoRectWidget::kBottomLeft, 0, 0);
        AddTail(bubble, own, body->Positioner().m_rX, body->Positioner().m_rX + width, height, colour);
    }
    if (own)
        label->SetJustify(CTextRenderer::eJustifyRight, 0, 0);
    (void)bubble->RecalcSizePosition(0);
    (void)body->ApplyChanges(1, 0);
    (void)label->RecalcSizePosition(0);
    // The next bubble starts from this height, and Update fits the group to it.
    m_rStackHeight = top + height;
    stack->Positioner().m_rHeight = m_rStackHeight;
    (void)stack->RecalcSizePosition(0);
    return height;
}

float CCollabChatWindow::AddPreview(CWidget* body, const CCollabAsset& asset, float& height)
{
    const CImage* preview = asset.Preview();
    // Without a usable preview the full square is kept as a placeholder.
    float w = kPreviewSide, h = kPreviewSide;
    if (preview && preview->Width() > 0 && preview->Height() > 0) {
        // The smaller ratio fits both sides, and capping it at 1 keeps small pictures at their own
        // size. A 480 by 240 preview gets 0.25 and shows as 120 by 60; a 1000 by 2 one would round
        // to a height of 0 and is held at 1.
        const float fit = std::min(kPreviewSide / float(preview->Width()), kPreviewSide / float(preview->Height()));
        w = std::max(1.0f, std::round(std::min(fit, 1.0f) * float(preview->Width())));
        h = std::max(1.0f, std::round(std::min(fit, 1.0f) * float(preview->Height())));
    }
    auto* shown = PlaceWidget<CImWidget>(body, kAssetPreview, Layout::kBubbleInset, height, w, h);
    if (!shown)
        return 0;
    shown->SetActive(0);
    CCollabPicture::ShowInWidget(shown, preview);
    // A file on its way shows how much of it has gone over; a received one
    // that lies in a file has come.
    const CCollabChatAsset followed{uint32_t(asset.m_nAssetID), m_nFriendID};
    const bool arrived = asset.m_fReceived && !asset.m_cFile.Reference().IsEmpty();
    float fraction = 0;
    // Progress is not asked for a file that has arrived, and the ring appears only while the
    // transfer is running. It is centred on the preview.
    if (!arrived && CCollabProgressRing::AskProgress(followed, fraction) == CCollabProgressRing::kRunning) {
        constexpr auto kRing = float(CCollabProgressRing::kSide);
        if (auto* ring = PlaceWidget<CCollabProgressRing>(body, kAssetRing, Layout::kBubbleInset + (w - kRing) / 2,
                                                          height + (h - kRing) / 2, kRing, kRing))
            ring->Follow(followed, fraction);
    }
    height += h + 6;
    // BubbleSpan takes this margin off again, so a 120 wide preview counts as 120 there.
    return w + Layout::kPreviewMargin;
}

void CCollabChatWindow::AddTail(CWidget* bubble, int32_t own, float bodyLeft, float bodyRight, float height,
                                uint32_t colour)
{
    const Layout::SSpan tail = Layout::TailSpan(own, {bodyLeft, bodyRight});
    auto* shape = PlaceWidget<CImWidget>(bubble, kBubbleTail, tail.rLeft, height - Layout::kTail, Layout::kTail,
                                         Layout::kTail);
    if (!shape || !shape->Image())
        return;
    shape->SetActive(0);
    {
        CImNav nav(shape->Image());
        if (!nav.m_fLocked)
            return;
        // The widget's image may have another pixel size than the tail's units, so the curve is
        // scaled to the smaller side.
        const int32_t side = std::min(nav.m_nWidth, nav.m_nHeight);
        const uint32_t alpha = colour >> 24;
        for (int32_t y = 0; y < nav.m_nHeight; ++y) {
            CPixel* row = nav.Row(y);
            // Only the alpha varies across the tail; the colour bits stay as they are. Adding 127
            // rounds the division: alpha 128 with cover 132 gives 17023 / 255 = 66.
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                row[x] = CPixel(((alpha * Layout::TailAlpha(own, x, y, side) + 127) / 255) << 24 | (colour & 0xFFFFFF));
        }
    }
    (void)shape->AlphaChanged(0);
}

void CCollabChatWindow::FitGroup(CWidget* group, float stackHeight)
{
    group->Positioner().m_rHeight = Layout::GroupHeight(stackHeight);
    (void)group->RecalcSizePosition(0);
}

// With no new entries the loop is skipped, but the list is still scrolled to its end. The last
// group's stack height must still be the one left by the previous call, as a joining run goes on
// from it.
int CCollabChatWindow::Update(const CCollabContact* contact)
{
    if (!contact || contact->m_nID != m_nFriendID || contact->m_aHistory.empty() || !m_pList)
        return kErrNone;
    const auto& history = contact->m_aHistory;
    const size_t first = Layout::FirstEntryToAdd(history, m_nLastShownEntry);
    // The frontmost child is the group added last.
    CWidget* last = m_pList->ChildCount() ? m_pList->Child(0) : nullptr;
    // -1 equals neither sender value, so in an empty list the first run starts a group of its own.
    const int32_t currentOwn = last ? int32_t(last->GetUserData(0)) : -1;
    float bottom = last ? last->Positioner().m_rY + last->Positioner().m_rHeight : 0;
    for (const Layout::SGroup& run : Layout::Groups(history, first, currentOwn)) {
        CWidget* group = run.fJoinsShown ? last : nullptr;
        if (!group) {
            group = AddGroup(run.fOwn, bottom);
            // A new group has an empty stack; a joined one keeps the height it had.
            m_rStackHeight = 0;
        }
        if (!group)
            continue;
        for (size_t i = run.nFirst; i < run.nFirst + run.nCount; ++i) {
            (void)AddMessage(group, history[i]);
            // Moved on entry by entry, so that the next Update starts right after this one.
            m_nLastShownEntry = history[i].m_nID;
        }
        FitGroup(group, m_rStackHeight);
        bottom = group->Positioner().m_rY + group->Positioner().m_rHeight;
        last = group;
    }
    // The list is at least as high as the clip, so its fill covers the whole clip when the
    // messages are few.
    m_pList->Positioner().m_rHeight = std::max(bottom, m_rHeight);
    ScrollToEnd();
    return kErrNone;
}

void CCollabChatWindow::ScrollToEnd()
{
    const float height = m_pList->Positioner().m_rHeight;
    // A list of 500 in a clip of 300 is moved to -200, which shows its last 300 units. One no
    // higher than the clip stays at 0.
    m_pList->Positioner().m_rY = std::min(0.0f, m_rHeight - height);
    (void)m_pList->RecalcSizePosition(0);
    if (m_pScrollBar) {
        m_pScrollBar->SetGripSize(0);
        m_pScrollBar->SetGripPos(0);
    }
}

CCollabAsset* CCollabChatWindow::ReceivedAsset(uint32_t assetID) const
{
    const CCollabContact* contact = ZER3AVAzoride::FindContact(m_nFriendID);
    CCollabAsset* asset = contact ? contact->FindChatAssetID(assetID) : nullptr;
    // The lookup is repeated for each action, as the asset may have left the history since its
    // bubble was made. Callers take null as nothing to do.
    return asset && asset->m_fReceived && !asset->m_cFile.Reference().IsEmpty() ? asset : nullptr;
}

int CCollabChatWindow::PopAssetMenu(CPV3Control* button)
{
    const CWidget* widget = button ? button->Widget() : nullptr;
    if (!widget || !m_pOwner || !ReceivedAsset(uint32_t(widget->GetUserData(1))))
        return kErrHandled;
    // The menu's answer brings just menu and item ids, so the asset is noted here for
    // AssetMenuChosen.
    m_nMenuAsset = uint32_t(widget->GetUserData(1));
    return m_pOwner->PopTitlebarMenu(button, kAssetMenu);
}

int CCollabChatWindow::AssetMenuChosen(int menuID, int itemID)
{
    if (uint32_t(menuID) != kAssetMenu)
        return 0;
    if (uint32_t(itemID) == kItemUseAsset)
        (void)UseAsset(m_nMenuAsset);
    else if (uint32_t(itemID) == kItemSaveAsset)
        (void)SaveAsset(m_nMenuAsset);
    // Any item of this menu counts as handled, even one that matches neither action.
    return 1;
}

int CCollabChatWindow::UseAsset(uint32_t assetID) const
{
    CCollabAsset* asset = ReceivedAsset(assetID);
    // The receiver gets a pointer to the contact's own record, not to a copy.
    return asset ? gCCmdTarget::SetBackboneData(CCollabManager::kDataUseAsset, asset, int64_t(sizeof *asset))
                 : int(kErrNone);
}

int CCollabChatWindow::SaveAsset(uint32_t assetID) const
{
    const CCollabAsset* asset = ReceivedAsset(assetID);
    if (!asset)
        return kErrNone;
    // Chooses the folder offered: pictures for images and document previews, documents for other
    // kinds.
    const int pictures = asset->m_nType == CCollabAsset::kImage || asset->m_nType == CCollabAsset::kDocumentPreview;
    return CCollabChatFiles::SaveReceivedAsset(*asset, pictures);
}

int CCollabChatWindow::ChoosePictureToSend()
{
    auto* locations = CPV3FileLocationManager::Current();
    if (!locations || !ZER3AVAzoride::FindContact(m_nFriendID))
        return kErrNone;
    gCFRef chosen;
    const int rc = locations->GetFileReferenceForID(kLocationPictures, 1, &chosen, gCString(), 0);
    // The chooser's kErrHandled means no picture was chosen, so nothing is sent and no failure is
    // reported.
    if (rc == kErrHandled)
        return kErrNone;
    if (rc != kErrNone)
        return rc;
    return SendPicture(chosen);
}

// The checks run from cheap to costly: open the file, test that it is an image, decode it, then
// check its size. Failures of the first three are shown to the user here and so return 0, while a
// picture that is too small is left to the caller through the code returned.
int CCollabChatWindow::SendPicture(const gCFRef& file)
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
    asset.m_nContactID = m_nFriendID;
    asset.m_nType = CCollabAsset::kImage;
    asset.m_nPreviewWidth = picture.Width();
    asset.m_nPreviewHeight = picture.Height();
    asset.m_sName = file.FullName();
    asset.m_cFile = file;
    // The preview and the asset both live on this stack. They are valid only until SetBackboneData
    // returns, so a receiver has to copy whatever it needs for longer.
    asset.m_pPreview = &picture;
    return gCCmdTarget::SetBackboneData(CCollabManager::kDataSendAsset, &asset, int64_t(sizeof asset));
}
