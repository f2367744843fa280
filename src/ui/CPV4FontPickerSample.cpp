// The font picker's sample: "Aa Bb Cc 123" in the chosen font, drawn into
// the sample widget's image and centred there.
#include "ui/CPV4FontPicker.h"
#include "base/ErrorCodes.h"
#include "formats/CRichText.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CTiler.h"
#include "text/CRichTextRenderer.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <memory>

namespace {

// InkedArea finds the glyphs purely by their difference from the paper, so the ink and the paper
// of one lighting mode must never be the same value.
constexpr uint32_t kLightInk = 0xFF222222u, kDarkInk = 0xFFFFFFFFu;
constexpr uint32_t kLightPaper = 0xFFFFFFFFu, kDarkPaper = 0xFF303030u;

// The smallest rectangle holding every pixel that differs from the fill;
// right <= left when there is none.
gCRect InkedArea(const CImNav& nav, CPixel fill)
{
    // The rectangle starts inside out, so the first differing pixel sets all four edges, while a
    // blank image keeps right at 0. Right and bottom are the last inked column and row themselves,
    // not one past them.
    gCRect area{nav.m_nWidth, nav.m_nHeight, 0, 0};
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        const CPixel* row = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            if (row[x].m_nValue == fill.m_nValue)
                continue;
            area.left = std::min(area.left, x);
            area.right = std::max(area.right, x);
            area.top = std::min(area.top, y);
            area.bottom = std::max(area.bottom, y);
        }
    }
    return area;
}

// The image of the widget's size that the sample is drawn into.
CImage* SampleImage(CImWidget& widget)
{
    // An image that already has the widget's exact size is drawn into again; any other size leads
    // to a new one.
    CImage* image = widget.Image();
    if (image && image->Width() == widget.Width() && image->Height() == widget.Height())
        return image;
    if (widget.Width() <= 0 || widget.Height() <= 0)
        return nullptr;
    auto made = std::make_unique<CImage>();
    // If either call fails, the unique_ptr deletes the new image. Once the widget has taken it,
    // release keeps it from being deleted here.
    if (made->Create(widget.Width(), widget.Height()) != kErrNone || widget.SetImage(made.get(), 0, 0) != kErrNone)
        return nullptr;
    return made.release();
}

} // namespace

int CPV4FontPicker::UpdateTextSampleForFont(int32_t fontIndex, int redraw)
{
    if (!gCCmdTarget::BackboneModule())
        return kErrHandled;
    // The renderer and the sample widget are set up at the first call and kept for later font
    // changes.
    if (!m_pSampleRenderer)
        m_pSampleRenderer = std::make_unique<CRichTextRenderer>();
    if (!m_pSampleWidget)
        m_pSampleWidget = m_pContent->FindByID(kSampleID);
    if (const int rc = RenderSample(fontIndex))
        return rc;
    if (redraw)
        m_pContent->InvalidateTotal(1);
    return kErrNone;
}

int CPV4FontPicker::RenderSample(int32_t fontIndex)
{
    // A missing widget, one that is not an image widget, or an empty font list is no error: the
    // sample simply stays undrawn.
    auto* widget = dynamic_cast<CImWidget*>(m_pSampleWidget);
    CImage* image = widget ? SampleImage(*widget) : nullptr;
    if (!image || m_aFonts.empty())
        return kErrNone;
    const bool dark = m_pUIManager && m_pUIManager->LightingMode() != 0;
    CRichText text;
    CRichText::CFontTableItem font;
    // An index outside the list falls back to the nearest end: with 10 fonts, -1 gives font 0 and
    // 12 gives font 9. The empty list was turned away above, because clamp needs an upper bound of
    // at least 0.
    font.m_sName = m_aFonts[size_t(std::clamp(fontIndex, 0, int32_t(m_aFonts.size()) - 1))];
    CRichText::CCharProp run = CRichText::PlainRun();
    // At an interface scale of 2 the sample is drawn at size 80; a scale of 0 or less counts as 1.
    run.m_rSize = kSampleSize * (m_pRoot->UIScale() > 0 ? m_pRoot->UIScale() : 1.0f);
    run.m_nColour = dark ? kDarkInk : kLightInk;
    gCString sample;
    sample = kSampleText;
    // The run starts at the text's first character, so the text goes in first.
    if (const int rc = text.Insert(sample.Units(), 0); rc != kErrNone)
        return rc;
    if (const int rc = text.AddFontTableEntry(font); rc != kErrNone)
        return rc;
    if (const int rc = text.AddCharacterProperty(run, 0); rc != kErrNone)
        return rc;
    const CPixel paper(dark ? kDarkPaper : kLightPaper);
    {
        // This nav lives in its own block, so it is gone before the renderer draws into the same
        // image. A second one is opened afterwards to read the result.
        CImNav nav(image);
        if (!nav.m_fLocked)
            return kErrNone;
        nav.Fill(paper);
    }
    m_pSampleRenderer->RenderText(text, *image, nullptr);
    CImNav nav(image);
    if (!nav.m_fLocked)
        return kErrNone;
    const gCRect inked = InkedArea(nav, paper);
    if (inked.right > inked.left) {
        // The shift makes the free space equal on both sides. In an image 200 wide with ink from
        // column 10 to 109, (199 - 109 + 10) / 2 - 10 gives 40, so the ink moves to 50 to 149 with
        // 50 free columns on either side.
        const gCPoint shift{(nav.m_nWidth - 1 - inked.right + inked.left) / 2 - inked.left,
                            (nav.m_nHeight - 1 - inked.bottom + inked.top) / 2 - inked.top};
        if (shift.x > 0 || shift.y > 0)
            CTiler::Pan(nav, shift);
    }
    nav.Unlock();
    m_pSampleWidget->InvalidateClient(0);
    return kErrNone;
}
