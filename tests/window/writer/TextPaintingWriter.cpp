// window-text-painting FILE
// Writes, with the program's own painting writer, a painting whose top
// layer is a text layer: large dark words on white paper, stored as RTF
// with the box's offset and rotation, so that opening it lays the text
// out again as live text.
#include <string>

#include "canvas/CTextLayer.h"
#include "PaintingWriter.h"

int main(int argc, char** argv)
{
    return WritePainting("window-text-painting", argc, argv, [](CCanvas& canvas) {
        CLayerManager& layers = canvas.LayerManager();
        const int32_t top = layers.LayerCount();
        if (const int rc = layers.AddLayerNoUndo(top, CLayerBase::kText))
            return rc;
        auto* text = dynamic_cast<CTextLayer*>(layers.Layer(top));
        if (!text)
            return int(kErrInvalidObject);
        CRichText words;
        for (char c : std::string("Sharp"))
            words.AddCharacter(uint16_t(c));
        words.ApplyFontSizeProperty(72.0f, 0, words.Length() - 1);
        words.ApplyColourProperty(0xFF102060u, 0, words.Length() - 1);
        const int rc = text->SetText(words);
        text->SetPlacement(gCRPoint{0, 0}, 0);
        return rc;
    });
}
