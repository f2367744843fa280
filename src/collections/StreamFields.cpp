/*
 * Writes UTF-16 texts with a fixed ending and reads floats, taking over only finite ones; both
 * writers share WriteEnded.
 */
#include "collections/StreamFields.h"

#include <cmath>
#include <cstdint>

namespace {

int WriteEnded(gCStream& stream, const gCString& text, const uint16_t* end, long long endBytes)
{
    const int rc = stream.WriteBlock(text.Units(), text.Length() * 2);
    return rc ? rc : stream.WriteBlock(end, endBytes);
}

} // namespace

int WriteUtf16Line(gCStream& stream, const gCString& text)
{
    static const uint16_t kLineEnd[2] = {13, 10};
    return WriteEnded(stream, text, kLineEnd, sizeof kLineEnd);
}

int WriteUtf16Text(gCStream& stream, const gCString& text)
{
    static const uint16_t kEnd = 0;
    return WriteEnded(stream, text, &kEnd, sizeof kEnd);
}

int ReadFinite(gCStream& stream, float& target)
{
    // Read into a local, so a failed read, NaN or infinity keeps the old target; the latter two
    // still return 0.
    float value = 0;
    const int rc = stream.ReadReal(value);
    if (!rc && std::isfinite(value))
        target = value;
    return rc;
}
