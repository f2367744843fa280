#include "base/gCMemFile.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/CMemBlock.h"
#include "base/ErrorCodes.h"

namespace {

constexpr int64_t kGrowthSlack = 2048;
constexpr int64_t kMaxLength = INT64_MAX - kGrowthSlack - 1;

} // namespace

gCMemFile::gCMemFile() : gCStream(kKindMemory), m_fOwnsBlock(1), m_pBlock(new (std::nothrow) CMemBlock)
{
    if (m_pBlock)
        m_pBlock->Resize(kGrowthSlack, 0); // without storage every operation reports it
}

gCMemFile::gCMemFile(CMemBlock* pBlock) : gCStream(kKindMemory), m_pBlock(pBlock)
{
    if (pBlock)
        m_nLength = static_cast<int64_t>(std::min<uint64_t>(pBlock->m_nCount, kMaxLength));
}

gCMemFile::~gCMemFile()
{
    if (m_fOwnsBlock)
        delete m_pBlock;
}

int gCMemFile::Copy(const gCMemFile& other)
{
    if (&other == this)
        return kErrNone;
    const int64_t nLength = other.HasStorage() ? std::min<int64_t>(other.m_nLength, other.Capacity()) : 0;
    auto* pBlock = new (std::nothrow) CMemBlock;
    if (!pBlock || !pBlock->Resize(std::max<int64_t>(nLength, 1), 0)) {
        delete pBlock;
        return kErrOutOfMemory;
    }
    if (nLength > 0)
        std::memcpy(pBlock->m_pData, other.Data(), nLength);
    if (m_fOwnsBlock)
        delete m_pBlock;
    m_pBlock = pBlock;
    m_fOwnsBlock = 1;
    m_nStreamKind = kKindMemory;
    m_nLength = nLength;
    m_nPosition = 0;
    return kErrNone;
}

const unsigned char* gCMemFile::Data() const
{
    return m_pBlock ? m_pBlock->m_pData : nullptr;
}

uint64_t gCMemFile::Capacity() const
{
    return HasStorage() ? m_pBlock->m_nCount : 0;
}

bool gCMemFile::HasStorage() const
{
    return m_pBlock && m_pBlock->m_pData;
}

void gCMemFile::FitToBlock()
{
    // The caller of a borrowed block may have shrunk it behind our back.
    const int64_t nCapacity = static_cast<int64_t>(std::min<uint64_t>(m_pBlock->m_nCount, kMaxLength));
    m_nLength = std::min(m_nLength, nCapacity);
    m_nPosition = std::min(m_nPosition, m_nLength);
}

int gCMemFile::ResizeBlock(uint64_t nCount)
{
    return m_pBlock && m_pBlock->Resize(nCount, 0) ? kErrNone : kErrOutOfMemory;
}

// --- Reads ---

int gCMemFile::ReadExact(void* p, long long n)
{
    if (!HasStorage())
        return kErrInvalidFile;
    if (n < 0 || (n > 0 && !p))
        return kErrBadParam;
    if (n == 0)
        return kErrNone;
    if (FileEnd())
        return kErrFileReadWrite;
    // A value cut off by the end of the data is not read at all.
    const int64_t nEnd = std::min<int64_t>(m_nLength, Capacity());
    if (n > nEnd - m_nPosition)
        return kErrFileReadWrite;
    std::memcpy(p, m_pBlock->m_pData + m_nPosition, n);
    m_nPosition += n;
    return kErrNone;
}

int gCMemFile::ReadBlock(void* p, long long n) { return ReadExact(p, n); }
int gCMemFile::ReadInt32(int& v) { return ReadValue(v); }
int gCMemFile::ReadInt8(char& v) { return ReadValue(v); }
int gCMemFile::ReadInt16(short& v) { return ReadValue(v); }
int gCMemFile::ReadInt64(long long& v) { return ReadValue(v); }
int gCMemFile::ReadUint8(unsigned char& v) { return ReadValue(v); }
int gCMemFile::ReadUint16(unsigned short& v) { return ReadValue(v); }
int gCMemFile::ReadUint32(unsigned int& v) { return ReadValue(v); }
int gCMemFile::ReadUint64(unsigned long long& v) { return ReadValue(v); }
int gCMemFile::ReadReal(float& v) { return ReadValue(v); }
int gCMemFile::ReadReal64(double& v) { return ReadValue(v); }
int gCMemFile::ReadPixel(CPixel& v) { return ReadValue(v.m_nValue); }
int gCMemFile::ReadFlag(int& v) { return ReadValue(v); }

int gCMemFile::ReadBufferLen(void* p, long long n, long long& nGot)
{
    nGot = 0;
    if (!HasStorage() || !p || n <= 0 || FileEnd())
        return kErrNone;
    const int64_t nEnd = std::min<int64_t>(m_nLength, Capacity());
    nGot = std::min<int64_t>(n, std::max<int64_t>(nEnd - m_nPosition, 0));
    std::memcpy(p, m_pBlock->m_pData + m_nPosition, nGot);
    m_nPosition += nGot;
    return kErrNone;
}

// --- Writes ---

int gCMemFile::WriteBlock(const void* p, long long n)
{
    if (n <= 0)
        return kErrNone;
    if (!p)
        return kErrBadParam;
    if (n > kMaxLength - m_nPosition)
        return kErrOutOfMemory;
    if (m_nPosition + n > m_nLength) {
        const int rc = GrowBy(m_nPosition + n - m_nLength);
        if (rc)
            return rc;
    }
    if (!HasStorage() || static_cast<uint64_t>(m_nPosition + n) > Capacity())
        return kErrInvalidFile;
    std::memcpy(m_pBlock->m_pData + m_nPosition, p, n);
    m_nPosition += n;
    return kErrNone;
}

int gCMemFile::WriteInt32(int v) { return WriteValue(v); }
int gCMemFile::WriteInt8(char v) { return WriteValue(v); }
int gCMemFile::WriteInt16(short v) { return WriteValue(v); }
int gCMemFile::WriteInt64(long long v) { return WriteValue(v); }
int gCMemFile::WriteUint8(unsigned char v) { return WriteValue(v); }
int gCMemFile::WriteUint16(unsigned short v) { return WriteValue(v); }
int gCMemFile::WriteUint32(unsigned int v) { return WriteValue(v); }
int gCMemFile::WriteUint64(unsigned long long v) { return WriteValue(v); }
int gCMemFile::WriteReal(float v) { return WriteValue(v); }
int gCMemFile::WriteReal64(double v) { return WriteValue(v); }
int gCMemFile::WriteFlag(int v) { return WriteValue(v); }

int gCMemFile::WriteStream(gCStream* pSource, unsigned long long nFrom, unsigned long long nCount)
{
    return CopyFromStream(pSource, nFrom, nCount);
}

int gCMemFile::GrowBy(long long n)
{
    if (!m_pBlock)
        return kErrOutOfMemory;
    if (n < 0)
        return kErrBadParam;
    FitToBlock();
    const int64_t nCapacity = static_cast<int64_t>(std::min<uint64_t>(m_pBlock->m_nCount, kMaxLength));
    if (n > kMaxLength - m_nLength)
        return kErrOutOfMemory;
    if (m_nLength + n >= nCapacity) {
        if (ResizeBlock(m_nLength + n + kGrowthSlack))
            return kErrOutOfMemory;
        m_pBlock->m_pData[m_pBlock->m_nCount - 1] = 0;
    }
    if (!HasStorage())
        return kErrInvalidFile;
    m_nLength += n;
    return kErrNone;
}

int gCMemFile::CopyTo(gCMemFile& target, int fFromPos, int nCount)
{
    if (&target == this)
        return kErrBadParam;
    if (target.ResizeBlock(kGrowthSlack))
        return kErrOutOfMemory;
    target.m_nLength = 0;
    target.m_nPosition = 0;
    const int64_t nFrom = fFromPos ? m_nPosition : 0;
    const int64_t nRest = ReadableFrom(nFrom);
    const int64_t n = nCount < 0 ? nRest : std::min<int64_t>(nCount, nRest);
    int rc = n > 0 ? target.WriteBlock(m_pBlock->m_pData + nFrom, n) : 0;
    if (!rc)
        rc = target.SetFilePos(m_nPosition);
    return rc;
}

// --- Position and length ---

int gCMemFile::Rewind()
{
    if (!HasStorage())
        return kErrInvalidFile;
    m_nPosition = 0;
    return kErrNone;
}

int gCMemFile::FastForward()
{
    m_nPosition = m_nLength;
    return kErrNone;
}

int gCMemFile::GetFilePos(int& nPos)
{
    if (!HasStorage())
        return kErrInvalidFile;
    nPos = static_cast<int>(m_nPosition);
    return kErrNone;
}

int gCMemFile::GetFilePos(long long& nPos)
{
    if (!HasStorage())
        return kErrInvalidFile;
    nPos = m_nPosition;
    return kErrNone;
}

int gCMemFile::SetFilePos(long long nPos)
{
    if (nPos < 0 || !m_pBlock || (!m_pBlock->m_pData && nPos > 0))
        return kErrBadParam;
    if (nPos > m_nLength) {
        // The gap is cleared so that stale bytes of the block never reach a
        // file or a peer.
        FitToBlock();
        const int64_t nOldLength = m_nLength;
        const int rc = GrowBy(nPos - m_nLength);
        if (rc)
            return rc;
        std::memset(m_pBlock->m_pData + nOldLength, 0, nPos - nOldLength);
    }
    m_nPosition = nPos;
    return kErrNone;
}

int gCMemFile::SetLength(unsigned long long nLength)
{
    if (!m_pBlock || nLength > static_cast<uint64_t>(kMaxLength))
        return kErrOutOfMemory;
    const uint64_t nNewCapacity = nLength > m_pBlock->m_nCount + 1 ? nLength + kGrowthSlack : nLength + 1;
    if (ResizeBlock(nNewCapacity))
        return kErrOutOfMemory;
    const uint64_t nClearFrom = std::min<uint64_t>(m_nLength, nNewCapacity);
    std::memset(m_pBlock->m_pData + nClearFrom, 0, nNewCapacity - nClearFrom);
    m_nLength = static_cast<int64_t>(nLength);
    m_nPosition = std::min(m_nPosition, m_nLength);
    return SetFilePos(m_nLength);
}

int gCMemFile::FileEnd()
{
    return !HasStorage() || m_nPosition >= m_nLength;
}

// --- Editing in place ---

int gCMemFile::DeleteBlock(unsigned long long nAt, unsigned long long nCount)
{
    if (nCount == 0)
        return kErrNone;
    const uint64_t nLength = m_nLength;
    if (nAt > nLength || nCount > nLength - nAt || !HasStorage())
        return kErrBadParam;
    std::memmove(m_pBlock->m_pData + nAt, m_pBlock->m_pData + nAt + nCount, nLength - nAt - nCount);
    return SetLength(nLength - nCount);
}

int gCMemFile::InsertBlock(unsigned long long nAt, const unsigned char* pData, unsigned long long nCount)
{
    if (nCount == 0)
        return kErrNone;
    const uint64_t nLength = m_nLength;
    if (nAt > nLength || !pData || nCount > static_cast<uint64_t>(kMaxLength))
        return kErrBadParam;
    if (nLength == 0)
        return WriteBlock(pData, static_cast<long long>(nCount));
    const int rc = SetLength(nLength + nCount);
    if (rc)
        return rc;
    std::memmove(m_pBlock->m_pData + nAt + nCount, m_pBlock->m_pData + nAt, nLength - nAt);
    std::memcpy(m_pBlock->m_pData + nAt, pData, nCount);
    m_nPosition = static_cast<int64_t>(nAt + nCount);
    return kErrNone;
}

int gCMemFile::ReplaceBlock(unsigned long long nAt, unsigned long long nOld, const unsigned char* pData,
                            unsigned long long nNew)
{
    if (nNew == 0)
        return kErrNone;
    if (nOld == 0)
        return InsertBlock(nAt, pData, nNew);
    const uint64_t nLength = m_nLength;
    if (nAt > nLength || nOld > nLength - nAt || !HasStorage() || !pData ||
        nNew > static_cast<uint64_t>(kMaxLength))
        return kErrBadParam;
    const uint64_t nTail = nLength - nAt - nOld;
    if (nNew < nOld) {
        std::memcpy(m_pBlock->m_pData + nAt, pData, nNew);
        std::memmove(m_pBlock->m_pData + nAt + nNew, m_pBlock->m_pData + nAt + nOld, nTail);
        const int rc = SetLength(nLength - (nOld - nNew));
        if (rc)
            return rc;
    } else {
        if (nNew > nOld) {
            const int rc = SetLength(nLength + (nNew - nOld));
            if (rc)
                return rc;
            std::memmove(m_pBlock->m_pData + nAt + nNew, m_pBlock->m_pData + nAt + nOld, nTail);
        }
        std::memcpy(m_pBlock->m_pData + nAt, pData, nNew);
    }
    m_nPosition = static_cast<int64_t>(nAt + nNew);
    return kErrNone;
}

int64_t gCMemFile::ReadableFrom(int64_t nAt) const
{
    return std::max<int64_t>(std::min<int64_t>(m_nLength, Capacity()) - nAt, 0);
}
