// A server's reply to a request, as the sessions receive it: split into
// chunks of the sizes the first bytes choose, then the end of the data.
#include "FuzzSupport.h"
#include "net/CHTTPSession.h"
#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t piece = 1 + data[0] % 97;
    const bool untilClose = data[1] & 1;
    data += 2;
    size -= 2;
    CHTTPSession session;
    session.InitialiseDownload(gCString(), gCString(), gCString(), 0);
    session.SetReadUntilClose(untilClose);
    for (size_t at = 0; at < size; at += piece)
        session.ReceiveChunk(reinterpret_cast<const char*>(data) + at, std::min(piece, size - at));
    session.ReceiveChunk(nullptr, 0);
    session.Process();
    return 0;
}
