/*
 * Gives whole-stroke tests one table of names and factories, so that a test can loop over it and
 * treat each brush alike through CToolBase. A factory builds a new brush on each call, which lets
 * a test make two of the same kind and compare their strokes without shared settings. SImageSource
 * is handed to each factory, but only the clone brush uses it.
 */
#pragma once
// Every brush as the whole-stroke tests make it, by name: the cell-painting
// brushes, the palette knife's five types, the pens, the sprays and the
// brushes that lay their stroke at pen-up.
#include "brushes/CAirBrushNew.h"
#include "brushes/CCloneBrush.h"
#include "brushes/CCloneReference.h"
#include "brushes/CCrayonNew.h"
#include "brushes/CEraserNew.h"
#include "brushes/CGlitterGun.h"
#include "brushes/CGloopPen.h"
#include "brushes/CInkPen.h"
#include "brushes/COilPaintNew.h"
#include "brushes/CPaintRoller.h"
#include "brushes/CPaletteKnifeNew.h"
#include "brushes/CPenNew.h"
#include "brushes/CPencilNew.h"
#include "brushes/CTubeNew.h"
#include "brushes/CWaterColour.h"
#include "raster/CImage.h"
#include <functional>
#include <memory>

namespace brushstroke {

// An image reference of opaque colours that differ from pixel to pixel.
struct SImageSource : CCloneReference {
    // The pixels are written between Lock and Unlock, as the pointer to them is only had by
    // locking.
    SImageSource()
    {
        image.Create(192, 192);
        void* bits = nullptr;
        image.Lock(bits);
        // RowBytes counts bytes, so it is divided by 4 to index 32-bit pixels, and rows may be
        // wider than 192. At x = 191 the first term is 0xC13D, which stays below red. Red is 5y
        // modulo 256, which does not repeat within 192 rows, so no two pixels are equal; what runs
        // over into alpha is absorbed by the 0xFF there.
        for (int32_t y = 0; y < 192; ++y)
            for (int32_t x = 0; x < 192; ++x)
                static_cast<uint32_t*>(bits)[size_t(y * image.RowBytes() / 4 + x)] =
                    0xFF000000u | uint32_t(x * 0x0103 + y * 0x050000);
        image.Unlock();
    }
    // With no canvas and no marker, the image is all that this reference offers. It is a member,
    // so the pointer is good only while the source lives.
    CCanvas* ReferenceCanvas() override { return nullptr; }
    CImage* ReferenceImage() override { return &image; }
    bool MarkerPoint(gCRPoint, gCPoint&) override { return false; }
    CImage image;
};

// The type goes in through the property interface, which takes floats; 0 to 4 are used below. It
// is set before the knife is returned as a plain CToolBase.
template <class TKnife> std::unique_ptr<CToolBase> Knife(int type)
{
    auto knife = std::make_unique<TKnife>();
    knife->SetLocalToolProperty(TKnife::kPropKnifeType, float(type));
    return knife;
}

// The maker takes the source by reference: the caller owns it and should keep it alive for as long
// as the brush is in use.
struct SBrushCase {
    const char* name;
    std::function<std::unique_ptr<CToolBase>(SImageSource&)> make;
};

// Being const in a header, the table is separate in each source file that includes it, so there is
// no clash at link time.
const SBrushCase kBrushCases[] = {
    {"oil", [](SImageSource&) { return std::make_unique<COilPaintNew>(); }},
    {"crayon", [](SImageSource&) { return std::make_unique<CCrayonNew>(); }},
    {"eraser", [](SImageSource&) { return std::make_unique<CEraserNew>(); }},
    {"tube", [](SImageSource&) { return std::make_unique<CTubeNew>(); }},
    {"roller", [](SImageSource&) { return std::make_unique<CPaintRoller>(); }},
    {"knife scrape", [](SImageSource&) { return Knife<CPaletteKnifeNew>(0); }},
    {"knife edge", [](SImageSource&) { return Knife<CPaletteKnifeNew>(1); }},
    {"knife soft", [](SImageSource&) { return Knife<CPaletteKnifeNew>(2); }},
    {"knife blur", [](SImageSource&) { return Knife<CPaletteKnifeNew>(3); }},
    {"knife mix", [](SImageSource&) { return Knife<CPaletteKnifeNew>(4); }},
    {"ink pen", [](SImageSource&) { return std::make_unique<CInkPen>(); }},
    {"felt pen", [](SImageSource&) { return std::make_unique<CPenNew>(); }},
    {"shaded pencil", [](SImageSource&) { return std::make_unique<CPencilNew>(); }},
    {"precise pencil",
     [](SImageSource&) {
         auto pencil = std::make_unique<CPencilNew>();
         // Same class as the shaded pencil; this flag alone makes it a case of its own.
         pencil->m_fPrecise = 1;
         return pencil;
     }},
    {"airbrush", [](SImageSource&) { return std::make_unique<CAirBrushNew>(); }},
    {"watercolour", [](SImageSource&) { return std::make_unique<CWaterColour>(); }},
    {"watercolour at pen-up",
     [](SImageSource&) {
         auto brush = std::make_unique<CWaterColour>();
         // Sets this case apart from the plain watercolour above, which keeps the default.
         brush->m_fTransit = 1;
         return brush;
     }},
    {"clone",
     [](SImageSource& source) {
         auto brush = std::make_unique<CCloneBrush>();
         brush->m_fClonePaintCells = 1;
         // The source has to be set here, since a stroke has no step in which a user could pick
         // one.
         brush->SetCloneSourceFromScript(&source, gCRPoint{24, 24}, gCPoint{20, 80});
         return brush;
     }},
    {"glitter", [](SImageSource&) { return std::make_unique<CGlitterGun>(); }},
    {"gloop pen", [](SImageSource&) { return std::make_unique<CGloopPen>(); }},
};

} // namespace brushstroke
