/*
 * Offers messages and data to a list of targets in order until one gives a non-zero answer.
 * AddTarget and RemoveTarget only note the change under the lock, and the next outermost broadcast
 * applies it before its walk. A target added during a broadcast therefore waits for a later one,
 * while a removed one is skipped at once. The lock is not held while a target answers, so targets
 * may add or remove from there.
 */
#include "framework/CMessageHub.h"
#include "framework/CAppBase.h"

namespace {

int IndexOf(const gCArray<gCCmdTarget*>& list, gCCmdTarget* target) {
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i] == target)
            return i;
    return -1;
}

// Takes the first occurrence out; true when there was one.
bool RemoveFirst(gCArray<gCCmdTarget*>& list, gCCmdTarget* target) {
    int i = IndexOf(list, target);
    if (i >= 0)
        list.RemoveAt(i, 1);
    return i >= 0;
}

int AddOnce(gCArray<gCCmdTarget*>& list, gCCmdTarget* target) {
    return IndexOf(list, target) >= 0 ? kErrNone : list.Add(target);
}

} // namespace

int CMessageHub::AddTarget(gCCmdTarget* target) {
    if (target == this)
        return kErrBadParam;
    std::lock_guard lock(m_mtxPending);
    // The latest request wins: adding cancels a waiting removal, and AddOnce later keeps a target
    // that is still listed from appearing twice.
    RemoveFirst(m_aPendingRemove, target);
    return AddOnce(m_aPendingAdd, target);
}

int CMessageHub::RemoveTarget(gCCmdTarget* target) {
    std::lock_guard lock(m_mtxPending);
    RemoveFirst(m_aPendingAdd, target);
    return AddOnce(m_aPendingRemove, target);
}

int CMessageHub::ApplyPending() {
    std::lock_guard lock(m_mtxPending);
    for (int i = 0; i < m_aPendingRemove.GetSize(); ++i)
        RemoveFirst(m_aTargets, m_aPendingRemove[i]);
    m_aPendingRemove.RemoveAll();
    while (m_aPendingAdd.GetSize() > 0) {
        if (AddOnce(m_aTargets, m_aPendingAdd[0]) != 0)
            return kErrOutOfMemory;
        // An entry leaves the waiting list only once it is in the target list, so after a failure
        // the rest are tried again by the next broadcast.
        m_aPendingAdd.RemoveAt(0, 1);
    }
    return 0;
}

gCCmdTarget* CMessageHub::TakeTarget(int index, bool outermost) {
    gCCmdTarget* target = m_aTargets[index];
    bool skip = target == nullptr;
    if (!skip) {
        std::lock_guard lock(m_mtxPending);
        skip = IndexOf(m_aPendingRemove, target) >= 0;
        if (skip && outermost)
            RemoveFirst(m_aPendingRemove, target);
    }
    if (skip && outermost)
        m_aTargets.RemoveAt(index, 1);
    return skip ? nullptr : target;
}

// Only the outermost broadcast edits the target list, so a broadcast started
// from inside a target's answer never shifts the entries under the outer walk.
template <class Call>
int CMessageHub::Broadcast(Call call) {
    bool outermost = m_nDepth == 0;
    if (outermost)
        if (int r = ApplyPending())
            return r;
    ++m_nDepth;
    int result = 0;
    for (int i = 0; i < m_aTargets.GetSize();) {
        gCCmdTarget* target = TakeTarget(i, outermost);
        if (!target) {
            // The outermost walk has taken the entry out, so the next one now stands at i: with B
            // removed from A, B, C, index 1 holds C. A nested walk left it in place and must step
            // over it.
            if (!outermost)
                ++i;
            continue;
        }
        if (call(target, result))
            break;
        ++i;
    }
    --m_nDepth;
    return result;
}

int CMessageHub::Message(uint32_t id, void* data, uint64_t size) {
    return Broadcast([&](gCCmdTarget* target, int& result) {
        result = target->Message(id, data, size);
        return result != 0;
    });
}

int CMessageHub::ProcessData(uint32_t id, const void* data, int64_t size, int64_t extra, int set) {
    return Broadcast([&](gCCmdTarget* target, int& result) {
        int answer = target->ProcessData(id, data, size, extra, set);
        // kErrHandled stops the walk like any non-zero answer, but the caller sees it as success.
        result = answer == kErrHandled ? kErrNone : answer;
        return answer != 0;
    });
}

CHubSubscriber::~CHubSubscriber() {
    if (CAppBase::m_pApp)
        for (int i = 0; i < m_aKeys.GetSize(); ++i)
            CAppBase::m_pApp->RemoveHubTarget(m_aKeys[i], m_pTarget);
}

// Only the last target is remembered, and the destructor removes that one for every key, so one
// subscriber should serve one target.
int CHubSubscriber::Subscribe(uint32_t key, gCCmdTarget* target) {
    m_pTarget = target;
    if (!CAppBase::m_pApp)
        return kErrNone;
    if (int r = CAppBase::m_pApp->AddHubTarget(key, target))
        return r;
    return m_aKeys.Add(key);
}
