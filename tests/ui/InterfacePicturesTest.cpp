// The pictures and the font the interface asks for by id are there in the
// program's own resources, at both interface scales, with the shape the
// widgets show them in: the bar's panel glyphs, the transform overlay's
// handles, the note box's tails, the perspective tool's modes and the
// rulers' font.
#include "UITestKit.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/gCImageList.h"
#include "text/gCFont.h"

namespace {

// The bar's panel buttons: swatches, settings, layers, references, tracing, stencils.
constexpr int32_t kBarGlyphs[] = {150403, 150397, 150402, 124230, 150396, 150395};
constexpr int32_t kCornerHandle = 121000, kSideHandle = 121001, kNoteTails = 140130, kPerspectiveModes = 155215;
constexpr int32_t kRulerFont = 100200;

using InterfacePicturesTest = UIFixture;

} // namespace

TEST_F(InterfacePicturesTest, EveryPictureAskedForIsThereAtBothScales)
{
    for (const float scale : {1.0f, 2.0f}) {
        const int32_t side = int32_t(20 * scale);
        for (const int32_t id : kBarGlyphs) {
            const CImage8* glyph = CImage8::CreateSharedFromRes(id, nullptr, nullptr, scale);
            ASSERT_NE(glyph, nullptr) << id << " at " << scale;
            EXPECT_EQ(glyph->Width(), side) << id;
            EXPECT_EQ(glyph->Height(), side) << id;
        }
        for (const int32_t id : {kCornerHandle, kSideHandle}) {
            const CImage* handle = CImage::CreateSharedFromRes(id, nullptr, nullptr, scale);
            ASSERT_NE(handle, nullptr) << id << " at " << scale;
            EXPECT_EQ(handle->Width(), int32_t(11 * scale)) << id;
        }
        const gCImageList* tails = gCImageList::CreateSharedFromRes(kNoteTails, nullptr, nullptr, scale);
        ASSERT_NE(tails, nullptr) << scale;
        ASSERT_EQ(tails->GetCount(), 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(tails->GetImage(i)->Width(), side) << i;
        const gCImageList8* modes = gCImageList8::CreateSharedFromRes(kPerspectiveModes, nullptr, nullptr, scale);
        ASSERT_NE(modes, nullptr) << scale;
        EXPECT_EQ(modes->GetCount(), 6);
    }
    EXPECT_EQ(gCFont::FaceOfResource(kRulerFont).Utf8(), "DejaVu Sans");
}
