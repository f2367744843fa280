/*
 * Turns RTF into the text, character runs, paragraph properties and font table of a CRichText. The
 * read functions load the input as 16-bit units, and Parse walks them once: braces save and
 * restore m_State, a backslash leads through ParseRTFKeyword to the keyword table, and other
 * characters go to ParseChar, which sends them to the text, a font name or the colour table.
 * Keywords only alter m_State and mark it as changed; OutputChar writes the property when a
 * character or a paragraph end needs it. Colours and code pages lie outside m_State, so they
 * outlive the group that set them.
 */
#include "formats/CRTFParser.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/ErrorCodes.h"
#include "base/HexDigit.h"
#include "base/gCStream.h"
#include "base/gCString.h"
#include "platform/PlatformCodePages.h"

namespace {

// Property and special actions of the keyword table.
enum EAction : int {
    // The order matters in two places: ApplyPropChange tests the range aLeftIndent to aAlign for
    // paragraph properties, and ParseSpecialProperty subtracts aCustom0 to get an array index from
    // 0 to 3.
    aBold, aUnderline, aItalic, aSkipCount, aLeftIndent, aRightIndent, aFirstIndent, aAlign,
    aRed, aGreen, aBlue, aAlpha,
    aCustom0, aCustom1, aCustom2, aCustom3, aFont, aFontSize, aFamily, aCharSet, aPlain, aColour,
    aUnicode, aPard, aBin, aHex, aSkipDest, aAnsiCodePage,
    aFontTable, aColourTable, aSkipped
};

// One keyword. The default stands in for a missing parameter, or replaces a given one when
// m_fForced is set. m_nIndex is the character itself for kChar and an EAction value for the
// property, special and destination kinds.
struct SKeyword {
    const char* m_pName;
    int32_t m_nDefault;
    bool m_fForced;
    CRTFParser::EKind m_eKind;
    int m_nIndex;
};

using K = CRTFParser;

// Names are compared whole and with case, so "f" and "fs" cannot be confused whatever their order.
// Control symbols such as \* and \' are listed as one-character names.
const SKeyword kKeywords[] = {
    {"b", 1, false, K::kProp, aBold},
    {"ul", 1, false, K::kProp, aUnderline},
    {"ulnone", 0, true, K::kProp, aUnderline},
    {"i", 1, false, K::kProp, aItalic},
    {"chcusta", 0, false, K::kSpecial, aCustom0},
    {"chcustb", 0, false, K::kSpecial, aCustom1},
    {"chcustc", 0, false, K::kSpecial, aCustom2},
    {"chcustd", 0, false, K::kSpecial, aCustom3},
    {"f", 0, false, K::kSpecial, aFont},
    {"fs", 24, false, K::kSpecial, aFontSize},
    {"fcharset", 0, false, K::kSpecial, aCharSet},
    {"fnil", 0, true, K::kSpecial, aFamily},
    {"fswiss", 1, true, K::kSpecial, aFamily},
    {"froman", 2, true, K::kSpecial, aFamily},
    {"fmodern", 3, true, K::kSpecial, aFamily},
    {"fscript", 4, true, K::kSpecial, aFamily},
    {"fdecor", 5, true, K::kSpecial, aFamily},
    {"plain", 0, false, K::kSpecial, aPlain},
    {"pard", 0, false, K::kSpecial, aPard},
    {"cf", 0, false, K::kSpecial, aColour},
    {"uc", 1, false, K::kProp, aSkipCount},
    {"u", 63, false, K::kSpecial, aUnicode},
    {"li", 0, false, K::kProp, aLeftIndent},
    {"ri", 0, false, K::kProp, aRightIndent},
    {"fi", 0, false, K::kProp, aFirstIndent},
    {"ql", 0, true, K::kProp, aAlign},
    {"qc", 1, true, K::kProp, aAlign},
    {"qr", 2, true, K::kProp, aAlign},
    {"qj", 3, true, K::kProp, aAlign},
    // Section and document properties: read and kept nowhere.
    {"cols", 1, false, K::kIgnore, 0}, {"sbknone", 0, true, K::kIgnore, 0}, {"sbkcol", 1, true, K::kIgnore, 0},
    {"sbkeven", 2, true, K::kIgnore, 0}, {"sbkodd", 3, true, K::kIgnore, 0}, {"sbkpage", 4, true, K::kIgnore, 0},
    {"pgnx", 0, false, K::kIgnore, 0}, {"pgny", 0, false, K::kIgnore, 0}, {"pgndec", 0, true, K::kIgnore, 0},
    {"pgnucrm", 1, true, K::kIgnore, 0}, {"pgnlcrm", 2, true, K::kIgnore, 0}, {"pgnucltr", 3, true, K::kIgnore, 0},
    {"pgnlcltr", 4, true, K::kIgnore, 0}, {"paperw", 12240, false, K::kIgnore, 0},
    {"paperh", 15480, false, K::kIgnore, 0}, {"margl", 1800, false, K::kIgnore, 0},
    {"margr", 1800, false, K::kIgnore, 0}, {"margt", 1440, false, K::kIgnore, 0},
    {"margb", 1440, false, K::kIgnore, 0}, {"pgnstart", 1, true, K::kIgnore, 0},
    {"facingp", 1, true, K::kIgnore, 0}, {"landscape", 1, true, K::kIgnore, 0},
    {"red", 0, false, K::kProp, aRed},
    {"green", 0, false, K::kProp, aGreen},
    {"blue", 0, false, K::kProp, aBlue},
    // Our own: the alpha of a colour-table entry, which plain RTF lacks;
    // other readers skip a word they do not know.
    {"alpha", 255, false, K::kProp, aAlpha},
    {"par", 0, false, K::kChar, 10},
    {"\n", 0, false, K::kChar, 10},
    {"\r", 0, false, K::kChar, 10},
    {"tab", 0, false, K::kChar, 9},
    {"ldblquote", 0, false, K::kChar, '"'},
    {"rdblquote", 0, false, K::kChar, '"'},
    {"bin", 0, false, K::kSpecial, aBin},
    {"*", 0, false, K::kSpecial, aSkipDest},
    {"'", 0, false, K::kSpecial, aHex},
    {"ansicpg", 1252, false, K::kSpecial, aAnsiCodePage},
    {"fonttbl", 0, false, K::kDest, aFontTable},
    {"colortbl", 0, false, K::kDest, aColourTable},
    {"author", 0, false, K::kDest, aSkipped}, {"buptim", 0, false, K::kDest, aSkipped},
    {"comment", 0, false, K::kDest, aSkipped}, {"creatim", 0, false, K::kDest, aSkipped},
    {"doccomm", 0, false, K::kDest, aSkipped}, {"footer", 0, false, K::kDest, aSkipped},
    {"footerf", 0, false, K::kDest, aSkipped}, {"footerl", 0, false, K::kDest, aSkipped},
    {"footerr", 0, false, K::kDest, aSkipped}, {"footnote", 0, false, K::kDest, aSkipped},
    {"ftncn", 0, false, K::kDest, aSkipped}, {"ftnsep", 0, false, K::kDest, aSkipped},
    {"ftnsepc", 0, false, K::kDest, aSkipped}, {"header", 0, false, K::kDest, aSkipped},
    {"headerf", 0, false, K::kDest, aSkipped}, {"headerl", 0, false, K::kDest, aSkipped},
    {"headerr", 0, false, K::kDest, aSkipped}, {"info", 0, false, K::kDest, aSkipped},
    {"keywords", 0, false, K::kDest, aSkipped}, {"operator", 0, false, K::kDest, aSkipped},
    {"pict", 0, false, K::kDest, aSkipped}, {"printim", 0, false, K::kDest, aSkipped},
    {"private1", 0, false, K::kDest, aSkipped}, {"revtim", 0, false, K::kDest, aSkipped},
    {"rxe", 0, false, K::kDest, aSkipped}, {"stylesheet", 0, false, K::kDest, aSkipped},
    {"subject", 0, false, K::kDest, aSkipped}, {"tc", 0, false, K::kDest, aSkipped},
    {"title", 0, false, K::kDest, aSkipped}, {"txe", 0, false, K::kDest, aSkipped},
    {"xe", 0, false, K::kDest, aSkipped},
    {"{", 0, false, K::kChar, '{'},
    {"}", 0, false, K::kChar, '}'},
    {"\\", 0, false, K::kChar, '\\'},
};

// RTF character set -> Windows code page; 0 stands for the document's own
// code page (the ANSI and default sets).
struct SCharSet {
    int32_t m_nCharSet;
    int32_t m_nCodePage;
};
// A set that is not listed also falls back to the document's code page.
const SCharSet kCharSets[] = {
    {0, 0}, {1, 0}, {2, 1252}, {77, 10000}, {128, 932}, {129, 949}, {130, 1361}, {134, 936}, {136, 950},
    {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},
    {238, 1250}, {255, 10000},
};

// Deeper nesting than this is no text anybody wrote; it is refused as damaged.
constexpr int32_t kMaxDepth = 1 << 14;
// ParseRTFKeyword keeps at most one letter more than this. That is still longer than every name in
// the table, so a word that was cut short cannot match by accident.
constexpr size_t kMaxKeyword = 31;

// Plain ASCII ranges, since the units go up to 65535 and keywords consist of ASCII letters only.
bool IsLetter(uint16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(uint16_t c) { return c >= '0' && c <= '9'; }


} // namespace

// Marks the character format as changed so that the first character opens a run even when no
// keyword came before it.
CRTFParser::CRTFParser() { m_State.m_fCharChanged = 1; }

// --- Reading

int CRTFParser::ReadRTF(gCStream& stream, CRichText& text, int64_t length)
{
    const int64_t start = stream.GetFilePos();
    const int64_t available = std::max<int64_t>(0, stream.Length() - start);
    // A length beyond the end is cut to what the stream holds, and a position past the end counts
    // as empty input, which Parse accepts.
    const int64_t bytes = length < 1 ? available : std::min(length, available);
    std::vector<uint8_t> raw(static_cast<size_t>(bytes));
    if (bytes > 0) {
        const int err = stream.ReadBlock(raw.data(), bytes);
        if (err != kErrNone)
            return err;
    }
    if (stream.TextAsAscii()) {
        m_aInput.assign(raw.begin(), raw.end());
    } else {
        // Wide text is taken as little-endian pairs: 7B 00 becomes 0x007B, an opening brace. An
        // odd last byte is dropped.
        m_aInput.resize(raw.size() / 2);
        for (size_t i = 0; i < m_aInput.size(); ++i)
            m_aInput[i] = uint16_t(raw[2 * i] | raw[2 * i + 1] << 8);
    }
    return Parse(text);
}

int CRTFParser::ReadRTF(const gCString& source, CRichText& text)
{
    m_aInput.assign(source.Units(), source.Units() + source.Length());
    return Parse(text);
}

int CRTFParser::InsertRTF(gCStream& stream, CRichText& text, int64_t length, int position)
{
    if (position == -1)
        return ReadRTF(stream, text, length);
    // A model of its own is needed because Parse resets the one it fills; the target changes only
    // in Merge, after a successful read.
    CRichText read;
    const int err = ReadRTF(stream, read, length);
    return err != kErrNone ? err : text.Merge(read, position);
}

int CRTFParser::InsertRTF(const gCString& source, CRichText& text, int position)
{
    if (position == -1)
        return ReadRTF(source, text);
    CRichText read;
    const int err = ReadRTF(source, read);
    return err != kErrNone ? err : text.Merge(read, position);
}

int CRTFParser::Parse(CRichText& text)
{
    // Only the model, the read position and the paragraph start are set up here. The group state,
    // colour table and code pages keep their values, which is why a parser serves a single read.
    m_pText = &text;
    text.Reset();
    m_nLastParaStart = 0;
    m_nRead = 0;
    while (!AtEnd()) {
        const uint16_t c = NextChar();
        // Tested before the syntax characters, because braces and backslashes inside binary data
        // are plain data. ParseChar counts the units down and returns to normal input.
        if (m_State.m_nInput == kInputBinary) {
            ParseChar(c);
            continue;
        }
        int err = kErrNone;
        // Bare line breaks only lay out the RTF source; a break in the text comes from \par or
        // from an escaped line break.
        if (c == '\r' || c == '\n')
            continue;
        if (c == '\\') {
            err = ParseRTFKeyword();
        } else if (c == '{') {
            err = PushRTFState();
        } else if (c == '}') {
            err = PopRTFState();
            // The end of the outermost group ends the document; what follows is not read.
            if (err == kErrNone && m_nDepth == 0)
                break;
        } else if (m_State.m_nInput == kInputHex) {
            const int v = HexDigitValue(c);
            if (v < 0)
                return kErrInvalidFile;
            // The high digit comes first: \'e9 gives 0x0E, then 0xE9, and the finished byte goes
            // through the code page in ParseByte.
            m_nHexValue = uint8_t(m_nHexValue << 4 | v);
            if (++m_nHexNibbles == 2) {
                m_State.m_nInput = kInputNormal;
                ParseByte(m_nHexValue);
            }
        } else {
            ParseChar(c);
        }
        if (err != kErrNone)
            return kErrInvalidFile;
    }
    // The input ended inside a group. This returns before the default properties and the final
    // flush below, so the model holds just what was read.
    if (m_nDepth > 0) {
        m_aSaved.clear();
        m_nDepth = 0;
        return kErrBufferOverrun;
    }
    // Text without any recorded formatting still gets one default property of each kind.
    if (text.CharPropCount() == 0)
        text.AddCharacterProperty(CRichText::PlainRun(), 0);
    if (text.ParaPropCount() == 0)
        text.AddParagraphProperty(CRichText::CParagraphProp(), 0);
    // A 0 adds no character; it only writes out character and paragraph changes that are still
    // pending.
    OutputChar(0);
    text.OptimizeFontTable();
    return kErrNone;
}

int CRTFParser::ParseRTFKeyword()
{
    if (AtEnd())
        return kErrInvalidFile;
    uint16_t c = NextChar();
    if (!IsLetter(c)) {
        // A unit outside ASCII becomes 0x7F, which matches no table entry, instead of being cut to
        // some other symbol.
        const char symbol[2] = {char(c < 128 ? c : 0x7F), 0};
        return TranslateKeyword(symbol, 0, false);
    }
    std::string keyword;
    while (IsLetter(c)) {
        // A longer word is no keyword of the table; its letters are still read.
        if (keyword.size() <= kMaxKeyword)
            keyword.push_back(char(c));
        // Input that stops inside a keyword is damage: a complete document has at least its
        // closing brace after it.
        if (AtEnd())
            return kErrInvalidFile;
        c = NextChar();
    }
    bool negative = false, hasParam = false;
    int64_t param = 0;
    if (c == '-') {
        negative = true;
        if (AtEnd())
            return kErrInvalidFile;
        c = NextChar();
    }
    while (IsDigit(c)) {
        hasParam = true;
        // Long digit runs saturate instead of overflowing.
        if (param < std::numeric_limits<int64_t>::max() / 10)
            param = param * 10 + (c - '0');
        else
            param = std::numeric_limits<int64_t>::max();
        if (AtEnd())
            return kErrInvalidFile;
        c = NextChar();
    }
    if (negative)
        param = -param;
    // A single space after a keyword is its delimiter and is swallowed. Any other character is put
    // back: in \b0{ the brace is read again as the start of a group.
    if (c != ' ')
        --m_nRead;
    return TranslateKeyword(keyword, param, hasParam);
}

int CRTFParser::TranslateKeyword(const std::string& keyword, int64_t param, bool hasParam)
{
    const SKeyword* found = nullptr;
    for (const SKeyword& k : kKeywords) {
        if (keyword == k.m_pName) {
            found = &k;
            break;
        }
    }
    if (!found) {
        // After \* an unknown word discards the rest of its group, and the closing brace brings
        // the old destination back. Without \* only the word itself is dropped and the text after
        // it is kept.
        if (m_fSkipUnknown)
            m_State.m_nDest = kDestSkip;
        m_fSkipUnknown = 0;
        return kErrNone;
    }
    m_fSkipUnknown = 0;
    const int64_t value = (!hasParam || found->m_fForced) ? found->m_nDefault : param;
    // Groups nested in a skipped one start with a copy of its state, so they are skipped as well;
    // a destination word inside them must not switch output back on.
    const bool skipping = m_State.m_nDest == kDestSkip;
    switch (found->m_eKind) {
    case kChar:
        ParseChar(uint16_t(found->m_nIndex));
        break;
    case kDest:
        if (!skipping)
            m_State.m_nDest = found->m_nIndex == aFontTable     ? kDestFontTable
                              : found->m_nIndex == aColourTable ? kDestColourTable
                                                                : kDestSkip;
        break;
    case kProp:
        if (!skipping)
            ApplyPropChange(found->m_nIndex, value);
        break;
    case kSpecial:
        // Honoured even in skipped groups, since the raw data must be stepped over by count and
        // may contain braces. The raw parameter is used, so \bin without a number or with 0
        // changes nothing.
        if (found->m_nIndex == aBin) {
            if (param > 0) {
                m_nBinaryCount = param;
                m_State.m_nInput = kInputBinary;
            }
        } else if (found->m_nIndex == aUnicode) {
            // The character goes where the destination sends it; the fallback after it is dropped.
            ParseChar(uint16_t(value & 0xFFFF));
            SkipFallbackChars();
        } else if (!skipping) {
            ParseSpecialProperty(found->m_nIndex, value);
        }
        break;
    case kIgnore:
        break;
    }
    return kErrNone;
}

void CRTFParser::ApplyPropChange(int index, int64_t value)
{
    CRichText::CCharProp& ch = m_State.m_Char;
    CRichText::CParagraphProp& para = m_State.m_Para;
    const auto v32 = int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    switch (index) {
    case aBold: ch.m_fBold = uint8_t(value); break;
    case aUnderline: ch.m_fUnderline = uint8_t(value); break;
    case aItalic: ch.m_fItalic = uint8_t(value); break;
    case aSkipCount: m_State.m_nSkipCount = uint8_t(value); break;
    case aLeftIndent: para.m_nLeftIndent = v32; break;
    case aRightIndent: para.m_nRightIndent = v32; break;
    case aFirstIndent: para.m_nFirstIndent = v32; break;
    case aAlign: para.m_nAlignment = v32; break;
    // The colour parts return early: they describe a table entry under construction and must not
    // open a new run in the text.
    case aRed: m_nColour[0] = v32; return;
    case aGreen: m_nColour[1] = v32; return;
    case aBlue: m_nColour[2] = v32; return;
    case aAlpha: m_nColour[3] = v32; return;
    }
    if (index >= aLeftIndent && index <= aAlign)
        m_State.m_fParaChanged = 1;
    else
        m_State.m_fCharChanged = 1;
}

void CRTFParser::ParseSpecialProperty(int index, int64_t value)
{
    CRichText::CCharProp& ch = m_State.m_Char;
    CRichText::CFontTableItem& entry = m_State.m_FontEntry;
    const auto v32 = int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    switch (index) {
    case aCustom0: case aCustom1: case aCustom2: case aCustom3:
        ch.m_aCustom[index - aCustom0] = uint8_t(value & 0xFF);
        break;
    case aFont:
        // Inside the font table \f starts a new entry whose name is collected up to the semicolon;
        // elsewhere it selects the font of the text that follows.
        if (m_State.m_nDest == kDestFontTable || m_State.m_nDest == kDestFontEntry) {
            m_State.m_nDest = kDestFontEntry;
            entry.m_nNumber = v32;
            entry.m_sName.Destroy();
            return;
        }
        ch.m_nFont = v32;
        break;
    case aFontSize:
        // The parameter counts half points: 24 gives a size of 12.
        ch.m_rSize = float(v32) * 0.5f;
        break;
    case aFamily:
        entry.m_nFamily = v32;
        return;
    case aCharSet: {
        entry.m_nCharSet = v32;
        // Starts from the document's code page and is replaced by a table match: set 128 selects
        // 932. A lead byte still waiting belongs to the previous code page, so it is dropped.
        m_nCodePage = m_nDocCodePage;
        for (const SCharSet& cs : kCharSets)
            if (cs.m_nCharSet == v32)
                m_nCodePage = cs.m_nCodePage ? cs.m_nCodePage : m_nDocCodePage;
        m_aMultiByte.clear();
        return;
    }
    case aPlain: {
        // The start is kept while everything else in the run goes back to plain; the fallback
        // count also returns to 1.
        const int32_t start = ch.m_nStart;
        ch = CRichText::PlainRun(start);
        m_State.m_nSkipCount = 1;
        break;
    }
    case aColour:
        // An index outside the colour table leaves the current colour as it is.
        if (value >= 0 && value < int64_t(m_aColours.size()))
            ch.m_nColour = m_aColours[size_t(value)];
        break;
    case aPard: {
        CRichText::CParagraphProp& para = m_State.m_Para;
        para.m_nLeftIndent = para.m_nRightIndent = para.m_nFirstIndent = para.m_nAlignment = 0;
        m_State.m_fParaChanged = 1;
        return;
    }
    case aHex:
        m_State.m_nInput = kInputHex;
        m_nHexNibbles = 0;
        m_nHexValue = 0;
        return;
    case aSkipDest:
        // Takes effect on the next keyword: TranslateKeyword clears the flag for any word, known
        // or not.
        m_fSkipUnknown = 1;
        return;
    case aAnsiCodePage:
        m_nDocCodePage = m_nCodePage = v32;
        m_aMultiByte.clear();
        return;
    }
    m_State.m_fCharChanged = 1;
}

void CRTFParser::SkipFallbackChars()
{
    // Each fallback character is one input character, one escaped byte or
    // one keyword; a brace ends the fallback early.
    for (int n = m_State.m_nSkipCount; n > 0 && !AtEnd();) {
        const uint16_t c = m_aInput[m_nRead];
        if (c == '{' || c == '}')
            return;
        ++m_nRead;
        if (c == '\r' || c == '\n')
            continue;
        --n;
        if (c != '\\' || AtEnd())
            continue;
        const uint16_t next = NextChar();
        if (next == '\'')
            m_nRead = std::min(m_aInput.size(), m_nRead + 2);
        else if (IsLetter(next)) {
            while (!AtEnd() && IsLetter(m_aInput[m_nRead]))
                ++m_nRead;
            if (!AtEnd() && m_aInput[m_nRead] == '-')
                ++m_nRead;
            while (!AtEnd() && IsDigit(m_aInput[m_nRead]))
                ++m_nRead;
            if (!AtEnd() && m_aInput[m_nRead] == ' ')
                ++m_nRead;
        }
    }
}

void CRTFParser::ParseByte(uint8_t b)
{
    // A byte above 127 of a two-byte code page waits for its trail byte.
    if (m_aMultiByte.empty() && b > 127 && platform::IsDoubleByteCodePage(m_nCodePage)) {
        // With code page 932, \'82 waits here and \'a0 completes the pair, which is decoded as one
        // character, U+3042.
        m_aMultiByte.push_back(b);
        return;
    }
    m_aMultiByte.push_back(b);
    std::vector<uint16_t> units;
    platform::DecodeCodePage(m_nCodePage, m_aMultiByte.data(), m_aMultiByte.size(), units);
    // Has to be empty before the loop: ParseChar would otherwise take the decoded units for trail
    // bytes and come back here.
    m_aMultiByte.clear();
    for (uint16_t u : units)
        ParseChar(u);
}

void CRTFParser::ParseChar(uint16_t c)
{
    // Counts down before routing the character: \bin3 goes to 2, 1, 0, and the third unit is the
    // last one read as binary.
    if (m_State.m_nInput == kInputBinary && --m_nBinaryCount <= 0)
        m_State.m_nInput = kInputNormal;
    // A plain character after a waiting lead byte is its trail byte.
    if (!m_aMultiByte.empty()) {
        // A trail byte may be an ordinary letter, as in \'83A. A unit of 256 or more cannot be
        // one, so the waiting lead byte is dropped and the unit is handled by itself.
        if (c < 256) {
            ParseByte(uint8_t(c));
            return;
        }
        m_aMultiByte.clear();
    }
    switch (m_State.m_nDest) {
    case kDestText:
        OutputChar(c);
        break;
    case kDestFontEntry:
        if (c == ';') {
            // The semicolon ends the entry. Name and number are cleared for the next one; family
            // and character set stay until a keyword changes them.
            m_pText->AddFontTableEntry(m_State.m_FontEntry);
            m_State.m_FontEntry.m_sName.Destroy();
            m_State.m_FontEntry.m_nNumber = 0;
        } else {
            m_State.m_FontEntry.m_sName.Insert(c, m_State.m_FontEntry.m_sName.Length());
        }
        break;
    case kDestColourTable:
        // Only the semicolon counts here, because the colour values arrive as keywords.
        if (c == ';')
            FinishColour();
        break;
    default:
        break;
    }
}

void CRTFParser::FinishColour()
{
    // Packs alpha, red, green and blue from the top byte down, each cut to 8 bits. The table
    // {\colortbl;\red255;} gives 0xFF000000 and then 0xFFFF0000, so \cf1 selects red.
    const uint32_t alpha = uint32_t(m_nColour[3]) & 0xFF;
    m_aColours.push_back(alpha << 24 | (uint32_t(m_nColour[0]) & 0xFF) << 16 | (uint32_t(m_nColour[1]) & 0xFF) << 8 |
                         (uint32_t(m_nColour[2]) & 0xFF));
    // Back to opaque black, so an entry that names only some parts does not inherit the others
    // from the one before.
    m_nColour[0] = m_nColour[1] = m_nColour[2] = 0;
    m_nColour[3] = 255;
}

void CRTFParser::OutputChar(uint16_t c)
{
    CRichText& text = *m_pText;
    // Waiting for a character lets several keywords in a row, such as \b\i, share one run that
    // begins at this character.
    if (m_State.m_fCharChanged) {
        m_State.m_Char.m_nStart = text.Length();
        text.AddCharacterProperty(m_State.m_Char, 1);
        m_State.m_fCharChanged = 0;
    }
    // A paragraph keyword may come anywhere in its paragraph, so the property is written at the
    // paragraph's end and dated back to its start.
    if (m_State.m_fParaChanged && (c == '\n' || c == 0)) {
        m_State.m_Para.m_nStart = m_nLastParaStart;
        text.AddParagraphProperty(m_State.m_Para, 1);
        m_State.m_fParaChanged = 0;
    }
    if (c == 0)
        return;
    // Taken before the break is added: after "ab" and a break the value is 2, the index of the
    // break itself.
    if (c == '\n')
        m_nLastParaStart = text.Length();
    text.AddCharacter(c);
}

int CRTFParser::PushRTFState()
{
    if (m_nDepth >= kMaxDepth)
        return kErrInvalidFile;
    // The new group inherits the whole state, including changes not yet written; only the input
    // mode starts afresh.
    m_aSaved.push_back(m_State);
    m_State.m_nInput = kInputNormal;
    ++m_nDepth;
    return kErrNone;
}

int CRTFParser::PopRTFState()
{
    // A closing brace without an opening one is damage.
    if (m_aSaved.empty() || m_nDepth == 0)
        return kErrInvalidFile;
    // The paragraph may go on after the group, but its settings are about to be replaced, so they
    // are recorded now.
    if (m_State.m_fParaChanged) {
        m_State.m_Para.m_nStart = m_nLastParaStart;
        m_pText->AddParagraphProperty(m_State.m_Para, 1);
    }
    m_State = m_aSaved.back();
    m_aSaved.pop_back();
    // The inner group began with a copy of this flag, so a change pending outside was already
    // written, there or just above; keeping the flag would record it twice.
    m_State.m_fParaChanged = 0;
    // The restored format can differ from the one just used, so the next character must open a new
    // run.
    m_State.m_fCharChanged = 1;
    --m_nDepth;
    return kErrNone;
}
