/*
 * Pure arithmetic and list walking for the chat window, with no widgets and no state. The window
 * first asks which entries are new, has them split into runs by sender, and then gets each
 * bubble's span, colour and tail from measured sizes.
 */
#include "collab/CCollabChatLayout.h"
#include "base/ErrorCodes.h"
#include <algorithm>
#include <cmath>

size_t CCollabChatLayout::FirstEntryToAdd(const std::deque<CEntry>& history, int32_t lastShownID)
{
    if (lastShownID == 0)
        return history.size() > kFirstShown ? history.size() - kFirstShown : 0;
    // The search runs from the newest entry back. When the newest is the one shown last, the
    // result is the history's size, so nothing is added.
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
        // Just the first run can join, as `groups` is empty only then. With senders 1, 1, 0 and
        // currentOwn 1, the result is a joining run of two and a new run of one.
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
    // Text 50, asset 136, edge 16 and width 300 give max(50, 120) = 120, so an own bubble spans
    // 164 to 300.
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

CCollabChatLayout::SSpan CCollabChatLayout::TailSpan(int32_t own, const SSpan& body)
{
    if (own)
        return {body.rRight, body.rRight + kTail};
    return {body.rLeft - kTail, body.rLeft};
}

uint8_t CCollabChatLayout::TailAlpha(int32_t own, int32_t x, int32_t y, int32_t side)
{
    if (side <= 0 || x < 0 || y < 0 || x >= side || y >= side)
        return 0;
    // Distances in eighths of the side, from the upper outer corner to the
    // pixel's centre: the curve fades from 7 to 8.
    const float unit = float(side) / kTail;
    const float dx = (own ? float(side) - (float(x) + 0.5f) : float(x) + 0.5f) / unit;
    const float dy = (float(y) + 0.5f) / unit;
    const float d = std::sqrt(dx * dx + dy * dy);
    // At side 8, a centre 7.5 across and 0.5 down lies 7.52 away and gets 132. Clamping comes
    // before the cast, which would otherwise wrap distances under 7 or over 8.
    return uint8_t(std::clamp(std::lround((d - (kTail - 1)) * 255.0f), 0L, 255L));
}

int CCollabChatLayout::CheckPictureSize(int32_t width, int32_t height)
{
    return width < 4 || height < 4 ? int(kErrInvalidFile) : int(kErrNone);
}
