#pragma once
#include "base/gCString.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>

class CImage;
class CTxWidget;
struct CCollabContact;

// One account of live painting: its picture, name and details. With the
// value 0 it shows the user's own account, whose picture can be picked or
// cleared and whose details edited; OK stores the edits in the own record
// and publishes them as the account's profile. With a friend's id it shows
// the friend's account, read only.
class CPV6AccountInfoPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 160300;
    enum EWidget : uint32_t {
        kAvatarFrame = 160305, kAvatar = 160306, kAvatarButton = 160307, kNameLabel = 160310, kAboutLabel = 160315,
        kDetailsButton = 160316, kDetails = 160317,
    };
    static constexpr uint32_t kAvatarMenu = 160308, kDetailsMenu = 160318;
    enum EItem : int32_t {
        kItemPickPicture = 160320, kItemClearPicture = 160321, kItemStoredPicture = 160322, kItemEditDetails = 160323,
        kItemStoredDetails = 160324,
    };
    static constexpr uint32_t kStrPictureButton = 160330, kStrDetailsButton = 160331, kStrAboutFriend = 160332,
                              kStrNoDetails = 160333, kStrNoName = 160334, kStrPublish = 160335,
                              kStrPictureNotChosen = 160336, kStrPictureNotRead = 160337,
                              kStrPictureNotMade = 160338, kStrTitle = 160300;
    static constexpr int32_t kMaxDetails = 1000;
    // The details text that stands for "not edited".
    static constexpr const char16_t* kUnedited = u"%%";

    CPV6AccountInfoPane();
    ~CPV6AccountInfoPane() override;

    // Fills the widgets from the record (looked up by id when null) and the
    // pending edits: kErrBadParam when there is no such record.
    int UpdateDetails(CCollabContact* contact, int redraw);
    // Own account only: the user picks a picture file, which becomes the
    // pending picture (60 by 60 over white).
    int SetIcon(CCollabContact* contact);
    // Own account only: the pending picture is none.
    int ClearIcon(CCollabContact* contact);
    // The pending picture from an image already read (as SetIcon does).
    int TakePicture(CImage& picture);

    int32_t ContactSessionID() const { return m_nContactSessionID; }
    bool AvatarChanged() const { return m_fAvatarChanged != 0; }
    const CImage* NewAvatar() const { return m_pNewAvatar.get(); }
    const gCString& NewDetails() const { return m_strNewDetails; }

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalCloseModalPane(int result) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    CCollabContact* Record() const;
    bool OwnMode() const { return m_nContactSessionID == 0; }
    bool Unedited() const;
    void ShowPicture(const CImage* picture);
    int EditDetails();

    int32_t m_nContactSessionID = 0;
    int32_t m_fAvatarChanged = 0;
    std::unique_ptr<CImage> m_pNewAvatar;
    gCString m_strNewDetails;
    CTxWidget* m_pName = nullptr;
    CTxWidget* m_pAbout = nullptr;
    CTxWidget* m_pDetails = nullptr;
};
