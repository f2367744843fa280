/*
 * Reads font records, keeps the fonts in the application's pool and gives them a platform font at
 * the size last asked for. UseFont is the main path: it looks in the pool, reads the record on a
 * miss, makes the platform font from it, and otherwise falls back on a desktop face. Reading a
 * record and making its platform font are separate steps, and a new size is refused until the
 * second is done. A resize replaces the platform font and its line height for all users of the
 * pooled object.
 */
#include "text/gCFont.h"

#include "platform/PlatformFonts.h"

#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "framework/CAppBase.h"
#include "framework/gCResourceIndex.h"
#include "text/TextResources.h"

namespace {

constexpr uint32_t kFontType = 0x666F6E74; // 'font'
constexpr float kPlatformScale = 1.2f;

} // namespace

// The comparison is set before any pair can be added, because lookups and insertions depend on it.
gCFont::gCFont() : gCResourceObject(kFontType) { m_aKerning.SetCompareCallback(CompareKerning, nullptr); }

gCFont::~gCFont() = default;

void gCFont::InitializeManager() { platform::InitialiseFonts(); }

void gCFont::ShutDownManager() {}

void gCFont::ResetFontData()
{
    m_pPlatformFont.reset();
    m_mbFontData.Resize(0, 0);
    // A height of -1 means not set, which MakePlatformFontFromData tests before it applies a size.
    m_nFontPixelHeight = -1;
    m_rFontPointHeight = -1.0f;
    m_rFontAspect = 1.0f;
    m_aKerning.RemoveAll();
}

int gCFont::GetFromRes(int32_t nID, gCFile* pFile, gCResourceIndex* pIndex)
{
    return ReadRecord(SResKey{nID, nullptr}, pFile, pIndex);
}

int gCFont::GetFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex)
{
    return ReadRecord(SResKey{0, &name}, pFile, pIndex);
}

int gCFont::ReadRecord(SResKey key, gCFile* pFile, gCResourceIndex* pIndex)
{
    // The old contents go first, so a failed read leaves an empty font and not the previous one.
    ResetFontData();
    // Fonts live in the application's second resource file, not the main one.
    CAppBase* app = CAppBase::m_pApp;
    if (app && (!pFile || pFile == &app->AppResourceFile())) {
        pFile = &app->AppResourceFile();
        pIndex = app->AppResourceIndex().GetCount() > 0 ? &app->AppResourceIndex() : nullptr;
    }
    if (!pFile)
        return kErrInvalidFile;
    // The reads below go on from where FindBlock leaves the file: a 32-bit byte count, then that
    // many font bytes.
    int err = FindBlock(int(kFontType), key, pFile, pIndex);
    if (err != kErrNone)
        return err;
    int32_t size = 0;
    if ((err = pFile->ReadInt32(size)) != kErrNone) {
        ReportTextResourceError(kErrResourceRead, (u"Font load size failed."));
        return err;
    }
    // The size comes from the file: it must fit in what is left of it.
    const int64_t left = pFile->GetFileLength() - pFile->GetFilePos();
    // With 100 bytes left, a size of 101 is refused before any memory is asked for. A size of 0 is
    // accepted and leaves the block empty, which later selects a desktop face by name.
    if (size < 0 || size > left || (size > 0 && !m_mbFontData.Resize(uint64_t(size), 0))) {
        ReportTextResourceError(kErrOutOfMemory, (u"Not enough memory to load font"));
        return kErrOutOfMemory;
    }
    if (size > 0 && (err = pFile->ReadBlock(m_mbFontData.m_pData, size)) != kErrNone) {
        ReportTextResourceError(kErrResourceRead, (u"Font failed to load from resources."));
        ResetFontData();
        return err;
    }
    return kErrNone;
}

// Takes over the font in every case: it is deleted when there is no application or the pool
// refuses it, so callers must not use the pointer after a failure.
int gCFont::AddToPool(gCFont* pFont)
{
    CAppBase* app = CAppBase::m_pApp;
    const int err = app ? app->ResourcePool(kResourcePoolFonts).Add(pFont) : kErrCreateObject;
    if (err != kErrNone)
        delete pFont;
    return err;
}

int gCFont::LoadFromRes(const gCString& name, gCFile* pFile, gCResourceIndex* pIndex)
{
    auto* font = new gCFont();
    const int err = font->GetFromRes(name, pFile, pIndex);
    if (err != kErrNone) {
        delete font;
        return err;
    }
    return AddToPool(font);
}

int gCFont::LoadFromRes(int32_t nID, gCFile* pFile, gCResourceIndex* pIndex)
{
    auto* font = new gCFont();
    const int err = font->GetFromRes(nID, pFile, pIndex);
    if (err != kErrNone) {
        delete font;
        return err;
    }
    return AddToPool(font);
}

void gCFont::MakePlatformFontFromData()
{
    // A record without font bytes names a face the desktop has.
    auto made = m_mbFontData.m_nCount == 0
                    ? platform::PlatformFont::ByName(ResourceName().Utf8())
                    : platform::PlatformFont::FromData(m_mbFontData.m_pData, size_t(m_mbFontData.m_nCount));
    if (!made)
        return;
    m_csDisplayName.CopyStringUtf8(made->DisplayName());
    m_pPlatformFont = std::move(made);
    // A font that already had a size keeps it.
    if (m_nFontPixelHeight != -1 || m_rFontPointHeight != -1.0f)
        Resize(kPlatformScale * (m_nFontPixelHeight != -1 ? float(m_nFontPixelHeight) : m_rFontPointHeight));
    CalcFontLineHeight();
}

gCString gCFont::FaceOfResource(int32_t nID)
{
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return gCString();
    auto* pooled = app->FindResourceByID(kResourcePoolFonts, uint32_t(nID));
    if (!pooled && LoadFromRes(nID, nullptr, nullptr) == kErrNone)
        pooled = app->FindResourceByID(kResourcePoolFonts, uint32_t(nID));
    // LoadFromRes returns a code and no pointer, hence the second lookup above; a font still not
    // found gives an empty name.
    return pooled ? pooled->ResourceName() : gCString();
}

int gCFont::UseFont(gCFont*& pFont, const gCString& name)
{
    CAppBase* app = CAppBase::m_pApp;
    if (!app)
        return kErrCreateObject;
    auto* pooled = static_cast<gCFont*>(app->FindResourceByName(kResourcePoolFonts, name));
    if (!pooled && LoadFromRes(name, nullptr, nullptr) == kErrNone) {
        pooled = static_cast<gCFont*>(app->FindResourceByName(kResourcePoolFonts, name));
        if (!pooled)
            return kErrCreateObject;
    }
    if (pooled) {
        // The platform font is made once and then kept with its size, so
        // that the size the renderer asked for last stays in force.
        if (!pooled->m_pPlatformFont)
            pooled->MakePlatformFontFromData();
        pFont = pooled;
        return kErrNone;
    }
    // Fallback: the desktop's nearest face, pooled under the requested name
    // so that the next request finds it instead of making another.
    auto* fallback = new gCFont();
    // The pool is searched by name, so the name has to be set before the font is added.
    fallback->SetResourceName(name);
    fallback->m_pPlatformFont = platform::PlatformFont::ByName(name.Utf8());
    if (!fallback->m_pPlatformFont) {
        delete fallback;
        return kErrCreateObject;
    }
    fallback->m_csDisplayName.CopyStringUtf8(fallback->m_pPlatformFont->DisplayName());
    fallback->CalcFontLineHeight();
    // AddToPool has already deleted the fallback when it fails, and pFont keeps its old value.
    if (AddToPool(fallback) != kErrNone)
        return kErrCreateObject;
    pFont = fallback;
    return kErrNone;
}

int gCFont::Resize(float rPlatformSize)
{
    if (!m_pPlatformFont)
        return kErrCreateObject;
    // The new size is derived from the present platform font, which stays in place when this
    // fails.
    auto sized = m_pPlatformFont->AtSize(rPlatformSize);
    if (!sized)
        return kErrCreateObject;
    m_pPlatformFont = std::move(sized);
    CalcFontLineHeight();
    return kErrNone;
}

int gCFont::SetFontPointHeight(float rPoints, float rAspect)
{
    // An unchanged size and aspect skip the resize. Otherwise the kept ink height belongs to the
    // old size and is cleared; 12 points then ask for a platform size of 14.4.
    if (!(rPoints == m_rFontPointHeight && rAspect == m_rFontAspect)) {
        m_nInkHeight = 0;
        const int err = Resize(kPlatformScale * rPoints);
        if (err != kErrNone)
            return err;
    }
    // Stored only once the resize has worked, so that a failed size is tried again on the next
    // call. Setting one kind of height unsets the other.
    m_rFontPointHeight = rPoints;
    m_rFontAspect = rAspect;
    m_nFontPixelHeight = -1;
    return kErrNone;
}

int gCFont::SetFontPixelHeight(int32_t nPixels, float rAspect)
{
    if (!(nPixels == m_nFontPixelHeight && rAspect == m_rFontAspect)) {
        m_nInkHeight = 0;
        const int err = Resize(kPlatformScale * float(nPixels));
        if (err != kErrNone)
            return err;
    }
    m_nFontPixelHeight = nPixels;
    m_rFontAspect = rAspect;
    m_rFontPointHeight = -1.0f;
    return kErrNone;
}

void gCFont::CalcFontLineHeight()
{
    m_rFontLineHeight = 0.0f;
    if (!m_pPlatformFont)
        return;
    m_rFontLineHeight += m_pPlatformFont->Ascent();
    m_rFontLineHeight += m_pPlatformFont->Descent();
    m_rFontLineHeight += m_pPlatformFont->Leading();
}

// Orders by the first code, then the second, larger codes first: (65, 86) against (65, 87) gives
// 1. The value plays no part, so 0 means the same pair.
int32_t gCFont::CompareKerning(const CKerning& a, const CKerning& b, void*)
{
    if (a.m_nFirst != b.m_nFirst)
        return a.m_nFirst < b.m_nFirst ? 1 : -1;
    if (a.m_nSecond != b.m_nSecond)
        return a.m_nSecond < b.m_nSecond ? 1 : -1;
    return 0;
}

int gCFont::SetKerning(int32_t nFirst, int32_t nSecond, int32_t nValue)
{
    CKerning pair;
    pair.m_nFirst = nFirst;
    pair.m_nSecond = nSecond;
    pair.m_nKerning = nValue;
    const int i = m_aKerning.GetIndexOfElement(pair);
    // An existing pair is changed in place, which keeps one entry for each pair.
    if (i >= 0) {
        m_aKerning[i].m_nKerning = nValue;
        return kErrNone;
    }
    return m_aKerning.AddKey(pair);
}

int gCFont::GetCustomKerning(int32_t nFirst, int32_t nSecond, int32_t& nValue) const
{
    CKerning pair;
    pair.m_nFirst = nFirst;
    pair.m_nSecond = nSecond;
    const int i = m_aKerning.GetIndexOfElement(pair);
    if (i < 0)
        return 1;
    // Adds half a pixel and clears the low six bits: 40 becomes 72, then 64; 31 becomes 63, then
    // 0; -40 becomes -8, then -64. The unsigned sum cannot overflow as a signed one could.
    nValue = int32_t((uint32_t(m_aKerning[i].m_nKerning) + 32u) & ~63u);
    return 0;
}

int gCFont::GetCustomKerning(void*, int32_t nFirst, int32_t nSecond, int32_t& nValue) const
{
    return GetCustomKerning(nFirst, nSecond, nValue);
}
