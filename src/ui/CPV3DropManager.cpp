/*
 * Offers dropped files to subscribers in the order they subscribed, until one takes them, and
 * otherwise hands them to the interface manager. Subscribers are held as plain pointers, so each
 * must unsubscribe before it is destroyed.
 */
#include "ui/CPV3DropManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "platform/PlatformBackend.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <new>

std::unique_ptr<gCCmdTarget> CPV3DropManager::Make(ZER3AVAzoride&)
{
    return std::unique_ptr<gCCmdTarget>(new (std::nothrow) CPV3DropManager);
}

CPV3DropManager* CPV3DropManager::Of(ZER3AVAzoride* manager)
{
    return manager ? dynamic_cast<CPV3DropManager*>(manager->SubManager(ZER3AVAzoride::kDropManager, 1)) : nullptr;
}

int CPV3DropManager::SubscribeDropTarget(gCCmdTarget* target)
{
    if (!target)
        return kErrBadParam;
    // A target is listed once however often it subscribes, so it gets one offer per drop.
    if (std::ranges::find(m_aSubscribers, target) == m_aSubscribers.end())
        m_aSubscribers.push_back(target);
    return kErrNone;
}

int CPV3DropManager::UnsubscribeDropTarget(gCCmdTarget* target)
{
    if (!target)
        return kErrBadParam;
    std::erase(m_aSubscribers, target);
    return kErrNone;
}

int CPV3DropManager::HandleDropFiles(const gCArray<gCString>* paths, int flag)
{
    if (!paths)
        return kErrBadParam;
    // The array holds bare pointers into this vector. Both end with this call, so a receiver that
    // wants the references later must copy them.
    std::vector<std::unique_ptr<gCFRef>> owned;
    gCArray<gCFRef*> files;
    for (int i = 0; i < paths->GetSize(); ++i) {
        auto file = std::unique_ptr<gCFRef>(new (std::nothrow) gCFRef);
        // A path that can't be made into a reference is skipped and the rest go on.
        if (!file || file->SetReference((*paths)[i]) != kErrNone || files.Add(file.get()) != kErrNone)
            continue;
        owned.push_back(std::move(file));
    }
    CPV3DropManagerEvent event;
    event.m_pFiles = &files;
    double x = 0, y = 0;
    // If the pointer position can't be read, m_ptDrop keeps its initial value.
    if (platform::PlatformBackend::Get().PointerPosition(x, y))
        event.m_ptDrop = gCPoint{int(x), int(y)};
    // A subscriber that leaves while it is offered the files is not asked after.
    const std::vector<gCCmdTarget*> subscribers = m_aSubscribers;
    for (gCCmdTarget* subscriber : subscribers) {
        if (std::ranges::find(m_aSubscribers, subscriber) == m_aSubscribers.end())
            continue;
        subscriber->ProcessData(kDataFilesDropped, &event, sizeof event, 1);
        if (event.m_pTaker)
            return kErrNone;
    }
    // Reached only when no subscriber set m_pTaker.
    if (ZER3AVAzoride* manager = UIManager())
        manager->HandleDroppedFiles(&files, flag);
    return kErrNone;
}
