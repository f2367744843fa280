/*
 * Runs each lookup on its own thread and hands the answer over on the thread that calls Deliver. A
 * worker writes only its own request's address and done flag, while the list and the cancel flags
 * belong to the calling side, so the list needs no lock.
 */
#include "net/CResolver.h"
#include "base/ErrorCodes.h"
#include "platform/PlatformSockets.h"
#include <new>
#include <system_error>

CResolver::~CResolver()
{
    for (auto& request : m_aRequests)
        if (request->worker.joinable())
            request->worker.join();
}

int CResolver::Submit(const gCString& name, Callback callback, uint32_t userValue, void* socket)
{
    auto request = std::unique_ptr<CResolveReq>(new (std::nothrow) CResolveReq);
    if (!request)
        return kErrOutOfMemory;
    request->nUserValue = userValue;
    request->pSocket = socket;
    request->pfnCallback = callback;
    request->sName = name;
    // The request lives on the heap, so this pointer stays good for the worker when the owner
    // moves into the list.
    CResolveReq* raw = request.get();
    try {
        raw->worker = std::thread([raw, host = name.Utf8()] {
            uint32_t address = 0;
            if (platform::ResolveIPv4(host, address) != 0)
                address = 0;
            raw->nAddress = address;
            // The release store pairs with the acquire load in Deliver, which makes nAddress
            // visible there once the flag reads 1.
            raw->fDone.store(1, std::memory_order_release);
        });
    } catch (const std::system_error&) {
        return kErrOutOfMemory;
    }
    m_aRequests.push_back(std::move(request));
    return kErrNone;
}

void CResolver::Deliver()
{
    for (auto it = m_aRequests.begin(); it != m_aRequests.end();) {
        CResolveReq& request = **it;
        // Unfinished requests are skipped rather than waited for, so a later one may be answered
        // first.
        if (!request.fDone.load(std::memory_order_acquire)) {
            ++it;
            continue;
        }
        request.worker.join();
        // Taken off the list before the callback runs: the callback may
        // submit or cancel requests of its own.
        std::unique_ptr<CResolveReq> done = std::move(*it);
        it = m_aRequests.erase(it);
        if (!done->fCancelled && done->pfnCallback)
            done->pfnCallback(done->sName, done->nAddress, done->nUserValue, done->pSocket);
    }
}

// This only sets the flag; the request stays listed until its worker ends and Deliver joins it.
void CResolver::CancelBySocket(const void* socket)
{
    for (auto& request : m_aRequests)
        if (request->pSocket == socket)
            request->fCancelled = 1;
}

void CResolver::CancelByUserValue(uint32_t userValue)
{
    for (auto& request : m_aRequests)
        if (request->nUserValue == userValue)
            request->fCancelled = 1;
}
