#pragma once
#include "base/gCString.h"
#include <cstdint>
#include <functional>

class CImage;
class gCMemFile;
class gCStream;

// The tagged records of the toolbox block and of its objects, read with
// one rule: a record's head must lie whole in the stream and its length
// must be at least 0 and at most the bytes that follow it.
namespace toolboxrecords {

struct SRecord {
    uint32_t nTag = 0;
    int64_t nLength = 0;
    int64_t nPayload = 0; // where the payload starts
    int64_t End() const { return nPayload + nLength; }
};

// The next record at the stream's position, which is left at its payload:
// 0; kErrHandled at the stream's end; 17 for a cut-off head or a length
// out of range; a read's code.
int NextRecord(gCStream& stream, SRecord& record);
// Hands each record from the stream's position to its end to step (the
// stream at the record's payload) and moves on by the record's length: 0;
// the first non-zero result of step; 17 for a damaged record; a read's code.
int EachRecord(gCStream& stream, const std::function<int(const SRecord& record)>& step);
// The payload at the stream's position copied into a memory stream at its start.
int CopyPayload(gCStream& stream, int64_t length, gCMemFile& payload);
// A string record's payload (UTF-16 units, a CR LF, on memory streams a 0
// unit) with blanks trimmed from both ends.
int ReadString(gCStream& stream, int64_t length, gCString& text);
// An int32 record's payload: 17 when it is shorter than four bytes.
int ReadInt32(gCStream& stream, int64_t length, int32_t& value);
// A PNG or other image record decoded into a new image: 0; 24 when it does not decode.
int ReadImage(gCStream& stream, int64_t length, CImage*& image);
// The memory stream written as one record.
int WriteRecord(gCStream& stream, uint32_t tag, gCMemFile& payload);
// The image as a PNG record; nothing (0) when it does not encode.
int WritePNG(gCStream& stream, uint32_t tag, CImage* image);

} // namespace toolboxrecords
