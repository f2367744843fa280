// A server's bytes to the XMPP client: the stream, its features, the TLS
// negotiation and whatever follows, handed to the client of live painting
// over a connection in memory, a chunk per poll as a socket would.
#include "FuzzSupport.h"
#include "collab/CCollabGLOOX.h"
#include <gloox/connectionbase.h>
#include <gloox/connectiondatahandler.h>
#include <algorithm>

namespace {

// At one chunk a poll, the cap of 256 polls lets at most 256 * 97 = 24832 bytes through.
constexpr size_t kChunk = 97;
constexpr int kMostPolls = 256;

// A connection whose peer says the input and takes whatever it is sent.
class MemoryConnection : public gloox::ConnectionBase {
public:
    MemoryConnection(gloox::ConnectionDataHandler* handler, const uint8_t* data, size_t size)
        : gloox::ConnectionBase(handler), m_pData(data), m_nSize(size)
    {
    }
    gloox::ConnectionError connect() override
    {
        m_state = gloox::StateConnected;
        return gloox::ConnNoError;
    }
    gloox::ConnectionError recv(int) override
    {
        if (m_state != gloox::StateConnected)
            return gloox::ConnNotConnected;
        // The end is reported on a call of its own, after the last data: 200 bytes arrive as 97,
        // 97 and 6, and the fourth call closes the stream. An empty input closes it on the first
        // call.
        if (m_nAt >= m_nSize) {
            m_state = gloox::StateDisconnected;
            return gloox::ConnStreamClosed;
        }
        const size_t chunk = std::min(kChunk, m_nSize - m_nAt);
        const std::string bytes(reinterpret_cast<const char*>(m_pData + m_nAt), chunk);
        // The position moves on before the handler runs, so a handler that came back into recv
        // would get the next bytes and not the same ones again.
        m_nAt += chunk;
        if (m_handler)
            m_handler->handleReceivedData(this, bytes);
        return gloox::ConnNoError;
    }
    bool send(const std::string&) override { return m_state == gloox::StateConnected; }
    gloox::ConnectionError receive() override { return gloox::ConnNoError; }
    void disconnect() override { m_state = gloox::StateDisconnected; }
    void getStatistics(long int& in, long int& out) override { in = out = 0; }
    // The new connection reads the same bytes from their start, as m_nAt is not passed on.
    gloox::ConnectionBase* newInstance() const override { return new MemoryConnection(m_handler, m_pData, m_nSize); }

private:
    // Borrowed, not copied, so the input has to outlive every connection made on it.
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nAt = 0;
};

class Owner : public CCollabXMPPOwner {
public:
    void XMPPConnected(int) override {}
    void XMPPLoginFailure(int) override {}
    void XMPPLog(const std::string&) override {}
};

class MemoryClient : public CCollabGLOOX {
public:
    MemoryClient(CCollabXMPPOwner& owner, const uint8_t* data, size_t size)
        : CCollabGLOOX(owner), m_pData(data), m_nSize(size)
    {
    }

protected:
    gloox::ConnectionBase* NewConnection(gloox::Client& client) override
    {
        // The client becomes the connection's data handler, so what recv takes from the input goes
        // straight to it.
        return new MemoryConnection(&client, m_pData, m_nSize);
    }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Owner owner;
    MemoryClient client(owner, data, size);
    if (client.Connect("ada", "s3cret", SXMPPServer{"example.org", "", -1, ""}) != 0)
        return 0;
    // The cap ends the run even when the client stays connected.
    for (int poll = 0; poll < kMostPolls && client.Connected(); ++poll)
        client.Heartbeat();
    return 0;
}
