#pragma once
#include "base/gCBaseObject.h"
#include <cstdint>
#include <memory>
#include <vector>

class CImage8;

// The glyphs a ruler writes its numbers and unit names with, as coverage
// images at one interface scale: the digits 0 to 9, the point, then the
// short names of the units 0 to 3. Each scale's glyphs are drawn once and
// kept for the life of the program (or until DestroyAll).
class CPV6FrisketWidgetRulerCharArray : public gCBaseObject {
public:
    static constexpr int32_t kPoint = 10, kFirstUnit = 11, kGlyphCount = 15;

    // The glyphs at the scale, drawn on first use; null when they cannot be.
    static const CPV6FrisketWidgetRulerCharArray* ForScale(float scale);
    static void DestroyAll();

    float Scale() const { return m_rScale; }
    // The glyph of the entry, or null.
    const CImage8* Glyph(int32_t index) const;
    // The entry of a character of a number ("0".."9", "."): -1 for others.
    static int32_t EntryOf(char16_t c);

private:
    explicit CPV6FrisketWidgetRulerCharArray(float scale) : m_rScale(scale) {}
    int Create();

    float m_rScale = 1;
    std::vector<std::unique_ptr<CImage8>> m_aImages;
    static inline std::vector<std::unique_ptr<CPV6FrisketWidgetRulerCharArray>> s_aCache;
};
