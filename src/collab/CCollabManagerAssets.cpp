// Assets of the chat: sending one over a friend's file link with a copy in
// the chat's history, the painting's preview as one, a received file asked
// about and, once accepted, taken into the history, and a received asset
// used in the painting.
#include "app/AppStrings.h"
#include "app/CCollabAsset.h"
#include "app/CColourHi.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "collab/CCollabAssetAnnouncement.h"
#include "collab/CCollabAssetUse.h"
#include "collab/CCollabChatFiles.h"
#include "collab/CCollabContactList.h"
#include "collab/CCollabManager.h"
#include "base/gCStream.h"
#include "collab/CCollabPicture.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "tools/CSelectionUtils.h"
#include "collab/CollabText.h"
#include "formats/gCImageIO.h"
#include "framework/CAppBase.h"
#include "raster/CImage.h"
#include <algorithm>
#include <memory>

namespace {

// The literals are larger than an int can hold, so the explicit cast turns them into the negative
// ids that the data calls take.
constexpr int kDataPreviewBounds = int(0xFF001288);
constexpr int kDataColourRecord = int(0xFF001191);
constexpr uint32_t kStrPackageRefused = 160339u;
// Longest name a chat record keeps. Sent and received records both cut the name of their filed
// copy to it.
constexpr size_t kMaxAssetName = 255;
constexpr int64_t kMaxColourBytes = 64;
constexpr int32_t kChatPreviewSide = 120;
// What a resource from a friend shows in the chat.
constexpr int kResourceImage = 120170;

// A received picture's preview for the chat: the file decoded and fitted
// into kChatPreviewSide; null for other kinds or a file that is no image.
std::unique_ptr<CImage> ReceivedPreview(uint32_t kind, const gCFRef& file)
{
    // Resource kinds show a stock image from the program's own resources, so the received file is
    // not opened for them.
    if (CCollabAsset::IsResourceKind(kind)) {
        std::unique_ptr<CImage> shared(CImage::CreateFromRes(kResourceImage, nullptr, nullptr, 1.0f));
        return shared ? CCollabPicture::Fitted(*shared, kChatPreviewSide, kChatPreviewSide) : nullptr;
    }
    // Only these two kinds are decoded. For the others the null result lets TakeReceivedFile fall
    // back on the picture that came with the announcement.
    if (kind != CCollabAsset::kImage && kind != CCollabAsset::kDocumentPreview)
        return nullptr;
    CImage picture;
    if (gCImageIO::ReadImageFile(file.Reference(), picture) != kErrNone)
        return nullptr;
    return CCollabPicture::Fitted(picture, kChatPreviewSide, kChatPreviewSide);
}

// The kinds that travel as assets; any other announced type is a message.
bool IsAssetKind(uint32_t kind)
{
    // Relies on the name table giving an empty name for a kind it does not know. A new asset kind
    // without a name there would be passed on by ReceivedAsset as if it were a message.
    return !CCollabAsset::GetAssetNameFromType(kind).IsEmpty();
}

} // namespace

// The senders below read a result of 0 as no contact to send to and then end quietly with
// kErrNone.
int32_t CCollabManager::ResolveContact(uint32_t contact)
{
    return CCollabAsset::ChosenContact(contact);
}

// Reads seven reals in a fixed order: primary red, green and blue, secondary red, green and blue,
// then metallic. They go into a local array first, so colour stays untouched when the file is too
// long or a read fails part way.
int CCollabManager::ReadColourAsset(gCStream& stream, int64_t length, CColourHi& colour)
{
    if (length > kMaxColourBytes)
        return kErrInvalidFile;
    float values[7] = {};
    for (float& value : values)
        if (const int rc = stream.ReadReal(value))
            return rc;
    colour.m_cPrimary.SetRGB(ClampUnit(values[0]), ClampUnit(values[1]), ClampUnit(values[2]));
    colour.m_cSecondary.SetRGB(ClampUnit(values[3]), ClampUnit(values[4]), ClampUnit(values[5]));
    // The file carries no alpha, so both colours are made opaque here.
    colour.m_cPrimary.a = colour.m_cSecondary.a = 1;
    colour.m_rMetallic = ClampUnit(values[6]);
    return kErrNone;
}

// Fits the picture within the preview's maximum size and refuses a result with either side under
// kPreviewMinSide. Whenever an error is returned, preview is null, so a caller cannot go on with a
// picture that is too small.
int CCollabManager::PreviewOfPicture(CImage& picture, std::unique_ptr<CImage>& preview)
{
    preview = CCollabPicture::Fitted(picture, kPreviewMaxWidth, kPreviewMaxHeight);
    if (!preview)
        return kErrOutOfMemory;
    if (preview->Width() < kPreviewMinSide || preview->Height() < kPreviewMinSide) {
        preview.reset();
        return kErrBadParam;
    }
    return kErrNone;
}

// Works in a fixed order: make sure a file link exists, copy the asset into the friend's history,
// announce and queue that copy, then add the record to the chat. The caller keeps its own asset.
// An error at any of these steps returns before a record is added.
int CCollabManager::SendAsset(CCollabAsset& asset)
{
    CCollabContact* contact = asset.m_nContactID > 0 ? ContactBySessionID(asset.m_nContactID) : nullptr;
    if (!contact)
        return kErrBadParam;
    CCollabLinkSlots& links = contact->m_cLinks;
    // A link is set up only when none is connected and none exists yet, so one still being
    // negotiated is not started again. The instance must exist before its session, and the session
    // before the candidates, whose description goes to the friend through the client. Nothing here
    // waits for the connection to come up.
    if (!links.ConnectionEstablished(eICEFileConnection) && !links.Link(eICEFileConnection)) {
        if (const int rc = links.ICECreateInstance(eICEFileConnection, *contact))
            return rc;
        if (const int rc = links.InitializeSession(eICEFileConnection, 1))
            return rc;
        std::string description;
        if (const int rc = links.CreateCandidates(eICEFileConnection, description))
            return rc;
        (void)m_pClient->SendCandidateData(int(eICEFileConnection), contact->m_sAddress, description);
    }
    // Asks the interface how large a preview the chat can show. With empty bounds no fitted
    // preview is made, and the copy is filed without one.
    gCRect bounds;
    (void)GetUIData(kDataPreviewBounds, &bounds, sizeof bounds);
    std::unique_ptr<CImage> preview;
    if (!bounds.IsEmpty() && asset.Preview())
        preview = CCollabPicture::Fitted(*const_cast<CImage*>(asset.Preview()), bounds.right - bounds.left,
                                         bounds.bottom - bounds.top);
    gCFRef copy;
    // The copy comes first because everything after it depends on it: the record's name and file
    // are taken from it, and it is the file that is sent. The caller's asset may hold its content
    // only in memory, as the document preview does.
    if (const int rc = CCollabChatFiles::CopyAssetToContactHistory(*contact, asset, preview.get(), copy))
        return rc;
    // The history takes ownership of a record of its own, since the caller's asset may be a local
    // that is gone once the call returns.
    auto record = std::make_unique<CCollabAsset>();
    record->m_nContactID = contact->m_nID;
    record->m_nType = asset.m_nType;
    record->m_nPreviewWidth = asset.m_nPreviewWidth;
    record->m_nPreviewHeight = asset.m_nPreviewHeight;
    record->m_sName = copy.FullName().GetLeft(kMaxAssetName);
    record->m_cFile = copy;
    // The friend hears of the asset, its name and a small picture of it,
    // before the file comes.
    CCollabAssetAnnouncement announced;
    announced.nKind = record->m_nType;
    announced.nWidth = record->m_nPreviewWidth;
    announced.nHeight = record->m_nPreviewHeight;
    announced.sName = record->m_sName;
    // Sent from a pane with no chat to fit it, the asset's own picture serves.
    if (const CImage* picture = preview ? preview.get() : asset.Preview())
        if (const int rc = announced.SetColourPreview(*picture))
            return rc;
    // Handed over only after the announcement has taken its picture, because the move leaves
    // preview null.
    record->HoldPreview(std::move(preview));
    // Fills in the record's transfer id, by which AssetProgress later asks the link about this
    // file. It has to happen before the record is moved into the history.
    if (const int rc = links.SendAnnouncedFile(copy.Reference().Utf8(), record->m_nType, announced.Write(),
                                               record->m_nTransferID))
        return rc;
    return AddContactHistoryAsset(*contact, std::move(record));
}

// Takes ownership of the asset, files it under the current time and tells the interface. Sent and
// received assets both enter the chat through here.
int CCollabManager::AddContactHistoryAsset(CCollabContact& contact, std::unique_ptr<CCollabAsset> asset)
{
    if (!asset)
        return kErrBadParam;
    (void)CCollabContactList::AddContactHistoryAsset(std::time(nullptr), contact, std::move(asset));
    // Names the contact whose chat must be redrawn. The same notice is sent when an asset is
    // deleted or gets its preview late.
    CCollabContactQuery grew{contact.m_nID, &contact};
    (void)SetUIData(int(kDataChatAdded), &grew, sizeof grew);
    return kErrNone;
}

// Fits the active picture to preview size, encodes it as a JPEG in memory and passes it to
// SendAsset like any other asset.
int CCollabManager::SendDocumentPreviewToContact(uint32_t contact)
{
    const int32_t id = ResolveContact(contact);
    if (id == 0)
        return kErrNone;
    // The picture is borrowed from the document manager and is not freed here.
    CImage* picture = nullptr;
    gCString name;
    if (!m_pDocuments || m_pDocuments->ActivePicture(picture, name) != kErrNone || !picture)
        return kErrBadParam;
    std::unique_ptr<CImage> preview;
    if (const int rc = PreviewOfPicture(*picture, preview))
        return rc;
    CCollabAsset asset;
    gCImageIO::CParamsForWriteImage params;
    params.m_nQuality = kPreviewQuality;
    if (const int rc = gCImageIO::WriteImage(asset.m_cData, preview.get(), CollabText("JPG"), params))
        return rc;
    asset.m_nType = CCollabAsset::kDocumentPreview;
    // For a document named Boat this gives the kind's name followed by " - Boat.jpg".
    asset.m_sName = CCollabAsset::GetAssetNameFromType(asset.m_nType) + CollabText(" - ") + name + CollabText(".jpg");
    // A plain pointer that does not own the image. The local preview is declared before the asset
    // and so outlives it and the SendAsset call.
    asset.m_pPreview = preview.get();
    asset.m_nPreviewWidth = preview->Width();
    asset.m_nPreviewHeight = preview->Height();
    asset.m_nContactID = id;
    return SendAsset(asset);
}

// These four kinds are written by WriteActiveAid and read back by UseAid in AddAssetToDocument. A
// new aid has to be added both here and in that switch.
bool CCollabManager::IsAidKind(uint32_t kind)
{
    return kind == CCollabAsset::kSymmetry || kind == CCollabAsset::kGrid || kind == CCollabAsset::kGuides ||
           kind == CCollabAsset::kPerspective;
}

// The aid's settings are written into the asset's memory data, and SendAsset turns them into a
// file in the history. No preview is set for an aid.
int CCollabManager::SendAidToContact(uint32_t contact, uint32_t kind)
{
    const int32_t id = ResolveContact(contact);
    if (id == 0)
        return kErrNone;
    CCollabAsset asset;
    if (const int rc = m_pDocuments->WriteActiveAid(kind, asset.m_cData))
        return rc;
    asset.m_nType = kind;
    asset.m_sName = CCollabAsset::GetAssetNameFromType(kind);
    asset.m_nContactID = id;
    return SendAsset(asset);
}

// Matches an announcement to its file by friend and transfer id, since either may come first. If
// the file is already in the history or waiting for an answer, only details are filled in.
// Otherwise a new offer is kept and the user is asked.
int CCollabManager::ReceivedAnnouncement(CCollabContact* sender, const std::string& path)
{
    gCFRef received(CollabText(path));
    gCMemFile bytes;
    // Starts as a failure, so a file that does not open or is too large counts as unreadable
    // without a branch of its own.
    int loaded = kErrInvalidFile;
    if (gCFile file; file.Open(&received, kOpenReadOnly) == kErrNone) {
        // The length is checked before loading, so an oversized file is not read into memory. A
        // file of exactly kMaxBytes still passes.
        if (file.Length() <= int64_t(CCollabAssetAnnouncement::kMaxBytes))
            loaded = gCFileIO::LoadMemFile(bytes, &file);
        (void)file.Close();
    }
    (void)gCFileIO::FileDelete(received);
    CCollabAssetAnnouncement announced;
    // The arrived file is already deleted by now, whatever the outcome. A missing sender or
    // unreadable bytes are logged and end with kErrNone, so a bad announcement does not become the
    // caller's error.
    if (!sender || loaded != kErrNone ||
        CCollabAssetAnnouncement::Read(bytes.Data(), size_t(bytes.Length()), announced) != kErrNone) {
        (void)AddLogText(CollabText("An asset announcement could not be read from " +
                                    (sender ? sender->m_sAddress : std::string("?"))));
        return kErrNone;
    }
    std::unique_ptr<CImage> preview = announced.PreviewImage();
    // The file was accepted and filed already. Sent records are passed over, because a transfer id
    // identifies a file only together with its direction, as in AssetProgress.
    for (auto& entry : sender->m_aHistory)
        if (CCollabAsset* asset = entry.m_pAsset.get();
            asset && asset->m_fReceived && asset->m_nTransferID == announced.nTransferID) {
            // A preview the record already has is kept. The interface is told only when one was
            // added.
            if (!asset->Preview() && preview) {
                asset->HoldPreview(std::move(preview));
                CCollabContactQuery changed{sender->m_nID, sender};
                (void)SetUIData(int(kDataChatAdded), &changed, sizeof changed);
            }
            return kErrNone;
        }
    // A file that came before its announcement was asked about already.
    if (const auto known = FindOffer(sender->m_nID, announced.nTransferID); known != m_aAnnounced.end()) {
        // The waiting offer keeps a preview it already has but takes the announced name. The user
        // is not asked a second time.
        if (!known->pPreview)
            known->pPreview = std::move(preview);
        known->sName = announced.sName;
        return kErrNone;
    }
    // The kind is left unset here, though the announcement carries one. ReceivedAssetFile sets it
    // from the message that brings the file.
    SAnnounced offer;
    offer.nFriendID = sender->m_nID;
    offer.nTransferID = announced.nTransferID;
    offer.pPreview = std::move(preview);
    offer.sName = announced.sName;
    return AskForFile(KeepOffer(std::move(offer)));
}

// An arrived file has three ways to go: it is deleted if declined or without a sender, filed at
// once if the user has already accepted it, or left where it is until the user answers.
int CCollabManager::ReceivedAssetFile(CCollabContact* sender, uint32_t kind, const std::string& path,
                                      uint32_t transferID)
{
    // Declined files are remembered by friend and transfer id together, so refusing number 5 from
    // one friend does not refuse number 5 from another.
    const bool declined =
        sender && std::find(m_aDeclined.begin(), m_aDeclined.end(), std::pair{sender->m_nID, transferID}) !=
                      m_aDeclined.end();
    if (!sender || declined) {
        (void)gCFileIO::FileDelete(CollabText(path));
        return kErrNone;
    }
    auto offer = FindOffer(sender->m_nID, transferID);
    const bool asked = offer != m_aAnnounced.end();
    if (asked && offer->nAnswer == SAnnounced::kAccepted) {
        // Moved out before the erase, which destroys the entry and invalidates the iterator.
        SAnnounced taken = std::move(*offer);
        m_aAnnounced.erase(offer);
        taken.nKind = kind;
        taken.sArrived = path;
        return TakeReceivedFile(*sender, std::move(taken));
    }
    // It waits where it arrived for the user's answer.
    SAnnounced& waiting = asked ? *offer : KeepOffer(SAnnounced{sender->m_nID, transferID});
    waiting.nKind = kind;
    waiting.sArrived = path;
    // If an offer existed, the question was put when it was made, so only a new one asks.
    return asked ? int(kErrNone) : AskForFile(waiting);
}

// Owns the offer it is given. It files the arrived copy in the friend's history, deletes the
// original, adds the record to the chat and reports the transfer as finished.
int CCollabManager::TakeReceivedFile(CCollabContact& sender, SAnnounced offer)
{
    gCFRef received(CollabText(offer.sArrived));
    auto asset = std::make_unique<CCollabAsset>();
    asset->m_nType = offer.nKind;
    asset->m_fReceived = 1;
    asset->m_nContactID = sender.m_nID;
    // A fallback name from the kind, used when the friend announced none.
    asset->m_sName = CCollabAsset::GetAssetNameFromType(offer.nKind);
    asset->m_cFile = received;
    // The announcement's preview stands in for one the file does not give.
    std::unique_ptr<CImage> preview = ReceivedPreview(offer.nKind, received);
    if (!preview)
        preview = std::move(offer.pPreview);
    // Kept so that an announcement arriving after this can still find the record in the history.
    asset->m_nTransferID = offer.nTransferID;
    // The friend's name for it, made one plain file name when it is filed.
    if (!offer.sName.IsEmpty())
        asset->m_sName = offer.sName;
    if (preview) {
        asset->m_nPreviewWidth = preview->Width();
        asset->m_nPreviewHeight = preview->Height();
    }
    gCFRef stored;
    // Copies from the arrival path in m_cFile, so the arrived file may be deleted only after this.
    // The preview is also still needed here and is handed to the asset on the next line.
    const int rc = CCollabChatFiles::CopyAssetToContactHistory(sender, *asset, preview.get(), stored);
    asset->HoldPreview(std::move(preview));
    (void)gCFileIO::FileDelete(received);
    if (rc)
        return kErrNone;
    // The arrival path no longer exists, so the record now points to the filed copy and takes its
    // name, which may differ from the announced one.
    asset->m_cFile = stored;
    asset->m_sName = stored.FullName().GetLeft(kMaxAssetName);
    (void)AddLogText(CollabText("Asset received from " + sender.m_sAddress + ": " + asset->m_sName.Utf8()));
    // The interface shows it in the friend's chat, or notifies the user.
    const CCollabChatAsset arrived{uint32_t(asset->m_nAssetID), sender.m_nID};
    // The move leaves asset null, which is why arrived took the ids beforehand.
    if (const int rc = AddContactHistoryAsset(sender, std::move(asset)))
        return rc;
    // Sent after the record is in the history, so a lookup by these ids can find it. It points to
    // the local arrived, which is valid only until this method returns.
    CCollabAssetProgress finished;
    finished.m_nState = CCollabAssetProgress::kFinished;
    finished.m_rProgress = 1;
    finished.m_pAsset = &arrived;
    (void)SetUIData(kDataAssetProgress, &finished, sizeof finished);
    return kErrNone;
}

// Decodes the received picture and writes it out again, so the viewer gets a newly encoded file
// and not the received bytes. A file that is no image gives kErrInvalidFile, which
// AddAssetToDocument takes as the sign to save it instead.
int CCollabManager::OpenReceivedPicture(CCollabAsset& asset)
{
    gCFile file;
    if (const int rc = file.Open(&asset.m_cFile, kOpenReadOnly))
        return rc;
    // Only a file that is an image opens, under a name of our own with the
    // suffix its content shows, so the desktop picks the viewer by content.
    const char* suffix = gCImageIO::FileIsJPG(file) ? ".jpg" : gCImageIO::IsImage(file) ? ".png" : nullptr;
    (void)file.Close();
    if (!suffix)
        return kErrInvalidFile;
    CImage picture;
    if (const int rc = gCImageIO::ReadImageFile(asset.m_cFile.Reference(), picture))
        return rc;
    gCFolderRef folder;
    if (const int rc = asset.m_cFile.GetParentDirectory(folder))
        return rc;
    // The new file goes beside the stored one, as "Opened Picture.jpg" or "Opened Picture.png",
    // and its name is then made unique, since an earlier opening may have left one there.
    gCFRef shown;
    if (const int rc = folder.GetFileRef(CollabText("Opened Picture") + CollabText(suffix), shown))
        return rc;
    (void)folder.EnsureUniqueFileRef(&shown);
    gCMemFile bytes;
    // Adding 1 skips the dot, so ".png" becomes the format name "png".
    if (const int rc = gCImageIO::WriteImage(bytes, &picture, CollabText(suffix + 1), gCImageIO::m_sDefaultSaveParams))
        return rc;
    if (const int rc = gCFileIO::SaveMemFile(&bytes, &shown))
        return rc;
    return gCFileIO::OSExecute(shown, gCString());
}

// Chooses by kind how a received asset is used: set as the colours, opened in a viewer, applied as
// a drawing aid, loaded as tool settings or stickers, or saved to disk.
int CCollabManager::AddAssetToDocument(CCollabAsset& asset)
{
    gCFile file;
    switch (asset.m_nType) {
    case CCollabAsset::kColour: {
        CColourHi colour;
        if (const int rc = file.Open(&asset.m_cFile, kOpenReadOnly))
            return rc;
        if (const int rc = ReadColourAsset(file, file.Length(), colour))
            return rc;
        return SetBackboneData(kDataColourRecord, &colour, sizeof colour);
    }
    case CCollabAsset::kDocumentPreview:
    case CCollabAsset::kImage: {
        // With Control held, or for a file that is no picture, the user
        // keeps it among the pictures instead.
        if (CAppBase::m_pApp && CAppBase::m_pApp->IsCtrlKeyDown())
            return CCollabChatFiles::SaveReceivedAsset(asset, 1);
        const int rc = OpenReceivedPicture(asset);
        // Only the error for a file that is no image leads to saving. Other failures go back to
        // the caller.
        return rc == kErrInvalidFile ? CCollabChatFiles::SaveReceivedAsset(asset, 1) : rc;
    }
    case CCollabAsset::kSymmetry:
    case CCollabAsset::kGrid:
    case CCollabAsset::kGuides:
    case CCollabAsset::kPerspective: {
        if (const int rc = file.Open(&asset.m_cFile, kOpenReadOnly))
            return rc;
        gCMemFile bytes;
        // The size is checked before loading. A file over kMaxAidBytes is refused without being
        // read, and one of exactly that size is accepted.
        const int rc = file.Length() <= kMaxAidBytes ? gCFileIO::LoadMemFile(bytes, &file) : int(kErrInvalidFile);
        (void)file.Close();
        return rc ? rc : m_pDocuments->UseAid(asset.m_nType, bytes);
    }
    case CCollabAsset::kTool:
        return UseToolSettings(asset);
    case CCollabAsset::kStickerSheet: {
        const CCollabContact* sender = ContactBySessionID(asset.m_nContactID);
        // The sender may no longer be among the contacts, in which case the sheet is taken with an
        // empty name.
        return CCollabAssetUse::UseStickerSheet(asset.m_cFile, sender ? sender->m_sName : gCString());
    }
    case CCollabAsset::kGeneral:
    case CCollabAsset::kNone:
        // Passes 0 where the picture cases pass 1, so these are not kept among the pictures.
        return CCollabChatFiles::SaveReceivedAsset(asset, 0);
    case CCollabAsset::kPackage:
        // Resource packages from friends are not installed.
        ShowAppError(kErrNotImplemented, kStrPackageRefused);
        return kErrNotImplemented;
    default:
        // A reference window, the selection, a stencil, the tracing image, a
        // resource: whatever its part of the program reads from it.
        if (const int rc = CCollabAssetUse::UseFile(asset.m_nType, asset.m_cFile, asset.m_nContactID);
            rc != kErrNotImplemented)
            return rc;
        // A kind that UseFile has no use for is passed over quietly, unlike a package, which shows
        // the user a message.
        return kErrNone;
    }
}

// Deletes the files first and the record last, because the paths are read from the record. A null
// asset is nothing to do, while an unknown contact is an error and leaves everything in place.
int CCollabManager::DeleteAsset(CCollabAsset* asset)
{
    if (!asset)
        return kErrNone;
    CCollabContact* contact = asset->m_nContactID > 0 ? ContactBySessionID(asset->m_nContactID) : nullptr;
    if (!contact)
        return kErrBadParam;
    if (!asset->m_cFile.Reference().IsEmpty()) {
        // The thumbnail's path is derived from the asset's file, so both go together.
        const gCString thumb = CCollabChatFiles::ThumbnailPath(asset->m_cFile);
        (void)gCFileIO::FileDelete(asset->m_cFile);
        (void)gCFileIO::FileDelete(thumb);
    }
    (void)contact->DeleteAsset(asset);
    CCollabContactQuery changed{contact->m_nID, contact};
    (void)SetUIData(int(kDataChatAdded), &changed, sizeof changed);
    return kErrNone;
}

// Returns kErrHandled whether or not the asset is found. The answer is in progress itself, which
// starts as unknown with 0 done and is overwritten only when the record exists and its link is
// asked.
int CCollabManager::AssetProgress(CCollabAssetProgress& progress) const
{
    constexpr int32_t kUnknown = 3;
    progress.m_nState = kUnknown;
    progress.m_rProgress = 0;
    const CCollabContact* contact =
        progress.m_pAsset && progress.m_pAsset->m_nFriendID > 0 ? ContactBySessionID(progress.m_pAsset->m_nFriendID)
                                                                : nullptr;
    const CCollabAsset* asset = contact ? contact->FindChatAssetID(progress.m_pAsset->m_nID) : nullptr;
    if (!asset)
        return kErrHandled;
    (void)contact->m_cLinks.AssetProgress(asset->m_nTransferID, asset->m_fReceived, progress.m_nState,
                                          progress.m_rProgress);
    return kErrHandled;
}

// Routes the interface's asset requests. Progress is answered only on a read and the others act
// only on a set. A call in the wrong direction or without its record does nothing and returns
// kErrNone.
int CCollabManager::AssetData(int id, const CHFMBackbone::SArg& arg, int set)
{
    switch (id) {
    case kDataSendAsset:
        if (auto* asset = const_cast<CCollabAsset*>(arg.Record<CCollabAsset>()); asset && set)
            return SendAsset(*asset);
        return kErrNone;
    case kDataUseAsset:
        if (auto* asset = const_cast<CCollabAsset*>(arg.Record<CCollabAsset>()); asset && set)
            return AddAssetToDocument(*asset);
        return kErrNone;
    case kDataAssetProgress:
        // The caller's record is filled in place, so the const from Record has to be cast away.
        if (auto* progress = const_cast<CCollabAssetProgress*>(arg.Record<CCollabAssetProgress>()); progress && !set)
            return AssetProgress(*progress);
        return kErrNone;
    case kDataDeleteAsset:
        if (auto* asset = const_cast<CCollabAsset*>(arg.Record<CCollabAsset>()); asset && set)
            return DeleteAsset(asset);
        return kErrNone;
    case kDataAssetRequest:
        if (const auto* request = arg.Record<SAssetRequest>(); request && set) {
            if (request->nKind == CCollabAsset::kDocumentPreview)
                return SendDocumentPreviewToContact(request->nContact);
            if (IsAidKind(request->nKind))
                return SendAidToContact(request->nContact, request->nKind);
            if (request->nKind == CCollabAsset::kTool)
                return SendToolSettingsToContact(request->nContact, int32_t(request->nExtra));
            // A selection is sent by the selection tools from the active document's canvas, and
            // their result is not passed on. Without an active document nothing is sent.
            if (CDocument* document = CDocumentManager::RegisteredActive();
                document && request->nKind == CCollabAsset::kSelection)
                (void)CSelectionUtils::SendAssetToChatContact(&document->Canvas(), request->nContact);
        }
        return kErrNone;
    default:
        return kErrNone;
    }
}

// Returns true when the message was an asset or an announcement, even if handling it failed, with
// the error in result. On false, result is untouched and the message is left to the caller.
bool CCollabManager::ReceivedAsset(CCollabContact* sender, const CCollabIncoming& message, int& result)
{
    // For both kinds the payload is the path of the file that arrived, not its content.
    const std::string path(message.aPayload.begin(), message.aPayload.end());
    if (message.nType == CCollabAssetAnnouncement::kType) {
        result = ReceivedAnnouncement(sender, path);
        return true;
    }
    if (!IsAssetKind(message.nType))
        return false;
    result = ReceivedAssetFile(sender, message.nType, path, message.nTransfer);
    return true;
}
