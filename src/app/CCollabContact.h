#pragma once
#include "base/gCString.h"
#include <cstdint>

class CImage;

// A contact of live painting as the interface reads it: the collaboration
// manager keeps the contacts and hands out their addresses on the backbone
// bus (CCollabContactQuery).
struct CCollabContact {
    // Presence: kPresenceHidden and kPresenceSignedOut keep a friend out of
    // the friends menu, kPresenceSignedOut meaning not signed in; below
    // kPresenceBusy a friend can be invited to paint.
    static constexpr int32_t kPresenceBusy = 2, kPresenceHidden = 3, kPresenceSignedOut = 5;
    // The own user of the program is the contact of this id.
    static constexpr int32_t kOwnUserID = 0;

    // Whether the friends menu lists the contact.
    bool Listed() const { return m_nPresence != kPresenceHidden && m_nPresence != kPresenceSignedOut; }
    bool Invitable() const { return m_nPresence < kPresenceBusy; }

    int32_t m_nID = 0;
    gCString m_sName;
    int32_t m_nPresence = kPresenceSignedOut;
    const CImage* m_pAvatar = nullptr; // the contact's own picture, or null; not owned
    int32_t m_nKind = 0;
};

// The backbone data of the contacts, which the collaboration manager
// answers; with nobody answering a lookup finds no contact.
enum ECollabContactData : uint32_t {
    kDataContactByID = 0xFF00126C,    // get: CCollabContactQuery with the id
    kDataContactCount = 0xFF00126A,   // get: int32
    kDataContactAt = 0xFF00126B,      // get: CCollabContactQuery with the index
    kDataAddFriend = 0xFF001270,      // set: gCString name
    kDataInviteFriend = 0xFF00127C,   // set: the friend id as the value
    kDataPaintSession = 0xFF00127D,   // get: SPaintSessionState
    kDataConnectCoop = 0xFF001264,    // set: int32 (1 connects, 0 disconnects)
};

// A contact asked for by id or by index: the answer fills in the contact.
struct CCollabContactQuery {
    int32_t nKey = 0;
    CCollabContact* pContact = nullptr;
};

// The state of the paint session (and the friend it is with); the states
// kNoSession and kSessionEnded mean that none is under way.
struct SPaintSessionState {
    static constexpr int32_t kNoSession = 0, kSessionEnded = 3;
    int32_t nFriendID = 0;
    int32_t nState = -1;
    bool UnderWay() const { return nState != kNoSession && nState != kSessionEnded; }
};

// A chat asset that has arrived, and the progress of its transfer.
struct CCollabChatAsset {
    uint32_t m_nID = 0;
    int32_t m_nFriendID = 0;
};
struct CCollabAssetProgress {
    static constexpr int32_t kFinished = 2;
    int32_t m_nState = 0;
    float m_rProgress = 0;
    const CCollabChatAsset* m_pAsset = nullptr; // not owned
};
