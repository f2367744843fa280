/*
 * Loads fonts and lays out, measures and draws text with Pango, Fontconfig and FreeType, and
 * converts Unicode text with GLib. The ways to get a font build a Pango description and pass it to
 * Make, which loads the font once to read its metrics. The font keeps the description, and later
 * calls load from it again through the one shared font map. A text layout converts its UTF-16 text
 * to UTF-8 for Pango and keeps a table of offsets, so that callers can go on using unit indices.
 */
#include "platform/PlatformText.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <pango/pangofc-fontmap.h>
#include <pango/pangoft2.h>
#include FT_BITMAP_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace platform {

namespace {

constexpr float kDefaultSize = 12.0f;

// One font map for the process: one point is one pixel.
PangoFontMap* FontMap()
{
    static PangoFontMap* map = [] {
        PangoFontMap* m = pango_ft2_font_map_new();
        pango_ft2_font_map_set_resolution(PANGO_FT2_FONT_MAP(m), 72.0, 72.0);
        return m;
    }();
    return map;
}

// The caller owns the context and must unref it.
PangoContext* NewContext()
{
    PangoContext* ctx = pango_font_map_create_context(FontMap());
    // Glyph positions stay fractional instead of snapping to whole pixels, which suits the
    // subpixel rendering in Draw.
    pango_context_set_round_glyph_positions(ctx, FALSE);
    return ctx;
}

PangoFontDescription* Desc(void* p) { return static_cast<PangoFontDescription*>(p); }

// The folder that holds the fonts the program loads from its resources.
std::string PrivateFontFolder()
{
    // Made once per process. mkdtemp replaces the X's in place, so the pattern becomes the real
    // path. When it fails, the folder stays empty and FromData returns null.
    static std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "pictova-fonts-XXXXXX").string();
        return mkdtemp(pattern.data()) ? pattern : std::string();
    }();
    return folder;
}

std::string FamilyOfFile(const std::string& path)
{
    int count = 0;
    // Index 0 asks for the first face of the file.
    FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    std::string family;
    FcChar8* name = nullptr;
    if (pattern && FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch && name)
        family = reinterpret_cast<const char*>(name);
    if (pattern)
        FcPatternDestroy(pattern);
    return family;
}

// UTF-16 to UTF-8, with the UTF-8 offset of every unit and of the end.
std::string ToUtf8(const uint16_t* units, size_t count, std::vector<int>& byteOfUnit)
{
    std::string out;
    // One entry more than there are units, so the table is never empty, even for empty text.
    byteOfUnit.assign(count + 1, 0);
    for (size_t i = 0; i < count; ++i) {
        byteOfUnit[i] = int(out.size());
        uint32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // A surrogate pair becomes one character: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            // Nothing has been appended since the first half, so both halves get the same offset.
            // The extra ++i keeps the loop from reading the second half again.
            byteOfUnit[++i] = int(out.size());
        } else if (c >= 0xD800 && c < 0xE000) {
            // Half a pair on its own has no valid UTF-8 form, so the replacement character takes
            // its place.
            c = 0xFFFD;
        } else if (c == 0) {
            c = 0x20; // Pango stops at a NUL
        }
        char buf[6];
        const int n = g_unichar_to_utf8(c, buf);
        out.append(buf, size_t(n));
    }
    byteOfUnit[count] = int(out.size());
    return out;
}

} // namespace

PlatformFont::~PlatformFont()
{
    if (m_pDescription)
        pango_font_description_free(Desc(m_pDescription));
}

// Takes ownership of the description. It is stored in the font at once, so the destructor frees it
// even when no font loads and the result is null.
std::unique_ptr<PlatformFont> PlatformFont::Make(void* description)
{
    std::unique_ptr<PlatformFont> font(new PlatformFont());
    font->m_pDescription = description;
    PangoFontDescription* desc = Desc(description);
    if (!(pango_font_description_get_set_fields(desc) & PANGO_FONT_MASK_SIZE))
        pango_font_description_set_absolute_size(desc, kDefaultSize * PANGO_SCALE);
    // At 72 dpi a size in points and an absolute size give the same number, so this is in pixels
    // either way.
    font->m_rSize = float(pango_font_description_get_size(desc)) / PANGO_SCALE;
    PangoContext* ctx = NewContext();
    PangoFont* loaded = pango_font_map_load_font(FontMap(), ctx, desc);
    if (loaded) {
        PangoFontMetrics* m = pango_font_get_metrics(loaded, nullptr);
        font->m_rAscent = float(pango_font_metrics_get_ascent(m)) / PANGO_SCALE;
        font->m_rDescent = float(pango_font_metrics_get_descent(m)) / PANGO_SCALE;
        const float height = float(pango_font_metrics_get_height(m)) / PANGO_SCALE;
        // The leading is what the line height has beyond ascent and descent: 15 - 11 - 3 = 1.
        // Pango reports a height of 0 when it knows none, and the limit then gives 0 instead of a
        // negative leading.
        font->m_rLeading = std::max(0.0f, height - font->m_rAscent - font->m_rDescent);
        pango_font_metrics_unref(m);
        g_object_unref(loaded);
    }
    g_object_unref(ctx);
    return loaded ? std::move(font) : nullptr;
}

std::unique_ptr<PlatformFont> PlatformFont::FromData(const uint8_t* data, size_t size)
{
    const std::string folder = PrivateFontFolder();
    if (!data || size == 0 || folder.empty())
        return nullptr;
    static int serial = 0;
    // The counter gives each font a file of its own. A file that was added stays in place, because
    // Fontconfig knows the font by its path; a file that could not be used is removed.
    const std::string path = folder + "/font" + std::to_string(++serial);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return nullptr;
    const bool written = std::fwrite(data, 1, size, f) == size;
    std::fclose(f);
    const std::string family = written ? FamilyOfFile(path) : std::string();
    if (family.empty() || !FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(path.c_str()))) {
        std::remove(path.c_str());
        return nullptr;
    }
    // The font map already exists and may have cached earlier matches. Without this call it might
    // not find the new family.
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(FontMap()));
    PangoFontDescription* desc = pango_font_description_new();
    // Only the family is set, so Make supplies the default size, and AtSize gives the font
    // another.
    pango_font_description_set_family(desc, family.c_str());
    return Make(desc);
}

std::unique_ptr<PlatformFont> PlatformFont::ByName(const std::string& name)
{
    if (name.empty())
        return nullptr;
    PangoFontDescription* desc = pango_font_description_from_string(name.c_str());
    // A trailing number is part of the name, not a size.
    pango_font_description_unset_fields(desc, PANGO_FONT_MASK_SIZE);
    return Make(desc);
}

std::unique_ptr<PlatformFont> PlatformFont::ByFamily(const std::string& family, bool bold, bool italic, float size)
{
    if (family.empty())
        return nullptr;
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, family.c_str());
    pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Pango counts in units of 1/1024 pixel, so size 12 becomes 12288. A size of 0 or less takes
    // the default.
    pango_font_description_set_absolute_size(desc, double(size > 0 ? size : kDefaultSize) * PANGO_SCALE);
    return Make(desc);
}

std::unique_ptr<PlatformFont> PlatformFont::AtSize(float size) const
{
    // Make takes over the description it is given, so this font's own has to be copied.
    PangoFontDescription* desc = pango_font_description_copy(Desc(m_pDescription));
    pango_font_description_set_absolute_size(desc, double(size > 0 ? size : kDefaultSize) * PANGO_SCALE);
    return Make(desc);
}

std::string PlatformFont::FamilyName() const
{
    PangoContext* ctx = NewContext();
    PangoFont* loaded = pango_font_map_load_font(FontMap(), ctx, Desc(m_pDescription));
    std::string family;
    if (loaded) {
        // The stored description holds the family asked for. Describing the loaded font gives the
        // one that was matched, which may differ.
        PangoFontDescription* actual = pango_font_describe(loaded);
        if (const char* f = pango_font_description_get_family(actual))
            family = f;
        pango_font_description_free(actual);
        g_object_unref(loaded);
    }
    g_object_unref(ctx);
    return family;
}

std::string PlatformFont::DisplayName() const
{
    PangoFontDescription* desc = pango_font_description_copy(Desc(m_pDescription));
    // The size is dropped from a copy, so the name carries family and style only and this font
    // keeps its size.
    pango_font_description_unset_fields(desc, PANGO_FONT_MASK_SIZE);
    char* s = pango_font_description_to_string(desc);
    std::string name = s ? s : "";
    g_free(s);
    pango_font_description_free(desc);
    return name;
}

// Looks up each unit by itself, without shaping, so ligatures are not formed and surrogate pairs
// are not joined. When the font cannot be loaded, every glyph is 0.
void PlatformFont::Glyphs(const uint16_t* units, size_t count, uint16_t* glyphs) const
{
    PangoContext* ctx = NewContext();
    PangoFont* loaded = pango_font_map_load_font(FontMap(), ctx, Desc(m_pDescription));
    // The HarfBuzz font belongs to the Pango font, which therefore stays referenced until the loop
    // is done.
    hb_font_t* hb = loaded ? pango_font_get_hb_font(loaded) : nullptr;
    for (size_t i = 0; i < count; ++i) {
        hb_codepoint_t glyph = 0;
        if (!hb || !hb_font_get_nominal_glyph(hb, units[i], &glyph))
            glyph = 0;
        glyphs[i] = uint16_t(glyph);
    }
    if (loaded)
        g_object_unref(loaded);
    g_object_unref(ctx);
}

PlatformTextLayout::PlatformTextLayout(const PlatformFont& font, const uint16_t* units, size_t count,
                                       double wrapWidth, bool underline)
{
    PangoContext* ctx = NewContext();
    PangoLayout* layout = pango_layout_new(ctx);
    // The layout holds its own reference to the context.
    g_object_unref(ctx);
    pango_layout_set_font_description(layout, Desc(font.m_pDescription));
    const std::string utf8 = ToUtf8(units, count, m_aByteOfUnit);
    pango_layout_set_text(layout, utf8.data(), int(utf8.size()));
    if (wrapWidth > 0) {
        pango_layout_set_width(layout, int(wrapWidth * PANGO_SCALE));
        // Lines break between words, and inside a word only when it is too long for a line by
        // itself.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    if (underline) {
        PangoAttrList* attrs = pango_attr_list_new();
        // The list takes over the attribute, which covers the whole text as no range is set. The
        // layout then keeps its own reference to the list.
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    m_pLayout = layout;
}

PlatformTextLayout::~PlatformTextLayout() { g_object_unref(static_cast<PangoLayout*>(m_pLayout)); }

void PlatformTextLayout::SuggestSize(double& width, double& height) const
{
    PangoRectangle logical;
    // The logical extents include spaces and the full line height, where the ink extents would
    // cover just the visible marks.
    pango_layout_get_extents(static_cast<PangoLayout*>(m_pLayout), nullptr, &logical);
    width = double(logical.width) / PANGO_SCALE;
    height = double(logical.height) / PANGO_SCALE;
}

int PlatformTextLayout::LineCount() const { return pango_layout_get_line_count(static_cast<PangoLayout*>(m_pLayout)); }

double PlatformTextLayout::Baseline() const
{
    return double(pango_layout_get_baseline(static_cast<PangoLayout*>(m_pLayout))) / PANGO_SCALE;
}

double PlatformTextLayout::XForIndex(size_t i) const
{
    // An index past the end is taken as the end, the table's last entry. Both halves of a
    // surrogate pair give the same x.
    const int byte = m_aByteOfUnit[std::min(i, m_aByteOfUnit.size() - 1)];
    int line = 0, x = 0;
    pango_layout_index_to_line_x(static_cast<PangoLayout*>(m_pLayout), byte, FALSE, &line, &x);
    return double(x) / PANGO_SCALE;
}

void PlatformTextLayout::Draw(uint8_t* grey, int width, int height, int stride, double x, double yTop,
                              double frameWidth, EAlign align) const
{
    if (!grey || width <= 0 || height <= 0)
        return;
    // The bitmap only describes the caller's buffer and owns nothing, so it is not released
    // afterwards.
    FT_Bitmap bitmap;
    FT_Bitmap_Init(&bitmap);
    bitmap.rows = unsigned(height);
    bitmap.width = unsigned(width);
    bitmap.pitch = stride;
    bitmap.buffer = grey;
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    PangoLayoutIter* it = pango_layout_get_iter(static_cast<PangoLayout*>(m_pLayout));
    do {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        const double lineWidth = double(logical.width) / PANGO_SCALE;
        double left = x;
        // With x = 10, a frame of 200 and a line of 60, right alignment starts at 150 and centring
        // at 80. A line wider than the frame starts to the left of x.
        if (align == eRight)
            left = x + frameWidth - lineWidth;
        else if (align == eCentre)
            left = x + (frameWidth - lineWidth) * 0.5;
        // The iterator gives the baseline from the top of the layout, not of the line, so yTop is
        // all that has to be added.
        const double baseline = yTop + double(pango_layout_iter_get_baseline(it)) / PANGO_SCALE;
        pango_ft2_render_layout_line_subpixel(&bitmap, line, int(left * PANGO_SCALE), int(baseline * PANGO_SCALE));
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
}

bool Utf8ToUtf16Nfc(std::string_view utf8, std::u16string& units)
{
    // Validation with a given length also refuses zero bytes, so the normalized text can be read
    // up to its terminator below. Normalizing joins marks to their letters: "e" and U+0301 become
    // the single unit U+00E9.
    if (!g_utf8_validate(utf8.data(), gssize(utf8.size()), nullptr))
        return false;
    gchar* pszNfc = g_utf8_normalize(utf8.data(), gssize(utf8.size()), G_NORMALIZE_NFC);
    glong nUnits = 0;
    gunichar2* pUnits = pszNfc ? g_utf8_to_utf16(pszNfc, -1, nullptr, &nUnits, nullptr) : nullptr;
    if (pUnits)
        units.assign(reinterpret_cast<const char16_t*>(pUnits), size_t(nUnits));
    g_free(pUnits);
    g_free(pszNfc);
    return pUnits != nullptr;
}

void AppendUtf8(char32_t c, std::string& utf8)
{
    char bytes[6];
    // g_unichar_to_utf8 needs room for 6 bytes and returns how many it wrote, without a
    // terminator: U+00E9 appends C3 A9.
    utf8.append(bytes, size_t(g_unichar_to_utf8(gunichar(c), bytes)));
}

std::string MapCaseUtf8(std::string_view utf8, bool fUpper)
{
    // The mapping follows the current locale and may change the length: "ß" becomes "SS" in upper
    // case. GLib returns a new string, which is freed after the copy.
    gchar* pszMapped = fUpper ? g_utf8_strup(utf8.data(), gssize(utf8.size()))
                              : g_utf8_strdown(utf8.data(), gssize(utf8.size()));
    std::string mapped = pszMapped ? pszMapped : "";
    g_free(pszMapped);
    return mapped;
}

} // namespace platform
