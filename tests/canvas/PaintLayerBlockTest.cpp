// The paint layer block: round trips of paint and paper, the parameter
// payload, the first-layer rule of newer files, masked saves, the texture
// address of undo records and malformed cell passes.
#include "canvas/NewPainting.h"
#include <cmath>
#include <memory>

#include "LayerFixture.h"
#include "base/gCImageCodec.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasInfo.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "raster/CImage16.h"

namespace {

using namespace layertest;

// Adds the image codec to the layer fixture, so that a layer's paper texture can be written into
// its block and read back. A test saves one layer to bytes, then loads them into a second layer or
// picks the bytes apart by tag and offset.
class PaintLayerBlock : public LayerTest {
protected:
    void SetUp() override
    {
        // The base fixture goes up first and comes down last; the codec is in place only between
        // the two.
        LayerTest::SetUp();
        gCImageCodec::Install(&gCImageIO::Codec());
    }
    void TearDown() override
    {
        // The codec is installed for the whole process, so it is taken out again here and the
        // tests that follow do not come to depend on it.
        gCImageCodec::Install(nullptr);
        LayerTest::TearDown();
    }

    // Returns a value, so it can only use EXPECT: an ASSERT needs a void function. After a failed
    // save the test goes on with whatever bytes were written.
    static std::string Saved(CLayer& layer, CImage16* pMask = nullptr, int fShort = 0)
    {
        gCMemFile file;
        EXPECT_EQ(layer.SaveLayerData(file, 0, 0, pMask, fShort, nullptr), kErrNone);
        return BytesOf(file);
    }

    // The texel value names its place: 40 * column + row, at most 40 * 4 + 2 = 162, which fits a
    // byte. The sides differ (5 x 3), so a swapped width and height or a wrong row stride shows
    // up.
    static std::unique_ptr<CImage8> Grain()
    {
        auto image = std::make_unique<CImage8>(5, 3);
        CImNav8 nav(image.get());
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 5; ++x)
                nav.Row(y)[x] = uint8_t(40 * x + y);
        return image;
    }

    // A painted layer with a paper and properties of every kind.
    static void Paint(CLayer& layer)
    {
        // The three cells are the first, one beyond column 128 and so in another tile, and the
        // last of a 200 x 100 layer. The layer passed in must be at least that large.
        CellAt(layer, 0, 0) = Cell(0xFF102030, 100, 0x81, 7);
        CellAt(layer, 150, 70) = Cell(0x80405060, 3, 0x20, 0);
        CellAt(layer, 199, 99) = Cell(0x01000000, 0, 1, 255);
        layer.m_rOpacity = 0.5f;
        // A negative depth is an inverted paper. The value is exact in binary, so the test can
        // compare it with EXPECT_EQ after the round trip.
        layer.m_rPaperDepth = -0.375f;
        layer.m_rPaperScale = 0.8f;
        layer.m_ptPaperOffset = gCRPoint{3, 4};
        layer.m_nBlendMode = 6;
        layer.m_sName.CopyString("Wash");
        auto grain = Grain();
        // The grain dies when this function returns, while the callers save the layer later. That
        // works because the layer keeps a copy of its own.
        layer.SetPaperTexture(grain.get());
    }
};

TEST_F(PaintLayerBlock, RoundTripOfPaintPaperAndProperties)
{
    CLayer source(200, 100);
    Paint(source);
    const std::string bytes = Saved(source);
    CLayer target(200, 100);
    ASSERT_EQ(LoadBytes(target, bytes), kErrNone);
    EXPECT_EQ(CellAt(target, 0, 0), Cell(0xFF102030, 100, 0x81, 7));
    EXPECT_EQ(CellAt(target, 150, 70), Cell(0x80405060, 3, 0x20, 0));
    EXPECT_EQ(CellAt(target, 199, 99), Cell(0x01000000, 0, 1, 255));
    // This cell was never painted: the load must not spread paint to the rest of the map.
    EXPECT_EQ(CellAt(target, 50, 50), Cell(0, 0));
    EXPECT_EQ(target.m_rOpacity, 0.5f);
    EXPECT_EQ(target.m_rPaperDepth, -0.375f) << "the sign travels in its own field";
    // The load scale acts on this value on its way in, so the comparison leaves room for rounding.
    EXPECT_NEAR(target.m_rPaperScale, 0.8f, 1e-6);
    EXPECT_EQ(target.m_ptPaperOffset.x, 3);
    EXPECT_EQ(target.m_ptPaperOffset.y, 4);
    // Set because the block carries the paper values at the end of its parameters; the shorter,
    // older blocks leave it at 0.
    EXPECT_EQ(target.m_fPaperParamsLoaded, 1);
    EXPECT_EQ(target.m_nBlendMode, 6);
    EXPECT_TRUE(target.m_sName == source.m_sName);
    ASSERT_NE(target.m_pPaperTexture, nullptr);
    CImNav8 grain(target.m_pPaperTexture.get());
    EXPECT_EQ(grain.m_nWidth, 5);
    // The last texel, 40 * 4 + 2 = 162, is right only if the whole width and the row order
    // survived.
    EXPECT_EQ(grain.Row(2)[4], 162);
    EXPECT_EQ(target.m_ptContentOffset.x, 0);
}

TEST_F(PaintLayerBlock, BlocksComeInTheirOrder)
{
    CLayer layer(200, 100);
    Paint(layer);
    const std::vector<uint32_t> tags = TagsOf(Saved(layer));
    const std::vector<uint32_t> head = {0xff003086, 0xff003087, 0xff003088, 0xff003089, 0xff00308a, 0xff00308a,
                                        0xff00308a, 0xff00308a, 0xff00308a, 0xff00330d, 0xff003200, 0xff003302};
    // Guards the iterator range below, which would run past the end of a shorter list. Only the
    // head is compared, so further records may follow it.
    ASSERT_GE(tags.size(), head.size());
    EXPECT_EQ(std::vector<uint32_t>(tags.begin(), tags.begin() + std::ptrdiff_t(head.size())), head);
}

TEST_F(PaintLayerBlock, TheParameterPayload)
{
    CLayer layer(20, 10);
    layer.m_rOpacity = 0.25f;
    layer.m_rPaperDepth = -0.5f;
    layer.m_rPaperScale = 0.7f;
    layer.m_ptPaperOffset = gCRPoint{-2, 9};
    // With fClear the depth comes out as 0.5 in both of its places, while the scale, the opacity
    // and the offset stay those of the layer.
    for (const int fClear : {0, 1}) {
        gCMemFile file;
        ASSERT_EQ(layer.SaveLayerParams(file, fClear, 0), kErrNone);
        // Checked before any value is read, since the readers below copy from fixed offsets
        // without a test of their own.
        ASSERT_EQ(file.Length(), CLayer::kParamsSize);
        const std::string p = BytesOf(file);
        // The offsets are in bytes. Copying with memcpy avoids reading a float through a char
        // pointer, which the language does not allow and which may be misaligned.
        auto f = [&](size_t at) {
            float v;
            std::memcpy(&v, p.data() + at, 4);
            return v;
        };
        auto i = [&](size_t at) {
            int32_t v;
            std::memcpy(&v, p.data() + at, 4);
            return v;
        };
        EXPECT_EQ(i(0), 0);
        // The depth is stored twice, at 8 and 40, and so is the scale, at 16 and 44. The first 40
        // bytes have the layout of the older blocks; a load takes the paper values from the tail
        // behind them.
        EXPECT_EQ(f(8), fClear ? 0.5f : -0.5f);
        EXPECT_EQ(f(16), 0.7f);
        EXPECT_EQ(f(24), 0.25f);
        EXPECT_EQ(i(32), 1);
        EXPECT_EQ(i(36), 0);
        EXPECT_EQ(f(40), fClear ? 0.5f : -0.5f);
        EXPECT_EQ(f(44), 0.7f);
        // The offset was set from whole numbers but travels as two floats, x before y.
        EXPECT_EQ(f(48), -2.0f);
        EXPECT_EQ(f(52), 9.0f);
    }
}

// With the canvas paper, the payload takes the canvas's own settings, also
// in a painting with more layers than the settings record has bytes.
TEST_F(PaintLayerBlock, TheParameterPayloadTakesTheCanvasPaper)
{
    CCanvasInfo info;
    info.m_pxPaperColour = CPixel{0xFF102030};
    info.m_rShine = 0.6f;
    CCanvas canvas;
    ASSERT_EQ(NewPainting(canvas, 32, 16, &info), kErrNone);
    // Stops at one layer more than the record has bytes. The ASSERT also ends the loop when a
    // layer is refused; without it the count would never rise and the loop would not end.
    while (canvas.LayerManager().LayerCount() <= int32_t(sizeof(CCanvasInfo)))
        ASSERT_EQ(canvas.LayerManager().AddNewLayer(1, 1, 0, 0, 0), kErrNone);
    // The layer below belongs to no canvas, so it can reach the canvas settings only through the
    // backbone module.
    gCCmdTarget::SetBackboneModule(&canvas);
    CLayer layer(20, 10);
    gCMemFile file;
    // The last argument selects the canvas paper. The result is kept and tested only after the
    // module is reset: a failing ASSERT returns at once and would leave the global pointer on a
    // canvas that is gone.
    const int rc = layer.SaveLayerParams(file, 0, 1);
    gCCmdTarget::SetBackboneModule(nullptr);
    ASSERT_EQ(rc, kErrNone);
    const std::string p = BytesOf(file);
    uint32_t colour;
    float shine;
    std::memcpy(&colour, p.data(), 4);
    std::memcpy(&shine, p.data() + 4, 4);
    EXPECT_EQ(colour, 0xFF102030u);
    EXPECT_EQ(shine, 0.6f);
}

TEST_F(PaintLayerBlock, AnEmptyMapWritesNoCellsButTheContentOffset)
{
    CLayer layer(64, 64);
    const std::vector<uint32_t> tags = TagsOf(Saved(layer));
    // An empty map leaves out the cell record altogether, but the content offset is still written,
    // and exactly once.
    EXPECT_EQ(std::count(tags.begin(), tags.end(), 0xff003089u), 0);
    EXPECT_EQ(std::count(tags.begin(), tags.end(), 0xff00330du), 1);
    CLayer target(64, 64);
    EXPECT_EQ(LoadBytes(target, Saved(layer)), kErrNone);
    EXPECT_EQ(target.IsEmptyLayer(), 1);
}

// One load: the index of the layer being loaded, the version of the file, and whether the texture
// in the block should end up in the layer.
struct SVersionCase {
    int32_t loadingLayer;
    uint32_t version;
    bool fTextureLoaded;
};

class FirstLayerRule : public PaintLayerBlock, public ::testing::WithParamInterface<SVersionCase> {};

TEST_P(FirstLayerRule, NewerFilesKeepTheCanvasPaperInTheFirstLayer)
{
    CLayer source(64, 64);
    auto grain = Grain();
    source.SetPaperTexture(grain.get());
    const std::string bytes = Saved(source);
    // The load context is static, so it has to be set before the load and applies to whichever
    // layer is loaded next.
    CLayerLoadContext::m_nLoadingLayer = GetParam().loadingLayer;
    CLayerLoadContext::m_nUnpersistFileVersion = GetParam().version;
    CLayer target(64, 64);
    ASSERT_EQ(LoadBytes(target, bytes), kErrNone);
    // Comparing the pointer test with the expected flag lets one body serve the rows that keep the
    // texture and the row that drops it.
    EXPECT_EQ(target.m_pPaperTexture != nullptr, GetParam().fTextureLoaded);
}

// Only the first row drops the texture: layer 0 together with version 0x30000. Layer 1 keeps it at
// the same version, layer 0 keeps it one version earlier (0x2ffff), and index -1 does not count as
// the first layer.
INSTANTIATE_TEST_SUITE_P(Table, FirstLayerRule,
                         ::testing::Values(SVersionCase{0, 0x30000, false}, SVersionCase{1, 0x30000, true},
                                           SVersionCase{0, 0x2ffff, true}, SVersionCase{-1, 0x30000, true}));

TEST_F(PaintLayerBlock, OlderParameterBlocksLeaveThePaperValues)
{
    CLayer target(64, 64);
    target.m_rPaperDepth = 0.3f;
    target.m_rPaperScale = 0.6f;
    CBytes params;
    // Ten values of four bytes, so the block ends at byte 40, before the paper values of newer
    // files. In order they hold the colour, the shine 0.1, the depth 0.2 at byte 8, the scale 0.4
    // at byte 16, the opacity 0.9 at byte 24, the paper opacity 0.5 and the visible flag 0.
    params.U32(0xFFEEDDCC).F32(0.1f).F32(0.2f).F32(0.3f).F32(0.4f).F32(0).F32(0.9f).F32(0.5f).I32(0).I32(1);
    ASSERT_EQ(LoadBytes(target, CBytes().Block(CLayer::kTagParams, params).Text()), kErrNone);
    // The block's own 0.2 and 0.4 are not taken over; the layer keeps the 0.3 and 0.6 it had
    // before the load.
    EXPECT_EQ(target.m_rPaperDepth, 0.3f);
    EXPECT_EQ(target.m_rPaperScale, 0.6f);
    EXPECT_EQ(target.m_fPaperParamsLoaded, 0);
    EXPECT_EQ(target.m_rOpacity, 0.9f);
    EXPECT_EQ(target.m_fVisible, 0);
    // The old paper settings are not lost: they go into a separate record on the layer.
    EXPECT_EQ(target.m_LegacyPaper.m_pxColour.m_nValue, 0xFFEEDDCCu);
    EXPECT_EQ(target.m_LegacyPaper.m_rShine, 0.1f);
    EXPECT_EQ(target.m_LegacyPaper.m_rPaperOpacity, 0.5f);
}

TEST_F(PaintLayerBlock, OlderParameterBlocksCentreTheTextureOnTheCanvas)
{
    CCanvas canvas;
    ASSERT_EQ(NewPainting(canvas, 8, 2), kErrNone);
    CLayer layer(8, 2);
    // Centring needs the size of the canvas, which the layer gets from here.
    layer.SetLayerEffectCanvas(&canvas);
    auto grain = Grain();
    // The texture must be there before the parameters are loaded, because the offset is worked out
    // from its size.
    ASSERT_EQ(layer.SetPaperTexture(grain.get()), kErrNone);
    CBytes params;
    params.U32(0).F32(0).F32(0).F32(0).F32(0).F32(0).F32(1).F32(1).I32(1).I32(0);
    ASSERT_EQ(LoadBytes(layer, CBytes().Block(CLayer::kTagParams, params).Text()), kErrNone);
    // (5 - 8) / 2 = -1.5 rounds away from zero to -2, wrapped into 5: 3;
    // (3 - 2) / 2 = 0.5 rounds to 1.
    EXPECT_EQ(layer.m_ptPaperOffset.x, 3.0f);
    EXPECT_EQ(layer.m_ptPaperOffset.y, 1.0f);
}

TEST_F(PaintLayerBlock, TheLoadScaleScalesPaperAndOffset)
{
    CLayer source(64, 64);
    source.m_rPaperScale = 0.5f;
    source.m_ptPaperOffset = gCRPoint{10, -4};
    const std::string bytes = Saved(source);
    CLayerLoadContext::m_rScriptLoadScale = 2.0f;
    CLayer target(64, 64);
    ASSERT_EQ(LoadBytes(target, bytes), kErrNone);
    // The setting is not proportional to the size. 0.5 means factor 1; the load scale makes that
    // 2, and the setting for factor 2 is the square root of 0.5, about 0.707. The offset is simply
    // doubled.
    EXPECT_NEAR(target.m_rPaperScale, std::sqrt(0.5f), 1e-6);
    EXPECT_EQ(target.m_ptPaperOffset.x, 20);
    EXPECT_EQ(target.m_ptPaperOffset.y, -8);
}

// A 16-bit mask of the layer's size: 0xff00 everywhere but the rectangle.
std::unique_ptr<CImage16> Mask(int32_t w, int32_t h, gCRect open)
{
    // In the mask 0 means selected and 0xff00 not selected. The right and bottom edges are outside
    // the rectangle, so a default gCRect selects nothing.
    auto mask = std::make_unique<CImage16>();
    mask->Create(w, h);
    CImNav16 nav(mask.get());
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            nav.Row(y)[x] = x >= open.left && x < open.right && y >= open.top && y < open.bottom ? 0 : 0xff00;
    return mask;
}

TEST_F(PaintLayerBlock, MaskedSavesRecordTheSelectionsCentre)
{
    CLayer layer(100, 60);
    FillLayer(layer, Cell(0xFF000000, 1));
    auto none = Mask(100, 60, gCRect{});
    const std::string whole = PayloadOf(Saved(layer, none.get()), CLayer::kTagContentOffset);
    ASSERT_EQ(whole.size(), 8u);
    EXPECT_EQ(whole, std::string(8, '\0')) << "an empty selection saves the whole layer";
    auto corner = Mask(100, 60, gCRect{0, 0, 20, 10});
    const std::string bytes = Saved(layer, corner.get());
    const std::string offset = PayloadOf(bytes, CLayer::kTagContentOffset);
    float xy[2];
    std::memcpy(xy, offset.data(), 8);
    // The offset is the selection's centre minus the layer's centre: x = 10 - 50 = -40 and y = 5 -
    // 30 = -25.
    EXPECT_EQ(xy[0], 10.0f - 50.0f);
    EXPECT_EQ(xy[1], 5.0f - 30.0f);
    CLayer target(100, 60);
    ASSERT_EQ(LoadBytes(target, bytes), kErrNone);
    EXPECT_EQ(target.Width(), 20) << "the passes size the layer to the selection";
    EXPECT_EQ(target.m_ptContentOffset.x, -40.0f);
}

TEST_F(PaintLayerBlock, TheTextureAddressIsTakenOnlyWhenTheBackboneHoldsIt)
{
    CLayer source(16, 16);
    auto grain = Grain();
    source.SetPaperTexture(grain.get());
    gCMemFile file;
    // The undo record holds the address of the texture rather than its pixels, so the source layer
    // has to stay alive until the last load below.
    ASSERT_EQ(source.PersistLayerPropertyUndoData(file), kErrNone);
    const std::vector<uint32_t> tags = TagsOf(BytesOf(file));
    ASSERT_GE(tags.size(), 4u);
    EXPECT_EQ(tags[0], 0xff003087u);
    EXPECT_EQ(tags[1], 0xff00330au);
    // Two tags are accepted here: 0xff003301 is compared with itself and passes, and anything else
    // must be 0xff003302.
    EXPECT_EQ(tags[2], 0xff003301u == tags[2] ? tags[2] : 0xff003302u);
    EXPECT_EQ(tags[3], 0xff003300u);
    EXPECT_EQ(tags[4], 0xff003309u) << "the padded record";

    CRecordingModule backbone;
    gCCmdTarget::SetBackboneModule(&backbone);
    CLayer stranger(16, 16);
    ASSERT_EQ(LoadAll(stranger, file), kErrNone);
    EXPECT_EQ(stranger.m_pPaperTexture, nullptr) << "an address nobody vouches for is not followed";
    // Shows that the backbone was asked, so the missing texture is the result of its answer and
    // not of a skipped record.
    EXPECT_TRUE(backbone.Saw(0xff001028));
    // Now the backbone confirms this very address, and the same bytes lead to a texture.
    backbone.m_nHeldAddress = reinterpret_cast<uintptr_t>(source.m_pPaperTexture.get());
    CLayer target(16, 16);
    ASSERT_EQ(LoadAll(target, file), kErrNone);
    ASSERT_NE(target.m_pPaperTexture, nullptr);
    EXPECT_EQ(target.m_pPaperTexture->Width(), 5);
}

TEST_F(PaintLayerBlock, CollaborationParametersAndTheRedundantPaintCopy)
{
    CLayer layer(16, 16);
    gCMemFile collab;
    ASSERT_EQ(layer.SaveLayerParamsForCollab(collab, 1), kErrNone);
    const std::vector<uint32_t> tags = TagsOf(BytesOf(collab));
    EXPECT_EQ(tags[0], 0xff003087u);
    EXPECT_EQ(tags[1], 0xff003302u);
    gCMemFile none;
    // The call succeeds and writes nothing: a caller cannot tell from the result whether there was
    // a copy to make.
    ASSERT_EQ(layer.SaveRedundantLayerDataForVU2(none, 0, 0, nullptr), kErrNone);
    EXPECT_EQ(none.Length(), 0) << "paint layers have no redundant copy";
    CLayer text(16, 16);
    // Changing the type is enough to make the layer write the copy; no text content is needed.
    text.m_nLayerType = CLayerBase::kText;
    gCMemFile copy;
    ASSERT_EQ(text.SaveRedundantLayerDataForVU2(copy, 0, 0, nullptr), kErrNone);
    const std::vector<uint32_t> copyTags = TagsOf(BytesOf(copy));
    EXPECT_EQ(copyTags[0], 0xff003480u);
    EXPECT_EQ(copyTags[1], 0xff003086u);
    EXPECT_EQ(std::count(copyTags.begin(), copyTags.end(), 0xff00308au), 5) << "also for an empty map";
}

// The paint layer block of a small painted layer, as bytes.
std::string SmallBlock()
{
    CLayer layer(16, 16);
    // One painted cell is needed, since an empty map would write no cell passes for the tests
    // below to damage.
    CellAt(layer, 3, 3) = Cell(0xFF0000FF, 2, 1);
    gCMemFile file;
    layer.SaveLayerData(file, 0, 0, nullptr, 0, nullptr);
    return BytesOf(file);
}

// The bytes with the 32-bit value at the position replaced.
std::string Patched(std::string bytes, size_t at, uint32_t value)
{
    // Works on its own copy of the bytes, so one good block can serve many cases. The position
    // must leave four bytes before the end.
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
}

// Looks at every byte position and not just at block starts, so four payload bytes that happen to
// equal the tag would count as well. The count starts at 0 and drops only on a match: with nth = 1
// the first match is passed over and the second returned.
size_t PositionOf(const std::string& bytes, uint32_t tag, int nth = 0)
{
    for (size_t p = 0; p + 4 <= bytes.size(); ++p) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + p, 4);
        if (v == tag && nth-- == 0)
            return p;
    }
    return std::string::npos;
}

TEST_F(PaintLayerBlock, MalformedCellPassesAreRefused)
{
    const std::string good = SmallBlock();
    const size_t passes = PositionOf(good, CLayer::kTagCellPasses);
    const size_t secondPass = PositionOf(good, CLayer::kTagCellPass, 1);
    ASSERT_NE(passes, std::string::npos);
    ASSERT_NE(secondPass, std::string::npos);
    // A block header is a 4-byte tag and an 8-byte length, so + 12 is the first payload word, the
    // number of passes, and + 4 the low half of a length. The cases are one pass too few, one too
    // many, a negative number, a foreign tag in place of the second pass, a length far beyond the
    // data and one that is too short.
    const std::string cases[] = {
        Patched(good, passes + 12, 4),
        Patched(good, passes + 12, 6),
        Patched(good, passes + 12, uint32_t(-1)),
        Patched(good, secondPass, CLayer::kTagParams),
        Patched(good, secondPass + 4, 0x7FFFFFF0),
        Patched(good, secondPass + 4, 3),
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CLayer layer(16, 16);
        EXPECT_EQ(LoadBytes(layer, cases[i]), kErrInvalidFile) << i;
    }
    CLayer layer(16, 16);
    // The undamaged bytes load, so the refusals above come from the patches alone.
    ASSERT_EQ(LoadBytes(layer, good), kErrNone);
    EXPECT_EQ(CellAt(layer, 3, 3), Cell(0xFF0000FF, 2, 1));
}

TEST_F(PaintLayerBlock, PassesMayNotRunPastTheBlockTheyBelongTo)
{
    // The cell passes are at the end of a paint layer block whose length
    // leaves the last pass outside: the passes may not reach past it.
    std::string bytes = SmallBlock();
    const size_t lastPass = PositionOf(bytes, CLayer::kTagCellPass, 4);
    int64_t blockLength;
    std::memcpy(&blockLength, bytes.data() + 4, 8);
    // The payload starts at byte 12, so a length of lastPass - 12 ends the block exactly where the
    // fifth pass begins. The stream still holds that pass, so only the block's limit can stop the
    // load.
    const int64_t shortened = int64_t(lastPass) - 12;
    std::memcpy(bytes.data() + 4, &shortened, 8);
    CLayer layer(16, 16);
    EXPECT_EQ(LoadBytes(layer, bytes), kErrInvalidFile);
}

TEST_F(PaintLayerBlock, EveryTruncationInsideABlockFailsCleanly)
{
    CLayer source(200, 100);
    Paint(source);
    const std::string bytes = Saved(source);
    // The stream may end between the block and the record that follows it.
    int64_t blockLength;
    std::memcpy(&blockLength, bytes.data() + 4, 8);
    // The first byte behind the block: 12 bytes of header plus the payload.
    const size_t recordStart = size_t(12 + blockLength);
    // Steps of 7 keep the test short, and single steps are used within 8 bytes of the block's end.
    // A coarse step starts at least 9 bytes before that end and so lands at least 2 before it,
    // which means that n == recordStart is always tried.
    for (size_t n = 1; n < bytes.size(); n += (n < recordStart - 8 || n > recordStart + 8) ? 7 : 1) {
        CLayer layer(200, 100);
        gCMemFile file;
        Fill(file, bytes.substr(0, n));
        // The length passed in is still that of the whole data, so the loader has to notice the
        // early end from the stream itself.
        const int rc = layer.LoadLayerData(file, int64_t(bytes.size()), nullptr);
        EXPECT_EQ(rc, n == recordStart ? kErrNone : kErrInvalidFile) << n;
    }
}

TEST_F(PaintLayerBlock, ATextureThatDoesNotDecodeIsIgnored)
{
    CLayer layer(16, 16);
    auto grain = Grain();
    layer.SetPaperTexture(grain.get());
    const std::string bytes = CBytes().Block(CLayer::kTagOwnPaperTexture, CBytes().Raw("not an image", 12)).Text();
    ASSERT_EQ(LoadBytes(layer, bytes), kErrNone);
    // The load reports no error and the earlier texture stays: the new one replaces it only after
    // it has been decoded.
    ASSERT_NE(layer.m_pPaperTexture, nullptr);
    EXPECT_EQ(layer.m_pPaperTexture->Width(), 5);
}

TEST_F(PaintLayerBlock, ASwappedOutLayerIsSavedAndStaysOut)
{
    CLayer layer(64, 64);
    CellAt(layer, 5, 6) = Cell(0xFF123456, 8);
    // The cells leave memory here, so the save has to fetch them from where they were put.
    ASSERT_EQ(layer.Unload(), kErrNone);
    const std::string bytes = Saved(layer);
    // Saving must not bring the layer back in as a side effect.
    EXPECT_EQ(layer.IsLoaded(), 0);
    CLayer target(64, 64);
    ASSERT_EQ(LoadBytes(target, bytes), kErrNone);
    EXPECT_EQ(CellAt(target, 5, 6), Cell(0xFF123456, 8));
}

} // namespace
