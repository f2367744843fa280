/*
 * Moves bytes between callers and one file descriptor with pread and pwrite at explicit offsets,
 * so m_nPos alone decides where a read or write happens. Writes below 64 KiB gather in m_buffer
 * and reach the system through Flush and WriteAt; ReadAt flushes first, so reads see what was just
 * written. A refused write sets m_fWriteFailed, which lasts until Close and decides there whether
 * a whole-file write replaces its target. The editing calls combine SetLength, BlockMove,
 * SetFilePos and WriteBlock, and their order matters because SetLength also moves the position.
 */
#include "base/gCFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "base/ErrorCodes.h"
#include "platform/PlatformFileOps.h"

namespace {

constexpr size_t kWriteBuffer = 65536;
constexpr long long kAsciiPiece = 1024;
// Must stay even: ReadUtf16Text decodes byte pairs within one piece and would skip the last byte
// of an odd-sized one.
constexpr long long kUtf16Piece = 4096;
constexpr long long kMovePiece = 65536;
constexpr unsigned char kCR = 13;
constexpr unsigned char kLF = 10;

// The file a link points to, so that replacing it keeps the link.
std::string ResolveLinks(const std::string& path)
{
    // realpath allocates its result with malloc, hence the free below. It fails for a file that
    // does not exist yet, and the path is then used as given.
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// Whether an edit of n bytes at offset at stays inside size bytes.
bool RangeInside(unsigned long long at, unsigned long long n, long long size)
{
    // Subtracting n from the total avoids the wrap-around that at + n could suffer. With 10 bytes,
    // an edit of 4 at offset 6 passes and one at 7 fails.
    const unsigned long long total = static_cast<unsigned long long>(std::max(size, 0LL));
    return n <= total && at <= total - n;
}

} // namespace

gCFile::gCFile(int nCreation) : gCStream(kKindFile), m_nCreation(nCreation) {}

gCFile::~gCFile()
{
    // A failed whole-file write has kept the old file; nothing is left to report it to.
    (void)Close();
}

// --- Opening and closing ---

int gCFile::Open(const gCString& path, EFileOpenMode nMode)
{
    // Parameters are checked before Close, so a rejected call leaves the file that was open
    // untouched.
    if (path.IsEmpty() || nMode < kOpenReadWrite || nMode > kOpenWriteNew)
        return kErrBadParam;
    (void)Close(); // what was open before is done with
    const std::string p = path.Utf8();
    if (nMode == kOpenReadWrite)
        m_fd = open(p.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    else if (nMode == kOpenReadOnly)
        m_fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
    else
        OpenWholeFile(p);
    if (m_fd < 0)
        return kErrFileOpen;
    m_fWritable = nMode != kOpenReadOnly;
    m_strName = path;
    return kErrNone;
}

int gCFile::OpenWholeFile(const std::string& path)
{
    const std::string target = ResolveLinks(path);
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        m_fd = open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC); // a device: nothing to keep
        return m_fd;
    }
    platform::TempFile tmp;
    const int err = platform::CreateTempBeside(target, tmp);
    if (err == EACCES || err == EPERM) {
        // A folder we may not add to, with a file we may write: the old way.
        m_fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        // m_strTempPath stays empty here, so Close merely closes the descriptor; the old content
        // went when the file was truncated.
        return m_fd;
    }
    if (err)
        return -1;
    // A non-empty m_strTempPath is what tells Close to commit or discard instead of just closing.
    m_fd = tmp.fd;
    m_strTempPath = tmp.path;
    m_strTarget = target;
    return m_fd;
}

int gCFile::CreateNew(const gCString& path)
{
    if (path.IsEmpty())
        return kErrBadParam;
    (void)Close(); // what was open before is done with
    const int fd = platform::CreateExclusive(path.Utf8());
    if (fd < 0)
        return fd == -EEXIST ? kErrFileExists : kErrFileOpen;
    m_fd = fd;
    m_fWritable = true;
    m_strName = path;
    return kErrNone;
}

int gCFile::Close()
{
    if (!IsOpen())
        return kErrNone;
    // Must precede the commit: buffered bytes are not in the temporary file yet, and a failed
    // flush sets the flag tested below.
    int rc = Flush();
    if (!m_strTempPath.empty()) {
        platform::TempFile tmp{m_fd, m_strTempPath};
        if (m_fWriteFailed)
            platform::DiscardTemp(tmp);
        else if (platform::CommitTemp(tmp, m_strTarget, true) != 0)
            rc = kErrFileReadWrite;
    } else if (close(m_fd) != 0 && m_fWritable) {
        // A close error counts only for a writable file.
        rc = kErrFileReadWrite;
    }
    if (m_fWriteFailed)
        rc = kErrFileReadWrite;
    // The failure flag has to be cleared here, or the next file opened on this object would be
    // discarded on account of this one.
    m_fd = -1;
    m_fWritable = m_fWriteFailed = false;
    m_nPos = 0;
    m_buffer.clear();
    m_strTempPath.clear();
    m_strTarget.clear();
    return rc;
}

// --- Low-level I/O ---

long long gCFile::ReadAt(void* p, long long n, long long nAt)
{
    if (Flush())
        return -1;
    long long nGot = 0;
    // pread may deliver less than asked, so the loop runs until n bytes or the end of the file. A
    // count below n therefore means the end, which ReadAscii and ReadUtf16Text rely on to stop.
    while (nGot < n) {
        const ssize_t r = pread(m_fd, static_cast<char*>(p) + nGot, static_cast<size_t>(n - nGot), nAt + nGot);
        if (r == 0)
            break;
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        nGot += r;
    }
    return nGot;
}

int gCFile::WriteAt(const void* p, long long n, long long nAt)
{
    for (long long nDone = 0; nDone < n;) {
        const ssize_t w = pwrite(m_fd, static_cast<const char*>(p) + nDone, static_cast<size_t>(n - nDone), nAt + nDone);
        // A result of 0 is a failure too, since the loop would otherwise repeat without progress.
        if (w <= 0) {
            if (w < 0 && errno == EINTR)
                continue;
            m_fWriteFailed = true;
            return kErrFileReadWrite;
        }
        nDone += w;
    }
    return kErrNone;
}

int gCFile::Flush()
{
    if (m_buffer.empty())
        return kErrNone;
    const int rc = WriteAt(m_buffer.data(), static_cast<long long>(m_buffer.size()), m_nBufferAt);
    // Cleared even after a failure: the bytes are not tried again, and m_fWriteFailed keeps the
    // loss known to Close.
    m_buffer.clear();
    return rc;
}

// --- Reading ---

int gCFile::ReadBlock(void* p, long long n)
{
    if (!IsOpen())
        return kErrInvalidFile;
    if (n < 0)
        return kErrBadParam;
    if (n == 0)
        return kErrNone;
    if (FileEnd())
        return kErrFileReadWrite;
    // The position advances only when all n bytes arrived, but p may be partly filled by a short
    // read, which is why ReadValue reads into a temporary.
    if (ReadAt(p, n, m_nPos) != n)
        return kErrFileReadWrite; // a short value is damage, not data
    m_nPos += n;
    return kErrNone;
}

// Unlike ReadBlock, getting fewer bytes than asked, or none at the end, is success here.
int gCFile::ReadBuffer(void* p, long long n)
{
    if (!IsOpen())
        return kErrBadParam;
    if (n <= 0)
        return kErrNone;
    const long long nGot = ReadAt(p, n, m_nPos);
    if (nGot < 0)
        return kErrFileReadWrite;
    m_nPos += nGot;
    return kErrNone;
}

int gCFile::ReadBufferLen(void* p, long long n, long long& nGot)
{
    const long long nStart = m_nPos;
    const int rc = ReadBuffer(p, n);
    nGot = m_nPos - nStart;
    return rc;
}

int gCFile::ReadAsciiString(gCString& s)
{
    if (!IsOpen())
        return kErrInvalidFile;
    if (FileEnd())
        return kErrFileReadWrite;
    return ReadAscii(s);
}

// The line-end byte is kept in the text, and the line closes only on the byte after it, which
// shows whether a pair is complete. For "ab" CR LF at offset 0 the LF at 3 completes the pair and
// nEnd is 4; for "ab" CR "c" nEnd is 3 and "c" starts the next line. m_nPos stays put if reading
// or storing fails.
int gCFile::ReadAscii(gCString& s)
{
    std::string text;
    unsigned char piece[kAsciiPiece];
    // Lives outside the piece loop so that a pair split across two pieces is still recognised.
    unsigned char prev = 0;
    long long nAt = m_nPos;
    for (;;) {
        const long long nGot = ReadAt(piece, kAsciiPiece, nAt);
        if (nGot < 0)
            return kErrFileReadWrite;
        for (long long k = 0; k < nGot; ++k) {
            const unsigned char c = piece[k];
            long long nEnd = -1;
            // Only the opposite byte completes a pair: a second LF after an LF is left to form a
            // line of its own.
            if (prev == kCR || prev == kLF)
                nEnd = nAt + k + (c == (prev == kCR ? kLF : kCR) ? 1 : 0);
            else if (c == 0)
                nEnd = nAt + k + 1;
            if (nEnd >= 0) {
                const int rc = s.CopyStringFromBuffer(text.data(), static_cast<long long>(text.size()));
                if (!rc)
                    m_nPos = nEnd;
                return rc;
            }
            text.push_back(static_cast<char>(c));
            prev = c;
        }
        nAt += nGot;
        if (nGot < kAsciiPiece)
            break;
    }
    const int rc = s.CopyStringFromBuffer(text.data(), static_cast<long long>(text.size()));
    if (!rc)
        m_nPos = nAt;
    return rc;
}

int gCFile::ReadString(gCString& s)
{
    return ReadCheckedText(s, true);
}

int gCFile::ReadString2(gCString& s)
{
    return ReadCheckedText(s, false);
}

int gCFile::ReadCheckedText(gCString& s, bool fLineReader)
{
    if (!IsOpen())
        return kErrInvalidFile;
    if (FileEnd())
        return kErrFileReadWrite;
    // This flag overrides the caller's choice of UTF-16 reader.
    if (m_fTextAsAscii)
        return ReadAscii(s);
    return fLineReader ? ReadUtf16Line(s) : ReadUtf16Text(s);
}

int gCFile::ReadUtf16Text(gCString& s)
{
    std::u16string text;
    unsigned char piece[kUtf16Piece];
    long long nAt = m_nPos;
    long long nEnd = -1;
    try {
        while (nEnd < 0) {
            const long long nGot = ReadAt(piece, kUtf16Piece, nAt);
            if (nGot < 0)
                return kErrFileReadWrite;
            for (long long k = 0; k + 1 < nGot && nEnd < 0; k += 2) {
                uint16_t u = static_cast<uint16_t>(piece[k] | piece[k + 1] << 8);
                // Units from 0xFEFF up are not swapped, so both byte-order marks keep their raw
                // values for the test below. With m_fSwap set, the bytes 00 41 read as 0x4100 and
                // become 0x0041.
                if (m_fSwap && u < 0xFEFF)
                    u = static_cast<uint16_t>(u << 8 | u >> 8);
                // The CR of a CR LF pair ends one text; the LF is then the first unit of the next
                // and is dropped there. A mark in that first place sets m_fSwap, which stays in
                // force for later calls.
                if (u == 0 || u == kCR)
                    nEnd = nAt + k + 2;
                else if (nAt + k == m_nPos && (u == 0xFEFF || u == 0xFFFE || u == kLF))
                    m_fSwap = u == 0xFFFE ? 1 : (u == 0xFEFF ? 0 : m_fSwap); // skipped, not text
                else
                    text.push_back(static_cast<char16_t>(u));
            }
            nAt += nGot;
            if (nEnd < 0 && nGot < kUtf16Piece)
                nEnd = nAt;
        }
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    const int rc = AssignUnits(s, text);
    if (!rc)
        m_nPos = nEnd;
    return rc;
}

// --- Writing ---

int gCFile::WriteBlock(const void* p, long long n)
{
    if (!IsOpen())
        return kErrInvalidFile;
    if (n < 0 || (n > 0 && !p))
        return kErrBadParam;
    if (n == 0)
        return kErrNone;
    if (!m_fWritable)
        return kErrFileReadWrite;
    // m_buffer holds one continuous run, so a write after a jump cannot join it and the run goes
    // out first. The same holds for a write that would overfill it, such as 600 bytes after 65000.
    const bool fFollows = m_nPos == m_nBufferAt + static_cast<long long>(m_buffer.size());
    if (!m_buffer.empty() && (!fFollows || m_buffer.size() + static_cast<size_t>(n) > kWriteBuffer)) {
        if (Flush())
            return kErrFileReadWrite;
    }
    int rc = 0;
    // Anything buffered was flushed above, because this size always overfills the buffer, so the
    // direct write cannot overtake older bytes.
    if (static_cast<size_t>(n) >= kWriteBuffer) {
        rc = WriteAt(p, n, m_nPos);
    } else {
        try {
            if (m_buffer.empty()) {
                m_buffer.reserve(kWriteBuffer);
                m_nBufferAt = m_nPos;
            }
            const auto* b = static_cast<const unsigned char*>(p);
            m_buffer.insert(m_buffer.end(), b, b + n);
        } catch (const std::bad_alloc&) {
            // Without memory for buffering, the older bytes go out first and the new ones follow
            // directly.
            rc = Flush();
            if (!rc)
                rc = WriteAt(p, n, m_nPos);
        }
    }
    if (!rc)
        m_nPos += n;
    return rc;
}

int gCFile::WriteBuffer(const void* p, long long n)
{
    return IsOpen() ? WriteBlock(p, n) : kErrNone;
}

int gCFile::WriteString(const gCString& s, int fLineEnd)
{
    if (m_fTextAsAscii)
        return WriteAsciiString(s, fLineEnd);
    return IsOpen() ? WriteText(s, fLineEnd, 0) : kErrInvalidFile;
}

int gCFile::WriteAsciiString(const gCString& s, int fLineEnd)
{
    return IsOpen() ? WriteText(s, fLineEnd, 1) : kErrInvalidFile;
}

int gCFile::WriteStream(gCStream* pSource, unsigned long long nFrom, unsigned long long nCount)
{
    return IsOpen() ? CopyFromStream(pSource, nFrom, nCount) : kErrInvalidFile;
}

// --- Position and length ---

int gCFile::Rewind()
{
    return SetFilePos(0);
}

int gCFile::FastForward()
{
    if (!IsOpen())
        return kErrInvalidFile;
    m_nPos = GetFileLength();
    return kErrNone;
}

int gCFile::GetFilePos(long long& nPos)
{
    nPos = GetFilePos();
    return IsOpen() ? kErrNone : kErrInvalidFile;
}

int gCFile::GetFilePos(int& nPos)
{
    long long n = 0;
    const int rc = GetFilePos(n);
    // Only the low 32 bits survive: position 4294967301 comes back as 5, while the -1 of a closed
    // file stays -1.
    nPos = static_cast<int>(static_cast<uint32_t>(n));
    return rc;
}

int gCFile::SetFilePos(long long nPos)
{
    if (!IsOpen())
        return kErrInvalidFile;
    if (nPos < 0)
        return kErrFileReadWrite;
    m_nPos = nPos;
    return kErrNone;
}

long long gCFile::GetFileLength()
{
    if (!IsOpen())
        return 0;
    struct stat st;
    const long long nSize = fstat(m_fd, &st) == 0 ? static_cast<long long>(st.st_size) : 0;
    // Buffered bytes may reach past what fstat reports. With 100 bytes in the file, 20 buffered at
    // 90 give 110; 20 buffered at 50 leave it at 100.
    const long long nBuffered = m_buffer.empty() ? 0 : m_nBufferAt + static_cast<long long>(m_buffer.size());
    return std::max(nSize, nBuffered);
}

int gCFile::FileEnd()
{
    return !IsOpen() || m_nPos >= GetFileLength() ? 1 : 0;
}

int gCFile::SetLength(unsigned long long nLength)
{
    if (!IsOpen() || nLength > static_cast<unsigned long long>(LLONG_MAX))
        return kErrBadParam;
    // Flushing comes before ftruncate, or buffered bytes written later could lengthen the file
    // again.
    if (!m_fWritable || Flush())
        return kErrFileReadWrite;
    if (ftruncate(m_fd, static_cast<off_t>(nLength)) != 0 || fsync(m_fd) != 0) {
        m_fWriteFailed = true;
        return kErrFileReadWrite;
    }
    m_nPos = static_cast<long long>(nLength);
    return kErrNone;
}

// --- Editing in place ---

int gCFile::BlockMove(unsigned long long nTo, unsigned long long nFrom, unsigned long long nCount)
{
    if (nCount == 0)
        return kErrNone;
    if (!IsOpen())
        return kErrBadParam;
    // Both ranges must already lie inside the file; growing edits therefore call SetLength first.
    const long long nSize = GetFileLength();
    if (!RangeInside(nFrom, nCount, nSize) || !RangeInside(nTo, nCount, nSize))
        return kErrBadParam;
    std::vector<unsigned char> buffer;
    try {
        buffer.resize(static_cast<size_t>(std::min<unsigned long long>(nCount, kMovePiece)));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    // Moving down copies front to back, moving up back to front, so overlapping source bytes are
    // read before they are overwritten. Moving 100000 bytes from 0 to 10 takes the 65536 at offset
    // 34464 first, then the 34464 at offset 0.
    const bool fForward = nTo < nFrom;
    for (unsigned long long nDone = 0; nDone < nCount;) {
        const unsigned long long nPiece = std::min<unsigned long long>(buffer.size(), nCount - nDone);
        const unsigned long long nOffset = fForward ? nDone : nCount - nDone - nPiece;
        const long long nGot = ReadAt(buffer.data(), static_cast<long long>(nPiece), static_cast<long long>(nFrom + nOffset));
        if (nGot < 0)
            return kErrFileReadWrite;
        if (nGot == 0)
            break;
        const int rc = WriteAt(buffer.data(), nGot, static_cast<long long>(nTo + nOffset));
        if (rc)
            return rc;
        nDone += static_cast<unsigned long long>(nGot);
    }
    return kErrNone;
}

int gCFile::DeleteBlock(unsigned long long nAt, unsigned long long nCount)
{
    if (nCount == 0)
        return kErrNone;
    if (!IsOpen())
        return kErrBadParam;
    const long long nSize = GetFileLength();
    if (!RangeInside(nAt, nCount, nSize))
        return kErrBadParam;
    // Deleting 3 bytes at 2 from a 10-byte file moves the 5 bytes at 5 down to 2, then cuts the
    // length to 7. Cutting first would lose the tail.
    int rc = BlockMove(nAt, nAt + nCount, static_cast<unsigned long long>(nSize) - nAt - nCount);
    if (!rc)
        rc = SetFilePos(static_cast<long long>(nAt));
    return rc ? rc : SetLength(static_cast<unsigned long long>(nSize) - nCount);
}

int gCFile::InsertBlock(unsigned long long nAt, const unsigned char* pData, unsigned long long nCount)
{
    if (nCount == 0)
        return kErrNone;
    if (!IsOpen())
        return kErrBadParam;
    const long long nSize = GetFileLength();
    if (!RangeInside(nAt, 0, nSize) || nCount > static_cast<unsigned long long>(LLONG_MAX - nSize))
        return kErrBadParam;
    int rc = 0;
    if (nSize > 0) {
        // Inserting 3 bytes at 4 into 10 extends the file to 13, moves the 6 bytes at 4 up to 7
        // and writes the new ones at 4. An empty file has no tail, so WriteBlock alone extends it.
        rc = SetLength(static_cast<unsigned long long>(nSize) + nCount);
        if (!rc)
            rc = BlockMove(nAt + nCount, nAt, static_cast<unsigned long long>(nSize) - nAt);
    }
    if (!rc)
        rc = SetFilePos(static_cast<long long>(nAt));
    return rc ? rc : WriteBlock(pData, static_cast<long long>(nCount));
}

int gCFile::ReplaceBlock(unsigned long long nAt, unsigned long long nOld, const unsigned char* pData,
                         unsigned long long nNew)
{
    // An empty replacement does not remove the old bytes; nothing changes.
    if (nNew == 0)
        return kErrNone;
    if (nOld == 0)
        return InsertBlock(nAt, pData, nNew);
    if (!IsOpen())
        return kErrBadParam;
    const long long nSize = GetFileLength();
    if (!RangeInside(nAt, nOld, nSize) || nNew > static_cast<unsigned long long>(LLONG_MAX - nSize))
        return kErrBadParam;
    const unsigned long long nSize64 = static_cast<unsigned long long>(nSize);
    const unsigned long long nTail = nSize64 - nAt - nOld;
    int rc = 0;
    if (nNew == nOld) {
        rc = SetFilePos(static_cast<long long>(nAt));
        return rc ? rc : WriteBlock(pData, static_cast<long long>(nNew));
    }
    // A shrinking edit cuts last. In 20 bytes, replacing 6 at 5 by 2 writes at 5, moves the 9-byte
    // tail from 11 to 7 and sets the length to 16.
    if (nNew < nOld) {
        rc = SetFilePos(static_cast<long long>(nAt));
        if (!rc)
            rc = WriteBlock(pData, static_cast<long long>(nNew));
        if (!rc)
            rc = BlockMove(nAt + nNew, nAt + nOld, nTail);
        if (!rc)
            rc = SetLength(nSize64 - nOld + nNew);
    } else {
        // A growing edit moves the tail before writing, because the new bytes cover its start. In
        // 20 bytes, replacing 2 at 5 by 6 sets the length to 24, moves 13 bytes from 7 to 11 and
        // writes at 5.
        rc = SetLength(nSize64 - nOld + nNew);
        if (!rc)
            rc = BlockMove(nAt + nNew, nAt + nOld, nTail);
        if (!rc)
            rc = SetFilePos(static_cast<long long>(nAt));
        if (!rc)
            rc = WriteBlock(pData, static_cast<long long>(nNew));
    }
    // Needed after the shrinking route, where SetLength left the position at the end of the file.
    return rc ? rc : SetFilePos(static_cast<long long>(nAt + nNew));
}
