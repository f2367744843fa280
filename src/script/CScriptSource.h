#pragma once
#include "base/gCString.h"
#include <cstdint>
#include <string_view>
#include <unordered_map>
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

    // What the interpreter learnt from the text of one statement: the
    // declaration keyword it opens with (an index, or -1, and the units it
    // takes with the whitespace after it), the length of the name at its
    // front and the control word that name is (an index, or -1), for a text
    // of nViewLength units. The text never changes while the file is loaded,
    // so each statement is read once and the loops and calls that come back
    // to it reuse this.
    struct SStatement {
        int16_t nDeclaration = -1;
        int16_t nKeyword = -1;
        uint32_t nDeclarationUnits = 0;
        size_t nWordLength = 0;
        size_t nViewLength = 0;
    };
    // The statement read at a unit position, or null when none was kept.
    const SStatement* Statement(int64_t pos) const;
    void KeepStatement(int64_t pos, const SStatement& statement) const;

    // A number literal read as an int (fInt) or a real, and its units.
    struct SNumber {
        bool fInt = false;
        int32_t nValue = 0;
        float rValue = 0;
        size_t nUnits = 0;
    };
    const SNumber* Number(int64_t pos) const;
    void KeepNumber(int64_t pos, const SNumber& number) const;

    // Keeping lines and statements is on unless a test compares with it off.
    static void SetKeepParsed(bool keep) { s_fKeepParsed = keep; }
    // How many lines and statements are kept (tests).
    size_t KeptCount() const { return m_Lines.size() + m_WholeLines.size() + m_Statements.size() + m_Numbers.size(); }

    int64_t Length() const { return int64_t(m_aUnits.size()); }
    const gCString& Path() const { return m_sPath; }
    void SetPath(const gCString& path) { m_sPath = path; }
    // The text of a line from a unit position to its end, for return points.
    std::u16string_view Units() const { return {m_aUnits.data(), m_aUnits.size()}; }

private:
    int DecodeUtf8(const uint8_t* bytes, size_t count);
    void DropParsed();

    struct SLine {
        int64_t nTextPos, nEnd, nNext;
    };
    static inline bool s_fKeepParsed = true;
    mutable std::unordered_map<int64_t, SLine> m_Lines;
    mutable std::unordered_map<int64_t, std::pair<int64_t, int64_t>> m_WholeLines;
    mutable std::unordered_map<int64_t, SStatement> m_Statements;
    mutable std::unordered_map<int64_t, SNumber> m_Numbers;

    std::vector<char16_t> m_aUnits;
    gCString m_sPath;
};
