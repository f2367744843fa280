// Profiles: the user's own details and picture published as the account's
// vCard, and the profiles of the account and its friends taken back.
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "collab/CCollabGLOOX.h"
#include "collab/CCollabManager.h"
#include "collab/CollabText.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"
#include <memory>

// Gives null for bytes over the size limit, unreadable data or an invalid image, so a caller can
// keep the picture it already has. The limit is checked before anything is copied or decoded.
std::unique_ptr<CImage> CCollabManager::PictureOfPhoto(const std::string& bytes)
{
    if (bytes.size() > CCollabGLOOX::kMaxPhotoBytes)
        return nullptr;
    gCMemFile file;
    if (file.WriteBlock(bytes.data(), int64_t(bytes.size())) != kErrNone || file.Rewind() != kErrNone)
        return nullptr;
    auto image = std::make_unique<CImage>();
    if (gCImageIO::ReadImage(file, *image, nullptr) != kErrNone || !image->IsValid())
        return nullptr;
    return image;
}

namespace {

// An empty string stands both for no picture and for a failed encoding, so UpdateMyVCard can
// publish the details either way.
std::string EncodeJPEG(CImage* image)
{
    gCMemFile file;
    if (!image || gCImageIO::WriteImage(file, image, CollabText("JPG"), gCImageIO::m_sDefaultSaveParams) != kErrNone)
        return std::string();
    std::string bytes(size_t(file.Length()), '\0');
    // Writing leaves the position behind the last byte, so the file is rewound before it is read
    // back.
    if (file.Rewind() != kErrNone || file.ReadBlock(bytes.data(), int64_t(bytes.size())) != kErrNone)
        return std::string();
    return bytes;
}

} // namespace

// The contacts are stored and the interface is told even when publishing fails; only the result of
// publishing is returned.
int CCollabManager::UpdateMyVCard()
{
    CCollabContact& self = OwnContact();
    const int rc = m_pClient->UpdateMyVCard(self.m_sDetails.Utf8(), EncodeJPEG(self.m_pAvatar.get()));
    (void)StoreContacts();
    CCollabContactQuery changed{self.m_nID, &self};
    (void)SetUIData(kDataDetailsChanged, &changed, sizeof changed);
    return rc;
}

void CCollabManager::VCardArrived(const std::string& address, int found, const std::string& details,
                                  const std::string& photoType, const std::string& photo)
{
    const SXMPPServer server = Server();
    // The own address is tested apart because ContactByAddress skips the own record. It is reduced
    // to its bare form, so the incoming address must be bare too.
    const bool own = !UserName().IsEmpty() &&
                     CCollabGLOOX::BareAddress(CCollabGLOOX::AccountAddress(UserName().Utf8(), server.sDomain)) == address;
    CCollabContact* contact = own ? &OwnContact() : ContactByAddress(address);
    if (!contact)
        return;
    if (!found) {
        contact->ResetDetails();
    } else {
        contact->m_sDetails = CollabText(details);
        // Without a photo type, or with a photo that cannot be decoded, SetIcon is not called.
        if (!photoType.empty())
            if (std::unique_ptr<CImage> picture = PictureOfPhoto(photo))
                contact->SetIcon(std::move(picture));
    }
    (void)StoreContacts();
    CCollabContactQuery changed{contact->m_nID, contact};
    (void)SetUIData(kDataDetailsChanged, &changed, sizeof changed);
}
