// A peer's messages over the paint link: each record of the input is one
// message's bytes (type and payload) from one of two friends, handled in
// order by the collaboration manager, or the user's asking or accepting to
// paint with one of them. The links take every answer and drop it; a
// painting that arrives is kept as bytes (its reader has its own target).
//
// Record: flags (1 byte: bit 0 even the friend both ways, odd the friend
// one way; bit 1 the user asks or accepts, and no message follows), length
// (2 bytes, little-endian), the bytes.
#include "FuzzSupport.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabMessage.h"
#include <algorithm>

namespace {

class Manager : public CCollabManager {
public:
    using CCollabManager::ICEMessageReceived;
};

class SinkLink : public CCollabLink {
public:
    int Create(CCollabContact&) override { return kErrNone; }
    int InitializeSession(int) override { return kErrNone; }
    int CreateCandidates(std::string&) override { return kErrNone; }
    int ReceivedSDP(const gCString&) override { return kErrNone; }
    int StartNegotiation() override { return kErrNone; }
    int NetSend(std::unique_ptr<gCMemFile>& message) override
    {
        message.reset();
        return kErrNone;
    }
    int ConnectionEstablished() const override { return 1; }
    void Shutdown() override {}
    int Heartbeat() override { return kErrNone; }
    int IsRelayed() const override { return 0; }
    int DataLinkStatus() const override { return 1; }
    float FileProgressByID(uint32_t, int) const override { return -1; }
};

class Paintings : public CCollabDocuments {
public:
    int OfferedID(ID& id) override { return id = m_Active, kErrNone; }
    int ActiveID(ID& id) override { return id = m_Active, kErrNone; }
    int ResumeDocument(const ID& id) override { return id == m_Active && id != ID{} ? 1 : 0; }
    int WriteActive(std::vector<uint8_t>& bytes) override { return bytes = {1, 2, 3}, kErrNone; }
    int OpenShared(const uint8_t*, size_t length, const ID& id) override
    {
        if (length == 0)
            return kErrInvalidFile;
        m_Active = id;
        return kErrNone;
    }

private:
    ID m_Active{};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CCollabLink::SetMaker([](EICEConnectionType) -> std::unique_ptr<CCollabLink> { return std::make_unique<SinkLink>(); });
    Manager manager;
    manager.SetDocuments(std::make_unique<Paintings>());
    manager.AddBuddyToList("bob@example.org", 8, 0);
    manager.AddBuddyToList("eve@example.org", 4, 0);
    CCollabContact* friends[2];
    for (int i = 0; i < 2; ++i) {
        friends[i] = manager.ContactByAddress(i == 0 ? "bob@example.org" : "eve@example.org");
        (void)friends[i]->m_cLinks.ICECreateInstance(eICEPaintConnection, *friends[i]);
    }
    size_t at = 0;
    while (at + 3 <= size) {
        CCollabContact* from = friends[data[at] & 1];
        if (data[at] & 2) {
            (void)manager.CreatePaintSession(from, 1, 1);
            at += 3;
            continue;
        }
        const size_t length = std::min<size_t>(size_t(data[at + 1]) | size_t(data[at + 2]) << 8, size - at - 3);
        CCollabIncoming message;
        message.nContact = from->m_nID;
        if (CCollabMessage::Split(data + at + 3, length, message) == 0)
            (void)manager.ICEMessageReceived(message);
        at += 3 + length;
    }
    CCollabLink::SetMaker(nullptr);
    return 0;
}
