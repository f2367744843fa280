#pragma once
#include "base/CPixel.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include <cstdint>
#include <functional>

class CTxWidget;
class CWidget;
class gCCmdTarget;

// What the questions of the interface share: their titles from the string
// table, their messages' line breaks, and the hub 'YsNo' through which an
// object that goes away tells the open questions to forget it.
namespace dialogs {

// The string's text; empty for -1 or a text the table does not have.
gCString TitleText(int32_t stringID);
// The string's text with every "@" turned into a line break.
gCString MessageText(uint32_t stringID);
// The question joins or leaves the hub while it is up.
void JoinHub(gCCmdTarget* question);
void LeaveHub(gCCmdTarget* question);
// Told through the hub that the target goes (id kDataTargetGone, data the
// target): true when it was the question's target, which is then cleared.
bool ForgetTarget(uint32_t id, const void* data, gCCmdTarget*& target);
// An object that may hear an answer says it goes: no question answers it later.
void AnnounceGone(gCCmdTarget* object);

constexpr uint32_t kDataTargetGone = 0xFF0010FEu;

// The title a progress pane is shown with (the address of a gCString, or
// 0): the text given, or string 3000000203 when there is none.
gCString WorkTitle(int64_t value);
// How wide the text is in the label's font, in interface units.
int TextWidth(CTxWidget* label, const gCString& text);
// The colour's hue, lightness and saturation, each 0..1.
void ColourHLS(CPixel colour, float& hue, float& lightness, float& saturation);

// The platform's events pumped the times given, none of them waiting, so
// that the windows repaint while a long operation runs on the main thread.
void PumpEvents(int times);

// The step for the pointer (desktop pixels) now and for every place it
// moves to while the left button stays down, until the root goes.
void FollowPress(CWidget* root, const std::function<void(gCPoint)>& step);

} // namespace dialogs
