/*
 * Shows how transparent a sampled colour is by laying a checker effect over the control's swatch
 * and fading it against the colour's alpha. LocalSetup adds the effect at opacity 0, so no checker
 * shows until ProcessLocalData receives a colour. That method finds the effect again through
 * Texture(), which yields null when setup could not add it. SampleAt supplies colours with their
 * alpha kept, which is what gives the checker something to show.
 */
#include "ui/CPV5FillBorderSampleControl.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "tools/CToolBase.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include <new>

namespace {

// The transparency texture: a checker of light and white squares.
CImage* NewChecker()
{
    // Two squares each way make an 8 by 8 tile. Pixel (5, 2) gives 5/4 + 2/4 = 1, which is odd, so
    // it is grey; (5, 6) gives 2 and is white.
    constexpr int32_t kSquare = 4;
    auto* image = new (std::nothrow) CImage(2 * kSquare, 2 * kSquare);
    if (!image || !image->IsValid()) {
        delete image;
        return nullptr;
    }
    CImNav nav(image);
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            nav.Row(y)[x] = CPixel(((x / kSquare + y / kSquare) % 2) ? 0xFFC8C8C8u : 0xFFFFFFFFu);
    return image;
}

} // namespace

CPV5FillBorderSampleControl::CPV5FillBorderSampleControl() : CPV5SampleControl(kTypeFillBorderSample) {}

CPV5FillBorderSampleControl::~CPV5FillBorderSampleControl() = default;

CWidgetEffectTexture* CPV5FillBorderSampleControl::Texture() const
{
    CRoRectWidget* swatch = Swatch();
    // The index 1 matches the 1 passed to AddEffectO in LocalSetup; change them together. The cast
    // gives null for an effect of another kind.
    return swatch ? dynamic_cast<CWidgetEffectTexture*>(swatch->EffectOver(1)) : nullptr;
}

int CPV5FillBorderSampleControl::LocalSetup(int64_t data)
{
    SetupCaption(data);
    BindSwatch();
    if (CRoRectWidget* swatch = Swatch()) {
        auto texture = std::unique_ptr<CWidgetEffectTexture>(new (std::nothrow) CWidgetEffectTexture);
        if (CImage* checker = texture ? NewChecker() : nullptr) {
            texture->SetTexture(checker, 0);
            texture->m_nBlendMode = 0;
            texture->SetOpacity(0, 0);
            // The unique_ptr lets go only once the swatch has accepted the effect; on an error it
            // still deletes the texture.
            if (swatch->AddEffectO(texture.get(), 1, 0) == kErrNone)
                texture.release();
        }
    }
    return BindSampler();
}

int CPV5FillBorderSampleControl::ProcessLocalData(int id, const void* data, int64_t value, int set)
{
    if (id == kDataClick && SamplerButton() && data == SamplerButton())
        return CPV5SampleControl::ProcessLocalData(id, data, value, set);
    if (id == kDataSampleColour && set && value) {
        // The value carries the address of a CPixel, not the colour itself. An alpha of 0x40 gives
        // the texture opacity 255 - 64 = 191; an opaque colour gives 0 and hides it.
        const CPixel colour = *reinterpret_cast<const CPixel*>(intptr_t(value));
        // A transparent colour shows the texture fully.
        if (CWidgetEffectTexture* texture = Texture())
            texture->SetOpacity(255 - int32_t(colour.m_nValue >> 24), 0);
        ShowColour(colour);
    }
    return kErrNone;
}

// The sampler reads the layers the tool's sampler mode names, and keeps
// transparency, which the swatch's texture shows.
bool CPV5FillBorderSampleControl::SampleAt(CCanvas& canvas, gCPoint point, CPixel& colour)
{
    // The record starts at 1.0, so the sampler argument below is 0 unless the data call writes
    // another value.
    CToolBase::CSettingRecord mode{kPropSamplerMode, 1.0f};
    GetBackboneData(kDataToolSetting, &mode, sizeof mode);
    colour = canvas.SampleColourFromLayersWithAlpha(point, mode.rValue != 1.0f ? 1 : 0);
    return true;
}

