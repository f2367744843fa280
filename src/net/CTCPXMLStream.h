#pragma once
#include "net/CTCPSocket.h"
#include <string>

class CXMLParser;

// A TCP connection that talks XML: what arrives goes to a parser, and text
// queued with Send goes out whole from the next Process on which the
// connection stands.
class CTCPXMLStream : public CTCPSocket {
public:
    static constexpr uint16_t kDefaultPort = 80;

    // Sets the socket up for port 80: 0.
    int Initialise();
    // With fConnect set, connects to address:port; otherwise does nothing: 0
    // or the first failure.
    int InitialiseNewSession(int32_t fConnect, uint32_t address, uint16_t port);
    // The same to "host:port" (port 80 when missing or 0), the host resolved by name.
    int InitialiseNewSession(int32_t fConnect, const gCString& hostAndPort);
    // The parser that takes the incoming text from now on (not owned).
    void SetXMLParser(CXMLParser* parser) { m_pParser = parser; }
    // Queues the text: 0.
    int Send(const std::string& text);
    const std::string& PeerAddress() const { return m_sPeer; }
    const std::string& Outgoing() const { return m_sOutgoing; }

    int Process() override;
    // Hands the chunk that arrived to the parser: its answer, or 1 without one.
    int ReadCallBackProc(uint32_t code) override;

private:
    CXMLParser* m_pParser = nullptr;
    std::string m_sPeer;
    std::string m_sOutgoing;
};
