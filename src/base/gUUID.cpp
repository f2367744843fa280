/*
 * Fills buffers with random bytes and builds UUIDs by overwriting the fixed bits in 16 of them.
 */
#include "base/gUUID.h"

#include <cerrno>
#include <random>
#include <sys/random.h>

namespace {

// The kernel's random bytes; std::random_device only if the call is refused.
void FillRandom(unsigned char* p, size_t nBytes)
{
    // A call may deliver fewer bytes than asked, so p and nBytes advance together and the fallback
    // below fills only what is still missing.
    while (nBytes > 0) {
        ssize_t nGot = getrandom(p, nBytes, 0);
        if (nGot < 0 && errno == EINTR)
            continue;
        if (nGot <= 0)
            break;
        p += nGot;
        nBytes -= size_t(nGot);
    }
    std::random_device device;
    for (; nBytes > 0; --nBytes)
        *p++ = static_cast<unsigned char>(device());
}

} // namespace

void FillRandomBytes(unsigned char* p, size_t nBytes)
{
    FillRandom(p, nBytes);
}

void GenerateUUID(unsigned char* pUUID)
{
    if (!pUUID)
        return;
    FillRandom(pUUID, 16);
    // Only the high four bits are replaced: 0xAB becomes 0x4B.
    pUUID[6] = static_cast<unsigned char>((pUUID[6] & 0x0F) | 0x40); // version 4
    pUUID[8] = static_cast<unsigned char>((pUUID[8] & 0x3F) | 0x80); // RFC 4122 variant
}
