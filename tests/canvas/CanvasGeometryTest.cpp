// New paintings, resizes and turns of a canvas and its layer stack.
#include "canvas/NewPainting.h"
#include "../support/ScratchFolder.h"
#include "../support/TestStrings.h"
#include "app/AppStrings.h"
#include "base/gCMemory.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasInfo.h"
#include "app/CProjectInfo.h"
#include "framework/SDocResize.h"
#include "raster/CImage.h"
#include "raster/CImage16.h"
#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace {

// One conversion to pixels. As the cases show, unit 0 is pixels, 1 inches, 2 millimetres and 3
// centimetres, with the resolution in pixels per inch.
struct SUnitCase {
    float value;
    float resolution;
    int32_t unit;
    int32_t pixels;
};

class UnitToPixels : public ::testing::TestWithParam<SUnitCase> {};

TEST_P(UnitToPixels, RoundsHalfAwayFromZero)
{
    const SUnitCase& c = GetParam();
    EXPECT_EQ(CCanvas::GetPixelsFromOtherUnit(c.value, c.resolution, c.unit), c.pixels);
}

// Ten millimetres at 72 per inch are 28.35 pixels and give 28. The halves 2.5 and -2.5 go to 3 and
// -3, so the sign makes no difference to the rounding. Unit 0 ignores the resolution, and the
// unknown unit 4 gives 0.
INSTANTIATE_TEST_SUITE_P(Units, UnitToPixels,
                         ::testing::Values(SUnitCase{1.0f, 300, 1, 300}, SUnitCase{25.4f, 300, 2, 300},
                                           SUnitCase{2.54f, 300, 3, 300}, SUnitCase{10.0f, 72, 2, 28},
                                           SUnitCase{640.0f, 72, 0, 640}, SUnitCase{2.5f, 1, 0, 3},
                                           SUnitCase{-2.5f, 1, 0, -3}, SUnitCase{5.0f, 300, 4, 0}));

TEST(UnitFromPixels, ConvertsBack)
{
    EXPECT_NEAR(CCanvas::GetUnitValueFromPixels(300, 300, 2), 25.4f, 1e-4f);
    EXPECT_NEAR(CCanvas::GetUnitValueFromPixels(300, 300, 3), 2.54f, 1e-5f);
    EXPECT_FLOAT_EQ(CCanvas::GetUnitValueFromPixels(300, 300, 1), 1.0f);
    EXPECT_FLOAT_EQ(CCanvas::GetUnitValueFromPixels(17, 300, 0), 17.0f);
    // An unknown unit gives 0 in this direction too, while unit 0 above returns the pixel count
    // unchanged.
    EXPECT_FLOAT_EQ(CCanvas::GetUnitValueFromPixels(17, 300, 9), 0.0f);
}

class CanvasGeometry : public ::testing::Test {
protected:
    // Puts the normal allocator back even when a failed assertion ends a test while the failing
    // one is installed.
    void TearDown() override { gCMemory::ResetProcs(); }

    // Hides the free function of the same name and passes the fixture's canvas to it. The leading
    // :: is needed, or the call would look for a match in this class.
    int NewPainting(int32_t w, int32_t h, CCanvasInfo* info = nullptr) { return ::NewPainting(m_Canvas, w, h, info); }

    // Checks that the canvas, its images, the temporary mask layer and the bottom layer all agree
    // on the size. A failed ASSERT leaves only this function, and the calling test goes on.
    void ExpectSize(int32_t w, int32_t h)
    {
        EXPECT_EQ(m_Canvas.Width(), w);
        EXPECT_EQ(m_Canvas.Height(), h);
        ASSERT_NE(m_Canvas.CanvasImage(), nullptr);
        EXPECT_EQ(m_Canvas.CanvasImage()->Width(), w);
        EXPECT_EQ(m_Canvas.MaskImage()->Height(), h);
        // The sparkle images have half the size plus two, with the half rounded down: a canvas 101
        // wide gives 50 + 2 = 52.
        EXPECT_EQ(m_Canvas.SparkleImageA()->Width(), w / 2 + 2);
        EXPECT_EQ(m_Canvas.SparkleImageB()->Height(), h / 2 + 2);
        CLayer* mask = m_Canvas.LayerManager().TemporaryMaskLayer();
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->Width(), w);
        EXPECT_EQ(mask->Height(), h);
        EXPECT_EQ(m_Canvas.LayerManager().Layer(0)->Width(), w);
        EXPECT_EQ(m_Canvas.LayerManager().Layer(0)->Height(), h);
    }

    CCanvas m_Canvas;
};

TEST_F(CanvasGeometry, NewPaintingHasOneNamedLayerAndAllItsImages)
{
    CCanvasInfo info;
    info.m_pxPaperColour = CPixel(0x10203040);
    // 51 of 255 is the opacity of 0.2 expected below. The colour's own alpha of 0x10 isn't used
    // for it and becomes 0xFF.
    info.m_nPaperOpacity = 51;
    ASSERT_EQ(NewPainting(101, 60, &info), kErrNone);
    ExpectSize(101, 60);
    const CLayerManager& manager = m_Canvas.LayerManager();
    ASSERT_EQ(manager.LayerCount(), 1);
    EXPECT_EQ(manager.ActiveIndex(), 0);
    EXPECT_EQ(manager.Layer(0)->m_nLayerType, CLayerBase::kPaint);
    EXPECT_EQ(manager.Layer(0)->m_sName, WithNumber(AppString(3000000294u), 1));
    EXPECT_EQ(manager.m_PaperColour.m_nValue, 0xFF203040u) << "the paper is opaque";
    EXPECT_FLOAT_EQ(manager.m_rPaperOpacity, 0.2f);
    EXPECT_NE(info.m_pColouredPaper, nullptr) << "the settings point to the default coloured paper";
}

TEST_F(CanvasGeometry, RefusedSizesKeepThePainting)
{
    ASSERT_EQ(NewPainting(40, 30), kErrNone);
    // Each side is tried alone with 0 and with 32001, so neither check can hide behind the other.
    const gCPoint sizes[] = {{0, 10}, {10, 0}, {-4, -4}, {32001, 10}, {10, 32001}};
    for (const gCPoint& size : sizes) {
        EXPECT_EQ(NewPainting(size.x, size.y), kErrBadParam) << size.x << " x " << size.y;
        EXPECT_EQ(m_Canvas.ResizeBase(size.x, size.y), kErrBadParam);
        // Runs after both refusals, so the size has to be checked before anything of the old
        // painting is given up.
        ExpectSize(40, 30);
    }
}

// Fails the n-th allocation of an image-sized block.
int g_nFailAt = -1;
void* FailingAlloc(uint64_t bytes)
{
    // Small blocks never count, because the test stops before the decrement. Starting at 2, two
    // large blocks pass, the third fails and leaves the counter at -1, so later blocks succeed
    // again.
    if (bytes >= 1000 && g_nFailAt-- == 0)
        return nullptr;
    // Calls the default allocator directly, since m_pAllocProc points to this function while it is
    // installed.
    return gCMemory::MallocProc(bytes);
}

TEST_F(CanvasGeometry, AFailedImageAllocationKeepsTheOldPainting)
{
    ASSERT_EQ(NewPainting(40, 30), kErrNone);
    // Lets each of the first four large allocations fail in turn, so the old images have to stay
    // until the new ones all exist. The same failure is kErrOutOfMemory from the resize but
    // kErrCreateObject from a new painting.
    for (int failAt = 0; failAt < 4; ++failAt) {
        g_nFailAt = failAt;
        gCMemory::m_pAllocProc = FailingAlloc;
        EXPECT_EQ(m_Canvas.ResizeBase(200, 100), kErrOutOfMemory) << "image " << failAt;
        // The resize has used the counter up, so it is set again for the second call.
        g_nFailAt = failAt;
        EXPECT_EQ(NewPainting(200, 100), kErrCreateObject) << "image " << failAt;
        gCMemory::ResetProcs();
        ExpectSize(40, 30);
    }
}

// Fills every byte of the image's pixels with the value.
void Fill(CImageBase& image, uint8_t value)
{
    void* first = nullptr;
    ASSERT_EQ(image.Lock(first), kErrNone);
    ASSERT_NE(first, nullptr);
    std::memset(first, value, size_t(image.RowBytes()) * size_t(image.Height()));
    image.Unlock();
}

// Copies the whole buffer, padding at the row ends included, which is the same span that Fill
// writes. The copy is made before Unlock, as the pointer is good only while the image is locked.
std::vector<uint8_t> Bytes(CImageBase& image)
{
    void* first = nullptr;
    if (image.Lock(first) || !first)
        return {};
    const auto* p = static_cast<const uint8_t*>(first);
    std::vector<uint8_t> bytes(p, p + size_t(image.RowBytes()) * size_t(image.Height()));
    image.Unlock();
    return bytes;
}

// The program makes its first painting twice while it starts: the second
// keeps the first's images, and they hold what new images would.
TEST_F(CanvasGeometry, ANewPaintingOfTheSameSizeKeepsItsImagesCleared)
{
    ASSERT_EQ(NewPainting(40, 30), kErrNone);
    CImage* canvasImage = m_Canvas.CanvasImage();
    CImage16* mask = m_Canvas.MaskImage();
    // Marks all four images, so that pixels left over from the first painting would show in the
    // comparison further down.
    for (CImageBase* image : std::initializer_list<CImageBase*>{canvasImage, mask, m_Canvas.SparkleImageA(),
                                                                m_Canvas.SparkleImageB()})
        Fill(*image, 0x5A);
    ASSERT_EQ(NewPainting(40, 30), kErrNone);
    // The same pointers mean that the images were reused, not freed and made again.
    EXPECT_EQ(m_Canvas.CanvasImage(), canvasImage);
    EXPECT_EQ(m_Canvas.MaskImage(), mask);
    ExpectSize(40, 30);
    // A new canvas supplies the expected bytes, so the test needn't know which values a cleared
    // image holds.
    CCanvas fresh;
    ASSERT_EQ(::NewPainting(fresh, 40, 30), kErrNone);
    EXPECT_EQ(Bytes(*m_Canvas.CanvasImage()), Bytes(*fresh.CanvasImage()));
    EXPECT_EQ(Bytes(*m_Canvas.MaskImage()), Bytes(*fresh.MaskImage()));
    EXPECT_EQ(Bytes(*m_Canvas.SparkleImageA()), Bytes(*fresh.SparkleImageA()));
    EXPECT_EQ(Bytes(*m_Canvas.SparkleImageB()), Bytes(*fresh.SparkleImageB()));
}

TEST_F(CanvasGeometry, ANewPaintingOfAnotherSizeGetsNewImages)
{
    ASSERT_EQ(NewPainting(40, 30), kErrNone);
    // First only the height changes, then only the width, so a reuse that compared just one side
    // would be caught.
    ASSERT_EQ(NewPainting(40, 31), kErrNone);
    ExpectSize(40, 31);
    ASSERT_EQ(NewPainting(41, 31), kErrNone);
    ExpectSize(41, 31);
}

TEST_F(CanvasGeometry, AQuarterTurnSwapsTheSidesAndResetsTheView)
{
    ASSERT_EQ(NewPainting(1000, 600), kErrNone);
    // The view starts turned and mirrored, so the zeros below must come from the quarter turn.
    m_Canvas.SetRotation(0.25f, 0);
    m_Canvas.SetMirrors(1, 1);
    ASSERT_EQ(m_Canvas.RotateDocument90(0, 0), kErrNone);
    ExpectSize(600, 1000);
    EXPECT_FLOAT_EQ(m_Canvas.Rotation(), 0.0f);
    EXPECT_EQ(m_Canvas.MirrorH(), 0);
    EXPECT_EQ(m_Canvas.MirrorV(), 0);
    // A half turn keeps width and height, so the sides stay as the quarter turn left them.
    ASSERT_EQ(m_Canvas.RotateDocument180(0), kErrNone);
    ExpectSize(600, 1000);
}

TEST_F(CanvasGeometry, ScalingByTwoRaisesTheGrainAndMovesThePaper)
{
    ASSERT_EQ(NewPainting(100, 80), kErrNone);
    CLayerManager& manager = m_Canvas.LayerManager();
    manager.m_rPaperScale = 0.5f;
    manager.m_PaperOffset = {0, 0};
    SDocResize resize;
    resize.m_nWidth = 200;
    resize.m_nHeight = 160;
    // With this set the picture is stretched to the new size. The cropping test leaves it unset
    // and keeps its grain factor.
    resize.m_fScale = 1;
    ASSERT_EQ(m_Canvas.ResizeDocument(&resize, 0), kErrNone);
    ExpectSize(200, 160);
    EXPECT_NEAR(manager.m_rPaperScale, std::sqrt(0.5f), 1e-6f);
    // The offset moves by half the old size minus the new one: (100 - 200) / 2 = -50 and (80 -
    // 160) / 2 = -40.
    EXPECT_FLOAT_EQ(manager.m_PaperOffset.x, -50.0f);
    EXPECT_FLOAT_EQ(manager.m_PaperOffset.y, -40.0f);
}

TEST_F(CanvasGeometry, CroppingMovesBothPapersAndKeepsTheScales)
{
    ASSERT_EQ(NewPainting(1000, 800), kErrNone);
    CLayerManager& manager = m_Canvas.LayerManager();
    manager.m_PaperOffset = {10, 20};
    manager.m_ColouredPaper.m_rOffsetX = 1;
    manager.m_rPaperScale = 0.3f;
    SDocResize resize;
    resize.m_nWidth = 900;
    resize.m_nHeight = 800;
    ASSERT_EQ(m_Canvas.ResizeDocument(&resize, 0), kErrNone);
    ExpectSize(900, 800);
    // Only the width shrinks, so both papers move by (1000 - 900) / 2 = 50: from 10 to 60 and from
    // 1 to 51. The y offset stays at 20.
    EXPECT_FLOAT_EQ(manager.m_PaperOffset.x, 60.0f);
    EXPECT_FLOAT_EQ(manager.m_PaperOffset.y, 20.0f);
    EXPECT_FLOAT_EQ(manager.m_ColouredPaper.m_rOffsetX, 51.0f);
    EXPECT_FLOAT_EQ(manager.m_rPaperScale, 0.3f);
}

TEST_F(CanvasGeometry, ResizingToTheSameSizeKeepsTheMaskLayerObject)
{
    ASSERT_EQ(NewPainting(50, 40), kErrNone);
    CLayer* before = m_Canvas.LayerManager().TemporaryMaskLayer();
    SDocResize resize;
    resize.m_nWidth = 50;
    resize.m_nHeight = 40;
    ASSERT_EQ(m_Canvas.ResizeDocument(&resize, 0), kErrNone);
    // A resize that changes nothing doesn't replace this layer, so a pointer to it stays good.
    EXPECT_EQ(m_Canvas.LayerManager().TemporaryMaskLayer(), before);
}

TEST_F(CanvasGeometry, OnlyARegularTracingFileIsKept)
{
    ScratchFolder folder;
    const std::string fifo = folder.Path() + "/tracing-pipe";
    // Opening a pipe for reading normally waits for a writer, so such a path has to be recognised
    // by its file type, not by trying to read it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string regular = folder.Path() + "/tracing.png";
    std::ofstream(regular) << "bytes";
    struct SCase {
        std::string path;
        bool kept;
    };
    // A path is dropped only if something exists there that isn't a regular file, here a pipe and
    // a folder. The missing file keeps its path.
    for (const SCase& c : {SCase{fifo, false}, SCase{folder.Path(), false}, SCase{regular, true},
                           SCase{folder.Path() + "/missing.png", true}}) {
        CProjectInfo project;
        project.m_nWidth = 20;
        project.m_nHeight = 20;
        ASSERT_EQ(project.m_sTracingPath.CopyStringUtf8(c.path), kErrNone);
        // A dropped path is no error: the project is still created, and the path is emptied in the
        // caller's own CProjectInfo.
        ASSERT_EQ(m_Canvas.CreateProject(&project), kErrNone) << c.path;
        EXPECT_EQ(!project.m_sTracingPath.IsEmpty(), c.kept) << c.path;
    }
}

} // namespace
