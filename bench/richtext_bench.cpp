// A keystroke in the middle of a 5,000-character rich text, from the key up
// to the redraw of the editor's area, against one layout and render of the
// same text by the platform's text layer in one pass. The text is one long
// paragraph, where a keystroke that moves a line break moves every break
// after it, or paragraphs of a few lines, where it cannot move more than
// the rest of its paragraph.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/CAppMac.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformText.h"
#include "platform/headless/HeadlessBackend.h"
#include "raster/CImage.h"
#include "text/CRichTextWidget.h"
#include "widgets/CBackdrop.h"

namespace {

constexpr int kWidth = 600, kHeight = 400, kChars = 5000;

std::u16string SampleText(const std::u16string& words = u"Paint flows across the paper in wet layers of colour. ")
{
    std::u16string text;
    while (text.size() < size_t(kChars))
        text += words;
    text.resize(size_t(kChars));
    return text;
}

gCString AsString(const std::u16string& text)
{
    gCString s;
    s = text.c_str();
    return s;
}

struct Desktop {
    Desktop()
    {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        app = std::make_unique<CApp>();
    }
    std::unique_ptr<CApp> app;
};

void Keystrokes(benchmark::State& state, const std::u16string& text)
{
    static Desktop desktop;
    CBackdrop backdrop;
    backdrop.SetSize(kWidth, kHeight, 0);
    backdrop.CreationComplete();
    auto* editor = new CRichTextWidget;
    editor->Positioner().m_rWidth = kWidth;
    editor->Positioner().m_rHeight = kHeight;
    editor->SetVisibility(1, 0);
    editor->SetCanGetFocus(1);
    backdrop.AddChild(editor, 0);
    editor->SetFocus(0);
    editor->SetText(AsString(text), 0);
    CImage target(kWidth, kHeight);
    bool typed = false;
    for (auto _ : state) {
        editor->SelectTextRange(kChars / 2, kChars / 2, 0);
        CWidget* taker = nullptr;
        editor->KeyDown(taker, typed ? 8 : 'x');
        typed = !typed;
        editor->RenderArea(gCRect{0, 0, kWidth, kHeight}, &target, 255);
        benchmark::DoNotOptimize(target.IsValid());
    }
}

void KeystrokeToRedraw(benchmark::State& state)
{
    Keystrokes(state, SampleText());
}

void KeystrokeInParagraphsToRedraw(benchmark::State& state)
{
    Keystrokes(state, SampleText(u"Paint flows across the paper in wet layers of colour, pooling where the grain "
                                 u"holds it and thinning where the brush drags it dry; the pigment settles into "
                                 u"the hollows and the water carries the rest towards the edge of the wash.\r"));
}

void PlatformLayoutAndRender(benchmark::State& state)
{
    static Desktop desktop;
    const std::u16string text = SampleText();
    const auto font = platform::PlatformFont::ByFamily("Helvetica", false, false, 16.0f);
    std::vector<uint8_t> grey(size_t(kWidth) * size_t(kHeight * 8));
    for (auto _ : state) {
        platform::PlatformTextLayout layout(*font, reinterpret_cast<const uint16_t*>(text.data()), text.size(),
                                            double(kWidth - 8));
        layout.Draw(grey.data(), kWidth, kHeight * 8, kWidth, 4, 4, kWidth - 8, platform::PlatformTextLayout::eLeft);
        benchmark::DoNotOptimize(grey.data());
    }
}

} // namespace

BENCHMARK(KeystrokeToRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(KeystrokeInParagraphsToRedraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlatformLayoutAndRender)->Unit(benchmark::kMicrosecond);
