// The main backdrop's heartbeat keeps the cursor right for what is under the pointer.
#include "app/CCursorHost.h"
#include "app/CHFMBackdrop.h"
#include <memory>

int CHFMBackdrop::PassHeartbeat()
{
    const std::weak_ptr<int> life = LifeToken();
    const int rc = CBackdrop::PassHeartbeat();
    if (life.expired() || m_cRolloverTimer.ElapsedMilliSeconds() <= kRolloverMs)
        return rc;
    m_cRolloverTimer.StartTimer();
    CCursorHost::Get().Rollover(PaletteWidgetRolloverIfActive() ? nullptr : WidgetRollover(), nullptr, 1);
    return rc;
}
