// window-stickers-painting FILE
// Writes, with the program's own writers, a painting whose top layer is a
// sticker layer holding two placed stickers of one sheet, a red one on the
// left and a blue one with a drop shadow on the right, and that carries the
// sheet in its block of sticker sheets, as the program saves a painting.
#include "PaintingWriter.h"
#include "base/gUUID.h"
#include "documents/CDocument.h"
#include "raster/CImNav.h"
#include "stickers/CStickerLayer.h"
#include "stickers/CStickerManager.h"
#include "stickers/CStickerParts.h"

int main(int argc, char** argv)
{
    CStickerParts::InstallLayer();
    CStickerManager manager;
    manager.SetFolders("", "");
    CStickerSheet sheet;
    // The identifier the painting's stickers name the sheet by.
    CStickerSheet::SheetID id{};
    GenerateUUID(id.data());
    sheet.SetID(id);
    for (int i = 0; i < 2; ++i) {
        if (const int rc = sheet.SetImage(i, CSticker::kBaseColour, SquareImage(64, i ? 0xFF1848E0u : 0xFFE01818u)))
            return rc;
        sheet.Sticker(i)->SetPosition(gCRPoint{0.25f + 0.5f * float(i), 0.5f});
    }
    sheet.SetSize(gCPoint{128, 64});
    sheet.SetLargestSticker(gCPoint{64, 64});
    return WritePainting(
        "window-stickers-painting", argc, argv,
        [&](CCanvas& canvas) {
            CLayerManager& layers = canvas.LayerManager();
            const int32_t top = layers.LayerCount();
            if (const int rc = layers.AddLayerNoUndo(top, CLayerBase::kSticker))
                return rc;
            auto* layer = dynamic_cast<CStickerLayer*>(layers.Layer(top));
            if (!layer)
                return int(kErrInvalidObject);
            // The painting opens with its sticker layer active.
            layers.SetActiveLayer(top);
            CStickerLayer::Param red;
            red.m_pSheet = &sheet;
            red.m_ptOrigin = gCRPoint{120, 150};
            red.m_nShadowColour = 0;
            CStickerLayer::Param blue = red;
            blue.m_nStickerIndex = 1;
            blue.m_ptOrigin = gCRPoint{280, 150};
            blue.m_nShadowColour = 0xFF000000u;
            blue.m_rShadowBlur = 2;
            blue.m_ptShadowOffset = gCPoint{10, 10};
            gCRect changed;
            int rc = layer->AddStickerInstance(red, changed, 0);
            return rc ? rc : layer->AddStickerInstance(blue, changed, 0);
        },
        [&](gCStream& blocks) {
            CDocument document(nullptr);
            int rc = document.AddStickerSheetToDocumentPool(&sheet);
            rc = rc ? rc : manager.WriteBlock(blocks, document);
            document.ClearStickerSheetArray(0);
            return rc;
        });
}
