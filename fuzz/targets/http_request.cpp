// A peer's request to the HTTP session serving: its head read in two
// pieces, then the answer cut into pieces until it is complete.
#include "net/CHTTPSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CHTTPSession session;
    session.BecomeServer();
    session.SetServedBody(std::string(200000, 'x'));
    const char* text = reinterpret_cast<const char*>(data);
    const size_t half = size / 2;
    if (session.ServerRequestReceived(text, half) == 0 && session.ServerRequestReceived(text + half, size - half) == 0)
        for (int piece = 0; piece < 8 && !session.Finished(); ++piece)
            if (session.ServerSendData() != 0)
                break;
    return 0;
}
