/*
 * Draws a ruler's characters as images and hands them out by entry number. ForScale searches a
 * shared cache and, on a miss, has Create render the whole set before storing it. Callers turn a
 * character into an entry with EntryOf and fetch its image with Glyph, so the order in which
 * Create appends must match the entry constants.
 */
#include "stencils/CPV6FrisketWidgetRulerCharArray.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "raster/CImage8.h"
#include "text/CTextRenderer.h"
#include "text/gCFont.h"
#include <array>
#include <string_view>

namespace {

constexpr float kDigitPoints = 10, kUnitPoints = 12;
// The font resource the ruler writes with.
constexpr int32_t kRulerFont = 100200;
// The units' names (their short form follows the first "|").
constexpr std::array<uint32_t, 4> kUnitNames{3000000272u, 3000000269u, 3000000271u, 3000000270u};

} // namespace

const CPV6FrisketWidgetRulerCharArray* CPV6FrisketWidgetRulerCharArray::ForScale(float scale)
{
    // The scale is compared exactly, so 1.5 and 1.5001 get separate sets.
    for (const auto& glyphs : s_aCache)
        if (glyphs->m_rScale == scale)
            return glyphs.get();
    std::unique_ptr<CPV6FrisketWidgetRulerCharArray> made(new CPV6FrisketWidgetRulerCharArray(scale));
    if (made->Create() != kErrNone)
        return nullptr;
    // A failed set is not stored, so the next call for that scale tries again. The cache holds
    // pointers, so its growth leaves sets already handed out in place until DestroyAll.
    s_aCache.push_back(std::move(made));
    return s_aCache.back().get();
}

void CPV6FrisketWidgetRulerCharArray::DestroyAll()
{
    s_aCache.clear();
}

const CImage8* CPV6FrisketWidgetRulerCharArray::Glyph(int32_t index) const
{
    return index >= 0 && size_t(index) < m_aImages.size() ? m_aImages[size_t(index)].get() : nullptr;
}

int32_t CPV6FrisketWidgetRulerCharArray::EntryOf(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return int32_t(c - u'0');
    return c == u'.' ? kPoint : -1;
}

int CPV6FrisketWidgetRulerCharArray::Create()
{
    m_aImages.clear();
    CTextRenderer renderer;
    if (const gCString face = gCFont::FaceOfResource(kRulerFont); !face.IsEmpty())
        renderer.m_csFace = face;
    const auto add = [&](const gCString& text) {
        auto image = std::make_unique<CImage8>();
        const int rc = renderer.RenderText(text, image.get(), 1);
        m_aImages.push_back(std::move(image));
        return rc;
    };
    renderer.m_rPointHeight = kDigitPoints * m_rScale;
    // Digits take entries 0 to 9 and the point 10; the unit names below follow as 11 to 14.
    for (const char16_t c : std::u16string_view(u"0123456789.")) {
        const char16_t text[2] = {c, 0};
        if (const int rc = add(TextOf(text)))
            return rc;
    }
    renderer.m_rPointHeight = kUnitPoints * m_rScale;
    for (const uint32_t id : kUnitNames)
        if (const int rc = add(AppString(id, 1)))
            return rc;
    return kErrNone;
}
