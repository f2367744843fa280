// A sticker sheet file, as the sticker folders, packages, tool data and
// peers hand one over: the full reader (with or without the header text),
// the quick header reader and the test for a sheet file; a sheet that reads
// is then drawn as its thumbnail and as a rotated placed sticker, and taken
// apart into whole-sheet pictures and cut again as the sheet makers do.
#include "FuzzSupport.h"
#include "base/gMaths.h"
#include "stickers/CStickerInstance.h"
#include "stickers/CStickerSheet.h"
#include "stickers/CStickerSheetMaker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    InitSinCosLut();
    fuzz::CInputStream input(data, size);
    gCStream& stream = input.Stream();
    (void)CStickerSheet::IsStickerSheet(stream);
    stream.SetFilePos(0);
    CStickerSheet::CFileHeaderInfo info;
    (void)CStickerSheet::ReadDiskFileHeaderInfo(stream, info);
    delete info.m_pThumbnail;
    stream.SetFilePos(0);
    CStickerSheet sheet;
    if (sheet.LoadData(stream) != kErrNone)
        return 0;
    CImage small(24, 16);
    (void)sheet.GenerateThumbnail(&small, -2, 1);
    CStickerInstance placed;
    CStickerInstance::Param param;
    param.m_pSheet = &sheet;
    param.m_rSize = 40;
    param.m_rAngle = 0.1f;
    param.m_rHueShift = 0.3f;
    (void)placed.SetInstanceVariation(param, 1, 1);
    (void)placed.Hit(gCPoint{0, 0});
    // Large sheets are legal but slow to take apart; the sizes' checks are
    // reached with small ones.
    constexpr int64_t kLargestTakenApart = int64_t(1) << 20;
    CStickerSheetMaker maker;
    if (int64_t(sheet.Size().x) * sheet.Size().y <= kLargestTakenApart && maker.Import(sheet) == kErrNone) {
        CStickerSheet cut;
        (void)maker.Convert(cut);
    }
    return 0;
}
