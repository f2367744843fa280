#pragma once
#include "base/gCString.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class gCMemFile;
struct CCollabContact;

// The kind of a peer link, which indexes a contact's link table.
enum EICEConnectionType : int32_t {
    eICEPaintConnection = 0, // painting messages and layer data
    eICEFileConnection = 1,  // assets sent in chat
    eICEConnectionCount = 2,
};

// One peer-to-peer link of a contact, as the ICE system makes it.
class CCollabLink {
public:
    virtual ~CCollabLink() = default;
    // Sets the link up for the contact: 0 or a failure code.
    virtual int Create(CCollabContact& contact) = 0;
    // 1 the offering side, 0 the answering side.
    virtual int InitializeSession(int role) = 0;
    // The link's own description for the peer.
    virtual int CreateCandidates(std::string& description) = 0;
    virtual int ReceivedSDP(const gCString& description) = 0;
    virtual int StartNegotiation() = 0;
    // 0 when queued: the link then owns the message (taken from `message`).
    virtual int NetSend(std::unique_ptr<gCMemFile>& message) = 0;
    virtual int ConnectionEstablished() const = 0;
    // Ends the session; the object can be set up again.
    virtual void Shutdown() = 0;
    // 0, 4 when the transfer gave up waiting for the link, or a failure code.
    virtual int Heartbeat() = 0;
    virtual int IsRelayed() const = 0;
    // 0 no data link, 1 data flowing, 2 the peer stopped answering.
    virtual int DataLinkStatus() const = 0;
    // The progress of a file transfer from 0 to 1; negative when unknown.
    virtual float FileProgressByID(uint32_t transferID, int received) const = 0;
    // Queues the file, announced with the type, into `id`: 0 or a failure.
    virtual int SendFile(const std::string& /*path*/, uint32_t /*type*/, uint32_t& /*id*/) { return kSendUnsupported; }
    static constexpr int kSendUnsupported = 10;
    // Queues the file after its announcement (the payload of an "ASpv",
    // its first four bytes the file's id), the file's id into `id`. A link
    // that cannot announce sends the file alone.
    virtual int SendAnnouncedFile(const std::string& path, uint32_t type,
                                  const std::vector<uint8_t>& /*announcement*/, uint32_t& id)
    {
        return SendFile(path, type, id);
    }
    // Stops a transfer of the file link, one coming in (received 1) or
    // going out (0): 0, or kSendUnsupported for a link that cannot.
    virtual int StopTransfer(uint32_t /*transferID*/, int /*received*/) { return kSendUnsupported; }

    // What makes the links: the ICE system installs it; without it no link
    // can be made.
    using Maker = std::unique_ptr<CCollabLink> (*)(EICEConnectionType);
    static void SetMaker(Maker maker) { s_pfnMaker = maker; }
    static Maker GetMaker() { return s_pfnMaker; }

private:
    static inline Maker s_pfnMaker = nullptr;
};

// The table of a contact's two links, owned by the contact and made on
// demand. Operations on a kind that has no link object answer 6 (bad
// parameter) unless said otherwise. A copy of a contact gets no links: a
// link belongs to one record.
class CCollabLinkSlots {
public:
    CCollabLinkSlots() = default;
    CCollabLinkSlots(const CCollabLinkSlots&) {}
    CCollabLinkSlots& operator=(const CCollabLinkSlots&) { return *this; }
    CCollabLinkSlots(CCollabLinkSlots&&) = default;
    CCollabLinkSlots& operator=(CCollabLinkSlots&&) = default;
    ~CCollabLinkSlots() { ShutdownICE(); }

    // Makes the link of that kind when there is none; 0 at once while it is
    // established, else the link's own set-up. kErrCreateObject without a maker.
    int ICECreateInstance(EICEConnectionType type, CCollabContact& contact);
    // The link's set-up with the role; 0 whatever the link answers.
    int InitializeSession(EICEConnectionType type, int role);
    int CreateCandidates(EICEConnectionType type, std::string& description);
    int ReceivedSDP(EICEConnectionType type, const gCString& description);
    int StartNegotiation(EICEConnectionType type);
    int NetSend(EICEConnectionType type, std::unique_ptr<gCMemFile>& message);
    // 0 without a link.
    int ConnectionEstablished(EICEConnectionType type) const;
    // Shuts the link down and keeps the object; 0.
    int ICEDisconnect(EICEConnectionType type);
    // Both kinds, paint first; 0.
    int ICEDisconnectAll();
    // Deletes both link objects.
    void ShutdownICE();
    // Whether the link runs through the relay; 0 without a link.
    int ICEConnectionIsRelayed(EICEConnectionType type) const;
    // The paint link's data-link status; 0 without one.
    int PaintConnectionDataLinkStatus() const;
    // The progress of a transfer on the file link into state (-1 none
    // known, 1 running, 2 complete) and progress; 0.
    int AssetProgress(uint32_t transferID, int received, int32_t& state, float& progress) const;
    // Queues the file on the file link; kErrBadParam without one.
    int SendFile(const std::string& path, uint32_t type, uint32_t& id);
    int SendAnnouncedFile(const std::string& path, uint32_t type, const std::vector<uint8_t>& announcement,
                          uint32_t& id);
    // Stops the file link's transfer (received 1 incoming, 0 outgoing);
    // kErrBadParam without a link.
    int StopTransfer(uint32_t transferID, int received);
    // The links' heartbeats, paint first. An answer of 4 is announced on
    // the interface bus (kDataLinkGaveUp, with the session id) and not
    // passed on; any other failure ends the heartbeat with its code.
    int Heartbeat(int32_t sessionID);

    static constexpr int kDataLinkGaveUp = int(0xFF00128A);

    CCollabLink* Link(EICEConnectionType type) const { return ValidType(type) ? m_apLinks[type].get() : nullptr; }

private:
    static bool ValidType(EICEConnectionType type) { return type >= 0 && type < eICEConnectionCount; }

    std::unique_ptr<CCollabLink> m_apLinks[eICEConnectionCount];
};
