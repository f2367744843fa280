#pragma once
// Real ICE links on loopback for the tests: coturn on 127.0.0.1 (its
// configuration, user and log in the test's scratch folder) and two links
// negotiating over the texts they write for each other.
#include "base/ErrorCodes.h"
#include "collab/CCollabICE.h"
#include "collab/CCollabICEConnection.h"
#include "support/ChildProcess.h"
#include "support/ScratchFolder.h"
#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace loopbackice {

inline bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline uint16_t FreeUdpPort()
{
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    (void)bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

// Starts coturn and waits until it serves; false when it does not.
inline bool Start(ChildProcess& turn, const ScratchFolder& folder, uint16_t& port)
{
    port = FreeUdpPort();
    const std::string config = folder / "turnserver.conf";
    std::ofstream(config) << "listening-ip=127.0.0.1\nrelay-ip=127.0.0.1\nlistening-port=" << port
                          << "\nmin-port=" << 50000 + port % 10000 << "\nmax-port=" << 50100 + port % 10000
                          << "\nlt-cred-mech\nuser=painter:turn-secret\nrealm=pictova.test\n"
                             "no-tls\nno-dtls\nno-tcp\nno-cli\nallow-loopback-peers\nno-multicast-peers\n"
                             "userdb="
                          << folder / "turndb" << "\npidfile=" << folder / "turn.pid" << "\nlog-file=" << folder / "turn.log" << "\nsimple-log\n";
    if (!turn.Start({"turnserver", "-c", config}))
        return false;
    return WaitUntil([&] {
        std::ifstream log(folder / "turn.log");
        return std::string(std::istreambuf_iterator<char>(log), {}).find("Total General servers") != std::string::npos;
    });
}

// Link settings that reach the peer only through that server.
inline SICESettings RelayOnly(uint16_t port)
{
    SICESettings settings;
    settings.sTurnServer = "127.0.0.1:" + std::to_string(port);
    settings.sTurnUser = "painter";
    settings.sTurnPassword = "turn-secret";
    settings.fRelayOnly = true;
    return settings;
}

// Lets two links, a offering, negotiate; the texts each wrote for the other.
inline bool Negotiate(CCollabICEConnection& a, CCollabICEConnection& b, std::string& offer, std::string& answer)
{
    return a.InitializeSession(1) == kErrNone && b.InitializeSession(0) == kErrNone &&
           a.CreateCandidates(offer) == kErrNone && b.CreateCandidates(answer) == kErrNone &&
           b.ReceivedText(offer) == kErrNone && a.ReceivedText(answer) == kErrNone &&
           b.StartNegotiation() == kErrNone && a.StartNegotiation() == kErrNone;
}

} // namespace loopbackice
