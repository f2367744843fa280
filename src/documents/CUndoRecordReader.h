#pragma once
#include <cstdint>

#include "documents/CUndoBlockHeader.h"

class gCFile;
class gCStream;

// Finds the records of an undo file, which is outside bytes once written: a
// damaged or cut file gives kErrDamagedObject (or the read code), never a
// record that reaches outside the file's valid data. A record is taken only
// when its kind is known, its size fits the room, and its two headers agree.
class CUndoRecordReader {
public:
    // The record that ends at nEnd (the trailing header lies just before it):
    // its leading header and where it starts.
    static int ReadBefore(gCFile& file, int64_t nEnd, CUndoBlockHeader& header, int64_t& nStart);
    // The record that starts at nStart and ends by nLimit: its leading header.
    static int ReadAt(gCFile& file, int64_t nStart, int64_t nLimit, CUndoBlockHeader& header);
    static int ReadHeader(gCFile& file, int64_t nAt, CUndoBlockHeader& header);
    // The head {uint32 tag, int64 length} of a block inside a payload: 0, or
    // 16 for another tag or a length that reaches past the stream.
    static int ReadBlockHead(gCStream& stream, uint32_t nTag, int64_t& nLength);

private:
    // The trailing header repeats the leading one, but for the value of a
    // selection record, which is taken when the record closes: the lead
    // then takes the trail's value. 0 or kErrDamagedObject.
    static int Agree(CUndoBlockHeader& lead, const CUndoBlockHeader& trail);
};
