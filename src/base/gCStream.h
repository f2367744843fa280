#pragma once
#include <cstdint>
#include <string>

#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "base/CPixel.h"

// The one interface through which the system reads and writes binary data.
//
// Every value is stored little-endian with no padding: integers of 1, 2, 4
// and 8 bytes, reals as IEEE binary32/binary64, flags as Int32, a pixel as its
// 32-bit word, points as x then y, rectangles as top, left, bottom, right,
// lines as their two float points. Strings are UTF-16 units (or Mac OS Roman
// bytes) with an optional CR LF, closed by a 0 unit (or 0 byte) on memory
// streams and by nothing on file streams.
//
// Results: kErrNone success, kErrOutOfMemory out of memory, kErrBadParam bad parameter or position, kErrFileReadWrite a read
// at (or, for typed reads, across) the end of the data, kErrInvalidFile a stream without
// storage or open file. A typed read that fails leaves its destination and
// the position as they were.
class gCStream : public gCBaseObject {
public:
    enum { kKindFile = 1, kKindMemory = 2 };

    gCStream(const gCStream&) = delete;
    gCStream& operator=(const gCStream&) = delete;
    virtual ~gCStream() = default;

    // --- Plain reads ---
    virtual int ReadInt32(int& v) = 0;
    virtual int ReadInt8(char& v) = 0;
    virtual int ReadInt16(short& v) = 0;
    virtual int ReadInt64(long long& v) = 0;
    virtual int ReadUint8(unsigned char& v) = 0;
    virtual int ReadUint16(unsigned short& v) = 0;
    virtual int ReadUint32(unsigned int& v) = 0;
    virtual int ReadUint64(unsigned long long& v) = 0;
    virtual int ReadReal(float& v) = 0;
    virtual int ReadReal64(double& v) = 0;
    virtual int ReadPixel(CPixel& v) = 0;
    virtual int ReadFlag(int& v) = 0;
    virtual int ReadAsciiString(gCString& s) = 0;
    virtual int ReadString(gCString& s) = 0;
    // The UTF-16 line reader: honours byte-order marks and the swap state.
    virtual int ReadString2(gCString& s) = 0;
    // Exactly n bytes, or kErrFileReadWrite with nothing read when fewer remain.
    virtual int ReadBlock(void* p, long long n) = 0;

    // --- Byte-swapping reads: the value is reversed only when the read succeeded ---
    virtual int ReadInt16Flip(short& v);
    virtual int ReadInt32Flip(int& v);
    virtual int ReadInt64Flip(long long& v);
    virtual int ReadUint16Flip(unsigned short& v);
    virtual int ReadUint32Flip(unsigned int& v);
    virtual int ReadUint64Flip(unsigned long long& v);
    virtual int ReadRealFlip(float& v);
    virtual int ReadReal64Flip(double& v);

    // --- Writes ---
    virtual int WriteInt32(int v) = 0;
    virtual int WriteInt8(char v) = 0;
    virtual int WriteInt16(short v) = 0;
    virtual int WriteInt64(long long v) = 0;
    virtual int WriteUint8(unsigned char v) = 0;
    virtual int WriteUint16(unsigned short v) = 0;
    virtual int WriteUint32(unsigned int v) = 0;
    virtual int WriteUint64(unsigned long long v) = 0;
    virtual int WriteReal(float v) = 0;
    virtual int WriteReal64(double v) = 0;
    virtual int WriteFlag(int v) = 0;
    virtual int WriteAsciiString(const gCString& s, int fLineEnd) = 0;
    virtual int WriteString(const gCString& s, int fLineEnd) = 0;
    virtual int WriteBlock(const void* p, long long n) = 0;
    // The unit 0xFEFF as Uint16: the bytes FF FE.
    virtual int WriteUnicodeEndianID();
    // Copies count bytes of source from offset from to this stream's position.
    virtual int WriteStream(gCStream* pSource, unsigned long long nFrom, unsigned long long nCount) = 0;

    // --- Composite values, member by member in stream order; stop at the first failure ---
    virtual int ReadPoint(gCPoint& pt);
    virtual int ReadRPoint(gCRPoint& pt);
    virtual int Read3Point(C3Point& pt);
    virtual int Read3RPoint(C3RPoint& pt);
    virtual int ReadRect(gCRect& rc);
    virtual int ReadRRect(gCRRect& rc);
    virtual int ReadLine(CLine& line);
    virtual int WritePoint(const gCPoint& pt);
    virtual int WriteRPoint(const gCRPoint& pt);
    virtual int Write3Point(const C3Point& pt);
    virtual int Write3RPoint(const C3RPoint& pt);
    virtual int WriteRect(const gCRect& rc);
    virtual int WriteRRect(const gCRRect& rc);
    virtual int WriteLine(const CLine& line);

    // --- Clamped reads: the value is clamped only when the read succeeded ---
    // At most lo becomes lo, then at least hi becomes hi; NaN becomes lo.
    virtual int ReadRealClamp(float& v, float lo, float hi);
    // Into 0..1; NaN becomes 0.
    virtual int ReadRealClampTo1(float& v);
    virtual int ReadInt32Clamp(int& v, int lo, int hi);
    // Any non-zero value becomes 1.
    virtual int ReadFlagClamp(int& v);

    // --- Position and length ---
    virtual int Rewind() = 0;
    virtual int FastForward() = 0;
    virtual int GetFilePos(int& nPos) = 0;
    virtual int GetFilePos(long long& nPos) = 0;
    virtual long long GetFilePos() = 0;
    virtual int SetFilePos(long long nPos) = 0;
    virtual int SetLength(unsigned long long nLength) = 0;
    virtual int FileEnd() = 0;
    virtual long long Length() = 0;
    virtual void SetReadWriteTextAsAscii(int fAscii) { m_fTextAsAscii = fAscii; }

    // --- Editing in place ---
    virtual int DeleteBlock(unsigned long long nAt, unsigned long long nCount) = 0;
    virtual int InsertBlock(unsigned long long nAt, const unsigned char* pData, unsigned long long nCount) = 0;
    virtual int ReplaceBlock(unsigned long long nAt, unsigned long long nOld, const unsigned char* pData,
                             unsigned long long nNew) = 0;

    int StreamKind() const { return m_nStreamKind; }
    int Swap() const { return m_fSwap; }
    int TextAsAscii() const { return m_fTextAsAscii; }

protected:
    explicit gCStream(int nKind) : m_nStreamKind(nKind) {}

    // Writes s in UTF-16 (or 8-bit when fAscii is set) with an optional CR LF,
    // then the closing 0 unit or byte on memory streams. An empty s without a
    // line end writes nothing.
    int WriteText(const gCString& s, int fLineEnd, int fAscii);
    // The UTF-16 line reader over the stream's reads, for streams that have
    // already checked for storage and the end of the data. It reads pieces of
    // 2048 bytes, applies byte-order marks (setting the swap state), ends the
    // line after CR LF, LF CR, a lone CR or LF (a CR becomes LF in the text)
    // or a 0 unit, and keeps the whole line however long it is.
    int ReadUtf16Line(gCString& s);
    // s becomes the units of text; kErrNone, or kErrOutOfMemory when memory runs out.
    static int AssignUnits(gCString& s, const std::u16string& text);
    // Copies a byte range of source to the position (the WriteStream rule).
    int CopyFromStream(gCStream* pSource, unsigned long long nFrom, unsigned long long nCount);

    int32_t m_nStreamKind;
    int32_t m_fSwap = 0;
    int32_t m_fTextAsAscii = 0;
};
