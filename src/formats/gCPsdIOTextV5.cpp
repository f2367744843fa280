// The older 'tySh' type information: fonts, styles, lines and characters in
// fixed binary records.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "base/CPixel.h"
#include "base/MacRoman.h"
#include "base/gCGeometry.h"
#include "formats/PsdStreamSupport.h"
#include "formats/PsdTextSupport.h"
#include "formats/gCPsdIOTextParser.h"
#include "raster/CColourSpace.h"

using namespace psd;

namespace {

// ReadStyles finds a face by nMark and copies its three flags into the style. The flags are
// derived from words in the face's style name.
struct SFace {
    uint16_t nMark = 0;
    bool fBold = false, fItalic = false, fUnderline = false;
};

struct SStyle {
    uint16_t nMark = 0;
    CRichText::CCharProp prop;
};

int ReadPascal(gCStream& stream, std::string& s)
{
    uint8_t n = 0;
    int rc = stream.ReadUint8(n);
    if (rc)
        return rc;
    s.assign(n, '\0');
    return n ? stream.ReadBlock(s.data(), n) : kErrNone;
}

gCString FromRoman(const std::string& s)
{
    gCString out;
    out.CopyStringFromBuffer(s.data(), (long long)s.size());
    return out;
}

// Plain substring search, so a joined name such as "boldoblique" matches both the bold and the
// oblique words. The words are lower case, so the caller must lower the text first.
bool Holds(const std::string& lower, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return lower.find(w) != std::string::npos; });
}

// Fills the text's font table and faces together; ReadStyles needs the latter. A count of zero is
// an invalid file.
int ReadFaces(gCStream& stream, CRichText& text, std::vector<SFace>& faces)
{
    uint16_t nCount = 0;
    int rc = Read16(stream, nCount);
    if (rc || nCount == 0)
        return rc ? rc : kErrInvalidFile;
    for (int i = 0; i < nCount; ++i) {
        SFace face;
        uint32_t nType = 0, nAxes = 0;
        uint16_t nScript = 0;
        std::string name, family, style;
        // A step runs only if the one before gave zero, so the first error ends the chain. The
        // axis count is checked against the bytes left before the skip: with 100 bytes remaining,
        // 25 axes pass and 26 fail.
        if ((rc = Read16(stream, face.nMark)) || (rc = Read32(stream, nType)) || (rc = ReadPascal(stream, name)) ||
            (rc = ReadPascal(stream, family)) || (rc = ReadPascal(stream, style)) || (rc = Read16(stream, nScript)) ||
            (rc = Read32(stream, nAxes)) || (rc = nAxes > Remaining(stream) / 4 ? kErrFileReadWrite : kErrNone) ||
            (rc = Skip(stream, 4LL * nAxes)))
            return rc;
        std::transform(style.begin(), style.end(), style.begin(), [](char c) { return char(std::tolower(uint8_t(c))); });
        face.fBold = Holds(style, {"bold", "black", "heavy"});
        face.fItalic = Holds(style, {"oblique", "italic"});
        face.fUnderline = Holds(style, {"under"});
        CRichText::CFontTableItem item;
        // The table entry takes the record's mark as its number, so that ReadStyles can store a
        // style's face mark directly in m_nFont.
        item.m_nNumber = face.nMark;
        item.m_sName = FromRoman(family);
        if ((rc = text.AddFontTableEntry(item)))
            return rc;
        faces.push_back(face);
    }
    return kErrNone;
}

int ReadStyles(gCStream& stream, const std::vector<SFace>& faces, std::vector<SStyle>& styles)
{
    uint16_t nCount = 0;
    int rc = Read16(stream, nCount);
    if (rc || nCount == 0)
        return rc ? rc : kErrInvalidFile;
    for (int i = 0; i < nCount; ++i) {
        SStyle style;
        uint16_t nFace = 0;
        uint32_t nSize = 0;
        if ((rc = Read16(stream, style.nMark)) || (rc = Read16(stream, nFace)) || (rc = Read32(stream, nSize)) ||
            (rc = Skip(stream, 18)))
            return rc;
        style.prop = CRichText::PlainRun();
        style.prop.m_nFont = nFace;
        // The size is 16.16 fixed point: 819200 / 65536 gives 12.5.
        style.prop.m_rSize = float(double(nSize) / 65536.0);
        const auto face = std::find_if(faces.begin(), faces.end(), [&](const SFace& f) { return f.nMark == nFace; });
        // A face mark without a record keeps the flags of PlainRun, while m_nFont still holds the
        // mark. With duplicate marks the earliest face wins.
        if (face != faces.end()) {
            style.prop.m_fBold = face->fBold;
            style.prop.m_fItalic = face->fItalic;
            style.prop.m_fUnderline = face->fUnderline;
        }
        styles.push_back(style);
    }
    return kErrNone;
}

// -1, 0 and 1 are right, left and centre; anything else is left.
int32_t AlignmentOf(int16_t v)
{
    return v == -1 ? CRichText::eRight : v == 1 ? CRichText::eCentre : CRichText::eLeft;
}

// Each line adds a paragraph at the current text length, even when it has no characters, and then
// appends its characters one at a time.
int ReadLines(gCStream& stream, CRichText& text, const std::vector<SStyle>& styles)
{
    uint16_t nType = 0, nLines = 0;
    int rc = Read16(stream, nType);
    if (rc || (rc = Skip(stream, 24)) || (rc = Read16(stream, nLines)))
        return rc;
    int nPrevMark = -1;
    for (int k = 0; k < nLines; ++k) {
        uint32_t n = 0;
        uint16_t nOrientation = 0;
        int16_t nAlign = 0;
        if ((rc = Read32(stream, n)) || (rc = Read16(stream, nOrientation)) || (rc = Read16(stream, nAlign)))
            return rc;
        // A character takes four bytes, so a count above a quarter of the bytes left can't be met
        // and is refused before the line adds anything. The sum is taken in 64 bits, so a huge n
        // can't wrap past the limit.
        if (n > Remaining(stream) / 4 || text.Length() + int64_t(n) > gCPsdIOTextParser::kMaxTextUnits)
            return kErrFileReadWrite;
        CRichText::CParagraphProp para;
        para.m_nAlignment = AlignmentOf(nAlign);
        para.m_nStart = text.Length();
        if ((rc = text.AddParagraphProperty(para, 0)))
            return rc;
        for (uint32_t i = 0; i < n; ++i) {
            uint16_t c = 0, nMark = 0;
            if ((rc = Read16(stream, c)) || (rc = Read16(stream, nMark)))
                return rc;
            // A run opens at the start of each line and wherever the mark changes, which can
            // repeat a style across lines; ReadTypeInfoV5 culls duplicates later. A mark without a
            // style adds no run, so its characters stay in the run before them.
            if (i == 0 || nMark != nPrevMark) {
                const auto style = std::find_if(styles.begin(), styles.end(),
                                                [&](const SStyle& s) { return s.nMark == nMark; });
                if (style != styles.end()) {
                    CRichText::CCharProp run = style->prop;
                    run.m_nStart = text.Length();
                    if ((rc = text.AddCharacterProperty(run, 0)))
                        return rc;
                }
            }
            nPrevMark = nMark;
            if ((rc = text.AddCharacter(c)))
                return rc;
        }
    }
    return kErrNone;
}

// Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The clamp comes before the cast because
// converting an out-of-range float to an unsigned integer is undefined.
uint32_t Byte(float v) { return uint32_t(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); }

uint32_t FromRGB(float r, float g, float b, uint32_t nAlpha)
{
    return nAlpha << 24 | Byte(r) << 16 | Byte(g) << 8 | Byte(b);
}

uint32_t ColourOf(uint16_t nSpace, const uint16_t c[4])
{
    const float u0 = c[0] / 65535.0f, u1 = c[1] / 65535.0f, u2 = c[2] / 65535.0f;
    float r = 0, g = 0, b = 0;
    switch (nSpace) {
    case 0:
        return uint32_t(c[0] >> 8) << 16 | uint32_t(c[1] >> 8) << 8 | uint32_t(c[2] >> 8);
    case 1:
        CColourSpace::HSVtoRGB(u0, u1, u2, r, g, b);
        return FromRGB(r, g, b, 0);
    case 2: {
        const uint32_t k = c[3] >> 8;
        // The fourth component darkens each of the others and the sum saturates: a high byte of
        // 100 with k = 50 gives 105, and 200 with k = 100 gives 0.
        auto ink = [k](uint16_t v) { return 255 - std::min(255u, uint32_t(v >> 8) + k); };
        return 0xFF000000u | ink(c[0]) << 16 | ink(c[1]) << 8 | ink(c[2]);
    }
    case 3:
        CColourSpace::LABtoRGB(u0, u1, u2, r, g, b);
        return FromRGB(r, g, b, 0);
    case 4:
        return 0xFF000000u | uint32_t(c[0] >> 8) * 0x010101u;
    case 5:
        // Without saturation the hue has no effect, so the lightness fills all three bytes. The
        // arguments are swapped because HLStoRGB takes lightness before saturation.
        if (c[1] == 0)
            return Byte(u2) * 0x010101u;
        CColourSpace::HLStoRGB(u0, u2, u1, r, g, b);
        return FromRGB(r, g, b, 0);
    case 6:
        CColourSpace::XYZtoRGB(C3RPoint{u0, u1, u2}, r, g, b);
        return FromRGB(r, g, b, 0);
    default:
        return 0;
    }
}

// The one colour goes to every run already in text, so this must come after ReadLines. Four
// components are read whatever the space, which keeps the stream in step for the byte that
// follows.
int ReadColour(gCStream& stream, CRichText& text)
{
    uint16_t nSpace = 0, c[4] = {};
    int rc = Read16(stream, nSpace);
    for (int i = 0; rc == kErrNone && i < 4; ++i)
        rc = Read16(stream, c[i]);
    if (rc)
        return rc;
    const uint32_t nColour = ColourOf(nSpace, c);
    for (int i = 0; i < text.CharPropCount(); ++i)
        text.GetCharacterProperty(i)->m_nColour = nColour;
    return kErrNone;
}

// A length byte and up to 255 Mac OS Roman characters.
int WritePascal(gCStream& stream, const std::string& s)
{
    const uint8_t n = uint8_t(std::min<size_t>(s.size(), 255));
    const int rc = stream.WriteUint8(n);
    return rc || n == 0 ? rc : stream.WriteBlock(s.data(), n);
}

std::string ToRoman(const gCString& s)
{
    std::string out;
    for (int64_t i = 0; i < s.Length(); ++i) {
        uint8_t b = '?';
        MacRoman::Encode(s.Units()[i], b);
        out.push_back(char(b));
    }
    return out;
}

CRichText::CCharProp RunOf(const CRichText& text, int r)
{
    return r < text.CharPropCount() ? text.CharPropAt(r) : CRichText::PlainRun();
}

// Writes one face per run, not per font, with mark i + 1. The style name spells out the flags,
// such as "BoldOblique", and ReadFaces recovers them from there. Arial stands in when the font
// number lies outside the table.
int WriteFace(gCStream& stream, CRichText& text, int i)
{
    const CRichText::CCharProp run = RunOf(text, i);
    std::string family = "Arial";
    if (run.m_nFont >= 0 && run.m_nFont < text.FontCount())
        family = ToRoman(text.GetFont(run.m_nFont)->m_sName);
    const std::string style = std::string(run.m_fBold ? "Bold" : "") + (run.m_fItalic ? "Oblique" : "") +
                              (run.m_fUnderline ? "Underline" : "");
    int rc = Write16(stream, uint16_t(i + 1));
    if (rc || (rc = Write32(stream, 0)) || (rc = WritePascal(stream, style.empty() ? family : family + "-" + style)) ||
        (rc = WritePascal(stream, family)) || (rc = WritePascal(stream, style)) || (rc = Write16(stream, 0)))
        return rc;
    return Write32(stream, 0);
}

// Style i + 1 points to face i + 1, as WriteFace makes one for each run. The size is rounded and
// clamped before the cast: 12.5 becomes 819200. Four zero words and the two tail bytes make up the
// 18 bytes ReadStyles skips.
int WriteStyle(gCStream& stream, const CRichText& text, int i)
{
    const double rSize = double(RunOf(text, i).m_rSize) * 65536.0;
    const uint32_t nSize = uint32_t(std::clamp(rSize + 0.5, 0.0, 4294967295.0));
    int rc = Write16(stream, uint16_t(i + 1));
    if (rc || (rc = Write16(stream, uint16_t(i + 1))) || (rc = Write32(stream, nSize)))
        return rc;
    for (int k = 0; k < 4; ++k)
        if ((rc = Write32(stream, 0)))
            return rc;
    const uint8_t tail[] = {1, 0};
    return stream.WriteBlock(tail, 2);
}

// The first paragraph's alignment serves the whole text. 0xFFFF is -1 once ReadLines takes it back
// as a signed value.
uint16_t AlignmentCode(CRichText& text)
{
    const CRichText::CParagraphProp* p = text.ParaPropCount() ? text.GetParagraphProperty(0) : nullptr;
    if (!p)
        return 0;
    return p->m_nAlignment == CRichText::eRight ? 0xFFFF : p->m_nAlignment == CRichText::eCentre ? 1 : 0;
}

int WriteLines(gCStream& stream, CRichText& text)
{
    const std::vector<int> starts = gCPsdIOTextParser::LineStarts(text);
    // Counts and line starts the format holds in 16 and 32 bits.
    if (starts.size() > 0xFFFF)
        return kErrBadParam;
    const uint16_t nAlign = AlignmentCode(text);
    const uint16_t* p = text.Text().Units();
    int rc = Write16(stream, uint16_t(starts.size()));
    int nRun = 0;
    for (size_t k = 0; rc == kErrNone && k < starts.size(); ++k) {
        const int n = gCPsdIOTextParser::LineLength(starts, k, text.Length());
        if ((rc = Write32(stream, uint32_t(n))) || (rc = Write16(stream, 0)) || (rc = Write16(stream, nAlign)))
            return rc;
        // nRun carries over between lines because i keeps growing. The inner loop settles on the
        // last run that starts at or before i, and nRun + 1 is the mark WriteStyle gave it. A line
        // feed goes out as a carriage return.
        for (int i = starts[k]; rc == kErrNone && i < starts[k] + n; ++i) {
            while (nRun + 1 < text.CharPropCount() && text.CharPropAt(nRun + 1).m_nStart <= i)
                ++nRun;
            if ((rc = Write16(stream, p[i] == 10 ? 13 : p[i])) == kErrNone)
                rc = Write16(stream, uint16_t(nRun + 1));
        }
    }
    return rc;
}

} // namespace

// Faces, styles, lines and colour must be read in that order, each using what came before. A
// version other than 6 returns kErrNone without touching fComplete, so the caller has to set it
// beforehand and test it. After an error text may be partly filled.
int psd::ReadTypeInfoV5(gCStream& stream, CRichText& text, uint16_t nVersion, bool& fComplete)
{
    if (nVersion != 6)
        return kErrNone;
    std::vector<SFace> faces;
    std::vector<SStyle> styles;
    uint8_t nAntiAlias = 0;
    int rc = ReadFaces(stream, text, faces);
    if (rc || (rc = ReadStyles(stream, faces, styles)) || (rc = ReadLines(stream, text, styles)) ||
        (rc = ReadColour(stream, text)) || (rc = stream.ReadUint8(nAntiAlias)))
        return rc;
    if (text.VerifyStyleTables() == kErrNone)
        text.CullDuplicateStyleRuns();
    fComplete = true;
    return kErrNone;
}

// Writes the fields in the order ReadTypeInfoV5 reads them. Runs are limited to 0xFFFF because
// their count and their marks, 1 to nRuns, have 16 bits.
int gCPsdIOTextParser::WriteTextToPhotoshopV5(gCStream& stream, CRichText text)
{
    if (text.Length() > kMaxTextUnits || text.CharPropCount() > 0xFFFF)
        return kErrBadParam;
    // A text without runs is written with one plain run, so that it reads back.
    const int nRuns = std::max(1, text.CharPropCount());
    int rc = Write16(stream, 6);
    if (rc || (rc = Write16(stream, uint16_t(nRuns))))
        return rc;
    for (int i = 0; i < nRuns && rc == kErrNone; ++i)
        rc = WriteFace(stream, text, i);
    if (rc || (rc = Write16(stream, uint16_t(nRuns))))
        return rc;
    for (int i = 0; i < nRuns && rc == kErrNone; ++i)
        rc = WriteStyle(stream, text, i);
    if (rc || (rc = Write16(stream, 0)) || (rc = Write32(stream, 65535)) || (rc = Write32(stream, uint32_t(text.Length()))))
        return rc;
    for (int k = 0; k < 4; ++k)
        if ((rc = Write32(stream, 0)))
            return rc;
    if ((rc = WriteLines(stream, text)))
        return rc;
    // Just the first run's colour is kept. Multiplying by 257 repeats the byte: 0x80 becomes
    // 0x8080, whose high byte ColourOf takes back for space 0.
    const uint32_t c = RunOf(text, 0).m_nColour;
    if ((rc = Write16(stream, 0)) || (rc = Write16(stream, uint16_t(((c >> 16) & 0xFF) * 257))) ||
        (rc = Write16(stream, uint16_t(((c >> 8) & 0xFF) * 257))) || (rc = Write16(stream, uint16_t((c & 0xFF) * 257))) ||
        (rc = Write16(stream, 0)))
        return rc;
    return stream.WriteUint8(1);
}
