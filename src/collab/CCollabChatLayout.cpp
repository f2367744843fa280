#include "collab/CCollabChatLayout.h"
#include "base/ErrorCodes.h"
#include <algorithm>

size_t CCollabChatLayout::FirstEntryToAdd(const std::deque<CEntry>& history, int32_t lastShownID)
{
    if (lastShownID == 0)
        return history.size() > kFirstShown ? history.size() - kFirstShown : 0;
    for (size_t i = history.size(); i-- > 0;)
        if (history[i].m_nID == lastShownID)
            return i + 1;
    // The entry shown last was dropped from the history: what is newer
    // than it is what the window lacks.
    const auto newer = std::find_if(history.begin(), history.end(),
                                    [&](const CEntry& entry) { return entry.m_nID > lastShownID; });
    return size_t(newer - history.begin());
}

std::vector<CCollabChatLayout::SGroup> CCollabChatLayout::Groups(const std::deque<CEntry>& history, size_t first,
                                                                 int32_t currentOwn)
{
    std::vector<SGroup> groups;
    for (size_t i = first; i < history.size(); ++i) {
        const int32_t sender = history[i].m_fOutgoing ? 1 : 0;
        if (groups.empty() || sender != groups.back().fOwn)
            groups.push_back({sender, i, 0, groups.empty() && sender == currentOwn ? 1 : 0});
        ++groups.back().nCount;
    }
    return groups;
}

float CCollabChatLayout::GroupHeight(float stackHeight)
{
    return std::max(stackHeight + kGroupPadding, kGroupMinHeight);
}

CCollabChatLayout::SSpan CCollabChatLayout::BubbleSpan(int32_t own, float textWidth, float assetWidth, float width,
                                                       float edge)
{
    const float u = std::max(textWidth, assetWidth - kPreviewMargin);
    if (own)
        return {width - edge - u, width};
    return {0, u + edge};
}

uint32_t CCollabChatLayout::BubbleColour(const CEntry& entry, uint32_t ownColour, uint32_t friendColour)
{
    if (entry.m_nType == CEntry::kError)
        return kErrorColour;
    return entry.m_fOutgoing ? ownColour : friendColour;
}

int CCollabChatLayout::CheckPictureSize(int32_t width, int32_t height)
{
    return width < 4 || height < 4 ? int(kErrInvalidFile) : int(kErrNone);
}
