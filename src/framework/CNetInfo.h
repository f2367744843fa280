#pragma once
#include <cstdint>

// What the application learns of a connection: its id and its peer's IPv4
// address (host byte order).
struct CNetInfo {
    uint32_t m_nConnID = 0;
    uint32_t m_nPeer = 0;
};
