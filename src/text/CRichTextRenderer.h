#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "base/gCArray.h"
#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "formats/CRichText.h"
#include "base/CPixel.h"

class CImage;
namespace platform {
class PlatformFont;
}

// Measures and draws a rich text: cuts it into style ranges, breaks lines
// at a width at word boundaries, gives the x of every character of a line,
// and draws runs in their colours while writing each run's custom bytes
// into an optional mask by coverage.
class CRichTextRenderer : public gCBaseObject {
public:
    // Where a walk through the text stands: the paragraph property and the
    // run in force (indices into the model's tables; -1 for the plain default).
    struct CCursor {
        int32_t m_nPara = 0;
        int32_t m_nRun = 0;
    };
    // Width, the tallest run's ascent + descent, and that run's negated ascent.
    struct CLineMeasure {
        float m_rWidth = 0;
        float m_rHeight = 0;
        float m_rNegAscent = 0;
    };

    CRichTextRenderer() = default;
    virtual ~CRichTextRenderer() = default;

    // The last index of the style range that begins at first.
    int GetNextStyleRun(CRichText& text, int first, int last, CCursor& cursor) const;
    // The font of a run (null: the plain default), at the run's size.
    std::unique_ptr<platform::PlatformFont> CreateFont(const CRichText::CCharProp* run, CRichText& text) const;
    // Measures count characters from start and shortens them to fit width
    // (count, break index and line-end flag are updated); gives width and height.
    gCRPoint MeasureSingleRunExt(const platform::PlatformFont* font, CRichText& text, int start, int& count,
                                 float width, int& breakIndex, int& lineEnd) const;
    // One line from start; last (passed as the text's last index) becomes its last character.
    CLineMeasure MeasureLineSize(float width, CRichText& text, int start, int& last, CCursor& cursor) const;
    // Width and height of the whole laid-out text.
    gCPoint CalcTextArea(CRichText& text, float width) const;
    // The x of the character boundaries of the line that begins at start,
    // placed between left and right by the paragraph's alignment.
    void GetCharacterPositions(CRichText& text, int start, gCArray<int32_t>& positions, int left, int right,
                               CCursor cursor) const;
    // The run's font's glyph for each character.
    int GetGlyphs(const CRichText::CCharProp* run, CRichText& text, const uint16_t* chars, int count,
                  gCArray<uint16_t>& glyphs) const;

    // Draws the whole text from the top-left corner, breaking lines at the target's width.
    virtual int RenderText(CRichText& text, CImage& target, CImage* mask);
    // Draws characters first..last as one row with the baseline y0 pixels below the top.
    virtual int RenderTextSingleLine(CRichText& text, CImage& target, int first, int last, CCursor& cursor,
                                     int y0, CImage* mask);
    // Composites one rendered range (8-bit coverage, target-sized) in its
    // colour; the mask moves toward the custom bytes by the coverage.
    static void CompositeRenderedLine(const uint8_t* coverage, CImage& target, CImage* mask, CPixel colour,
                                      CPixel custom);

private:
    // Draws one range at x with the baseline at y; returns its measured width.
    float DrawRange(CRichText& text, CImage& target, CImage* mask, int first, int& count, float x, float baseline,
                    CCursor& cursor, float available) const;
    const CRichText::CCharProp* Run(CRichText& text, const CCursor& cursor) const;
    // The run's font, made once per family, weight, slant and size.
    const platform::PlatformFont* CachedFont(const CRichText::CCharProp* run, CRichText& text) const;
    // MeasureSingleRunExt for a run inside a line: lays out a growing prefix
    // and stops once the line's end is settled well inside it.
    gCRPoint MeasureRunInLine(const platform::PlatformFont* font, CRichText& text, int start, int& count,
                              float width, int& breakIndex, int& lineEnd) const;

    using CFontKey = std::tuple<std::string, bool, bool, float>;
    mutable std::map<CFontKey, std::shared_ptr<platform::PlatformFont>> m_Fonts;
};
