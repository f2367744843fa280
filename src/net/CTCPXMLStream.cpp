/*
 * Carries text between a TCP connection and an XML parser. Outgoing text gathers in m_sOutgoing
 * until Process finds the connection up and passes it to the socket's own queue; incoming chunks
 * go from the base class's receive loop straight to the parser. The parser must be set before data
 * arrives and must outlive its use here.
 */
#include "net/CTCPXMLStream.h"
#include "base/ErrorCodes.h"
#include "net/CXMLParser.h"

int CTCPXMLStream::Initialise()
{
    return CTCPSocket::Initialise(kDefaultPort, 0);
}

int CTCPXMLStream::InitialiseNewSession(int32_t fConnect, uint32_t address, uint16_t port)
{
    if (!fConnect)
        return kErrNone;
    m_sPeer = ConvertIPAddress(address).Utf8();
    if (int r = Initialise())
        return r;
    return ConnectToSocket(address, port);
}

int CTCPXMLStream::InitialiseNewSession(int32_t fConnect, const gCString& hostAndPort)
{
    gCString host;
    uint16_t port = 0;
    SplitIPPort(hostAndPort, host, port);
    if (port == 0)
        port = kDefaultPort;
    if (!fConnect)
        return kErrNone;
    m_sPeer = host.Utf8();
    if (int r = Initialise())
        return r;
    return ConnectToSocket(host, port);
}

int CTCPXMLStream::Send(const std::string& text)
{
    m_sOutgoing += text;
    return kErrNone;
}

int CTCPXMLStream::Process()
{
    if (int r = CTCPSocket::Process())
        return r;
    // The base has already sent its queue, so this text leaves on a later Process. If queuing
    // fails, it is kept.
    if (!m_sOutgoing.empty() && m_fConnected &&
        SendData(uint32_t(m_sOutgoing.size()), m_sOutgoing.data()) == kErrNone)
        m_sOutgoing.clear();
    return kErrNone;
}

int CTCPXMLStream::ReadCallBackProc(uint32_t)
{
    uint32_t count = uint32_t(kMaxChunk);
    const char* data = nullptr;
    if (int r = ReadData(count, data))
        return r;
    if (!m_pParser)
        return kErrGeneric;
    return m_pParser->XMLReceived(data, count, count);
}
