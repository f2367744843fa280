/*
 * Turns the engine data of a text layer into a rich text. ParseTextBlock loads the bytes, ReadLine
 * cuts them into pieces (a "<<", a ">>", or a key with its value) and ParseLine acts on each
 * piece. A key that names a dictionary sets m_nStatus, "<<" pushes that status and ">>" pops it;
 * the status decides what a property such as /Name or /Values means. Properties gather in
 * m_CharProp, m_ParaProp and m_Font until PopStatus hands them to the rich text. The characters
 * must come before the style runs, since setting them resets the text.
 */
#include "formats/gCPsdIOTextParser.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <new>
#include <string_view>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"

// Null until Install is called, and the writer then uses its own zero measurer. Only the pointer
// is kept, so an installed measurer has to outlive its use.
gCPsdTextMeasure* gCPsdTextMeasure::m_pInstalled = nullptr;

namespace {

// The dictionary being read, held in m_nStatus. eSkipped never gets there: ChangeDestination reads
// past such a block at once.
enum EDest {
    eOutside = 0,
    eEngine = 1,
    eStyleRun = 2,
    eRunArray = 3,
    eStyleRunArray = 4,
    eParagraphRun = 5,
    eParagraphRunArray = 6,
    eStyleSheetData = 7,
    eFontSet = 8,
    eFont = 9,
    eFillColour = 10,
    eSkipped = 11
};

// SetProperty adds these to a status times 100, so the values must stay below 100.
enum EProperty { eText, eFontID, eFontSize, eFauxBold, eFauxItalic, eUnderline, eValues, eRunLengths, eName,
                 eScript, eFontType, eJustification };

// nID is an EDest when fDestination is set and an EProperty otherwise.
struct SSymbol {
    std::u16string_view keyword;
    bool fDestination;
    int nID;
};

// ParseLine matches whole keywords, so "/Font" does not catch "/FontSize" and the order of the
// entries is free. /Rendered is skipped because its strikes have a /FillColor with /Values of
// their own, which would otherwise be taken for the colour of a run.
constexpr SSymbol kSymbols[] = {
    {u"/EngineDict", true, eEngine},
    {u"/ResourceDict", true, eEngine},
    {u"/DocumentResources", true, eSkipped},
    {u"/Text", false, eText},
    {u"/ParagraphRun", true, eParagraphRun},
    {u"/StyleRun", true, eStyleRun},
    {u"/RunArray", true, eRunArray},
    {u"/StyleSheetData", true, eStyleSheetData},
    {u"/Font", false, eFontID},
    {u"/FontSize", false, eFontSize},
    {u"/FauxBold", false, eFauxBold},
    {u"/FauxItalic", false, eFauxItalic},
    {u"/Underline", false, eUnderline},
    {u"/FillColor", true, eFillColour},
    {u"/Values", false, eValues},
    {u"/RunLengthArray", false, eRunLengths},
    {u"/FontSet", true, eFontSet},
    {u"/Name", false, eName},
    {u"/Script", false, eScript},
    {u"/FontType", false, eFontType},
    {u"/Justification", false, eJustification},
    {u"/GridInfo", true, eSkipped},
    {u"/Rendered", true, eSkipped},
    {u"/StrokeColor", true, eSkipped},
};

constexpr std::u16string_view kSpaces = u"\t \n\r";

void Trim(std::u16string& s, std::u16string_view set)
{
    const size_t a = s.find_first_not_of(set);
    if (a == std::u16string::npos) {
        s.clear();
        return;
    }
    s = s.substr(a, s.find_last_not_of(set) - a + 1);
}

// The value between a surrounding "(" and ")".
void Unparenthesise(std::u16string& s)
{
    // Takes off one parenthesis at each end and no more, so a text that itself ends in ")" keeps
    // it: "(a))" becomes "a)".
    Trim(s, kSpaces);
    if (!s.empty() && s.front() == u'(')
        s.erase(0, 1);
    if (!s.empty() && s.back() == u')')
        s.pop_back();
}

// The 8-bit form of a value made of ASCII characters (numbers, true/false).
std::string Narrow(std::u16string_view s)
{
    std::string out;
    // A character beyond ASCII becomes "?", so it stops a number instead of passing for a digit.
    for (char16_t c : s)
        out.push_back(c < 0x80 ? char(c) : '?');
    return out;
}

template <class T>
bool ParseNumber(std::string_view s, T& v)
{
    // from_chars ignores the locale, leaves v unchanged on failure and accepts trailing
    // characters: "12.0" read as an int gives 12.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc();
}

// The parts of a list "[ a b c ]" split at spaces.
std::vector<std::string> ListParts(std::u16string value)
{
    Trim(value, u" []");
    std::vector<std::string> parts;
    const std::string text = Narrow(value);
    size_t i = 0;
    while (i < text.size()) {
        // At the last part find gives npos, which min turns into the end of the text. Doubled
        // spaces give j == i and add no part.
        const size_t j = std::min(text.find(' ', i), text.size());
        if (j > i)
            parts.push_back(text.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

// A colour part of 0..1 as a byte, half away from zero, kept within 0..255.
uint32_t ColourByte(const std::string& part)
{
    double v = 0;
    // from_chars accepts "nan", which the comparison with itself catches. The clamp comes before
    // the cast, as converting a value out of range is undefined: 0.5 gives 128, and 1.0 gives
    // 255.5 and so 255.
    if (!ParseNumber(part, v) || !(v == v))
        return 0;
    return uint32_t(std::clamp(v * 255.0 + 0.5, 0.0, 255.0));
}

bool StartsWithPair(const std::u16string& line, char16_t c)
{
    return line.size() >= 2 && line[0] == c && line[1] == c;
}

} // namespace

int gCPsdIOTextParser::StringByte(bool& fEnd)
{
    fEnd = false;
    if (m_nPos >= m_data.size())
        return -1;
    const uint8_t b = m_data[m_nPos++];
    // The byte after a backslash is taken as it stands and cannot end the string. A backslash that
    // is the last byte of the data is returned itself.
    if (b == 0x5C && m_nPos < m_data.size())
        return m_data[m_nPos++];
    fEnd = b == 0x29;
    return b;
}

int gCPsdIOTextParser::GetChar()
{
    if (m_nMode == 0) {
        if (m_fPendingCR) {
            m_fPendingCR = false;
            return 13;
        }
        if (m_nPos >= m_data.size())
            return -1;
        const uint8_t b = m_data[m_nPos++];
        if (b < 0xFE)
            return b;
        if (m_nPos >= m_data.size())
            return 0;
        const uint8_t b2 = m_data[m_nPos++];
        // A byte-order mark switches to UTF-16, and the call below returns the first unit of the
        // string. Another pair that starts with 0xFE or 0xFF is used up and read as 0.
        if ((b == 0xFE && b2 == 0xFF) || (b == 0xFF && b2 == 0xFE)) {
            m_nMode = b == 0xFE ? 1 : 2;
            return GetChar();
        }
        return 0;
    }
    // Escapes are undone on bytes before they pair into units, so that a
    // unit holding 0x28, 0x29 or 0x5C in either byte reads as written.
    bool fEnd = false;
    const int a = StringByte(fEnd);
    int b = -1;
    if (!fEnd && a >= 0)
        b = StringByte(fEnd);
    // The string is over: back to 8-bit, with a CR queued so that ReadLine ends the line after the
    // ")". If the ")" came as the second byte of a unit, the odd first byte is dropped.
    if (fEnd) {
        m_nMode = 0;
        m_fPendingCR = true;
        return u')';
    }
    if (b < 0)
        return -1;
    // In big-endian mode the bytes 00 5C 28 pair up as 00 and 28, giving "(".
    return m_nMode == 1 ? (a << 8 | b) : (b << 8 | a);
}

void gCPsdIOTextParser::ReadLine(std::u16string& line)
{
    line.clear();
    int nPlain = 0; // trailing characters read as single 8-bit bytes
    for (;;) {
        // Noted before GetChar, which may change the mode. A CR or LF inside a UTF-16 string
        // leaves m_nMode nonzero and so does not end the line.
        const bool fPlain = m_nMode == 0 && !m_fPendingCR;
        const int c = GetChar();
        if (c < 0)
            break;
        const bool fByte = fPlain && m_nMode == 0;
        if (m_nMode == 0 && (c == 13 || c == 10) && (fByte || !fPlain))
            break;
        line.push_back(char16_t(c));
        nPlain = fByte ? nPlain + 1 : 0;
        if (!fByte)
            continue;
        const size_t n = line.size();
        // Counting plain bytes keeps a "<<" within a UTF-16 string from matching and makes it
        // right to step back two bytes. For "/StyleRun <<" the pair is put back: this call gives
        // "/StyleRun" and the next one "<<".
        if (nPlain >= 2 && (c == u'<' || c == u'>') && line[n - 2] == c) {
            if (n == 2)
                break;
            line.resize(n - 2);
            m_nPos -= 2;
            break;
        }
        // A slash after two or more characters starts the next key, so it is put back for the next
        // call.
        if (c == u'/' && n >= 3) {
            line.pop_back();
            m_nPos -= 1;
            break;
        }
    }
    Trim(line, kSpaces);
}

int gCPsdIOTextParser::ParseTextBlock(gCStream& stream, CRichText& text, long long nBytes)
{
    const long long nLeft = std::max(0LL, stream.Length() - stream.GetFilePos());
    // Capped at what the stream still holds, so a wrong length cannot ask for more memory than
    // there is data.
    const long long n = nBytes < 1 ? nLeft : std::min(nBytes, nLeft);
    try {
        m_data.resize(size_t(n));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    if (n > 0)
        if (const int rc = stream.ReadBlock(m_data.data(), n))
            return rc;
    text.Reset();
    std::u16string line;
    while (!Exhausted()) {
        ReadLine(line);
        if (line.empty())
            continue;
        if (const int rc = ParseLine(line, text))
            return rc;
        // The outermost ">>" has been read, and what follows it is ignored. Data that does not
        // open with "<<" ends here too, after its first piece.
        if (m_aStatus.empty())
            break;
    }
    // Equal runs may be merged only now, because the run lengths are matched to the runs by their
    // number.
    if (text.VerifyStyleTables() == kErrNone)
        text.CullDuplicateStyleRuns();
    return kErrNone;
}

int gCPsdIOTextParser::ParseLine(const std::u16string& line, CRichText& text)
{
    if (StartsWithPair(line, u'<')) {
        try {
            // The status pushed is the one the key before this "<<" has set, so the matching ">>"
            // returns to the dictionary that key named.
            m_aStatus.push_back(m_nStatus);
        } catch (const std::bad_alloc&) {
            return kErrOutOfMemory;
        }
        if (m_nStatus == eFontSet)
            m_nStatus = eFont;
        return kErrNone;
    }
    if (StartsWithPair(line, u'>'))
        return PopStatus(text);
    for (const SSymbol& symbol : kSymbols) {
        const size_t k = symbol.keyword.size();
        if (line.compare(0, k, symbol.keyword) != 0 || (line.size() > k && line[k] != u' '))
            continue;
        if (symbol.fDestination) {
            ChangeDestination(symbol.nID);
        } else {
            std::u16string value = line.size() > k ? line.substr(k + 1) : std::u16string();
            const size_t a = value.find_first_not_of(kSpaces);
            value.erase(0, a == std::u16string::npos ? value.size() : a);
            SetProperty(symbol.nID, std::move(value), text);
        }
        return kErrNone;
    }
    return kErrNone;
}

int gCPsdIOTextParser::PopStatus(CRichText& text)
{
    // Reached only when the data opens with ">>", since ParseTextBlock stops as soon as the stack
    // is empty.
    if (m_aStatus.empty())
        return kErrBadParam;
    const int t = m_nStatus;
    const int p = m_aStatus.back();
    m_aStatus.pop_back();
    m_nStatus = p;
    int rc = kErrNone;
    // t is the status inside the closing dictionary, p the one at its "<<". An entry of the run
    // array opens with eStyleRunArray, and its /StyleSheetData leaves eStyleSheetData behind, so
    // the ">>" of /StyleSheet adds the run, once per entry. The start of 0 is replaced when the
    // run lengths are read.
    if (p == eStyleRunArray && t == eStyleSheetData) {
        rc = text.AddCharacterProperty(m_CharProp, 0);
        m_CharProp = CRichText::PlainRun();
    } else if (p == eParagraphRun && (t == eParagraphRunArray || t == eRunArray)) {
        rc = text.AddParagraphProperty(m_ParaProp, 0);
        m_ParaProp = CRichText::CParagraphProp();
    } else if (p == eFontSet && t == eFont) {
        // A font's number is its place in the table, so it is taken before the entry is added.
        m_Font.m_nNumber = text.FontCount();
        rc = text.AddFontTableEntry(m_Font);
        m_Font.m_sName.Destroy();
    }
    return rc == kErrOutOfMemory ? rc : kErrNone;
}

void gCPsdIOTextParser::SkipBlock()
{
    std::u16string line;
    int nDepth = 0;
    while (!Exhausted()) {
        ReadLine(line);
        // Strings inside the block go through ReadLine, so their bytes are not taken for brackets.
        // The status stack is left alone: the "<<" and ">>" counted here are never pushed or
        // popped.
        if (StartsWithPair(line, u'<'))
            ++nDepth;
        else if (StartsWithPair(line, u'>') && nDepth-- <= 1)
            return;
    }
}

void gCPsdIOTextParser::ChangeDestination(int nID)
{
    if (nID == eSkipped)
        SkipBlock();
    else if (nID == eRunArray)
        m_nStatus = m_nStatus == eStyleRun ? eStyleRunArray : m_nStatus == eParagraphRun ? eParagraphRunArray : eRunArray;
    else
        m_nStatus = nID;
}

void gCPsdIOTextParser::SetProperty(int nID, std::u16string value, CRichText& text)
{
    const std::string narrow = Narrow(value.substr(0, std::min<size_t>(value.size(), 64)));
    int nValue = 0;
    float rValue = 0;
    // Status and property make one number, so /Name counts within a font (900 + 8) and is ignored
    // elsewhere. A pair not listed has no effect.
    switch (m_nStatus * 100 + nID) {
    case eEngine * 100 + eText: {
        Unparenthesise(value);
        // The writer ends the text with a CR that is not part of it.
        if (!value.empty() && value.back() == u'\r')
            value.pop_back();
        value.resize(std::min<size_t>(value.size(), kMaxTextUnits));
        text.Reset();
        for (char16_t c : value)
            if (text.AddCharacter(uint16_t(c)) != kErrNone)
                return;
        return;
    }
    case eStyleRunArray * 100 + eRunLengths: {
        const std::vector<std::string> parts = ListParts(std::move(value));
        // The runs must be there already, one for each length; if the numbers differ, their starts
        // are left as they are.
        if (int(parts.size()) != text.CharPropCount())
            return;
        long long nStart = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            // Starts are running sums of the lengths: 3, 4 and 2 give 0, 3 and 7. They are capped
            // at the text's length, and a part that is no number counts as 0.
            text.GetCharacterProperty(int(i))->m_nStart = int32_t(std::min<long long>(nStart, text.Length()));
            long long n = 0;
            if (ParseNumber(parts[i], n))
                nStart = std::clamp(nStart + n, 0LL, (long long)INT_MAX);
        }
        return;
    }
    case eParagraphRun * 100 + eJustification:
    case eParagraphRunArray * 100 + eJustification:
        // Another value keeps the alignment set before.
        if (ParseNumber(narrow, nValue) && nValue >= 0 && nValue <= 2)
            m_ParaProp.m_nAlignment = nValue == 0 ? CRichText::eLeft : nValue == 1 ? CRichText::eRight
                                                                                   : CRichText::eCentre;
        return;
    case eStyleSheetData * 100 + eFontID:
        if (ParseNumber(narrow, nValue))
            m_CharProp.m_nFont = nValue;
        return;
    case eStyleSheetData * 100 + eFontSize:
        if (ParseNumber(narrow, rValue) && std::isfinite(rValue))
            m_CharProp.m_rSize = rValue;
        return;
    case eStyleSheetData * 100 + eFauxBold:
        m_CharProp.m_fBold = narrow.find("true") != std::string::npos;
        return;
    case eStyleSheetData * 100 + eFauxItalic:
        m_CharProp.m_fItalic = narrow.find("true") != std::string::npos;
        return;
    case eStyleSheetData * 100 + eUnderline:
        m_CharProp.m_fUnderline = narrow.find("true") != std::string::npos;
        return;
    case eFont * 100 + eName: {
        Unparenthesise(value);
        value.push_back(0);
        m_Font.m_sName = reinterpret_cast<const uint16_t*>(value.data());
        return;
    }
    case eFillColour * 100 + eValues: {
        const std::vector<std::string> parts = ListParts(std::move(value));
        // Three values are an opaque colour; of four, the first is the top byte, so 1.0 0.5 0.0
        // 0.0 gives 0xFF800000. With fewer than three the colour stays.
        if (parts.size() == 3)
            m_CharProp.m_nColour = 0xFF000000u | ColourByte(parts[0]) << 16 | ColourByte(parts[1]) << 8 |
                                   ColourByte(parts[2]);
        else if (parts.size() >= 4)
            m_CharProp.m_nColour = ColourByte(parts[0]) << 24 | ColourByte(parts[1]) << 16 |
                                   ColourByte(parts[2]) << 8 | ColourByte(parts[3]);
        return;
    }
    default:
        return;
    }
}
