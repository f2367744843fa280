// Chat entries as one line of text, written and read back; assets found in
// the history; and the asset files beside the chat with their previews.
#include "app/CCollabAsset.h"
#include "base/gCFRef.h"
#include "base/gCMemFile.h"
#include "collab/CCollabChatFiles.h"
#include "collab/CCollabContactList.h"
#include "collab/CCollabPicture.h"
#include "collab/CollabFixture.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Entry = CCollabContact::CChatEntry;

// Makes an asset with neither file nor picture: the preview size is only a pair of numbers, which
// is all that a log line needs.
std::unique_ptr<CCollabAsset> Asset(uint32_t kind, int32_t width, int32_t height, const char16_t* name)
{
    auto asset = std::make_unique<CCollabAsset>();
    asset->m_nType = kind;
    asset->m_nPreviewWidth = width;
    asset->m_nPreviewHeight = height;
    asset->m_sName = S(name);
    return asset;
}

std::unique_ptr<CImage> Filled(int32_t width, int32_t height, uint32_t colour)
{
    auto image = std::make_unique<CImage>();
    // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(image->Create(width, height), kErrNone);
    CImNav nav(image.get());
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            nav.Row(y)[x] = CPixel(colour);
    return image;
}

uint32_t PixelAt(CImage& image, int32_t x, int32_t y)
{
    CImNav nav(&image);
    return nav.Row(y)[x].m_nValue;
}

// m_Bob is a plain contact that is in no list. His address matters to the file test, as it names
// his folder under the contacts' root.
class CCollabChatEntryTest : public CollabTest {
protected:
    void SetUp() override
    {
        CollabTest::SetUp();
        m_Bob.m_sAddress = "bob@example.org";
        m_Bob.m_sName = S(u"bob");
    }
    CCollabContact m_Bob;
};

} // namespace

// A line is time, outgoing, type, reserved and text, parted by bars. 1700000000 is 0x6553F100 and
// is written with one more zero after the 0x. Bars inside the text are not escaped, which works
// because the text comes last.
TEST_F(CCollabChatEntryTest, LinesAreWrittenAsTheLogHasThem)
{
    Entry text(1700000000, S(u"hi"), 0, Entry::kText);
    EXPECT_EQ(text.CreateLogEntry().Utf8(), "0x06553F100|0|0|0|hi");
    Entry zero(0, S(u"a|b"), 1, Entry::kError);
    EXPECT_EQ(zero.CreateLogEntry().Utf8(), "0x0|1|2|0|a|b");
    Entry asset(1700000000, S(u"Sunset"), 1, Entry::kAsset);
    asset.SetChatAsset(Asset(0x67726164, 120, 80, u"Sunset"));
    EXPECT_EQ(asset.CreateLogEntry().Utf8(), "0x06553F100|1|1|0|grad|120, 80|Sunset");
    // The kind is written as its four bytes from the top: 0x41, 0x42, then a zero, so "AB" is
    // written and the last byte is lost. The text stays "Sunset", since it comes from the entry
    // and not from the asset's name "x".
    asset.SetChatAsset(Asset(0x41420043, 1, 2, u"x"));
    EXPECT_EQ(asset.CreateLogEntry().Utf8(), "0x06553F100|1|1|0|AB|1, 2|Sunset") << "a zero byte ends the kind";
    asset.SetChatAsset(nullptr);
    EXPECT_EQ(asset.CreateLogEntry().Utf8(), "0x06553F100|1|1|0|||Sunset")
        << "an asset entry without its asset keeps empty asset fields";

    gCMemFile stream;
    ASSERT_EQ(text.WriteLogEntry(stream), kErrNone);
    const std::string written(reinterpret_cast<const char*>(stream.Data()), size_t(stream.Length()));
    std::string units;
    // The stream holds 16-bit units with the low byte first, so each of these ASCII characters is
    // followed by a zero byte.
    for (char c : std::string("0x06553F100|0|0|0|hi"))
        units += std::string{c, '\0'};
    EXPECT_EQ(written.substr(0, units.size()), units) << "no mark before the line";
    EXPECT_EQ(written.find(std::string("\r\0\n\0", 4)), std::string::npos) << "no line end";
}

TEST_F(CCollabChatEntryTest, LinesReadBackOrFailAsBadParameters)
{
    // The time may also be decimal. An outgoing of 2 and a reserved of -1 both read as 0, a kind
    // shorter than four letters reads as kind 0, and bars after the last field stay in the text. A
    // line that fails still leaves the fields read before the fault: "0x01|1|0" sets time 1 and
    // outgoing 1.
    const struct {
        const char16_t* line;
        int code;
        int64_t time;
        int32_t outgoing, type, reserved;
        const char* text;
        uint32_t kind;
    } cases[] = {
        {u"0x06553F100|0|0|0|hi", kErrNone, 1700000000, 0, 0, 0, "hi", 0},
        {u"0x06553F100|1|0|1|a|b|c", kErrNone, 1700000000, 1, 0, 1, "a|b|c", 0},
        {u"1700000000|2|2|-1|", kErrNone, 1700000000, 0, 2, 0, "", 0},
        {u"0x06553F100|1|1|0|grad|120, 80|Sunset|2", kErrNone, 1700000000, 1, 1, 0, "Sunset|2", 0x67726164},
        {u"0x06553F100|1|1|0|AB|1, 2|x", kErrNone, 1700000000, 1, 1, 0, "x", 0},
        {u"|0|0|0|x", kErrBadParam, 0, 0, 0, 0, "", 0},
        {u"abc", kErrBadParam, 0, 0, 0, 0, "", 0},
        {u"", kErrBadParam, 0, 0, 0, 0, "", 0},
        {u"0x01|1|0", kErrBadParam, 1, 1, 0, 0, "", 0},
        {u"0x06553F100|1|1|0|Sunset", kErrBadParam, 1700000000, 1, 1, 0, "", 0},
    };
    for (const auto& each : cases) {
        Entry entry(0, gCString(), 0, 0);
        EXPECT_EQ(entry.ParseLogEntry(S(each.line)), each.code) << S(each.line).Utf8();
        EXPECT_EQ(entry.m_nTime, each.time) << S(each.line).Utf8();
        EXPECT_EQ(entry.m_fOutgoing, each.outgoing) << S(each.line).Utf8();
        if (each.code != kErrNone)
            continue;
        EXPECT_EQ(entry.m_nType, each.type) << S(each.line).Utf8();
        EXPECT_EQ(entry.m_fReserved, each.reserved) << S(each.line).Utf8();
        EXPECT_EQ(entry.m_sText.Utf8(), each.text) << S(each.line).Utf8();
        // A missing asset counts as 1, a kind that none of the cases has, so an asset entry that
        // lost its asset cannot match the expected 0 by accident.
        if (each.type == Entry::kAsset)
            EXPECT_EQ(entry.m_pAsset ? entry.m_pAsset->m_nType : 1u, each.kind) << S(each.line).Utf8();
    }
    Entry sized(0, gCString(), 0, 0);
    ASSERT_EQ(sized.ParseLogEntry(S(u"0x0|0|1|0|grad|120, 80|a")), kErrNone);
    ASSERT_TRUE(sized.m_pAsset);
    EXPECT_EQ(sized.m_pAsset->m_nPreviewWidth, 120);
    EXPECT_EQ(sized.m_pAsset->m_nPreviewHeight, 80);
    // The line has outgoing 0, so the asset is marked as received.
    EXPECT_EQ(sized.m_pAsset->m_fReceived, 1);
    Entry gone(0, gCString(), 0, 0);
    ASSERT_EQ(gone.ParseLogEntry(S(u"0x0|1|1|0|||Sunset")), kErrNone);
    EXPECT_FALSE(gone.m_pAsset) << "the asset-less form reads back as itself";
    EXPECT_EQ(gone.m_sText.Utf8(), "Sunset");
}

TEST_F(CCollabChatEntryTest, AssetsAreFoundNewestFirstAndDeletedOutOfTheirEntry)
{
    std::unique_ptr<CCollabAsset> first = Asset(CCollabAsset::kColour, 0, 0, u"a");
    std::unique_ptr<CCollabAsset> second = Asset(CCollabAsset::kColour, 0, 0, u"b");
    // Both assets carry the same transfer number, so finding number 7 shows which end of the
    // history is searched first.
    first->m_nTransferID = second->m_nTransferID = 7;
    CCollabAsset* newer = second.get();
    m_Bob.m_aHistory.emplace_back(1, S(u"a"), 1, Entry::kAsset);
    m_Bob.m_aHistory.back().SetChatAsset(std::move(first));
    m_Bob.m_aHistory.emplace_back(2, S(u"b"), 1, Entry::kAsset);
    m_Bob.m_aHistory.back().SetChatAsset(std::move(second));
    EXPECT_EQ(m_Bob.FindChatFileID(7), newer);
    EXPECT_EQ(m_Bob.FindChatAssetID(uint32_t(newer->m_nAssetID)), newer);
    EXPECT_EQ(m_Bob.FindChatFileID(8), nullptr);
    // Deleting empties the entry but leaves it in the history as an asset entry. newer must not be
    // used after this, and the search for 7 goes on to the older asset.
    EXPECT_EQ(m_Bob.DeleteAsset(newer), kErrNone);
    EXPECT_EQ(m_Bob.m_aHistory.back().m_nType, Entry::kAsset);
    EXPECT_FALSE(m_Bob.m_aHistory.back().m_pAsset);
    EXPECT_EQ(m_Bob.FindChatFileID(7), m_Bob.m_aHistory.front().m_pAsset.get());
}

TEST_F(CCollabChatEntryTest, AssetFilesStayInTheirFolderAndReadBackWithTheirPreview)
{
    std::unique_ptr<CCollabAsset> asset = Asset(CCollabAsset::kDocumentPreview, 16, 8, u"../../evil/name.jpg");
    ASSERT_EQ(asset->m_cData.WriteBlock("JPEGDATA", 8), kErrNone);
    std::unique_ptr<CImage> preview = Filled(16, 8, 0xFF3366CC);
    gCFRef file;
    // The folder is made up of the contact's address, the direction and the four letters of the
    // kind. The name tries to climb out of it, and the stored file must still lie directly in that
    // folder.
    ASSERT_EQ(CCollabChatFiles::CopyAssetToContactHistory(m_Bob, *asset, preview.get(), file), kErrNone);
    const fs::path stored(file.Reference().Utf8());
    gCFolderRef root;
    ASSERT_EQ(CCollabContactList::GetContactRootFolderRef(root), kErrNone);
    const fs::path folder = fs::path(root.Reference().Utf8()) / "bob@example.org" / "Files" / "Sent" / "docp";
    EXPECT_EQ(stored.parent_path(), folder) << stored;
    EXPECT_EQ(fs::file_size(stored), 8u);
    EXPECT_TRUE(fs::exists(CCollabChatFiles::ThumbnailPath(file).Utf8()));

    gCFRef again;
    ASSERT_EQ(CCollabChatFiles::CopyAssetToContactHistory(m_Bob, *asset, nullptr, again), kErrNone);
    EXPECT_NE(again.Reference().Utf8(), file.Reference().Utf8()) << "a second copy takes a new name";

    // The log line carries only the stored file's name, not its path. Reading it back has to find
    // the file again from the contact, the direction, the kind and that text, so outgoing 1 must
    // agree with the "Sent" folder above.
    Entry entry(1700000000, S(stored.filename().u16string().c_str()), 1, Entry::kAsset);
    entry.SetChatAsset(Asset(CCollabAsset::kDocumentPreview, 16, 8, u"x"));
    Entry back(0, gCString(), 0, 0);
    ASSERT_EQ(CCollabChatFiles::ParseLogEntry(m_Bob, back, entry.CreateLogEntry()), kErrNone);
    ASSERT_TRUE(back.m_pAsset);
    EXPECT_EQ(fs::path(back.m_pAsset->m_cFile.Reference().Utf8()), stored);
    ASSERT_TRUE(back.m_pAsset->Preview()) << "the preview beside the file comes back";
    EXPECT_EQ(back.m_pAsset->Preview()->Width(), 16);
    EXPECT_EQ(back.m_pAsset->m_sName.Utf8(), stored.filename().string());

    std::unique_ptr<CCollabAsset> nothing = Asset(CCollabAsset::kTool, 0, 0, u"tool");
    gCFRef none;
    // This asset has no bytes in m_cData and no file, so there is nothing to copy, and a preview
    // alone does not make up for that.
    EXPECT_EQ(CCollabChatFiles::CopyAssetToContactHistory(m_Bob, *nothing, preview.get(), none), kErrBadParam);
    for (const char16_t* name : {u"..", u"a/b", u"\u0001x", u""})
        EXPECT_EQ(CCollabChatFiles::SafeFileName(S(name)).Utf8().find_first_of("/\x01"), std::string::npos);
    EXPECT_EQ(CCollabChatFiles::SafeFileName(S(u"..")).Utf8(), "Asset");
}

TEST_F(CCollabChatEntryTest, PicturesAreFittedOverWhiteAndNeverEnlarged)
{
    // The smaller of the two ratios decides: 4000 by 1000 in 1280 by 1024 is scaled by 0.32 to
    // 1280 by 320. A picture that already fits, such as 30 by 20, keeps its size.
    const struct {
        int32_t width, height, boxWidth, boxHeight, fittedWidth, fittedHeight;
    } cases[] = {
        {4000, 1000, 1280, 1024, 1280, 320}, {600, 400, 1280, 1024, 600, 400}, {120, 60, 60, 60, 60, 30},
        {30, 20, 60, 60, 30, 20},
    };
    for (const auto& each : cases) {
        std::unique_ptr<CImage> picture = Filled(each.width, each.height, 0x00000000);
        std::unique_ptr<CImage> fitted = CCollabPicture::Fitted(*picture, each.boxWidth, each.boxHeight);
        ASSERT_TRUE(fitted) << each.width;
        EXPECT_EQ(fitted->Width(), each.fittedWidth) << each.width;
        EXPECT_EQ(fitted->Height(), each.fittedHeight) << each.width;
        EXPECT_EQ(PixelAt(*fitted, 0, 0), 0xFFFFFFFFu) << "a clear picture shows white";
    }
    std::unique_ptr<CImage> small = Filled(30, 20, 0xFF000000);
    std::unique_ptr<CImage> avatar = CCollabPicture::Avatar(*small);
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->Width(), 60);
    // The margins are (60 - 30) / 2 = 15 and (60 - 20) / 2 = 20, so the picture covers columns 15
    // to 44 and rows 20 to 39. The four points test its first and last pixel and the white
    // diagonally outside each.
    EXPECT_EQ(PixelAt(*avatar, 14, 19), 0xFFFFFFFFu);
    EXPECT_EQ(PixelAt(*avatar, 15, 20), 0xFF000000u) << "a small picture sits unscaled at the centre";
    EXPECT_EQ(PixelAt(*avatar, 44, 39), 0xFF000000u);
    EXPECT_EQ(PixelAt(*avatar, 45, 40), 0xFFFFFFFFu);
}
