#pragma once
#include <cstdint>

class gCStream;

// Reads the 32-bit items of a derived tool's local data block, which the
// caller sized: an item is read only while the whole of it lies within the
// block, so that a short or ragged block never reads what follows it.
class CLocalDataReader {
public:
    // The stream at the block's start; a length below 0 counts as 0.
    CLocalDataReader(gCStream& stream, int64_t length);

    // The number of whole 32-bit items left in the block.
    int64_t ItemsLeft() const;
    // Each item in turn: 0, kErrFileReadWrite when the block holds too few
    // items (nothing is read then), or the stream's code.
    int ReadItems(int32_t* const* items, int count);

private:
    gCStream& m_Stream;
    long long m_nEnd;
};
