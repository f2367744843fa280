// The clipboard's forms for other programs and what a paste may look at: the
// PDF page of an image, the offered types and the size limit of a form.
#include "PdfPages.h"
#include "platform/PlatformClipboard.h"
#include "platform/headless/HeadlessClipboard.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One value fills all the pixels. A width or height of 0 gives an empty list.
platform::ClipboardImage Image(int width, int height, uint32_t pixel) {
    platform::ClipboardImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * size_t(height), pixel);
    return image;
}

} // namespace

TEST(ClipboardForms, PdfIsOnePageOfTheImagesSize) {
    // The values differ in their top byte (FF, 80, 00), and none of them may change the page count
    // or size.
    for (uint32_t pixel : {0xFF336699u, 0x80FF0000u, 0x00FFFFFFu}) {
        const std::vector<uint8_t> pdf = platform::EncodePdf(Image(37, 21, pixel));
        ASSERT_GT(pdf.size(), 5u);
        const std::string text(pdf.begin(), pdf.end());
        EXPECT_EQ(text.substr(0, 5), "%PDF-");
        // Width and height differ, so a page with its sides swapped would be caught.
        const SPdfPages pages = PagesOf(text);
        EXPECT_EQ(pages.count, 1);
        EXPECT_EQ(pages.width, 37);
        EXPECT_EQ(pages.height, 21);
    }
}

TEST(ClipboardForms, PdfOfNoImageIsEmpty) {
    platform::ClipboardImage ragged = Image(4, 4, 0xFF000000u);
    // Leaves 15 pixels where 4 by 4 needs 16; such an image is refused with an empty result.
    ragged.pixels.pop_back();
    EXPECT_TRUE(platform::EncodePdf(Image(0, 5, 0)).empty());
    EXPECT_TRUE(platform::EncodePdf(ragged).empty());
}

TEST(ClipboardForms, OfferedTypesAndTheLimitOfAForm) {
    platform::HeadlessClipboard clipboard;
    clipboard.Offer("application/x-test", std::vector<uint8_t>(100, 7));
    clipboard.Offer("image/jpeg", {1});
    // The old entry must vanish: the list is replaced, not added to.
    std::vector<std::string> types{"left over"};
    ASSERT_EQ(clipboard.GetOffered(types), 0);
    EXPECT_EQ(types, (std::vector<std::string>{"application/x-test", "image/jpeg"}));
    EXPECT_TRUE(platform::PlatformClipboard::OffersReadableImage(types));
    // A PDF does not count as a readable image, although the program can write one.
    EXPECT_FALSE(platform::PlatformClipboard::OffersReadableImage({"application/pdf", "text/plain"}));
    std::vector<uint8_t> bytes;
    // The limit is inclusive: 100 bytes are refused at 99 with 1 and delivered at 100 with 0.
    EXPECT_EQ(clipboard.GetFlavour("application/x-test", bytes, 99), 1);
    EXPECT_EQ(clipboard.GetFlavour("application/x-test", bytes, 100), 0);
    EXPECT_EQ(bytes.size(), 100u);
    clipboard.SetUnavailable(true);
    EXPECT_EQ(clipboard.GetOffered(types), 2);
}
