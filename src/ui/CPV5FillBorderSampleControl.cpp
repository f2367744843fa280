#include "ui/CPV5FillBorderSampleControl.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "framework/CAppBase.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "tools/CToolBase.h"
#include "ui/CModalScope.h"
#include "ui/CPV3PushButton.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CWidgetEffectFill.h"
#include <new>

namespace {

// The transparency texture: a checker of light and white squares.
CImage* NewChecker()
{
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

CPV5FillBorderSampleControl::~CPV5FillBorderSampleControl()
{
    if (m_pSampler && m_pSampler->Widget())
        m_pSampler->Widget()->SetMessage(nullptr, nullptr);
}

CWidgetEffectTexture* CPV5FillBorderSampleControl::Texture() const
{
    CRoRectWidget* swatch = Swatch();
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
            if (swatch->AddEffectO(texture.get(), 1, 0) == kErrNone)
                texture.release();
        }
    }
    CWidget* sampler = m_pRoot->FindByID(kSamplerID);
    if (!sampler)
        return kErrNone;
    auto button = std::make_unique<CPV3PushButton>();
    if (button->SetupRoot(sampler, this, kStrSampler, -1) != kErrNone)
        return kErrNone;
    m_pSampler = std::move(button);
    sampler->SetMessage(&SamplerMessage, this);
    return kErrNone;
}

int CPV5FillBorderSampleControl::Sampling() const
{
    return m_pSampler && m_pSampler->LockStateValue() != 0 ? 1 : 0;
}

void CPV5FillBorderSampleControl::EndSampling()
{
    if (!m_pSampler)
        return;
    if (CBackdrop::TopModal() == m_pSampler->Widget())
        EndModalitiesDownTo(m_pSampler->Widget());
    m_pSampler->UnlockState();
}

int CPV5FillBorderSampleControl::ProcessLocalData(int id, const void* data, int64_t value, int set)
{
    if (id == kDataClick && m_pSampler && data == m_pSampler.get()) {
        if (Sampling()) {
            EndSampling();
            return kErrNone;
        }
        CBackdrop* backdrop = m_pSampler->Widget() ? m_pSampler->Widget()->Backdrop() : nullptr;
        m_pSampler->LockState(1, 1, 1);
        if (backdrop)
            backdrop->DoModal(m_pSampler->Widget());
        return kErrNone;
    }
    if (id == kDataSampleColour && set && value) {
        const CPixel colour = *reinterpret_cast<const CPixel*>(intptr_t(value));
        // A transparent colour shows the texture fully.
        if (CWidgetEffectTexture* texture = Texture())
            texture->SetOpacity(255 - int32_t(colour.m_nValue >> 24), 0);
        ShowColour(colour);
    }
    return kErrNone;
}

int CPV5FillBorderSampleControl::SampleWhileDown()
{
    CAppBase* app = CAppBase::m_pApp;
    CCanvas* canvas = nullptr;
    GetBackboneData(kDataCanvas, &canvas, sizeof canvas);
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    CBackdrop* backdrop = ui ? ui->Backdrop() : nullptr;
    if (!app || !canvas || !backdrop)
        return kErrNone;
    CToolBase::CSettingRecord mode{kPropSamplerMode, 1.0f};
    GetBackboneData(kDataToolSetting, &mode, sizeof mode);
    const std::weak_ptr<int> life = LifeToken();
    while (app->LButtonStillDown() && !app->IsAppClosing() && !life.expired()) {
        app->LoopHeart(1);
        if (life.expired())
            break;
        gCPoint at = app->CursorLoc();
        backdrop->DesktopToLocal(at);
        CPixel colour = canvas->SampleColourFromLayersWithAlpha(at, mode.rValue != 1.0f ? 1 : 0);
        if (m_pOwner)
            m_pOwner->ProcessData(kDataSampleColour, this, int64_t(intptr_t(&colour)), 1);
    }
    return kErrNone;
}

int CPV5FillBorderSampleControl::SamplerMessage(void* user, CWidget* widget, uint32_t id, void*, uint64_t)
{
    auto* control = static_cast<CPV5FillBorderSampleControl*>(user);
    if (!control || (id != kMsgPressLeft && id != kMsgPressMiddle && id != kMsgPressRight))
        return kErrNone;
    const std::weak_ptr<int> life = control->LifeToken();
    if (id == kMsgPressLeft && CBackdrop::TopModal() == widget)
        control->SampleWhileDown();
    if (!life.expired() && CBackdrop::TopModal() == widget)
        control->EndSampling();
    return kErrNone;
}

int CPV5FillBorderSampleControl::UpdateCustomColourItems(CPixel colour, int redraw)
{
    CPV5SampleControl::UpdateCustomColourItems(colour, redraw);
    return m_pSampler ? m_pSampler->UpdateCustomColourItems(colour, 0) : int(kErrNone);
}

int CPV5FillBorderSampleControl::LocalUpdateControlForLightingStyle(int style)
{
    CPV5SampleControl::LocalUpdateControlForLightingStyle(style);
    return m_pSampler ? m_pSampler->UpdateControlForLightingStyle(style, 0) : int(kErrNone);
}
