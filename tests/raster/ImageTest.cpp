/*
 * Runs one set of surface checks over seven pixel depths, then a few checks on single classes. A
 * table entry per depth holds factories that return the image as CImageBase, so the parameterised
 * tests work through that base alone. The fixture puts counting procedures into gCMemory before
 * each test and resets them afterwards, which lets a test tell a reused surface from a new one and
 * make an allocation fail. The counters are static and shared, so their values mean something only
 * from the last Install on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "base/gCMemory.h"
#include "raster/CImage.h"
#include "raster/CImage16.h"
#include "raster/CImage24.h"
#include "raster/CImage64.h"
#include "raster/CImage8.h"
#include "raster/CImageCMYK.h"

namespace {

// Counts the surface allocations and frees, and can refuse allocations.
struct MemoryCounter {
    // Counts attempts: a refused allocation is included, because the count goes up before the
    // failure flag is read.
    static inline int s_nAllocs = 0;
    static inline int s_nFrees = 0;
    static inline uint64_t s_nLastBytes = 0;
    static inline bool s_fFail = false;

    // The procedures are plain function pointers, so the lambdas capture nothing and reach the
    // counters as static members. The failure flag is read on each call, so a test can switch it
    // after Install.
    static void Install()
    {
        s_nAllocs = s_nFrees = 0;
        s_nLastBytes = 0;
        s_fFail = false;
        gCMemory::m_pAllocProc = [](uint64_t n) -> void* {
            ++s_nAllocs;
            s_nLastBytes = n;
            return s_fFail ? nullptr : gCMemory::MallocProc(n);
        };
        gCMemory::m_pFreeProc = [](void* p) {
            ++s_nFrees;
            gCMemory::FreeProc(p);
        };
    }
};

// What the tests need to know about one depth. The factories hide the concrete class, and the
// images they return are deleted through CImageBase.
struct Depth {
    const char* name;
    int bits;
    std::function<std::unique_ptr<CImageBase>()> empty;
    std::function<std::unique_ptr<CImageBase>(int, int)> sized;
    int rowBytes3;  // SW of a width-3 image made by Create
    int rowBytes5;  // SW of a width-5 image made by CreatePlatformImage
};

template <class T>
Depth Make(const char* name, int bits, int rowBytes3, int rowBytes5)
{
    return {name, bits, [] { return std::make_unique<T>(); },
            [](int w, int h) { return std::make_unique<T>(w, h); }, rowBytes3, rowBytes5};
}

// Rows from Create are tightly packed except at 24 bits, where 3 * 3 = 9 bytes become 12. Platform
// rows are rounded up to a multiple of 4 bytes: 5 bytes become 8 at 8 bits, and 25 become 28 at 40
// bits.
const Depth kDepths[] = {
    Make<CImage>("CImage", 32, 12, 20),
    Make<CImage8>("CImage8", 8, 3, 8),
    Make<CImage16>("CImage16", 16, 6, 12),
    Make<CImage24>("CImage24", 24, 12, 16),
    Make<CImage64>("CImage64", 64, 24, 40),
    Make<CImageCMYK>("CImageCMYK", 40, 15, 28),
    Make<CImageCMYK80>("CImageCMYK80", 80, 30, 52),
};

// Uses EXPECT because an ASSERT macro needs a function that returns void; after a failed lock the
// caller still gets whatever Lock left in p.
uint8_t* Surface(CImageBase& image)
{
    void* p = nullptr;
    EXPECT_EQ(image.Lock(p), 0);
    return static_cast<uint8_t*>(p);
}

// Goes by row bytes, not width, so padding bytes must be zero as well. The size is multiplied in
// 64 bits.
bool AllZero(CImageBase& image)
{
    const uint8_t* p = Surface(image);
    for (int64_t i = 0; i < int64_t(image.RowBytes()) * image.Height(); ++i)
        if (p[i] != 0)
            return false;
    return true;
}

// Images local to a test body are destroyed before TearDown, so their frees still pass through the
// counting procedures.
class ImageTest : public ::testing::TestWithParam<Depth> {
protected:
    void SetUp() override { MemoryCounter::Install(); }
    void TearDown() override { gCMemory::ResetProcs(); }
};

TEST_P(ImageTest, EmptyImageHasNoPixelsAndRefusesToLock)
{
    auto image = GetParam().empty();
    EXPECT_EQ(image->BitsPerPixel(), GetParam().bits);
    EXPECT_EQ(image->Width(), 0);
    EXPECT_EQ(image->Height(), 0);
    EXPECT_FALSE(image->IsValid());
    EXPECT_EQ(image->Origin().x, 0);
    EXPECT_EQ(image->Origin().y, 0);
    // Starts non-null so that the check below shows Lock clearing the pointer when it fails.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(image->Lock(p), kErrGeneric);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(MemoryCounter::s_nAllocs, 0);
}

TEST_P(ImageTest, CreateGivesZeroedRowsOfTheDepthThroughTheMemoryProcedures)
{
    const Depth& d = GetParam();
    auto image = d.sized(3, 4);
    ASSERT_TRUE(image->IsValid());
    EXPECT_FALSE(image->IsPlatform());
    EXPECT_EQ(image->SW(), d.rowBytes3);
    EXPECT_EQ(MemoryCounter::s_nAllocs, 1);
    EXPECT_EQ(MemoryCounter::s_nLastBytes, uint64_t(d.rowBytes3) * 4);
    EXPECT_TRUE(AllZero(*image));
    EXPECT_EQ(image->RowBytes(), d.rowBytes3);
    // Padding counts as pixels here: a 24-bit row of width 3 has 12 / 3 = 4.
    EXPECT_EQ(image->RowPixels(), d.rowBytes3 / (d.bits / 8));
    EXPECT_EQ(image->BytesPerPixel(), d.bits / 8);
    image.reset();
    EXPECT_EQ(MemoryCounter::s_nFrees, 1);
}

TEST_P(ImageTest, SetSizeKeepsAndClearsASurfaceOfTheSameSize)
{
    auto image = GetParam().sized(3, 2);
    uint8_t* before = Surface(*image);
    // Dirties the surface first, so the zero check proves that SetSize cleared it although the
    // block was kept.
    std::memset(before, 0xAB, size_t(image->RowBytes()) * 2);
    EXPECT_EQ(image->SetSize(gCPoint{3, 2}), 0);
    EXPECT_EQ(Surface(*image), before);
    EXPECT_TRUE(AllZero(*image));
    EXPECT_EQ(MemoryCounter::s_nAllocs, 1);

    // A different size takes a second block and gives back the first.
    EXPECT_EQ(image->SetSize(5, 7), 0);
    EXPECT_EQ(MemoryCounter::s_nAllocs, 2);
    EXPECT_EQ(MemoryCounter::s_nFrees, 1);
    EXPECT_EQ(image->Width(), 5);
    EXPECT_EQ(image->Height(), 7);
    EXPECT_TRUE(AllZero(*image));
}

// An empty image already records 0 x 0, so an equal size alone must not count as nothing to do; a
// surface has to exist too. The result is valid in spite of having no pixels.
TEST_P(ImageTest, SetSizeOfAnEmptyImageCreatesEvenAtTheRecordedSize)
{
    auto image = GetParam().empty();
    EXPECT_EQ(image->SetSize(0, 0), 0);
    EXPECT_TRUE(image->IsValid());
    EXPECT_EQ(MemoryCounter::s_nAllocs, 1);
}

TEST_P(ImageTest, ZeroClearsEveryByte)
{
    auto image = GetParam().sized(5, 3);
    std::memset(Surface(*image), 0x5A, size_t(image->RowBytes()) * 3);
    image->Zero();
    EXPECT_TRUE(AllZero(*image));
}

TEST_P(ImageTest, PlatformImageHasPaddedRowsUntilCreateClearsTheFlag)
{
    const Depth& d = GetParam();
    auto image = d.empty();
    ASSERT_EQ(image->CreatePlatformImage(5, 2), 0);
    EXPECT_TRUE(image->IsPlatform());
    EXPECT_EQ(image->SW(), d.rowBytes5);
    EXPECT_EQ(MemoryCounter::s_nLastBytes, uint64_t(d.rowBytes5) * 2);
    ASSERT_EQ(image->Create(5, 2), 0);
    EXPECT_FALSE(image->IsPlatform());
}

TEST_P(ImageTest, LockComputesPointersWithoutCountingOrClipping)
{
    auto image = GetParam().sized(6, 5);
    const int bpp = GetParam().bits / 8;
    uint8_t* first = Surface(*image);
    // Only the left and top edges move the pointer: three rows down and two pixels in. At 32 bits
    // that is 3 * 24 + 2 * 4 = 80 bytes.
    const gCRect r{2, 3, 4, 5};
    void* p = nullptr;
    ASSERT_EQ(image->Lock(p, &r), 0);
    EXPECT_EQ(static_cast<uint8_t*>(p), first + 3 * image->SW() + 2 * bpp);
    // A second lock and any number of unlocks change nothing.
    void* q = nullptr;
    EXPECT_EQ(image->Lock(q, &r), 0);
    EXPECT_EQ(q, p);
    EXPECT_EQ(image->Unlock(&r), 0);
    EXPECT_EQ(image->Unlock(), 0);
    EXPECT_EQ(image->Unlock(), 0);
    EXPECT_EQ(Surface(*image), first);
}

TEST_P(ImageTest, OriginIsKeptAndDoesNotMoveTheLockedPointer)
{
    auto image = GetParam().sized(4, 4);
    uint8_t* first = Surface(*image);
    image->SetOrigin(gCPoint{-10, -20});
    EXPECT_EQ(Surface(*image), first);
    EXPECT_EQ(image->SetSize(8, 8), 0);
    EXPECT_EQ(image->Origin().x, -10);
    EXPECT_EQ(image->Origin().y, -20);
}

TEST_P(ImageTest, AbsurdSizesAreRefusedWithoutAllocating)
{
    // Covers negative sides, sides one past the limit, and 65536 x 65536, whose product is 2^32
    // and would wrap to 0 in 32 bits.
    const struct {
        int w, h;
    } cases[] = {{-1, 4},         {4, -1},         {CImageBase::kMaxSide + 1, 1}, {1, CImageBase::kMaxSide + 1},
                 {65536, 65536}, {INT_MAX, INT_MAX}, {INT_MIN, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        auto image = GetParam().sized(2, 2);
        // Taken after the 2 x 2 image has made its own allocation, so any later rise comes from a
        // refused size.
        const int nAllocs = MemoryCounter::s_nAllocs;
        EXPECT_EQ(image->Create(c.w, c.h), kErrOutOfMemory);
        EXPECT_EQ(image->SetSize(c.w, c.h), kErrOutOfMemory);
        EXPECT_EQ(image->CreatePlatformImage(c.w, c.h), kErrOutOfMemory);
        EXPECT_EQ(MemoryCounter::s_nAllocs, nAllocs);
        EXPECT_FALSE(image->IsValid());
        EXPECT_EQ(image->Width(), 0);
        EXPECT_EQ(image->Height(), 0);
        void* p = nullptr;
        EXPECT_EQ(image->Lock(p), kErrGeneric);
        // A constructor has no result to return, so IsValid is the way to see that the size was
        // refused.
        auto sized = GetParam().sized(c.w, c.h);
        EXPECT_FALSE(sized->IsValid());
        EXPECT_EQ(MemoryCounter::s_nAllocs, nAllocs);
    }
}

// Unlike a refused size, which leaves 0 x 0, a failed allocation keeps the requested size. Zero
// must then cope with having no surface, and a retry at the same size must allocate instead of
// taking the size as already set.
TEST_P(ImageTest, FailedAllocationLeavesAnInvalidImageWithItsSize)
{
    auto image = GetParam().sized(2, 2);
    MemoryCounter::s_fFail = true;
    EXPECT_EQ(image->SetSize(9, 7), kErrOutOfMemory);
    EXPECT_FALSE(image->IsValid());
    EXPECT_EQ(image->Width(), 9);
    EXPECT_EQ(image->Height(), 7);
    image->Zero();
    auto sized = GetParam().sized(9, 7);
    EXPECT_FALSE(sized->IsValid());
    EXPECT_EQ(sized->Width(), 9);
    MemoryCounter::s_fFail = false;
    EXPECT_EQ(image->SetSize(9, 7), 0);
    EXPECT_TRUE(image->IsValid());
}

TEST_P(ImageTest, DestroySurfaceEmptiesAndTheRunLengthHooksDoNothing)
{
    auto image = GetParam().sized(3, 3);
    EXPECT_EQ(image->IsCompressed(), 0);
    // Success does not mean the run form was taken. For this blank 32-bit image it would need 3
    // table words, 2 words per row and an end word: 10 words against 9 pixels.
    EXPECT_EQ(image->Compress(), 0);
    EXPECT_EQ(image->IsCompressed(), 0);
    EXPECT_EQ(image->Decompress(), 0);
    EXPECT_TRUE(image->IsValid());
    image->DestroySurface();
    EXPECT_FALSE(image->IsValid());
    EXPECT_EQ(MemoryCounter::s_nFrees, 1);
    void* p = nullptr;
    EXPECT_EQ(image->Lock(p), kErrGeneric);
    // The destructor must not free again what DestroySurface already freed.
    image.reset();
    EXPECT_EQ(MemoryCounter::s_nFrees, 1);
}

INSTANTIATE_TEST_SUITE_P(Depths, ImageTest, ::testing::ValuesIn(kDepths),
                         [](const testing::TestParamInfo<Depth>& info) { return std::string(info.param.name); });

TEST(Image, SizedConstructorsClearThePlatformFlag)
{
    // The third argument asks for a platform image, but the sized constructor ends with the flag
    // clear. The 16-bit row shows it in its layout: 3 * 2 = 6 bytes, where a platform row would
    // have 8.
    CImage image(5, 2, 1);
    CImage16 image16(3, 2, 1);
    CImage24 image24(5, 2, 1);
    EXPECT_FALSE(image.IsPlatform());
    EXPECT_EQ(image16.SW(), 6);
    EXPECT_FALSE(image16.IsPlatform());
    EXPECT_FALSE(image24.IsPlatform());
    EXPECT_TRUE(CImage(1).IsPlatform());
    EXPECT_TRUE(CImage16(1).IsPlatform());
}

TEST(Image, TwentyFourBitRowsArePaddedWhateverThePlatformFlag)
{
    CImage24 image(5, 3);
    void* p = nullptr;
    ASSERT_EQ(image.Lock(p), 0);
    EXPECT_EQ(image.RowBytes(), 16);
    EXPECT_EQ(image.RowPixels(), 5);  // 16 / 3: rows are stepped by bytes
}

TEST(Image, ImagesAreNotCopyable)
{
    // Checked while compiling. The virtual destructor is what allows the factories above to hand
    // out derived images as CImageBase pointers.
    static_assert(!std::is_copy_constructible_v<CImage>);
    static_assert(!std::is_copy_assignable_v<CImage>);
    static_assert(!std::is_copy_constructible_v<CImage8>);
    static_assert(!std::is_copy_assignable_v<CImage24>);
    static_assert(std::has_virtual_destructor_v<CImageBase>);
}

}  // namespace
