// The engine data writer: a fixed template filled with the rich text's
// characters, runs and fonts, and the layout the text measurer gives.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "base/gRound.h"
#include "formats/gCPsdIOTextParser.h"

namespace {

// The pieces are written one after the other, and brackets opened in one are closed in a later
// one. This one first closes /Editor and ends inside the /RunArray that takes the paragraph
// entries. A change has to keep "<<" and ">>" in balance over all pieces, as the parser finds its
// place by them.
constexpr const char* kParagraphHeader[] = {
    "  >>  /ParagraphRun  <<  /DefaultRunData  <<  /ParagraphSheet  <<  /DefaultStyleSheet 1 /Properties  ",
    "<<  /Justification 0 /FirstLineIndent 0.0 /StartIndent 0.0 /EndIndent 0.0 /SpaceBefore 0.0 /SpaceAfter 0.0 ",
    "/AutoHyphenate true /HyphenatedWordSize 8 /PreHyphen 3 /PostHyphen 3 /ConsecutiveHyphens 2 /Zone 36.0 "
    "/HyphenateCapitalized true ",
    "/WordSpacing [ 0.80000 1.0 1.33000 ]  /LetterSpacing [ 0.0 0.0 0.0 ]  /GlyphSpacing [ 1.0 1.0 1.0 ]  "
    "/AutoLeading 1.20000 ",
    "/LeadingType 0 /Hanging false /Burasagari false /KinsokuOrder 0 /EveryLineComposer false  >>   >>  "
    "/Adjustments  <<  ",
    "/Axis [ 1.0 0.0 1.0 ]  /XY [ 0.0 0.0 ]   >>   >>  /RunArray [ "};

// One whole entry, closed in itself, written once for each line of the text.
constexpr const char* kParagraphEntry[] = {
    " <<  /ParagraphSheet  <<  /DefaultStyleSheet 1 /Properties  <<  /Justification 0 /FirstLineIndent 0.0 "
    "/StartIndent 0.0 ",
    "/EndIndent 0.0 /SpaceBefore 0.0 /SpaceAfter 0.0 /AutoHyphenate true /HyphenatedWordSize 8 /PreHyphen 3 "
    "/PostHyphen 3 /ConsecutiveHyphens 2 ",
    "/Zone 36.0 /HyphenateCapitalized true /WordSpacing [ 0.80000 1.0 1.33000 ]  /LetterSpacing [ 0.0 0.0 0.0 ]  "
    "/GlyphSpacing [ 1.0 1.0 1.0 ]  ",
    "/AutoLeading 1.20000 /LeadingType 0 /Hanging false /Burasagari false /KinsokuOrder 0 /EveryLineComposer false "
    " >>   >>  /Adjustments  <<  ",
    "/Axis [ 1.0 0.0 1.0 ]  /XY [ 0.0 0.0 ]   >>   >>  "};

// Starts by closing /ParagraphRun and ends inside the run array of /StyleRun, where WriteStyleRuns
// puts its entries.
constexpr const char* kStyleHeader[] = {
    "  /IsJoinable 1  >>  /StyleRun  <<  /DefaultRunData  <<  /StyleSheet  <<  /StyleSheetData  <<  /AutoKerning "
    "true /Font 0 /FontSize 14.0 ",
    "/FauxBold false /FauxItalic false /AutoLeading false /Leading 14.0 /Tracking 0 /HorizontalScale 1.0 "
    "/VerticalScale 1.0 /BaselineShift 0.0 ",
    "/FontCaps 0 /FontBaseline 0 /Underline false /YUnderline 0 /Strikethrough false /Ligatures true /DLigatures "
    "false /OldStyleFigures false ",
    "/ProportionalNumbers true /BaselineDirection 1 /Tsume 0.0 /StyleRunAlignment 2 /Language 0 /WariChuLineCount "
    "1 /WariChuScale 1.0 ",
    "/WariChuWidowPercentage 25 /WariChuOrphanPercentage 25 /NoBreak false /FillColor  <<  /Type 1 /Values [ 1.0 "
    "0.0 0.0 0.0 ]   >>  ",
    "/StrokeColor  <<  /Type 1 /Values [ 1.0 0.0 0.0 0.0 ]   >>  /FillFlag true /StrokeFlag false /FillFirst "
    "false /OutlineWidth 1.0  >>   >>   >>  /RunArray [ "};

// Follows the value of /Underline and stops inside /Values, so Colour has to come next: it writes
// the four numbers and the closing "]".
constexpr const char* kStyleEntryTail[] = {
    " /YUnderline 0 /Strikethrough false /Ligatures true /DLigatures false /OldStyleFigures false "
    "/ProportionalNumbers true /BaselineDirection 1 ",
    "/Tsume 0.0 /StyleRunAlignment 2 /Language 0 /WariChuLineCount 1 /WariChuScale 1.0 /WariChuWidowPercentage 25 "
    "/WariChuOrphanPercentage 25 ",
    "/NoBreak false /FillColor  <<  /Type 1 /Values [ "};

// The leading "]" closes the /RunLengthArray that WriteStyleRuns leaves open. The last piece ends
// inside the list of lines that WriteRenderedLines fills.
constexpr const char* kRenderedHeader[] = {
    "]  /IsJoinable 2  >>  /GridInfo  <<  /GridIsOn false /ShowGrid false /GridSize 0.0 /GridLeading 0.0 "
    "/GridColor  <<  /Type 1 /Values [ 1.0 0.0 0.0 0.0 ]   ",
    ">>  /GridLeadingFillColor  <<  /Type 1 /Values [ 1.0 0.0 0.0 0.0 ]   >>  /AlignLineHeightToGridFlags false  "
    ">>  /AntiAlias 3 /UseFractionalGlyphWidths true ",
    "/Rendered  <<  /Version 1 /Shapes  <<  /WritingDirection 0 /Children [  <<  /ShapeType 0 /Procession 0 "
    "/Lines  <<  /WritingDirection 0 /Children [ "};

// Closes the list of lines and the dictionaries around it up to and including /EngineDict. The
// outermost "<<" stays open for /ResourceDict.
constexpr const char* kEngineEnd[] = {
    " ]   >>  /Cookie  <<  /Photoshop  <<  /ShapeType 0 /PointBase [ 0.0 0.0 ]  /Base  <<  /ShapeType 0 "
    "/TransformPoint0 [ 1.0 0.0 ]  /TransformPoint1 [ 0.0 1.0 ]  ",
    "/TransformPoint2 [ 0.0 0.0 ]   >>   >>   >>   >>  ]   >>   >>   >>  "};

// Continues after the name of the paragraph sheet and ends where the name of the style sheet is
// due.
constexpr const char* kParagraphSheetSet[] = {
    " /DefaultStyleSheet 0 /Properties  <<  /Justification 0 /FirstLineIndent 0.0 /StartIndent 0.0 /EndIndent 0.0 "
    "/SpaceBefore 0.0 /SpaceAfter 0.0 ",
    "/AutoHyphenate true /HyphenatedWordSize 8 /PreHyphen 3 /PostHyphen 3 /ConsecutiveHyphens 2 /Zone 36.0 "
    "/HyphenateCapitalized true /WordSpacing ",
    "[ 0.80000 1.0 1.33000 ]  /LetterSpacing [ 0.0 0.0 0.0 ]  /GlyphSpacing [ 1.0 1.0 1.0 ]  /AutoLeading 1.20000 "
    "/LeadingType 0 /Hanging false ",
    "/Burasagari false /KinsokuOrder 0 /EveryLineComposer false  >>   >>  ]  /StyleSheetSet [  <<  /Name "};

// Continues after the font number of the normal style and ends inside /FontSet, so the font
// entries must follow at once.
constexpr const char* kNormalStyle[] = {
    " /FontSize 18.0 /FauxBold false /FauxItalic false /AutoLeading true /Leading 27.0 /Tracking 0 "
    "/HorizontalScale 1.0 /VerticalScale 1.0 /AutoKerning true ",
    "/Kerning 0 /BaselineShift 0.0 /FontCaps 0 /FontBaseline 0 /Underline false /YUnderline 1 /Strikethrough false "
    "/Ligatures true /DLigatures true ",
    "/OldStyleFigures false /ProportionalNumbers true /BaselineDirection 1 /Tsume 0.0 /StyleRunAlignment 2 "
    "/Language 0 /WariChuLineCount 1 /WariChuScale 1.0 ",
    "/WariChuWidowPercentage 25 /WariChuOrphanPercentage 25 /NoBreak false /FillColor  <<  /Type 1 /Values [ 1.0 "
    "0.0 0.0 0.0 ]   >>  /StrokeColor  <<  /Type 1 ",
    "/Values [ 1.0 0.0 0.0 0.0 ]   >>  /FillFlag true /StrokeFlag false /FillFirst true /OutlineWidth 1.0  >>   >> "
    "  <<  /StyleSheetData  <<   >>   >>  ]  /FontSet [ "};

// Written after kMetricsHead, which opens the two dictionaries closed here. The fonts of the table
// and the synthetic ones all get these same figures.
constexpr char kMetricsTail[] = "/DistanceToBaseline 0.72803 /UnderlinePosition 0.10596 /UnderlineThickness 0.07324 "
                                "/HCJKProporitional false /VProporitional false  >>   >>  ";
constexpr char kMetricsHead[] = "/FontMetrics  <<  /FontSize 1.0 /SpaceGlyphWidth 0.27783 /Ascent 1.00586 /Descent "
                                "0.32471 /CapHeight 0.72800 ";

// pName is the key with its spaces, pHex the bytes of a big-endian UTF-16 string, two hex digits
// for each.
struct SKinsoku {
    const char* pName;
    const char* pHex;
};

constexpr SKinsoku kHard[] = {
    {" /NoStart ", "0021005c29002c002e003a003b003f005d007d00a220152019201d2030210321093001300230053009300b300d300f3011"
                   "3015304130433045304730493063308330853087308e309b309c309d309e30a130a330a530a730a930c330e330e530e730"
                   "ee30f530f630fb30fc30fd30feff01ff05ff09ff0cff0eff1aff1bff1fff3dff5d"},
    {" /NoEnd ", "005c28005b007b00a300a72018201c3008300a300c300e301030123014ff03ff04ff08ff20ff3bff5bffe5"},
    {" /Keep ", "20152025"},
    {" /Hanging ", "002c002e30013002"}};

constexpr SKinsoku kSoft[] = {
    {" /NoStart ", "2019201d3001300230053009300b300d300f30113015309d309e30fb30fd30feff01ff09ff0cff0eff1aff1bff1fff3d"
                   "ff5d"},
    {" /NoEnd ", "2018201c3008300a300c300e30103014ff08ff3bff5b"},
    {" /Keep ", "20152025"},
    {" /Hanging ", "002c002e30013002"}};

// Numbers in the C locale whatever the process's locale.
std::string Fixed(double v, int nDecimals)
{
    // Room enough for a float with six decimals: a sign, 39 digits, the point and 6 more make 47
    // characters. to_chars adds no terminating zero, so the string is built up to r.ptr.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, std::isfinite(v) ? v : 0.0,
                                 std::chars_format::fixed, nDecimals);
    return std::string(buffer, r.ptr);
}

// Collects the whole engine data in m_out and gives out font numbers for bold and italic runs. It
// refers to the text without owning it, so the text must live as long as the writer.
class CEngineWriter {
public:
    explicit CEngineWriter(CRichText& text) : m_text(text) {}

    std::string m_out;

    void Put(const char* s) { m_out += s; }
    template <size_t N>
    void Lines(const char* const (&lines)[N])
    {
        for (const char* s : lines)
            m_out += s;
    }
    void Int(const char* pBefore, long long v)
    {
        m_out += pBefore;
        m_out += std::to_string(v);
    }
    // A string of UTF-16 units between parentheses, the bytes 0x28, 0x29 and
    // 0x5C escaped so that no unit ends or breaks the string early.
    void Unicode(const uint16_t* p, size_t n, bool fCR)
    {
        // The two bytes after the parenthesis are the byte-order mark that puts GetChar into
        // big-endian mode. They are written unescaped, while the units go through UnitBytes.
        m_out += "(\xFE\xFF";
        for (size_t i = 0; i < n; ++i)
            UnitBytes(p[i]);
        // The reader takes one CR off the end of the text again, so a text that ends in a CR of
        // its own keeps it.
        if (fCR)
            UnitBytes(13);
        m_out += ')';
    }
    void Unicode(const char* ascii)
    {
        std::vector<uint16_t> units(ascii, ascii + std::char_traits<char>::length(ascii));
        Unicode(units.data(), units.size(), false);
    }
    void Hex(const SKinsoku& k)
    {
        m_out += k.pName;
        m_out += "(\xFE\xFF";
        // The bytes go out without escaping, so a table has to hold its own 5c before a 28 or 29.
        // Passing these strings through Unicode would escape that backslash as well.
        for (const char* p = k.pHex; p[0] && p[1]; p += 2)
            m_out += char(std::stoi(std::string(p, 2), nullptr, 16));
        m_out += ')';
    }
    void Colour(uint32_t c)
    {
        // Runs from the top byte down, the order in which SetProperty reads four values. Six
        // decimals are enough to get the byte back: 0x80 is written as 0.501961, and 0.501961 *
        // 255 + 0.5 is cut to 128.
        for (int shift : {24, 16, 8, 0}) {
            m_out += Fixed(double((c >> shift) & 0xFF) / 255.0, 6);
            m_out += ' ';
        }
        m_out += ']';
    }

    // The font index of a run: its font, or a synthetic font after the
    // table for a bold or italic run.
    int FontIndex(const CRichText::CCharProp& run)
    {
        // With two fonts in the table, the first bold run of font 0 gets index 2, an italic one of
        // font 0 then gets 3, and a further bold one gets 2 again. The last number stored counts
        // the variants of one base font from 1, so here it is 1 for bold and 2 for italic.
        if (!run.m_fBold && !run.m_fItalic)
            return run.m_nFont;
        int nSame = 0;
        for (size_t k = 0; k < m_extra.size(); ++k) {
            const gCPsdIOTextParser::SExtraFontID& e = m_extra[k];
            if (e.nBaseFont == run.m_nFont && e.fBold == run.m_fBold && e.fItalic == run.m_fItalic)
                return m_text.FontCount() + int(k);
            nSame += e.nBaseFont == run.m_nFont;
        }
        m_extra.push_back({run.m_nFont, run.m_fBold ? 1 : 0, run.m_fItalic ? 1 : 0, 1 + nSame});
        return m_text.FontCount() + int(m_extra.size()) - 1;
    }

    // Grows while runs are written. An entry's place plus FontCount() is the index already written
    // for it, so entries must not be moved or removed, and the font set has to be written after
    // the last new variant was asked for.
    std::vector<gCPsdIOTextParser::SExtraFontID> m_extra;

private:
    void UnitBytes(uint16_t u)
    {
        // High byte first. Each byte is tested by itself, so the unit 0x2800 is escaped too,
        // though it is no parenthesis; StringByte undoes this byte by byte as well.
        for (uint8_t b : {uint8_t(u >> 8), uint8_t(u)}) {
            if (b == 0x28 || b == 0x29 || b == 0x5C)
                m_out += '\\';
            m_out += char(b);
        }
    }

    CRichText& m_text;
};

// The last run whose start is at or before the character (the first run
// when every run starts after it); -1 without runs.
int RunAt(const CRichText& text, int nChar)
{
    // Where several runs start at the same character, the last of them is taken.
    int r = text.CharPropCount() > 0 ? 0 : -1;
    for (int i = 0; i < text.CharPropCount(); ++i)
        if (text.CharPropAt(i).m_nStart <= nChar)
            r = i;
    return r;
}

CRichText::CCharProp RunOrPlain(const CRichText& text, int r)
{
    // Covers the -1 RunAt gives for a text without runs, so callers need no test of their own.
    return r >= 0 && r < text.CharPropCount() ? text.CharPropAt(r) : CRichText::PlainRun();
}

// The measurer used when the application installed none.
class CZeroMeasure final : public gCPsdTextMeasure {
public:
    SLineSize MeasureLine(CRichText& text, int first, int, int run) override
    {
        // Height and ascent are the font size, so lines still stack without a measurer: at size 12
        // their baselines are 0, 12, 24.
        const float rSize = RunOrPlain(text, run).m_rSize;
        (void)first;
        return {0.0f, rSize, rSize};
    }
    void Positions(CRichText&, int, int count, int, int, std::vector<int32_t>& x) override
    {
        // All boundaries at 0 make each advance 0. There is one more boundary than characters, as
        // callers also use the end of the last one.
        x.assign(size_t(count) + 1, 0);
    }
    void Glyphs(CRichText&, int, const uint16_t*, int count, std::vector<uint16_t>& glyphs) override
    {
        glyphs.assign(size_t(count), 0);
    }
};

// Both count from the start of the line: a is the first character, e the last visible one.
struct SWord {
    int a = 0;
    int e = 0;
};

std::vector<SWord> WordsOf(const CRichText& text, int s, int n)
{
    // The list starts with a word at 0, so it is never empty and spaces at the start of a line
    // belong to a word. As the last line, "ab cd" gives 0..1 and 3..4, while " ab" gives 0..0 and
    // 1..2. Each character up to 0x20, CR and LF among them, separates words.
    std::vector<SWord> words{{0, 0}};
    const uint16_t* p = text.Text().Units();
    bool fPrev = false;
    for (int i = 0; i <= n; ++i) {
        const bool fInk = s + i < text.Length() && p[s + i] > 0x20;
        if (fInk && (fPrev || i == 0))
            words.back().e = i;
        else if (fInk)
            words.push_back({i, i});
        fPrev = fInk;
    }
    return words;
}

void WriteWordRuns(CEngineWriter& w, CRichText& text, gCPsdTextMeasure& m, int s, int a, int b, bool fLast,
                   const std::vector<int32_t>& x, float rBaseline)
{
    const int nRuns = text.CharPropCount();
    // Starts at the run in force at the word's first character. The loop is entered even for a
    // text without runs, which gets one strike in the plain style.
    for (int r = std::max(RunAt(text, s + a), 0); r < std::max(nRuns, 1); ++r) {
        const CRichText::CCharProp run = RunOrPlain(text, r);
        // This run starts at or after the end of the word. The first run is exempt, so that a word
        // gets a strike even if run 0 starts late.
        if (r > 0 && run.m_nStart >= s + b)
            break;
        // The part of the run that lies within the word. It is empty when two runs share a start,
        // and then no glyphs are asked for.
        const int nFrom = std::max(run.m_nStart, s + a);
        const int nTo = std::min(r + 1 < nRuns ? text.CharPropAt(r + 1).m_nStart : s + b, s + b);
        const std::string size = Fixed(run.m_rSize, 1);
        w.Int(" <<  /Font ", w.FontIndex(run));
        w.m_out += " /Direction 0 /GlyphDirection 0 /Scale [ " + size + " " + size + " ]  /FontSize " + size + " ";
        w.Put("/Tracking 0.0 /AntiAlias 3 /Kerning 0.0 ");
        w.m_out += " /Origin [ " + Fixed(x[size_t(a)], 6) + " " + Fixed(rBaseline, 6) + " ]  /GlyphMaps [";
        std::vector<uint16_t> glyphs;
        if (nTo > nFrom)
            m.Glyphs(text, r, text.Text().Units() + nFrom, nTo - nFrom, glyphs);
        for (uint16_t g : glyphs)
            w.Int(" ", g);
        // The last word's /CharacterCount is one more than its characters, and this extra glyph
        // goes with it.
        if (fLast)
            w.Put(" 3");
        w.Put(" ]  /LigatureMaps [ ]  /Flags 4 /FillColor  <<  /Type 1 /Values [ ");
        w.Colour(run.m_nColour);
        w.Put("   >>  /StrokeColor  <<  /Type 1 /Values [ 1.0 0.0 0.0 0.0 ]   >>  ");
        w.m_out += "/OriginEnd [ " + Fixed(x[size_t(b)], 6) + " " + Fixed(rBaseline, 6) + " ]  /OutlineWidth 1.0  >> ";
        if (r + 1 >= nRuns)
            break;
    }
}

// One entry of the rendered lines per line of the text.
void WriteRenderedLines(CEngineWriter& w, CRichText& text, const std::vector<int>& starts)
{
    CZeroMeasure zero;
    // zero is declared in this function, before m, so that the fallback lives as long as the
    // reference to it.
    gCPsdTextMeasure& m = gCPsdTextMeasure::Installed() ? *gCPsdTextMeasure::Installed() : zero;
    float rTop = 0, rSum = 0;
    for (size_t k = 0; k < starts.size(); ++k) {
        const int s = starts[k], n = gCPsdIOTextParser::LineLength(starts, k, text.Length());
        const int nRun = RunAt(text, s);
        // The last character is given inclusively, so an empty text passes a last one before the
        // first: 0 and -1.
        gCPsdTextMeasure::SLineSize size = m.MeasureLine(text, s, s + n - 1, nRun);
        const float rW = std::fabs(size.rWidth), rH = std::fabs(size.rHeight), rAscent = std::fabs(size.rAscent);
        // Puts the baseline of the first line, rTop + rAscent, at 0. Later tops follow from adding
        // up the heights.
        if (k == 0)
            rTop = -rAscent;
        w.m_out += " <<  /Procession 0 /LineTop " + Fixed(rTop, 6) + " /Leading ";
        // The first line gives its own height as /Leading. A later one gives the summed height of
        // the lines above it and adds /RomanBaseline.
        w.m_out += k == 0 ? Fixed(rH, 1) : Fixed(rSum, 1) + " /RomanBaseline " + Fixed(rH, 1);
        w.Put(" /WordStarts [");
        std::vector<int32_t> x;
        // Adding 0.5 before rounding keeps the limit from falling below the width: 10.2 gives 11,
        // and 10.0 gives 11 as well.
        m.Positions(text, s, n, RoundHalfAway(rW + 0.5), nRun, x);
        // Whatever the measurer returned, x now has n + 1 entries, which the lookups at a, b and e
        // below rely on. Missing boundaries repeat the last one, so those characters have no
        // width.
        x.resize(size_t(n) + 1, x.empty() ? 0 : x.back());
        const std::vector<SWord> words = WordsOf(text, s, n);
        for (const SWord& word : words)
            w.Int(" ", word.a);
        // One more entry closes the list, just after the last visible character.
        w.Int(" ", words.back().e + 1);
        w.Int(" ]  /CharacterCount ", n + 1);
        w.Put(" /Segments  <<  /WritingDirection 0 /Children [  <<  /Range [ 0.0 30000.0 ]  /Words  <<  "
              "/WritingDirection 0 /Children [ ");
        for (size_t i = 0; i < words.size(); ++i) {
            const bool fLast = i + 1 == words.size();
            // A word reaches up to the start of the next, so the spaces after it are its own. In
            // "ab cd" the first word has a = 0, b = 3 and e = 2: its advance is x[3] - x[0], and
            // its trailing advance x[3] - x[2], the space. min keeps the indexes within the n + 1
            // boundaries.
            const int a = std::min(words[i].a, n), b = fLast ? n : std::min(words[i + 1].a, n);
            const int e = std::min(fLast ? words[i].e : words[i].e + 1, n);
            // The extra one on the last word makes the words add up to the line's own count: for
            // "ab cd" 3 and 3, against n + 1 = 6.
            w.Int(" <<  /Type 0 /Base  <<  /CharacterCount ", b - a + (fLast ? 1 : 0));
            w.m_out += " /Advance " + Fixed(x[size_t(b)] - x[size_t(a)], 6) + " /TrailingAdvance " +
                       Fixed(x[size_t(b)] - x[size_t(e)], 6);
            w.Int(" /Leading ", RoundHalfAway(rH));
            w.Put(" /TrailingCharacterCount 1 /StyleRunAlignment 2 /Language 0 /WordCode 1 /IsBrokenWord 0 ");
            w.Put("/BreakType 0 /Strikes  <<  /WritingDirection 0 /Children [ ");
            WriteWordRuns(w, text, m, s, a, b, fLast, x, rTop + rAscent);
            w.Put(" ]   >>   >>   >> ");
        }
        w.Put(" ]   >>   >>  ]   >>   >> ");
        // Done after the line is written, since rTop and rSum describe what lies above the current
        // line.
        rTop += rH;
        rSum += rH;
    }
}

void WriteFontEntry(CEngineWriter& w, const gCString& name, int nSynthetic)
{
    w.Put(" <<  /Name ");
    w.Unicode(name.Units(), size_t(name.Length()), false);
    w.Int(" /Script 0 /FontType 1 /Synthetic ", nSynthetic);
    w.Put(" ");
    w.Put(kMetricsHead);
    w.Put(kMetricsTail);
}

// Must come after WriteStyleRuns and WriteRenderedLines: it writes the synthetic fonts their calls
// of FontIndex have gathered, and by then the set has to be complete. The parser numbers fonts in
// the order of this set, so the table comes first, then the synthetic fonts, then the fallback.
void WriteResources(CEngineWriter& w, CRichText& text)
{
    w.Put("/ResourceDict  <<  /KinsokuSet [  <<  /Name ");
    w.Unicode("PhotoshopKinsokuHard");
    for (const SKinsoku& k : kHard)
        w.Hex(k);
    w.Put("  >>   <<  /Name ");
    w.Unicode("PhotoshopKinsokuSoft");
    for (const SKinsoku& k : kSoft)
        w.Hex(k);
    w.Put("  >>  ]  /MojiKumiSet [ ");
    for (int k = 1; k <= 4; ++k) {
        w.Put(" <<  /InternalName ");
        w.Unicode(("Photoshop6MojiKumiSet" + std::to_string(k)).c_str());
        w.Put("  >>  ");
    }
    w.Put("]  /TheNormalStyleSheet 0 /TheNormalParagraphSheet 0 /ParagraphSheetSet [  <<  /Name ");
    w.Unicode("Default");
    w.Lines(kParagraphSheetSet);
    w.Unicode("Normal");
    w.Put(" /StyleSheetData  << ");
    // The normal style names the last font of the set, the fallback after
    // the table and its synthetic fonts.
    w.Int(" /Font ", text.FontCount() + int(w.m_extra.size()));
    w.Lines(kNormalStyle);
    for (int i = 0; i < text.FontCount(); ++i)
        WriteFontEntry(w, text.GetFont(i)->m_sName, 0);
    // In the order of m_extra, so that each entry lands on the index FontIndex returned for it.
    for (const gCPsdIOTextParser::SExtraFontID& e : w.m_extra) {
        // A base font outside the table is named after the set's fallback.
        gCString name;
        if (e.nBaseFont >= 0 && e.nBaseFont < text.FontCount())
            name = text.GetFont(e.nBaseFont)->m_sName;
        else
            name.CopyStringUtf8("TimesNewRomanPSMT");
        WriteFontEntry(w, name, e.nSynthetic);
    }
    w.Put(" <<  /Name ");
    w.Unicode("TimesNewRomanPSMT");
    w.Put(" /Script 0 /FontType 1 /Synthetic 0 /FontMetrics  <<  /FontSize 1.0 /SpaceGlyphWidth 0.25000 /Ascent "
          "1.00684 /Descent 0.30664 /CapHeight 0.67799 ");
    w.Put("/DistanceToBaseline 0.69336 /UnderlinePosition 0.10889 /UnderlineThickness 0.04883 /HCJKProporitional "
          "false /VProporitional false  >>   >>  ");
    w.Put("]  /SuperscriptSize 0.58300 /SuperscriptPosition 0.33300 /SubscriptSize 0.58300 /SubscriptPosition "
          "0.33300 /SmallCapSize 0.70000  >> ");
    // Closes the dictionary opened by the very first "<<" of the data. The parser's status stack
    // is empty after it, and reading stops there.
    w.Put("  >>   ");
    // Added as a single char, because Put takes a zero-terminated string and would append nothing.
    w.m_out += '\0';
}

void WriteStyleRuns(CEngineWriter& w, CRichText& text)
{
    w.Lines(kStyleHeader);
    for (int r = 0; r < text.CharPropCount(); ++r) {
        const CRichText::CCharProp& run = text.CharPropAt(r);
        w.Put(" <<  /StyleSheet  <<  /StyleSheetData  <<  /AutoKerning true");
        // Bold and italic runs enter the list of synthetic fonts here, in run order.
        // WriteRenderedLines asks for the same runs later and gets the same numbers.
        w.Int(" /Font ", w.FontIndex(run));
        w.m_out += " /FontSize " + Fixed(run.m_rSize, 1);
        w.m_out += std::string(" /FauxBold ") + (run.m_fBold ? "true" : "false") + " /FauxItalic " +
                   (run.m_fItalic ? "true" : "false") + " /AutoLeading false ";
        w.m_out += "/Leading " + Fixed(run.m_rSize, 1) + " ";
        w.Put("/Tracking 0 /HorizontalScale 1.0 /VerticalScale 1.0 /BaselineShift 0.0 /FontCaps 0 /FontBaseline 0");
        w.m_out += std::string(" /Underline ") + (run.m_fUnderline ? "true" : "false");
        w.Lines(kStyleEntryTail);
        w.Colour(run.m_nColour);
        w.Put("   >>  /StrokeColor  <<  /Type 1 /Values [ ");
        w.Put("1.0 0.0 0.0 0.0 ]");
        w.Put("   >>  /FillFlag true /StrokeFlag false /FillFirst false /OutlineWidth 1.0  >>   >>   >>  ");
    }
    w.Put("]  /RunLengthArray [ ");
    for (int r = 0; r < text.CharPropCount(); ++r) {
        // The last run also covers the CR that closes the written text, hence Length() + 1. For 7
        // characters with runs at 0 and 3 the lengths are 3 and 5, and the reader makes starts of
        // 0 and 3 from them.
        const int nEnd = r + 1 < text.CharPropCount() ? text.CharPropAt(r + 1).m_nStart : text.Length() + 1;
        w.Int("", nEnd - text.CharPropAt(r).m_nStart);
        w.Put(" ");
    }
}

} // namespace

std::vector<int> gCPsdIOTextParser::LineStarts(const CRichText& text)
{
    // There is one line even in an empty text. "a", CR, "b" gives starts 0 and 2, while "a", CR
    // gives 0 alone. CR and LF are breaks of their own, so a CR LF pair makes a line that holds
    // just the LF.
    std::vector<int> starts{0};
    const uint16_t* p = text.Text().Units();
    for (int i = 0; i + 1 < text.Length(); ++i)
        if (p[i] == 13 || p[i] == 10)
            starts.push_back(i + 1);
    return starts;
}

int gCPsdIOTextParser::LineLength(const std::vector<int>& starts, size_t k, int nLength)
{
    // The CR or LF that ends a line counts in its length: for "a", CR, "b" the lengths are 2 and
    // 1.
    return (k + 1 < starts.size() ? starts[k + 1] : nLength) - starts[k];
}

// Builds everything in memory in the order the template needs and hands it to the stream in one
// block, so nothing is written before the data is complete. The text comes by value because the
// measurer gets it as a non-const reference; a change made there does not reach the caller's text.
int gCPsdIOTextParser::WriteTextToPhotoshopEngineDataBlock(gCStream& stream, CRichText text)
{
    CEngineWriter w(text);
    const std::vector<int> starts = LineStarts(text);
    w.Put(" <<  /EngineDict  <<  /Editor  <<  /Text ");
    w.Unicode(text.Text().Units(), size_t(text.Length()), true);
    w.Lines(kParagraphHeader);
    // One entry for each line; the lengths below must be equal in number to these entries.
    for (size_t k = 0; k < starts.size(); ++k)
        w.Lines(kParagraphEntry);
    w.Put("]  /RunLengthArray [ ");
    for (size_t k = 0; k < starts.size(); ++k) {
        w.Int("", LineLength(starts, k, text.Length()));
        w.Put(" ");
    }
    w.Put("]");
    WriteStyleRuns(w, text);
    w.Lines(kRenderedHeader);
    WriteRenderedLines(w, text, starts);
    w.Lines(kEngineEnd);
    WriteResources(w, text);
    return stream.WriteBlock(w.m_out.data(), (long long)w.m_out.size());
}
