#pragma once
// A peer link whose answers the test sets, made for a contact's slot by
// CCollabLink's maker while a FakeLinkMaker lives.
#include "app/CCollabContact.h"
#include "base/gCMemFile.h"
#include <memory>
#include <string>

class FakeLink : public CCollabLink {
public:
    int Create(CCollabContact&) override { return ++created, 0; }
    int InitializeSession(int) override { return 9; }
    int CreateCandidates(std::string& description) override { return description = "candidates", 0; }
    int ReceivedSDP(const gCString&) override { return 0; }
    int StartNegotiation() override { return 0; }
    int NetSend(std::unique_ptr<gCMemFile>& message) override { return message.reset(), 0; }
    int ConnectionEstablished() const override { return established; }
    void Shutdown() override { ++shutdowns; }
    int Heartbeat() override { return heartbeat; }
    int IsRelayed() const override { return 1; }
    int DataLinkStatus() const override { return 2; }
    float FileProgressByID(uint32_t, int) const override { return progress; }

    int created = 0, shutdowns = 0, established = 0, heartbeat = 0;
    float progress = -1;
};

// While it lives, contacts' new links are fake ones.
class FakeLinkMaker {
public:
    FakeLinkMaker() { CCollabLink::SetMaker(&Make); }
    ~FakeLinkMaker() { CCollabLink::SetMaker(nullptr); }
    FakeLinkMaker(const FakeLinkMaker&) = delete;
    FakeLinkMaker& operator=(const FakeLinkMaker&) = delete;
    // The contact's new fake link of the type.
    static FakeLink* Install(CCollabContact& contact, EICEConnectionType type)
    {
        if (contact.m_cLinks.ICECreateInstance(type, contact) != 0)
            return nullptr;
        return static_cast<FakeLink*>(contact.m_cLinks.Link(type));
    }

private:
    static std::unique_ptr<CCollabLink> Make(EICEConnectionType) { return std::make_unique<FakeLink>(); }
};
