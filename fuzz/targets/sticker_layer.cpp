// The sticker records of a painting file, undo file or peer message: the
// painting's block of sticker sheets (into a document's pool), then the
// sticker layer's block of placed stickers, which find their sheets there
// and are composited into the layer's cells. The input: a uint32 n, n bytes
// of the sheet block's payload, then the placed stickers' payload.
#include "FuzzSupport.h"
#include "base/gCMemFile.h"
#include "base/gMaths.h"
#include "documents/CDocument.h"
#include "stickers/CStickerLayer.h"
#include "stickers/CStickerManager.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    InitSinCosLut();
    uint32_t n = 0;
    if (size >= 4)
        std::memcpy(&n, data, 4);
    const size_t rest = size >= 4 ? size - 4 : 0;
    const size_t poolBytes = std::min<size_t>(n, rest);
    CStickerManager manager;
    manager.SetFolders("", "");
    CDocument document(nullptr);
    fuzz::CInputStream pool(data + (size - rest), poolBytes);
    (void)manager.ReadBlock(pool.Stream(), int64_t(poolBytes), document);
    fuzz::CInputStream stickers(data + (size - rest) + poolBytes, rest - poolBytes);
    CStickerLayer layer;
    (void)layer.SetSize(64, 48);
    int64_t length = int64_t(rest - poolBytes);
    (void)layer.ParseLoadLayerDataBlock(stickers.Stream(), CStickerLayer::kTagStickers, length, nullptr);
    document.ClearStickerSheetArray(0);
    return 0;
}
