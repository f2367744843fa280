/*
 * Turns a stretch of styled text into an RTF document and hands it to a stream as a single block.
 * The font and colour tables go out first, because the runs behind them refer to fonts by number
 * and to colours by index. The text is then walked unit by unit, and keywords are written where
 * the paragraph or run in force differs from the last one written. One text builder passes through
 * these steps and remembers whether a plain character needs a space before it.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "base/gRound.h"
#include "formats/CRTFParser.h"

namespace {

// Builds the RTF text; numbers are written in the C locale.
class CRTFOut {
public:
    void Raw(const char* s) { m_s += s; }
    void Number(int64_t v)
    {
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof(digits), v);
        m_s.append(digits, r.ptr);
    }
    void Keyword(const char* word, int64_t v)
    {
        Raw(word);
        Number(v);
        // A letter or digit right behind a control word would be read as part of it. The flag
        // makes Char put a space between them, which readers take as the end of the word and not
        // as text.
        m_fDelimiter = true;
    }
    void Keyword(const char* word)
    {
        Raw(word);
        m_fDelimiter = true;
    }
    // One UTF-16 unit of text: escaped when RTF gives it a meaning, and as
    // \uN? when it lies outside ASCII, so that no code page is involved.
    void Char(uint16_t c)
    {
        if (c == '\\' || c == '{' || c == '}') {
            m_s += '\\';
            m_s += char(c);
        } else if (c == '\n' || c == '\r') {
            // The line break ends the control word and is not text to a reader, so no space is
            // left pending.
            m_s += "\\par\r\n";
        } else if (c < 128) {
            if (m_fDelimiter)
                m_s += ' ';
            m_s += char(c);
        } else {
            m_s += "\\u";
            Number(int16_t(c));
            m_s += '?';
        }
        // An escape begins with a backslash, which ends the keyword before it, so a pending space
        // is dropped there too.
        m_fDelimiter = false;
    }
    void Delimit() { m_fDelimiter = true; }
    std::string& Text() { return m_s; }

private:
    std::string m_s;
    bool m_fDelimiter = false;
};

const char* const kFamilies[] = {"\\fnil", "\\fswiss", "\\froman", "\\fmodern", "\\fscript", "\\fdecor"};

void WriteFontTable(CRTFOut& out, CRichText& text)
{
    const int n = text.FontCount();
    if (n == 0)
        return;
    out.Raw("{\\fonttbl");
    for (int i = 0; i < n; ++i) {
        const CRichText::CFontTableItem& f = *text.GetFont(i);
        out.Keyword("{\\f", f.m_nNumber);
        // A family outside 0 to 5 falls back to \fnil instead of indexing past the array.
        out.Raw(f.m_nFamily >= 0 && f.m_nFamily <= 5 ? kFamilies[f.m_nFamily] : kFamilies[0]);
        out.Raw("\\fcharset0");
        out.Delimit();
        const gCString& name = f.m_sName;
        // A semicolon ends a font entry, so one inside a name is left out.
        for (int64_t k = 0; k < name.Length(); ++k)
            if (name.Units()[k] != ';')
                out.Char(name.Units()[k]);
        out.Raw(";}");
        if ((i + 1) % 8 == 0 && i + 1 < n)
            out.Raw("\r\n");
    }
    out.Raw("}");
}

// Opaque black first, then each run's colour once. Entries are told apart by
// all 32 bits, so runs that differ only in alpha keep their own entries.
std::vector<uint32_t> ColourList(CRichText& text)
{
    // The position in this list is the number \cf writes, so black must stay at 0, the entry the
    // colour table leaves empty.
    std::vector<uint32_t> colours{0xFF000000u};
    for (int r = 0; r < text.CharPropCount(); ++r) {
        const uint32_t c = text.CharPropAt(r).m_nColour;
        if (std::find(colours.begin(), colours.end(), c) == colours.end())
            colours.push_back(c);
    }
    return colours;
}

void WriteColourTable(CRTFOut& out, const std::vector<uint32_t>& colours)
{
    if (colours.size() < 2)
        return;
    // The lone semicolon is entry 0, the reader's default colour, which is why the loop starts at
    // 1.
    out.Raw("{\\colortbl;");
    for (size_t i = 1; i < colours.size(); ++i) {
        // The top byte is alpha, then red, green and blue: 0x80FF4000 gives
        // \red255\green64\blue0\alpha128.
        const uint32_t c = colours[i];
        out.Keyword("\\red", c >> 16 & 0xFF);
        out.Keyword("\\green", c >> 8 & 0xFF);
        out.Keyword("\\blue", c & 0xFF);
        if (c >> 24 != 0xFF)
            out.Keyword("\\alpha", c >> 24);
        out.Raw(";");
        if (i % 8 == 7 && i + 1 < colours.size())
            out.Raw("\r\n");
    }
    out.Raw("}");
}

void WriteParagraph(CRTFOut& out, const CRichText::CParagraphProp& p)
{
    // \pard returns to the default paragraph, so just the values that differ from it follow and no
    // earlier paragraph has to be compared.
    out.Keyword("\\uc1\\pard\\ltrpar");
    if (p.m_nAlignment == CRichText::eCentre)
        out.Keyword("\\qc");
    else if (p.m_nAlignment == CRichText::eRight)
        out.Keyword("\\qr");
    else if (p.m_nAlignment == CRichText::eJustified)
        out.Keyword("\\qj");
    if (p.m_nLeftIndent)
        out.Keyword("\\li", p.m_nLeftIndent);
    if (p.m_nRightIndent)
        out.Keyword("\\ri", p.m_nRightIndent);
    if (p.m_nFirstIndent)
        out.Keyword("\\fi", p.m_nFirstIndent);
}

// \fs counts half points, so 10.5 points become \fs21.
int64_t HalfPoints(float size) { return RoundHalfAway(double(size) * 2.0); }

void WriteRunChange(CRTFOut& out, const CRichText::CCharProp& run, const CRichText::CCharProp& last,
                    const std::vector<uint32_t>& colours)
{
    // \plain drops the character formatting at once, so nothing has to be switched off property by
    // property.
    if (run == CRichText::PlainRun()) {
        out.Keyword("\\plain");
        return;
    }
    if (run.m_nFont != last.m_nFont)
        out.Keyword("\\f", run.m_nFont);
    if (run.m_rSize != last.m_rSize)
        out.Keyword("\\fs", HalfPoints(run.m_rSize));
    if (run.m_fBold != last.m_fBold)
        out.Keyword(run.m_fBold ? "\\b" : "\\b0");
    if (run.m_fItalic != last.m_fItalic)
        out.Keyword(run.m_fItalic ? "\\i" : "\\i0");
    if (run.m_fUnderline != last.m_fUnderline)
        out.Keyword(run.m_fUnderline ? "\\ul" : "\\ul0");
    static const char* const kCustom[] = {"\\chcusta", "\\chcustb", "\\chcustc", "\\chcustd"};
    for (int k = 0; k < 4; ++k)
        if (run.m_aCustom[k] != last.m_aCustom[k])
            out.Keyword(kCustom[k], run.m_aCustom[k]);
    if (run.m_nColour != last.m_nColour) {
        // With the list black, red, a run turning red writes \cf1, and a bold run turning black
        // again writes \cf0.
        const auto it = std::find(colours.begin(), colours.end(), run.m_nColour);
        if (it != colours.end())
            out.Keyword("\\cf", it - colours.begin());
    }
}

} // namespace

int CRTFParser::WriteRTF(gCStream& stream, CRichText& text, int first, int last)
{
    const int length = text.Length();
    // The inner maximum keeps the clamp bounds in order for an empty text. With five units, 2..99
    // becomes 2..4, and a first of 7 writes nothing.
    last = std::clamp(last, 0, std::max(0, length - 1));
    if (length == 0 || last < first)
        return kErrNone;
    first = std::max(first, 0);
    CRTFOut out;
    out.Raw("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\deflangfe1033");
    WriteFontTable(out, text);
    const std::vector<uint32_t> colours = ColourList(text);
    WriteColourTable(out, colours);
    out.Raw("\r\n{\\*\\generator CRVTrevik 1.0.0.0000;}");
    out.Keyword("\\viewkind0\\uc1\\pard\\nowidctlpar");

    CRichText::CParagraphProp lastPara;
    CRichText::CCharProp lastRun = CRichText::PlainRun();
    // The lookups return -1 where no entry is in force, so -2 makes the first character count as a
    // change. The starting paragraph and run match the \pard state just written.
    int para = -2, run = -2;
    const uint16_t* units = text.Text().Units();
    for (int p = first; p <= last; ++p) {
        const int nowPara = text.GetParaPropIndexForChar(p);
        if (nowPara != para) {
            para = nowPara;
            if (para >= 0 && text.ParaPropAt(para) != lastPara) {
                lastPara = text.ParaPropAt(para);
                WriteParagraph(out, lastPara);
            }
        }
        const int nowRun = text.GetCharPropIndexForChar(p);
        if (nowRun != run) {
            run = nowRun;
            // A new index alone is no reason to write: neighbouring runs may have equal
            // properties.
            if (run >= 0 && text.CharPropAt(run) != lastRun) {
                WriteRunChange(out, text.CharPropAt(run), lastRun, colours);
                lastRun = text.CharPropAt(run);
            }
        }
        out.Char(units[p]);
    }
    out.Raw("}\r\n");
    // The terminating zero is counted in the block size, in the wide form as a 16-bit zero.
    out.Text().push_back('\0');
    if (!m_fWideOutput)
        return stream.WriteBlock(out.Text().data(), int64_t(out.Text().size()));
    std::u16string wide(out.Text().size(), u'\0');
    // The text is pure ASCII by now, so widening each byte gives valid UTF-16.
    std::transform(out.Text().begin(), out.Text().end(), wide.begin(), [](char c) { return char16_t(uint8_t(c)); });
    return stream.WriteBlock(wide.data(), int64_t(wide.size() * sizeof(char16_t)));
}
