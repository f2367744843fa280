// A peer's messages over the paint link: each record of the input is one
// message's bytes (type and payload) from one of two friends, handled in
// order by the collaboration manager (whose answers find no link to go by).
//
// Record: sender (1 byte: even the friend both ways, odd the friend one
// way), length (2 bytes, little-endian), the bytes.
#include "FuzzSupport.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabMessage.h"
#include <algorithm>

namespace {

class Manager : public CCollabManager {
public:
    using CCollabManager::ICEMessageReceived;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Manager manager;
    manager.AddBuddyToList("bob@example.org", 8, 0);
    manager.AddBuddyToList("eve@example.org", 4, 0);
    int32_t ids[2];
    for (int i = 0; i < 2; ++i)
        ids[i] = manager.ContactByAddress(i == 0 ? "bob@example.org" : "eve@example.org")->m_nID;
    size_t at = 0;
    while (at + 3 <= size) {
        const int32_t from = ids[data[at] & 1];
        const size_t length = std::min<size_t>(size_t(data[at + 1]) | size_t(data[at + 2]) << 8, size - at - 3);
        CCollabIncoming message;
        message.nContact = from;
        if (CCollabMessage::Split(data + at + 3, length, message) == 0)
            (void)manager.ICEMessageReceived(message);
        at += 3 + length;
    }
    return 0;
}
