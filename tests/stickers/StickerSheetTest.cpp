// Sticker images and sticker sheets: slots, the point tests, the sheet file
// with and without its header, and damaged input.
#include "StickerKit.h"
#include "app/CCollabAsset.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "stickers/CSticker.h"
#include "stickers/StickerRecords.h"
#include "support/TestStrings.h"
#include <algorithm>
#include <gtest/gtest.h>

using namespace stickerkit;
using PU = gCPersistencyUtils;

namespace {

class StickerSheet : public ::testing::Test {
protected:
    void SetUp() override { InstallCodec(); }
};

bool ZeroID(const CStickerSheet::SheetID& id)
{
    return std::all_of(id.begin(), id.end(), [](uint8_t b) { return b == 0; });
}

TEST_F(StickerSheet, SlotsTakeTheirDepthAndTheColourMapsSetTheSize)
{
    CSticker sticker;
    // The slot decides the depth, not the picture: slot 2 turns a colour picture into 8 bits, and
    // slot 0 below turns a grey one into 32.
    ASSERT_EQ(sticker.SetImage(2, Colour(10, 8, 0xFF102030u)), kErrNone);
    EXPECT_EQ(sticker.Image(2)->BitsPerPixel(), 8);
    ASSERT_EQ(sticker.SetImage(0, Grey(40, 30, 9)), kErrNone);
    EXPECT_EQ(sticker.Image(0)->BitsPerPixel(), 32);
    // With slot 4 still empty, slot 0 gives the size. Once slot 4 is filled it takes over, and
    // setting slot 0 again does not change the size back.
    EXPECT_EQ(sticker.Size(), (gCPoint{40, 30}));
    ASSERT_EQ(sticker.SetImage(4, Colour(100, 80, 0xFF000000u)), kErrNone);
    EXPECT_EQ(sticker.Size(), (gCPoint{100, 80}));
    ASSERT_EQ(sticker.SetImage(0, Colour(40, 30, 0xFF000000u)), kErrNone);
    EXPECT_EQ(sticker.Size(), (gCPoint{100, 80})) << "slot 4 sizes the sticker";
    // A refused picture stays with the caller, so a unique_ptr holds it here; accepted ones are
    // handed over as bare pointers.
    std::unique_ptr<CImage> kept(Colour(4, 4, 0u));
    EXPECT_EQ(sticker.SetImage(8, kept.get()), kErrBadParam);
    EXPECT_EQ(sticker.SetImage(1, nullptr), kErrBadParam);

    CSticker thin;
    ASSERT_EQ(thin.SetImage(4, Colour(1, 50, 0xFF000000u)), kErrNone);
    // The gloss map is large enough, but it does not count as a colour map, and the one in slot 4
    // is a single pixel wide.
    ASSERT_EQ(thin.SetImage(2, Grey(50, 50, 255)), kErrNone);
    EXPECT_EQ(thin.HasColourMap(), 0) << "a colour map needs 2 by 2 pixels";
}

TEST_F(StickerSheet, AlphaTestCountsColourAlphaFromTheThresholdAndGlossAboveIt)
{
    struct Case { uint32_t alpha; uint8_t gloss; int covered; };
    // With a threshold of 20, an alpha of 20 covers and 19 does not, while a gloss of 20 does not
    // yet cover and 21 does.
    for (const Case c : {Case{0, 21, 1}, Case{0, 20, 0}, Case{20, 0, 1}, Case{19, 0, 0}}) {
        CSticker sticker;
        ASSERT_EQ(sticker.SetImage(0, Colour(8, 8, c.alpha << 24)), kErrNone);
        // Slot 4 is fully transparent, so the alpha has to be found in slot 0: one colour map is
        // enough to cover the point.
        ASSERT_EQ(sticker.SetImage(4, Colour(8, 8, 0u)), kErrNone);
        // The gloss map is half the sticker's size, so the point (3, 5) has to be scaled to the
        // map before it is read.
        ASSERT_EQ(sticker.SetImage(2, Grey(4, 4, c.gloss)), kErrNone);
        EXPECT_EQ(sticker.AlphaTest(gCPoint{3, 5}, 20), c.covered) << c.alpha << " " << int(c.gloss);
        // The width is 8, so x = 8 is the first column outside. The threshold of 0 would accept
        // any pixel inside, so the 0 here can come only from the bounds.
        EXPECT_EQ(sticker.AlphaTest(gCPoint{8, 0}, 0), 0) << "outside the sticker";
    }
}

TEST_F(StickerSheet, AStickerRecordKeepsItsSlotsAndLimitsItsPosition)
{
    CSticker sticker;
    ASSERT_EQ(sticker.SetImage(0, Colour(6, 5, 0x80FF0000u)), kErrNone);
    ASSERT_EQ(sticker.SetImage(1, Grey(3, 3, 77)), kErrNone);
    ASSERT_EQ(sticker.SetImage(4, Colour(9, 7, 0xFF00FF00u)), kErrNone);
    gCMemFile record;
    ASSERT_EQ(sticker.SaveData(record), kErrNone);
    // An unknown child and a position out of range follow.
    gCMemFile extra;
    ASSERT_EQ(PU::WritePersistencyData(&extra, int(0xff003c4f), 5), kErrNone);
    ASSERT_EQ(PU::WritePersistencyData(&extra, int(CSticker::kTagPosition), gCRPoint{1.5f, -0.2f}), kErrNone);
    ASSERT_EQ(record.WriteBlock(extra.Data(), extra.Length()), kErrNone);
    // A record starts with a 4-byte tag and an 8-byte length that leaves out these 12 bytes. The
    // length is written again so that the two added children belong to the record; without this
    // the reader would stop before them.
    ASSERT_EQ(record.SetFilePos(4), kErrNone);
    ASSERT_EQ(record.WriteInt64(record.Length() - 12), kErrNone);
    ASSERT_EQ(record.Rewind(), kErrNone);

    CSticker read;
    ASSERT_EQ(read.LoadData(record, record.Length()), kErrNone);
    EXPECT_EQ(read.Image(0)->BitsPerPixel(), 32);
    EXPECT_EQ(read.Image(1)->BitsPerPixel(), 8);
    // (8, 6) is the last pixel of the 9 by 7 picture, so the whole map must have come back.
    EXPECT_EQ(At(*static_cast<CImage*>(read.Image(4)), 8, 6), 0xFF00FF00u);
    for (int slot : {2, 3, 5, 6, 7})
        EXPECT_EQ(read.Image(slot), nullptr) << slot;
    EXPECT_EQ(read.Size(), (gCPoint{9, 7}));
    // Each coordinate is limited to 0 to 1 by itself: 1.5 becomes 1 and -0.2 becomes 0. The
    // unknown child before it is skipped without an error.
    EXPECT_EQ(read.Position().x, 1.0f);
    EXPECT_EQ(read.Position().y, 0.0f);
}

TEST_F(StickerSheet, TheFileReadsBackWithAndWithoutItsHeader)
{
    auto sheet = Sheet({Colour(20, 10, 0xFFFF0000u), Colour(10, 10, 0xFF0000FFu)});
    sheet->SetTitle(S(u"Leaves"));
    // A sticker without a colour map is not written, nor its index.
    ASSERT_EQ(sheet->SetImage(3, CSticker::kBaseGloss, Grey(5, 5, 200)), kErrNone);
    ASSERT_TRUE(ZeroID(sheet->ID()));
    for (int fHeader : {1, 0}) {
        gCMemFile file;
        ASSERT_EQ(sheet->SaveData(file, fHeader), kErrNone);
        EXPECT_FALSE(ZeroID(sheet->ID())) << "a new identifier is made and kept";
        const CStickerSheet::SheetID id = sheet->ID();
        // No rewind comes between saving and this check, so it must not depend on the file's
        // position. Loading starts at the position and needs the rewind that follows.
        EXPECT_EQ(CStickerSheet::IsStickerSheet(file), 1);
        ASSERT_EQ(file.Rewind(), kErrNone);
        CStickerSheet read;
        ASSERT_EQ(read.LoadData(file), kErrNone);
        EXPECT_EQ(read.ID(), id);
        EXPECT_EQ(read.Title(), sheet->Title());
        // The kit lays the stickers side by side: 20 + 10 wide and 10 high.
        EXPECT_EQ(read.Size(), (gCPoint{30, 10}));
        EXPECT_EQ(read.StickerCount(), 2);
        EXPECT_EQ(read.LargestSticker(), (gCPoint{20, 10}));
        EXPECT_EQ(At(*static_cast<CImage*>(read.Sticker(1)->Image(CSticker::kBaseColour)), 3, 3), 0xFF0000FFu);
        ASSERT_NE(read.Thumbnail(), nullptr);

        ASSERT_EQ(file.Rewind(), kErrNone);
        CStickerSheet::CFileHeaderInfo info;
        const int rc = CStickerSheet::ReadDiskFileHeaderInfo(file, info);
        // The thumbnail comes back as a bare pointer that the caller must free, so it is taken
        // over at once, before any assertion can leave the test.
        std::unique_ptr<CImage> thumbnail(info.m_pThumbnail);
        if (fHeader) {
            ASSERT_EQ(rc, kErrNone);
            EXPECT_EQ(info.m_ID, id);
            EXPECT_EQ(info.m_szSize, (gCPoint{30, 10}));
            ASSERT_NE(thumbnail, nullptr);
            EXPECT_EQ(thumbnail->Width(), 30);
        } else {
            EXPECT_EQ(rc, kErrFileReadWrite) << "the quick reader expects the header";
        }
    }
    // Sent to a contact, the sheet carries its bytes and name, not its path.
    struct SAssetSpy : gCCmdTarget {
        // Stands in for the backbone and notes the size of the asset sent with this one message;
        // other messages are accepted and ignored.
        int ProcessData(int id, const void* data, int64_t, int) override
        {
            if (uint32_t(id) == 0xff001287)
                bytes = const_cast<CCollabAsset*>(static_cast<const CCollabAsset*>(data))->m_cData.Length();
            return kErrNone;
        }
        using gCCmdTarget::ProcessData;
        int64_t bytes = 0;
    } spy;
    // The spy is a local object, so the former module must be put back before it goes away. The
    // checks in between are EXPECTs, as an ASSERT could return early and leave the spy installed.
    gCCmdTarget* former = gCCmdTarget::BackboneModule();
    gCCmdTarget::SetBackboneModule(&spy);
    EXPECT_EQ(sheet->SendAssetToFriend(0), kErrBadParam);
    EXPECT_EQ(sheet->SendAssetToFriend(7), kErrNone);
    gCCmdTarget::SetBackboneModule(former);
    gCMemFile whole;
    ASSERT_EQ(sheet->SaveData(whole, 1), kErrNone);
    // Equal lengths show that the asset holds the whole file, header included.
    EXPECT_EQ(spy.bytes, whole.Length());
    auto copy = sheet->DuplicateSheet();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ID(), sheet->ID());
}

TEST_F(StickerSheet, AGridPlacesStickersWithoutPositionsAndLimitsItsValues)
{
    // Six stickers without positions on a 3 x 2 grid and no size block.
    auto write = [](gCMemFile& file, gCPoint grid) {
        long long payload = 0;
        ASSERT_EQ(PU::BeginRecord(file, int(CStickerSheet::kTagSheet), payload), kErrNone);
        ASSERT_EQ(PU::WritePersistencyData(&file, int(CStickerSheet::kTagGrid), grid), kErrNone);
        for (int i = 0; i < 6; ++i) {
            // The widths run from 10 to 15, so the largest sticker, which sets the cell size, is
            // 15 by 8.
            std::unique_ptr<CImage> map(Colour(10 + i, 8, 0xFF000000u));
            long long record = 0;
            ASSERT_EQ(PU::WritePersistencyData(&file, int(CStickerSheet::kTagIndex), i), kErrNone);
            ASSERT_EQ(PU::BeginRecord(file, int(CSticker::kTagRecord), record), kErrNone);
            ASSERT_EQ(WriteStickerPng(file, CSticker::kTagFirstImage + 4, map.get()), kErrNone);
            ASSERT_EQ(PU::EndRecord(file, record), kErrNone);
        }
        ASSERT_EQ(PU::EndRecord(file, payload), kErrNone);
        ASSERT_EQ(file.Rewind(), kErrNone);
    };
    gCMemFile file;
    write(file, gCPoint{3, 2});
    CStickerSheet sheet;
    ASSERT_EQ(sheet.LoadData(file), kErrNone);
    EXPECT_EQ(sheet.Size(), (gCPoint{3 * 15, 2 * 8}));
    // Sticker 4 is in column 1, row 1 of the three columns and is 14 wide. It sits in the top left
    // corner of its cell, so its centre is (7 + 15) / 45 across and (4 + 8) / 16 = 0.75 down.
    const gCRPoint p = sheet.Sticker(4)->Position();
    EXPECT_FLOAT_EQ(p.x, (14 * 0.5f + 1 * 45.0f / 3) / 45.0f);
    EXPECT_FLOAT_EQ(p.y, (8 * 0.5f + 1 * 16.0f / 2) / 16.0f);

    // Columns and rows are limited to 1 to 50 separately: 0 and -4 become 1, 80 becomes 50, and 7
    // stays.
    for (const auto& [given, read] : {std::pair{gCPoint{0, 80}, gCPoint{1, 50}}, {gCPoint{-4, 7}, gCPoint{1, 7}}}) {
        gCMemFile limited;
        write(limited, given);
        CStickerSheet grid;
        ASSERT_EQ(grid.LoadData(limited), kErrNone);
        EXPECT_EQ(grid.Grid(), read);
    }
}

TEST_F(StickerSheet, ThumbnailsFitIntoFourHundredPixels)
{
    // 1000 by 500 is scaled by 0.4, which keeps its proportions. 300 by 200 already fits and is
    // not enlarged.
    for (const auto& [size, expected] : {std::pair{gCPoint{1000, 500}, gCPoint{400, 200}},
                                         std::pair{gCPoint{300, 200}, gCPoint{300, 200}}}) {
        auto sheet = Sheet({Colour(50, 40, 0xFF336699u)});
        sheet->SetSize(size);
        ASSERT_EQ(sheet->GenerateThumbnail(), kErrNone);
        ASSERT_NE(sheet->Thumbnail(), nullptr);
        EXPECT_EQ((gCPoint{sheet->Thumbnail()->Width(), sheet->Thumbnail()->Height()}), expected);
    }
}

TEST_F(StickerSheet, PointsFindTheTopmostCoveringAndTheNearestSticker)
{
    auto sheet = Sheet({Colour(10, 10, 0xFF000000u), Colour(10, 10, 0xFF000000u), Colour(10, 10, 0x00000000u)});
    // Stickers 0 and 1 now cover the same square around (5, 5), and the place of sticker 1 around
    // (15, 5) is empty.
    sheet->Sticker(1)->SetPosition(sheet->Sticker(0)->Position());
    EXPECT_EQ(sheet->StickerNearPoint(sheet->Sticker(0)->Position()), 0) << "ties go to the lower index";
    // Here the higher index wins, the opposite of the nearest search above, because later stickers
    // lie on top.
    EXPECT_EQ(sheet->StickerAtPoint(gCRPoint{5, 5}, 0), 1) << "the topmost of two overlapping";
    // The last argument switches the pixel test: with 0 the sticker's rectangle is enough, with 1
    // the transparent sticker is passed over.
    EXPECT_EQ(sheet->StickerAtPoint(gCRPoint{25, 5}, 0), 2);
    EXPECT_EQ(sheet->StickerAtPoint(gCRPoint{25, 5}, 1), -1) << "a transparent pixel does not count";
    EXPECT_EQ(sheet->StickerAtPoint(gCRPoint{15, 5}, 0), -1);
}

// Damaged and hostile sheets: each gives an error and leaves no sheet loaded.
TEST_F(StickerSheet, DamagedFilesAreRefused)
{
    auto sheet = Sheet({Colour(12, 9, 0xFF00FF00u)});
    gCMemFile good;
    ASSERT_EQ(sheet->SaveData(good, 1), kErrNone);
    const std::vector<uint8_t> bytes(good.Data(), good.Data() + good.Length());
    // Takes the bytes by value and loads them into a new sheet, so no variant can affect the next.
    // IsLoaded is returned too, since an error must not leave a half-read sheet behind.
    const auto load = [](std::vector<uint8_t> data) {
        gCMemFile file;
        (void)file.WriteBlock(data.data(), int64_t(data.size()));
        (void)file.Rewind();
        CStickerSheet read;
        const int rc = read.LoadData(file);
        return std::pair{rc, read.IsLoaded()};
    };
    // The sheet record begins one byte after the header text. Its tag takes 4 bytes and its length
    // 8, low byte first, so header + 11 is the length's highest byte. The first child begins at
    // header + 12, and its own length at header + 16.
    const size_t header = CStickerSheet::HeaderText().Utf8().size() + 1;
    auto truncated = bytes;
    truncated.resize(bytes.size() / 2);
    auto longer = bytes;
    longer[header + 11] = 0x7F; // group length far past the end
    auto negative = bytes;
    for (size_t i = header + 16; i < header + 24; ++i)
        negative[i] = 0xFF; // the identifier block's length: -1
    auto tag = bytes;
    // One changed byte makes the outermost tag unknown, so no sheet record is found.
    tag[header] ^= 0x55;
    for (const auto& damaged : {truncated, longer, negative, tag}) {
        const auto [rc, loaded] = load(damaged);
        EXPECT_EQ(rc, kErrFileReadWrite);
        EXPECT_EQ(loaded, 0);
    }
}

TEST_F(StickerSheet, OutOfRangeIndicesSizesAndPicturesAreRefused)
{
    // Index 50001 skips its record; a sheet size above 50000 is refused; a
    // PNG that states a side beyond the limit is not decoded.
    gCMemFile file;
    long long payload = 0;
    ASSERT_EQ(PU::BeginRecord(file, int(CStickerSheet::kTagSheet), payload), kErrNone);
    ASSERT_EQ(PU::WritePersistencyData(&file, int(CStickerSheet::kTagSize), gCPoint{60000, 10}), kErrNone);
    // The index applies to the record that follows, so that sticker is dropped although it is
    // sound in itself. With the size refused as well, nothing is left to work out a size from.
    ASSERT_EQ(PU::WritePersistencyData(&file, int(CStickerSheet::kTagIndex), 50001), kErrNone);
    CSticker sticker;
    ASSERT_EQ(sticker.SetImage(4, Colour(4, 4, 0xFF000000u)), kErrNone);
    ASSERT_EQ(sticker.SaveData(file), kErrNone);
    ASSERT_EQ(PU::EndRecord(file, payload), kErrNone);
    ASSERT_EQ(file.Rewind(), kErrNone);
    CStickerSheet sheet;
    EXPECT_EQ(sheet.LoadData(file), kErrFileReadWrite) << "no usable size";
    EXPECT_EQ(sheet.StickerCount(), 0);

    gCMemFile png;
    std::unique_ptr<CImage> tiny(Colour(2, 2, 0xFF000000u));
    ASSERT_EQ(gCImageIO::WriteImage(png, tiny.get(), S(u"PNG"), gCImageIO::m_sDefaultSaveParams), kErrNone);
    std::vector<uint8_t> bytes(png.Data(), png.Data() + png.Length());
    // A PNG stores its width high byte first after the 8-byte signature and the 8 bytes of chunk
    // length and type, so byte 16 is the highest byte of the width.
    bytes[16] = 0x7F; // width 0x7F000002
    gCMemFile huge;
    ASSERT_EQ(huge.WriteBlock(bytes.data(), int64_t(bytes.size())), kErrNone);
    ASSERT_EQ(huge.Rewind(), kErrNone);
    std::unique_ptr<CImageBase> image;
    EXPECT_EQ(ReadStickerMap(huge, huge.Length(), 32, image), kErrFileReadWrite);
    // The output stays null after an error, so a caller cannot pick up a partly read picture.
    EXPECT_EQ(image, nullptr);
}

} // namespace
