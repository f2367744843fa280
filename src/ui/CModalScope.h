#pragma once
#include <functional>
#include <memory>

class CWidget;

// A widget on top of the backdrops' modal stack for as long as the scope
// lives: every press, move and release of the program goes to it. The scope
// takes exactly its own entry off again on every way out, and nothing when
// the widget went meanwhile (its end cleared its entries).
class CModalScope {
public:
    // soft: a soft modal, which hands presses outside it on as messages.
    explicit CModalScope(CWidget* widget, int soft = 0);
    ~CModalScope();
    CModalScope(const CModalScope&) = delete;
    CModalScope& operator=(const CModalScope&) = delete;

private:
    CWidget* m_pWidget;
    std::weak_ptr<int> m_Life;
    bool m_fPushed = false;
};

// For as long as it lives the held press is the program's to follow: no
// window that the pointer reaches meanwhile takes it for a press of its own.
class CFollowedPress {
public:
    CFollowedPress();
    ~CFollowedPress();
    CFollowedPress(const CFollowedPress&) = delete;
    CFollowedPress& operator=(const CFollowedPress&) = delete;
};

// How a press is followed while the left button stays down: the program's
// heartbeat goes on (the other widgets keep running), or only the desktop's
// pointer events are handed on.
enum class ETrackPump { kHeartbeat, kPumpOnly };

// Tracks a press on the widget: it is the top modal widget while the left
// button stays down, with the program pumped each turn. True when the
// widget still exists afterwards.
// step, when given, runs after each turn (a drag follows the pointer there).
bool TrackLeftButton(CWidget* widget, ETrackPump pump, const std::function<void()>& step = {});

// Ends modalities from the top of the stack until the widget's topmost entry
// has gone; nothing when the widget is not on the stack.
void EndModalitiesDownTo(const CWidget* widget);
