// window-sticker-sheet FILE
// Writes, with the program's own writer, a sticker sheet file of 200 × 100
// with two stickers of 80 × 80: a red square on the left and a blue square
// on the right, as the user's sticker library keeps it.
#include "PaintingWriter.h"
#include "stickers/CStickerSheet.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-sticker-sheet FILE\n");
        return 2;
    }
    platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
    gCImageCodec::Install(&gCImageIO::Codec());
    CStickerSheet sheet;
    for (int i = 0; i < 2; ++i) {
        if (const int rc = sheet.SetImage(i, CSticker::kBaseColour, SquareImage(80, i ? 0xFF1848E0u : 0xFFE01818u)))
            return rc;
        sheet.Sticker(i)->SetPosition(gCRPoint{0.25f + 0.5f * float(i), 0.5f});
    }
    sheet.SetSize(gCPoint{200, 100});
    sheet.SetLargestSticker(gCPoint{80, 80});
    gCMemFile file;
    if (const int rc = sheet.SaveData(file, 1)) {
        std::fprintf(stderr, "window-sticker-sheet: error %d\n", rc);
        return 1;
    }
    std::ofstream(argv[1], std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.Data()), std::streamsize(file.Length()));
    return 0;
}
