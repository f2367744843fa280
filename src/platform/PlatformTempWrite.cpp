// Filling a temporary file beside its target before it replaces the target.
#include "platform/PlatformFileOps.h"
#include <cerrno>
#include <unistd.h>

namespace platform {

// The fsync puts the data on the disk before the caller goes on to replace the target.
int WriteTemp(TempFile& tmp, const void* bytes, size_t count)
{
    const int err = AppendTemp(tmp, bytes, count);
    return err ? err : fsync(tmp.fd) == 0 ? 0 : errno;
}

int AppendTemp(TempFile& tmp, const void* bytes, size_t count)
{
    if (tmp.fd < 0)
        return EBADF;
    const auto* at = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        const ssize_t done = write(tmp.fd, at, count);
        if (done < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno and would loop forever, so it ends as EIO.
        if (done <= 0)
            return done < 0 ? errno : EIO;
        // write may take only a part: 4096 of 10000 bytes leaves 5904 for the next round.
        at += done;
        count -= size_t(done);
    }
    return 0;
}

} // namespace platform
