#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "formats/gCImageIO.h"
#include "framework/CResourceCompiler.h"
#include "framework/CScaledImageHandler.h"
#include "framework/TestApp.h"
#include "framework/TrfTestFiles.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/gCImageList.h"

namespace {

namespace fs = std::filesystem;

gCString Text(const char* p)
{
    gCString s;
    s.CopyString(p);
    return s;
}

// An 'imag' record's data: int32 byte count, then a PNG of a w x 1 image of
// one opaque grey.
std::string ImageData(int32_t w, uint8_t v)
{
    CImage image(w, 1);
    CImNav(&image).Fill(CPixel(0xFF000000u | v * 0x010101u));
    gCMemFile png;
    EXPECT_EQ(gCImageIO::WriteImage(png, &image, Text("PNG"), gCImageIO::m_sDefaultSaveParams), 0);
    std::string data(4, '\0');
    const int32_t n = int32_t(png.Length());
    std::memcpy(data.data(), &n, 4);
    return data + std::string(reinterpret_cast<const char*>(png.Data()), size_t(n));
}

// A list record's data: exclusivity, count, the name lines.
std::string ListData(int32_t nExclusive, int32_t nCount, std::initializer_list<std::u16string> names)
{
    TrfBytes b;
    b.Int32(nExclusive).Int32(nCount);
    for (const auto& name : names)
        b.Line(name);
    return b.Data();
}

// An application whose system file holds the lists and whose image files
// (scale 1 and 2) hold images "red" (2 wide, grey 10, id 1), "blue" (3 wide,
// grey 20, id 2) and "twin" (id 1 again, grey 30).
class ImageListTest : public ::testing::Test {
protected:
    ImageListTest()
    {
        m_app.SetRootsFromFolder(m_root.Path());
        fs::create_directory(Resources());
        TrfBytes images;
        images.Record("imag", 1, u"red", ImageData(2, 10))
            .Record("imag", 2, u"blue", ImageData(3, 20))
            .Record("imag", 1, u"twin", ImageData(1, 30));
        images.WriteTo(Resources() / "IMAGES_X1.trf");
        images.WriteTo(Resources() / "images_x2.trf");
    }
    fs::path Resources() const { return m_root / "Resources"; }
    void WriteSystem(const TrfBytes& system)
    {
        system.WriteTo(Resources() / "system.trf");
        ASSERT_EQ(m_app.InitResFile(), 0);
    }
    static TrfBytes StandardLists()
    {
        TrfBytes b;
        b.Record("imlt", 500, u"owned", ListData(5, 2, {u"blue", u"red"}))
            .Record("imlt", 501, u"shared", ListData(0, 3, {u"red", u"blue", u"twin"}))
            .Record("imlt", 502, u"empty", ListData(1, 0, {}))
            .Record("iml8", 500, u"grey", ListData(1, 1, {u"blue"}))
            .Record("imlt", 503, u"missing", ListData(1, 2, {u"red", u"nothing"}))
            .Record("imlt", 504, u"missingShared", ListData(0, 1, {u"nothing"}));
        return b;
    }
    static int32_t Width(CImageBase* p) { return p ? p->Width() : -1; }

    struct HeadlessFirst {
        HeadlessFirst() : m_pBackend(&UseHeadlessBackend()) {}
        platform::HeadlessBackend* m_pBackend;
    } m_headless;
    ScratchFolder m_root;
    CApp m_app;
};

TEST_F(ImageListTest, OwningListLoadsPrivateImagesInRecordOrder)
{
    WriteSystem(StandardLists());
    gCImageList* pList = gCImageList::CreateFromRes(500);
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->IsExclusive(), 1); // an exclusivity of 5 counts as owning
    ASSERT_EQ(pList->GetCount(), 2);
    EXPECT_EQ(Width(pList->GetImage(0)), 3);
    EXPECT_EQ(Width(pList->GetImage(1)), 2);
    EXPECT_EQ(pList->GetImage(2), nullptr);
    EXPECT_EQ(pList->IndexFromImageID(1), 1);
    EXPECT_EQ(pList->IndexFromImageID(7), -1);
    EXPECT_EQ(m_app.ResourcePool(kResourcePoolImages).GetCount(), 0);
    delete pList;

    gCImageList* pEmpty = gCImageList::CreateFromRes(Text("empty"));
    ASSERT_NE(pEmpty, nullptr);
    EXPECT_EQ(pEmpty->GetCount(), 0);
    EXPECT_EQ(pEmpty->ResourceID(), 502u);
    delete pEmpty;

    gCImageList8* pGrey = gCImageList8::CreateFromRes(500);
    ASSERT_NE(pGrey, nullptr);
    ASSERT_EQ(pGrey->GetCount(), 1);
    {
        CImNav8 nav(pGrey->GetImage(0));
        EXPECT_EQ(nav.m_nWidth, 3);
        EXPECT_EQ(nav.m_nWidth > 0 ? nav.Row(0)[0] : 0, 20);
    }
    delete pGrey;
}

TEST_F(ImageListTest, SharedListsAreOnePerIdAndScale)
{
    WriteSystem(StandardLists());
    gCImageList* pList = gCImageList::CreateSharedFromRes(Text("shared"));
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->IsExclusive(), 0);
    EXPECT_EQ(gCImageList::CreateSharedFromRes(501), pList);
    EXPECT_EQ(m_app.ResourcePool(kResourcePoolImageLists).GetIndex(pList), 0);
    // Every image is in the list in record order and in the image pool.
    ASSERT_EQ(pList->GetCount(), 3);
    const int32_t aWidths[] = {2, 3, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Width(pList->GetImage(i)), aWidths[i]);
        EXPECT_GE(m_app.ResourcePool(kResourcePoolImages).GetIndex(pList->GetImage(i)), 0);
    }
    EXPECT_EQ(pList->IndexFromImageID(1), 0); // "red" and "twin" share id 1

    // Scale 2 has its own handler: its own list, in its own pool.
    CScaledImageHandler* pTwo = m_app.ImageHandlerForScale(2.0f);
    ASSERT_NE(pTwo, nullptr);
    gCImageList* pTwoList = gCImageList::CreateSharedFromRes(501, nullptr, nullptr, 2.0f);
    ASSERT_NE(pTwoList, nullptr);
    EXPECT_NE(pTwoList, pList);
    EXPECT_EQ(pTwoList->Scale(), 2.0f);
    EXPECT_EQ(pTwo->ImageListPool()->GetIndex(pTwoList), 0);
    EXPECT_EQ(gCImageList::CreateSharedFromRes(501, nullptr, nullptr, 2.0f), pTwoList);

    // An 8-bit list of the same id is a list of its own.
    gCImageList8* pGrey = gCImageList8::CreateSharedFromRes(500);
    gCImageList* pOwned = gCImageList::CreateSharedFromRes(500);
    ASSERT_NE(pGrey, nullptr);
    ASSERT_NE(pOwned, nullptr);
    EXPECT_NE(static_cast<void*>(pGrey), static_cast<void*>(pOwned));
    EXPECT_EQ(gCImageList8::CreateSharedFromRes(500), pGrey);
}

TEST_F(ImageListTest, MissingImagesAndRecords)
{
    WriteSystem(StandardLists());
    gCImageList list(1);
    EXPECT_EQ(list.GetFromRes(503, nullptr, nullptr, 1.0f), kErrResourceRead);
    ASSERT_FALSE(m_headless.m_pBackend->Alerts().empty());
    EXPECT_NE(m_headless.m_pBackend->Alerts().back().message.find("nothing"), std::string::npos);
    EXPECT_EQ(list.GetCount(), 1); // what was added before stays
    EXPECT_EQ(gCImageList::CreateFromRes(503), nullptr);
    // A shared record read into the owning list drops its private images first.
    EXPECT_EQ(list.GetFromRes(504, nullptr, nullptr, 1.0f), kErrCreateObject);
    EXPECT_EQ(list.IsExclusive(), 0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetFromRes(999, nullptr, nullptr, 1.0f), kErrResourceNotFound);
    EXPECT_EQ(gCImageList::CreateSharedFromRes(999), nullptr);
}

// Damaged records: the exclusivity or the count cannot be read, or the
// count is more than the file can hold.
TEST_F(ImageListTest, DamagedRecordsAreReported)
{
    TrfBytes system;
    system.Record("imlt", 1, u"huge", ListData(1, 0x7FFFFFFF, {u"red"}))
        .Record("imlt", 2, u"noNames", ListData(1, 3, {}))
        .Record("imlt", 3, u"short", "");
    WriteSystem(system);
    gCImageList list(1);
    const size_t nAlerts = m_headless.m_pBackend->Alerts().size();
    EXPECT_EQ(list.GetFromRes(1, nullptr, nullptr, 1.0f), kErrResourceRead);
    EXPECT_NE(list.GetFromRes(2, nullptr, nullptr, 1.0f), 0);
    EXPECT_NE(list.GetFromRes(3, nullptr, nullptr, 1.0f), 0); // the last record: the file ends
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_GE(m_headless.m_pBackend->Alerts().size(), nAlerts + 2);
    EXPECT_NE(m_headless.m_pBackend->Alerts()[nAlerts].message.find("Error reading number of entries"),
              std::string::npos);
    EXPECT_NE(m_headless.m_pBackend->Alerts().back().message.find("Error reading exclusivity"), std::string::npos);
}

// A list record written by the resource compiler's record writer into a file
// of its own reads back through that file.
TEST_F(ImageListTest, RoundTripThroughAWrittenRecord)
{
    WriteSystem(StandardLists());
    const std::string data = ListData(1, 2, {u"red", u"twin"});
    const fs::path path = m_root / "lists.trf";
    {
        gCMemFile out;
        ASSERT_EQ(CResourceCompiler::WriteRecord(out, gCImageList::kResourceType, 77, Text("pair"),
                                                 reinterpret_cast<const unsigned char*>(data.data()),
                                                 (long long)data.size()),
                  0);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.Data()), out.Length());
    }
    gCFile file(0);
    ASSERT_EQ(file.Open(Text(path.string().c_str()), kOpenReadOnly), 0);
    gCImageList* pList = gCImageList::CreateFromRes(Text("pair"), &file);
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->ResourceID(), 77u);
    ASSERT_EQ(pList->GetCount(), 2);
    EXPECT_EQ(Width(pList->GetImage(0)), 2);
    EXPECT_EQ(Width(pList->GetImage(1)), 1);
    EXPECT_EQ(pList->IndexFromImageID(1), 0);
    delete pList;
}

TEST_F(ImageListTest, AddAndRemove)
{
    WriteSystem(StandardLists());
    gCImageList shared(0);
    CImage* pImage = new CImage(2, 2);
    ASSERT_EQ(shared.Add(pImage), 0);
    EXPECT_TRUE(pImage->IsPooled());
    EXPECT_GE(m_app.ResourcePool(kResourcePoolImages).GetIndex(pImage), 0); // the pool owns it
    EXPECT_EQ(shared.Add(nullptr), kErrBadParam);
    EXPECT_EQ(shared.RemoveImage(1), kErrBadParam);
    EXPECT_EQ(shared.RemoveImage(-1), kErrBadParam);
    EXPECT_EQ(shared.RemoveImage(0), 0);
    EXPECT_EQ(shared.GetCount(), 0);

    gCImageList owning(1);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(owning.Add(new CImage(1, 1)), 0);
    // Both delete what the list owns (the sanitizer would see a leak).
    EXPECT_EQ(owning.RemoveImage(1), 0);
    EXPECT_EQ(owning.GetCount(), 2);
    EXPECT_EQ(owning.RemoveImages(), 0);
    EXPECT_EQ(owning.GetCount(), 0);
    EXPECT_EQ(m_app.ResourcePool(kResourcePoolImages).GetCount(), 1);
}

} // namespace
