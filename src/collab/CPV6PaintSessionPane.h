#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>

struct SPaintSessionState;

// The small pane of the paint session with a friend: what the session is
// doing, in words that follow every change of its state (the link being
// made, the request waiting for the friend, painting together).
class CPV6PaintSessionPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 160600;
    static constexpr int32_t kStatusLabel = 160614;
    static constexpr uint32_t kStrTitle = 160600u, kStrIdle = 160605u, kStrLinking = 3000000994u,
                              kStrRequestSent = 3000000995u, kStrPainting = 3000000996u;

    CPV6PaintSessionPane();
    // The string that tells a session state with that partner (none below 1).
    static uint32_t StatusText(const SPaintSessionState& status);

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;

private:
    // Shows the status given, or the session's own when none is.
    int UpdateForConnectionStatus(const SPaintSessionState* status, int redraw);

    CTxWidget* m_pStatus = nullptr;
};
