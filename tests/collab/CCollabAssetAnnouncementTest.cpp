// Announcements of a friend's assets ("ASpv"): their bytes written and read
// back, what a reader refuses, the preview's size and colours, and the
// preview joining the asset its file brings.
#include "app/CCollabAsset.h"
#include "collab/CCollabAssetAnnouncement.h"
#include "collab/CollabFixture.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include <filesystem>
#include <fstream>
#include <tuple>

namespace {

namespace fs = std::filesystem;
using Announcement = CCollabAssetAnnouncement;

// A valid announcement of a 40 by 40 selection with a square grey preview. aPixels must hold one
// byte for each pixel here, so a test that changes nBytesPerPixel has to replace the pixels as
// well, as the colour case does with 32 bytes for 4 by 4.
Announcement Grey(int32_t side)
{
    Announcement grey;
    grey.nTransferID = 9;
    grey.nKind = CCollabAsset::kSelection;
    grey.nWidth = grey.nHeight = 40;
    grey.sName = S(u"Mask ✓");
    grey.nPreviewWidth = grey.nPreviewHeight = side;
    grey.nBytesPerPixel = 1;
    grey.aPixels.assign(size_t(side * side), 0x80);
    return grey;
}

} // namespace

TEST(CCollabAssetAnnouncementTest, FieldsNameAndPreviewReadBackAsWritten)
{
    const std::vector<uint8_t> bytes = Grey(4).Write();
    // 16 bytes of fields, the name's length and 6 units, three size bytes
    // and 16 grey levels.
    ASSERT_EQ(bytes.size(), 16u + 1 + 12 + 3 + 16);
    Announcement read;
    ASSERT_EQ(Announcement::Read(bytes.data(), bytes.size(), read), kErrNone);
    EXPECT_EQ(read.nTransferID, 9u);
    EXPECT_EQ(read.nKind, CCollabAsset::kSelection);
    EXPECT_EQ(read.nWidth, 40);
    EXPECT_EQ(read.sName.Utf8(), "Mask ✓");
    EXPECT_EQ(read.aPixels.size(), 16u);
    const std::unique_ptr<CImage> preview = read.PreviewImage();
    ASSERT_TRUE(preview);
    // Row 3, column 3 is the last of the 16 pixels. Its one level 0x80 is spread to red, green and
    // blue with full alpha.
    EXPECT_EQ(CImNav(preview.get()).Row(3)[3].m_nValue, 0xFF808080u);

    // A colour preview of 4 by 4 carries 32 bytes.
    Announcement colour = Grey(4);
    colour.nBytesPerPixel = 2;
    colour.aPixels.assign(32, 0);
    // The low byte comes first, so 0x00 then 0xF8 is the 5-6-5 value 0xF800. Its red of 31 is
    // shifted up three bits to 0xF8; the low bits stay zero, so full red does not come back as
    // 0xFF.
    colour.aPixels[0] = 0x00, colour.aPixels[1] = 0xF8;
    const std::vector<uint8_t> colourBytes = colour.Write();
    EXPECT_EQ(colourBytes.size(), bytes.size() + 16);
    ASSERT_EQ(Announcement::Read(colourBytes.data(), colourBytes.size(), read), kErrNone);
    EXPECT_EQ(CImNav(read.PreviewImage().get()).Row(0)[0].m_nValue, 0xFFF80000u) << "red widened into the top bits";

    // No name and no preview: the fields alone.
    Announcement bare;
    // A default announcement still writes the name's length as a zero byte, hence 16 + 1 = 17, and
    // leaves out the preview size bytes. It is read into the object that just held the colour
    // preview, so Read must also clear what an earlier read left.
    const std::vector<uint8_t> bareBytes = bare.Write();
    ASSERT_EQ(bareBytes.size(), 17u);
    ASSERT_EQ(Announcement::Read(bareBytes.data(), bareBytes.size(), read), kErrNone);
    EXPECT_TRUE(read.sName.IsEmpty());
    EXPECT_EQ(read.nBytesPerPixel, 0);
    EXPECT_FALSE(read.PreviewImage());
}

TEST(CCollabAssetAnnouncementTest, ShortLongAndOutOfRangeAnnouncementsAreRefused)
{
    const std::vector<uint8_t> good = Grey(4).Write();
    // Offset 29 is where the three preview size bytes begin: 16 of fields, 1 for the name's
    // length, 12 for the name. The width is at 29, the height at 30 and the bytes per pixel at 31.
    const size_t sizes = 16 + 1 + 12;
    struct SCase {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The cuts fall inside different parts: 10 of the 16 field bytes, 3 of the name's 12 bytes (20
    // - 17), one pixel short, and two of the three size bytes. The fourth case is still good here
    // and gets its extra byte below.
    std::vector<SCase> cases{{"fields cut short", {good.begin(), good.begin() + 10}},
                             {"name cut short", {good.begin(), good.begin() + 20}},
                             {"pixels cut short", {good.begin(), good.end() - 1}},
                             {"a byte after the pixels", good},
                             {"preview sizes cut short", {good.begin(), good.begin() + sizes + 2}}};
    cases[3].bytes.push_back(0);
    for (auto [at, value, what] : {std::tuple{sizes, 3, "a side of 3"}, std::tuple{sizes + 1, 101, "a side of 101"},
                                   std::tuple{sizes + 2, 3, "3 bytes a pixel"}}) {
        std::vector<uint8_t> bad = good;
        bad[at] = uint8_t(value);
        cases.push_back({what, bad});
    }
    for (const SCase& each : cases) {
        Announcement read;
        EXPECT_EQ(Announcement::Read(each.bytes.data(), each.bytes.size(), read), kErrInvalidFile) << each.what;
    }
    Announcement read;
    EXPECT_EQ(Announcement::Read(nullptr, 0, read), kErrInvalidFile);
}

TEST(CCollabAssetAnnouncementTest, ThePreviewHoldsAboutAThousandPixelsLaidOverWhite)
{
    struct SCase {
        int32_t width, height, w, h;
    };
    // 64 by 16 is 1024 pixels and stays as it is. 4000 by 3000 scaled to that area is about 36.95
    // by 27.71, which rounds to 37 by 28. 1000 by 10 would become 320 by 3.2, so its sides are
    // held to 100 and 4.
    for (const SCase& size : {SCase{64, 16, 64, 16}, SCase{32, 32, 32, 32}, SCase{1, 1, 32, 32},
                              SCase{1000, 10, 100, 4}, SCase{4000, 3000, 37, 28}}) {
        int32_t w = 0, h = 0;
        Announcement::PreviewSize(size.width, size.height, w, h);
        EXPECT_EQ(w, size.w) << size.width << " by " << size.height;
        EXPECT_EQ(h, size.h) << size.width << " by " << size.height;
    }
    // White fills what the alpha leaves: black at alpha 128 gets 255 - 128 = 127, and a white
    // channel stays at 255 without running over.
    EXPECT_EQ(Announcement::OverWhite(0, 0), 255);
    EXPECT_EQ(Announcement::OverWhite(10, 255), 10);
    EXPECT_EQ(Announcement::OverWhite(255, 7), 255);
    EXPECT_EQ(Announcement::OverWhite(0, 128), 127);
    EXPECT_EQ(Announcement::ToRGB565(0xFFFF0000), 0xF800);
    EXPECT_EQ(Announcement::ToRGB565(0xFF00FF00), 0x07E0);
    EXPECT_EQ(Announcement::FromRGB565(0x001F), 0xFF0000F8u);

    CImage half;
    ASSERT_EQ(half.Create(64, 16), kErrNone);
    CImNav nav(&half);
    // Alpha 128 over white brings each channel to 127, so a stored pixel is 0x7BEF: red 15, green
    // 31, blue 15.
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 64; ++x)
            nav.Row(y)[x] = CPixel(0x80000000);
    Announcement picture;
    ASSERT_EQ(picture.SetColourPreview(half), kErrNone);
    EXPECT_EQ(picture.nPreviewWidth, 64);
    EXPECT_EQ(picture.nBytesPerPixel, 2);
    ASSERT_EQ(picture.aPixels.size(), 64u * 16 * 2);
    // Half-transparent black over white is mid grey.
    EXPECT_EQ(picture.aPixels[0] | picture.aPixels[1] << 8, Announcement::ToRGB565(0xFF7F7F7F));
}

class CCollabAnnouncedAssetTest : public CollabTest {
protected:
    // Writes the bytes to a file in the fixture's home folder and returns its path. The stream is
    // a temporary that closes at the end of its statement, so the file is complete before the
    // manager reads it.
    std::string Incoming(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        fs::create_directories(m_Home.Data());
        const std::string path = m_Home.Data() + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
        return path;
    }
    CCollabManager m_Manager;
};

TEST_F(CCollabAnnouncedAssetTest, AnAnnouncedPreviewJoinsItsAssetWhicheverComesFirst)
{
    m_Manager.AddBuddyToList("bob@example.org", 8, 0);
    CCollabContact* bob = m_Manager.ContactByAddress("bob@example.org");
    ASSERT_TRUE(bob);
    // The announcement first: its preview waits for the file of transfer 9.
    const std::string first = Incoming("announced", Grey(8).Write());
    ASSERT_EQ(m_Manager.ReceivedAnnouncement(bob, first), kErrNone);
    EXPECT_FALSE(fs::exists(first));
    // Grey numbers its transfer 9, and the same number here brings file and announcement together.
    // The history then has one entry, so the announcement adds none of its own.
    ASSERT_EQ(ReceiveAccepted(m_Manager, bob, CCollabAsset::kSelection, Incoming("mask", {1, 2, 3}), 9), kErrNone);
    ASSERT_EQ(bob->m_aHistory.size(), 1u);
    const CCollabAsset* mask = bob->m_aHistory.back().m_pAsset.get();
    ASSERT_TRUE(mask && mask->Preview());
    EXPECT_EQ(mask->Preview()->Width(), 8);
    EXPECT_EQ(mask->m_sName.Utf8(), "Mask ✓") << "filed under the friend's name for it";
    EXPECT_EQ(fs::path(mask->m_cFile.Reference().Utf8()).filename(), "Mask ✓");

    // A name that would lead out of the friend's folder is one plain name in it.
    Announcement hostile = Grey(4);
    hostile.nTransferID = 11;
    hostile.sName = S(u"../../escape");
    ASSERT_EQ(m_Manager.ReceivedAnnouncement(bob, Incoming("hostile", hostile.Write())), kErrNone);
    ASSERT_EQ(ReceiveAccepted(m_Manager, bob, CCollabAsset::kSelection, Incoming("mask2", {1}), 11), kErrNone);
    const fs::path filed(bob->m_aHistory.back().m_pAsset->m_cFile.Reference().Utf8());
    EXPECT_EQ(filed.parent_path(), fs::path(mask->m_cFile.Reference().Utf8()).parent_path());
    EXPECT_EQ(filed.filename().string().find('/'), std::string::npos);

    // The file first: the announcement's preview joins it.
    ASSERT_EQ(m_Manager.ReceivedAssetFile(bob, CCollabAsset::kGeneral, Incoming("notes", {4, 5}), 10), kErrNone);
    // A side of 6 tells this preview from the 8 and 4 used above. The announcement says selection
    // while the file came as kGeneral; the transfer number 10 links them.
    Announcement later = Grey(6);
    later.nTransferID = 10;
    ASSERT_EQ(m_Manager.ReceivedAnnouncement(bob, Incoming("late", later.Write())), kErrNone);
    ASSERT_EQ(AnswerOffer(m_Manager, bob, 10, 1), kErrNone);
    const CCollabAsset* notes = bob->m_aHistory.back().m_pAsset.get();
    ASSERT_TRUE(notes && notes->Preview());
    EXPECT_EQ(notes->Preview()->Width(), 6);

    // Bytes that are no announcement are logged and go.
    const std::string bad = Incoming("bad", {1, 2, 3});
    ASSERT_EQ(m_Manager.ReceivedAnnouncement(bob, bad), kErrNone);
    EXPECT_FALSE(fs::exists(bad));
    EXPECT_TRUE(Logged(m_Manager, "An asset announcement could not be read from bob@example.org"));
}
