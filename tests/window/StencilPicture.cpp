/*
 * Puts a white stencil on the painting and finds it by comparing shots. LoadSquare writes the
 * picture, shoots the canvas, drives the menu and chooser, then shoots again. ChangedBox turns
 * both shots into the stencil's box.
 */
#include "window/StencilPicture.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace stencilpicture {

ScreenBox ChangedBox(const Screenshot& a, const Screenshot& b, const ScreenBox& area, int distance)
{
    // Strictly more: with distance 12, a difference of 12 is left out and 13 counts.
    return BoxWhere(area, [&](int x, int y) { return ColourDistance(a.Pixel(x, y), b.Pixel(x, y)) > distance; });
}

bool WriteWhitePicture(const std::string& path, int width, int height)
{
    const std::vector<uint8_t> grey(size_t(width * height), 255);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.format = PNG_FORMAT_GRAY;
    // Stride 0 means tightly packed rows, matching one grey byte per pixel.
    return png_image_write_to_file(&image, path.c_str(), 0, grey.data(), 0, nullptr) != 0;
}

// A failed ASSERT leaves only this function, so callers need ASSERT_NO_FATAL_FAILURE to stop as
// well.
void LoadSquare(const WindowSession& session, Screenshot& plain, Screenshot& withStencil, ScreenBox& stencil,
                int width, int height)
{
    ASSERT_TRUE(WriteWhitePicture(session.HomeFolder() + "/square.png", width, height));
    const ScreenBox canvas = session.Canvas();
    plain = session.ShootWhenStill(canvas);
    session.ChooseMenuItem(kViewMenu, kLoadStencilItem);
    const std::optional<WindowInfo> chooser = session.WaitForWindow("Open");
    ASSERT_TRUE(chooser) << "View ▸ Load Stencil From Disk showed no chooser";
    ASSERT_TRUE(session.WaitForFocus(chooser->id));
    ASSERT_TRUE(session.ChooseInFileChooser(*chooser, "~/square.png"));
    session.ParkPointer();
    ASSERT_TRUE(session.WaitUntil([&] { return session.Shoot(canvas) != plain; })) << "no stencil showed";
    withStencil = session.ShootWhenStill(canvas);
    // Searching only the painting keeps changes elsewhere on the canvas out of the box.
    stencil = ChangedBox(plain, withStencil, session.Painting(), kShownDistance);
    ASSERT_GT(stencil.width, 80) << "no stencil on the painting";
}

} // namespace stencilpicture
