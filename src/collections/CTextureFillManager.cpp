// The current fill texture: its scratch copy of the encoded bytes, its
// record in preferences and paintings, and how a texture becomes current.
#include "collections/CTextureFillManager.h"

#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "collections/ChildRecords.h"
#include "formats/gCImageIO.h"
#include "platform/PlatformFileOps.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "tools/CFillTexture.h"

namespace {

// The bytes of the stream from its position to its end, into a new
// scratch file: 0 or the failing step's code.
int CopyToScratch(gCStream& stream, std::string& path)
{
    // The copy runs from the current position, not from the start: a stream of 100 bytes standing
    // at 40 gives 60 bytes.
    const int64_t nFrom = stream.GetFilePos();
    const int64_t nCount = stream.Length() - nFrom;
    if (nFrom < 0 || nCount < 0)
        return kErrBadParam;
    std::vector<unsigned char> bytes(static_cast<size_t>(nCount));
    if (stream.ReadBlock(bytes.data(), nCount))
        return kErrFileReadWrite;
    // Back to where the bytes began, because SetImageFile decodes from this same stream after the
    // copy.
    stream.SetFilePos(nFrom);
    platform::TempFile tmp;
    if (platform::CreateScratchFile("PVTx", tmp))
        return kErrFileOpen;
    // Handed out before the write, so that after a failed write the texture still knows the file
    // and its next Reset or SetImageFile deletes it.
    path = tmp.path;
    const int rc = platform::WriteTemp(tmp, bytes.data(), bytes.size());
    close(tmp.fd);
    return rc ? int(kErrFileReadWrite) : int(kErrNone);
}

bool ReadWholeFile(const std::string& path, std::vector<char>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

} // namespace

void CTextureFillManager::CTexture::Reset()
{
    if (!m_SourcePath.empty())
        unlink(m_SourcePath.c_str());
    m_SourcePath.clear();
    m_Name = u"";
    m_pFill.reset();
}

const CImage* CTextureFillManager::CTexture::Image() const { return m_pFill ? m_pFill->Image() : nullptr; }

int CTextureFillManager::CTexture::SetImageFile(gCStream* pStream)
{
    // The old file and image go before the new ones are read, so a failure leaves the texture
    // without an image. The name is not touched.
    if (!m_SourcePath.empty())
        unlink(m_SourcePath.c_str());
    m_SourcePath.clear();
    m_pFill.reset();
    if (!pStream)
        return kErrNone;
    // The scratch copy holds exactly the bytes that are decoded.
    if (const int rc = CopyToScratch(*pStream, m_SourcePath))
        return rc;
    auto pFill = std::make_shared<CFillTexture>();
    if (const int rc = pFill->SetImageFile(*pStream))
        return rc;
    // Set only after decoding has succeeded, so Image() never shows a half-read texture.
    m_pFill = std::move(pFill);
    return kErrNone;
}

void CTextureFillManager::CTexture::SetFillTexture(std::shared_ptr<const CFillTexture> pFill)
{
    // Drops the old scratch file as well; otherwise SaveTexture would write its bytes in place of
    // the new image. pFill is a by-value copy, so it survives even if it is this texture's own
    // fill.
    SetImageFile(nullptr);
    m_pFill = std::move(pFill);
}

int CTextureFillManager::CTexture::SaveTexture(gCStream& stream) const
{
    // The name child is written even for a texture without an image, whose record then ends here.
    int rc = WriteChildText(stream, kTagName, m_Name);
    if (rc || !Image())
        return rc;
    std::vector<char> bytes;
    const int64_t nAt = stream.GetFilePos();
    if (!m_SourcePath.empty() && ReadWholeFile(m_SourcePath, bytes) &&
        WriteChildRecord(stream, kTagImage, bytes.data(), int64_t(bytes.size())) == kErrNone)
        return kErrNone;
    // Steps back over whatever a failed image child has written, so that the PNG child starts
    // where that one did.
    stream.SetFilePos(nAt);
    gCMemFile png;
    if ((rc = m_pFill->Save(png)))
        return rc;
    return WriteChildRecord(stream, kTagImage, png);
}

int CTextureFillManager::CTexture::LoadTexture(gCStream& stream, int64_t nLength)
{
    // Checked before Reset, so a length that cannot be right leaves the texture as it was.
    if (const int rc = CheckRecordLength(stream, nLength))
        return rc;
    Reset();
    // The code from ParseLoadBlock is dropped: a child that cannot be decoded leaves the texture
    // without an image, yet the load still answers 0 if the record lengths are sound.
    return WalkChildRecords(stream, nLength,
                            [&](uint32_t nTag, int64_t nChild) { ParseLoadBlock(stream, nTag, nChild); });
}

int CTextureFillManager::CTexture::ParseLoadBlock(gCStream& stream, uint32_t nTag, int64_t nLength)
{
    // A length of 0 is what WriteChildText stores for an empty name.
    if (nTag == kTagName) {
        if (nLength == 0) {
            m_Name = u"";
            return kErrNone;
        }
        return ReadChildText(stream, nLength, m_Name);
    }
    if (nTag != kTagImage)
        return kErrNone;
    // SetImageFile reads to the end of its stream, so it gets a copy of this child alone; given
    // the outer stream it would take in the records that follow.
    gCMemFile bytes;
    if (const int rc = bytes.WriteStream(&stream, uint64_t(stream.GetFilePos()), uint64_t(nLength)))
        return rc;
    bytes.Rewind();
    return SetImageFile(&bytes);
}

int CTextureFillManager::CTexture::RenderProxy(CImNav& nav, int) const
{
    return !nav.m_fLocked || !nav.m_pImage || nav.m_pImage->IsCompressed() ? int(kErrInvalidObject) : int(kErrNone);
}

int CTextureFillManager::ProcessData(int id, const void* data, int64_t, int set)
{
    if (id == kIdWritePreferences)
        return data ? SaveCurrentTexture(*static_cast<gCStream*>(const_cast<void*>(data))) : int(kErrNone);
    if (id != kIdCurrentTexture)
        return kErrNone;
    if (!data)
        return set ? int(kErrBadParam) : int(kErrNone);
    auto* const* ppTexture = static_cast<CTexture* const*>(data);
    // When asked, the data is the caller's pointer variable, which receives the address of
    // m_Current; when set, the same variable names the texture to move in.
    if (!set) {
        *const_cast<CTexture**>(ppTexture) = &m_Current;
        return kErrNone;
    }
    return *ppTexture ? MakeCurrent(**ppTexture) : int(kErrBadParam);
}

int CTextureFillManager::MakeCurrent(CTexture& texture)
{
    // Made current again, the texture keeps its image and scratch file.
    if (&texture != &m_Current) {
        // Deletes the old scratch file while its path is still known, before the path is replaced.
        m_Current.Reset();
        m_Current.m_pFill = std::move(texture.m_pFill);
        m_Current.m_SourcePath = std::move(texture.m_SourcePath);
        // A moved-from string has no guaranteed content. Were the path still there, the giving
        // texture's destructor would delete the file that m_Current now owns.
        texture.m_SourcePath.clear();
        m_Current.m_Name = texture.m_Name;
    }
    // Sent even if the texture was current already. The data has the same form as for
    // kIdCurrentTexture, the address of a texture pointer.
    const CTexture* pCurrent = &m_Current;
    return SetBackboneData(kIdTextureChanged, &pCurrent, sizeof pCurrent);
}

void CTextureFillManager::TakeCurrent(CTexture& texture)
{
    // Without this test, Reset would destroy the very image that is to be handed over.
    if (&texture == &m_Current)
        return;
    texture.Reset();
    texture.m_pFill = std::move(m_Current.m_pFill);
    texture.m_SourcePath = std::move(m_Current.m_SourcePath);
    m_Current.m_SourcePath.clear();
    texture.m_Name = m_Current.m_Name;
    // Image and path have already moved out, so this just clears the name. Unlike MakeCurrent, no
    // change notice is sent.
    m_Current.Reset();
}

int CTextureFillManager::SaveCurrentTexture(gCStream& stream) const
{
    // Built in memory first because the length precedes the payload; if SaveTexture fails, nothing
    // has reached the stream.
    gCMemFile record;
    const int rc = m_Current.SaveTexture(record);
    return rc ? rc : WriteChildRecord(stream, kTagTexture, record);
}

int CTextureFillManager::LoadCurrentTexture(gCStream& stream, int64_t nLength)
{
    // Expects the stream just past the record's own tag and length, which SaveCurrentTexture
    // writes and this does not read.
    return m_Current.LoadTexture(stream, nLength);
}
