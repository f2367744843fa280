#pragma once
#include <cstdint>

class ZER3AVAzoride;

// The cursor settings as the interface's menus and commands read them. The
// cursor manager, which a higher layer makes as the user interface's cursor
// sub-manager, answers them.
class CCursorSettings {
public:
    virtual ~CCursorSettings() = default;
    // 0 precise cursors, 1 brush outlines, 2 tool icons.
    virtual int32_t CursorStyle() const = 0;
    virtual float FadeToolCursor() const = 0;
    virtual int32_t MagnifyPreciseCursor() const = 0;
    // The cursor sub-manager of the interface, when there is one.
    static const CCursorSettings* Of(ZER3AVAzoride* ui);
};
