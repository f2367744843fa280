#pragma once
#include <string_view>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A font at one size, found through Fontconfig and shaped by HarfBuzz
// through Pango. Sizes are in pixels (one point is one pixel, as on the
// desktop the system was made for). Needs no display.
class PlatformFont {
public:
    ~PlatformFont();
    PlatformFont(const PlatformFont&) = delete;
    PlatformFont& operator=(const PlatformFont&) = delete;

    // The family of a complete font file's bytes (added to the program's own
    // fonts); null when the bytes are no font Fontconfig can read.
    static std::unique_ptr<PlatformFont> FromData(const uint8_t* data, size_t size);
    // A face by name ("DejaVu Sans Bold", "Helvetica"): an unknown family
    // takes the desktop's nearest match. Null for an empty name.
    static std::unique_ptr<PlatformFont> ByName(const std::string& utf8Name);
    // A family with bold and italic traits at a size; null for an empty family.
    static std::unique_ptr<PlatformFont> ByFamily(const std::string& utf8Family, bool bold, bool italic, float size);
    // The same face at another size (0: the default size, 12).
    std::unique_ptr<PlatformFont> AtSize(float size) const;

    float Size() const { return m_rSize; }
    float Ascent() const { return m_rAscent; }
    float Descent() const { return m_rDescent; }
    float Leading() const { return m_rLeading; }
    // The family Fontconfig chose, and the name asked for with its style.
    std::string FamilyName() const;
    std::string DisplayName() const;
    // The glyph index of each UTF-16 unit (0 when the face lacks it).
    void Glyphs(const uint16_t* units, size_t count, uint16_t* glyphs) const;

private:
    friend class PlatformTextLayout;
    PlatformFont() = default;
    static std::unique_ptr<PlatformFont> Make(void* description);
    void* m_pDescription = nullptr; // PangoFontDescription
    float m_rSize = 12.0f;
    float m_rAscent = 0, m_rDescent = 0, m_rLeading = 0;
};

// Lines of UTF-16 text in one font: measured, broken at a width and drawn
// as 8-bit coverage. Indices are UTF-16 unit indices.
class PlatformTextLayout {
public:
    enum EAlign { eLeft = 0, eCentre = 1, eRight = 2 };

    // wrapWidth <= 0: lines break only at line breaks.
    PlatformTextLayout(const PlatformFont& font, const uint16_t* units, size_t count, double wrapWidth,
                       bool underline = false);
    ~PlatformTextLayout();
    PlatformTextLayout(const PlatformTextLayout&) = delete;
    PlatformTextLayout& operator=(const PlatformTextLayout&) = delete;

    // The size of the laid-out text (the widest line, the lines' heights).
    void SuggestSize(double& width, double& height) const;
    int LineCount() const;
    // The first line's baseline below the layout's top.
    double Baseline() const;
    // The x of the boundary before unit i of a single line (i may be the count).
    double XForIndex(size_t i) const;
    // Adds the coverage of the lines to a grey buffer (0 none, 255 full).
    // The first line's top is at yTop; each line starts at x, or for eCentre
    // and eRight is placed within [x, x + frameWidth).
    void Draw(uint8_t* grey, int width, int height, int stride, double x, double yTop, double frameWidth,
              EAlign align) const;

private:
    void* m_pLayout = nullptr; // PangoLayout
    std::vector<int> m_aByteOfUnit; // UTF-8 offset of each unit, and of the end
};

// The Unicode rules the system takes from the desktop's text library.
// The UTF-16 units of UTF-8 text in Normalization Form C; false, with the
// units unchanged, when the text is not valid UTF-8.
bool Utf8ToUtf16Nfc(std::string_view utf8, std::u16string& units);
// Appends the UTF-8 bytes of one character.
void AppendUtf8(char32_t c, std::string& utf8);
// The text with every character mapped to upper case (fUpper) or lower case.
std::string MapCaseUtf8(std::string_view utf8, bool fUpper);

} // namespace platform
