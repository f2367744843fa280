#pragma once
#include "app/CCollabContact.h"
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

// How the chat window lays a friend's chat out: which entries it adds, the
// groups of one sender's consecutive messages, and each message's bubble,
// at the right for the user's own lines and at the left for the friend's.
class CCollabChatLayout {
public:
    using CEntry = CCollabContact::CChatEntry;
    // A window that shows nothing yet starts with the newest 20 entries.
    static constexpr size_t kFirstShown = 20;
    // In interface units: the gap between messages, a group's padding
    // around its stack and its least height; the bubble's inset, the
    // margin that bounds a preview picture and the side of the tail.
    static constexpr float kMessageGap = 5, kGroupPadding = 10, kGroupMinHeight = 40, kBubbleInset = 8,
                           kPreviewMargin = 16, kTail = 8;
    // An error the server returned shows in light red, without a tail.
    static constexpr uint32_t kErrorColour = 0xFFFF9090;

    // The index of the first entry to add: the newest kFirstShown while
    // nothing is shown (lastShownID 0), else the entries after the one
    // shown last (all of them when it has left the history). The history's
    // size when there is nothing to add.
    static size_t FirstEntryToAdd(const std::deque<CEntry>& history, int32_t lastShownID);

    // One sender's consecutive entries from first on; the first group
    // joins the group shown last when it is the same sender's.
    struct SGroup {
        int32_t fOwn = 0;
        size_t nFirst = 0;
        size_t nCount = 0;
        int32_t fJoinsShown = 0;
    };
    // The entries from first on in groups; `currentOwn` is the sender of
    // the group shown last (-1 for none).
    static std::vector<SGroup> Groups(const std::deque<CEntry>& history, size_t first, int32_t currentOwn);

    // A group's height for the height of its stack of messages.
    static float GroupHeight(float stackHeight);

    // The bubble's left and right within a row of the width: as wide as the
    // text (or an asset's preview less the margin) plus the edge, flush
    // right for the user's own entries and flush left for the friend's.
    struct SSpan {
        float rLeft = 0;
        float rRight = 0;
    };
    static SSpan BubbleSpan(int32_t own, float textWidth, float assetWidth, float width, float edge);
    // The bubble's colour: the error colour for an error, else the own or
    // the friend's colour; and whether it has a tail on the sender's side.
    static uint32_t BubbleColour(const CEntry& entry, uint32_t ownColour, uint32_t friendColour);
    static bool HasTail(const CEntry& entry) { return entry.m_nType != CEntry::kError; }
    // The tail's square beside the body's bottom corner on the sender's
    // side: right of the user's own bubbles, left of the friend's.
    static SSpan TailSpan(int32_t own, const SSpan& body);
    // The tail's cover (0 to 255) of the pixel (x, y) of its square of
    // `side` pixels: full outside a quarter circle of 7/8 of the side
    // around the square's upper outer corner, rising over the last eighth.
    static uint8_t TailAlpha(int32_t own, int32_t x, int32_t y, int32_t side);

    // A picture to send must be at least 4 pixels each way: 0, else
    // kErrInvalidFile (nothing is sent).
    static int CheckPictureSize(int32_t width, int32_t height);
};
