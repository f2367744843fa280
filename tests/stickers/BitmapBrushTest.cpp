// The custom bitmap brush: its bitmaps, settings and record, and its strokes.
#include "brushes/BrushStroke.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "canvas/CColouredPaperInfo.h"
#include "base/gCImageCodec.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/TargetsKit.h"
#include "stickers/BitmapDabRow.h"
#include "stickers/CBitmapBrush.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include <cmath>
#include <random>
#include <tuple>

using namespace brushstroke;

namespace {

using B = CBitmapBrush;

// Builds a navigator for each call and checks no bounds, so x and y must lie inside the image.
// Row(y) is indexed by the column, which is why y comes first there.
uint8_t At(CImage8& image, int32_t x, int32_t y)
{
    CImNav8 nav(&image);
    return nav.Row(y)[x];
}

// A picture of the size whose pixels are v everywhere but a 1 at its middle.
std::unique_ptr<CImage8> Picture(int32_t w, int32_t h, uint8_t v, uint8_t corner)
{
    auto image = std::make_unique<CImage8>(w, h);
    CImNav8 nav(image.get());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            nav.Row(y)[x] = v;
    // The corner value goes to the top-left pixel. Passing the same value for v and corner gives a
    // uniform picture, and any other value makes the picture's corners disagree, which is what
    // selects the fill in the FitBitmap cases.
    nav.Row(0)[0] = corner;
    return image;
}

// Copies the image row by row through the navigator. The result carries no width or height, so two
// images of different shape but equal bytes would compare equal; an empty image gives an empty
// vector.
std::vector<uint8_t> Pixels(CImage8& image)
{
    CImNav8 nav(&image);
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        out.insert(out.end(), nav.Row(y), nav.Row(y) + nav.m_nWidth);
    return out;
}

// The brush's local data block as bytes.
std::vector<uint8_t> Record(B& brush)
{
    return LocalBytes(brush);
}

// Hands the bytes to the brush as a memory file and returns the brush's own error code, so tests
// can feed it whole, cut or damaged records.
int Load(B& brush, const std::vector<uint8_t>& bytes)
{
    gCMemFile block;
    block.WriteBlock(bytes.data(), int64_t(bytes.size()));
    // Writing leaves the position at the end of the block, so it goes back to 0 or the load would
    // find nothing to read.
    block.SetFilePos(0);
    return brush.LoadLocalToolData(block, int64_t(bytes.size()));
}

// A record of the one settings block with the payload's words.
std::vector<uint8_t> Block(uint32_t tag, const std::vector<uint32_t>& words)
{
    // The layout is a tag of 4 bytes, the payload length in bytes as a 64-bit number, then the
    // payload. 26 words therefore declare a length of 104, and the 12 bytes of tag and length are
    // not counted in it.
    gCMemFile block;
    block.WriteUint32(tag);
    block.WriteInt64(int64_t(words.size() * 4));
    for (uint32_t w : words)
        block.WriteUint32(w);
    std::vector<uint8_t> bytes(size_t(block.Length()));
    block.SetFilePos(0);
    block.ReadBlock(bytes.data(), block.Length());
    return bytes;
}

// Settings block A: mode, smoothing, then the 27 settings of the brush, of
// which the last three are optional.
std::vector<uint32_t> BlockAWords(size_t nSettings, int32_t mode, float follow, float strength)
{
    // The first two words are the mode and the smoothing, so setting i sits at w[2 + i]. With 24
    // settings the payload is 26 words or 104 bytes, and with 27 it is 29 words or 116 bytes.
    // nSettings must be at least 19, because the lines below write up to w[2 + 18] without growing
    // the vector.
    std::vector<uint32_t> w{uint32_t(mode), Bits(0.5f)};
    for (size_t i = 0; i < nSettings; ++i)
        w.push_back(Bits(0.25f));
    // Flags are stored as plain integers, unlike the sliders, which are stored as the bits of a
    // float. Writing Bits(1.0f) here would put a large integer into the flag.
    w[2 + 6] = 1;                 // no pick-up
    w[2 + 15] = Bits(strength);
    w[2 + 16] = Bits(0.0f);       // scatter
    w[2 + 17] = Bits(follow);
    w[2 + 18] = 0;                // random rotation
    return w;
}

// The brush's tests with the image codec the application installs.
class BitmapBrush : public ::testing::Test {
protected:
    // Runs before each test of this fixture, because loading a picture file and reading or writing
    // the PNG bitmaps of a record go through the installed codec.
    void SetUp() override { gCImageCodec::Install(&gCImageIO::Codec()); }
};

} // namespace

TEST_F(BitmapBrush, TheDefaultHeadIsARoundGaussian)
{
    B brush;
    CImage8& head = brush.Bitmap(B::kHead);
    ASSERT_EQ(head.Width(), 400);
    // The side is 400, so the centre falls between pixels 199 and 200 and both hold the peak of
    // 255. The middle of each edge still reads 1, while the corners, which are farther out, read
    // 0.
    struct SCase {
        int32_t x, y;
        uint8_t v;
    };
    for (const SCase c : {SCase{199, 199, 255}, SCase{200, 200, 255}, SCase{0, 199, 1}, SCase{199, 0, 1},
                          SCase{399, 200, 1}, SCase{0, 0, 0}, SCase{399, 399, 0}})
        EXPECT_EQ(At(head, c.x, c.y), c.v) << c.x << "," << c.y;
    EXPECT_GT(brush.Pyramid(B::kHead).LevelCount(), 0);
    // The grain starts as an empty bitmap with no pyramid levels, a state the other tests rely on
    // when they compare against an untouched grain.
    EXPECT_EQ(brush.Bitmap(B::kGrain).Width(), 0);
    EXPECT_EQ(brush.Pyramid(B::kGrain).LevelCount(), 0);
    // The load map returns to the round picture whatever the head holds.
    ASSERT_EQ(brush.InvertBitmapBrushHead(B::kLoadMap), kErrNone);
    // Head and load map are both inverted before the removal. If RemoveLoadMap copied the current
    // head instead of making the default round picture, the comparison below would see inverted
    // pixels.
    ASSERT_EQ(brush.InvertBitmapBrushHead(B::kHead), kErrNone);
    brush.RemoveLoadMap();
    EXPECT_EQ(Pixels(brush.Bitmap(B::kLoadMap)), [] {
        CImage8 round;
        B::DefaultRound(round);
        return Pixels(round);
    }());
    // Removing the load map must not touch the head: its centre is still the inverted peak, 255 -
    // 255 = 0.
    EXPECT_EQ(At(brush.Bitmap(B::kHead), 200, 200), 0);
}

TEST_F(BitmapBrush, PicturesAreFittedIntoTheBitmap)
{
    struct SCase {
        int32_t w, h;
        uint8_t corner;       // the top-left pixel; the others are 90
        int rc;
        int32_t top, bottom;  // rows of the picture (the rest are filled)
        uint8_t fill;
    };
    // The longer side is brought to 400 and the shorter one is centred. 100x50 becomes 400x200,
    // which leaves (400 - 200) / 2 = 100 rows above, so the picture covers rows 100 to 299.
    // 400x100 leaves 150 rows above and covers 150 to 249.
    const SCase cases[] = {
        {100, 50, 90, kErrNone, 100, 299, 90},   // doubled, centred, corners agree: their value
        {100, 50, 7, kErrNone, 100, 299, 0},     // corners disagree: 0
        {400, 100, 90, kErrNone, 150, 249, 90},  // copied unscaled
        {800, 800, 90, kErrNone, 0, 399, 90},    // shrunk to fill the whole bitmap
        {3, 300, 90, kErrInvalidFile, 0, 0, 0},  // too narrow: refused, bitmap unchanged
    };
    for (const SCase& c : cases) {
        // A new brush for each case keeps the grain of one case from hiding a failure in the next.
        B brush;
        const std::vector<uint8_t> before = Pixels(brush.Bitmap(B::kGrain));
        auto picture = Picture(c.w, c.h, 90, c.corner);
        ASSERT_EQ(brush.FitBitmap(B::kGrain, *picture), c.rc) << c.w << "x" << c.h;
        CImage8& grain = brush.Bitmap(B::kGrain);
        // A refused picture must leave the bitmap as it was, which for this brush means still
        // empty, so there are no pixels to probe and the case ends here.
        if (c.rc != kErrNone) {
            EXPECT_EQ(Pixels(grain), before);
            continue;
        }
        // Fitting a picture must also build the pyramid, because dabs read the bitmap through its
        // levels.
        EXPECT_GT(brush.Pyramid(B::kGrain).LevelCount(), 0);
        EXPECT_EQ(At(grain, 200, c.top), 90) << c.w << "x" << c.h;
        EXPECT_EQ(At(grain, 200, c.bottom), 90);
        // The rows just outside the picture show the fill. A picture that covers the whole bitmap
        // has no such rows, and c.top - 1 would be row -1, so it is left out.
        if (c.top > 0) {
            EXPECT_EQ(At(grain, 200, c.top - 1), c.fill);
            EXPECT_EQ(At(grain, 200, c.bottom + 1), c.fill);
        }
    }
    B brush;
    // The flag is cleared first so that the 1 expected below can come from nothing but the fit,
    // which switches the load map on as a side effect.
    brush.m_Settings.fUseLoadMap = 0;
    ASSERT_EQ(brush.FitBitmap(B::kLoadMap, *Picture(50, 50, 40, 40)), kErrNone);
    EXPECT_EQ(brush.m_Settings.fUseLoadMap, 1);
}

TEST_F(BitmapBrush, AHeadLoadsFromAnImageFileAndOtherFilesAreRefused)
{
    ScratchFolder folder;
    const std::string png = folder / "head.png", text = folder / "head.txt";
    {
        auto picture = Picture(40, 20, 200, 200);
        gCFile out;
        // Both files are closed inside this block, with the result checked, so that their contents
        // are complete before the brush opens them by reference.
        ASSERT_EQ(out.Open(Text(png), kOpenWriteNew), kErrNone);
        ASSERT_EQ(gCImageIO::WriteImage(out, picture.get(), PaperImageFormat(), gCImageIO::m_sDefaultSaveParams),
                  kErrNone);
        ASSERT_EQ(out.Close(), kErrNone);
        gCFile notes;
        ASSERT_EQ(notes.Open(Text(text), kOpenWriteNew), kErrNone);
        // The length of 20 covers the characters without the terminating zero.
        ASSERT_EQ(notes.WriteBlock("not a picture at all", 20), kErrNone);
        ASSERT_EQ(notes.Close(), kErrNone);
    }
    B brush;
    gCFRef good{Text(png)}, bad{Text(text)};
    ASSERT_EQ(brush.LoadBitmapBrushHead(B::kHead, &good), kErrNone);
    // The picture is twice as wide as high, so it covers rows 100 to 299. Row 200 reads the
    // picture itself, while rows 50 and 99 read the fill above it.
    EXPECT_EQ(At(brush.Bitmap(B::kHead), 200, 200), 200);
    EXPECT_EQ(At(brush.Bitmap(B::kHead), 200, 50), 200);  // 40x20 doubled to 800x400, shrunk to 400x200
    EXPECT_EQ(At(brush.Bitmap(B::kHead), 200, 99), 200);  // the corners agree: the fill is their value
    const std::vector<uint8_t> loaded = Pixels(brush.Bitmap(B::kHead));
    // The text file is tried after a successful load, so the comparison proves that a refused file
    // keeps the loaded picture and does not fall back to the default head.
    EXPECT_EQ(brush.LoadBitmapBrushHead(B::kHead, &bad), kErrInvalidFile);
    EXPECT_EQ(Pixels(brush.Bitmap(B::kHead)), loaded);
}

TEST_F(BitmapBrush, InvertingFlipsEveryByteAndAnEmptyGrainGives5)
{
    B brush;
    // The grain has no pixels yet, and inverting an empty bitmap reports kErrOutOfMemory instead
    // of passing as a success that did nothing. Callers have to expect an error for a brush
    // without grain.
    EXPECT_EQ(brush.InvertBitmapBrushHead(B::kGrain), kErrOutOfMemory);
    ASSERT_EQ(brush.InvertBitmapBrushHead(B::kHead), kErrNone);
    EXPECT_EQ(At(brush.Bitmap(B::kHead), 0, 0), 255);
    EXPECT_EQ(At(brush.Bitmap(B::kHead), 200, 200), 0);
}

TEST_F(BitmapBrush, PropertiesStoreTheirValuesWithTheirTransformations)
{
    struct SCase {
        uint32_t id;
        float set, read;
        float B::SSettings::* pStored;
        float stored;
    };
    // Each case checks the value read back through the property and the value held in the
    // settings, since the two may differ. Pick-up resistance is kept as its complement: setting
    // 0.3 stores 1 - 0.3 = 0.7, and reading turns it back into 0.3. The other four are stored as
    // they are.
    const SCase cases[] = {
        {B::kPropPickupResistance, 0.3f, 0.3f, &B::SSettings::rPickupResistance, 0.7f},
        {B::kPropSpacing, 0.4f, 0.4f, &B::SSettings::rSpacing, 0.4f},
        {B::kPropFollowDirection, -0.5f, -0.5f, &B::SSettings::rFollowDirection, -0.5f},
        {B::kPropColourPull, 0.2f, 0.2f, &B::SSettings::rColourPull, 0.2f},
        {B::kPropHeight, 0.8f, 0.8f, &B::SSettings::rHeight, 0.8f},
    };
    for (const SCase& c : cases) {
        B brush;
        brush.SetToolProperty(int(c.id), c.set);
        EXPECT_FLOAT_EQ(brush.GetToolProperty(int(c.id)), c.read) << std::hex << c.id;
        EXPECT_FLOAT_EQ(brush.m_Settings.*c.pStored, c.stored) << std::hex << c.id;
    }
    B brush;
    EXPECT_EQ(brush.m_Settings.fNoPickup, 1);
    // The property runs opposite to the flag it controls: setting it to 1 clears fNoPickup, and
    // the brush goes into pick-up mode.
    brush.SetToolProperty(int(B::kPropNoPickup), 1);
    EXPECT_EQ(brush.m_Settings.fNoPickup, 0);
    EXPECT_EQ(brush.Mode(), B::kPickup);
    // Opacity is read from the stroke's blend parameters here, not from the brush settings that
    // the cases above look at.
    brush.SetToolProperty(int(B::kPropOpacity), 0.4f);
    EXPECT_FLOAT_EQ(brush.m_aStrokeBlendParams[CToolBase::kBlendOpacity], 0.4f);
    // The selector holds whole modes, so a fractional value is rounded to the nearest: 2.6 becomes
    // 3.
    brush.SetToolProperty(int(B::kPropModeSelector), 2.6f);
    EXPECT_EQ(brush.GetToolProperty(int(B::kPropModeSelector)), 3.0f);
    // Erase takes the paint load out of the settings list.
    const auto ids = [&] {
        // GetPropertyList hands over property objects that the caller must delete, so each is
        // freed as soon as its id has been copied.
        gCArray<CToolProperty*> list;
        brush.GetPropertyList(&list);
        std::vector<int> out;
        for (int i = 0; i < list.GetSize(); ++i) {
            out.push_back(list[i]->m_nId);
            delete list[i];
        }
        return out;
    };
    const std::vector<int> painting = ids();
    // fNoPickup is still 0 from the step above, so this also shows that erase wins over pick-up
    // when Mode() chooses.
    brush.SetToolProperty(int(B::kPropErase), 1);
    EXPECT_EQ(brush.Mode(), B::kErase);
    const std::vector<int> erasing = ids();
    // Exactly one entry disappears, and the two searches below show that it is the paint load. The
    // size entry stays last in the list.
    EXPECT_EQ(painting.size(), erasing.size() + 1);
    EXPECT_NE(std::find(painting.begin(), painting.end(), int(B::kPropPaintLoad)), painting.end());
    EXPECT_EQ(std::find(erasing.begin(), erasing.end(), int(B::kPropPaintLoad)), erasing.end());
    EXPECT_EQ(erasing.back(), int(CToolBase::kPropSize));
}

TEST_F(BitmapBrush, TheRecordKeepsSettingsAndBitmaps)
{
    B saved;
    saved.SetToolProperty(int(B::kPropSpacing), 0.4f);
    saved.SetToolProperty(int(B::kPropErase), 1);
    saved.SetToolProperty(int(B::kPropGrainRotation), -0.25f);
    saved.SetToolProperty(int(B::kPropHueVariation), 0.3f);
    // The blend mode lies outside m_Settings but travels in the same record, as the mode word of
    // the settings block.
    saved.m_nStrokeBlendMode = 5;
    ASSERT_EQ(saved.FitBitmap(B::kGrain, *Picture(64, 64, 30, 30)), kErrNone);
    ASSERT_EQ(saved.InvertBitmapBrushHead(B::kHead), kErrNone);
    const std::vector<uint8_t> bytes = Record(saved);

    B loaded;
    ASSERT_EQ(Load(loaded, bytes), kErrNone);
    EXPECT_FLOAT_EQ(loaded.m_Settings.rSpacing, 0.4f);
    EXPECT_EQ(loaded.m_Settings.fErase, 1);
    EXPECT_FLOAT_EQ(loaded.m_Settings.rGrainRotation, -0.25f);
    EXPECT_FLOAT_EQ(loaded.m_Settings.rHueVariation, 0.3f);
    EXPECT_EQ(loaded.m_nStrokeBlendMode, 5);
    EXPECT_EQ(Pixels(loaded.Bitmap(B::kHead)), Pixels(saved.Bitmap(B::kHead)));
    EXPECT_EQ(Pixels(loaded.Bitmap(B::kGrain)), Pixels(saved.Bitmap(B::kGrain)));
    EXPECT_GT(loaded.Pyramid(B::kGrain).LevelCount(), 0);
    // Saving the loaded brush again must give the same bytes. This also covers what the checks
    // above do not compare one by one, such as the load map.
    EXPECT_EQ(Record(loaded), bytes);
}

TEST_F(BitmapBrush, SettingsBlocksOfEveryLengthLoad)
{
    struct SCase {
        uint32_t tag;
        std::vector<uint32_t> words;
        float hue;        // hue variation after the load (the brush held 0.3)
        int32_t useLoad;  // the use load map flag (cleared before reading)
        int32_t mode;
        float follow, strength;
    };
    // Shorter blocks keep what they do not carry. With 24 settings the hue variation stays at the
    // 0.3 set beforehand, and with 27 it becomes 0.25. A strength of 1.5 is limited to 1, and a
    // mode of 28 is not accepted and becomes 0.
    const SCase cases[] = {
        {B::kRecSettingsA, BlockAWords(24, 3, -0.5f, 1.5f), 0.3f, 0, 3, -0.5f, 1.0f},   // 104 bytes
        {B::kRecSettingsA, BlockAWords(27, 28, 0.5f, 0.5f), 0.25f, 0, 0, 0.5f, 0.5f},   // 116 bytes
        {B::kRecSettingsB, std::vector<uint32_t>(7, Bits(0.5f)), 0.3f, 0, 0, 0, 0.25f}, // 28 bytes
        {B::kRecSettingsB, [] {
             std::vector<uint32_t> w(7, Bits(0.5f));
             // The eighth word is the use load map flag, an integer. The seven-word block lacks
             // it, and there the flag ends as 0.
             w.push_back(1);
             return w;
         }(), 0.3f, 1, 0, 0, 0.25f},                                                    // 32 bytes
    };
    for (const SCase& c : cases) {
        B brush;
        brush.m_Settings.rHueVariation = 0.3f;
        // The flag starts at 1 so that a load which forgot to clear it would show in the cases
        // that expect 0.
        brush.m_Settings.fUseLoadMap = 1;
        ASSERT_EQ(Load(brush, Block(c.tag, c.words)), kErrNone) << c.words.size();
        EXPECT_FLOAT_EQ(brush.m_Settings.rHueVariation, c.hue) << c.words.size();
        EXPECT_EQ(brush.m_Settings.fUseLoadMap, c.useLoad) << c.words.size();
        EXPECT_EQ(brush.m_nStrokeBlendMode, c.mode) << c.words.size();
        EXPECT_FLOAT_EQ(brush.m_Settings.rFollowDirection, c.follow) << c.words.size();
        EXPECT_FLOAT_EQ(brush.m_Settings.rStrength, c.strength) << c.words.size();
        // A record without a head record leaves the head empty.
        EXPECT_EQ(brush.Bitmap(B::kHead).Width(), 0);
    }
}

TEST_F(BitmapBrush, ABadRecordGives16AndLeavesTheBrushAsItWas)
{
    B source;
    source.SetToolProperty(int(B::kPropSpacing), 0.9f);
    const std::vector<uint8_t> good = Record(source);
    // The three records fail at different points: at the end of the data, at the first block's
    // length, and while decoding a bitmap after the settings have been read. The last is the hard
    // one, since nothing may be applied to the brush until the whole record has proved readable.
    std::vector<std::vector<uint8_t>> bad;
    bad.push_back(std::vector<uint8_t>(good.begin(), good.end() - 10));  // a PNG record cut short
    std::vector<uint8_t> wrongLength = good;
    // Byte 4 is the first byte of the length field, straight after the 4-byte tag.
    wrongLength[4] = 0xFF;                                                 // block A longer than the data
    bad.push_back(wrongLength);
    std::vector<uint8_t> damagedPng = good;
    // XOR with a non-zero value changes the byte whatever it held, where a plain assignment might
    // store the value already there.
    damagedPng[damagedPng.size() - 200] ^= 0xFF;                          // the load map no longer decodes
    damagedPng[damagedPng.size() - 201] ^= 0x5A;
    bad.push_back(damagedPng);
    for (size_t i = 0; i < bad.size(); ++i) {
        B brush;
        // The strength is set away from its default, so a load that reset the brush to its
        // defaults before failing would be noticed as well as one that half applied the record.
        brush.SetToolProperty(int(B::kPropStrength), 0.6f);
        const std::vector<uint8_t> before = Record(brush);
        EXPECT_EQ(Load(brush, bad[i]), kErrFileReadWrite) << i;
        EXPECT_EQ(Record(brush), before) << i;
    }
}

TEST_F(BitmapBrush, SizeAndSpacingFollowPressureAndTheHead)
{
    B brush;
    brush.m_rSize = 1.0f;
    EXPECT_FLOAT_EQ(brush.ToolPixelSize(Pt(0, 0, 0)), 2.0f);
    // The size returned for zero pressure is 2 while the remembered one is 1, so the two values
    // are not interchangeable.
    EXPECT_FLOAT_EQ(brush.m_rLastPixelSize, 1.0f);
    EXPECT_FLOAT_EQ(brush.ToolPixelSize(Pt(0, 0, 1)), 150.0f);
    // With full size independence the pressure no longer matters: zero pressure now gives the 150
    // that full pressure gave before.
    brush.m_Settings.rSizeIndependence = 1;
    EXPECT_FLOAT_EQ(brush.ToolPixelSize(Pt(0, 0, 0)), 150.0f);
    EXPECT_NEAR(brush.ToolAdvance(100), 9.1204f, 1e-4f);
    // Zero spacing still advances by 1. A stroke steps from dab to dab by this distance, and a
    // step of 0 would never reach its end.
    brush.m_Settings.rSpacing = 0;
    EXPECT_FLOAT_EQ(brush.ToolAdvance(100), 1.0f);
}

TEST_F(BitmapBrush, TheDabAngleIsSmoothedTheShorterWayRound)
{
    B brush;
    brush.m_rSize = 0;
    brush.m_nSegmentIndex = 1;
    brush.m_rPrevDabAngle = 0.1f;
    // The head turns with the tilt direction, a quarter turn on: 0.65 gives
    // 0.9, moved to -0.1 after 0.1. The smallest advance (1) gives k = 3.5.
    brush.m_ptSegEnd = CToolBase::CStrokePoint{10, 10, 1.0f};
    brush.m_ptSegEnd.direction = 0.65f;
    brush.CalcInputEffectsBeforeStrokeSegment();
    // Angles are counted in turns. The new one weighs 1 / k and the previous one (k - 1) / k, so
    // the result is (-0.1 + 0.25) / 3.5, about 0.043. Without the move from 0.9 to -0.1 it would
    // be 1.15 / 3.5, about 0.33, and the head would swing the long way round.
    EXPECT_NEAR(brush.m_rDabAngle, -0.1f / 3.5f + 0.1f * 2.5f / 3.5f, 1e-5f);
    // A sharp turn is not smoothed.
    brush.m_rPrevDabAngle = 0.1f;
    // The corner flag makes the dab take the new angle at once, as 0.9 and not as its equal -0.1.
    brush.m_ptSegEnd.corner = 1;
    brush.CalcInputEffectsBeforeStrokeSegment();
    EXPECT_NEAR(brush.m_rDabAngle, 0.9f, 1e-5f);
    // The outline turns with the dab.
    EXPECT_NEAR(brush.CursorRotation(Pt(0, 0)), (1.25f - 0.9f) * 2 * 3.14159265f, 1e-4f);
}

TEST_F(BitmapBrush, ErasingTakesHeightThenAlphaWetnessAndMetal)
{
    struct SCase {
        uint16_t height;
        uint32_t c;
        CPaintCell after;
    };
    // The erase amount e is taken from the height first, and what is left over comes off alpha,
    // gloss and metal. In the fourth case 360 - 200 = 160 remains, and alpha 255 - 160 = 95 is
    // 0x5F. Gloss loses twice the excess and its lowest bit, the wet bit, is cleared: 201 - 2 =
    // 199 becomes 198. Values stop at 0, and the colour bits stay even when alpha reaches 0.
    const SCase cases[] = {
        {100, 65535, {0x00336699u, 0, 0, 0}},      // e = 379: the excess of 279 takes everything
        {1000, 32768, {0xFF336699u, 360, 201, 50}}, // e = 640: only height
        {0, 256, {0xFE336699u, 0, 198, 49}},        // e = 1: alpha and metal by 1, gloss by 2, wet bit off
        {200, 49152, {0x5F336699u, 0, 0, 0}},       // e = 360: the excess of 160
        {65535, 65535, {0x00336699u, 0, 0, 0}},    // e = 65814, past 32 bits before the shift
    };
    for (const SCase& c : cases) {
        CPaintCell cell{0xFF336699u, c.height, 201, 50};
        bitmapdab::EraseCell(cell, c.c);
        EXPECT_EQ(cell, c.after) << c.height << " " << c.c;
        // Gloss and wetness are compared on their own, so the check does not depend on which
        // members the cell's operator== looks at.
        EXPECT_EQ(cell.m_nGlossWet, c.after.m_nGlossWet) << c.height << " " << c.c;
    }
}

TEST_F(BitmapBrush, PaintLoadRunsOutAlongTheStroke)
{
    B brush;
    brush.m_rDabStrength = 1.0f;
    // 257 is full strength because 255 * 257 = 65535, which spreads a byte of the head over the
    // whole 16-bit coverage range.
    EXPECT_EQ(brush.StrengthFactor(), 257u);
    brush.m_Settings.rPaintLoad = 0.5f;
    // A load of 0.5 lasts 1250 units of stroke length and falls evenly: at 625 half is left, 128.5
    // rounded up to 129. Past the end the factor stays 0. A negative result would wrap to a huge
    // unsigned number.
    for (const auto& [length, factor] : {std::pair{0.0f, 257u}, {625.0f, 129u}, {1250.0f, 0u}, {2000.0f, 0u}}) {
        brush.m_rStrokeLength = length;
        EXPECT_EQ(brush.StrengthFactor(), factor) << length;
    }
}

TEST_F(BitmapBrush, TheVectorCoverageRowEqualsTheScalarOne)
{
    // The fixed seed makes each run draw the same values, so a failure can be repeated.
    std::mt19937 draw(19);
    // The row lengths are all odd, so a vector loop cannot finish evenly and its handling of the
    // remaining pixels is tested too. A length of 1 may never enter the vector loop at all.
    for (int32_t n : {1, 7, 17, 33, 101, 257}) {
        std::vector<uint8_t> head(static_cast<size_t>(n)), grain(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            head[size_t(i)] = uint8_t(draw());
            // Every third grain value is 255, the one that must leave the coverage exactly as it
            // was: c * 255 / 255.
            grain[size_t(i)] = uint8_t(i % 3 == 0 ? 255 : draw());
        }
        for (uint32_t s : {257u, 129u, 1u}) {
            for (const uint8_t* pGrain : {static_cast<const uint8_t*>(nullptr), static_cast<const uint8_t*>(grain.data())}) {
                std::vector<uint32_t> vec(static_cast<size_t>(n)), ref(static_cast<size_t>(n));
                bitmapdab::CoverageRow(head.data(), pGrain, s, vec.data(), n);
                bitmapdab::CoverageRowScalar(head.data(), pGrain, s, ref.data(), n);
                EXPECT_EQ(vec, ref) << n << " " << s;
                for (int32_t i = 0; i < n; ++i) {
                    const uint32_t c = head[size_t(i)] * s;
                    // The scalar row is checked against the plain formula as well, because two
                    // routines sharing one mistake would still agree. The product is at most 65535
                    // * 255, which fits in 32 bits, and the division drops the fraction. A null
                    // grain means no thinning.
                    EXPECT_EQ(ref[size_t(i)], pGrain ? c * pGrain[i] / 255 : c);
                }
            }
        }
    }
}

TEST_F(BitmapBrush, TheVectorDabRowsEqualTheScalarOnes)
{
    std::mt19937 draw(87);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(draw); };
    // Heads: the brush's own level and a small odd one, read along rows at
    // random angles, scales and centres that run off the level's edges.
    B brush;
    // The small images reach cases the brush's own level does not: an odd width and height, and a
    // 2x2 level where almost any step leaves the picture.
    CImage8 odd(37, 29), tiny(2, 2);
    for (CImage8* pImage : {&odd, &tiny}) {
        CImNav8 nav(pImage);
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                nav.Row(y)[x] = uint8_t(draw());
    }
    for (CImage8* pLevel : {B::LevelFor(brush.Bitmap(B::kHead), brush.Pyramid(B::kHead), 0.3f), &odd, &tiny}) {
        const CImNav8 level(pLevel);
        for (const int32_t n : {1, 7, 17, 33, 101, 257}) {
            for (int trial = 0; trial < 8; ++trial) {
                bitmapdab::SHeadRow row;
                row.nLeft = int32_t(draw() % 200);
                // The row's centre may lie up to 20 pixels before its first or after its last
                // pixel, so some rows lie to one side of the dab.
                row.rCentreX = float(row.nLeft) + uniform(-20, float(n) + 20);
                row.rDy = uniform(-60, 60);
                // 6.3 is a little more than a full circle of 2 pi, so the angles cover all
                // directions.
                const float a = uniform(0, 6.3f);
                row.rSin = std::sin(a);
                row.rCos = std::cos(a);
                row.rK = uniform(0.2f, 3);
                // The halving is an integer division made before the conversion to float. A width
                // of 37 gives 18 and a width of 2 gives 0, so the tiny level also tests a radius
                // of zero.
                row.rR = float((level.m_nWidth - 1) / 2) / row.rK;
                // The two rows start with different values, 1 and 2, so a pixel that either
                // routine leaves unwritten shows up as a difference.
                std::vector<uint8_t> vec(size_t(n), 1), ref(size_t(n), 2);
                bitmapdab::HeadRow(level, row, vec.data(), n);
                bitmapdab::HeadRowScalar(level, row, ref.data(), n);
                EXPECT_EQ(vec, ref) << n << " " << trial;
                std::vector<int32_t> u(static_cast<size_t>(n)), v(static_cast<size_t>(n));
                std::vector<int32_t> refU(static_cast<size_t>(n)), refV(static_cast<size_t>(n));
                bitmapdab::HeadPointsRow(row, u.data(), v.data(), n);
                bitmapdab::HeadPointsRowScalar(row, refU.data(), refV.data(), n);
                EXPECT_EQ(u, refU) << n << " " << trial;
                EXPECT_EQ(v, refV) << n << " " << trial;
            }
        }
    }
    // Picking points of head rows at random angles and scales, some far off
    // the canvas, with pick-ups that round to 0 for the faint head values.
    for (const int32_t n : {1, 7, 17, 33, 101, 257}) {
        std::vector<uint8_t> headRow(static_cast<size_t>(n));
        // About a third of the head values are forced down to 0, 1 or 2, since a plain random byte
        // would seldom be so faint.
        for (uint8_t& value : headRow)
            value = uint8_t(draw() % 3 == 0 ? draw() % 3 : draw());
        for (const float far : {0.0f, 4.0e4f}) {
            bitmapdab::SPickRow pick;
            // The middle of the row lies between pixels when n is even and on a pixel when n is
            // odd: 7 pixels give 3.
            pick.rCw = float(n - 1) / 2;
            pick.rDr = uniform(-80, 80);
            const float a = uniform(0, 6.3f);
            pick.rSin = std::sin(a);
            pick.rCos = std::cos(a);
            pick.rK = uniform(0.05f, 3);
            pick.rCx = uniform(-50, 900) + far;
            pick.rCy = uniform(-50, 900);
            pick.rKeep = uniform(0.2f, 1);
            std::vector<int32_t> refX(static_cast<size_t>(n)), refY(static_cast<size_t>(n));
            // The scalar results are computed once, ahead of the loop over the vector targets, so
            // each target is held to the same reference.
            bitmapdab::PickPointsRowScalar(headRow.data(), pick, refX.data(), refY.data(), n);
            // The paint picked up from colours of every alpha, faint ones
            // leaving none.
            std::vector<uint32_t> sampled(static_cast<size_t>(n)), refPaint(static_cast<size_t>(n));
            for (uint32_t& colour : sampled)
                colour = draw() % 4 == 0 ? (draw() % 3) << 24 | (draw() & 0xFFFFFF) : uint32_t(draw());
            int32_t refFirst = 0, refLast = 0;
            bitmapdab::PickedPaintRowScalar(headRow.data(), pick, sampled.data(), refPaint.data(), n, refFirst,
                                            refLast);
            ForEachVectorTarget([&](const char* target) {
                // Prefilled with 1 while the reference starts at 0, so an element that both
                // routines skip would also be reported.
                std::vector<int32_t> vecX(size_t(n), 1), vecY(size_t(n), 1);
                bitmapdab::PickPointsRow(headRow.data(), pick, vecX.data(), vecY.data(), n);
                EXPECT_EQ(vecX, refX) << target << " " << n;
                EXPECT_EQ(vecY, refY) << target << " " << n;
                std::vector<uint32_t> paint(size_t(n), 1);
                int32_t first = 0, last = 0;
                bitmapdab::PickedPaintRow(headRow.data(), pick, sampled.data(), paint.data(), n, first, last);
                EXPECT_EQ(paint, refPaint) << target << " " << n;
                // The first and last positions are compared besides the pixels, as they tell the
                // caller which part of the row has paint.
                EXPECT_EQ(first, refFirst) << target << " " << n;
                EXPECT_EQ(last, refLast) << target << " " << n;
            });
        }
    }
    for (const int32_t n : {1, 7, 17, 33, 101, 257}) {
        std::vector<int32_t> paper(static_cast<size_t>(n));
        std::vector<uint32_t> cover(static_cast<size_t>(n));
        std::vector<uint16_t> transit(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            // Paper heights run from -9000 to 50999, so for each setting below there can be values
            // under the low end as well as above the top of the range.
            paper[size_t(i)] = int32_t(draw() % 60000) - 9000;
            cover[size_t(i)] = i % 5 == 0 ? 65535 : draw() % 65536;
            transit[size_t(i)] = uint16_t(i % 7 == 0 ? 0xFFFF : draw());
        }
        // A range of 51000 gives a long slope, while 7 and 1 are close to a plain threshold. 1 is
        // the smallest range that can still be divided by. The depths go from full down to the
        // faintest.
        for (const auto& [low, range, depth] : {std::tuple{-500, 51000, 65535u}, {1000, 7, 32768u}, {0, 1, 1u}}) {
            // Both routines change the coverage in place, so each needs its own copy of the same
            // input.
            std::vector<uint32_t> vec = cover, ref = cover;
            bitmapdab::PaperRow(vec.data(), paper.data(), n, low, range, depth);
            bitmapdab::PaperRowScalar(ref.data(), paper.data(), n, low, range, depth);
            EXPECT_EQ(vec, ref) << n << " " << range;
        }
        std::vector<CPaintCell> cells(static_cast<size_t>(n));
        for (CPaintCell& cell : cells) {
            // A quarter of the cells have no height, a quarter the greatest, and the rest less
            // than 600. That way the erase amount sometimes exceeds the height and sometimes does
            // not.
            const uint32_t h = draw() % 4;
            cell = CPaintCell{uint32_t(draw()), uint16_t(h == 0 ? 0 : h == 1 ? 65535 : draw() % 600),
                              uint8_t(draw()), uint8_t(draw())};
        }
        {
            std::vector<CPaintCell> vec = cells, ref = cells;
            int32_t vecFirst = 0, vecLast = 0, refFirst = 0, refLast = 0;
            bitmapdab::EraseRow(vec.data(), cover.data(), n, vecFirst, vecLast);
            bitmapdab::EraseRowScalar(ref.data(), cover.data(), n, refFirst, refLast);
            // Comparing raw bytes covers all members of the cell, including the gloss and wet
            // bits.
            EXPECT_EQ(std::memcmp(vec.data(), ref.data(), vec.size() * sizeof(CPaintCell)), 0) << n;
            EXPECT_EQ(vecFirst, refFirst);
            EXPECT_EQ(vecLast, refLast);
        }
        for (const float d : {1.0f, -0.37f, 0.0f}) {
            // The sign of d is split off: the routine receives its size and, separately, whether
            // it points toward more paint. A d of 0 has size 0 and counts as not positive.
            const bitmapdab::SLightness light{uint32_t(draw() % 65536), std::fabs(d), d > 0};
            std::vector<uint16_t> vec = transit, ref = transit;
            int32_t vecFirst = 0, vecLast = 0, refFirst = 0, refLast = 0;
            bitmapdab::LightenRow(vec.data(), cover.data(), n, vecFirst, vecLast, light);
            bitmapdab::LightenRowScalar(ref.data(), cover.data(), n, refFirst, refLast, light);
            EXPECT_EQ(vec, ref) << n << " " << d;
            EXPECT_EQ(vecFirst, refFirst);
            EXPECT_EQ(vecLast, refLast);
        }
    }
}

TEST_F(BitmapBrush, PaperGrainThinsTheCoverage)
{
    struct SCase {
        uint32_t c;
        int32_t paper, low, range;
        uint32_t depth;
        uint32_t after;
    };
    // The share that goes falls evenly from full at the low end to none at low + range, scaled by
    // the depth. Paper at 70 with low 20 and range 100 is half way, so half the depth applies. In
    // the fourth case that is 16384 of 65536, and 40000 loses 10000. Paper at 120 is exactly low +
    // range and takes nothing.
    const SCase cases[] = {
        {65535, 70, 20, 100, 65535, 32768}, // half way up the range: t = 32767, half goes
        {65535, 10, 20, 100, 65535, 1},     // below the range: t = 65535, all but 1
        {65535, 120, 20, 100, 65535, 65535},// above: untouched
        {40000, 70, 20, 100, 32768, 30000}, // depth 0.5: t = 16384, a quarter goes
        {0, 10, 20, 100, 65535, 0},
    };
    for (const SCase& c : cases) {
        uint32_t cover = c.c;
        bitmapdab::PaperRowScalar(&cover, &c.paper, 1, c.low, c.range, c.depth);
        EXPECT_EQ(cover, c.after) << c.c << " " << c.paper;
    }
}

TEST_F(BitmapBrush, LightnessVariationMovesTransitWords)
{
    struct SCase {
        uint16_t w;
        uint32_t c;
        float d, L;
        uint16_t after;
    };
    // The word first grows by the coverage's share of what it lacks and is then pulled toward its
    // target. In the third case it grows from 0 to 32767, and half way to 16384 is 24575.5, cut to
    // 24575. With zero coverage neither step moves it.
    const SCase cases[] = {
        {32768, 65535, 1.0f, 1.0f, 65535},  // grows to 65534, target 65535
        {32768, 65535, -1.0f, 1.0f, 2},     // target 1: the word falls to it but for rounding
        {0, 32768, 0.5f, 0.5f, 24575},      // grows to 32767, halfway back to 16384
        {32768, 0, -1.0f, 1.0f, 32768},     // no coverage, no change
    };
    for (const SCase& c : cases) {
        uint16_t w = c.w;
        int32_t first = 0, last = 0;
        bitmapdab::LightenRowScalar(&w, &c.c, 1, first, last,
                                    bitmapdab::SLightness{uint32_t(LRound(c.L * 65535)), std::fabs(c.d), c.d > 0});
        EXPECT_EQ(w, c.after) << c.w << " " << c.c << " " << c.d;
        // An unchanged row must report an empty range, with last below first. Both start at 0
        // here, which would count as one changed cell, so the routine has to write them even when
        // it changes nothing.
        EXPECT_EQ(last >= first, c.after != c.w);
    }
}

TEST_F(BitmapBrush, HueAndLightnessVariationChangeThePickedUpColour)
{
    B::SColourVariation v;
    v.a = 0.25f;
    v.b = 0.1f;
    v.c = 0.5f;
    // Red under the hue push: hue 0.1, saturation stays 1.
    float hc = 0, sc = 1;
    // hc and sc are changed in place, and the values left in them serve as the current colour's
    // hue and saturation in the first VariedColour check.
    B::PushHue(hc, 0.5f, sc, v);
    EXPECT_NEAR(hc, 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(sc, 1.0f);
    // A grey at full hue variation takes the current colour's hue and
    // saturation and keeps its lightness (128 / 255).
    EXPECT_EQ(B::VariedColour(0xFF808080u, v, 1.0f, 0, hc, sc), 0xFFFF9901u);
    // Half way toward hue 0.1 from 0.9 goes the shorter way round, to 0.
    B::SColourVariation none;
    // Going the long way round would end at hue 0.5, which is cyan instead of red.
    EXPECT_EQ(B::VariedColour(0xFFFF0099u, none, 0.5f, 0, 0.1f, 1.0f), 0xFFFF0000u);
    // Lightness: toward black by L |d| (200 to 100), or all the way to
    // white; the alpha stays.
    none.d = -0.5f;
    EXPECT_EQ(B::VariedColour(0x80C8C8C8u, none, 0, 1.0f, 0, 0), 0x80646464u);
    none.d = 1;
    EXPECT_EQ(B::VariedColour(0x40336699u, none, 0, 1.0f, 0, 0), 0x40FFFFFFu);
}

TEST_F(BitmapBrush, TheLoadedColourFollowsTheHeadLevel)
{
    B brush;
    ASSERT_EQ(brush.m_LoadedColour.SetSize(B::kMapSide, B::kMapSide), kErrNone);
    // The last dab's 200 by 200 area: red on the left half, blue on the right.
    const gCRect big{100, 100, 300, 300}, small{150, 150, 250, 250};
    {
        CImNav nav(&brush.m_LoadedColour);
        for (int32_t y = 0; y < nav.m_nHeight; ++y)
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                nav.Row(y)[x] = CPixel(x < 200 ? 0xFFFF0000u : 0xFF0000FFu);
        // A single odd pixel shows whether the rescale averages its source box or just picks one
        // pixel from it.
        nav.Row(120)[120] = CPixel(0xFF00FF00u);
    }
    // The previous area is reached without a brush object, so it is shared by all brushes and must
    // be set here, not left to whatever an earlier stroke stored.
    B::PreviousColourArea() = big;
    brush.m_ColourArea = small;
    ASSERT_EQ(brush.RescaleLoadedColour(), kErrNone);
    CImNav nav(&brush.m_LoadedColour);
    // Halved: columns 150..199 red, 200..249 blue; the green pixel at
    // (120, 120) of the old area lands at (160, 160), a quarter of its box.
    EXPECT_EQ(nav.Row(200)[199].m_nValue, 0xFFFF0000u);
    EXPECT_EQ(nav.Row(200)[200].m_nValue, 0xFF0000FFu);
    // Column 160 is 10 into the new area, which is 20 into the old one, so the box covers columns
    // and rows 120 and 121. One green pixel among three red ones gives 255 * 3 / 4 = 191 (0xBF)
    // red and 255 / 4 = 63 (0x3F) green, with the fractions dropped.
    EXPECT_EQ(nav.Row(160)[160].m_nValue, 0xFFBF3F00u);
    EXPECT_EQ(nav.Row(120)[120].m_nValue, 0xFF00FF00u);  // outside the new area: as it was
    // The rescale has stored the new area as the previous one. That is what lets the next call see
    // that nothing has moved.
    EXPECT_EQ(B::PreviousColourArea().right, 250);
    // The same area again changes nothing.
    ASSERT_EQ(brush.RescaleLoadedColour(), kErrNone);
    EXPECT_EQ(nav.Row(160)[160].m_nValue, 0xFFBF3F00u);
}

TEST_F(BitmapBrush, SmoothingAndTaperValues)
{
    const B::SSmoothPlan plan = B::PlanSmoothing(1.0f, 0.22f, 3);
    EXPECT_NEAR(plan.u, 31.85f, 0.01f);
    EXPECT_NEAR(plan.Lv, 5.993f, 0.001f);
    EXPECT_EQ(plan.D0, 32);
    EXPECT_EQ(plan.D, 2);
    EXPECT_FLOAT_EQ(plan.A, 0.25f);
    EXPECT_EQ(B::PlanSmoothing(0.005f, 0.22f, 50).D, 0);

    B brush;
    brush.m_Settings.rTaperLength = 0.2f;
    brush.m_Settings.rTaperPosition = 0.5f;
    // A length of 0.2 at position 0.5 gives each end 0.1 of the stroke. At 0.05 the value is 0.05
    // / 0.1 = 0.5, at 0.97 it is (1 - 0.97) / 0.1 = 0.3, and between the two ends it stays at 1.
    EXPECT_FLOAT_EQ(brush.TaperValue(0.05f), 0.5f);
    EXPECT_FLOAT_EQ(B::TaperWeight(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(brush.TaperValue(0.5f), 1.0f);
    EXPECT_NEAR(brush.TaperValue(0.97f), 0.3f, 1e-5f);
    brush.m_Settings.rTaperPosition = 0.99f;  // only the start tapers
    // The start now gets the whole length, so the value is 0.05 / 0.2 = 0.25. A split in
    // proportion to 0.99 would give about 0.2525 and fail.
    EXPECT_FLOAT_EQ(brush.TaperValue(0.05f), 0.25f);
    EXPECT_FLOAT_EQ(brush.TaperValue(1.0f), 1.0f);
}

namespace {

class BitmapBrushStroke : public BrushStrokeTest {
protected:
    // Whether a cell shows paint other than the reference cell's.
    static bool Changed(const CPaintCell& c, const CPaintCell& ref)
    {
        // At zero alpha the colour bits are invisible, so a difference in them does not count.
        // Height, gloss and metal are not looked at.
        return c.Alpha() != ref.Alpha() || (c.Alpha() > 0 && c.m_nColour != ref.m_nColour);
    }

    // Gives the brush settings that place and turn its dabs at random. It also sets size and
    // strength, so a test that wants other values has to assign them after this call.
    static void Scattered(B& brush)
    {
        brush.m_rSize = 0.15f;
        brush.m_Settings.rStrength = 0.8f;
        brush.m_Settings.rScatter = 0.6f;
        brush.m_Settings.rRotationJitter = 0.5f;
        brush.m_Settings.rFollowDirection = 0.5f;
    }
};

} // namespace

TEST_F(BitmapBrushStroke, ATransitStrokePaintsAlongItsPath)
{
    B brush;
    brush.m_rSize = 0.1f;
    brush.m_Settings.rStrength = 1.0f;
    const std::vector<CPaintCell> cells = Stroke(brush, Line());
    EXPECT_GT(At(cells, 80, 81).Alpha(), 100u);
    EXPECT_GT(At(cells, 30, 80).Alpha(), 100u);
    EXPECT_EQ(At(cells, 80, 20).Alpha(), 0u);
    // The points collected for the stroke must be gone at pen-up, or the next stroke would start
    // with them.
    EXPECT_EQ(brush.m_aPoints.GetSize(), 0);
}

TEST_F(BitmapBrushStroke, ReplaysWithTheSameStrokeNumberPaintTheSameCells)
{
    B brush;
    Scattered(brush);
    ExpectReplayEqual(brush);
    // Another stroke number scatters the dabs elsewhere.
    const std::vector<CPaintCell> first = Stroke(brush, Line());
    const std::vector<CPaintCell> second = Stroke(brush, Line());
    // The difference comes from the random settings made by Scattered, which is why the test uses
    // that brush and not a plain one.
    EXPECT_NE(std::memcmp(first.data(), second.data(), first.size() * sizeof(CPaintCell)), 0);
}

TEST_F(BitmapBrushStroke, BandsPaintWhatOneThreadPaints)
{
    struct SCase {
        B::EMode mode;
        float paper, variation;
    };
    // Erasing and picking up need paint on the canvas, as on an empty one they would have little
    // to show.
    Prefill(CPaintCell{0xFF804020u, 300, 0x41, 20});
    for (const SCase c : {SCase{B::kTransit, 0, 0}, SCase{B::kErase, 0, 0}, SCase{B::kTransit, 0.8f, 0.6f},
                          SCase{B::kPickup, 0.5f, 0.4f}}) {
        ExpectBandsMatch([&](bool) {
            // The brush is made inside the callback so that each run starts from the same state,
            // with nothing carried over from the run before.
            B brush;
            Scattered(brush);
            // Replaces the small size set by Scattered, so that one dab reaches over many rows and
            // its work can be divided.
            brush.m_rSize = 0.6f;
            // The mode is not set directly but follows from these two flags. fNoPickup stays set
            // for the erase case, where fErase decides.
            brush.m_Settings.fErase = c.mode == B::kErase;
            brush.m_Settings.fNoPickup = c.mode != B::kPickup;
            brush.m_Settings.rOpacity = 1;
            brush.m_Settings.rPaperDepth = c.paper;
            brush.m_Settings.rHueVariation = brush.m_Settings.rLightnessVariation = c.variation;
            brush.m_Settings.rPaintLoad = 0.9f;
            return Stroke(brush, Line());
        });
    }
}

TEST_F(BitmapBrushStroke, PaperGrainAndVariationChangeTheStroke)
{
    const auto stroke = [&](float paper, float lightness, B::EMode mode) {
        B brush;
        brush.m_rSize = 0.2f;
        brush.m_Settings.rStrength = 1;
        brush.m_Settings.fNoPickup = mode != B::kPickup;
        brush.m_Settings.rPaperDepth = paper;
        brush.m_Settings.rLightnessVariation = lightness;
        return Stroke(brush, Line());
    };
    const auto alphaSum = [](const std::vector<CPaintCell>& cells) {
        uint64_t sum = 0;
        for (const CPaintCell& c : cells)
            sum += c.Alpha();
        return sum;
    };
    // The paper's valleys hold less paint; its ridges as much as before.
    const std::vector<CPaintCell> plain = stroke(0, 0, B::kTransit);
    const std::vector<CPaintCell> grained = stroke(1, 0, B::kTransit);
    // The grained stroke must lose more than a tenth of its paint, a margin wide enough that
    // rounding alone cannot satisfy it.
    EXPECT_LT(alphaSum(grained), alphaSum(plain) * 9 / 10);
    int same = 0;
    // Looks along the middle of the stroke for cells with equal alpha. Those with no paint in the
    // plain stroke are not counted, since two empty cells agree trivially.
    for (int32_t x = 40; x < 120; ++x)
        same += At(grained, x, 81).Alpha() == At(plain, x, 81).Alpha() && At(plain, x, 81).Alpha() > 0;
    EXPECT_GT(same, 0);
    // Lightness variation moves the transit words dab by dab.
    EXPECT_NE(alphaSum(stroke(0, 1, B::kTransit)), alphaSum(plain));
    // Picked-up paint varies in lightness, the same in a replay.
    Prefill(CPaintCell{0xFF2040C0u, 40, 0x40, 0});
    // The canvas was prefilled after the transit strokes above, which needed it bare. The unvaried
    // pick-up stroke compared at the end is also painted after the prefill, so both start from the
    // same paint.
    B picker;
    picker.m_rSize = 0.2f;
    picker.m_Settings.fNoPickup = 0;
    picker.m_Settings.rStrength = 1;
    picker.m_Settings.rLightnessVariation = 1;
    picker.m_Settings.rHueVariation = 0.5f;
    ExpectReplayEqual(picker);
    const std::vector<CPaintCell> varied = Stroke(picker, Line());
    EXPECT_NE(At(varied, 80, 81).m_nColour, At(stroke(0, 0, B::kPickup), 80, 81).m_nColour);
}

TEST_F(BitmapBrushStroke, EraseAndPickUpChangeTheCellsUnderTheStroke)
{
    Prefill(CPaintCell{0xFF2040C0u, 40, 0x40, 0});
    B eraser;
    eraser.m_rSize = 0.2f;
    eraser.m_Settings.fErase = 1;
    eraser.m_Settings.rStrength = 1;
    const std::vector<CPaintCell> erased = Stroke(eraser, Line());
    // Erasing takes the height before the alpha, so an alpha below 255 goes together with a height
    // of 0. The cell at row 10 lies outside the stroke and must be unchanged in each member.
    EXPECT_LT(At(erased, 80, 81).Alpha(), 255u);
    EXPECT_EQ(At(erased, 80, 81).m_nHeight, 0);
    EXPECT_EQ(At(erased, 80, 10), (CPaintCell{0xFF2040C0u, 40, 0x40, 0}));

    B picker;
    picker.m_rSize = 0.2f;
    picker.m_Settings.fNoPickup = 0;
    picker.m_Settings.rStrength = 1;
    const std::vector<CPaintCell> mixed = Stroke(picker, Line());
    EXPECT_NE(At(mixed, 80, 81).m_nColour, 0xFF2040C0u);
    EXPECT_EQ(At(mixed, 80, 10), (CPaintCell{0xFF2040C0u, 40, 0x40, 0}));
}

TEST_F(BitmapBrushStroke, PickUpStrokesPaintWhatTheyPaintedBefore)
{
    // Over wet stripes (one of them translucent), plain, with the colour
    // pulled and varied, and with the transparency locked; on one thread and
    // in bands alike. A faster pick-up must leave every digest as it is.
    struct SCase {
        float pull, variation;
        bool fLocked;
        uint64_t digest;
    };
    // Each digest stands for all the cells the stroke returns, so a deliberate change to what
    // pick-up paints, or to the settings below, needs new values.
    const SCase cases[] = {
        {0, 0, false, 0x6F921A24202F7703u},
        {0.3f, 0.6f, false, 0x54AD38C75426A38Bu},
        {0, 0, true, 0x6A6593B12FD139E6u},
    };
    for (const SCase& c : cases) {
        // The hook prepares the layer before painting: it sets the transparency lock and writes a
        // striped cell at each position of the canvas.
        m_PrepareLayer = [&c](CLayer& layer) {
            layer.m_fPreserveTransparency = c.fLocked ? 1 : 0;
            CPaintCellNav nav(&layer.m_Cells, nullptr);
            for (int32_t y = 0; y < kSide; ++y)
                for (int32_t x = 0; x < kSide; ++x) {
                    const CPaintCell cell = Stripe(x, y);
                    nav.SetRandomCell(x, y, &cell);
                }
        };
        // ExpectBandsMatch compares the runs and returns the cells, so the digest is taken from a
        // result already known to be the same on one thread and in bands.
        const std::vector<CPaintCell> cells = ExpectBandsMatch([&](bool) {
            B brush;
            Scattered(brush);
            brush.m_rSize = 0.4f;
            brush.m_Settings.fNoPickup = 0;
            brush.m_Settings.rPaintLoad = 0.9f;
            brush.m_Settings.rColourPull = c.pull;
            brush.m_Settings.rHueVariation = brush.m_Settings.rLightnessVariation = c.variation;
            return Stroke(brush, Line());
        });
        EXPECT_EQ(Digest(cells), c.digest) << std::hex << Digest(cells) << " pull " << c.pull;
    }
    // The hook holds a reference to an entry of the local table, and the fixture member outlives
    // this function body, so it is cleared before the table goes away.
    m_PrepareLayer = nullptr;
}

TEST_F(BitmapBrushStroke, ATaperRepaintsTheStrokeAtPenUp)
{
    B live, tapered;
    for (B* b : {&live, &tapered}) {
        b->m_rSize = 0.15f;
        b->m_Settings.rStrength = 1;
    }
    // The taper is measured as a share of the whole stroke, and that length is known only at
    // pen-up. The stroke therefore has to be painted again from its stored points.
    tapered.m_Settings.rTaperLength = 0.3f;
    const std::vector<CPaintCell> a = Stroke(live, Line());
    const std::vector<CPaintCell> b = Stroke(tapered, Line());
    // The live stroke's round end is about 21 cells tall; the tapered end
    // starts from a point.
    const auto tall = [](const std::vector<CPaintCell>& cells, int32_t x) {
        int n = 0;
        for (int32_t y = 60; y < 100; ++y)
            n += Changed(At(cells, x, y), At(cells, x, 10));
        return n;
    };
    EXPECT_GE(tall(a, 24), 18);
    EXPECT_LE(tall(b, 24), 10);
    EXPECT_GT(tall(b, 24), 0);
    // In the middle of the stroke the taper has reached full size, so both strokes are equally
    // tall there within 2 cells.
    EXPECT_NEAR(tall(a, 80), tall(b, 80), 2);
    EXPECT_EQ(tapered.m_aPoints.GetSize(), 0);
}

TEST_F(BitmapBrushStroke, AClickPaintsOneDab)
{
    B brush;
    brush.m_rSize = 0.1f;
    brush.m_Settings.rStrength = 1;
    // A path of a single point has no length to advance along, yet it must still leave a dab. The
    // cell 20 columns away stays empty.
    const std::vector<CPaintCell> cells = Stroke(brush, std::vector<gCRPoint>{{80, 80}}, 0.5f);
    EXPECT_GT(At(cells, 80, 80).Alpha(), 0u);
    EXPECT_EQ(At(cells, 100, 80).Alpha(), 0u);
}
