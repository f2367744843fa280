// window-gradients-painting FILE
// Writes the painting of window-layers-painting's kind (one paint layer on
// white paper) followed by a local set of two gradients, a current
// gradient and a fill texture, each block written by the program's own
// writers; the three blocks alone also go to FILE.blocks, for the test to
// find again in the painting the program saves.
#include "PaintingWriter.h"

#include "canvas/CLayer.h"

#include "collections/CTextureFillManager.h"
#include "collections/ChildRecords.h"
#include "gradients/CGradientManager.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

namespace {

using CPVGradient = CGradientManager::CPVGradient;

CPVGradient Gradient(const char16_t* name, float red, float opacity)
{
    CPVGradient g;
    g.m_Name = name;
    g.m_rSmooth = 0.75f;
    CGradientManager::CPVGradientPoint colour;
    colour.m_nColourType = CGradientManager::CPVGradientPoint::kOwnColour;
    colour.m_aColour[0] = red;
    g.m_aColourPoints.AddKey(colour);
    colour.m_rPosition = 1;
    colour.m_nColourType = CGradientManager::CPVGradientPoint::kSecondaryColour;
    g.m_aColourPoints.AddKey(colour);
    CGradientManager::CPVAlphaPoint alpha;
    alpha.m_rOpacity = opacity;
    alpha.m_rMidpoint = 0.3f;
    g.m_aAlphaPoints.AddKey(alpha);
    return g;
}

int Blocks(gCMemFile& out)
{
    CGradientManager manager;
    gCArray<CPVGradient> set;
    set.Add(Gradient(u"Dusk", 0.8f, 1));
    set.Add(Gradient(u"Haze", 0.2f, 0.5f));
    int rc = manager.SetLocalGradient(set, 0);
    rc = rc ? rc : manager.SaveGradients(out, CGradientManager::kLocal);
    const CPVGradient current = Gradient(u"Ember", 1, 0.9f);
    const CPVGradient* pCurrent = &current;
    rc = rc ? rc : manager.ProcessData(CGradientManager::kIdCurrentGradient, &pCurrent, sizeof pCurrent, 1);
    rc = rc ? rc : manager.SaveCurrentGradient(out);

    CImage image;
    rc = rc ? rc : image.Create(16, 12);
    if (!rc) {
        CImNav nav(&image);
        nav.Fill(CPixel(0xFF8844CCu));
    }
    gCMemFile png, record;
    gCString format, name;
    format = u"PNG";
    name = u"Weave";
    rc = rc ? rc : gCImageIO::WriteImage(png, &image, format, gCImageIO::m_sDefaultSaveParams);
    rc = rc ? rc : WriteChildText(record, CTextureFillManager::kTagName, name);
    rc = rc ? rc : WriteChildRecord(record, CTextureFillManager::kTagImage, png);
    return rc ? rc : WriteChildRecord(out, CTextureFillManager::kTagTexture, record);
}

} // namespace

int main(int argc, char** argv)
{
    const int rc = WritePainting("window-gradients-painting", argc, argv, [](CCanvas& canvas) {
        return canvas.LayerManager().AddLayerNoUndo(1, CLayerBase::kPaint);
    });
    if (rc)
        return rc;
    gCMemFile blocks;
    if (Blocks(blocks)) {
        std::fprintf(stderr, "window-gradients-painting: the blocks could not be written\n");
        return 1;
    }
    const auto bytes = reinterpret_cast<const char*>(blocks.Data());
    std::ofstream(argv[1], std::ios::binary | std::ios::app).write(bytes, std::streamsize(blocks.Length()));
    std::ofstream(std::string(argv[1]) + ".blocks", std::ios::binary | std::ios::trunc)
        .write(bytes, std::streamsize(blocks.Length()));
    return 0;
}
