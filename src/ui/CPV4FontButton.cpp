#include "ui/CPV4FontButton.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "text/CFontServices.h"
#include <cmath>

namespace {

// The installed fonts, read once.
const gCArray<gCString>& FontNames()
{
    static gCArray<gCString> names;
    static const bool read = [] {
        CFontServices::EnumFonts(names);
        return true;
    }();
    (void)read;
    return names;
}

} // namespace

CPV4FontButton::CPV4FontButton() : CPV3PushButton(kTypeFontButton) {}

int CPV4FontButton::ProcessLocalData(int id, const void*, int64_t value, int set)
{
    const auto* index = reinterpret_cast<const float*>(intptr_t(value));
    if (id != kDataValue || !set || !index)
        return kErrNone;
    gCString caption = AppString(kStrFont) + TextOf(u": ");
    const gCArray<gCString>& fonts = FontNames();
    // Truncated towards zero, so that -0.5 is the first font; a value that
    // is not a number names none.
    const float at = *index;
    if (std::isfinite(at) && at > -1.0f && at < float(fonts.GetSize()))
        caption = caption + fonts[int(at)];
    SetText(caption, 1);
    return kErrNone;
}
