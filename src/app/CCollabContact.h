#pragma once
#include "app/CCollabLink.h"
#include "base/gCFolderRef.h"
#include "base/gCString.h"
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class CImage;
class gCStream;
struct CCollabAsset;

// A contact of live painting: a friend of the roster, a pending friend or
// the user's own record (id 0). The collaboration manager keeps the
// contacts and hands out their addresses on the backbone bus
// (CCollabContactQuery); the interface reads them there.
struct CCollabContact {
    // A new record takes the next session id of the run; ids are never
    // reused, and the first record made (the own one) has id 0.
    CCollabContact();

    // A record owns its picture, its chat's assets and its links: it moves,
    // it is never copied.
    CCollabContact(const CCollabContact&) = delete;
    CCollabContact& operator=(const CCollabContact&) = delete;
    CCollabContact(CCollabContact&&) noexcept;
    CCollabContact& operator=(CCollabContact&&) noexcept;
    ~CCollabContact();

    // Empties the details and drops the avatar.
    void ResetDetails();
    // The contact's picture: the record takes it over (none drops it).
    void SetIcon(std::unique_ptr<CImage> icon);

    // The peer links; see CCollabLinkSlots.
    CCollabLinkSlots m_cLinks;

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
    // The bare address of the friend's account (UTF-8), which tells friends
    // apart: two friends of the same name on different servers are two.
    std::string m_sAddress;
    int32_t m_nPresence = kPresenceSignedOut;
    std::unique_ptr<CImage> m_pAvatar; // the contact's own picture, or null
    // Which default picture stands in without an avatar: 1 for one record
    // in sixteen, chosen at random when the record is made.
    int32_t m_nKind = 0;
    // The roster's subscription state (0 none, 1 asked by us, 2 asked by
    // them, 8 both ways), the details text and the mark a roster reread
    // clears from the contacts it still lists.
    int32_t m_nSubscription = 0;
    gCString m_sDetails;
    int32_t m_fInactive = 0;
    // The folder of the files the friend sent, as the collaboration manager
    // gives it with every lookup of the contact; invalid before.
    gCFolderRef m_cReceivedFiles;

    // One entry of the chat with the contact: a text, an asset or an error
    // the server returned for a message.
    struct CChatEntry {
        static constexpr int32_t kText = 0, kAsset = 1, kError = 2;
        // The next entry's number: the first of a run is 1.
        CChatEntry(int64_t time, const gCString& text, int32_t outgoing, int32_t type);
        CChatEntry(CChatEntry&&) noexcept;
        CChatEntry& operator=(CChatEntry&&) noexcept;
        ~CChatEntry();

        // Deletes the entry's asset and takes this one (which may be none).
        void SetChatAsset(std::unique_ptr<CCollabAsset> asset);
        // The chat log line: "0x0" and the hexadecimal time | outgoing |
        // type | reserved | [kind | width, height |] text. The asset fields
        // stand only in an entry that holds its asset.
        gCString CreateLogEntry() const;
        // The line's UTF-16 units without line end; the stream's result.
        int WriteLogEntry(gCStream& stream) const;
        // Fills the entry from a chat log line: 0, or kErrBadParam for a
        // line that lacks a separator its type needs (the fields read so
        // far stay). An asset entry gets a new asset with its kind and
        // preview size; where its file lies is the caller's to find. An
        // asset entry without asset fields (one whose asset was removed)
        // reads back as such.
        int ParseLogEntry(const gCString& line);

        gCString m_sText;
        int64_t m_nTime = 0; // seconds since 1970 (UTC)
        int32_t m_fOutgoing = 0;
        int32_t m_fReserved = 0;
        int32_t m_nType = kText;
        std::unique_ptr<CCollabAsset> m_pAsset;
        int32_t m_nID = 0;

    private:
        static inline int32_t s_nSessionIDSeed = 0;
    };
    // The asset of the newest asset entry whose asset has that transfer id
    // (FindChatFileID) or asset id (FindChatAssetID); null when none has.
    CCollabAsset* FindChatFileID(uint32_t transferID) const;
    CCollabAsset* FindChatAssetID(uint32_t assetID) const;
    // Deletes the asset from the newest entry that holds it; the entry
    // stays, an asset entry without asset. Always 0.
    int DeleteAsset(const CCollabAsset* asset);

    // The chat, oldest first (CCollabContactList keeps it to its cap).
    std::deque<CChatEntry> m_aHistory;

    // Makes the ids count from 0 again; for tests that start a new run.
    static void ResetSessionSeed() { s_nSessionSeed = 0; }

private:
    static inline int32_t s_nSessionSeed = 0;
};

// The backbone data of the contacts, which the collaboration manager
// answers; with nobody answering a lookup finds no contact.
enum ECollabContactData : uint32_t {
    kDataContactByID = 0xFF00126C,    // get: CCollabContactQuery with the id
    kDataContactCount = 0xFF00126A,   // get: int32
    kDataContactAt = 0xFF00126B,      // get: CCollabContactQuery with the index
    kDataAddFriend = 0xFF001270,      // set: gCString name
    kDataRemoveFriend = 0xFF001274,   // set: the friend id as the value
    kDataFriendChanged = 0xFF00126F,  // interface: CCollabContactQuery (no contact: list anew)
    kDataFriendRemoved = 0xFF001275,  // interface: CCollabContactQuery of the friend going
    kDataFriendRequest = 0xFF001271,  // interface: CCollabFriendRequest of the pending friend asking
    kDataFriendWithdrew = 0xFF001273,
    kDataAnswerFriend = 0xFF001272,   // set: CCollabContactQuery, the answer (0 nothing, else yes) and the asking friend // interface: CCollabFriendRequest of the friend withdrawing
    kDataPendingChanged = 0xFF001291, // interface: the pending friends changed
    kDataInviteFriend = 0xFF00127C,   // set: the friend id as the value
    kDataPaintSession = 0xFF00127D,   // get: SPaintSessionState
    kDataConnectCoop = 0xFF001264,    // set: int32 (1 connects, 0 disconnects)
    kDataChatAdded = 0xFF00127B,      // interface: CCollabContactQuery of the friend whose chat grew
    kDataPeerNotice = 0xFF0012A0,     // interface: CCollabPeerNotice for the user
    kDataFileOffered = 0xFF0012B4,    // interface: CCollabFileOffer of a friend's file waiting for an answer
    kDataAnswerFileOffer = 0xFF0012B5, // set: CCollabFileOffer with the user's answer
};

// A contact asked for by id or by index: the answer fills in the contact.
struct CCollabContactQuery {
    int32_t nKey = 0;
    CCollabContact* pContact = nullptr;
};

// Someone asks for friendship or withdraws it, with the words that came
// with the request (the peer's own text).
struct CCollabFriendRequest {
    CCollabContactQuery cContact;
    gCString sMessage;
};

// The state of the paint session (and the friend it is with); the states
// kNoSession and kSessionEnded mean that none is under way.
struct SPaintSessionState {
    static constexpr int32_t kNoSession = 0, kSessionEnded = 3;
    int32_t nFriendID = 0;
    int32_t nState = -1;
    bool UnderWay() const { return nState != kNoSession && nState != kSessionEnded; }
};

// A notice for the user about a friend's paint request that was refused:
// the failure code and the string id of its detail.
struct CCollabPeerNotice {
    int32_t nFriendID = 0;
    int32_t nCode = 0;
    uint32_t nTextID = 0;
};

// A chat asset that has arrived, and the progress of its transfer.
// A friend's file the user is asked to take: the friend, the transfer that
// brings it, its name as the friend gave it, and the answer (1 accept).
struct CCollabFileOffer {
    int32_t nFriendID = 0;
    uint32_t nTransferID = 0;
    gCString sName;
    int32_t fAccept = 0;
};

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
