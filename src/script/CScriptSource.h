#pragma once
#include "base/gCString.h"
#include <cstdint>
#include <string_view>
#include <vector>

// One script file, read whole and checked once: its UTF-16 units in native
// order, and the reading of one line at a unit position.
//
// Files are UTF-16 with a byte-order mark of either order (U+FEFF keeps the
// units, U+FFFE swaps them), UTF-16 little-endian without a mark, or UTF-8
// (with its mark, or without one when the bytes hold no 0 byte and are valid
// UTF-8), whose lines may end with a LF alone. Positions count units from the
// start of the file, the mark included.
class CScriptSource {
public:
    // Scripts larger than this are refused: they are text written by people
    // and by the recorder, never near this size.
    static constexpr uint64_t kMaxBytes = uint64_t(64) << 20;

    // 0, kErrFileOpen when the file cannot be read, kErrInvalidFile when it
    // is larger than kMaxBytes or not UTF-8 nor UTF-16.
    int Load(const gCString& path);
    // The same from bytes in memory (tests, the fuzzer).
    int LoadBytes(const uint8_t* bytes, size_t count);

    // Reads the line whose read starts at pos: a first LF or byte-order mark
    // is passed over, and the line ends before a CR or a 0 unit. Returns
    // false when fewer than two units remain at pos (the end of the script);
    // otherwise sets the line, the position of its first unit and the
    // position after its CR.
    bool ReadLine(int64_t pos, std::u16string_view& line, int64_t& textPos, int64_t& next) const;

    // The whole line that holds the unit at pos, for messages.
    std::u16string_view WholeLine(int64_t pos) const;

    int64_t Length() const { return int64_t(m_aUnits.size()); }
    const gCString& Path() const { return m_sPath; }
    void SetPath(const gCString& path) { m_sPath = path; }
    // The text of a line from a unit position to its end, for return points.
    std::u16string_view Units() const { return {m_aUnits.data(), m_aUnits.size()}; }

private:
    int DecodeUtf8(const uint8_t* bytes, size_t count);

    std::vector<char16_t> m_aUnits;
    gCString m_sPath;
};
