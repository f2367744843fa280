/*
 * Answers numbered requests about sticker sheets and keeps the sheets alive for the open paintings
 * that use them. ProcessData casts a request's payload according to its id and passes it on to the
 * lookup, thumbnail, drop or dialog code. Lookups by library index go through EnsureScanned, so
 * the sticker folders are read on first use. m_aLibrary and m_aHeld own the sheets, while document
 * pools hold bare pointers to them. A sheet must therefore be in one of the two vectors before it
 * enters a pool, and must leave the pools before it is destroyed.
 */
#include "stickers/CStickerManager.h"

#include "base/ErrorCodes.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "framework/CAppBase.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"

#include <algorithm>

namespace {

CStickerManager* s_pCurrent = nullptr;

// Every open painting, the active one first.
template <class F>
void ForEachDocument(F&& f)
{
    if (CDocumentManager* documents = CDocumentManager::Registered())
        for (int32_t i = 0; i < documents->DocumentCount(); ++i)
            f(*documents->DocumentAt(i));
}

} // namespace

CStickerManager::CStickerManager()
{
    // The manager constructed last becomes the current one and the installed block handler.
    s_pCurrent = this;
    IStickerPoolBlock::Install(this);
}

CStickerManager::~CStickerManager()
{
    // The vectors that own the sheets are destroyed after this body has run, so the pools are
    // emptied now, while their pointers are still valid.
    ForEachDocument([](CDocument& document) { document.ClearStickerSheetArray(0); });
    // A manager made later may have taken over either registration; each is cleared only if it
    // still points here.
    if (IStickerPoolBlock::Installed() == this)
        IStickerPoolBlock::Install(nullptr);
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

CStickerManager* CStickerManager::Current() { return s_pCurrent; }

void CStickerManager::SetFolders(const std::string& app, const std::string& user)
{
    m_sAppFolder = app;
    m_sUserFolder = user;
    m_fOwnFolders = true;
    m_fScanned = 0;
    // The collection lists the folders it was made with: the next scan makes a new one.
    m_pCollection.reset();
}

// The id alone decides what type data is cast to, so sender and receiver must agree on it. A null
// payload, a wrong direction or an unknown id mostly gives kErrNone with nothing done, so success
// does not prove that a record was filled.
int CStickerManager::ProcessData(int id, const void* data, int64_t size, int set)
{
    // The ids lie above the range of a positive int and arrive as negative numbers; the cast
    // restores the values the enumerators have.
    switch (uint32_t(id)) {
    case kDataSheetCount:
        if (data && !set)
            *static_cast<int32_t*>(const_cast<void*>(data)) = LibraryCount();
        return kErrNone;
    case kDataSheetInfo: {
        if (!data || set)
            return kErrNone;
        auto& info = *static_cast<SStickerSheetInfo*>(const_cast<void*>(data));
        CStickerSheet* sheet = Requested(info.m_nIndex, info.m_ID);
        if (!sheet)
            return kErrNone;
        const auto at = std::find_if(m_aLibrary.begin(), m_aLibrary.end(), [sheet](const auto& s) { return s.get() == sheet; });
        // A sheet found by identifier may live only in a painting's pool, in which case the index
        // is written back as -1.
        info.m_nIndex = at == m_aLibrary.end() ? -1 : int32_t(at - m_aLibrary.begin());
        info.m_ID = sheet->ID();
        info.m_sCategory = sheet->Category();
        info.m_sName = sheet->FileName().Length() ? sheet->FileName() : sheet->Title();
        return kErrNone;
    }
    case kDataSheetThumbnail:
        return data && !set ? Thumbnail(*static_cast<SStickerSheetThumbnail*>(const_cast<void*>(data)))
                            : int(kErrNone);
    case kDataSheetLookup: {
        if (!data)
            return kErrNone;
        auto& lookup = *static_cast<SStickerSheetLookup*>(const_cast<void*>(data));
        CStickerSheet* sheet = Requested(lookup.m_nIndex, lookup.m_ID);
        if (!sheet)
            return kErrNone;
        // The record is filled before the sheet is loaded, so a failing return can still come with
        // m_pSheet set.
        lookup.m_ID = sheet->ID();
        lookup.m_pSheet = sheet;
        return sheet->LoadSheet();
    }
    case kDataAddToDocument: {
        CDocument* document = CDocumentManager::RegisteredActive();
        // Here size is no length: it carries the sheet's address, and data is not used.
        CStickerSheet* sheet = reinterpret_cast<CStickerSheet*>(uintptr_t(size));
        return set && document ? AddStickerSheetToDocumentPool(sheet, document) : int(kErrNone);
    }
    case kDataRescan:
        m_fScanned = 0;
        return ScanForStickerSheets();
    case kDataDropSticker: {
        if (!data || !set)
            return kErrNone;
        // Shift held while dropping puts the new sticker under the overlay.
        const int rc = DropSticker(*static_cast<CStickerDropInfo*>(const_cast<void*>(data)));
        const bool shift = CAppBase::m_pApp && CAppBase::m_pApp->IsShiftKeyDown();
        return rc || !shift ? rc : TransformNewest();
    }
    case kDataStickerRightClick:
        return data && set ? HandleStickerRightClick(*static_cast<const CStickerInstanceProp*>(data)) : int(kErrNone);
    case kDataImageAsSticker: {
        if (!data || !set)
            return kErrNone;
        const int rc =
            LoadImageAsSticker(*static_cast<gCStream*>(const_cast<void*>(data)), CDocumentManager::RegisteredActive());
        // Unlike a dropped sticker, a placed picture goes under the overlay without Shift.
        return rc ? rc : TransformNewest();
    }
    case kAnswerText:
    case kAnswerShadow:
    case kAnswerColour:
        return set ? TakeAnswer(uint32_t(id), data, size) : int(kErrNone);
    case kDataWritePreferences:
        return m_pCollection && data ? m_pCollection->WritePersistencyData(static_cast<gCStream*>(const_cast<void*>(data)))
                                     : int(kErrNone);
    case kDataManager:
        if (data && !set)
            *static_cast<CStickerManager**>(const_cast<void*>(data)) = this;
        return kErrNone;
    default:
        return kErrNone;
    }
}

// An identifier with any nonzero byte wins over the index. Otherwise a negative index counts as 0,
// so -1 gives the first library sheet, and an index past the end gives null.
CStickerSheet* CStickerManager::Requested(int32_t nIndex, const CStickerSheet::SheetID& id)
{
    // StickerSheetFromID does not scan by itself, so the library has to be filled before it is
    // asked.
    EnsureScanned();
    const bool fByID = std::any_of(id.begin(), id.end(), [](uint8_t b) { return b != 0; });
    return fByID ? StickerSheetFromID(id) : LibrarySheet(std::max(nIndex, 0));
}

// Mixes straight, not premultiplied, colour channels. A partly transparent pixel takes the
// background's alpha.
uint32_t CStickerManager::OverBackground(uint32_t pixel, uint32_t background)
{
    const uint32_t alpha = pixel >> 24;
    if (alpha == 0)
        return background;
    if (alpha == 255)
        return pixel;
    if ((pixel & 0xFFFFFF) == (background & 0xFFFFFF))
        return (background & 0xFF000000u) | (pixel & 0xFFFFFF);
    // Stretches alpha so that a shift by 8 can stand in for a division by 255: 1 to 127 stay as
    // they are and 128 to 254 grow by one, so 128 becomes 129.
    const int64_t a = (int64_t(alpha) * 4227199) >> 22;
    uint32_t result = background & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int64_t b = (background >> shift) & 0xFF, p = (pixel >> shift) & 0xFF;
        // Working on the absolute difference rounds alike in both directions. With a = 129, going
        // from b = 100 to p = 200 gives (12900 + 127) >> 8 = 50 and so 150; from 200 to 100 also
        // gives 150. The step never exceeds the difference, so a channel cannot spill into its
        // neighbour.
        const int64_t d = ((p > b ? p - b : b - p) * a + 127) >> 8;
        result |= uint32_t(p > b ? b + d : b - d) << shift;
    }
    return result;
}

int CStickerManager::Thumbnail(SStickerSheetThumbnail& request)
{
    CImage* image = request.m_pImage;
    CStickerSheet* sheet = Requested(request.m_nIndex, request.m_ID);
    if (!image || !image->IsValid() || image->Width() < 1 || image->Height() < 1 || !sheet) {
        // A usable image is blanked when there is no sheet to draw, so the caller does not show an
        // earlier picture.
        if (image && image->IsValid())
            image->Zero();
        return kErrNone;
    }
    // A request made by index learns the sheet's identifier here, even if drawing then fails.
    request.m_ID = sheet->ID();
    if (const int rc = sheet->GenerateThumbnail(image, request.m_nStickerIndex, request.m_fRendered))
        return rc;
    if ((request.m_nBackground >> 24) == 0)
        return kErrNone;
    CImNav nav(image);
    if (!nav.m_pData)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            nav.Row(y)[x] = CPixel(OverBackground(nav.Row(y)[x].m_nValue, request.m_nBackground));
    return kErrNone;
}

void CStickerManager::EnsureScanned()
{
    // The scan's result is dropped; after a failure callers simply work with whatever the library
    // holds.
    if (!m_fScanned)
        (void)ScanForStickerSheets();
}

int32_t CStickerManager::LibraryCount()
{
    EnsureScanned();
    return int32_t(m_aLibrary.size());
}

CStickerSheet* CStickerManager::LibrarySheet(int32_t index)
{
    EnsureScanned();
    return index >= 0 && index < int32_t(m_aLibrary.size()) ? m_aLibrary[size_t(index)].get() : nullptr;
}

CStickerSheet* CStickerManager::StickerSheetByFile(const gCFRef& file, int32_t* pIndex)
{
    const auto found = LibrarySheetOfFile(file);
    const int32_t index = found == m_aLibrary.end() ? -1 : int32_t(found - m_aLibrary.begin());
    if (pIndex)
        *pIndex = index;
    return index < 0 ? nullptr : found->get();
}

int32_t CStickerManager::LibraryIndexOf(const CStickerSheet* pSheet)
{
    EnsureScanned();
    const auto found =
        std::find_if(m_aLibrary.begin(), m_aLibrary.end(), [&](const auto& sheet) { return sheet.get() == pSheet; });
    return found == m_aLibrary.end() ? -1 : int32_t(found - m_aLibrary.begin());
}

bool CStickerManager::InAnyPool(const CStickerSheet* pSheet) const
{
    bool fFound = false;
    // The walk has no early exit, so fFound keeps an earlier hit while the remaining documents are
    // visited.
    ForEachDocument([&](CDocument& document) {
        const auto& pool = document.StickerSheets();
        fFound = fFound || std::find(pool.begin(), pool.end(), pSheet) != pool.end();
    });
    return fFound;
}

CStickerSheet* CStickerManager::Hold(std::unique_ptr<CStickerSheet> sheet)
{
    // The vector may move its elements as it grows, but the sheet itself stays put on the heap, so
    // the returned pointer remains valid. ReadPooledSheet relies on this when it pools a copy read
    // from a painting.
    m_aHeld.push_back(std::move(sheet));
    return m_aHeld.back().get();
}

bool CStickerManager::KnowsSheet(const CStickerSheet* pSheet) const
{
    // Only addresses are compared and pSheet is never dereferenced, so a pointer to a sheet
    // already deleted may be asked about.
    const auto same = [pSheet](const auto& sheet) { return sheet.get() == pSheet; };
    return pSheet && (std::any_of(m_aLibrary.begin(), m_aLibrary.end(), same) ||
                      std::any_of(m_aHeld.begin(), m_aHeld.end(), same));
}

// A newly read library sheet takes the place of an older object with its
// identifier in every painting's pool; placed stickers follow it.
void CStickerManager::ReplaceInPools(CStickerSheet* pNew)
{
    ForEachDocument([&](CDocument& document) {
        const auto& pool = document.StickerSheets();
        for (size_t i = 0; i < pool.size(); ++i) {
            if (pool[i] == pNew || pool[i]->ID() != pNew->ID())
                continue;
            // Loading comes before the swap: if it fails, this painting keeps its old sheet. The
            // return leaves just the lambda, so the other paintings are still visited.
            if (pNew->LoadSheet())
                return;
            // The old pointer is saved first, and the replacement is announced while the old sheet
            // still sits in the pool.
            CStickerSheetBase* old = pool[i];
            (void)SetBackboneData(int(kDataSheetReplaced), old, int64_t(reinterpret_cast<uintptr_t>(pNew)));
            (void)document.SetStickerSheetInDocument(int32_t(i), pNew, 0);
            return;
        }
    });
}

// The first match is kept, so a painting's copy hides a library sheet with the same identifier.
// Held sheets that are in no pool are not found.
CStickerSheet* CStickerManager::StickerSheetFromID(const CStickerSheet::SheetID& id) const
{
    CStickerSheet* found = nullptr;
    ForEachDocument([&](CDocument& document) {
        for (CStickerSheetBase* sheet : document.StickerSheets())
            if (!found && sheet->ID() == id)
                found = static_cast<CStickerSheet*>(sheet);
    });
    for (const auto& sheet : m_aLibrary)
        if (!found && sheet->ID() == id)
            found = sheet.get();
    return found;
}

CStickerSheet* CStickerManager::FindSheetForDocument(const CStickerSheet::SheetID& id, CDocument* pDocument)
{
    // The document's own pool is searched first because StickerSheetFromID could return another
    // painting's sheet with the same identifier.
    if (pDocument)
        for (CStickerSheetBase* sheet : pDocument->StickerSheets())
            if (sheet->ID() == id)
                return static_cast<CStickerSheet*>(sheet);
    EnsureScanned();
    // This may be a sheet from another painting's pool, which the two paintings then share.
    CStickerSheet* sheet = StickerSheetFromID(id);
    if (!sheet)
        return nullptr;
    // The pool loads what it takes; a sheet for no painting is loaded here.
    const int rc = pDocument ? AddStickerSheetToDocumentPool(sheet, pDocument) : sheet->LoadSheet();
    return rc ? nullptr : sheet;
}

// The pool takes no ownership, so a newly made sheet must go through Hold before it is passed
// here.
int CStickerManager::AddStickerSheetToDocumentPool(CStickerSheet* pSheet, CDocument* pDocument)
{
    if (!pSheet || !pDocument)
        return kErrBadParam;
    return pDocument->AddStickerSheetToDocumentPool(pSheet);
}
