#pragma once
#include <cstdint>
#include <memory>

#include "base/CMemBlock.h"
#include "base/gCDictionary.h"
#include "base/gCString.h"
#include "framework/gCResourceObject.h"
#include "platform/PlatformText.h"

class gCFile;
class gCResourceIndex;

// A font: the bytes of a font file from a 'font' resource record (or, for a
// record without bytes, the desktop's face of the record's name), the
// platform font made from them at the size last asked for, its line height
// and a table of kerning pairs. Fonts are shared by name through the
// application's font pool; users keep pointers only.
class gCFont : public gCResourceObject {
public:
    // One kerning pair; the adjustment is in 1/64 pixel.
    class CKerning {
    public:
        virtual ~CKerning() = default;
        int32_t m_nFirst = 0;
        int32_t m_nSecond = 0;
        int32_t m_nKerning = 0;
    };

    gCFont();
    ~gCFont() override;

    // Reads the record's font bytes (the platform font is not made here).
    virtual int GetFromRes(int32_t nID, gCFile* pFile, gCResourceIndex* pIndex);
    virtual int GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex);
    // A font read from a record and added to the font pool: 0 or the failing code.
    static int LoadFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex);
    static int LoadFromRes(int32_t nID, gCFile* pFile, gCResourceIndex* pIndex);
    // The pooled font of that name, loaded or made as a fallback when
    // needed, with a platform font: 0 or 24.
    static int UseFont(gCFont*& pFont, const gCString& name);
    // The face named by the font resource of that id (read into the pool
    // when it is not there yet): a text renderer's face; empty without one.
    // A record may hold a font file, or no bytes at all and name a face of
    // the desktop's.
    static gCString FaceOfResource(int32_t nID);

    // The platform font becomes 1.2 times the size; 24 without a platform font.
    int SetFontPointHeight(float rPoints, float rAspect);
    int SetFontPixelHeight(int32_t nPixels, float rAspect);
    void CalcFontLineHeight();
    void ResetFontData();

    int SetKerning(int32_t nFirst, int32_t nSecond, int32_t nValue);
    // 0 with the pair's value rounded to a whole pixel (in 1/64 units), 1 when absent.
    int GetCustomKerning(int32_t nFirst, int32_t nSecond, int32_t& nValue) const;
    int GetCustomKerning(void*, int32_t nFirst, int32_t nSecond, int32_t& nValue) const;
    static int32_t CompareKerning(const CKerning& a, const CKerning& b, void* pContext);

    // Hooks of the font system, called by the application object.
    static void InitializeManager();
    static void ShutDownManager();

    const platform::PlatformFont* PlatformFont() const { return m_pPlatformFont.get(); }
    const gCString& DisplayName() const { return m_csDisplayName; }
    int32_t PixelHeight() const { return m_nFontPixelHeight; }
    float PointHeight() const { return m_rFontPointHeight; }
    float LineHeight() const { return m_rFontLineHeight; }
    uint64_t DataSize() const { return m_mbFontData.m_nCount; }

    // The capital-M ink box, measured and kept by the text renderer.
    int32_t m_nInkRows = 0;
    int32_t m_nInkTop = 0;
    int32_t m_nInkHeight = 0;
    int32_t m_nInkBottom = 0;

private:
    int ReadRecord(SResKey key, gCFile* pFile, gCResourceIndex* pIndex);
    static int AddToPool(gCFont* pFont);
    int Resize(float rPlatformSize);
    void MakePlatformFontFromData();

    CMemBlockT<uint8_t> m_mbFontData;
    int32_t m_nFontPixelHeight = -1;
    float m_rFontPointHeight = -1.0f;
    float m_rFontAspect = 1.0f;
    gCDictionary<CKerning> m_aKerning;
    std::unique_ptr<platform::PlatformFont> m_pPlatformFont;
    gCString m_csDisplayName;
    float m_rFontLineHeight = 0.0f;
};
