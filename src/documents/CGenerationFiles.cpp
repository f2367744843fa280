// The older copies of a painting file kept beside it.
#include "documents/CGenerationFiles.h"
#include "base/ErrorCodes.h"
#include "base/gCFTypeList.h"
#include "base/gCString.h"
#include "platform/PlatformFileOps.h"
#include "platform/PlatformFiles.h"
#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

constexpr char kMarker[] = "_Gen";
// sizeof counts the closing zero byte, so one is taken off to give 4.
constexpr size_t kMarkerBytes = sizeof kMarker - 1;
// Free names tried for the dropped oldest copy while a save runs.
constexpr int kHoldAttempts = 100;

// The path without its extension.
std::string BaseOf(const std::string& path)
{
    // Only the last extension goes: "art/cat.v2.x" gives "art/cat.v2".
    const std::filesystem::path p(path);
    return (p.parent_path() / p.stem()).string();
}

std::string PaintingExtension()
{
    gCString extension;
    extension = gCFTypeList::sPCFileType[eFTPainting];
    return extension.Utf8();
}

std::string GenerationOf(const std::string& base, int32_t index)
{
    // Index 0 gives A and 25 gives Z, which is why indexes must stay below kMaxGenerations.
    return base + kMarker + char('A' + index) + PaintingExtension();
}

// A base that ends in "_Gen" and a letter (in any case) is that of a
// generation: the base of its painting is the part before.
std::string PaintingBase(const std::string& base)
{
    if (base.size() < kMarkerBytes + 1)
        return base;
    // For "cat_GenB", 8 characters, this is 8 - 4 - 1 = 3, where the marker begins, and "cat" is
    // returned.
    const size_t at = base.size() - kMarkerBytes - 1;
    for (size_t i = 0; i < kMarkerBytes; ++i)
        if (std::tolower(static_cast<unsigned char>(base[at + i])) !=
            std::tolower(static_cast<unsigned char>(kMarker[i])))
            return base;
    return base.substr(0, at);
}

} // namespace

CGenerationFiles::CGenerationFiles(const std::string& painting) : m_strPainting(painting), m_strBase(BaseOf(painting))
{
}

CGenerationFiles::~CGenerationFiles()
{
    // After Commit the list of moves is empty and this does nothing; on any other way out it
    // undoes the shift.
    Revert();
}

std::string CGenerationFiles::Generation(int32_t index) const
{
    return GenerationOf(m_strBase, index);
}

bool CGenerationFiles::Move(const std::string& from, const std::string& to)
{
    if (platform::MoveNoReplace(from, to) != 0)
        return false;
    // Only a move that succeeded is noted, so Revert never tries to undo one that did not happen.
    m_aMoves.emplace_back(from, to);
    return true;
}

bool CGenerationFiles::Hold(const std::string& path)
{
    for (int i = 1; i <= kHoldAttempts; ++i) {
        // The first name tried is the path with "~1" added. A name that is taken, or a move that
        // fails, leads to the next number.
        const std::string held = path + "~" + std::to_string(i);
        if (!platform::PathExists(held))
            if (Move(path, held)) {
                m_strHeld = held;
                return true;
            }
    }
    return false;
}

int CGenerationFiles::Advance(uint32_t count)
{
    // The limit is applied before the cast, so a huge count becomes 26 and not a negative number.
    const int32_t kept = int32_t(std::min<uint32_t>(count, kMaxGenerations));
    if (kept == 0 || !platform::PathExists(m_strPainting))
        return kErrNone;
    const std::string oldest = Generation(kept - 1);
    // With 3 kept, C is held aside, then B becomes C, A becomes B and the painting becomes A.
    // Going from the oldest down frees each name before it is needed. A missing letter is skipped,
    // and the first failure stops the rest.
    bool fDone = !platform::PathExists(oldest) || Hold(oldest);
    for (int32_t k = kept - 1; fDone && k >= 1; --k)
        if (platform::PathExists(Generation(k - 1)))
            fDone = Move(Generation(k - 1), Generation(k));
    fDone = fDone && Move(m_strPainting, Generation(0));
    if (fDone)
        return kErrNone;
    Revert();
    return kErrFileReadWrite;
}

void CGenerationFiles::Commit()
{
    // The held file is deleted only now, since until here Revert could still need it. Clearing the
    // moves is what keeps the destructor from undoing the shift.
    if (!m_strHeld.empty())
        (void)platform::RemoveTree(m_strHeld);
    m_strHeld.clear();
    m_aMoves.clear();
}

void CGenerationFiles::Revert()
{
    // The newest move is undone first: the painting leaves A before the old A comes back from B.
    // The held copy returns last, its move having been the first.
    for (auto move = m_aMoves.rbegin(); move != m_aMoves.rend(); ++move)
        (void)platform::MoveNoReplace(move->second, move->first);
    m_aMoves.clear();
    m_strHeld.clear();
}

int32_t CGenerationFiles::Count(const std::string& path)
{
    const std::string base = PaintingBase(BaseOf(path));
    int32_t count = 0;
    // Counting stops at the first gap, so A, B and D give 2.
    while (count < kMaxGenerations && platform::PathExists(GenerationOf(base, count)))
        ++count;
    return count;
}

int CGenerationFiles::Replace(const std::string& painting, const void* bytes, size_t count, uint32_t keep)
{
    // A link keeps pointing at the painting: the file it names is replaced.
    std::error_code error;
    // When the path cannot be resolved, for instance because no file exists yet, the name is used
    // as given.
    const std::filesystem::path resolved = std::filesystem::canonical(painting, error);
    const std::string target = error ? painting : resolved.string();
    platform::TempFile file;
    if (platform::CreateTempBeside(target, file) != 0)
        return kErrFileOpen;
    // The bytes are written in full before any generation moves, so a failure here has only the
    // new file to discard.
    if (platform::WriteTemp(file, bytes, count) != 0) {
        platform::DiscardTemp(file);
        return kErrFileReadWrite;
    }
    CGenerationFiles generations(target);
    if (const int rc = generations.Advance(keep)) {
        platform::DiscardTemp(file);
        return rc;
    }
    // On failure the destructor of generations moves the painting and its copies back. With keep 0
    // nothing was moved, and the new file takes the place of the old one directly.
    if (platform::CommitTemp(file, target, true) != 0)
        return kErrFileReadWrite;
    generations.Commit();
    return kErrNone;
}
