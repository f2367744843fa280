#pragma once
#include "base/gCArray.h"
#include "framework/gCCmdTarget.h"
#include <mutex>

// A list of targets that a sender broadcasts to without knowing them. Targets
// may add or remove themselves and others while a broadcast runs: removals
// take effect before the walk reaches the removed target, additions at the
// next broadcast. No lock is held while a target answers, so a target may
// broadcast again on the same hub from inside its answer.
class CMessageHub : public gCCmdTarget {
public:
    explicit CMessageHub(uint32_t key = 0) : m_nKey(key) {}
    ~CMessageHub() override = default;

    int AddTarget(gCCmdTarget* target);
    int RemoveTarget(gCCmdTarget* target);

    // The first non-zero answer ends the broadcast and is returned.
    int Message(uint32_t id, void* data, uint64_t size) override;
    // kErrNone moves on, kErrHandled ends the broadcast with kErrNone, others end it and are returned.
    int ProcessData(uint32_t id, const void* data, int64_t size, int64_t extra, int set) override;
    using gCCmdTarget::ProcessData;
    int SetData(uint32_t id, void* data, uint64_t size, int64_t extra) { return ProcessData(id, data, int64_t(size), extra, 1); }
    int GetData(uint32_t id, void* data, uint64_t size, int64_t extra) { return ProcessData(id, data, int64_t(size), extra, 0); }

    uint32_t Key() const { return m_nKey; }
    void SetKey(uint32_t key) { m_nKey = key; }
    int TargetCount() const { return m_aTargets.GetSize(); }

private:
    template <class Call> int Broadcast(Call call);
    int ApplyPending();
    // The target at the index when it is to be called; null when it was
    // skipped (and, in the outermost broadcast, taken out of the list).
    gCCmdTarget* TakeTarget(int index, bool outermost);

    gCArray<gCCmdTarget*> m_aTargets;
    gCArray<gCCmdTarget*> m_aPendingAdd;
    gCArray<gCCmdTarget*> m_aPendingRemove;
    uint32_t m_nKey;
    std::mutex m_mtxPending;
    int m_nDepth = 0;
};

// Remembers the hubs one target joined and takes it out of all of them when destroyed.
class CHubSubscriber {
public:
    ~CHubSubscriber();
    int Subscribe(uint32_t key, gCCmdTarget* target);

private:
    gCArray<unsigned int> m_aKeys;
    gCCmdTarget* m_pTarget = nullptr;
};
