#pragma once
#include <cstdint>

#include "base/CPixel.h"
#include "base/gCString.h"

// One swatch: a colour with a name ("%%" for none), a UID unique while the
// program runs, and the set it was made for (0 global, 1 document, -1 none).
class CPV3SwatchInfo {
public:
    CPV3SwatchInfo() = default;
    // A uid of -1 takes the next one of the class-wide counter.
    CPV3SwatchInfo(int32_t location, int32_t uid)
        : m_nUID(uid == -1 ? m_nNextSwatchUID++ : uid), m_nLocation(location)
    {
        m_Name = Unnamed();
    }

    static gCString Unnamed()
    {
        gCString text;
        (void)text.CopyString("%%");
        return text;
    }
    // Names beginning "%%" mean no name.
    static bool IsUnnamed(const gCString& name) { return name.Length() >= 2 && name.GetLeft(2) == Unnamed(); }

    CPixel m_Colour{0x00FFFFFFu};
    gCString m_Name;
    int32_t m_nUID = -1;
    int32_t m_nLocation = -1;

    static inline int32_t m_nNextSwatchUID = 0;
};
