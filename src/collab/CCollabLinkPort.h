#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct CCollabIncoming;

// What a link's reliable transfer and send thread need of the link under
// them: a way to send one datagram, and a way to hand on what arrived.
// The ICE connection is one; the tests' lossy pair in memory is another.
class CCollabLinkPort {
public:
    virtual ~CCollabLinkPort() = default;
    // Sends one datagram of 3 to 1500 bytes, waiting its turn first when
    // pace is set: 0, 2 when the network would block, or a failure code.
    virtual int NetSendChunk(const uint8_t* data, size_t length, bool pace) = 0;
    // A message of the peer, or a local event, for the session manager;
    // called on the link's threads.
    virtual void Deliver(std::unique_ptr<CCollabIncoming> message) = 0;
    // The send thread gave the link up; it has queued "xpnt" already. The
    // link is shut down on the main thread, at its next heartbeat.
    virtual void GaveUp() = 0;
};
