// The block a painting file keeps for a reference window: written and read
// back, JPEG sources kept as their own bytes, damaged blocks refused.
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCString.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "toolbox/CRefBlock.h"
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using PU = gCPersistencyUtils;

// Checks CRefBlock against in-memory files. Complete blocks come from CRefBlock::Write, while
// partial or malformed ones are assembled child by child with Group. ReadBack steps over the
// header and hands the children to Read; the scrap and view test reads from the header instead,
// since the kind comes from its tag. ExtractPreview also starts at the header, so the stream is
// rewound to 0 before it, and it has to leave the position there whether it succeeds or fails. The
// codec is installed before each test because sources are encoded and decoded.
class RefBlock : public ::testing::Test {
protected:
    void SetUp() override { gCImageCodec::Install(&gCImageIO::Codec()); }

    static std::unique_ptr<CImage> Picture(int w, int h)
    {
        auto image = std::make_unique<CImage>(w, h);
        CImNav nav(image.get());
        // Red grows by 20 per column and blue by 20 per row over full alpha, so pixel (7, 5) is
        // 0xFF8C0064.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                nav.Row(y)[x] = CPixel(0xFF000000u | uint32_t(x * 20) << 16 | uint32_t(y * 20));
        return image;
    }

    // A block's children after its 12-byte header, read back.
    static int ReadBack(gCMemFile& file, CRefBlock& out)
    {
        (void)file.SetFilePos(4);
        // Position 4 is just past the 32-bit tag; reading the 64-bit length moves on to byte 12,
        // where the first child starts.
        unsigned long long length = 0;
        (void)file.ReadUint64(length);
        return out.Read(file, length);
    }

    // A header whose children are the raw bytes given.
    static void Group(gCMemFile& file, const std::function<void(gCMemFile&)>& children)
    {
        long long payload = 0;
        // A failed ASSERT returns from Group only, not from the calling test, and it requires
        // Group to return void. The same payload variable goes to BeginRecord and EndRecord, so
        // the children have to be written between them.
        ASSERT_EQ(PU::BeginRecord(file, int(CRefBlock::kTagHeader), payload), 0);
        children(file);
        ASSERT_EQ(PU::EndRecord(file, payload), 0);
    }
};

} // namespace

TEST_F(RefBlock, AWindowComesBackAsItWasSaved)
{
    CRefBlock saved;
    saved.pImage = Picture(8, 6);
    saved.rRotation = 0.03f;
    saved.ptSize = {160, 120};
    saved.rptLocation = {0.4f, 0.6f};
    saved.rZoom = 2.5f;
    saved.rptOffset = {3, -2};
    gCMemFile file;
    // The last argument is stored with the window and comes back as nLastUID.
    ASSERT_EQ(saved.Write(file, CRefBlock::kTagHeader, 42), 0);

    CRefBlock read;
    ASSERT_EQ(ReadBack(file, read), 0);
    ASSERT_TRUE(read.pImage);
    EXPECT_EQ(read.pImage->Width(), 8);
    EXPECT_EQ(read.pImage->Height(), 6);
    EXPECT_FALSE(read.pJPEG) << "a PNG source is not kept as file bytes";
    EXPECT_EQ(read.nLastUID, 42u);
    EXPECT_FLOAT_EQ(read.rRotation, 0.03f);
    EXPECT_EQ(read.ptSize.x, 160);
    EXPECT_EQ(read.ptSize.y, 120);
    EXPECT_FLOAT_EQ(read.rptLocation.x, 0.4f);
    EXPECT_FLOAT_EQ(read.rZoom, 2.5f);
    EXPECT_FLOAT_EQ(read.rptOffset.y, -2);
    EXPECT_EQ(file.GetFilePos(), file.Length()) << "the reader stops at the block's end";

    CImage preview;
    // Read left the stream at the block's end, and ExtractPreview looks for the header at the
    // current position.
    ASSERT_EQ(file.SetFilePos(0), 0);
    EXPECT_EQ(CRefBlock::ExtractPreview(file, preview), 0);
    EXPECT_EQ(preview.Width(), 8);
    EXPECT_EQ(file.GetFilePos(), 0) << "the preview leaves the stream where it was";
}

TEST_F(RefBlock, AJPEGSourceIsWrittenBackAsItsOwnBytes)
{
    gCMemFile jpeg;
    gCString format;
    format.CopyString("JPEG");
    ASSERT_EQ(gCImageIO::WriteImage(jpeg, Picture(16, 16).get(), format, gCImageIO::m_sDefaultSaveParams), 0);
    CRefBlock saved;
    // pImage stays null: the file bytes alone are enough for Write, and Read decodes them to fill
    // pImage as well.
    saved.pJPEG = std::make_unique<gCMemFile>();
    ASSERT_EQ(saved.pJPEG->Copy(jpeg), 0);
    gCMemFile file;
    ASSERT_EQ(saved.Write(file, CRefBlock::kTagHeader, 1), 0);

    CRefBlock read;
    ASSERT_EQ(ReadBack(file, read), 0);
    ASSERT_TRUE(read.pJPEG);
    // JPEG is lossy, so encoding the picture anew could change the bytes; equality shows they were
    // carried through. The lengths are asserted first so that memcmp can't run past the shorter
    // buffer.
    ASSERT_EQ(read.pJPEG->Length(), jpeg.Length());
    EXPECT_EQ(std::memcmp(read.pJPEG->Data(), jpeg.Data(), size_t(jpeg.Length())), 0);
    ASSERT_TRUE(read.pImage);
    EXPECT_EQ(read.pImage->Width(), 16);
}

TEST_F(RefBlock, MissingOrTinySizesBecome340AndWildValuesAreHeld)
{
    struct Case {
        gCPoint stored;
        gCPoint read;
    };
    // A side that is too small discards both, so 5 x 200 reads as 340 x 340, whereas a side that
    // is too large is cut by itself: 50000 x 200 becomes 4096 x 200.
    for (const Case c : {Case{{5, 200}, {340, 340}}, Case{{200, 10}, {340, 340}}, Case{{50000, 200}, {4096, 200}}}) {
        gCMemFile file;
        Group(file, [&](gCMemFile& f) {
            (void)PU::WritePersistencyData(&f, int(CRefBlock::kTagSize), c.stored);
            (void)PU::WritePersistencyData(&f, int(CRefBlock::kTagZoom), 0.0f);
        });
        CRefBlock read;
        ASSERT_EQ(ReadBack(file, read), 0);
        EXPECT_EQ(read.ptSize.x, c.read.x) << c.stored.x << " x " << c.stored.y;
        EXPECT_EQ(read.ptSize.y, c.read.y) << c.stored.x << " x " << c.stored.y;
        EXPECT_FLOAT_EQ(read.rZoom, 1) << "a zoom of 0 would divide by zero";
        // A group without a source still reads successfully; the picture is just left null.
        EXPECT_FALSE(read.pImage);
    }
    gCMemFile empty;
    Group(empty, [](gCMemFile&) {});
    CRefBlock defaults;
    // Starting from 1 x 1 shows that Read itself puts 340 in place when the size child is absent,
    // rather than leaving the field as it was.
    defaults.ptSize = {1, 1};
    ASSERT_EQ(ReadBack(empty, defaults), 0);
    EXPECT_EQ(defaults.ptSize.x, 340);
    EXPECT_FLOAT_EQ(defaults.rptLocation.x, 0.25f);
}

TEST_F(RefBlock, DamagedChildListsAreRefused)
{
    // A child of length 0, and one that runs past the group.
    for (const unsigned long long length : {0ull, 400ull}) {
        gCMemFile file;
        // Tag and length are written by hand because WritePersistencyData takes no length, so it
        // can't be told to store a wrong one.
        Group(file, [&](gCMemFile& f) {
            (void)f.WriteUint32(CRefBlock::kTagRotation);
            (void)f.WriteUint64(length);
            (void)f.WriteReal(0.5f);
        });
        CRefBlock read;
        EXPECT_EQ(ReadBack(file, read), kErrInvalidFile) << "child length " << length;
        CImage preview;
        (void)file.SetFilePos(0);
        // The preview has to reject the same child list with the same code and still put the
        // stream back at the header.
        EXPECT_EQ(CRefBlock::ExtractPreview(file, preview), kErrInvalidFile);
        EXPECT_EQ(file.GetFilePos(), 0);
    }
    // A source that is no image: the decoder's answer.
    gCMemFile garbage;
    Group(garbage, [](gCMemFile& f) {
        const char bytes[] = "not an image at all";
        (void)PU::WritePersistencyBlock(&f, int(CRefBlock::kTagSource), bytes, int(sizeof bytes));
    });
    CRefBlock read;
    // The exact code is the decoder's, so the test requires just a failure, with no picture left
    // behind.
    EXPECT_NE(ReadBack(garbage, read), 0);
    EXPECT_FALSE(read.pImage);
}

TEST_F(RefBlock, APreviewNeedsAReferenceBlockWithASource)
{
    gCMemFile other;
    (void)PU::WritePersistencyData(&other, int(0xFF004680), 1);
    CImage image;
    (void)other.SetFilePos(0);
    // A record under a foreign tag is an invalid file, while a reference header without a source,
    // below, is a missing resource, so callers can tell the two apart.
    EXPECT_EQ(CRefBlock::ExtractPreview(other, image), kErrInvalidFile);
    EXPECT_EQ(other.GetFilePos(), 0);

    gCMemFile sourceless;
    Group(sourceless, [](gCMemFile& f) { (void)PU::WritePersistencyData(&f, int(CRefBlock::kTagZoom), 2.0f); });
    (void)sourceless.SetFilePos(0);
    EXPECT_EQ(CRefBlock::ExtractPreview(sourceless, image), kErrResourceNotFound);
    EXPECT_EQ(sourceless.GetFilePos(), 0);
}

// A scrap window keeps its canvas records in place of a picture and a view
// keeps no picture at all; read from its header, each block names its kind,
// and a canvas record counts only under a scrap window's header.
TEST_F(RefBlock, ScrapAndViewBlocksKeepTheirKindAndOnlyAScrapItsCanvas)
{
    const char canvas[] = "painting bytes";
    gCMemFile own;
    // pOwn holds whole records, so the canvas is written with its own tag and length, and the
    // comparison below covers those bytes too.
    ASSERT_EQ(PU::WritePersistencyBlock(&own, int(CRefBlock::kTagScrapCanvas), canvas, int(sizeof canvas)), 0);
    struct Case {
        uint32_t header;
        int32_t kind;
        bool keepsCanvas;
    };
    for (const Case c : {Case{CRefBlock::kTagScrapHeader, CRefBlock::kKindScrap, true},
                         Case{CRefBlock::kTagViewHeader, CRefBlock::kKindView, false}}) {
        CRefBlock saved;
        // Both kinds are given the canvas and neither has a pImage, which Write accepts under
        // these two headers.
        saved.pOwn = std::make_unique<gCMemFile>();
        ASSERT_EQ(saved.pOwn->Copy(own), 0);
        saved.rZoom = 3;
        gCMemFile file;
        ASSERT_EQ(saved.Write(file, c.header, 5), 0) << std::hex << c.header;
        // Under a view's header the canvas record is passed over.
        CRefBlock read;
        // ReadBack would skip the tag that decides nKind, so Read starts at 0 and gets the length
        // of the whole file, header included.
        ASSERT_EQ(file.SetFilePos(0), 0);
        ASSERT_EQ(read.Read(file, uint64_t(file.Length())), 0);
        EXPECT_EQ(read.nKind, c.kind);
        EXPECT_EQ(CRefBlock::HeaderOf(read.nKind), c.header);
        EXPECT_FALSE(read.pImage);
        EXPECT_FLOAT_EQ(read.rZoom, 3);
        EXPECT_EQ(read.nLastUID, 5u);
        ASSERT_EQ(bool(read.pOwn), c.keepsCanvas);
        if (c.keepsCanvas) {
            ASSERT_EQ(read.pOwn->Length(), own.Length());
            EXPECT_EQ(std::memcmp(read.pOwn->Data(), own.Data(), size_t(own.Length())), 0);
        }
        CImage preview;
        ASSERT_EQ(file.SetFilePos(0), 0);
        EXPECT_EQ(CRefBlock::ExtractPreview(file, preview), kErrResourceNotFound) << "no picture to preview";
    }
    CRefBlock pictureless;
    gCMemFile file;
    // Neither pImage nor pJPEG is set; the tests above show that either one satisfies Write under
    // this header.
    EXPECT_EQ(pictureless.Write(file, CRefBlock::kTagHeader, 1), kErrBadParam) << "a picture window needs its picture";
    // A tag that heads no reference block gives -1, so the result needs checking before it is used
    // as a kind.
    EXPECT_EQ(CRefBlock::KindOf(0xFF003501u), -1);
}
