#pragma once
// The pods in the running application, all of them made: the fixture of the
// pods' tests and of the bar over the canvas, with presses timed by the
// test's clock.
#include "UiAppTest.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "framework/CMacWindow.h"
#include "framework/CWindowBase.h"
#include "platform/PlatformClock.h"
#include "support/HeadlessClicks.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV3PodManager.h"
#include "ui/CPV3PodToolPicker.h"
#include "canvas/CProxyCanvas.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5MenuBar.h"
#include "ui/CPV5ToolPicker.h"
#include "ui/CPV5PanelFactory.h"
#include "ui/CPV5Pane.h"
#include "ui/PanelIDs.h"
#include "widgets/CBackdrop.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CPaletteWindow.h"
#include "SteppingClock.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include <set>
#include <tuple>
#include <cmath>
#include <vector>

using PM = CPV3PodManager;

// The factory of the program's panes that also claims every pane a pod
// stands for, so that the set-up makes all the pods.
class AllPodsFactory : public CPV5PanelFactory {
public:
    int HasPanel(int32_t panelID) override
    {
        return PM::GetPodIDFromPanelID(panelID) != -1 || CPV5PanelFactory::HasPanel(panelID);
    }
};

class PodsTest : public UiAppTest {
protected:
    void SetUp() override
    {
        PM::InstallLayer();
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        UiAppTest::SetUp();
        UI().SetAnimatePanes(0);
        m_pPods = PM::Of(&UI());
        ASSERT_NE(m_pPods, nullptr);
        ASSERT_TRUE(m_pPods->Visible());
        m_pContainer = m_pPods->Container();
    }
    void TearDown() override
    {
        Desktop().UseClock(nullptr);
        UiAppTest::TearDown();
        ZER3AVAzoride::SetPanelFactory(nullptr);
        ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kPodManager, nullptr);
    }
    CWidget* PodWidget(int32_t pod) const
    {
        const CPV3Pod* found = m_pPods->GetPod(pod);
        return found ? found->Widget() : nullptr;
    }
    // The pod's left and bottom edges, measured from the container's left
    // and bottom edges (right edge from the right edge for the right list).
    using Place = std::pair<int, int>;
    Place FromCorner(int32_t pod, bool right) const
    {
        const gCRect r = PodWidget(pod)->Rect();
        return Place{right ? m_pContainer->Width() - r.right : r.left, m_pContainer->Height() - r.bottom};
    }
    float ToolSize() const
    {
        float size = -1;
        gCCmdTarget::GetBackboneData(PM::kDataToolSize, &size, sizeof size);
        return size;
    }
    platform::HeadlessWindow* Window() const
    {
        auto* main = dynamic_cast<CMacWindow*>(CWindowBase::AppWindow());
        return main ? static_cast<platform::HeadlessWindow*>(main->PlatformWindow()) : nullptr;
    }
    gCPoint InWindow(CWidget* widget, gCPoint local) const
    {
        widget->LocalToBackdrop(local);
        return local;
    }
    // A press on the pod, the pointer through the points (window content)
    // and the release at the last, each due at its time (ms) on the clock.
    void PressOn(int32_t pod, const std::vector<gCPoint>& moves, int64_t releaseMs)
    {
        PressOnWidget(PodWidget(pod), moves, releaseMs);
    }
    void PressOnWidget(CWidget* widget, const std::vector<gCPoint>& moves, int64_t releaseMs)
    {
        const gCPoint at = InWindow(widget, gCPoint{10, 10});
        for (const gCPoint& move : moves)
            Desktop().QueueMotion(Window(), 0, MotionAt(move, 1));
        Desktop().QueueButton(Window(), releaseMs * 1000,
                              ButtonAt(platform::kButtonLeft, false, moves.empty() ? at : moves.back()));
        Window()->InjectButton(ButtonAt(platform::kButtonLeft, true, at));
        while (Desktop().QueuedPointerCount() > 0)
            Desktop().PumpOneMouseEvent();
    }
    const CPV5Pane* Pane(int32_t panel) const
    {
        return dynamic_cast<const CPV5Pane*>(ZER3AVAzoride::Current()->GetPanel(panel, nullptr, 0, nullptr));
    }

    AllPodsFactory m_Factory;
    PM* m_pPods = nullptr;
    CWidget* m_pContainer = nullptr;
};
