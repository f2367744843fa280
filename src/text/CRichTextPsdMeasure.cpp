/*
 * Passes questions about line sizes, character positions and glyphs on to m_Renderer and repacks
 * the answers as plain structures and vectors. The vectors are sized and zeroed first, so a caller
 * gets the expected number of entries even when the renderer cannot answer.
 */
#include "text/CRichTextPsdMeasure.h"

#include <algorithm>

namespace {

// A line may be as wide as the layer allows.
constexpr float kLineLimit = 10000.0f;

// Paragraph 0 and the run (-1: the plain default).
CRichTextRenderer::CCursor CursorAt(int run) { return CRichTextRenderer::CCursor{0, run}; }

// A run of -1 or one out of range gives null, which stands for no run properties.
const CRichText::CCharProp* RunAt(CRichText& text, int run)
{
    return run >= 0 && run < text.CharPropCount() ? text.GetCharacterProperty(run) : nullptr;
}

} // namespace

gCPsdTextMeasure::SLineSize CRichTextPsdMeasure::MeasureLine(CRichText& text, int first, int last, int run)
{
    CRichTextRenderer::CCursor cursor = CursorAt(run);
    const CRichTextRenderer::CLineMeasure m = m_Renderer.MeasureLineSize(kLineLimit, text, first, last, cursor);
    // The renderer's ascent is negative, so -12 is returned as 12.
    return {m.m_rWidth, m.m_rHeight, -m.m_rNegAscent};
}

void CRichTextPsdMeasure::Positions(CRichText& text, int first, int count, int nLimit, int run,
                                    std::vector<int32_t>& x)
{
    gCArray<int32_t> positions;
    // There is one more boundary than characters; a count of 0 or less still yields a single 0.
    x.assign(size_t(std::max(count, 0)) + 1, 0);
    if (count < 1 || positions.SetSize(count + 1) != 0)
        return;
    for (int i = 0; i <= count; ++i)
        positions[i] = 0;
    m_Renderer.GetCharacterPositions(text, first, positions, 0, nLimit, CursorAt(run));
    for (int i = 0; i <= count; ++i)
        x[size_t(i)] = positions[i];
}

void CRichTextPsdMeasure::Glyphs(CRichText& text, int run, const uint16_t* chars, int count,
                                 std::vector<uint16_t>& glyphs)
{
    gCArray<uint16_t> found;
    glyphs.assign(size_t(std::max(count, 0)), 0);
    if (m_Renderer.GetGlyphs(RunAt(text, run), text, chars, count, found) != 0)
        return;
    // Copies no more than the renderer returned; glyphs beyond that stay 0.
    for (int i = 0; i < std::min(count, found.GetSize()); ++i)
        glyphs[size_t(i)] = found[i];
}
