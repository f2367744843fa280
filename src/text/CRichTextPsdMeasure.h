#pragma once
#include "formats/gCPsdIOTextParser.h"
#include "text/CRichTextRenderer.h"

// Measures the lines, characters and glyphs of text layers written to PSD
// files, with the rich text renderer; the application installs it
// (gCPsdTextMeasure::Install).
class CRichTextPsdMeasure final : public gCPsdTextMeasure {
public:
    SLineSize MeasureLine(CRichText& text, int first, int last, int run) override;
    void Positions(CRichText& text, int first, int count, int nLimit, int run, std::vector<int32_t>& x) override;
    void Glyphs(CRichText& text, int run, const uint16_t* chars, int count, std::vector<uint16_t>& glyphs) override;

private:
    CRichTextRenderer m_Renderer;
};
