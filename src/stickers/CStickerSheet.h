#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/gCFRef.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "documents/CStickerSheetBase.h"
#include "stickers/CSticker.h"

class CImage;
class gCStream;

// A set of stickers kept as one sticker sheet file, named everywhere by its
// 16-byte identifier: the stickers by index (an index may be empty), the
// title, the sheet's pixel size, an optional grid and a thumbnail. Reads and
// writes the sticker sheet file, with or without its header text.
class CStickerSheet : public CStickerSheetBase {
public:
    enum ETag : uint32_t {
        kTagSheet = 0xff003c00,
        kTagGrid = 0xff003c01,
        kTagIndex = 0xff003c02,
        kTagThumbnail = 0xff003c03,
        kTagID = 0xff003c04,
        kTagSize = 0xff003c05,
        kTagTitle = 0xff003c06,
        kTagFlag = 0xff003c07,
    };
    // The string table's header text of sheet files.
    static constexpr uint32_t kHeaderTextID = 279;
    static constexpr int32_t kMaxIndex = 50000;
    static constexpr int32_t kMaxGrid = 50;
    static constexpr int32_t kMaxSheetSide = 50000;
    static constexpr int32_t kThumbnailSide = 400;
    // The collaboration asset kind of a sheet, 'stks'.
    static constexpr uint32_t kAssetKind = 0x73746B73;

    struct CFileHeaderInfo {
        SheetID m_ID{};
        gCPoint m_szSize{0, 0};
        // Null, or an image to decode into; the caller owns what it holds.
        CImage* m_pThumbnail = nullptr;
    };

    CStickerSheet();
    ~CStickerSheet() override;
    CStickerSheet(const CStickerSheet&) = delete;
    CStickerSheet& operator=(const CStickerSheet&) = delete;

    const SheetID& ID() const override { return m_ID; }
    int LoadSheet() override;

    void Reset();
    int SetImage(int index, int slot, CImageBase* pImage);
    int SaveData(gCStream& stream, int fWithHeader);
    int LoadData(gCStream& stream);
    int ParseLoadBlock(gCStream& stream, uint32_t tag, int64_t length);
    static int ReadDiskFileHeaderInfo(gCStream& stream, CFileHeaderInfo& info);
    static int IsStickerSheet(gCStream& stream);
    // 1 when the stream starts with the header text of sheet files.
    static int StartsWithHeader(gCStream& stream);

    int GenerateThumbnail();
    int GenerateThumbnail(CImage* pDest, int index, int fRendered);
    int StickerAtPoint(gCRPoint point, int fAlphaTest) const;
    int StickerNearPoint(gCRPoint point) const;
    int StickerNearPixelPoint(gCPoint point) const;
    int CreateSheetFromImage(CImage* pImage);
    std::unique_ptr<CStickerSheet> DuplicateSheet();
    // Sends the sheet to a collaboration contact: 6 for no contact.
    int SendAssetToFriend(uint32_t contact);

    // The header text of sheet files: string 279, or its English text when
    // the string table lacks it, so that writer and readers always agree.
    static gCString HeaderText();

    int32_t StickerCount() const { return int32_t(m_aStickers.size()); }
    CSticker* Sticker(int index) const
    {
        return index >= 0 && index < StickerCount() ? m_aStickers[size_t(index)].get() : nullptr;
    }
    void SetID(const SheetID& id) { m_ID = id; }
    gCPoint Size() const { return m_szSize; }
    void SetSize(gCPoint size) { m_szSize = size; }
    gCPoint Grid() const { return m_ptGrid; }
    void SetGrid(gCPoint grid) { m_ptGrid = grid; }
    gCPoint LargestSticker() const { return m_szLargest; }
    void SetLargestSticker(gCPoint size) { m_szLargest = size; }
    const gCString& Title() const { return m_sTitle; }
    void SetTitle(const gCString& title) { m_sTitle = title; }
    const gCString& Category() const { return m_sCategory; }
    void SetCategory(const gCString& category) { m_sCategory = category; }
    const gCString& FileName() const { return m_sFileName; }
    void SetFileName(const gCString& name) { m_sFileName = name; }
    gCFRef& File() { return m_File; }
    CImage* Thumbnail() const { return m_pThumbnail.get(); }
    void SetThumbnail(CImage* pThumbnail);
    int IsLoaded() const { return m_fLoaded; }
    int SheetFlag() const { return m_fSheetFlag; }
    void SetSheetFlag(int flag) { m_fSheetFlag = flag != 0; }

private:
    int ReadSticker(gCStream& stream, int64_t length);
    void PlaceOnGrid();
    void RaiseLargest();
    int WriteBlocks(gCStream& stream);

    std::vector<std::unique_ptr<CSticker>> m_aStickers;
    SheetID m_ID{};
    gCPoint m_szSize{0, 0};
    gCString m_sCategory;
    gCString m_sTitle;
    gCString m_sFileName;
    gCFRef m_File;
    std::unique_ptr<CImage> m_pThumbnail;
    int32_t m_fLoaded = 0;
    gCPoint m_szLargest{0, 0};
    int32_t m_nCurrentIndex = -1;
    gCPoint m_ptGrid{-1, -1};
    int32_t m_fSheetFlag = 1;
};
