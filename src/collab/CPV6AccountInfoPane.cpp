/*
 * Shows a contact's profile and, for the user's own, lets the picture and details be changed and
 * published. PrepareForShow picks the contact by its id and drops earlier edits. Menu choices and
 * the text prompt then change only pending values in the pane, which UpdateDetails shows in place
 * of the contact's stored ones. LocalCloseModalPane copies the pending values to the contact and
 * asks for publishing on OK; any other result leaves the contact as it was.
 */
#include "collab/CPV6AccountInfoPane.h"
#include "app/AppStrings.h"
#include "app/CCollabContact.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabPicture.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"
#include "raster/CStretcher.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CommandSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>

namespace {

// The layout, in interface units.
constexpr float kMargin = 12, kWidth = 320, kFrame = 64, kButtonWidth = 100, kButtonHeight = 24, kLabelHeight = 20,
                kTextSize = 13;
constexpr uint32_t kLocationImages = 0xFF00410C;
constexpr uint32_t kCmdMultiLinePrompt = 3001000420u;
constexpr int kOpacityFull = 255, kOpacityPlaceholder = 150;

} // namespace

// kUnedited stands for "no edit made". An empty string cannot serve for that, because emptying the
// details is an edit of its own.
CPV6AccountInfoPane::CPV6AccountInfoPane() : m_strNewDetails(TextOf(kUnedited))
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_fModal = 1;
    m_fOKCancel = 1;
}

CPV6AccountInfoPane::~CPV6AccountInfoPane() = default;

CCollabContact* CPV6AccountInfoPane::Record() const
{
    // Looked up on each call, so that no pointer is held that could outlast the contact. Callers
    // must allow for null.
    return ZER3AVAzoride::FindContact(m_nContactSessionID);
}

int CPV6AccountInfoPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    CRoRectWidget* frame = PlaceRoundedBox(content, kAvatarFrame, kMargin, kMargin, kFrame, kFrame, 4, CPixel(0xFFFFFFFF),
                                           0xFF999999);
    auto* avatar = frame ? PlaceWidget<CImWidget>(frame, kAvatar, 2, 2, kFrame - 4, kFrame - 4) : nullptr;
    // 12 + 64 + 10 puts the right-hand column at 86, which leaves 320 - 86 - 12 = 222 units for
    // the name.
    const float right = kMargin + kFrame + 10;
    m_pName = PlaceTextLabel(content, kNameLabel, gCString(), right, kMargin, kWidth - right - kMargin, kLabelHeight,
                             kTextSize + 2);
    m_pAbout = PlaceTextLabel(content, kAboutLabel, gCString(), right, kMargin + kLabelHeight + 2,
                              kWidth - right - kMargin, kLabelHeight, kTextSize);
    // Its lower edge lines up with that of the picture frame: 12 + 64 - 24 = 52 from the top.
    CRoRectWidget* pick = PlaceButton(content, kAvatarButton, right, kMargin + kFrame - kButtonHeight, kButtonWidth,
                                      kButtonHeight, 6, CPixel(0xFFF0F0F0));
    const float below = kMargin + kFrame + 10;
    CRoRectWidget* edit = PlaceButton(content, kDetailsButton, kMargin, below, kButtonWidth, kButtonHeight, 6,
                                      CPixel(0xFFF0F0F0));
    m_pDetails = PlaceTextLabel(content, kDetails, gCString(), kMargin, below + kButtonHeight + 8, kWidth - 2 * kMargin,
                                kLabelHeight, kTextSize, 1);
    // One test covers all the widgets; a missing frame shows up here as a null avatar.
    if (!avatar || !m_pName || !m_pAbout || !pick || !edit || !m_pDetails)
        return kErrCreateObject;
    avatar->SetActive(0);
    if (!AddPushButton(pick, int32_t(kAvatarButton), kStrPictureButton, 1, -1) ||
        !AddPushButton(edit, int32_t(kDetailsButton), kStrDetailsButton, 1, -1))
        return kErrCreateObject;
    // The second row starts at 86, so the height is 86 + 24 + 8 + 20 + 12 = 150.
    return SetContentSize(int(kWidth), int(below + kButtonHeight + 8 + kLabelHeight + kMargin), 0, 0);
}

int CPV6AccountInfoPane::PrepareForShow(int, int, int64_t value)
{
    m_nContactSessionID = int32_t(value);
    // The pane can be shown again for another contact. Edits left from the last showing would be
    // drawn by UpdateDetails below and, on OK, written to the contact.
    m_fAvatarChanged = 0;
    m_pNewAvatar.reset();
    m_strNewDetails = TextOf(kUnedited);
    CCollabContact* record = Record();
    for (uint32_t button : {kAvatarButton, kDetailsButton})
        if (CWidget* widget = Content() ? Content()->FindByID(button) : nullptr)
            widget->SetVisibility(OwnMode() ? 1 : 0, 0);
    // A friend's profile cannot be edited here, so there is nothing to cancel and OK alone
    // remains.
    if (CPV3Control* cancel = GetControl(kCancelButtonID); cancel && cancel->Widget())
        cancel->Widget()->SetVisibility(OwnMode() ? 1 : 0, 0);
    if (OwnMode()) {
        SetTitle(AppString(kStrTitle), 0);
        if (auto* ok = dynamic_cast<CPV3PushButton*>(GetControl(kOKButtonID)))
            ok->SetText(AppString(kStrPublish), 0);
        if (m_pAbout)
            (void)m_pAbout->SetText(gCString(), 0, 0);
    } else if (m_pAbout) {
        gCString about = AppString(kStrAboutFriend);
        const gCString name = record && !record->m_sName.IsEmpty() ? record->m_sName : AppString(ZER3AVAzoride::kStrUnnamedFriend);
        (void)about.Replace(TextOf(u"@"), name);
        (void)m_pAbout->SetText(about, 0, 0);
    }
    (void)UpdateDetails(record, 0);
    return kErrNone;
}

bool CPV6AccountInfoPane::Unedited() const
{
    return m_strNewDetails == TextOf(kUnedited);
}

void CPV6AccountInfoPane::ShowPicture(const CImage* picture)
{
    auto* avatar = Content() ? dynamic_cast<CImWidget*>(Content()->FindByID(kAvatar)) : nullptr;
    if (!avatar || !avatar->Image())
        return;
    // The picture is scaled into the widget's own image. With no picture, or when scaling fails,
    // white replaces whatever was drawn there before.
    if (!picture || CStretcher::StretchBlit(avatar->Image(), const_cast<CImage*>(picture), 1) != kErrNone)
        (void)CCollabPicture::FillWhite(*avatar->Image());
    (void)avatar->AlphaChanged(1);
}

int CPV6AccountInfoPane::UpdateDetails(CCollabContact* contact, int redraw)
{
    // Null means the contact being shown; ProcessLocalData relies on this after an edit.
    if (!contact)
        contact = Record();
    if (!contact)
        return kErrBadParam;
    // In own mode the title set by PrepareForShow stays.
    if (!OwnMode())
        SetTitle(contact->m_sName, 0);
    // The flag and the pointer make three states: flag 0 shows the stored picture, flag 1 with an
    // image shows the new one, and flag 1 with null means the picture was cleared, so the default
    // image below appears.
    const CImage* picture = m_fAvatarChanged ? m_pNewAvatar.get() : contact->m_pAvatar.get();
    if (!picture)
        picture = CImage::CreateSharedFromRes(contact->m_nKind == 0 ? ZER3AVAzoride::kImageAvatarPerson
                                                                  : ZER3AVAzoride::kImageAvatarOther);
    ShowPicture(picture);
    if (m_pName)
        (void)m_pName->SetText(contact->m_sName.IsEmpty() ? AppString(kStrNoName) : contact->m_sName, 0, 0);
    // Details edited to nothing show the dimmed placeholder, not the stored text, because Unedited
    // is false for them.
    const gCString& details = Unedited() ? contact->m_sDetails : m_strNewDetails;
    if (m_pDetails) {
        (void)m_pDetails->SetText(details.IsEmpty() ? AppString(kStrNoDetails) : details, 0, 0);
        m_pDetails->SetOpacity(details.IsEmpty() ? kOpacityPlaceholder : kOpacityFull, 0);
    }
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV6AccountInfoPane::TakePicture(CImage& picture)
{
    std::unique_ptr<CImage> avatar = CCollabPicture::Avatar(picture);
    if (!avatar) {
        m_pNewAvatar.reset();
        ShowAppError(kErrCreateObject, kStrPictureNotMade);
        return kErrCreateObject;
    }
    m_pNewAvatar = std::move(avatar);
    m_fAvatarChanged = 1;
    ShowPicture(m_pNewAvatar.get());
    if (m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV6AccountInfoPane::SetIcon(CCollabContact* contact)
{
    // Only the user's own contact can get a new picture; for null or a friend nothing happens, and
    // that is not an error.
    if (!contact || contact->m_nID != CCollabContact::kOwnUserID)
        return kErrNone;
    auto* locations = CPV3FileLocationManager::Current();
    if (!locations)
        return kErrNone;
    gCFRef chosen;
    int rc = locations->GetFileReferenceForID(kLocationImages, 1, &chosen, gCString(), 0);
    // No file to read, but no failure either: it ends without a message and a picture picked
    // earlier stays pending.
    if (rc == kErrHandled)
        return kErrNone;
    if (rc != kErrNone) {
        ShowAppError(rc, kStrPictureNotChosen);
        return rc;
    }
    CImage picture;
    if ((rc = gCImageIO::ReadImageFile(chosen.Reference(), picture)) != kErrNone) {
        ShowAppError(rc, kStrPictureNotRead);
        return rc;
    }
    return TakePicture(picture);
}

int CPV6AccountInfoPane::ClearIcon(CCollabContact* contact)
{
    if (!contact || contact->m_nID != CCollabContact::kOwnUserID)
        return kErrNone;
    m_pNewAvatar.reset();
    // Set although the pointer is null: together they mean "cleared", and OK then passes the null
    // on to the contact.
    m_fAvatarChanged = 1;
    return UpdateDetails(contact, 1);
}

int CPV6AccountInfoPane::EditDetails()
{
    const CCollabContact* contact = Record();
    ZER3AVAzoride* ui = m_pUIManager ? m_pUIManager : ZER3AVAzoride::Current();
    if (!contact || !ui)
        return kErrNone;
    // The prompt gets the address of this local object, so the command must be done with it before
    // ExecuteCommand returns.
    CPV3StringPromptSetup setup(-1, gCPoint{-1, -1}, contact->m_sDetails, CPV3StringPromptSetup::kText,
                                AppString(kStrDetailsButton), kMaxDetails, 0);
    return ui->ExecuteCommand(kCmdMultiLinePrompt, commands::AddressOf(setup), this, ECommandOrigin::kUser);
}

int CPV6AccountInfoPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control || !OwnMode())
        return kErrNone;
    if (control->ControlID() == int32_t(kAvatarButton))
        return PopTitlebarMenu(control, kAvatarMenu);
    if (control->ControlID() == int32_t(kDetailsButton))
        return PopTitlebarMenu(control, kDetailsMenu);
    return kErrNone;
}

int CPV6AccountInfoPane::LocalPopupMenuItemSelected(int, int itemID)
{
    CCollabContact* contact = Record();
    switch (itemID) {
    case kItemPickPicture:
        (void)SetIcon(contact);
        // SetIcon shows its own error messages, so the item counts as handled whatever came of it.
        return kErrHandled;
    case kItemClearPicture:
        (void)ClearIcon(contact);
        return kErrHandled;
    case kItemStoredPicture:
        m_pNewAvatar.reset();
        // Unlike ClearIcon this drops the flag, so the stored picture shows again and OK leaves it
        // alone.
        m_fAvatarChanged = 0;
        (void)UpdateDetails(contact, 1);
        return kErrHandled;
    case kItemEditDetails:
        (void)EditDetails();
        return kErrHandled;
    case kItemStoredDetails:
        // Back to the marker, not to empty text, which would clear the details on OK.
        m_strNewDetails = TextOf(kUnedited);
        (void)UpdateDetails(contact, 1);
        return kErrHandled;
    default:
        return kErrNone;
    }
}

int CPV6AccountInfoPane::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    if (id == int(0xFF001065) && OwnMode()) {
        const auto* text = static_cast<const gCString*>(data);
        // Text beyond kMaxDetails is cut off. Missing or too short data gives an empty string,
        // which counts as an edit that clears the details.
        m_strNewDetails = text && size >= int64_t(sizeof(gCString)) ? text->GetLeft(kMaxDetails) : gCString();
        (void)UpdateDetails(nullptr, 1);
    } else if (id == CCollabManager::kDataDetailsChanged && data && size >= int64_t(sizeof(CCollabContactQuery))) {
        const auto* changed = static_cast<const CCollabContactQuery*>(data);
        // Changes to other contacts are ignored. Pending edits survive a change to this one, since
        // UpdateDetails prefers them to the stored values.
        if (changed->nKey == m_nContactSessionID)
            (void)UpdateDetails(changed->pContact, 1);
    }
    return kErrNone;
}

int CPV6AccountInfoPane::LocalCloseModalPane(int result)
{
    // Stays null for a friend's profile, so OK then merely closes the pane.
    CCollabContact* own = OwnMode() ? Record() : nullptr;
    if (result != kResultOK || !own)
        return kErrNone;
    bool changed = false;
    if (m_fAvatarChanged) {
        // A null picture is passed on as well; that is how a cleared one reaches the contact.
        own->SetIcon(std::move(m_pNewAvatar));
        // The picture has been handed over, so a flag still set would make the pane look as if it
        // had been cleared.
        m_fAvatarChanged = 0;
        changed = true;
    }
    if (!Unedited()) {
        own->m_sDetails = m_strNewDetails;
        changed = true;
    }
    // One request covers both changes, and none is made without a change. It carries only a
    // number, so the contact must hold the new values before it is sent.
    if (changed)
        (void)commands::SetNumber(CCollabManager::kDataPublishProfile, 0);
    return kErrNone;
}
