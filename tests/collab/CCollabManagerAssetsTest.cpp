// The manager's side of profiles and chat assets: the own profile published
// with its picture, fetched profiles taken into the records, the painting's
// preview sent over a friend's file link with its copy in the chat, files
// received from friends, and received assets used.
#include "app/CCollabAsset.h"
#include "app/CColourHi.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "collab/CCollabAssetAnnouncement.h"
#include "collab/CCollabManager.h"
#include "collab/CollabFixture.h"
#include "formats/gCImageIO.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessDialogs.h"
#include "raster/CImage.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Keeps the profile updates, candidate offers and transfer stops it is asked for as lines of text
// in one list and answers 0 to each call. The manager takes ownership of the client, so the list
// is held by shared pointer and a test goes on reading it after the client has been moved away.
class ProfileClient : public CCollabXMPPClient {
public:
    int Connect(const std::string&, const std::string&, const SXMPPServer&) override { return 0; }
    int Connected() const override { return 0; }
    void Disconnect() override {}
    int Heartbeat() override { return 0; }
    int UpdateMyVCard(const std::string& details, const std::string& jpeg) override
    {
        // The line ends in the picture's size in bytes, not its content, so "Paints at night. 0"
        // stands for details sent with an empty photo.
        published->push_back(details + " " + std::to_string(jpeg.size()));
        return 0;
    }
    int SendCandidateData(int type, const std::string& address, const std::string&) override
    {
        published->push_back("offer " + std::to_string(type) + " " + address);
        return 0;
    }
    int StopAssetTransfer(const std::string& address, uint32_t id, int flag) override
    {
        published->push_back("stop " + std::to_string(id) + " " + std::to_string(flag) + " " + address);
        return 0;
    }
    std::shared_ptr<std::vector<std::string>> published = std::make_shared<std::vector<std::string>>();
};

// A file link that records the files it is given.
class FileLink : public CCollabLink {
public:
    int Create(CCollabContact&) override { return 0; }
    int InitializeSession(int) override { return 0; }
    int CreateCandidates(std::string& description) override { return description = "candidates", 0; }
    int ReceivedSDP(const gCString&) override { return 0; }
    int StartNegotiation() override { return 0; }
    // Emptying the pointer makes the link behave as one that has taken the message over; the
    // caller holds nothing after the call.
    int NetSend(std::unique_ptr<gCMemFile>& message) override { return message.reset(), 0; }
    int ConnectionEstablished() const override { return 0; }
    void Shutdown() override {}
    int Heartbeat() override { return 0; }
    int IsRelayed() const override { return 0; }
    int DataLinkStatus() const override { return 0; }
    float FileProgressByID(uint32_t, int) const override { return -1; }
    int SendFile(const std::string& path, uint32_t type, uint32_t& id) override
    {
        s_aSent.push_back({path, type});
        // The id is the number of files recorded so far, so the first file sent in a test gets 1
        // and the second 2. This needs the list to be empty when a test begins.
        id = uint32_t(s_aSent.size());
        return 0;
    }
    int SendAnnouncedFile(const std::string& path, uint32_t type, const std::vector<uint8_t>& announcement,
                          uint32_t& id) override
    {
        // The announcement goes into its own list and the file is then recorded by SendFile, so an
        // announced file shows up in both lists and gets its id in the same way as a plain one.
        s_aAnnounced.push_back(announcement);
        return SendFile(path, type, id);
    }
    int StopTransfer(uint32_t id, int received) override { return s_aStopped.push_back({id, received}), 0; }
    // The links are made inside the manager through the maker function and a test never holds one,
    // so the records are static. They outlive the single link and the single test, which is why
    // the fixture's constructor clears them.
    static inline std::vector<std::pair<std::string, uint32_t>> s_aSent;
    static inline std::vector<std::pair<uint32_t, int>> s_aStopped;
    static inline std::vector<std::vector<uint8_t>> s_aAnnounced;
};

// Ignores the connection type, so whichever kind of link the manager asks for, it gets one that
// records files.
std::unique_ptr<CCollabLink> MakeFileLink(EICEConnectionType)
{
    return std::make_unique<FileLink>();
}

// Hands the manager one painting under a fixed name and refuses or ignores the other document
// requests. The picture is borrowed, not owned: the test that passes it keeps it alive for as long
// as the manager may ask for it.
class PictureDocuments : public CCollabDocuments {
public:
    explicit PictureDocuments(CImage* picture) : m_pPicture(picture) {}
    int OfferedID(ID&) override { return kErrCancelled; }
    int ActiveID(ID&) override { return kErrCancelled; }
    int ResumeDocument(const ID&) override { return 0; }
    int WriteActive(std::vector<uint8_t>&) override { return kErrCancelled; }
    int OpenShared(const uint8_t*, size_t, const ID&) override { return kErrCancelled; }
    int ActivePicture(CImage*& image, gCString& name) override
    {
        image = m_pPicture;
        name = S(u"Harbour");
        // A null picture is reported as kErrBadParam, which is how the subclass for drawing aids,
        // built with nullptr, says that it has no painting.
        return image ? int(kErrNone) : int(kErrBadParam);
    }

private:
    CImage* m_pPicture;
};

// Writes a new picture of the given size into memory and returns the encoded bytes as a string,
// ready for a profile photo or a file. The check is an EXPECT because gtest's ASSERT macros return
// without a value and cannot stand in a function that returns one.
std::string Encoded(int32_t width, int32_t height, const char16_t* format)
{
    CImage image(width, height);
    gCMemFile bytes;
    EXPECT_EQ(gCImageIO::WriteImage(bytes, &image, S(format), gCImageIO::m_sDefaultSaveParams), kErrNone);
    return std::string(reinterpret_cast<const char*>(bytes.Data()), size_t(bytes.Length()));
}

class CCollabManagerAssetsTest : public CollabTest {
protected:
    CCollabManagerAssetsTest()
    {
        auto client = std::make_unique<ProfileClient>();
        // The list has to be picked up before the next line moves the client into the manager;
        // after the move the local pointer is empty.
        m_pPublished = client->published;
        m_pManager = std::make_unique<CCollabManager>(std::move(client));
        // The maker is shared by the whole program, so it is set before a test can make a link,
        // and the destructor sets it back to null for the tests that follow.
        CCollabLink::SetMaker(&MakeFileLink);
        FileLink::s_aSent.clear();
        FileLink::s_aAnnounced.clear();
        FileLink::s_aStopped.clear();
    }
    ~CCollabManagerAssetsTest() override { CCollabLink::SetMaker(nullptr); }
    // Enters bob as the roster would, with subscription 8 and presence 0, and looks the record up
    // again. The result may be null, so the tests assert it before use. The record belongs to the
    // manager.
    CCollabContact* Bob()
    {
        m_pManager->AddBuddyToList("bob@example.org", 8, 0);
        return m_pManager->ContactByAddress("bob@example.org");
    }
    std::shared_ptr<std::vector<std::string>> m_pPublished;
    std::unique_ptr<CCollabManager> m_pManager;
};

} // namespace

TEST_F(CCollabManagerAssetsTest, TheOwnProfileIsPublishedWithItsPictureAsJPEG)
{
    CCollabContact& self = m_pManager->OwnContact();
    self.m_sDetails = S(u"Paints at night.");
    // Publishing needs no data, hence the null pointer and size 0; the final 1 marks a request to
    // act, where 0 would read a value back.
    ASSERT_EQ(m_pManager->ProcessData(CCollabManager::kDataPublishProfile, nullptr, 0, 1), kErrNone);
    ASSERT_EQ(m_pPublished->size(), 1u);
    EXPECT_EQ(m_pPublished->back(), "Paints at night. 0") << "no picture, no photo";
    self.SetIcon(std::make_unique<CImage>(60, 60));
    ASSERT_EQ(m_pManager->UpdateMyVCard(), kErrNone);
    // The size of the JPEG depends on the encoder, so the test asks only that the line no longer
    // ends in the 0 of an empty photo.
    EXPECT_NE(m_pPublished->back(), "Paints at night. 0");
    EXPECT_FALSE(m_UI.Values(CCollabManager::kDataDetailsChanged).empty()) << "the interface hears of it";
}

TEST_F(CCollabManagerAssetsTest, FetchedProfilesUpdateTheirRecords)
{
    CCollabContact* bob = Bob();
    ASSERT_TRUE(bob);
    // The second argument says whether the friend has a profile at all: 1 here, 0 in the last call
    // of this test. The photo arrives as decoded bytes beside its media type, and 8 by 6 gives the
    // width checked below.
    m_pManager->VCardArrived("bob@example.org", 1, "Likes blue.", "image/png", Encoded(8, 6, u"PNG"));
    EXPECT_EQ(bob->m_sDetails.Utf8(), "Likes blue.");
    ASSERT_TRUE(bob->m_pAvatar);
    EXPECT_EQ(bob->m_pAvatar->Width(), 8);
    // The details and the photo are taken separately: the new text is stored although the photo
    // that came with it cannot be read.
    m_pManager->VCardArrived("bob@example.org", 1, "Likes red.", "image/jpeg", "not a picture");
    EXPECT_EQ(bob->m_sDetails.Utf8(), "Likes red.");
    EXPECT_TRUE(bob->m_pAvatar) << "a photo that does not decode keeps the picture";
    m_pManager->VCardArrived("bob@example.org", 1, "", "", "");
    EXPECT_TRUE(bob->m_pAvatar) << "a profile without photo keeps the picture";
    // Carol has no record. The call has only to return; no contact is expected from it.
    m_pManager->VCardArrived("carol@example.org", 1, "x", "", "");
    m_pManager->VCardArrived("bob@example.org", 0, "", "", "");
    EXPECT_FALSE(bob->m_pAvatar) << "no profile at all removes it";
    EXPECT_TRUE(bob->m_sDetails.IsEmpty());
}

TEST_F(CCollabManagerAssetsTest, ThePaintingsPreviewGoesOverTheFileLinkAndStaysInTheChat)
{
    CCollabContact* bob = Bob();
    ASSERT_TRUE(bob);
    // The preview is brought down to a width of 1280 with its proportions kept: 1280 / 4000 is
    // 0.32, and 1000 rows times 0.32 gives the 320 expected below.
    CImage wide(4000, 1000);
    m_pManager->SetDocuments(std::make_unique<PictureDocuments>(&wide));
    CCollabManager::SAssetRequest request{uint32_t(bob->m_nID), CCollabAsset::kDocumentPreview, 0};
    ASSERT_EQ(m_pManager->ProcessData(CCollabManager::kDataAssetRequest, &request, sizeof request, 1), kErrNone);
    ASSERT_EQ(FileLink::s_aSent.size(), 1u);
    EXPECT_EQ(FileLink::s_aSent[0].second, CCollabAsset::kDocumentPreview);
    // The whole list is searched, so other lines the client may have recorded do not disturb the
    // check.
    EXPECT_NE(std::find(m_pPublished->begin(), m_pPublished->end(), "offer 1 bob@example.org"), m_pPublished->end())
        << "the file link offers its description first";
    ASSERT_EQ(bob->m_aHistory.size(), 1u);
    // A borrowed pointer: the history entry owns the asset, and DeleteAsset further down empties
    // it, so this pointer must not be used after that call.
    const CCollabAsset* sent = bob->m_aHistory.back().m_pAsset.get();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->m_nPreviewWidth, 1280);
    EXPECT_EQ(sent->m_nPreviewHeight, 320);
    // This is the id FileLink gave the first file, so the chat entry can be matched with the
    // transfer on the link.
    EXPECT_EQ(sent->m_nTransferID, 1u);
    EXPECT_EQ(bob->m_aHistory.back().m_fOutgoing, 1);
    // The friend hears of it first: its kind, name and size.
    ASSERT_EQ(FileLink::s_aAnnounced.size(), 1u);
    CCollabAssetAnnouncement announced;
    // The recorded bytes are read back as the friend's side would read them, so writing and
    // reading of the announcement are checked together.
    ASSERT_EQ(CCollabAssetAnnouncement::Read(FileLink::s_aAnnounced[0].data(), FileLink::s_aAnnounced[0].size(),
                                             announced), kErrNone);
    EXPECT_EQ(announced.nKind, CCollabAsset::kDocumentPreview);
    EXPECT_EQ(announced.sName.Utf8(), sent->m_sName.Utf8());
    EXPECT_EQ(announced.nWidth, 1280);
    EXPECT_EQ(announced.nHeight, 320);
    // The path given to the link is also the copy the chat keeps. It is held here by value, so it
    // can still be checked once the asset is gone.
    const fs::path copy(FileLink::s_aSent[0].first);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(copy.parent_path().filename(), "docp");
    gCFile jpeg;
    gCFRef ref(S(copy.u16string().c_str()));
    ASSERT_EQ(jpeg.Open(&ref, kOpenReadOnly), kErrNone);
    // Looks at the content of the file, since its name alone would not prove that a JPEG was
    // written.
    EXPECT_EQ(gCImageIO::FileIsJPG(jpeg), 1);

    // Deleting removes the file and the asset but leaves the chat entry in place, with an empty
    // asset pointer.
    ASSERT_EQ(m_pManager->DeleteAsset(bob->m_aHistory.back().m_pAsset.get()), kErrNone);
    EXPECT_FALSE(fs::exists(copy)) << "a finished asset loses its file";
    EXPECT_FALSE(bob->m_aHistory.back().m_pAsset);

    // A picture of 40 by 4 gives no preview, and the send answers kErrBadParam instead of passing
    // a file to the link.
    CImage low(40, 4);
    m_pManager->SetDocuments(std::make_unique<PictureDocuments>(&low));
    EXPECT_EQ(m_pManager->SendDocumentPreviewToContact(uint32_t(bob->m_nID)), kErrBadParam);
    // Both sides are below 1280, so the picture keeps its size. PreviewOfPicture is static and
    // needs neither a friend nor a link.
    CImage medium(600, 400);
    std::unique_ptr<CImage> preview;
    ASSERT_EQ(CCollabManager::PreviewOfPicture(medium, preview), kErrNone);
    EXPECT_EQ(preview->Width(), 600) << "a small painting is not enlarged";
}

TEST_F(CCollabManagerAssetsTest, AFileFromAFriendJoinsTheChatAndOnlyImagesOpen)
{
    CCollabContact* bob = Bob();
    ASSERT_TRUE(bob);
    const std::string path = m_Home.Data() + "/incoming";
    fs::create_directories(m_Home.Data());
    std::ofstream(path, std::ios::binary) << "not an image";
    // The announced kind says image while the bytes are plain text. Receiving does not judge the
    // content, so the file is filed all the same; the difference matters when the asset is used.
    ASSERT_EQ(ReceiveAccepted(*m_pManager, bob, CCollabAsset::kImage, path), kErrNone);
    EXPECT_FALSE(fs::exists(path)) << "the received file moves into the chat's files";
    // The literal is too large for a signed int, so it is converted before it serves as the key.
    EXPECT_EQ(m_UI.Values(int(0xFF001289)).size(), 1u) << "the interface hears it arrived";
    ASSERT_EQ(bob->m_aHistory.size(), 1u);
    CCollabAsset* asset = bob->m_aHistory.back().m_pAsset.get();
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->m_fReceived, 1);
    // The file lies two levels below "Received", in a folder of its own kind or entry, so the
    // parent is taken twice.
    EXPECT_EQ(fs::path(asset->m_cFile.Reference().Utf8()).parent_path().parent_path().filename(), "Received");
    // A file that is no image is never opened: the user may keep it among the pictures.
    auto& dialogs = dynamic_cast<platform::HeadlessDialogs&>(platform::PlatformBackend::Get().Dialogs());
    fs::create_directories(m_Home.Pictures());
    // The headless dialogs take their answers from a queue, so the answer must be there before the
    // call that asks. Cancelling counts as success, hence kErrNone.
    dialogs.QueueCancel();
    EXPECT_EQ(m_pManager->AddAssetToDocument(*asset), kErrNone);
    ASSERT_FALSE(dialogs.AskedDialogs().empty()) << "a file that is no image is offered for keeping";
    // Adding "/." and normalising makes a trailing slash irrelevant: "/a/b" and "/a/b/" both
    // become "/a/b/".
    EXPECT_EQ(fs::path(dialogs.AskedDialogs().back().startFolder + "/.").lexically_normal(),
              fs::path(m_Home.Pictures() + "/.").lexically_normal());

    CCollabAsset package;
    package.m_nType = CCollabAsset::kPackage;
    EXPECT_EQ(m_pManager->AddAssetToDocument(package), kErrNotImplemented) << "packages are refused";

    gCMemFile colour;
    // Seven reals make a colour asset: the primary's red, green and blue come first and the
    // metallic value last. Values outside 0 to 1 are brought to the nearer end, so green 2.0
    // becomes 1, blue -1.0 becomes 0 and metallic 7.0 becomes 1.
    for (float value : {0.5f, 2.0f, -1.0f, 0.1f, 0.2f, 0.3f, 7.0f})
        ASSERT_EQ(colour.WriteReal(value), kErrNone);
    // Writing leaves the position at the end, and the colour is read from the current position, so
    // without this there would be nothing to read.
    ASSERT_EQ(colour.Rewind(), kErrNone);
    CColourHi read;
    ASSERT_EQ(CCollabManager::ReadColourAsset(colour, colour.Length(), read), kErrNone);
    EXPECT_FLOAT_EQ(read.m_cPrimary.g, 1.0f);
    EXPECT_FLOAT_EQ(read.m_cPrimary.b, 0.0f);
    EXPECT_FLOAT_EQ(read.m_rMetallic, 1.0f);
    // The stated length of 1000 does not match the seven reals, so it is refused before a colour
    // is made of it.
    EXPECT_EQ(CCollabManager::ReadColourAsset(colour, 1000, read), kErrInvalidFile);
}

// A friend's file is asked for when its announcement comes and waits,
// unused and unshown, where the link wrote it: accepted (while it comes or
// once whole) it joins the chat; declined it goes, and one still coming is
// stopped on the link and the friend told.
TEST_F(CCollabManagerAssetsTest, AFriendsFileIsAskedForAndTakenOnlyOnceAccepted)
{
    CCollabContact* bob = Bob();
    ASSERT_TRUE(bob);
    // The file link has to exist before the cases run, because declining a file that is still
    // coming must reach a link to stop it there.
    ASSERT_EQ(bob->m_cLinks.ICECreateInstance(eICEFileConnection, *bob), kErrNone);
    fs::create_directories(m_Home.Data());
    // The four cases cross two questions: whether the answer comes before or after the whole file,
    // and whether it is yes or no.
    const struct {
        const char* what;
        bool answeredFirst;
        int accept;
    } kCases[] = {
        {"accepted while it comes", true, 1},
        {"accepted once whole", false, 1},
        {"declined while it comes", true, 0},
        {"declined once whole", false, 0},
    };
    // Each case gets its own number, 41 to 44. The records of stops are not cleared between the
    // cases, and the number keeps one case's stop from being taken for another's.
    uint32_t transfer = 40;
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.what);
        ++transfer;
        // The history and the interface's messages grow from case to case, so both counts are
        // noted first and the checks below are relative to them.
        const size_t chat = bob->m_aHistory.size();
        const size_t shown = m_UI.Values(int(0xFF001289)).size();
        CCollabAssetAnnouncement announced;
        announced.nKind = CCollabAsset::kImage;
        announced.nTransferID = transfer;
        announced.sName = S(u"Sketch");
        const std::vector<uint8_t> bytes = announced.Write();
        const std::string notice = m_Home.Data() + "/notice";
        // The stream is a temporary that closes at the end of the statement, so the notice is
        // complete on disk before the manager reads it.
        std::ofstream(notice, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      std::streamsize(bytes.size()));
        ASSERT_EQ(m_pManager->ReceivedAnnouncement(bob, notice), kErrNone);
        ASSERT_FALSE(m_UI.offers.empty()) << "the user is asked";
        EXPECT_EQ(m_UI.offers.back().nFriendID, bob->m_nID);
        EXPECT_EQ(m_UI.offers.back().nTransferID, transfer);
        EXPECT_EQ(m_UI.offers.back().sName.Utf8(), "Sketch");
        const std::string path = m_Home.Data() + "/incoming" + std::to_string(transfer);
        std::ofstream(path, std::ios::binary) << Encoded(4, 4, u"PNG");
        if (test.answeredFirst)
            ASSERT_EQ(AnswerOffer(*m_pManager, bob, transfer, test.accept), kErrNone);
        // In the third case the file arrives although it was declined. The call still succeeds,
        // but the file is deleted and nothing joins the chat.
        ASSERT_EQ(m_pManager->ReceivedAssetFile(bob, CCollabAsset::kImage, path, transfer), kErrNone);
        if (!test.answeredFirst) {
            EXPECT_TRUE(fs::exists(path)) << "it waits where it arrived";
            EXPECT_EQ(bob->m_aHistory.size(), chat) << "nothing is shown or filed before the answer";
            EXPECT_EQ(m_UI.Values(int(0xFF001289)).size(), shown);
            ASSERT_EQ(AnswerOffer(*m_pManager, bob, transfer, test.accept), kErrNone);
        }
        EXPECT_FALSE(fs::exists(path)) << "filed in the chat, or deleted";
        // The answer is 1 or 0, so it can be added directly: one more entry for a yes, none for a
        // no.
        EXPECT_EQ(bob->m_aHistory.size(), chat + size_t(test.accept));
        EXPECT_EQ(m_UI.Values(int(0xFF001289)).size(), shown + size_t(test.accept));
        // A stop is due only when a no meets a file that is still coming; a whole file has nothing
        // left to stop.
        const bool stopped = !test.accept && test.answeredFirst;
        const std::pair<uint32_t, int> stop{transfer, 1};
        // Only the newest stop is compared. In the last case the list still ends in the stop of
        // 43, which differs from the pair for 44 and so counts as not stopped.
        EXPECT_EQ(!FileLink::s_aStopped.empty() && FileLink::s_aStopped.back() == stop, stopped);
        const std::string told = "stop " + std::to_string(transfer) + " 1 bob@example.org";
        EXPECT_EQ(std::find(m_pPublished->begin(), m_pPublished->end(), told) != m_pPublished->end(), stopped);
    }
    // The number is still 44, the file just declined. A late yes is no error but adds nothing, so
    // the history holds the two accepted files, 41 and 42.
    ASSERT_EQ(AnswerOffer(*m_pManager, bob, transfer, 1), kErrNone);
    EXPECT_EQ(bob->m_aHistory.size(), 2u) << "an answered offer is answered once";
}

namespace {

// A painting's drawing aids as the manager meets them: what it writes, and
// what it was given to use.
class AidDocuments : public PictureDocuments {
public:
    AidDocuments() : PictureDocuments(nullptr) {}
    int WriteActiveAid(uint32_t kind, gCMemFile& bytes) override
    {
        return kind == CCollabAsset::kGuides ? bytes.WriteBlock("guides", 6) : int(kErrBadParam);
    }
    int UseAid(uint32_t kind, gCMemFile& bytes) override
    {
        // The bytes are copied, because the buffer belongs to the caller and the test compares
        // them after the call.
        s_aUsed.emplace_back(kind, std::string(reinterpret_cast<const char*>(bytes.Data()), size_t(bytes.Length())));
        return kErrNone;
    }
    static inline std::vector<std::pair<uint32_t, std::string>> s_aUsed;
};

} // namespace

// A friend asks for nothing: the guides go when the user sends them, over
// the file link with a copy in the chat; received ones reach the painting
// only when the user uses them, and no larger than an aid can be.
TEST_F(CCollabManagerAssetsTest, DrawingAidsGoToAFriendAndAreUsedOnlyWhenTaken)
{
    CCollabContact* bob = Bob();
    ASSERT_TRUE(bob);
    m_pManager->SetDocuments(std::make_unique<AidDocuments>());
    // The list is static and outlives the documents object, and the fixture does not know it, so
    // the test empties it itself.
    AidDocuments::s_aUsed.clear();
    CCollabManager::SAssetRequest request{uint32_t(bob->m_nID), CCollabAsset::kGuides, 0};
    ASSERT_EQ(m_pManager->ProcessData(CCollabManager::kDataAssetRequest, &request, sizeof request, 1), kErrNone);
    ASSERT_EQ(FileLink::s_aSent.size(), 1u);
    EXPECT_EQ(FileLink::s_aSent[0].second, CCollabAsset::kGuides);
    ASSERT_EQ(bob->m_aHistory.size(), 1u);
    // A kind that is no aid of the painting is passed over without an error, so the count of sent
    // files is what shows that nothing went.
    request.nKind = CCollabAsset::kTracing;
    ASSERT_EQ(m_pManager->ProcessData(CCollabManager::kDataAssetRequest, &request, sizeof request, 1), kErrNone);
    EXPECT_EQ(FileLink::s_aSent.size(), 1u) << "only the aids of the painting are sent this way";

    fs::create_directories(m_Home.Data());
    const std::string path = m_Home.Data() + "/grid";
    // The text is no real grid. It is enough here because the manager hands an aid's bytes on
    // unchanged, and the comparison below depends on that.
    std::ofstream(path, std::ios::binary) << "grid bytes";
    ASSERT_EQ(ReceiveAccepted(*m_pManager, bob, CCollabAsset::kGrid, path), kErrNone);
    EXPECT_TRUE(AidDocuments::s_aUsed.empty()) << "a received aid waits for the user";
    CCollabAsset* received = bob->m_aHistory.back().m_pAsset.get();
    ASSERT_TRUE(received);
    ASSERT_EQ(m_pManager->ProcessData(CCollabManager::kDataUseAsset, received, sizeof *received, 1), kErrNone);
    ASSERT_EQ(AidDocuments::s_aUsed.size(), 1u);
    EXPECT_EQ(AidDocuments::s_aUsed[0].first, CCollabAsset::kGrid);
    EXPECT_EQ(AidDocuments::s_aUsed[0].second, "grid bytes");

    const std::string huge = m_Home.Data() + "/huge";
    // One byte over the limit is the smallest size that must be refused. Receiving such a file
    // still works; the limit applies when the aid is used.
    std::ofstream(huge, std::ios::binary) << std::string(size_t(CCollabManager::kMaxAidBytes) + 1, 'x');
    ASSERT_EQ(ReceiveAccepted(*m_pManager, bob, CCollabAsset::kSymmetry, huge), kErrNone);
    EXPECT_EQ(m_pManager->AddAssetToDocument(*bob->m_aHistory.back().m_pAsset), kErrInvalidFile);
    EXPECT_EQ(AidDocuments::s_aUsed.size(), 1u) << "an aid larger than any is not read";
}

// A general file from a friend, once used, is copied where the user chooses
// (the documents folder offered, under a plain name), never over a file
// that is there; cancelling copies nothing.
TEST_F(CCollabManagerAssetsTest, AGeneralFileIsSavedWhereTheUserChoosesAndNeverOverAFile)
{
    // The cast to a reference throws if the platform is not the headless one, so the test cannot
    // go on with real dialogs.
    auto& dialogs = dynamic_cast<platform::HeadlessDialogs&>(platform::PlatformBackend::Get().Dialogs());
    fs::create_directories(m_Home.Documents());
    fs::create_directories(m_Home.Data());
    const std::string received = m_Home.Data() + "/received";
    std::ofstream(received, std::ios::binary) << "notes";
    // The asset is built by hand: saving a general file needs its kind, name and file, but no
    // friend or chat entry.
    CCollabAsset asset;
    asset.m_nType = CCollabAsset::kGeneral;
    asset.m_fReceived = 1;
    // The name carries a folder part on purpose, to show that a friend's name cannot steer the
    // suggestion into another folder.
    asset.m_sName = S(u"../notes.txt");
    asset.m_cFile = gCFRef(S(fs::path(received).u16string().c_str()));

    const std::string chosen = m_Home.Documents() + "/kept.txt";
    dialogs.QueueChoice(chosen);
    ASSERT_EQ(m_pManager->AddAssetToDocument(asset), kErrNone);
    ASSERT_FALSE(dialogs.AskedDialogs().empty());
    EXPECT_EQ(dialogs.AskedDialogs().back().suggestedName.find('/'), std::string::npos)
        << "the friend's name is offered as one plain name";
    EXPECT_EQ(fs::path(dialogs.AskedDialogs().back().startFolder + "/.").lexically_normal(),
              fs::path(m_Home.Documents() + "/.").lexically_normal());
    std::ifstream kept(chosen, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "notes");

    // The source gets new content, so a copy made over the kept file would show up as "other"
    // instead of "notes".
    std::ofstream(received, std::ios::binary) << "other";
    dialogs.QueueChoice(chosen);
    // Even a yes to replacing the file does not allow it: the copy fails and the first content
    // remains.
    dialogs.QueueReplaceAnswer(true);
    EXPECT_NE(m_pManager->AddAssetToDocument(asset), kErrNone) << "a file that is there stays";
    std::ifstream still(chosen, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(still), {}), "notes");

    dialogs.QueueCancel();
    EXPECT_EQ(m_pManager->AddAssetToDocument(asset), kErrNone);
}
