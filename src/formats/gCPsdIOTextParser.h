#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "formats/CRichText.h"

class gCStream;

// What the engine data writer needs measured to describe how the text is
// laid out: the text subsystem implements it with the rich text renderer
// and the application installs it. Without one the layout is written with
// zero advances and glyph 0, which readers rebuild from the text.
class gCPsdTextMeasure {
public:
    struct SLineSize {
        float rWidth = 0;
        float rHeight = 0;
        float rAscent = 0;
    };

    virtual ~gCPsdTextMeasure() = default;
    // Characters first..last laid out as one line in the style of run.
    virtual SLineSize MeasureLine(CRichText& text, int first, int last, int run) = 0;
    // count + 1 character boundaries (x) of the count characters from first,
    // laid out within nLimit pixels.
    virtual void Positions(CRichText& text, int first, int count, int nLimit, int run, std::vector<int32_t>& x) = 0;
    // The glyph of each character in the font of run.
    virtual void Glyphs(CRichText& text, int run, const uint16_t* chars, int count, std::vector<uint16_t>& glyphs) = 0;

    static gCPsdTextMeasure* Installed() { return m_pInstalled; }
    // Installs the measurer (null removes it).
    static void Install(gCPsdTextMeasure* pMeasure) { m_pInstalled = pMeasure; }

private:
    static gCPsdTextMeasure* m_pInstalled;
};

// Reads and writes the engine data of a text layer: a text in the
// dictionary syntax of PDF whose strings are UTF-16 with a byte-order mark.
// Reading keeps what a rich text holds (characters, style runs, one
// paragraph alignment, the font set); writing fills a fixed template with
// the rich text. Numbers are read and written in the C locale. A parser is
// made fresh for each text it reads.
class gCPsdIOTextParser {
public:
    // One synthetic (faux bold or italic) font added while writing.
    struct SExtraFontID {
        int32_t nBaseFont = 0;
        int32_t fBold = 0;
        int32_t fItalic = 0;
        int32_t nSynthetic = 0;
    };

    // Reads nBytes of engine data (below 1: up to the end of the stream)
    // from the stream's position into the rich text, which is reset first.
    // kErrNone, kErrBadParam for an unbalanced ">>", kErrOutOfMemory; other
    // damage gives an incomplete text, never an error.
    int ParseTextBlock(gCStream& stream, CRichText& text, long long nBytes);

    // Writes the engine data of the rich text; kErrNone or the first write error.
    static int WriteTextToPhotoshopEngineDataBlock(gCStream& stream, CRichText text);
    // Writes the old-style type information of a 'tySh' block.
    static int WriteTextToPhotoshopV5(gCStream& stream, CRichText text);

    // Where the lines of a text start: at 0 and after every CR or LF that
    // is not the last character; and the length of line k.
    static std::vector<int> LineStarts(const CRichText& text);
    static int LineLength(const std::vector<int>& starts, size_t k, int nLength);

    // The most units a text layer may hold.
    static constexpr int kMaxTextUnits = 1 << 20;

private:
    // The next character, or -1 when the data is used up.
    int GetChar();
    // The next byte of a string, a backslash escape undone; -1 at the end.
    // fEnd is set for an unescaped ")".
    int StringByte(bool& fEnd);
    void ReadLine(std::u16string& line);
    int ParseLine(const std::u16string& line, CRichText& text);
    int PopStatus(CRichText& text);
    void SkipBlock();
    void ChangeDestination(int nID);
    void SetProperty(int nID, std::u16string value, CRichText& text);
    bool Exhausted() const { return m_nPos >= m_data.size() && !m_fPendingCR; }

    std::vector<uint8_t> m_data;
    size_t m_nPos = 0;
    // 0 8-bit, 1 UTF-16 big-endian, 2 UTF-16 little-endian.
    int m_nMode = 0;
    // A string just ended: the line ends with it.
    bool m_fPendingCR = false;
    std::vector<int32_t> m_aStatus;
    int32_t m_nStatus = 0;
    CRichText::CCharProp m_CharProp = CRichText::PlainRun();
    CRichText::CParagraphProp m_ParaProp;
    CRichText::CFontTableItem m_Font;
};
