#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/gCStream.h"
#include "base/gCString.h"

class gCFRef;
class gCFRelative;

// The stream over one open file: typed values in the encodings of gCStream,
// text lines with no closing 0 unit, and editing the file in place.
//
// Modes of Open: read and write (a missing file is created), read only (a
// missing file gives kErrFileOpen), or writing a whole new file. A whole-file
// write goes to a temporary file beside the target, which replaces the
// target only when Close (or the destructor) finds every write succeeded
// and the data synced; until then, and after any failure, the old file
// stays as it was. Devices and other special targets are written in place.
//
// Small writes are gathered in a buffer. A failed write is reported as kErrFileReadWrite
// by the call that hands the bytes to the system (that write, a later read,
// seek-dependent operation or Close), and Close reports kErrFileReadWrite whenever any
// write since opening failed.
//
// Without an open file: kErrInvalidFile for reads, writes and positioning, kErrBadParam for
// SetLength, ReadBuffer and editing, Length() 0, GetFilePos() -1.
// How gCFile::Open opens a file.
enum EFileOpenMode : int32_t {
    kOpenReadWrite = 0, // a missing file is created
    kOpenReadOnly = 1,  // a missing file gives kErrFileOpen
    kOpenWriteNew = 2,  // a whole new file, replacing the old one when complete
};

class gCFile : public gCStream {
public:
    explicit gCFile(int nCreation = 0);
    ~gCFile() override;

    [[nodiscard]] int Close();
    [[nodiscard]] int Open(gCFRef* pRef, EFileOpenMode nMode);
    [[nodiscard]] int Open(gCFRelative* pRef, EFileOpenMode nMode);
    // The same for a full path.
    [[nodiscard]] int Open(const gCString& path, EFileOpenMode nMode);
    // Creates a new file for reading and writing; fails with kErrFileExists when anything
    // (a link included) is already at the path, else kErrFileOpen when it cannot be made.
    int CreateNew(const gCString& path);
    bool IsOpen() const { return m_fd >= 0; }
    // Hands the gathered bytes to the system (a log read while it is written).
    int Flush();
    // The full path given to the last successful Open; kept after Close.
    const gCString& FileName() const { return m_strName; }
    int Creation() const { return m_nCreation; }

    // --- gCStream ---
    int ReadInt32(int& v) override { return ReadValue(v); }
    int ReadInt8(char& v) override { return ReadValue(v); }
    int ReadInt16(short& v) override { return ReadValue(v); }
    int ReadInt64(long long& v) override { return ReadValue(v); }
    int ReadUint8(unsigned char& v) override { return ReadValue(v); }
    int ReadUint16(unsigned short& v) override { return ReadValue(v); }
    int ReadUint32(unsigned int& v) override { return ReadValue(v); }
    int ReadUint64(unsigned long long& v) override { return ReadValue(v); }
    int ReadReal(float& v) override { return ReadValue(v); }
    int ReadReal64(double& v) override { return ReadValue(v); }
    int ReadPixel(CPixel& v) override { return ReadValue(v); }
    int ReadFlag(int& v) override { return ReadValue(v); }
    // 8-bit text up to and including the first line-end byte (CR or LF; the
    // second byte of a CR LF or LF CR pair is consumed), or up to a 0 byte
    // (consumed, not kept), or the end of the file.
    int ReadAsciiString(gCString& s) override;
    // UTF-16 lines with byte-order marks (the gCStream line reader).
    int ReadString(gCString& s) override;
    // UTF-16 text up to a CR or 0 unit (consumed); a LF or byte-order mark at
    // the start of the text is skipped, so CR LF lines read one by one.
    int ReadString2(gCString& s) override;
    int ReadBlock(void* p, long long n) override;

    int WriteInt32(int v) override { return WriteBlock(&v, sizeof v); }
    int WriteInt8(char v) override { return WriteBlock(&v, sizeof v); }
    int WriteInt16(short v) override { return WriteBlock(&v, sizeof v); }
    int WriteInt64(long long v) override { return WriteBlock(&v, sizeof v); }
    int WriteUint8(unsigned char v) override { return WriteBlock(&v, sizeof v); }
    int WriteUint16(unsigned short v) override { return WriteBlock(&v, sizeof v); }
    int WriteUint32(unsigned int v) override { return WriteBlock(&v, sizeof v); }
    int WriteUint64(unsigned long long v) override { return WriteBlock(&v, sizeof v); }
    int WriteReal(float v) override { return WriteBlock(&v, sizeof v); }
    int WriteReal64(double v) override { return WriteBlock(&v, sizeof v); }
    int WriteFlag(int v) override { return WriteBlock(&v, sizeof v); }
    int WriteAsciiString(const gCString& s, int fLineEnd) override;
    int WriteString(const gCString& s, int fLineEnd) override;
    int WriteBlock(const void* p, long long n) override;
    int WriteStream(gCStream* pSource, unsigned long long nFrom, unsigned long long nCount) override;

    int Rewind() override;
    int FastForward() override;
    int GetFilePos(int& nPos) override;
    int GetFilePos(long long& nPos) override;
    long long GetFilePos() override { return IsOpen() ? m_nPos : -1; }
    // A negative position gives kErrFileReadWrite; past the end is allowed.
    int SetFilePos(long long nPos) override;
    // Cuts or extends (with zero bytes) the file, syncs it and moves to the new end.
    int SetLength(unsigned long long nLength) override;
    int FileEnd() override;
    long long Length() override { return GetFileLength(); }
    long long GetFileLength();

    int DeleteBlock(unsigned long long nAt, unsigned long long nCount) override;
    int InsertBlock(unsigned long long nAt, const unsigned char* pData, unsigned long long nCount) override;
    int ReplaceBlock(unsigned long long nAt, unsigned long long nOld, const unsigned char* pData,
                     unsigned long long nNew) override;
    // Moves n bytes from one offset to another inside the file; overlapping
    // ranges move correctly.
    int BlockMove(unsigned long long nTo, unsigned long long nFrom, unsigned long long nCount);

    // Up to n bytes from the position (fewer at the end); kErrNone, kErrBadParam or kErrFileReadWrite.
    int ReadBuffer(void* p, long long n);
    // ReadBuffer, and got = how far the position moved.
    int ReadBufferLen(void* p, long long n, long long& nGot);
    // WriteBlock that also accepts a closed stream (nothing written, 0).
    int WriteBuffer(const void* p, long long n);

private:
    // A failed read leaves the destination as it was.
    template <class T> int ReadValue(T& v)
    {
        T t;
        const int rc = ReadBlock(&t, sizeof(T));
        if (!rc)
            v = t;
        return rc;
    }
    // Reads up to n bytes at the offset; the count read or -1.
    long long ReadAt(void* p, long long n, long long nAt);
    int WriteAt(const void* p, long long n, long long nAt);
    int OpenWholeFile(const std::string& path);
    int ReadAscii(gCString& s);
    int ReadUtf16Text(gCString& s);
    // The open and end checks of ReadString and ReadString2, then the 8-bit
    // reader or the chosen UTF-16 one.
    int ReadCheckedText(gCString& s, bool fLineReader);

    int32_t m_nCreation;
    gCString m_strName;
    int m_fd = -1;
    bool m_fWritable = false;
    bool m_fWriteFailed = false;
    long long m_nPos = 0;
    // Buffered bytes belong at m_nBufferAt and follow each other.
    std::vector<unsigned char> m_buffer;
    long long m_nBufferAt = 0;
    // The target that a whole-file write replaces on Close (empty when in place).
    std::string m_strTarget;
    std::string m_strTempPath;
};
