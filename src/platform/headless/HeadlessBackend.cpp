/*
 * Plays a desktop in memory: windows hold their state and the pixels presented, timers run on the
 * backend's clock, and simulated input takes the place of devices. Queued pointer events wait
 * until PumpOneMouseEvent finds the front one due and passes it to InjectButton or InjectMotion,
 * which update the shared input record before the window's event sink hears of it. A window keeps
 * a reference to its backend and must not outlive it; the backend checks a window's lifetime token
 * before it delivers a queued event.
 */
#include "platform/headless/HeadlessBackend.h"
#include "platform/PlatformStartupTrace.h"
#include <algorithm>
#include <thread>

namespace platform {

HeadlessWindow::HeadlessWindow(const WindowOptions& options, WindowEvents* events, HeadlessBackend& desktop)
    : m_Desktop(desktop), m_sTitle(options.title), m_pEvents(events),
      m_rContent{options.x, options.y, options.x + options.width, options.y + options.height}, m_fResizable(options.resizable),
      m_fPassThrough(options.passThrough), m_Options(options) {}

namespace {

// The first item of the menu (or of one of its submenus) that the test
// picks, with the id of the menu that holds it.
template <class Pick>
const MenuBarItem* FindMenuItem(const std::vector<MenuBarItem>& items, uint32_t menuID, const Pick& pick, uint32_t& holder) {
    for (const MenuBarItem& item : items) {
        // An item with a filled submenu is searched rather than picked itself. The holder is
        // written on a match alone, so it names the innermost menu.
        if (!item.submenu.empty()) {
            if (const MenuBarItem* found = FindMenuItem(item.submenu, item.submenuID, pick, holder))
                return found;
        } else if (!item.separator && pick(item)) {
            holder = menuID;
            return &item;
        }
    }
    return nullptr;
}

// Searches depth first, testing an item before its children. The result points into the list and
// is valid until that list changes.
MenuBarItem* FindSubmenu(std::vector<MenuBarItem>& items, uint32_t menuID) {
    for (MenuBarItem& item : items) {
        if (item.submenuID == menuID && !item.separator)
            return &item;
        if (MenuBarItem* found = FindSubmenu(item.submenu, menuID))
            return found;
    }
    return nullptr;
}

} // namespace

bool HeadlessWindow::OpenSubmenu(uint32_t menuID) {
    for (MenuBarMenu& menu : m_aMenuBar) {
        MenuBarItem* holder = FindSubmenu(menu.items, menuID);
        if (!holder)
            continue;
        // The owner fills a separate list, so when it declines, the old items stay; the submenu
        // still counts as opened.
        std::vector<MenuBarItem> items;
        if (m_pEvents && m_pEvents->OnPlatformMenuRefill(menuID, items))
            holder->submenu = std::move(items);
        return true;
    }
    return false;
}

// The first match in menu order decides: if it is disabled, the answer is false and no later item
// is tried. Without an event sink a match counts as chosen.
template <class Pick> bool HeadlessWindow::ChooseEnabledItem(const Pick& pick) {
    for (const MenuBarMenu& menu : m_aMenuBar) {
        uint32_t holder = 0;
        const MenuBarItem* item = FindMenuItem(menu.items, menu.menuID, pick, holder);
        if (!item)
            continue;
        if (m_pEvents && !m_pEvents->OnPlatformMenuItemState(holder, item->command).enabled)
            return false;
        if (m_pEvents)
            m_pEvents->OnPlatformMenuCommand(holder, item->command);
        return true;
    }
    return false;
}

bool HeadlessWindow::ChooseMenuItem(uint32_t command) {
    return ChooseEnabledItem([command](const MenuBarItem& item) { return item.command == command; });
}

bool HeadlessWindow::PressMenuShortcut(char key, bool shift, bool alt) {
    // A zero key is refused up front, so it cannot match an item whose shortcut is zero.
    return key && ChooseEnabledItem([=](const MenuBarItem& item) {
        return item.shortcut == key && item.shift == shift && item.alt == alt;
    });
}

void HeadlessWindow::SetFullscreen(bool fullscreen) {
    if (fullscreen == m_fFullscreen)
        return;
    // Stored before the call, so a handler that asks IsFullscreen gets the new state.
    m_fFullscreen = fullscreen;
    if (m_pEvents)
        m_pEvents->OnPlatformFullscreen(fullscreen);
}

void HeadlessWindow::SetContentRect(int x, int y, int width, int height) {
    // Compared before the rectangle is overwritten; a move that keeps the size sends no resize
    // event.
    bool resized = width != m_rContent.right - m_rContent.left || height != m_rContent.bottom - m_rContent.top;
    m_rContent = {x, y, x + width, y + height};
    if (resized && m_pEvents)
        m_pEvents->OnPlatformResize(width, height);
}

void HeadlessWindow::Present(const uint32_t* pixels, int width, int height, int stridePixels,
                             const PixelRect* rects, int rectCount, float) {
    if (!pixels || width <= 0 || height <= 0)
        return;
    // The width is tested as well as the count, since 200 x 100 and 100 x 200 hold equally many
    // pixels. A new size starts from zeros; otherwise pixels outside the rectangles keep their
    // last value.
    if (m_nScreenWidth != width || m_aScreen.size() != size_t(width) * size_t(height)) {
        m_nScreenWidth = width;
        m_aScreen.assign(size_t(width) * size_t(height), 0);
    }
    for (int i = 0; i < rectCount; ++i) {
        // Clips the rectangle to the frame: in a frame 10 wide, columns -5 to 20 become 0 to 10,
        // with the right edge excluded. One that lies wholly outside copies nothing.
        int left = std::max(rects[i].left, 0), right = std::min(rects[i].right, width);
        int top = std::max(rects[i].top, 0), bottom = std::min(rects[i].bottom, height);
        for (int y = top; y < bottom && left < right; ++y)
            std::copy_n(pixels + size_t(y) * stridePixels + left, right - left, m_aScreen.begin() + ptrdiff_t(y) * width + left);
    }
    // Off screen, the frame handed over is the frame shown.
    TraceStartupPresented();
    TraceStartupDrawn();
}

namespace {

uint32_t InputButtonOf(int button) {
    switch (button) {
    case kButtonLeft: return kInputPrimary;
    case kButtonRight: return kInputSecondary;
    case kButtonMiddle: return kInputMiddle;
    default: return 0;
    }
}

} // namespace

// What the desktop learns from a pointer event before the window hears of it.
void HeadlessWindow::Track(double x, double y, const PenReading& pen) {
    // Events are relative to the content area, the record to the desktop: with the content at
    // (100, 50), an event at (10, 20) is recorded as (110, 70).
    m_Desktop.Input().SetPointer(m_rContent.left + x, m_rContent.top + y);
    if (pen.fromPen)
        m_Desktop.NotePen();
}

bool HeadlessWindow::OpacityShown() const {
    return m_Desktop.Compositing();
}

void HeadlessWindow::InjectProximity(const PenReading& pen, bool entering) {
    m_Desktop.NotePen();
    if (m_pEvents)
        DeliverProximity(*m_pEvents, pen, entering);
}

void HeadlessWindow::InjectButton(const ButtonEvent& event, const PenReading& pen) {
    InjectButton(event, pen, m_Desktop.Clock().MonotonicMicros());
}

void HeadlessWindow::InjectButton(const ButtonEvent& event, const PenReading& pen, int64_t madeMicros) {
    m_Desktop.Input().SetButton(InputButtonOf(event.button), event.down);
    // Press times are kept in milliseconds, so 2500000 microseconds become 2500; a release leaves
    // the last press time alone.
    if (event.down)
        m_Desktop.Input().NotePress(uint32_t(madeMicros / 1000));
    Track(event.x, event.y, pen);
    if (m_pEvents)
        DeliverButton(*m_pEvents, event, pen);
}

// The record's buttons: bit 0 left, bit 1 middle, bit 2 right.
void HeadlessWindow::InjectCommit(const std::string& text) {
    if (m_pEvents)
        m_pEvents->OnPlatformCommit(text);
}

void HeadlessWindow::InjectMotion(const MotionEvent& event, const PenReading& pen) {
    InputState& input = m_Desktop.Input();
    // A motion carries the whole button state, so released buttons are cleared too: a value of 5
    // sets left and right and clears middle.
    input.SetButton(kInputPrimary, event.buttons & 1);
    input.SetButton(kInputMiddle, event.buttons & 2);
    input.SetButton(kInputSecondary, event.buttons & 4);
    Track(event.x, event.y, pen);
    if (m_pEvents)
        DeliverMotion(*m_pEvents, event, pen);
}

int HeadlessBackend::Run(int argc, char** argv, const LaunchHandler& onLaunch) {
    // Skips the program name; the min keeps the range valid when argc is 0.
    std::vector<std::string> files(argv + std::min(argc, 1), argv + argc);
    // Cleared before the launch handler runs, so a Quit from inside it still prevents the loop.
    m_fQuit = false;
    onLaunch(files);
    // The loop also ends once no timer is left, even without a Quit.
    while (!m_fQuit && !m_aTimers.empty()) {
        int64_t now = Clock().MonotonicMicros();
        // A sleep asks for at most 10 ms, so the quit flag is looked at again even when the next
        // timer is far off; a timer due in 3 ms shortens it to 3.
        int64_t next = now + 10000;
        for (const Timer& t : m_aTimers)
            next = std::min(next, t.dueMicros);
        if (next > now)
            std::this_thread::sleep_for(std::chrono::microseconds(next - now));
        FireDue(Clock().MonotonicMicros());
    }
    return 0;
}

unsigned HeadlessBackend::StartTimer(unsigned intervalMs, TimerHandler tick) {
    unsigned id = m_nNextTimerId++;
    int64_t due = Clock().MonotonicMicros() + int64_t(intervalMs) * 1000;
    m_aTimers.push_back({id, intervalMs, due, std::move(tick)});
    return id;
}

void HeadlessBackend::StopTimer(unsigned id) {
    std::erase_if(m_aTimers, [id](const Timer& t) { return t.id == id; });
}

// Timers may start or stop timers from their tick, so each is looked up by id
// again before it fires.
void HeadlessBackend::FireDue(int64_t nowMicros) {
    std::vector<unsigned> due;
    for (const Timer& t : m_aTimers)
        if (t.dueMicros <= nowMicros)
            due.push_back(t.id);
    for (unsigned id : due) {
        auto it = std::find_if(m_aTimers.begin(), m_aTimers.end(), [id](const Timer& t) { return t.id == id; });
        if (it == m_aTimers.end())
            continue;
        // Rescheduled before the tick, which may erase the entry, and counted from now: a 100 ms
        // timer reached 250 ms late fires once, not several times to catch up.
        it->dueMicros = nowMicros + int64_t(it->intervalMs) * 1000;
        // The handler is copied because a tick that stops its own timer or starts another can
        // destroy or move the stored one while it runs.
        TimerHandler tick = it->tick;
        tick();
    }
}

void HeadlessBackend::FireTimers() {
    // Zero makes all timers due at once. FireDue collects the ids first, so a timer started during
    // a tick waits for its own interval.
    for (Timer& t : m_aTimers)
        t.dueMicros = 0;
    FireDue(Clock().MonotonicMicros());
}

namespace {

// A null window gives an empty token, which already counts as expired.
std::weak_ptr<void> LifetimeOf(const HeadlessWindow* window) {
    return window ? window->Lifetime() : std::weak_ptr<void>();
}

} // namespace

void HeadlessBackend::QueueButton(HeadlessWindow* window, int64_t dueMicros, const ButtonEvent& event,
                                  const PenReading& pen) {
    const int64_t made = std::max(dueMicros, Clock().MonotonicMicros());
    m_aPointerQueue.push_back({window, LifetimeOf(window), dueMicros, made, false, event, {}, pen});
}

void HeadlessBackend::QueueMotion(HeadlessWindow* window, int64_t dueMicros, const MotionEvent& event,
                                  const PenReading& pen) {
    m_aPointerQueue.push_back({window, LifetimeOf(window), dueMicros, dueMicros, true, {}, event, pen});
}

// The event leaves the queue before it is handed over: the window's handler
// may pump again from a modal loop of its own.
int HeadlessBackend::PumpOneMouseEvent() {
    // The front event alone is examined, so events leave in the order queued: one due earlier but
    // queued later waits behind it.
    if (m_aPointerQueue.empty() || m_aPointerQueue.front().dueMicros > Clock().MonotonicMicros())
        return 0;
    const QueuedPointer event = m_aPointerQueue.front();
    m_aPointerQueue.pop_front();
    // An event whose window is gone is dropped, and that uses up this call.
    if (!event.window || event.lifetime.expired())
        return 0;
    if (event.isMotion)
        event.window->InjectMotion(event.motion, event.pen);
    else
        event.window->InjectButton(event.button, event.pen, event.madeMicros);
    return 0;
}

std::unique_ptr<PlatformWindow> HeadlessBackend::CreateWindow(const WindowOptions& options, WindowEvents* events) {
    if (m_fRefuseWindows)
        return nullptr;
    auto window = std::make_unique<HeadlessWindow>(options, events, *this);
    // Borrowed: the caller owns the window, so this pointer is good just as long as the caller
    // keeps it. A refused request leaves it unchanged.
    m_pLastWindow = window.get();
    return window;
}

int HeadlessBackend::Alert(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons) {
    m_aAlerts.push_back({title, message, buttons});
    if (m_aAnswers.empty())
        return 0;
    // The answer leaves the queue before its callback runs, so an alert raised from the callback
    // takes the next answer, not this one again.
    auto [button, whileOpen] = std::move(m_aAnswers.front());
    m_aAnswers.erase(m_aAnswers.begin());
    if (whileOpen)
        whileOpen();
    return button;
}

void HeadlessBackend::QueueAnswer(int button, std::function<void()> whileOpen) {
    m_aAnswers.emplace_back(button, std::move(whileOpen));
}

bool HeadlessBackend::PointerPosition(double& x, double& y) {
    // A position put ahead wins over the input record, even after WarpPointer has changed that
    // record.
    x = m_PointerAhead ? m_PointerAhead->first : Input().PointerX();
    y = m_PointerAhead ? m_PointerAhead->second : Input().PointerY();
    return true;
}

bool HeadlessBackend::WarpPointer(int x, int y) {
    Input().SetPointer(x, y);
    return true;
}

int HeadlessBackend::FlushKeyEvents(int maxCount) {
    // With 5 events pending and a limit of 3, takes 3 and leaves 2; a negative limit takes none.
    int taken = std::clamp(m_nPendingKeyEvents, 0, std::max(maxCount, 0));
    m_nPendingKeyEvents -= taken;
    return taken;
}

uint32_t HeadlessBackend::FirstQueuedKeyPress() {
    return m_aQueuedKeyPresses.empty() ? 0 : m_aQueuedKeyPresses.front();
}

int HeadlessBackend::TakeQueuedKeyPresses(uint32_t platformKey) {
    // The presses that stay are moved forward in their order, and the length of the leftover tail
    // is the count: taking 7 from 7, 9, 7 leaves 9 and returns 2.
    const auto kept = std::remove(m_aQueuedKeyPresses.begin(), m_aQueuedKeyPresses.end(), platformKey);
    const int taken = int(m_aQueuedKeyPresses.end() - kept);
    m_aQueuedKeyPresses.erase(kept, m_aQueuedKeyPresses.end());
    return taken;
}

void HeadlessBackend::UnhideCursor() {
    // Stops at zero, so a surplus unhide does not cancel a later hide.
    if (m_nCursorHides > 0)
        --m_nCursorHides;
}

std::unique_ptr<PlatformBackend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

} // namespace platform
