/*
 * Repeats the system's write call until the whole buffer is out, since one call may take only part
 * of it.
 */
#include "script/DescriptorWrite.h"
#include "base/ErrorCodes.h"
#include <cerrno>
#include <cstdint>
#include <unistd.h>

int scriptio::WriteAll(int fd, const void* bytes, size_t count)
{
    const auto* at = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
        const ssize_t written = ::write(fd, at, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return kErrFileReadWrite;
        // If 300 of 1000 bytes were taken, the next pass offers the remaining 700.
        at += written;
        count -= size_t(written);
    }
    return kErrNone;
}
