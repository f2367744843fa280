#pragma once
#include "app/CCollabContact.h"
#include "app/CCollabLogin.h"
#include "app/CHFMBackbone.h"
#include "base/gCString.h"
#include "collab/CCollabDocuments.h"
#include "collab/CCollabProject.h"
#include "collab/CCollabXMPPClient.h"
#include <array>
#include <atomic>
#include <ctime>
#include <initializer_list>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class gCFile;
namespace CCollabMessage { struct SPaintRequest; class CReader; }
class gCMemFile;
class gCStream;
class CPV3PersistencyManager;
class CCollabLayerMessages;
class CCollabCommandID;
class CCanvas;
struct SLayerParamsChanged;
struct SUndoStepDone;
class CImage;
class CColourHi;
struct CCollabAsset;

// A message of a peer, or a local event, waiting for the heartbeat.
struct CCollabIncoming {
    uint32_t nType = 0;      // four characters, little-endian
    int32_t nContact = -1;   // session id of the sender, -1 for none
    std::vector<uint8_t> aPayload;
    uint32_t nTransfer = 0;  // the transfer that carried it; later ones are newer
};

// The hub of live painting, a module of the backbone: the account and its
// log-in over XMPP, the contacts, the session log and the state of the one
// paint session that can run at a time. Other threads hand it messages and
// log lines through two queues that the heartbeat empties.
class CCollabManager : public CCollabLogin, public CCollabXMPPOwner {
public:
    // Paint-session states.
    enum EState : int32_t {
        kIdle = 0, kLinkNegotiation = 1, kAnswering = 2, kRequestSent = 3, kRequestReceived = 4, kHosting = 5,
        kJoined = 6,
    };
    // Ids of the buses.
    static constexpr int kDataConnected = int(0xFF001264);   // get: int32; set: 1 logs in, 0 out
    static constexpr int kDataLoginStatus = int(0xFF001268); // interface: the status as the value
    static constexpr int kDataReady = int(0xFF001277);
    static constexpr int kDataLogLines = int(0xFF001279);    // interface: the kept lines' address
    static constexpr int kDataGetLogLines = int(0xFF00127A); // get: the kept lines' address
    static constexpr int kDataPaintSession = int(0xFF00127D);
    static constexpr int kDataQueueLog = int(0xF1000280);    // set: a gCString from any thread
    // Preference records.
    static constexpr uint32_t kPrefRemember = 0xFF004C03, kPrefAutoConnect = 0xFF004C04, kPrefPaintLink = 0xFF004DFF;
    static constexpr size_t kKeptLines = 40;
    static constexpr const char* kLogName = "session.log";
    // The domain bare user names belong to unless the environment names
    // another (the tests' own server).
    static constexpr const char* kDefaultDomain = "chat.pictova.org";

    // The time in milliseconds the heartbeat gives to waiting messages.
    static uint32_t MessageBudget(size_t waiting);

    // The client defaults to gloox's; tests give their own.
    explicit CCollabManager(std::unique_ptr<CCollabXMPPClient> client = nullptr);
    ~CCollabManager() override;

    // Start-up: nothing while the paint-link preference is off; else the
    // session log, the stored account and, with auto-connect, the log-in.
    int StartAfterWindow() override;
    void SetShuttingDown() override;
    int Heartbeat() override;
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CCollabLogin::ProcessData;

    // The log-in with the account's name and password (status 2 when
    // either is missing); the outcome arrives from the client.
    int XMPPConnect();
    int XMPPDisconnect();
    int CollabDisconnect();
    // Hands the message to the session contact's paint link, which takes it
    // on 0; 2 without a session contact, 6 when it has no paint link.
    int NetSend(std::unique_ptr<gCMemFile>& message);
    // 1 while a paint session runs over an established paint link.
    int Collaborating() const;

    // The session log: the line is stamped and written to the file, and
    // kept among the 40 newest (newest first). Dropped while shutting down.
    int AddLogText(const gCString& text);
    // From any thread: the line waits for the heartbeat. 0.
    int QueueLogText(const gCString& text);
    // From any thread: the message waits for the heartbeat. Beyond
    // kQueueCap waiting messages the oldest are dropped.
    void QueueNetMessage(std::unique_ptr<CCollabIncoming> message);
    // From any thread: a peer's message as it arrived (type and payload)
    // from the contact of the id. 0; kErrBadParam for fewer than 4 bytes.
    int QueueNetMessage(int32_t contactID, const uint8_t* bytes, size_t length);
    // Drops the waiting layer-integrity messages, unless keepQueued. 0.
    int FlushPendingLayerIntegrity(int keepQueued);
    size_t WaitingMessages();
    static constexpr size_t kQueueCap = 10000;

    // The paint session (CCollabManagerSession.cpp). With start, asks the
    // contact to paint together (or accepts its request); without, ends the
    // session, telling the contact with "xpnt" when notify is set.
    int CreatePaintSession(CCollabContact* contact, int start, int notify);
    // Paints with the friend of the id, only while logged in: from idle the
    // paint link is negotiated first (its end sends the request), else the
    // request is sent or a received one accepted. 0 or the failure.
    int InviteFriend(int32_t id);
    // Starts negotiating the paint link with the friend of the session id,
    // offering this side's description over XMPP.
    int InitializeICESystem(int32_t id);
    static constexpr int kDataEndSession = int(0xFF00127E);
    // The documents' notice of a painting closed.
    static constexpr int kDataDocumentClosed = int(0xFF00121B);
    // The active layer was painted: its changed blocks go to the friend.
    static constexpr int kDataActiveLayerPainted = int(0xFF001285);
    // A layer changed as a whole (the value is its UID): all of it goes to
    // the friend when it is this side's.
    static constexpr int kDataSendLayerWhole = int(0xFF001286);
    // The notices of an undo step (SUndoStepDone), of a layer's parameters
    // (SLayerParamsChanged) and of a layer's effects ({int32 index, flag}).
    static constexpr int kDataUndoStepDone = int(0xFF00128E), kDataLayerParamsChanged = int(0xFF00128F),
                         kDataLayerEffectsChanged = int(0xFF001292);
    // The user hands the layer at the index (the value) to the friend.
    static constexpr int kDataGiveLayer = int(0xFF001281);
    // The request is sent again after this long, five times, then given up.
    static constexpr int64_t kRetryMicros = 20001000;
    static constexpr int kRetries = 5;
    uint32_t ProjectID() const { return m_cProject.m_nProjectID; }
    const CCollabProject& Project() const { return m_cProject; }
    // UI data: the project's created flag's address, once the painting is on
    // both sides.
    static constexpr int kDataProjectReceived = int(0xFF001280);
    // UI data: a friend's paint request was refused for another protocol
    // version (CCollabPeerNotice); at most once per kNoticeMicros.
    static constexpr int kDataPeerNotice = int(::kDataPeerNotice);
    static constexpr int64_t kNoticeMicros = 60000000;
    // The paintings the sessions share; tests give their own.
    void SetDocuments(std::unique_ptr<CCollabDocuments> documents) { m_pDocuments = std::move(documents); }
    CCollabDocuments& Documents() const { return *m_pDocuments; }
    // The stamp of a line logged at that local time.
    static std::string LogStamp(const std::tm& local);

    // The stored account (its user name and server) from the log-in file
    // when the account has no name: 0, or the reader's code
    // (kErrFileReadWrite for a truncated file, kErrInvalidFile for one
    // beyond the limits of CCollabLoginFile).
    int LoadAccount();
    // The preferences this module keeps, read at start and written on save.
    void ReadPreferences(CPV3PersistencyManager& prefs);
    int WritePreferences(gCStream& records);

    // For the panes and tests.
    const std::deque<gCString>& LogLines() const { return m_aLogLines; }
    // The stored log-in file's path; empty without a preferences folder.
    gCString LoginFileName() const;
    // The open session log's path; empty without one.
    gCString LogFileName() const;
    int32_t State() const { return m_nState; }
    CCollabContact* ContactBySessionID(int32_t id) const;
    CCollabContact& OwnContact() const { return *m_aContacts.front(); }
    CCollabXMPPClient* Client() const { return m_pClient.get(); }
    // Where the client logs in: the account's domain (the user name's part
    // after "@"), server and port; what the account leaves open comes from
    // ServerOfEnvironment.
    SXMPPServer Server() const;
    // The account's name as friends know it (and its layers are named):
    // the user name's part before "@".
    std::string OwnName() const;
    // The tests' server (from the environment: PICTOVA_XMPP_DOMAIN,
    // PICTOVA_XMPP_SERVER host[:port], PICTOVA_TLS_CA_FILE, an authority
    // the system does not know), else kDefaultDomain and its own server.
    static SXMPPServer ServerOfEnvironment();

    // The client's reports.
    void XMPPConnected(int flag) override;
    void XMPPLoginFailure(int status) override;
    void XMPPLog(const std::string& text) override;
    void SetBuddyListInactive() override;
    void AddBuddyToList(const std::string& address, int subscription, int presence) override;
    void UpdateBuddyStatus(const std::string& address, int subscription, int presence) override;
    void RemoveBuddyFromList(const std::string& address) override;
    void CullInactiveBuddies() override;
    void BuddyListUpdated(int value) override;
    void SubUnsubRequest(const std::string& address, const std::string& message, int subscribe) override;
    int HasContact(const std::string& address) override;
    // A friend's chat line or error goes to its history and chat log; from
    // anyone else it is dropped.
    void PlainTextFromContact(int64_t time, const std::string& address, const std::string& text, int kind) override;
    // The friends as kept on disk (CCollabContactList): 0 or the failure.
    int StoreContacts();

    // Profiles (CCollabManagerProfile.cpp). Backbone data: publish the own
    // record's details and picture; interface data: a record's profile
    // changed (its CCollabContactQuery).
    static constexpr int kDataPublishProfile = int(0xFF001278);
    static constexpr int kDataDetailsChanged = int(0xFF00126E);
    // Stores the own profile on the server (the picture as JPEG) and tells
    // the interface: 0, or the client's kNotConnected.
    int UpdateMyVCard();
    // A fetched profile updates the record of the address (the own one or
    // a friend's); a photo that does not decode keeps the picture.
    void VCardArrived(const std::string& address, int found, const std::string& details, const std::string& photoType,
                      const std::string& photo) override;
    // Only a friend of both ways may offer a link; the offer goes to the
    // friend's link of that type.
    void ReceivedSDP(int type, const std::string& address, const std::string& description) override;

    // Asks the friend of the name (a bare name belongs to the account's
    // domain) for friendship, and keeps it among the pending friends until
    // the roster lists it. kErrBadParam for a name that is no address;
    // without a connection the user is told so and the result is 0.
    int AddFriend(const gCString& name, const std::string& message);
    // Lets the pending friend who asked see our presence, when the answer
    // (nKey) is not 0 and the record is one of the pending friends.
    void AnswerFriend(const CCollabContactQuery& answer);
    // Ends the friendship with the contact of the id (0 when there is none).
    int RemoveFriend(int32_t id, const std::string& message);
    // The friend (or, with `pending`, the pending friend) of the bare address.
    CCollabContact* ContactByAddress(const std::string& address, bool pending = false) const;
    // The address a name stands for: bare names belong to the domain.
    static std::string FriendAddress(const gCString& name, const std::string& domain);

    // Assets of the chat (CCollabManagerAssets.cpp). Backbone data: send
    // an asset, use a received one in the painting, delete one, and send
    // an asset of the painting (SAssetRequest); asked with an asset's
    // CCollabAssetProgress, its transfer's state (-1 while none is known, 1
    // running, 2 complete, 3 for an unknown asset) and share done.
    static constexpr int kDataSendAsset = int(0xFF001287), kDataUseAsset = int(0xFF00128B),
                         kDataDeleteAsset = int(0xFF00128D), kDataAssetRequest = int(0xFF00128C),
                         kDataAssetProgress = int(0xFF001289);
    struct SAssetRequest {
        uint32_t nContact = 0;
        uint32_t nKind = 0;
        uint32_t nExtra = 0;
    };
    // The painting's preview: at most this size, and never lower or
    // narrower than kPreviewMinSide; JPEG of this quality.
    static constexpr int32_t kPreviewMaxWidth = 1280, kPreviewMaxHeight = 1024, kPreviewMinSide = 8,
                             kPreviewQuality = 80;
    // The picture fitted for a preview: 0, kErrBadParam when it comes out
    // too small, kErrOutOfMemory.
    static int PreviewOfPicture(CImage& picture, std::unique_ptr<CImage>& preview);
    // A colour asset's two RGB triples and metallic value (seven floats),
    // each clamped to 0..1, alpha 1: 0, kErrInvalidFile for a length no
    // colour has, or the read's code.
    static int ReadColourAsset(gCStream& stream, int64_t length, CColourHi& colour);
    // A profile photo's bytes as a picture: null when they do not decode.
    static std::unique_ptr<CImage> PictureOfPhoto(const std::string& bytes);
    // Sets the friend's file link up when it has none, keeps a copy of the
    // asset (and its fitted preview) in the friend's chat files, sends the
    // copy and adds it to the chat: 0 or the first failure (nothing is
    // added then). kErrBadParam for no such friend.
    int SendAsset(CCollabAsset& asset);
    // The active painting's preview to the friend (0: the one chosen in
    // the interface, told to the user when none is): 0 or the failure.
    int SendDocumentPreviewToContact(uint32_t contact);
    // The active painting's symmetry, grid or guides (the asset's kind) to
    // the friend, as for the preview: 0 or the failure.
    int SendAidToContact(uint32_t contact, uint32_t kind);
    // The settings of the tool of the type to the friend, as for the
    // preview, named after the tool: 0 or the failure (0 without the tool).
    int SendToolSettingsToContact(uint32_t contact, int32_t toolType);
    // The friend of the id, or the one chosen in the interface for 0; a
    // message tells the user when there is none. 0 when there is none.
    static int32_t ResolveContact(uint32_t contact);
    // A friend's tool settings used: their tool is selected and takes them
    // from its start state (a block of at most kMaxToolBytes). 0;
    // kErrBadParam when this program has no such tool; else the failure.
    int UseToolSettings(const CCollabAsset& asset);
    // The same for the settings' bytes (a tool type, then the tool's block).
    static int UseToolSettings(gCMemFile& settings);
    static constexpr int64_t kMaxToolBytes = 1 << 20;
    // Whether the kind is one of the drawing aids that travel: 'symy', 'grid', 'guid'.
    static bool IsAidKind(uint32_t kind);
    // Uses a received asset: a colour becomes the current colour; a picture
    // that is an image opens in the desktop's viewer under a name of our
    // own; tool settings select their tool; a drawing aid replaces the
    // active painting's (at most kMaxAidBytes of it); a general file is
    // saved where the user chooses; a package is refused. 0 or the failure.
    int AddAssetToDocument(CCollabAsset& asset);
    static constexpr int64_t kMaxAidBytes = 1 << 20;
    // Deletes the asset's files and takes it out of the chat.
    int DeleteAsset(CCollabAsset* asset);
    int AddContactHistoryAsset(CCollabContact& contact, std::unique_ptr<CCollabAsset> asset);
    // A file the friend's link received, announced as an asset kind. Until
    // the user accepts it, it stays where it arrived and nothing uses it
    // (one that came unannounced is offered now); an accepted one joins the
    // chat, the transfer's announcement giving its preview; a declined one
    // goes. 0.
    int ReceivedAssetFile(CCollabContact* sender, uint32_t kind, const std::string& path, uint32_t transferID = 0);
    // A friend's announcement of an asset file ("ASpv", in a received file,
    // which goes): the user is asked (kDataFileOffered) whether to take the
    // file; its preview joins the asset when that has arrived, else it
    // waits, with the asset's name, for the asset (the newest
    // kMaxAnnouncements wait). 0; an announcement that cannot be read is
    // logged and dropped.
    int ReceivedAnnouncement(CCollabContact* sender, const std::string& path);
    static constexpr size_t kMaxAnnouncements = 64;
    // The user's answer to a friend's file (CCollabManagerOffers.cpp):
    // accepted, it is received once whole (at once when it is); declined,
    // its transfer is stopped, the friend told so, and what came of it is
    // deleted. 0; nothing for an offer not known.
    int AnswerFileOffer(const CCollabFileOffer& answer);
    // The friend stops a transfer (flag 1: the friend's receiving of ours).
    void StopAssetTransfer(const std::string& address, uint32_t id, int flag) override;

    // A line of chat to a friend (backbone data kDataSendChat with a
    // SChatLine): sent over XMPP, logged and added to the friend's history,
    // which the interface hears of. Nothing without text, friend or
    // connection; else 0 or the client's failure.
    static constexpr int kDataSendChat = int(0xFF00126D);
    struct SChatLine {
        int32_t nFriendID = 0;
        gCString sText;
    };
    int SendChatText(int32_t friendID, const gCString& text);

protected:
    // Hands one queued message to its handler: 0, or a code that ends the tick.
    virtual int ICEMessageReceived(CCollabIncoming& message);
    // Sends a message of the type (and payload) over the contact's paint
    // link: 0, or the failure (the message is freed).
    static int SendTo(CCollabContact* contact, uint32_t type, const std::vector<uint8_t>& payload = {});
    void ClearAccount() override;

private:
    int AssetData(int id, const CHFMBackbone::SArg& arg, int set);
    // Fills the record with its asset's transfer state and share: kErrHandled.
    int AssetProgress(CCollabAssetProgress& progress) const;
    bool ReceivedAsset(CCollabContact* sender, const CCollabIncoming& message, int& result);
    int OpenReceivedPicture(CCollabAsset& asset);
    int OpenSessionLog();
    int HandleQueuedMessages();
    void HandleQueuedLogLines();
    int ContactData(int id, const CHFMBackbone::SArg& arg);
    // The roster's news of a friend: made when new, then brought up to date.
    CCollabContact* UpdateContact(const std::string& address, int subscription, int presence);
    void ContactChanged(CCollabContact* contact, int32_t id);
    void RemovePending(const std::string& address);
    int ReceivedPaintRequest(CCollabContact* sender, const CCollabIncoming& message);
    int ReceivedEnd(CCollabContact* sender);
    // A painting closed: when it was the session's, the session ends and
    // the friend is told. 0.
    int SharedPaintingClosed();
    // The hosting side (CCollabManagerHosting.cpp): the answer to our
    // request, the painting sent to the friend and its confirmation; and the
    // joining side's taking of the painting.
    int ReceivedAnswer(CCollabContact* sender, const CCollabIncoming& message);
    int StartCollaborativePainting(int resume);
    // The painting to the friend ("prj0"); sent again while unconfirmed.
    int SendProjectInfo();
    int ProjectHeartbeat();
    int ReceivedProject(CCollabContact* sender, const CCollabIncoming& message);
    int CreateProject(CCollabMessage::CReader& reader);
    int ReceivedProjectConfirmed(CCollabContact* sender, const CCollabIncoming& message);
    int AcceptRequest(CCollabContact& contact);
    // The shared layers (CCollabManagerLayers.cpp): the hosting side adds the
    // friend's layer before the painting leaves, then sends the layer list
    // and every layer; the joining side gives its layers their state once
    // the painting is open. Layer messages count only from the session's
    // friend, and only while the session runs.
    int AddFriendsLayer();
    int StartSharedLayers(int resume);
    int JoinSharedLayers();
    void StopSharedLayers();
    // The interface sends the shared painting's commands through this
    // manager's channel while the session runs, and then no longer.
    void InstallCommandChannel();
    void ReleaseCommandChannel();
    CCanvas* SharedCanvas() const;
    int ReceivedLayerMessage(CCollabContact* sender, const CCollabIncoming& message);
    int LayerHeartbeat();
    int ActiveLayerPainted();
    // The shared painting's layer of the UID, whole: 0 when not
    // collaborating or when no layer has the UID; 6 without the painting.
    int SendLayerWhole(uint32_t uid);
    // The local user's undo step, layer parameters and layer effects on the
    // shared painting go to the friend.
    int UndoStepDone(const SUndoStepDone& done);
    int LayerParamsChanged(const SLayerParamsChanged& changed);
    int LayerEffectsChanged(int32_t index);
    int GiveLayer(int32_t index);
    // Whether the message comes from the friend of the session while the
    // session is in one of the states; else it is dropped with a log line.
    bool FromSessionFriend(const CCollabContact* sender, uint32_t type, std::initializer_list<int32_t> states);
    // The project id opening the payload is this session's; else a log line.
    bool ConfirmSessionID(CCollabMessage::CReader& reader, uint32_t type);
    void ReportOtherVersion(const CCollabContact& sender);
    int SendPaintRequest(CCollabContact& contact);
    int RetryPaintRequest();
    void Announce();
    // The request of the session: its project id and document identifier.
    CCollabMessage::SPaintRequest Request() const;
    int LoginFileRef(class gCFRef& file) const;
    int WriteLoginFile() const;

    bool m_fStarted = false;
    bool m_fShuttingDown = false;
    std::deque<gCString> m_aLogLines;
    std::unique_ptr<gCFile> m_pLogFile;
    std::mutex m_mtxLog;
    int32_t m_nState = kIdle;
    int32_t m_nSessionID = 0;
    CCollabProject m_cProject;
    std::unique_ptr<CCollabDocuments> m_pDocuments;
    CCollabDocuments::ID m_aRequestDocument{};
    int64_t m_nNoticeMicros = -1;
    int m_nRetries = 0;
    int64_t m_nRequestMicros = 0;
    std::vector<std::unique_ptr<CCollabContact>> m_aContacts;
    // Friends asked by us or asking us, not on the roster yet.
    std::vector<std::unique_ptr<CCollabContact>> m_aPending;
    std::mutex m_mtxIncoming;
    std::mutex m_mtxLogQueue;
    std::deque<std::unique_ptr<CCollabIncoming>> m_aIncoming;
    std::deque<gCString> m_aLogQueue;
    std::unique_ptr<CCollabXMPPClient> m_pClient;
    // Files friends offer, oldest first: the friend, the transfer, the
    // announced preview and name, the user's answer, and the file once it
    // came (its kind and where it waits).
    struct SAnnounced {
        static constexpr int32_t kAsked = 0, kAccepted = 1;
        int32_t nFriendID = 0;
        uint32_t nTransferID = 0;
        std::unique_ptr<CImage> pPreview;
        gCString sName;
        int32_t nAnswer = kAsked;
        uint32_t nKind = 0;
        std::string sArrived;
    };
    std::deque<SAnnounced> m_aAnnounced;
    // The declined transfers (friend, transfer), the newest
    // kMaxAnnouncements: what still comes of them is deleted.
    std::deque<std::pair<int32_t, uint32_t>> m_aDeclined;
    std::deque<SAnnounced>::iterator FindOffer(int32_t friendID, uint32_t transferID);
    // Keeps the offer, the oldest (and its file) going past kMaxAnnouncements.
    SAnnounced& KeepOffer(SAnnounced offer);
    int AskForFile(const SAnnounced& offer);
    // The accepted file taken into the friend's chat; the interface hears it.
    int TakeReceivedFile(CCollabContact& sender, SAnnounced offer);
    int32_t m_fConnected = 0;
    bool m_fLoggingOut = false;
    std::unique_ptr<CCollabLayerMessages> m_pLayers;
    std::unique_ptr<CCollabCommandID> m_pCommands;
    // Numbers the messages queued as bytes in arrival order, as the
    // transfer numbers its own.
    std::atomic<uint32_t> m_nQueuedTransfer{0};
};
