#pragma once
#include "UITestKit.h"
#include "platform/PlatformClock.h"
#include "support/HeadlessClicks.h"
#include "ui/CPV2Control.h"
#include "widgets/CWidget.h"
#include <functional>
#include <tuple>

// What an owner hears from its controls: the id, the sender and the value
// (the point or float it points to, read at once).
class ControlOwner : public gCCmdTarget {
public:
    struct SHeard {
        int id;
        const void* sender;
        gCPoint point;
        float value;
    };
    int ProcessData(int id, const void* data, int64_t value, int) override
    {
        SHeard heard{id, data, gCPoint{}, 0.0f};
        if (value && (id == CPV2Control::kDataValueChanged || id == CPV2Control::kDataValueChanging))
            heard.value = *reinterpret_cast<const float*>(intptr_t(value));
        else if (value && id >= CPV2Control::kDataPress && id <= CPV2Control::kDataDoubleClick)
            heard.point = *reinterpret_cast<const gCPoint*>(intptr_t(value));
        m_aHeard.push_back(heard);
        if (m_fnHearing)
            m_fnHearing(id);
        return id == m_nRefused ? int(kErrHandled) : int(kErrNone);
    }
    // The ids heard, in order.
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const SHeard& heard : m_aHeard)
            ids.push_back(heard.id);
        return ids;
    }
    std::vector<SHeard> m_aHeard;
    int m_nRefused = 0; // answered with 2
    // What the owner does with what it hears, before it answers.
    std::function<void(int id)> m_fnHearing;
};

// Controls bound to widgets placed on the main window's backdrop, an owner
// that records what they tell, the pointer and the clock in the test's hands.
class ControlFixture : public UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        m_pDesktop->UseClock(&m_Clock);
        // The pointer starts far from every widget.
        m_pDesktop->Input().SetPointer(0, 0);
    }
    void TearDown() override
    {
        m_pDesktop->UseClock(nullptr);
        UIFixture::TearDown();
    }
    // A visible widget on the main backdrop at the place (interface units).
    template <class TWidget>
    TWidget* Place(uint32_t id, int x, int y, int w, int h, CWidget* parent = nullptr)
    {
        auto* widget = new TWidget;
        widget->SetResourceID(id);
        widget->SetVisibility(1, 0);
        widget->SetOpaqueThreshold(1);
        CWidget* into = parent ? parent : m_pMainBackdrop;
        EXPECT_EQ(into->AddChild(widget, 0), kErrNone);
        widget->SetPosition(x, y, 0);
        widget->SetSize(w, h, 0);
        return widget;
    }
    // The pointer over the point of the widget (its pixels).
    void PointAt(CWidget* widget, gCPoint local)
    {
        widget->LocalToDesktop(local);
        m_pDesktop->Input().SetPointer(local.x, local.y);
    }
    gCPoint InWindow(CWidget* widget, gCPoint local)
    {
        widget->LocalToDesktop(local);
        const gCRect client = MainWindow()->ClientArea();
        return gCPoint{local.x - client.left, local.y - client.top};
    }
    // A press on the widget's point and the release at another place of the
    // main window (its content's points), with the button given.
    void PressAndRelease(CWidget* widget, gCPoint local, gCPoint releaseAt, int button = platform::kButtonLeft)
    {
        auto* window = static_cast<platform::HeadlessWindow*>(MainWindow()->PlatformWindow());
        const gCPoint at = InWindow(widget, local);
        const platform::ButtonEvent down = ButtonAt(button, true, at);
        const platform::ButtonEvent up = ButtonAt(button, false, releaseAt);
        m_pDesktop->QueueButton(window, 0, up);
        window->InjectButton(down);
        while (m_pDesktop->QueuedPointerCount() > 0)
            m_pDesktop->PumpOneMouseEvent();
    }
    // A press on the widget's point, the pointer moved through the points
    // (the main window's content) with the left button held, and the release
    // at the last of them.
    void DragThrough(CWidget* widget, gCPoint local, const std::vector<gCPoint>& moves)
    {
        auto* window = static_cast<platform::HeadlessWindow*>(MainWindow()->PlatformWindow());
        for (const gCPoint& move : moves)
            m_pDesktop->QueueMotion(window, 0, MotionAt(move, 1));
        const gCPoint last = moves.empty() ? InWindow(widget, local) : moves.back();
        m_pDesktop->QueueButton(window, 0, ButtonAt(platform::kButtonLeft, false, last));
        window->InjectButton(ButtonAt(platform::kButtonLeft, true, InWindow(widget, local)));
        while (m_pDesktop->QueuedPointerCount() > 0)
            m_pDesktop->PumpOneMouseEvent();
    }
    void Click(CWidget* widget, gCPoint local = gCPoint{5, 5})
    {
        PressAndRelease(widget, local, InWindow(widget, local));
    }
    void Advance(int milliseconds) { m_Clock.Advance(int64_t(milliseconds) * 1000); }
    void Beat() { m_pMainBackdrop->PassHeartbeat(); }

    platform::ManualClock m_Clock;
    ControlOwner m_Owner;
};
