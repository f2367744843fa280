#pragma once
#include <cstdint>
#include <string>

// What the XMPP client reports to the collaboration manager; every callback
// of the client ends here.
class CCollabXMPPOwner {
public:
    virtual ~CCollabXMPPOwner() = default;
    // 1 logged in, 0 disconnected.
    virtual void XMPPConnected(int flag) = 0;
    // A CCollabConnectionStatus.
    virtual void XMPPLoginFailure(int status) = 0;
    // One line for the session log (UTF-8).
    virtual void XMPPLog(const std::string& text) = 0;

    // The roster. A friend is known by the bare address of its account
    // (UTF-8); the subscription and presence numbers are those of
    // CCollabContact.
    // A whole roster arrives: every friend is marked inactive, the roster's
    // friends are reported, and those still marked are culled.
    virtual void SetBuddyListInactive() {}
    virtual void AddBuddyToList(const std::string& /*address*/, int /*subscription*/, int /*presence*/) {}
    virtual void UpdateBuddyStatus(const std::string& /*address*/, int /*subscription*/, int /*presence*/) {}
    virtual void RemoveBuddyFromList(const std::string& /*address*/) {}
    virtual void CullInactiveBuddies() {}
    virtual void BuddyListUpdated(int /*value*/) {}
    // Someone asks to see our presence (subscribe 1) or withdraws (0); a
    // request stays open until AllowSubscriptionRequest answers it.
    virtual void SubUnsubRequest(const std::string& /*address*/, const std::string& /*message*/, int /*subscribe*/) {}

    // Messages of friends. Whether the address is a friend's: a session
    // from anyone else is not taken up.
    virtual int HasContact(const std::string& /*address*/) { return 0; }
    // A friend's link description (link type 0 paint, 1 file).
    virtual void ReceivedSDP(int /*type*/, const std::string& /*address*/, const std::string& /*description*/) {}
    // A friend's chat line (kind 0) or error (kind 2), at the time in
    // seconds since 1970 (UTC).
    virtual void PlainTextFromContact(int64_t /*time*/, const std::string& /*address*/, const std::string& /*text*/,
                                      int /*kind*/) {}
    // A friend stops an asset's transfer (flag 1 receiving, 0 sending).
    virtual void StopAssetTransfer(const std::string& /*address*/, uint32_t /*id*/, int /*flag*/) {}

    // A profile (vCard) fetched for the bare address, ours included:
    // `found` 0 when the server keeps none; else its details text and its
    // photo's type and bytes (both empty without a photo).
    virtual void VCardArrived(const std::string& /*address*/, int /*found*/, const std::string& /*details*/,
                              const std::string& /*photoType*/, const std::string& /*photo*/) {}
};

// Where the client logs in: the account's domain, and the server and port
// that serve it (an empty server means the domain's own, a port of -1 the
// domain's DNS service record). The certificate the server shows must be
// valid for the domain and signed by an authority of the system's (or of
// the authority file given).
struct SXMPPServer {
    std::string sDomain;
    std::string sHost;
    int nPort = -1;
    std::string sAuthorityFile;
};

// The XMPP client of live painting.
class CCollabXMPPClient {
public:
    virtual ~CCollabXMPPClient() = default;
    // Starts a new connection for the account: 0 when the attempt started,
    // 1 when it did not. The password is only read.
    virtual int Connect(const std::string& user, const std::string& password, const SXMPPServer& server) = 0;
    // 1 while the connection is up at the socket (log-in included).
    virtual int Connected() const = 0;
    virtual void Disconnect() = 0;
    // Polls the connection once; the client's callbacks run inside.
    virtual int Heartbeat() = 0;

    // Asks the friend (a bare address) for friendship, letting it see our
    // presence in advance: 0, or kNotConnected without a connection.
    virtual int AddBuddy(const std::string& /*address*/, const std::string& /*message*/) { return kNotConnected; }
    // Ends the friendship both ways and drops the friend: 0 or kNotConnected.
    virtual int RemoveBuddy(const std::string& /*address*/, const std::string& /*message*/) { return kNotConnected; }
    // Answers a friendship request: accepted when allow is non-zero.
    virtual void AllowSubscriptionRequest(const std::string& /*address*/, int /*allow*/) {}
    static constexpr int kNotConnected = 2;

    // Messages to a friend (UTF-8): 0, also without a connection (nothing
    // is sent); kNoSession when no session can be had for the address.
    virtual int SendPlainTextToContact(const std::string& /*address*/, const std::string& /*text*/) { return 0; }
    virtual int SendCandidateData(int /*type*/, const std::string& /*address*/, const std::string& /*description*/)
    {
        return 0;
    }
    // Tells the friend this side stops the transfer (flag 1 as the one
    // receiving it, 0 sending): 0 like a chat line.
    virtual int StopAssetTransfer(const std::string& /*address*/, uint32_t /*id*/, int /*flag*/) { return 0; }
    static constexpr int kNoSession = 5;

    // Stores the account's profile (details text and a JPEG photo, empty
    // for none) in place of the one kept, and tells the friends online
    // with an "Avatar Update" message: 0, or kNotConnected.
    virtual int UpdateMyVCard(const std::string& /*details*/, const std::string& /*jpeg*/) { return kNotConnected; }
};
