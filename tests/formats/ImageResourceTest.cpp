/*
 * Tests loading images from an application's resource files, by id or by name and for a given
 * display scale. The fixture writes small resource files into a scratch folder and lets the
 * application open them, on a headless backend that records alerts. The tests then follow a record
 * into images of different depths, into the pools of shared images, and into the error code and
 * alert text that a damaged record or an unsupported depth produces.
 */
#include "formats/PngTestFiles.h"
#include "framework/TestApp.h"
#include "framework/TrfTestFiles.h"

#include <gtest/gtest.h>

#include "base/ErrorCodes.h"
#include "framework/CScaledImageHandler.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "raster/CImage16.h"
#include "raster/CImage24.h"
#include "raster/CImage8.h"

namespace {

namespace fs = std::filesystem;

// An 'imag' record's data: the byte count, then the image file.
std::string ImageData(const std::string& file, int32_t count)
{
    // The count goes in as its four bytes lie in memory, so in the byte order of the machine. It
    // is a parameter of its own so that a record can claim a length its data does not have.
    std::string data(reinterpret_cast<const char*>(&count), 4);
    return data + file;
}

std::string ImageData(const std::string& file)
{
    return ImageData(file, int32_t(file.size()));
}

std::string OpaquePng(uint32_t side, uint8_t grey)
{
    return MakePng(PNG_FORMAT_GRAY, side, side, std::vector<uint8_t>(side * side, grey));
}

// An application whose resources hold image files of scales 1 and 2: id 1
// "button" at both scales (2 x 2 and 4 x 4), and damaged records at scale 1.
class ImageResourceTest : public ::testing::Test {
protected:
    ImageResourceTest()
    {
        m_app.SetRootsFromFolder(m_root.Path());
        const fs::path resources = m_root / "Resources";
        fs::create_directory(resources);
        TrfBytes().Record("wdgt", 100, u"main", "WWWW").WriteTo(resources / "system.trf");
        // Record 5 has a correct count but unreadable image bytes, 6 claims far more than it
        // holds, 7 has a negative count, and 8 has no data at all, not even the count.
        TrfBytes one;
        one.Record("imag", 1, u"button", ImageData(OpaquePng(2, 200)))
            .Record("imag", 5, u"damaged", ImageData("\x89PNG\r\n\x1a\n garbage"))
            .Record("imag", 6, u"too long", ImageData(OpaquePng(2, 1), 100000))
            .Record("imag", 7, u"negative", ImageData(OpaquePng(2, 1), -4))
            .Record("imag", 8, u"no count");
        one.WriteTo(resources / "images_x1.trf");
        TrfBytes().Record("imag", 1, u"button", ImageData(OpaquePng(4, 100))).WriteTo(resources / "images_x2.trf");
        // The folders and files have to exist before this call opens them. A fatal ASSERT cannot
        // be used in a constructor, hence EXPECT.
        EXPECT_EQ(m_app.InitResFile(), 0);
    }

    // Alerts accumulate over a test and this returns the newest, so a caller has to compare it
    // right after the call it checks.
    std::string LastAlert() const { return m_backend.Alerts().empty() ? "" : m_backend.Alerts().back().message; }
    size_t AlertCount() const { return m_backend.Alerts().size(); }

    // Members are constructed in this order: the backend is in place before the application is
    // created, and the application is destroyed before the scratch folder.
    platform::HeadlessBackend& m_backend = UseHeadlessBackend();
    ScratchFolder m_root;
    CApp m_app;
};

gCString Name(const char16_t* s)
{
    gCString t;
    t = s;
    return t;
}

TEST_F(ImageResourceTest, LoadsTheImageOfEachScaleByIdOrName)
{
    struct Case {
        float scale;
        int side;
    };
    for (const Case& c : {Case{1.0f, 2}, Case{2.0f, 4}}) {
        // CreateFromRes hands over an image of the caller's own, so the tests hold it in a
        // unique_ptr. The side length shows which file was used: 2 pixels from scale 1, 4 from
        // scale 2.
        std::unique_ptr<CImage> byID(CImage::CreateFromRes(1, nullptr, nullptr, c.scale));
        std::unique_ptr<CImage8> byName(CImage8::CreateFromRes(Name(u"button"), nullptr, nullptr, c.scale));
        ASSERT_TRUE(byID && byName) << c.scale;
        EXPECT_EQ(byID->Width(), c.side);
        EXPECT_EQ(byName->Height(), c.side);
        EXPECT_EQ(byID->ResourceID(), 1u);
        EXPECT_EQ(byName->ResourceName().Utf8(), "button");
        EXPECT_EQ(byID->ResourceType(), gFourCC("imag"));
    }
    // A scale without a file of its own falls back to the scale-1 file.
    std::unique_ptr<CImage> fallback(CImage::CreateFromRes(1, nullptr, nullptr, 1.5f));
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->Width(), 2);
    // So does the system resource file.
    CImage image;
    EXPECT_EQ(image.GetFromRes(1, &m_app.MainResourceFile(), nullptr, 1.0f), 0);
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(AlertCount(), 0u);
}

TEST_F(ImageResourceTest, MissingRecordGives22Silently)
{
    // An absent record is reported by the result alone, for both depths and for lookup by id or
    // name. Alerts are for records that exist but cannot be read.
    CImage image;
    CImage8 mask;
    EXPECT_EQ(image.GetFromRes(99, nullptr, nullptr, 1.0f), kErrResourceNotFound);
    EXPECT_EQ(mask.GetFromRes(Name(u"nothing"), nullptr, nullptr, 2.0f), kErrResourceNotFound);
    EXPECT_EQ(CImage::CreateSharedFromRes(99), nullptr);
    EXPECT_EQ(AlertCount(), 0u);
}

TEST_F(ImageResourceTest, SharedImagesAreOnePerImageScaleAndDepth)
{
    // Shared images stay in the pool, so the test keeps plain pointers and deletes none of them.
    // Equal pointers prove that the id and the name lead to the same pool entry.
    CImage* one = CImage::CreateSharedFromRes(1, nullptr, nullptr, 1.0f);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(CImage::CreateSharedFromRes(1, nullptr, nullptr, 1.0f), one);
    EXPECT_EQ(CImage::CreateSharedFromRes(Name(u"button"), nullptr, nullptr, 1.0f), one);
    EXPECT_TRUE(one->IsPooled());
    EXPECT_EQ(m_app.ResourcePool(kResourcePoolImages).GetIndex(one), 0);

    CImage* two = CImage::CreateSharedFromRes(1, nullptr, nullptr, 2.0f);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(two, one);
    EXPECT_EQ(two->Width(), 4);
    EXPECT_EQ(CImage::CreateSharedFromRes(1, nullptr, nullptr, 2.0f), two);
    // The scale-2 image is the first entry in the pool of its own scale's handler, not the second
    // in the scale-1 pool.
    EXPECT_EQ(m_app.ImageHandlerForScale(2.0f)->ImagePool()->GetIndex(two), 0);

    // The same id at 8 bits is an image of its own, in the same pool, and
    // never handed to a 32-bit caller (nor the other way round).
    CImage8* mask = CImage8::CreateSharedFromRes(Name(u"button"), nullptr, nullptr, 1.0f);
    ASSERT_NE(mask, nullptr);
    // The two classes are unrelated pointer types, so both are converted to their common base to
    // compare the addresses.
    EXPECT_NE(static_cast<CImageBase*>(mask), static_cast<CImageBase*>(one));
    EXPECT_EQ(mask->BitsPerPixel(), 8);
    EXPECT_EQ(CImage8::CreateSharedFromRes(1, nullptr, nullptr, 1.0f), mask);
    EXPECT_EQ(CImage::CreateSharedFromRes(1, nullptr, nullptr, 1.0f), one);
    // Two entries: the 32-bit and the 8-bit image of scale 1. The scale-2 image is not counted
    // here.
    EXPECT_EQ(m_app.ResourcePool(kResourcePoolImages).GetCount(), 2);
}

TEST_F(ImageResourceTest, DamagedRecordsReportError23)
{
    // The heading of the alert is the text of kErrResourceRead in all four cases, even where the
    // call returns another code, such as kErrInvalidFile for record 5.
    const std::string prefix = std::string(ErrorText(kErrResourceRead)) + "\n";
    struct Case {
        int id;
        int result;
        const char* text32;
        const char* text8;
    };
    const Case cases[] = {
        {5, kErrInvalidFile, "Image failed to load from resources.", "Image8 failed to load from resources."},
        {6, kErrResourceRead, "Image load size failed.", "Image8 load size failed."},
        {7, kErrResourceRead, "Image load size failed.", "Image8 load size failed."},
        {8, kErrFileReadWrite, "Image load size failed.", "Image8 load size failed."},
    };
    for (const Case& c : cases) {
        CImage image;
        EXPECT_EQ(image.GetFromRes(c.id, nullptr, nullptr, 1.0f), c.result) << c.id;
        EXPECT_EQ(LastAlert(), prefix + c.text32) << c.id;
        CImage8 mask;
        EXPECT_EQ(mask.GetFromRes(c.id, nullptr, nullptr, 1.0f), c.result) << c.id;
        EXPECT_EQ(LastAlert(), prefix + c.text8) << c.id;
        EXPECT_EQ(CImage::CreateFromRes(c.id), nullptr) << c.id;
        EXPECT_EQ(CImage8::CreateSharedFromRes(c.id), nullptr) << c.id;
    }
    // The failed CreateSharedFromRes calls must leave nothing behind in the pool, or a later
    // request could be given an image that never loaded.
    EXPECT_EQ(m_app.ResourcePool(kResourcePoolImages).GetCount(), 0);
}

TEST_F(ImageResourceTest, DepthsWithoutLoadingReportError10AndStayUnchanged)
{
    const std::string prefix = std::string(ErrorText(kErrNotImplemented)) + "\n";
    CImage16 grey(3, 3);
    // Record 1 exists and is sound, so the alert is about the depth and not the record. The result
    // is 0 all the same: a caller cannot tell from it that nothing was loaded.
    EXPECT_EQ(grey.GetFromRes(1, nullptr, nullptr, 1.0f), 0);
    EXPECT_EQ(LastAlert(), prefix + "CImage16::GetFromRes");
    EXPECT_EQ(grey.Width(), 3);
    EXPECT_TRUE(grey.IsValid());
    EXPECT_EQ(CImage24::CreateFromRes(1), nullptr);
    EXPECT_EQ(LastAlert(), prefix + "CImage24::CreateFromRes");
}

} // namespace
