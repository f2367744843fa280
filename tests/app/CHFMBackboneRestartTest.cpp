/*
 * Builds a real backbone around recording parts and checks its restart painting, forced shutdown,
 * version check, colour preview and sending of colours. The fixture creates the backbone itself
 * and does not call MacMain. Requests go in through the backbone's bus or its methods, and the
 * results are read from the recorders, from files in a scratch folder and from the desktop's
 * alerts. The preview and query tests need no fixture, since they call static functions and look
 * at the returned pixels or text.
 */
#include "app/CCollabAsset.h"
#include "AppTestSupport.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImage.h"
#include "raster/CImNav.h"
#include "support/BuildRoot.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

// One painting; opening and saving answer what the test chose and record
// what they were given. Saving writes the painting's text to the file.
class Documents : public CDocumentHost {
public:
    CProjectInfo* ActiveInfo() override { return &info; }
    int32_t* ModifiedFlag() override { return &modified; }
    int CreateNewDocument() override { return kErrNone; }
    // The record is copied at the moment of the call and before the result is chosen, so a failed
    // opening is counted too and later changes to the caller's record do not show.
    int ImportProject(CProjectInfo& record) override {
        opened.push_back(record);
        return openResult;
    }
    // The attempt is recorded in every case, but the file is written only on success. The stream
    // is a temporary, so the file is closed and complete when this returns.
    int SaveProject(CProjectInfo& record) override {
        saved.push_back(record);
        if (saveResult == kErrNone)
            std::ofstream(record.m_FileRef.FileReference().Utf8()) << "painting";
        return saveResult;
    }
    CProjectInfo info;
    int32_t modified = 0;
    int openResult = kErrNone, saveResult = kErrNone;
    std::vector<CProjectInfo> opened, saved;
};

// The collaboration manager: keeps what an asset carried.
class Collab : public CBackboneModule {
public:
    // The fields are copied out because the asset belongs to the sender. The bytes go into the
    // string with their length, so zero bytes inside the floats do not cut it short. Other ids,
    // and queries, are ignored with kErrNone.
    int ProcessData(int id, const void* data, int64_t, int set) override {
        if (uint32_t(id) == 0xFF001287 && set) {
            auto* asset = static_cast<CCollabAsset*>(const_cast<void*>(data));
            const auto* bytes = reinterpret_cast<const char*>(asset->m_cData.Data());
            sent.push_back({asset->m_nContactID, asset->m_nType, asset->m_sName.Utf8(), asset->m_nPreviewWidth,
                            asset->m_nPreviewHeight, std::string(bytes, size_t(asset->m_cData.Length())),
                            asset->m_pPreview != nullptr});
        }
        return kErrNone;
    }
    struct Sent {
        int32_t contact;
        uint32_t type;
        std::string name;
        int32_t width, height;
        std::string data;
        bool fPreview;
    };
    std::vector<Sent> sent;
};

class Parts : public CBackboneParts {
public:
    std::unique_ptr<CDocumentHost> NewDocumentHost() override { return std::make_unique<Documents>(); }
    // Only the collaboration module records; the others are plain base modules. The fixture's
    // unchecked casts rely on this choice and on the document host above.
    std::unique_ptr<CBackboneModule> NewModule(int module) override {
        return module == CHFMBackbone::kCollab ? std::make_unique<Collab>() : std::make_unique<CBackboneModule>();
    }
};

// A transfer manager that records the checks it is asked for.
class Transfers : public CTransferManagerBase {
public:
    // Reports whatever the test has put into state, so a busy manager needs no real transfer.
    int32_t State() const override { return state; }
    int StartVersionCheck(const gCString& request) override {
        requests.push_back(request.Utf8());
        return kErrNone;
    }
    int DoInstallerDownload() override { return ++downloads, kErrNone; }
    int Heartbeat() override { return ++beats, kErrNone; }
    int32_t state = kIdle;
    int downloads = 0, beats = 0;
    std::vector<std::string> requests;
    // Points at the manager made last without owning it, because the backbone does; it is good
    // only as long as that backbone lives.
    static inline Transfers* made = nullptr;
};

class RestartTest : public ::testing::Test {
protected:
    // The maker has to be installed before the backbone is built, since the backbone asks for its
    // transfer manager while it is constructed. It is removed straight afterwards so that it does
    // not affect other tests. The resource file is loaded by hand because MacMain, which would
    // start the application, is not called.
    RestartTest() {
        auto backend = std::make_unique<platform::HeadlessBackend>();
        m_pDesktop = backend.get();
        platform::PlatformBackend::Select(std::move(backend));
        m_app.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        m_app.InitResFile();
        CTransferManagerBase::InstallMaker([]() -> std::unique_ptr<CTransferManagerBase> {
            auto made = std::make_unique<Transfers>();
            Transfers::made = made.get();
            return made;
        });
        m_pBackbone = std::make_unique<CHFMBackbone>(std::make_unique<Parts>());
        CTransferManagerBase::InstallMaker(nullptr);
        gCCmdTarget::SetBackboneModule(m_pBackbone.get());
        // The tests write restart paintings with plain file streams, which do not create folders.
        fs::create_directories(m_folders.Data());
    }
    // The pointer is cleared before the members are destroyed, so nothing can reach a backbone
    // that is already gone.
    ~RestartTest() override { gCCmdTarget::SetBackboneModule(nullptr); }

    Documents& Docs() { return static_cast<Documents&>(m_pBackbone->Documents()); }
    Collab& Collaboration() { return static_cast<Collab&>(*m_pBackbone->Module(CHFMBackbone::kCollab)); }
    std::string Restart() const { return m_folders.Data() + "/PVRestart.ptg"; }
    std::string Old() const { return m_folders.Data() + "/PVRestart_Old.ptg"; }
    // The value starts at -1, so that a query nobody answers differs from both no (0) and yes (1).
    int32_t Offered() {
        int32_t exists = -1;
        gCCmdTarget::GetBackboneData(int(0xFF001175), &exists, sizeof exists);
        return exists;
    }
    // Passes 1 to reopen the restart painting and 0 to decline it.
    int Process(int32_t reopen) { return gCCmdTarget::SetBackboneData(int(0xFF001176), &reopen, sizeof reopen); }

    ScratchUserFolders m_folders;
    platform::HeadlessBackend* m_pDesktop = nullptr;
    CHFMApp m_app;
    std::unique_ptr<CHFMBackbone> m_pBackbone;
};

} // namespace

// Asking for a reopening with no file present is an error that must not reach the document host or
// mark the painting as modified.
TEST_F(RestartTest, WithoutARestartPaintingNothingIsOfferedAndNothingChanges) {
    EXPECT_EQ(Offered(), 0);
    EXPECT_EQ(m_pBackbone->ProcessPVRestart(1), kErrInvalidFile);
    EXPECT_TRUE(Docs().opened.empty());
    EXPECT_EQ(Docs().modified, 0);
}

TEST_F(RestartTest, ReopeningOpensTheRestartPaintingUntiedToItsFileAndKeepsTheOldCopy) {
    std::ofstream(Restart()) << "restart";
    std::ofstream(Old()) << "older";
    // The painting starts out tied to another file, so that the later check can show the tie being
    // cut. Without the cut, it would still name a file it was not read from.
    Docs().info.m_FileRef.SetFileReference(S(u"/somewhere/else.ptg"));
    EXPECT_EQ(Offered(), 1);
    EXPECT_EQ(Process(1), kErrNone);
    ASSERT_EQ(Docs().opened.size(), 1u);
    EXPECT_EQ(Docs().opened[0].m_FileRef.FileReference().Utf8(), Restart());
    EXPECT_EQ(Docs().opened[0].m_sName.Utf8(), "Untitled");
    EXPECT_FALSE(Docs().info.m_FileRef.IsValid());
    // Once opened, the painting counts as modified, because its only file has become the old copy.
    // That copy now reads "restart", so the previous "older" has been replaced and not kept beside
    // it.
    EXPECT_EQ(Docs().modified, 1);
    EXPECT_FALSE(fs::exists(Restart()));
    EXPECT_EQ(Read(Old()), "restart");
    EXPECT_EQ(Offered(), 0);
}

// Declining opens nothing but still moves the file, so the same painting is not offered twice.
TEST_F(RestartTest, DecliningStillKeepsItAsTheOldCopyAndMarksThePaintingModified) {
    std::ofstream(Restart()) << "restart";
    EXPECT_EQ(Process(0), kErrNone);
    EXPECT_TRUE(Docs().opened.empty());
    EXPECT_EQ(Docs().modified, 1);
    EXPECT_FALSE(fs::exists(Restart()));
    EXPECT_EQ(Read(Old()), "restart");
}

// The files may be moved only after a successful opening. Here both keep their contents, the
// painting stays unmodified, and the one alert names the path that failed.
TEST_F(RestartTest, AFailedReopenKeepsTheRestartPaintingAndReportsTheError) {
    std::ofstream(Restart()) << "restart";
    std::ofstream(Old()) << "older";
    Docs().openResult = kErrInvalidFile;
    EXPECT_EQ(Process(1), kErrInvalidFile);
    EXPECT_EQ(Read(Restart()), "restart");
    EXPECT_EQ(Read(Old()), "older");
    EXPECT_EQ(Docs().modified, 0);
    ASSERT_EQ(m_pDesktop->Alerts().size(), 1u);
    EXPECT_NE(m_pDesktop->Alerts()[0].message.find(Restart()), std::string::npos);
    EXPECT_EQ(Offered(), 1) << "it is offered again at the next start";
}

// No answer is queued: a forced shutdown saves under the fixed restart name and does not ask the
// user.
TEST_F(RestartTest, AForcedShutdownSavesAModifiedPaintingAsTheRestartPaintingAndQuits) {
    Docs().modified = 1;
    EXPECT_EQ(m_app.ForceShutdown(0), kErrNone);
    ASSERT_EQ(Docs().saved.size(), 1u);
    EXPECT_EQ(Docs().saved[0].m_FileRef.FileReference().Utf8(), Restart());
    EXPECT_EQ(Docs().saved[0].m_sName.Utf8(), "PVRestart");
    EXPECT_EQ(Read(Restart()), "painting");
    EXPECT_EQ(m_app.IsAppClosing(), 1);
}

TEST_F(RestartTest, AForcedShutdownWithoutChangesSavesNothing) {
    EXPECT_EQ(m_app.ForceShutdown(0), kErrNone);
    EXPECT_TRUE(Docs().saved.empty());
    EXPECT_EQ(m_app.IsAppClosing(), 1);
}

// The save is tried once and not repeated. Its error is not passed on, since the shutdown must go
// ahead whatever happens to the file.
TEST_F(RestartTest, AForcedShutdownWhoseSaveFailsLeavesNoRestartPaintingAndStillQuits) {
    Docs().modified = 1;
    Docs().saveResult = kErrFileReadWrite;
    EXPECT_EQ(m_app.ForceShutdown(0), kErrNone);
    EXPECT_EQ(Docs().saved.size(), 1u);
    EXPECT_FALSE(fs::exists(Restart()));
    EXPECT_EQ(m_app.IsAppClosing(), 1);
}

// A bar separates the server from the path with its query. In the version, the space becomes %20
// and the brackets %28 and %29 while the dots stay, and the same text is sent a second time as the
// build string.
TEST(CHFMBackboneVersionTest, TheQueryCarriesEveryValuePercentEncoded) {
    CHFMBackbone::SVersionQuery q;
    q.sServer = S(u"https://u.example");
    q.sPath = S(u"/check?");
    q.sLanguage = S(u"EN");
    q.sVersion = S(u"3.1.0 (42)");
    q.sBuildType = S(u"Studio");
    q.sPlatform = S(u"OSX");
    EXPECT_EQ(CHFMBackbone::VersionCheckRequest(q).Utf8(),
              "https://u.example|/check?lang=EN&version=3.1.0%20%2842%29&buildtype=Studio"
              "&buildstring=3.1.0%20%2842%29&platform=OSX");
    // Left as they are, an ampersand or an equals sign in a value would split the query, so they
    // become %26 and %3D. The accented letter is encoded as its two UTF-8 bytes, C3 and A9, and
    // the number sign as %23.
    q.sLanguage = S(u"x&y=z");
    q.sVersion = S(u"1.0");
    q.sBuildType = S(u"\u00e9d#1");
    EXPECT_EQ(CHFMBackbone::VersionCheckRequest(q).Utf8(),
              "https://u.example|/check?lang=x%26y%3Dz&version=1.0&buildtype=%C3%A9d%231&buildstring=1.0&platform=OSX");
}

// The backbone passes heartbeats on only after a transfer has been asked for: the first one is
// held back, and the one after the check arrives, so the count is exactly 1.
TEST_F(RestartTest, ACheckSendsTheApplicationsQueryAndTheHeartbeatDrivesTheTransfer) {
    Transfers& transfers = *Transfers::made;
    m_pBackbone->Heartbeat();
    EXPECT_EQ(transfers.beats, 0) << "nothing runs before the first transfer";
    EXPECT_EQ(gCCmdTarget::SetBackboneData(int(0xFF001171), nullptr, 0), kErrNone);
    ASSERT_EQ(transfers.requests.size(), 1u);
    const std::string version = m_app.AppVersionStringBuild().Utf8();
    EXPECT_EQ(transfers.requests[0], CHFMBackbone::VersionCheckRequest(CHFMBackbone::VersionQueryOfApp()).Utf8());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(transfers.requests[0].rfind("https://update.pictova.invalid|/versioncheck?lang=", 0), 0u);
    EXPECT_NE(transfers.requests[0].find("&buildtype=Studio&buildstring="), std::string::npos);
    EXPECT_EQ(m_pBackbone->TransfersActive(), 1);
    m_pBackbone->Heartbeat();
    EXPECT_EQ(transfers.beats, 1);
}

// A busy manager is no error: the check returns kErrNone, but nothing is sent and heartbeats are
// not switched on.
TEST_F(RestartTest, ACheckWhileBusyReturnsZeroAndSendsNothing) {
    Transfers& transfers = *Transfers::made;
    transfers.state = CTransferManagerBase::kBusy;
    EXPECT_EQ(m_pBackbone->CheckVersion(), kErrNone);
    EXPECT_TRUE(transfers.requests.empty());
    EXPECT_EQ(m_pBackbone->TransfersActive(), 0);
}

// A download switches the heartbeats on just as a version check does, without one having run
// first.
TEST_F(RestartTest, DownloadingANewVersionGoesToTheTransferManager) {
    EXPECT_EQ(gCCmdTarget::SetBackboneData(int(0xFF001098), nullptr, 0), kErrNone);
    EXPECT_EQ(Transfers::made->downloads, 1);
    EXPECT_EQ(m_pBackbone->TransfersActive(), 1);
}

namespace {

uint32_t PixelAt(CImage& image, int x, int y) {
    CImNav nav(&image);
    return nav.Row(y)[x].m_nValue;
}

// The preview comes back as a raw pointer, and the caller takes ownership of it here. The
// secondary colour keeps its default, since these tests do not look at it.
std::unique_ptr<CImage> Preview(uint32_t primary, float metallic) {
    CColourHi colour;
    colour.m_cPrimary.SetPixel(primary);
    colour.m_rMetallic = metallic;
    return std::unique_ptr<CImage>(CHFMBackbone::CreateColourPreviewForAsset(colour));
}

// The length of the bar whose rows end at bottom: the pixels from x 68 that
// are not the track's grey.
int BarLength(CImage& image, int bottom) {
    // A bar covers x 68 to 123, so the count stops at 56; beyond that lies the panel, whose
    // different grey would be counted as bar. The bottom is exclusive, so the row read is the one
    // before it.
    int n = 0;
    while (n < 56 && PixelAt(image, 68 + n, bottom - 1) != 0xFF606060)
        ++n;
    return n;
}

} // namespace

// The swatch fills the left 64 columns and the bars sit on a darker panel to the right. A bottom
// of 12 means rows 4 to 11, so row 3, row 12 and column 124 must all show the panel.
TEST(CHFMBackbonePreviewTest, PureGreenGivesAFullGreenBarAndEmptyTracks) {
    auto image = Preview(0xFF00FF00, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 128);
    EXPECT_EQ(image->Height(), 64);
    EXPECT_EQ(PixelAt(*image, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(*image, 63, 63), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(*image, 64, 0), 0xFF404040u);
    EXPECT_EQ(PixelAt(*image, 124, 4), 0xFF404040u);
    EXPECT_EQ(PixelAt(*image, 68, 3), 0xFF404040u);
    const struct {
        int bottom;
        int length;
    } bars[] = {{12, 0}, {22, 56}, {32, 0}, {60, 0}};
    for (const auto& bar : bars) {
        EXPECT_EQ(BarLength(*image, bar.bottom), bar.length) << bar.bottom;
        // Column 123 is the last one of a bar and bottom minus 8 its top row, so this corner is
        // coloured only when the bar is full.
        EXPECT_EQ(PixelAt(*image, 123, bar.bottom - 8), bar.length == 56 ? 0xFF00FF00u : 0xFF606060u);
        EXPECT_EQ(PixelAt(*image, 68, bar.bottom), 0xFF404040u) << "the bar is 8 rows high";
    }
}

// Colour bytes are scaled by 56/255 and cut off: 128 gives 28.1 and so 28, 5 gives 1.1 and so 1, 4
// gives 0.88 and so 0. The metallic value is rounded: 0.01 times 56 is 0.56 and gives 1, while
// 0.008 gives 0.45 and so 0. The second case has an alpha of 0 to show that the swatch is drawn
// opaque anyway.
TEST(CHFMBackbonePreviewTest, BarLengthsFollowTheBytesAndTheMetallicValue) {
    const struct {
        uint32_t primary;
        float metallic;
        int red, green, blue, shine;
    } cases[] = {
        {0xFF800000, 0.5f, 28, 0, 0, 28},  {0x00FF00FF, 1.0f, 56, 0, 56, 56},
        {0xFF050505, 0.01f, 1, 1, 1, 1},   {0xFF040404, 0.008f, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        auto image = Preview(c.primary, c.metallic);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(BarLength(*image, 12), c.red) << std::hex << c.primary;
        EXPECT_EQ(BarLength(*image, 22), c.green);
        EXPECT_EQ(BarLength(*image, 32), c.blue);
        EXPECT_EQ(BarLength(*image, 60), c.shine) << c.metallic;
        EXPECT_EQ(PixelAt(*image, 10, 10) >> 24, 0xFFu) << "the swatch is opaque";
    }
    // The metallic bar runs from light at its top row to dark at its bottom one.
    auto image = Preview(0xFF000000, 0.5f);
    // The metallic bar covers rows 52 to 59. At 0.5 it is 28 long, from x 68 to 95, so column 70
    // lies inside it.
    EXPECT_GT(PixelAt(*image, 70, 52) & 0xFF, PixelAt(*image, 70, 59) & 0xFF);
}

// The data is 28 bytes: three floats for the primary colour, three for the secondary and one for
// the metallic value. They are compared bit by bit, so a colour squeezed through bytes would fail:
// 0.5 would return as 128/255, about 0.502.
TEST_F(RestartTest, AColourGoesToTheChosenContactAsSevenFloats) {
    CColourHi colour;
    colour.m_cPrimary.SetRGB(1.0f, 0.5f, 0.25f);
    colour.m_cSecondary.SetRGB(0.0f, 0.75f, 1.0f);
    colour.m_rMetallic = 0.5f;
    EXPECT_EQ(m_pBackbone->SendColourToChatContact(colour, 7), kErrNone);
    ASSERT_EQ(Collaboration().sent.size(), 1u);
    const Collab::Sent& sent = Collaboration().sent[0];
    EXPECT_EQ(sent.contact, 7);
    EXPECT_EQ(sent.type, 0x636F6C72u);
    EXPECT_EQ(sent.name, "Colour");
    EXPECT_EQ(sent.width, 128);
    EXPECT_EQ(sent.height, 64);
    EXPECT_TRUE(sent.fPreview);
    const float expected[7] = {1.0f, 0.5f, 0.25f, 0.0f, 0.75f, 1.0f, 0.5f};
    ASSERT_EQ(sent.data.size(), sizeof expected);
    EXPECT_EQ(std::memcmp(sent.data.data(), expected, sizeof expected), 0);
}

// Contact 0 means that none is chosen. The request must end in one alert, and no asset may reach
// the collaboration module.
TEST_F(RestartTest, WithoutAContactTheUserIsToldAndNothingIsSent) {
    int32_t none = 0;
    gCCmdTarget::SetBackboneData(int(0xFF001299), &none, sizeof none);
    EXPECT_TRUE(Collaboration().sent.empty());
    ASSERT_EQ(m_pDesktop->Alerts().size(), 1u);
    EXPECT_EQ(m_pDesktop->Alerts()[0].title, "Message");
    EXPECT_EQ(m_pDesktop->Alerts()[0].message, "No chat contact is chosen, or the contact is not one of your friends.");
}
