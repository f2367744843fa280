#pragma once
#include <cstdint>

#include "base/gCStream.h"

class CMemBlock;

// A stream over a growable block of memory: every message, undo record and
// network payload of the system travels in one. Other classes derive their
// own messages from it.
//
// The block's count is the capacity; it is always at least the length. A
// write that reaches the capacity (a length equal to the capacity counts as
// full) grows the block to the new length plus 2048 bytes, so a fresh memory
// file takes 2047 bytes before it first reallocates.
class gCMemFile : public gCStream {
public:
    // An owned block of 2048 bytes, empty.
    gCMemFile();
    // A stream over the caller's block (may be null): the length is the
    // block's count; growing resizes that block; it is never freed here.
    explicit gCMemFile(CMemBlock* pBlock);
    ~gCMemFile() override;

    // Becomes an owned copy of other's data, positioned at 0. kErrNone or kErrOutOfMemory (then unchanged).
    int Copy(const gCMemFile& other);

    // --- gCStream ---
    int ReadInt32(int& v) override;
    int ReadInt8(char& v) override;
    int ReadInt16(short& v) override;
    int ReadInt64(long long& v) override;
    int ReadUint8(unsigned char& v) override;
    int ReadUint16(unsigned short& v) override;
    int ReadUint32(unsigned int& v) override;
    int ReadUint64(unsigned long long& v) override;
    int ReadReal(float& v) override;
    int ReadReal64(double& v) override;
    int ReadPixel(CPixel& v) override;
    int ReadFlag(int& v) override;
    // 8-bit text up to a 0 byte (consumed) or the end; a final CR LF becomes
    // LF and a final LF CR loses its CR.
    int ReadAsciiString(gCString& s) override;
    // UTF-16 units up to a 0 unit, a CR LF or LF CR pair (consumed, not part
    // of the text) or the end; no byte swapping.
    int ReadString(gCString& s) override;
    int ReadString2(gCString& s) override;
    int ReadBlock(void* p, long long n) override;

    int WriteInt32(int v) override;
    int WriteInt8(char v) override;
    int WriteInt16(short v) override;
    int WriteInt64(long long v) override;
    int WriteUint8(unsigned char v) override;
    int WriteUint16(unsigned short v) override;
    int WriteUint32(unsigned int v) override;
    int WriteUint64(unsigned long long v) override;
    int WriteReal(float v) override;
    int WriteReal64(double v) override;
    int WriteFlag(int v) override;
    int WriteAsciiString(const gCString& s, int fLineEnd) override;
    int WriteString(const gCString& s, int fLineEnd) override;
    int WriteBlock(const void* p, long long n) override;
    int WriteStream(gCStream* pSource, unsigned long long nFrom, unsigned long long nCount) override;

    int Rewind() override;
    int FastForward() override;
    int GetFilePos(int& nPos) override;
    int GetFilePos(long long& nPos) override;
    long long GetFilePos() override { return m_nPosition; }
    // Past the length the stream grows to nPos first, the new bytes cleared.
    int SetFilePos(long long nPos) override;
    // Bytes from the old length on are cleared; the position moves to the new end.
    int SetLength(unsigned long long nLength) override;
    int FileEnd() override;
    long long Length() override { return m_nLength; }

    int DeleteBlock(unsigned long long nAt, unsigned long long nCount) override;
    int InsertBlock(unsigned long long nAt, const unsigned char* pData, unsigned long long nCount) override;
    int ReplaceBlock(unsigned long long nAt, unsigned long long nOld, const unsigned char* pData,
                     unsigned long long nNew) override;

    // --- Memory file ---
    virtual long long GetSize() const { return m_nLength; }
    // Makes room for n more bytes at the end (contents unspecified): kErrNone, kErrOutOfMemory, kErrBadParam or kErrInvalidFile.
    virtual int GrowBy(long long n);
    // Empties target, then writes count bytes of this stream into it, from the
    // position when fFromPos is set, else from 0; a negative count, or one
    // beyond the data, means all the rest. Finally the target is positioned at
    // this stream's position.
    virtual int CopyTo(gCMemFile& target, int fFromPos, int nCount);
    // Up to n bytes; got = how many were read. Always 0.
    virtual int ReadBufferLen(void* p, long long n, long long& nGot);

    // Like ReadAsciiString, but also stops after a CR LF or LF CR pair.
    int ReadAsciiStringStopOnReturn(gCString& s);

    // The storage (null when there is none) and its size in bytes.
    const unsigned char* Data() const;
    uint64_t Capacity() const;

private:
    bool HasStorage() const;
    // Exactly n bytes at the position, or kErrFileReadWrite with nothing read.
    int ReadExact(void* p, long long n);
    template <class T> int ReadValue(T& v) { return ReadExact(&v, sizeof(T)); }
    template <class T> int WriteValue(T v) { return WriteBlock(&v, sizeof(T)); }
    int ReadAscii(gCString& s, bool fStopOnReturn);
    // The storage and end checks of ReadString and ReadString2, then the 8-bit
    // reader or the chosen UTF-16 one.
    int ReadCheckedText(gCString& s, bool fLineReader);
    // UTF-16 up to a 0 unit or a CR LF / LF CR pair (both dropped), no marks.
    int ReadUtf16Text(gCString& s);
    // Bytes stored from nAt to the end of the data (0 past it).
    int64_t ReadableFrom(int64_t nAt) const;
    // Cuts the length and position to the block's capacity (the block must exist).
    void FitToBlock();
    // Resizes the block keeping its data; kErrNone or kErrOutOfMemory.
    int ResizeBlock(uint64_t nCount);

    int64_t m_nLength = 0;
    int64_t m_nPosition = 0;
    int32_t m_fOwnsBlock = 0;
    CMemBlock* m_pBlock = nullptr;
};
