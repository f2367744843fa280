// A keystroke in the middle of a 5,000-character plain-text editor, from the
// key to the redraw of the editor's area, against one layout and render of
// the same text by the platform's text layer in one pass, and against laying
// out every row again as a keystroke would without stopping where the old
// rows resume. The text is one long paragraph or paragraphs of a few lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/CAppMac.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformText.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImage.h"
#include "text/CMLTxEdWidget.h"
#include "widgets/CBackdrop.h"

namespace {

constexpr int kWidth = 600, kHeight = 400, kChars = 5000;

const char16_t* const kSentence = u"Paint flows across the paper in wet layers of colour. ";
const char16_t* const kParagraph = u"Paint flows across the paper in wet layers of colour, pooling where the grain "
                                   u"holds it and thinning where the brush drags it dry; the pigment settles into "
                                   u"the hollows and the water carries the rest towards the edge of the wash.\r";

std::u16string SampleText(const char16_t* words)
{
    std::u16string text;
    while (text.size() < size_t(kChars))
        text += words;
    text.resize(size_t(kChars));
    return text;
}

struct Desktop {
    Desktop()
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        app = std::make_unique<CApp>();
    }
    std::unique_ptr<CApp> app;
};

// An editor with the keys in a backdrop, holding the text.
struct Editor {
    explicit Editor(const std::u16string& text)
    {
        static Desktop desktop;
        backdrop.SetSize(kWidth, kHeight, 0);
        backdrop.CreationComplete();
        editor = new CMLTxEdWidget;
        editor->Positioner().m_rWidth = kWidth;
        editor->Positioner().m_rHeight = kHeight;
        editor->SetVisibility(1, 0);
        backdrop.AddChild(editor, 0);
        editor->RecalcSizePosition(0);
        editor->SizeChanged();
        editor->SetFocus(0);
        editor->SetText(reinterpret_cast<const uint16_t*>(text.c_str()), 0);
    }
    CBackdrop backdrop;
    CMLTxEdWidget* editor = nullptr;
};

void Keystrokes(benchmark::State& state, const char16_t* words)
{
    Editor e(SampleText(words));
    CImage target(kWidth, kHeight);
    bool typed = false;
    for (auto _ : state) {
        e.editor->SetCaretPos(kChars / 2, 0);
        CWidget* taker = nullptr;
        e.editor->KeyDown(taker, typed ? 8 : 'x');
        typed = !typed;
        e.editor->RenderArea(gCRect{0, 0, kWidth, kHeight}, &target, 255);
        benchmark::DoNotOptimize(target.IsValid());
    }
}

void KeystrokeToRedraw(benchmark::State& state)
{
    Keystrokes(state, kSentence);
}

void KeystrokeInParagraphsToRedraw(benchmark::State& state)
{
    Keystrokes(state, kParagraph);
}

// Every row laid out again and the view rendered: what each keystroke
// would cost if the work did not stop where the rows resume.
void FullRewrapToRedraw(benchmark::State& state)
{
    Editor e(SampleText(kSentence));
    CImage target(kWidth, kHeight);
    for (auto _ : state) {
        e.editor->RebuildAllRows();
        e.editor->RenderArea(gCRect{0, 0, kWidth, kHeight}, &target, 255);
        benchmark::DoNotOptimize(target.IsValid());
    }
}

void PlatformLayoutAndRender(benchmark::State& state)
{
    static Desktop desktop;
    const std::u16string text = SampleText(kSentence);
    const auto font = platform::PlatformFont::ByFamily("Helvetica", false, false, 14.0f);
    std::vector<uint8_t> grey(size_t(kWidth) * size_t(kHeight * 8));
    for (auto _ : state) {
        platform::PlatformTextLayout layout(*font, reinterpret_cast<const uint16_t*>(text.data()), text.size(),
                                            double(kWidth - 8));
        layout.Draw(grey.data(), kWidth, kHeight * 8, kWidth, 8, 0, kWidth - 8, platform::PlatformTextLayout::eLeft);
        benchmark::DoNotOptimize(grey.data());
    }
}

} // namespace

BENCHMARK(KeystrokeToRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeystrokeInParagraphsToRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(FullRewrapToRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlatformLayoutAndRender)->Unit(benchmark::kMicrosecond);
