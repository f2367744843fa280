#pragma once
#include <cstdint>

#include "base/gCGeometry.h"

class CImageBase;
class gCStream;
class gCString;

// Tagged records: a 32-bit tag, a signed 64-bit payload length (12 header
// bytes, little-endian) and the payload. A group's payload is a run of child
// records. Objects that load records inherit this class beside their main
// base and override ParseLoadBlock; the group reader always moves on by the
// stored length, so records an object does not handle are skipped.
//
// Writing a group: BeginRecord, the children, EndRecord (which patches the
// length in from the stream positions).
class gCPersistencyUtils {
public:
    // The size to pass when the group's header has not been read yet.
    static constexpr long long kReadHeader = -1;

    virtual ~gCPersistencyUtils() = default;

    // Reads a group and hands each child to ParseLoadBlock. With kReadHeader
    // the stream is at the group's header; otherwise it is at the payload and
    // nSize is the header's length (0 is an empty group). The payload must be
    // empty or at least 12 bytes and lie within the stream, and every child
    // within the group; otherwise 16. With fewer than 12 bytes left (no whole
    // header) 0, having read nothing.
    // Leaves the position after the group.
    virtual int LoadPersistencyData(gCStream& stream, long long nSize);
    // One child: the stream at its payload. The base ignores it.
    virtual int ParseLoadBlock(gCStream& stream, int nTag, long long nLength);

    // Writers of single-value records: 0, 6 for a null stream, or the first
    // failing code of the stream.
    static int WritePersistencyData(gCStream* pStream, int nTag, float v);
    static int WritePersistencyData(gCStream* pStream, int nTag, double v);
    static int WritePersistencyData(gCStream* pStream, int nTag, char v);
    static int WritePersistencyData(gCStream* pStream, int nTag, int v);
    static int WritePersistencyData(gCStream* pStream, int nTag, long long v);
    static int WritePersistencyData(gCStream* pStream, int nTag, unsigned char v);
    static int WritePersistencyData(gCStream* pStream, int nTag, unsigned int v);
    static int WritePersistencyData(gCStream* pStream, int nTag, unsigned long long v);
    // The string with a line end (WriteString (s, 1)); the length is the
    // number of bytes the stream actually wrote.
    static int WritePersistencyData(gCStream* pStream, int nTag, const gCString& s);
    static int WritePersistencyData(gCStream* pStream, int nTag, const gCPoint& pt);
    static int WritePersistencyData(gCStream* pStream, int nTag, const gCRPoint& pt);
    static int WritePersistencyData(gCStream* pStream, int nTag, const C3RPoint& pt);
    static int WritePersistencyData(gCStream* pStream, int nTag, const gCRect& rc);
    static int WritePersistencyData(gCStream* pStream, int nTag, const gCRRect& rc);
    static int WritePersistencyData(gCStream* pStream, int nTag, const CLine& line);
    // The image encoded in the named format by the installed image codec; an
    // encoder failure (10 without a codec) leaves the tag and a zero length in
    // the stream and returns the encoder's code.
    static int WritePersistencyData(gCStream* pStream, int nTag, CImageBase* pImage, const gCString& formatName);
    // nCount raw bytes (6 for null data or a negative count).
    static int WritePersistencyBlock(gCStream* pStream, int nTag, const void* pData, int nCount);

    // Writes the tag and a placeholder length; nPayload receives the position
    // of the payload.
    static int BeginRecord(gCStream& stream, int nTag, long long& nPayload);
    // Patches the length of the record whose payload starts at nPayload to
    // reach the current position, and returns to that position.
    static int EndRecord(gCStream& stream, long long nPayload);
};
