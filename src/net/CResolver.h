#pragma once
#include "base/gCString.h"
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <thread>

// Host names resolved away from the main thread: each request asks the
// system's name service on a thread of its own, and its answer is handed
// to its callback on the main thread by Deliver, which the sockets call
// from their Process. Cancelled requests are dropped without their callback.
class CResolver {
public:
    // name, IPv4 address (0: did not resolve), user value, socket.
    using Callback = int (*)(const gCString&, uint32_t, uint32_t, void*);

    CResolver() = default;
    CResolver(const CResolver&) = delete;
    CResolver& operator=(const CResolver&) = delete;
    // Waits for the lookups still running; their answers are dropped.
    ~CResolver();

    // Lists the request and starts its lookup: 0, or 5 when it cannot start.
    int Submit(const gCString& name, Callback callback, uint32_t userValue, void* socket);
    // Answers every finished request in the order of submission.
    void Deliver();
    void CancelBySocket(const void* socket);
    void CancelByUserValue(uint32_t userValue);
    int Pending() const { return int(m_aRequests.size()); }

private:
    struct CResolveReq {
        uint32_t nUserValue = 0;
        void* pSocket = nullptr;
        Callback pfnCallback = nullptr;
        int32_t fCancelled = 0;
        gCString sName;
        std::atomic<int> fDone{0};
        uint32_t nAddress = 0;
        std::thread worker;
    };
    std::list<std::unique_ptr<CResolveReq>> m_aRequests;
};
