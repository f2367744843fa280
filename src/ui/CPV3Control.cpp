#include "ui/CPV3Control.h"
#include "base/ErrorCodes.h"
#include "raster/CCircle.h"
#include "raster/CImage.h"
#include "raster/CTiler.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <memory>

int CPV3Control::ProcessData(int id, const void* data, int64_t value, int set)
{
    const int local = ProcessLocalData(id, data, value, set);
    if (local != kErrNone && local != kErrHandled)
        return local;
    if (local == kErrNone && id == kDataStyleColour && value)
        UpdateCustomColourItems(*reinterpret_cast<const CPixel*>(intptr_t(value)), 0);
    return kErrNone;
}

int CPV3Control::CreateCurvedCutoutOverlay(CWidget* widget, int32_t opacity)
{
    if (!widget)
        return kErrNone;
    std::unique_ptr<CImWidget> overlay(CImWidget::CreateFromRes(int(kCutoutOverlayID), nullptr, nullptr, 1.0f));
    if (!overlay || widget->InsertChildAt(overlay.get(), 0, 0) != kErrNone)
        return kErrNone;
    overlay.release();
    return UpdateCurvedCutoutOverlay(widget, opacity, nullptr);
}

int CPV3Control::UpdateCurvedCutoutOverlay(CWidget* widget, int32_t opacity, CImage* skin)
{
    auto* overlay = widget ? dynamic_cast<CImWidget*>(widget->FindByID(kCutoutOverlayID)) : nullptr;
    if (!overlay)
        return kErrNone;
    if (!skin)
        skin = CImage::CreateSharedFromRes(int(kCutoutSkinID), nullptr, nullptr, 1.0f);
    if (!skin)
        return kErrNone;
    auto frame = std::make_unique<CImage>(std::max(overlay->Width(), 1), std::max(overlay->Height(), 1));
    if (!frame->IsValid() || CTiler::ConstructFromCorners(frame.get(), skin, 0) != kErrNone ||
        overlay->SetImage(frame.get(), 0, 0) != kErrNone)
        return kErrNone;
    frame.release();
    overlay->SetOpacity(uint32_t(std::clamp(opacity, 0, 255)), 0);
    return overlay->AlphaChanged(0);
}

int CPV3Control::CreateAlphaCircle(CImageBase* image, float outer, float inner)
{
    if (!image)
        return kErrBadParam;
    const float d = float(std::max(image->Width(), image->Height()) - 1);
    return CCircle::AlphaCircle(image, outer * d * 0.5f - 1.0f, inner * d * 0.5f - 1.0f);
}
