// A stencil's stored block: every field back as it was written, the mask
// only when asked for and never for rulers, and damaged blocks read safely.
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using PU = gCPersistencyUtils;
using W = CFrisketWidget;

// Makes a mask whose value depends on the position: 255 inside the circle, the column number
// outside it. With side 40 the limit is 400, so the corner (39, 0) has 19 * 19 + 20 * 20 = 761 and
// gets 39, while the centre gets 255. The uneven background lets a comparison notice shifted or
// mirrored columns, which a flat one would hide.
std::unique_ptr<CImage8> Disc(int32_t side)
{
    auto mask = std::make_unique<CImage8>(side, side);
    CImNav8 nav(mask.get());
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const int32_t dx = x - side / 2, dy = y - side / 2;
            nav.Row(y)[x] = dx * dx + dy * dy < side * side / 4 ? 255 : uint8_t(x);
        }
    return mask;
}

// Saves into a file that must still be empty, because the whole file length is returned as the
// length of the block. The rewind lets the caller pass the file straight to LoadData. EXPECT is
// used since ASSERT cannot return from a function that has a result.
int64_t Saved(W& stencil, gCMemFile& file, int withImage)
{
    EXPECT_EQ(stencil.SaveData(file, withImage), kErrNone);
    EXPECT_EQ(file.SetFilePos(0), kErrNone);
    return file.Length();
}

// A block holding the given records (each written by the writer).
template <typename Fill> void Block(gCMemFile& file, Fill fill)
{
    // BeginRecord fills this in and EndRecord needs the same value back, so whatever fill writes
    // in between becomes the content of the stencil block.
    long long payload = 0;
    EXPECT_EQ(PU::BeginRecord(file, int(W::kStencilBlock), payload), kErrNone);
    fill(file);
    EXPECT_EQ(PU::EndRecord(file, payload), kErrNone);
    EXPECT_EQ(file.SetFilePos(0), kErrNone);
}

class FrisketBlock : public ::testing::Test {
protected:
    // Runs before each test, so a codec is in place before any mask is saved or loaded.
    void SetUp() override { gCImageCodec::Install(&gCImageIO::Codec()); }
};

} // namespace

TEST_F(FrisketBlock, EveryFieldAndTheMaskComeBackAsWritten)
{
    W stencil;
    ASSERT_EQ(stencil.SetImage(Disc(40)), kErrNone);
    ASSERT_EQ(stencil.SetMode(W::kModeGuide, 0), kErrNone);
    ASSERT_EQ(stencil.SetScale(2.5f, 0, 0), kErrNone);
    ASSERT_EQ(stencil.SetRotation(0.3f, 0, 0), kErrNone);
    ASSERT_EQ(stencil.SetAspect(1.5f, 0), kErrNone);
    ASSERT_EQ(stencil.SetOrigin({12.5f, -7.0f}, 0), kErrNone);
    ASSERT_EQ(stencil.SetPin({3.0f, 4.0f}, 0), kErrNone);
    ASSERT_EQ(stencil.SetFlipX(1, 0), kErrNone);
    ASSERT_EQ(stencil.SetInvert(1, 0), kErrNone);
    ASSERT_EQ(stencil.SetRulerLength(420, 0), kErrNone);
    // The two units get different numbers so that a swap between them would show.
    stencil.SetUnits(2, 3);
    gCString name;
    name = u"leaf";
    stencil.SetName(name);
    stencil.SetVisibility(0, 0);

    gCMemFile file;
    const int64_t length = Saved(stencil, file, 1);
    W read;
    ASSERT_EQ(read.LoadData(file, length), kErrNone);
    EXPECT_EQ(read.Type(), W::kKindImage);
    EXPECT_EQ(read.Mode(), W::kModeGuide);
    EXPECT_EQ(read.ModeColour(), stencil.ModeColour());
    // Compared with what the source stencil reports rather than with the 2.5 passed in, so the
    // check is about storage and not about how the setters treat their input.
    EXPECT_FLOAT_EQ(read.Scale(), stencil.Scale());
    EXPECT_FLOAT_EQ(read.Rotation(), stencil.Rotation());
    EXPECT_FLOAT_EQ(read.Aspect(), 1.5f);
    EXPECT_FLOAT_EQ(read.Position().x, stencil.Position().x);
    EXPECT_FLOAT_EQ(read.Pin().y, stencil.Pin().y);
    EXPECT_EQ(read.FlipX(), 1);
    // FlipY was not set above, so this catches a reader that puts the FlipX value into both.
    EXPECT_EQ(read.FlipY(), 0);
    EXPECT_EQ(read.Invert(), 1);
    EXPECT_FLOAT_EQ(read.RulerLength(), 420);
    EXPECT_EQ(read.UnitA(), 2);
    EXPECT_EQ(read.UnitB(), 3);
    EXPECT_TRUE(read.Name() == name);
    // The stored visibility and id are read through separate Loaded accessors. The id from the
    // block is available there, while UniqueID stays the loaded stencil's own.
    EXPECT_EQ(read.LoadedVisible(), 0);
    EXPECT_EQ(read.LoadedUniqueID(), int64_t(stencil.UniqueID()));
    EXPECT_NE(read.UniqueID(), stencil.UniqueID()) << "a loaded stencil keeps an id of its own";
    // This has to be an ASSERT: level 0 of both stencils is indexed right after it, and a missing
    // mask would make that access invalid.
    ASSERT_EQ(read.LevelCount(), stencil.LevelCount());
    // The pixels must match exactly, so the mask has to be stored without loss. The ASSERT in the
    // loop stops at the first difference instead of reporting up to 1600 of them.
    CImNav8 a(stencil.Levels()[0].get()), b(read.Levels()[0].get());
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_EQ(a.Row(y)[x], b.Row(y)[x]) << x << "," << y;
}

TEST_F(FrisketBlock, OnlyAnImageStencilSavedWithItsMaskWritesTheMask)
{
    struct SCase {
        bool ruler;
        int withImage;
        bool mask;
    };
    // An image stencil with and without the request for its mask, then a ruler with the request,
    // which must still give no mask.
    for (const SCase c : {SCase{false, 1, true}, SCase{false, 0, false}, SCase{true, 1, false}}) {
        W stencil;
        ASSERT_EQ(c.ruler ? stencil.SetType(W::kKindRuler) : stencil.SetImage(Disc(16)), kErrNone);
        gCMemFile file;
        const int64_t length = Saved(stencil, file, c.withImage);
        W read;
        ASSERT_EQ(read.LoadData(file, length), kErrNone);
        EXPECT_EQ(read.LevelCount() > 0, c.mask) << c.ruler << c.withImage;
        // The kind is stored independently of the mask: an image stencil saved without it loads as
        // an image stencil with no levels.
        EXPECT_EQ(read.Type(), c.ruler ? W::kKindRuler : W::kKindImage);
    }
}

TEST_F(FrisketBlock, StoredValuesAreBroughtIntoTheirRanges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    gCMemFile file;
    // The records are written directly because the values have to reach LoadData without passing
    // through the stencil's setters.
    Block(file, [&](gCMemFile& f) {
        (void)PU::WritePersistencyData(&f, int(W::kTagKind), int(W::kKindRuler));
        (void)PU::WritePersistencyData(&f, int(W::kTagUnitA), 9);
        (void)PU::WritePersistencyData(&f, int(W::kTagUnitB), -3);
        (void)PU::WritePersistencyData(&f, int(W::kTagRulerLength), 1.0e30f);
        (void)PU::WritePersistencyData(&f, int(W::kTagScale), 0.0f);
        (void)PU::WritePersistencyData(&f, int(W::kTagAspect), nan);
        (void)PU::WritePersistencyData(&f, int(W::kTagRotation), -0.25f);
        (void)PU::WritePersistencyData(&f, int(W::kTagPosition), gCRPoint{nan, 1.0e20f});
        (void)PU::WritePersistencyData(&f, int(W::kTagMode), 7);
    });
    W read;
    ASSERT_EQ(read.LoadData(file, file.Length()), kErrNone);
    // Units outside the range move to its nearest end: 9 becomes 4 and -3 becomes 0.
    EXPECT_EQ(read.UnitA(), 4);
    EXPECT_EQ(read.UnitB(), 0);
    EXPECT_FLOAT_EQ(read.RulerLength(), W::kMaxRulerLength);
    // A stored scale of 0 must not come through as 0; the test leaves open which positive value
    // takes its place.
    EXPECT_GT(read.Scale(), 0.0f);
    EXPECT_FLOAT_EQ(read.Aspect(), 1.0f) << "a NaN leaves the value as it was";
    EXPECT_FLOAT_EQ(read.Rotation(), -0.25f) << "a flipped stencil's turned rotation is kept";
    // The two coordinates are treated separately. The NaN in x leaves the initial 0, while the
    // 1.0e20 in y is still taken and limited.
    EXPECT_FLOAT_EQ(read.Position().x, 0.0f);
    EXPECT_LE(read.Position().y, 1.0e6f);
    EXPECT_EQ(read.Mode(), W::kModeMask) << "an unknown mode is not taken";
}

TEST_F(FrisketBlock, RecordsReachingPastTheStreamAreRefused)
{
    struct SCase {
        const char* what;
        int64_t length;
        int rc;
    };
    for (const SCase c : {SCase{"negative", -12, kErrInvalidFile}, SCase{"past the end", 1000, kErrInvalidFile},
                          SCase{"empty", 0, kErrNone}}) {
        gCMemFile file;
        // The record is built by hand, a 4-byte tag and an 8-byte length, because the length has
        // to disagree with the data that follows it.
        ASSERT_EQ(file.WriteUint32(W::kTagScale), kErrNone);
        ASSERT_EQ(file.WriteInt64(c.length), kErrNone);
        // The empty case ends right after its 12-byte header. The others have 4 bytes of data, far
        // short of 1000.
        if (c.length != 0)
            ASSERT_EQ(file.WriteReal(3.0f), kErrNone);
        ASSERT_EQ(file.SetFilePos(0), kErrNone);
        W read;
        // The -12 is exactly the size of the header: a reader that stepped by it would land on the
        // same tag again and never finish.
        EXPECT_EQ(read.LoadData(file, file.Length()), c.rc) << c.what;
        // The scale stays at its initial 1 in all three cases, so the 3.0 behind a refused length
        // is not picked up, and an empty record changes nothing.
        EXPECT_FLOAT_EQ(read.Scale(), 1.0f) << c.what;
    }
}

TEST_F(FrisketBlock, AMaskThatDoesNotDecodeIsDroppedAndTheRestKept)
{
    gCMemFile file;
    Block(file, [](gCMemFile& f) {
        (void)PU::WritePersistencyData(&f, int(W::kTagScale), 2.0f);
        // Begins like a PNG signature but does not continue as one, so the failure comes from
        // decoding and not from a missing record.
        const char junk[] = "\x89PNG not really";
        (void)PU::WritePersistencyBlock(&f, int(W::kTagMask), junk, int(sizeof junk));
        (void)PU::WritePersistencyData(&f, int(W::kTagInvert), 1);
    });
    W read;
    ASSERT_EQ(read.LoadData(file, file.Length()), kErrNone);
    // LoadData still reports success. Scale was written before the bad mask and Invert after it,
    // so the two checks below show that reading carries on past the mask.
    EXPECT_EQ(read.LevelCount(), 0);
    EXPECT_FLOAT_EQ(read.Scale(), 2.0f);
    EXPECT_EQ(read.Invert(), 1);
}
