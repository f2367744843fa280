// The workbench sliding out of the window and back ("Retract All Panels").
#include "guides/CPV4Workbench.h"
#include "base/CTimeStep.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CRoRectWidget.h"
#include <memory>

std::vector<CPV4Workbench::SSlide> CPV4Workbench::Slides(int retract) const
{
    std::vector<SSlide> slides;
    const auto add = [&](CWidget* widget, float toX, float toY) {
        const CWidget::SPositioner& at = widget->Positioner();
        slides.push_back({widget, at.m_rX, at.m_rY, toX, toY});
    };
    const float barX = m_pMenuBarRoot->Positioner().m_rX;
    add(m_pMenuBarRoot, barX, retract ? float(-kRetractGap - m_pMenuBarRoot->UIHeight()) : m_rBarHomeY);
    // Tray 2 is placed from the right edge: a negative x takes it out past it.
    for (CRoRectWidget* tray : m_apTrayRoots)
        if (tray && tray->Visible())
            add(tray, retract ? float(-tray->UIWidth()) : 0.0f, tray->Positioner().m_rY);
    if (m_pGuideContainer && m_pGuideContainer->Visible()) {
        const gCPoint at = retract ? gCPoint{kTrayMargin, kTrayMargin}
                                   : gCPoint{kTrayMargin + PositionForGuideContainer().x, kTrayTop};
        add(m_pGuideContainer, float(at.x), float(at.y));
    }
    return slides;
}

void CPV4Workbench::Place(const SSlide& slide, float x, float y)
{
    CWidget::SPositioner& at = slide.pWidget->Positioner();
    at.m_rX = x;
    at.m_rY = y;
    (void)slide.pWidget->RecalcSizePosition(0);
}

int CPV4Workbench::SetRetracted(int retract, int animate)
{
    retract = retract != 0;
    if (!m_pMenuBarRoot || retract == m_fRetracted || m_fSliding)
        return kErrNone;
    m_fSliding = 1;
    // The bar comes back to where it stood.
    if (retract)
        m_rBarHomeY = m_pMenuBarRoot->Positioner().m_rY;
    const std::vector<SSlide> slides = Slides(retract);
    CAppBase* app = CAppBase::m_pApp;
    if (animate && app) {
        // Every value runs a unit at a time; the bar's is the longest of the
        // vertical ones and sets the pace, as the trays keep up with it.
        std::vector<std::unique_ptr<CTimeStep>> steps[2];
        for (const SSlide& slide : slides) {
            steps[0].push_back(std::make_unique<CTimeStep>(slide.rFromX, slide.rToX, kRetractMsPerStep, 1.0f, 1));
            steps[1].push_back(std::make_unique<CTimeStep>(slide.rFromY, slide.rToY, kRetractMsPerStep, 1.0f, 1));
        }
        const auto running = [&] {
            for (const auto& axis : steps)
                for (const auto& step : axis)
                    if (step->m_fRunning)
                        return true;
            return false;
        };
        while (running() && m_pMenuBarRoot) {
            (void)app->LoopHeart(1);
            for (size_t i = 0; i < slides.size(); ++i)
                Place(slides[i], steps[0][i]->Now(), steps[1][i]->Now());
            if (CBackdrop* backdrop = m_rManager.MainBackdrop())
                backdrop->InvalidateClient(1);
        }
    }
    for (const SSlide& slide : slides)
        Place(slide, slide.rToX, slide.rToY);
    m_fRetracted = retract;
    m_fSliding = 0;
    if (CBackdrop* backdrop = m_rManager.MainBackdrop())
        backdrop->InvalidateClient(1);
    UpdateGuideTextOffets(1);
    return kErrNone;
}
