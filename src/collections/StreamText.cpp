/*
 * Writes UTF-16 text as raw units, then CR LF or one zero unit.
 */
#include "collections/StreamText.h"

#include <cstdint>

namespace {

int WriteEnded(gCStream& stream, const gCString& text, const uint16_t* end, long long endBytes)
{
    // Each unit takes two bytes, so "AB" as a line makes 8; a failed text write skips the ending.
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
