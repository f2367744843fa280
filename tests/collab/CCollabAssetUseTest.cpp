// A friend's asset used in the painting: the selection, a reference window
// and the tracing image come in whole, and bytes that are cut off or damaged
// change nothing.
#include "app/CCollabAsset.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "base/gCFRef.h"
#include "base/gCMemFile.h"
#include "collab/CCollabAssetUse.h"
#include "collab/CollabPaneFixture.h"
#include "collab/FileOffers.h"
#include "collab/CollabText.h"
#include "documents/CDocumentManager.h"
#include "formats/gCImageIO.h"
#include "panels/CAllPanesFactory.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImNav.h"
#include "raster/CImage8.h"
#include "stencils/CTracingImageDef.h"
#include "stencils/CTracingManager.h"
#include "stencils/StencilManagerFixture.h"
#include "stickers/CStickerManager.h"
#include "stickers/CStickerParts.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CStickerCollection.h"
#include "support/ScratchFolder.h"
#include "support/BuildRoot.h"
#include "toolbox/CPV2Reference.h"
#include "toolbox/CPV3ReferenceManager.h"
#include "toolbox/CRefBlock.h"
#include "toolbox/CToolboxPanesFactory.h"
#include "ui/ZER3AVAzoride.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Use = CCollabAssetUse;

// The bytes cut to their first `keep`, or with a record length beyond them.
struct SDamage {
    const char* what;
    int64_t keep;       // -1: all
    int64_t lengthAt;   // where an int64 length is made too large (-1: none)
};
// The same four kinds of damage are tried on a selection, a reference window and a tracing image.
// An empty stream counts as damage too: it must give an error, not pass as an asset with nothing
// in it.
constexpr SDamage kDamages[] = {
    {"nothing", 0, -1},
    {"a record head cut off", 7, -1},
    {"the first record cut short", 40, -1},
    {"a length beyond the bytes", -1, 4},
};

// Fills bytes with a damaged copy of whole and leaves it rewound for the reader. whole is read
// through Data(), so its own position does not move and a test must still rewind it before using
// it undamaged.
void Damaged(gCMemFile& whole, const SDamage& damage, gCMemFile& bytes)
{
    // A keep longer than the stream is brought down to its length, so the copy does not read past
    // the end of the source.
    const int64_t keep = damage.keep < 0 ? int64_t(whole.Length()) : std::min(damage.keep, int64_t(whole.Length()));
    EXPECT_EQ(bytes.WriteBlock(whole.Data(), keep), kErrNone);
    // The eight bytes are overwritten in place, and only if they lie inside the kept part, so the
    // patch cannot lengthen the copy. The value 2^40 is far more than any of these streams holds.
    if (damage.lengthAt >= 0 && damage.lengthAt + 8 <= keep) {
        EXPECT_EQ(bytes.SetFilePos(damage.lengthAt), kErrNone);
        EXPECT_EQ(bytes.WriteInt64(int64_t(1) << 40), kErrNone);
    }
    EXPECT_EQ(bytes.Rewind(), kErrNone);
}

using AssetUseOnCanvas = StencilManagerTest;

TEST_F(AssetUseOnCanvas, AFriendsSelectionComesInWholeOrNotAtAll)
{
    // Encoding the mask below and decoding it in UseSelection both need an image codec, so it is
    // installed before either runs.
    gCImageCodec::Install(&gCImageIO::Codec());
    // The selection: a 300 x 200 mask whose left half is chosen.
    CImage8 mask(300, 200);
    {
        CImNav8 nav(&mask);
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                nav.Row(y)[x] = x < 150 ? 255 : 0;
    }
    gCMemFile selection;
    gCString png;
    png.CopyString("PNG");
    ASSERT_EQ(gCImageCodec::Write(selection, &mask, png), kErrNone);
    for (const SDamage& damage : kDamages) {
        gCMemFile bytes;
        Damaged(selection, damage, bytes);
        // An error alone is not enough: the canvas must also still be without a selection, which
        // shows that a partly read mask was not put in place.
        EXPECT_NE(Use::UseSelection(&m_Canvas, bytes), kErrNone) << damage.what;
        EXPECT_EQ(m_Canvas.m_fHasSelectionMask, 0) << damage.what;
    }
    gCMemFile none;
    EXPECT_EQ(Use::UseSelection(nullptr, none), kErrBadParam);
    // Writing the PNG left the position at its end; without the rewind the good bytes would read
    // as an empty stream.
    ASSERT_EQ(selection.Rewind(), kErrNone);
    ASSERT_EQ(Use::UseSelection(&m_Canvas, selection), kErrNone);
    EXPECT_EQ(m_Canvas.m_fHasSelectionMask, 1);
    CImNav16 chosen(m_Canvas.MaskImage());
    // The canvas keeps its mask in 16 bits, so the top byte is compared with the 8-bit source.
    // Columns 20 and 280 lie well to either side of the edge at 150.
    EXPECT_EQ(chosen.Row(100)[20] >> 8, 255);
    EXPECT_EQ(chosen.Row(100)[280] >> 8, 0);
}

// The program started headless with its first painting.
class AssetUseInProgram : public ::testing::Test {
protected:
    // The codec, makers, layers, panel factory and headless backend are all set before MacMain,
    // which starts the program with them. The painting is made afterwards through the backbone,
    // because a document is needed by the tests that ask for the active one.
    void SetUp() override
    {
        gCImageCodec::Install(&gCImageIO::Codec());
        CHFMApp::SetPartsMaker(&CStickerParts::Make);
        CStickerParts::InstallLayer();
        CPV3ReferenceManager::InstallLayer();
        CTracingManager::InstallLayer();
        CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        ASSERT_EQ(m_App.MacMain(gCString()), kErrNone);
        // The cast to a reference throws if the backbone's documents are of another type, so a
        // wrong setup stops here and not at a later null pointer.
        m_pDocuments = &dynamic_cast<CDocumentManager&>(m_App.Backbone()->Documents());
        CProjectInfo info;
        info.m_nWidth = 120;
        info.m_nHeight = 90;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF000002), &info, sizeof info), kErrNone);
    }
    void TearDown() override
    {
        // Clearing the modified flags lets the quit below find no painting with unsaved changes.
        // m_pDocuments is still null if SetUp stopped at MacMain, and then both the loop and the
        // quit are skipped.
        for (int32_t i = 0; m_pDocuments && i < m_pDocuments->DocumentCount(); ++i)
            *m_pDocuments->DocumentAt(i)->ModifiedFlag() = 0;
        if (m_pDocuments)
            m_App.DoSystemQuit();
        // These settings are static and outlive the fixture. The panel factory points at a member
        // of this object, so it has to be taken back before the object is destroyed.
        CHFMApp::SetUIMaker(nullptr);
        CHFMApp::SetPartsMaker(nullptr);
        ZER3AVAzoride::SetPanelFactory(nullptr);
    }
    // Fetches the definition afresh from the active document's tracing manager, so a test sees the
    // painting's current state. The cast is unchecked and relies on the layer installed in SetUp
    // having supplied a CTracingManager.
    const CTracingImageDef& Tracing() const
    {
        return static_cast<CTracingManager*>(m_pDocuments->ActiveDocument()->Canvas().TracingManager())->Definition();
    }

    CHFMApp m_App;
    CAllPanesFactory m_Others;
    // m_Factory is built from m_Others, so m_Others must stay declared before it: members are
    // constructed in the order of their declaration and destroyed in reverse.
    CToolboxPanesFactory m_Factory{m_Others};
    CDocumentManager* m_pDocuments = nullptr;
};

TEST_F(AssetUseInProgram, AReferenceWindowSentOpensAgainWithItsPicture)
{
    CPV3ReferenceManager* manager = CPV3ReferenceManager::Current();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->CreateFromImage(new CImage(200, 100), m_pDocuments->ActiveDocument()), kErrNone);
    gCMemFile sent;
    ASSERT_EQ(manager->References().front()->SaveData(sent), kErrNone);
    // The window is removed once it has been saved, so the list starts empty and a window found in
    // it later must have come from the bytes.
    ASSERT_EQ(manager->RemoveReferenceImage(nullptr), kErrNone);
    for (const SDamage& damage : kDamages) {
        gCMemFile bytes;
        Damaged(sent, damage, bytes);
        EXPECT_NE(Use::Use(CCollabAsset::kReference, bytes, gCFRef(), 0), kErrNone) << damage.what;
        EXPECT_TRUE(manager->References().empty()) << damage.what;
    }
    // A window of another kind is passed over.
    gCMemFile other;
    // The copy is whole but for its first four bytes, the tag, which are overwritten with another
    // one. Unlike damage this is no error: the call answers kErrNone and opens nothing.
    ASSERT_EQ(other.WriteBlock(sent.Data(), sent.Length()), kErrNone);
    ASSERT_EQ(other.SetFilePos(0), kErrNone);
    ASSERT_EQ(other.WriteUint32(CRefBlock::kTagScrapHeader), kErrNone);
    ASSERT_EQ(other.Rewind(), kErrNone);
    EXPECT_EQ(Use::Use(CCollabAsset::kReference, other, gCFRef(), 0), kErrNone);
    EXPECT_TRUE(manager->References().empty());

    ASSERT_EQ(sent.Rewind(), kErrNone);
    ASSERT_EQ(Use::Use(CCollabAsset::kReference, sent, gCFRef(), 0), kErrNone);
    ASSERT_EQ(manager->References().size(), 1u);
    const CImage* picture = manager->References().front()->SourceImage();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 200);
    EXPECT_EQ(picture->Height(), 100);
    EXPECT_EQ(manager->References().front()->Document(), m_pDocuments->ActiveDocument());
}

TEST_F(AssetUseInProgram, ATracingImageSentShowsWithItsSettingsButNeverItsSendersFileName)
{
    CTracingImageDef def;
    // These settings are what the checks at the end look for, and the path in the name is what
    // must not arrive. Width 40 likewise identifies the picture.
    def.m_nFitMode = CTracingImageDef::kFree;
    def.m_rOpacity = 0.7f;
    def.m_rScale = 2;
    def.m_csName.CopyString("/home/ada/secret/picture.png");
    def.m_pImage = std::make_unique<CImage>(40, 30);
    gCMemFile sent;
    // With 1 as the last argument the picture is written along with the settings. The stream made
    // further down with 0 has the settings alone and is refused.
    ASSERT_EQ(def.PersistTracingDef(&sent, 1), kErrNone);
    for (const SDamage& damage : kDamages) {
        gCMemFile bytes;
        Damaged(sent, damage, bytes);
        EXPECT_NE(Use::Use(CCollabAsset::kTracing, bytes, gCFRef(), 0), kErrNone) << damage.what;
        EXPECT_FALSE(Tracing().m_pImage) << damage.what;
    }
    // Settings without a picture are no tracing image.
    gCMemFile settings;
    ASSERT_EQ(def.PersistTracingDef(&settings, 0), kErrNone);
    ASSERT_EQ(settings.Rewind(), kErrNone);
    EXPECT_EQ(Use::Use(CCollabAsset::kTracing, settings, gCFRef(), 0), kErrInvalidFile);

    ASSERT_EQ(sent.Rewind(), kErrNone);
    ASSERT_EQ(Use::Use(CCollabAsset::kTracing, sent, gCFRef(), 0), kErrNone);
    const CTracingImageDef& used = Tracing();
    ASSERT_TRUE(used.m_pImage);
    EXPECT_EQ(used.m_pImage->Width(), 40);
    EXPECT_EQ(used.m_nFitMode, CTracingImageDef::kFree);
    EXPECT_FLOAT_EQ(used.m_rOpacity, 0.7f);
    EXPECT_FLOAT_EQ(used.m_rScale, 2.0f);
    EXPECT_EQ(used.m_fVisible, 1);
    EXPECT_EQ(used.m_csName.Utf8().find("secret"), std::string::npos);
}

// What goes out as an asset to a friend, caught on its way; all else goes on.
class SentAssets : public gCCmdTarget {
public:
    explicit SentAssets(gCCmdTarget* next) : m_pNext(next) {}
    // Takes the message only when it is being set; a request to get the same id goes on to the
    // next target, or gives kErrNone if there is none. The asset belongs to the sender, so its
    // values and bytes are copied here for the test to examine after the call.
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        if (id != int(0xFF001287) || !set)
            return m_pNext ? m_pNext->ProcessData(id, data, size, set) : int(kErrNone);
        const auto* asset = static_cast<const CCollabAsset*>(data);
        m_nKind = asset->m_nType;
        m_nContact = asset->m_nContactID;
        m_fPreview = asset->Preview() != nullptr;
        m_nCopied = m_Bytes.Copy(asset->m_cData);
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    gCCmdTarget* m_pNext;
    uint32_t m_nKind = 0;
    int32_t m_nContact = 0;
    bool m_fPreview = false;
    // Starts at -1, so a test that finds kErrNone here knows that an asset came by and that its
    // bytes were copied.
    int m_nCopied = -1;
    gCMemFile m_Bytes;
};

TEST_F(AssetUseInProgram, TheTracingImageGoesToAFriendWithoutThePathOfItsFile)
{
    CTracingImageDef def;
    def.m_rOpacity = 0.6f;
    def.m_pImage = std::make_unique<CImage>(40, 30);
    gCMemFile own;
    ASSERT_EQ(def.PersistTracingDef(&own, 1), kErrNone);
    ASSERT_EQ(own.Rewind(), kErrNone);
    ASSERT_EQ(Use::Use(CCollabAsset::kTracing, own, gCFRef(), 0), kErrNone);
    // The path is put straight into the painting's own definition, because a tracing image that
    // comes in through Use does not keep its sender's path. Without it the check for an empty name
    // would prove nothing.
    const_cast<CTracingImageDef&>(Tracing()).m_csName.CopyString("/home/ada/secret/picture.png");

    auto* tracing = static_cast<CTracingManager*>(m_pDocuments->ActiveDocument()->Canvas().TracingManager());
    SentAssets sent(gCCmdTarget::BackboneModule());
    gCCmdTarget::SetBackboneModule(&sent);
    const int rc = tracing->SendToChatContact(7);
    // The module is put back before the first assertion. A failing ASSERT leaves the function at
    // once, and the backbone would then point at the local sent after its end.
    gCCmdTarget::SetBackboneModule(sent.m_pNext);
    ASSERT_EQ(rc, kErrNone);
    ASSERT_EQ(sent.m_nCopied, kErrNone);
    EXPECT_EQ(sent.m_nKind, CCollabAsset::kTracing);
    EXPECT_EQ(sent.m_nContact, 7);
    EXPECT_TRUE(sent.m_fPreview);
    ASSERT_TRUE(Tracing().m_pImage) << "the painting keeps its tracing image";
    CTracingImageDef back;
    ASSERT_EQ(sent.m_Bytes.Rewind(), kErrNone);
    ASSERT_EQ(back.InitialiseFromStream(&sent.m_Bytes, 0), kErrNone);
    EXPECT_TRUE(back.m_csName.IsEmpty()) << back.m_csName.Utf8();
    EXPECT_FLOAT_EQ(back.m_rOpacity, 0.6f);
    // The bytes that went out are fed to the receiving side, which shows that taking out the name
    // leaves a tracing image a friend can still use.
    ASSERT_EQ(sent.m_Bytes.Rewind(), kErrNone);
    ASSERT_EQ(Use::Use(CCollabAsset::kTracing, sent.m_Bytes, gCFRef(), 0), kErrNone);
    EXPECT_EQ(Tracing().m_pImage->Width(), 40);
}

// A dot becomes a space, as in "bob@example org", and an empty name becomes "Unknown". For the
// names that contain separators the exact result is left open; only the rules checked for all the
// cases apply, so no category can lead to another folder.
TEST(AssetUseNames, AFriendsStickerCategoryIsOneFolderName)
{
    const struct {
        const char* name;
        const char* category; // null: any one folder name
    } cases[] = {{"ada@localhost", "ada@localhost"},
                 {"bob@example.org", "bob@example org"},
                 {"../../etc", nullptr},
                 {"a:b\\c/d", nullptr},
                 {"", "Unknown"}};
    for (const auto& c : cases) {
        gCString name;
        name.CopyString(c.name);
        const std::string category = Use::StickerCategoryName(name).Utf8();
        if (c.category) {
            EXPECT_EQ(category, c.category) << c.name;
        }
        EXPECT_FALSE(category.empty()) << c.name;
        EXPECT_EQ(category.find_first_of("/\\:."), std::string::npos) << c.name << " gave " << category;
    }
}

// A resource a friend sends (a gradient) waits among the chat's received
// files, shown with the shared resource picture; only when the user takes
// it does its kind's user file it, with the bytes and the friend.
class ResourceFromAFriend : public CollabPaneTest {
protected:
    // Stands in for the code that files a gradient. SetUser takes a plain function, so it is
    // static and leaves what it was given in static members for the test. The string is sized
    // first because ReadBlock writes straight into it.
    static int Filed(gCStream& bytes, const gCFRef&, int32_t friendID)
    {
        s_nFriend = friendID;
        s_sBytes.assign(size_t(bytes.Length()), '\0');
        return bytes.ReadBlock(s_sBytes.data(), bytes.Length());
    }
    void TearDown() override
    {
        // The registration is static and would stay in force for later tests, so it is cleared
        // here, whether Filed or the collections' own user was set.
        CCollabAsset::SetUser(CCollabAsset::kGradient, nullptr);
        CollabPaneTest::TearDown();
    }
    static inline int32_t s_nFriend = 0;
    static inline std::string s_sBytes;
    ScratchFolder m_Folder;
};

TEST_F(ResourceFromAFriend, WaitsInTheChatAndIsFiledOnlyWhenTaken)
{
    CCollabContact* bob = Friend("bob@localhost");
    ASSERT_TRUE(bob);
    const std::string path = m_Folder / "incoming";
    std::ofstream(path, std::ios::binary) << "gradient bytes";
    CCollabAsset::SetUser(CCollabAsset::kGradient, &Filed);
    ASSERT_EQ(ReceiveAccepted(*m_pManager, bob, CCollabAsset::kGradient, path), kErrNone);
    ASSERT_EQ(bob->m_aHistory.size(), 1u) << "a resource is an asset of the chat";
    CCollabAsset* asset = bob->m_aHistory.back().m_pAsset.get();
    ASSERT_TRUE(asset);
    EXPECT_TRUE(asset->Preview()) << "shown with the resource picture";
    EXPECT_EQ(s_nFriend, 0) << "nothing is filed as it arrives";
    const std::filesystem::path kept = asset->m_cFile.Reference().Utf8();
    // The file lies two levels below "Received", with one folder between them, so the kept path is
    // checked from its grandparent.
    EXPECT_EQ(kept.parent_path().parent_path().filename(), "Received");

    // Taking the asset is what calls the registered user. Filed then sees the contact's own ID,
    // where it was still 0 after the file arrived.
    ASSERT_EQ(m_pManager->AddAssetToDocument(*asset), kErrNone);
    EXPECT_EQ(s_nFriend, bob->m_nID);
    EXPECT_EQ(s_sBytes, "gradient bytes");
    EXPECT_TRUE(std::filesystem::exists(kept)) << "the chat keeps its copy";
}

// A friend's sticker sheet joins the library in a category named after the
// friend, made for it; a file that is no sheet is refused and copies nothing.
TEST(AssetUseStickers, AFriendsSheetJoinsTheLibraryUnderTheFriendsName)
{
    gCImageCodec::Install(&gCImageIO::Codec());
    ScratchFolder library, received;
    CStickerManager manager;
    CStickerCollection::InstallLayer();
    manager.SetFolders(library / "installed", library.Path());
    CStickerSheet sheet;
    ASSERT_EQ(sheet.CreateSheetFromImage(new CImage(16, 16)), kErrNone);
    gCMemFile bytes;
    ASSERT_EQ(sheet.SaveData(bytes, 1), kErrNone);
    std::ofstream(received / "Squares.stk", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.Data()), std::streamsize(bytes.Length()));
    std::ofstream(received / "notes.stk") << "not a sheet";
    gCString ada;
    ada.CopyString("ada@localhost");
    gCString path;
    path.CopyStringUtf8(received / "notes.stk");
    // The name ends in .stk like a real sheet, so the refusal has to come from the contents. The
    // next check makes sure that the file was not copied before it was looked at.
    EXPECT_NE(Use::UseStickerSheet(gCFRef(path), ada), kErrNone);
    EXPECT_FALSE(std::filesystem::exists(library / "ada@localhost/notes.stk"));
    path.CopyStringUtf8(received / "Squares.stk");
    ASSERT_EQ(Use::UseStickerSheet(gCFRef(path), ada), kErrNone);
    EXPECT_TRUE(std::filesystem::exists(library / "ada@localhost/Squares.stk"));
    // The sheet is looked up by the ID it had before it was saved, so the ID must survive both the
    // saved bytes and the copy into the library.
    EXPECT_NE(manager.StickerSheetFromID(sheet.ID()), nullptr) << "the library holds the friend's sheet";
}

// The same with the collections' own filing and the manager's own record of
// the friend: the gradient lands among the files received from bob, in the
// gradients' folder, and a second one never replaces the first.
TEST_F(ResourceFromAFriend, IsFiledAmongTheFriendsFilesNeverOverOne)
{
    CCollabContact* bob = Friend("bob@localhost");
    ASSERT_TRUE(bob);
    // Registers the collections' own user for the gradient in place of Filed, so this test goes
    // through the real filing.
    CPV3ResourceCollection::InstallLayer();
    const std::string source = m_Folder / "Sunset.pvgr";
    std::ofstream(source, std::ios::binary) << "gradient bytes";
    gCString sourcePath;
    sourcePath.CopyStringUtf8(source);
    const gCFRef sourceFile(sourcePath);
    gCMemFile stream;
    ASSERT_EQ(CPV3ResourceCollection::WriteResourceObjectToAssetStream(0x67726164, &sourceFile, &stream, -1), kErrNone);
    const std::string path = m_Folder / "incoming";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(stream.Data()), std::streamsize(stream.Length()));
    ASSERT_EQ(ReceiveAccepted(*m_pManager, bob, CCollabAsset::kGradient, path), kErrNone);
    ASSERT_EQ(bob->m_aHistory.size(), 1u);
    CCollabAsset* asset = bob->m_aHistory.back().m_pAsset.get();
    ASSERT_TRUE(asset);
    // The same asset is taken twice on purpose. Both calls must succeed, and the second has to
    // find a free name, since the folder is expected to hold two files with the same contents.
    ASSERT_EQ(m_pManager->AddAssetToDocument(*asset), kErrNone);
    ASSERT_EQ(m_pManager->AddAssetToDocument(*asset), kErrNone);
    CCollabContactQuery query{bob->m_nID, nullptr};
    ASSERT_EQ(gCCmdTarget::GetBackboneData(int(kDataContactByID), &query, sizeof query), kErrNone);
    ASSERT_EQ(query.pContact, bob);
    const std::filesystem::path gradients =
        std::filesystem::path(bob->m_cReceivedFiles.Reference().Utf8()) / "Gradients";
    std::vector<std::string> filed;
    // With an error code the iterator does not throw if the folder is missing. The list then stays
    // empty, and the size check reports the folder it looked in.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(gradients, error))
        filed.push_back(entry.path().filename().string());
    ASSERT_EQ(filed.size(), 2u) << "under " << gradients;
    for (const std::string& name : filed) {
        std::ifstream in(gradients / name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "gradient bytes") << name;
    }
}

} // namespace
