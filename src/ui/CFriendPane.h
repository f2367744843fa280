#pragma once
#include <cstdint>

// A pane that belongs to one friend of live painting, such as the friend's
// chat window (panel 160250): the manager of the interface finds it by the
// friend's id, which the pane takes as its set-up value.
class CFriendPane {
public:
    virtual ~CFriendPane() = default;
    virtual uint32_t FriendID() const = 0;
};
