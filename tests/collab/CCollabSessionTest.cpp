// The paint session's handshake between two managers joined in this
// process: each one's paint link to the other hands the bytes of a message
// straight to the other's queue, as the peer link does over the network.
#include "LayerSessionFixture.h"
#include "LossyLink.h"
#include "LoopbackICE.h"
#include "base/gCMemFile.h"
#include "base/gUUID.h"
#include "collab/CCollabMessage.h"
#include "collab/CPV6PaintSessionPane.h"
#include "collab/CollabFixture.h"
#include "filters/CSimpleNoiseDialog.h"
#include "platform/PlatformBackend.h"
#include <algorithm>
#include <functional>
#include <map>

namespace {

using CCollabMessage::Type;

// Where a contact's messages go: the peer's manager, under the id the peer
// knows the sender by.
struct SPeer {
    // Borrowed from the fixture. Tests point it at Carol's manager to make a contact deaf: the
    // send still succeeds, but the message lands in a queue where it means nothing.
    CCollabManager* pManager = nullptr;
    int32_t nSenderID = 0;
};
// Keyed by the sender's own contact record. A lookup of an unlisted contact adds an entry with a
// null manager, so Join has to fill both directions before anything is sent. The keys are raw
// pointers into the managers, which is why TearDown empties the map.
std::map<const CCollabContact*, SPeer> g_Peers;
// A link whose sending fails, for the contacts listed here.
std::map<const CCollabContact*, bool> g_Broken;
// The side of a lossy link a contact's messages go into, for those listed.
std::map<const CCollabContact*, LossySide*> g_Lossy;
// The real ICE link a contact's messages go over, for those listed.
std::map<const CCollabContact*, CCollabICEConnection*> g_ICE;

// Reports itself connected from the start and answers every negotiation step with 0, so the
// managers go straight to the paint messages. Where a message really goes is decided anew at each
// NetSend from the maps above, which lets a test break or reroute a link in the middle of a
// session.
class LoopLink : public CCollabLink {
public:
    int Create(CCollabContact& contact) override
    {
        m_pContact = &contact;
        return 0;
    }
    int InitializeSession(int) override { return 0; }
    int CreateCandidates(std::string&) override { return 0; }
    int ReceivedSDP(const gCString&) override { return 0; }
    int StartNegotiation() override { return 0; }
    // The first route that is set wins: broken, then lossy, then ICE, then the peer's queue.
    // Looking up an unlisted contact inserts false or null, which reads as "not listed". A broken
    // link returns before touching the message, so it stays with the caller.
    int NetSend(std::unique_ptr<gCMemFile>& message) override
    {
        if (g_Broken[m_pContact])
            return kErrFileReadWrite;
        if (LossySide* side = g_Lossy[m_pContact])
            return side->m_cTransfer.NetSend(message);
        if (CCollabICEConnection* link = g_ICE[m_pContact])
            return link->NetSend(message);
        // The queue's own result is dropped, so a message counts as sent once it is handed over.
        // The bytes are passed on before the reset releases them.
        const SPeer& peer = g_Peers[m_pContact];
        (void)peer.pManager->QueueNetMessage(peer.nSenderID, message->Data(), size_t(message->Length()));
        message.reset();
        return 0;
    }
    int ConnectionEstablished() const override { return 1; }
    void Shutdown() override {}
    int Heartbeat() override { return 0; }
    int IsRelayed() const override { return 0; }
    int DataLinkStatus() const override { return 1; }
    float FileProgressByID(uint32_t, int) const override { return -1; }

private:
    // Set by Create and used as the key into all four maps, so Create has to come before the first
    // NetSend.
    CCollabContact* m_pContact = nullptr;
};

// The layers of an open painting, made when the session first asks for them.
struct SCanvas {
    // The renderer is set up before the canvas is given its address. The 48 by 40 size is what the
    // tests count on: cell (47, 39) is the last one.
    SCanvas()
    {
        EXPECT_EQ(renderer.SetupRenderer(), 0);
        canvas.SetRenderer(&renderer);
        EXPECT_EQ(NewPainting(canvas, 48, 40), 0);
        canvas.m_fLighting = 0;
    }
    // Members are destroyed in reverse order, so the canvas goes before the renderer it points to.
    // Keep the canvas last.
    SingleThreaded singleThreaded;
    CPV3Renderer renderer;
    CCanvas canvas;
};

// A side's open paintings, the active one first.
struct SPaintings {
    struct SPainting {
        // Stays at its default value, which stands for "no identifier yet", until OfferedID gives
        // the painting one or OpenShared stores the sender's.
        CCollabDocuments::ID id{};
        std::vector<uint8_t> bytes;
        // Held by pointer so that the canvas keeps its address while the paintings around it are
        // inserted, swapped or rotated. Tests keep a CCanvas* across such changes.
        std::shared_ptr<SCanvas> canvas;
    };
    std::vector<SPainting> open;
    int failOpen = 0; // the code opening a received painting fails with
};

// Answers a manager's questions about open paintings from a list the test holds too, so a test can
// open, close or reorder paintings behind the manager's back. The front of the list is the active
// painting throughout.
class FakeDocuments : public CCollabDocuments {
public:
    explicit FakeDocuments(SPaintings& paintings) : m_Paintings(paintings) {}
    int OfferedID(ID& id) override
    {
        if (m_Paintings.open.empty())
            return kErrCancelled;
        // Taken by reference so that a fresh identifier is stored in the painting itself. The next
        // offer of the same painting then gives the same identifier, which lets the other side
        // resume it.
        ID& own = m_Paintings.open.front().id;
        if (own == ID{})
            GenerateUUID(own.data());
        id = own;
        return kErrNone;
    }
    int ActiveID(ID& id) override
    {
        if (m_Paintings.open.empty())
            return kErrCancelled;
        // Unlike OfferedID this creates nothing: a painting that was not offered yet answers with
        // the default identifier.
        id = m_Paintings.open.front().id;
        return kErrNone;
    }
    // Returns 1 and makes the painting active if it is held here, else 0. A default identifier
    // counts as not held, since several paintings may still have it.
    int ResumeDocument(const ID& id) override
    {
        auto& open = m_Paintings.open;
        const auto found = std::find_if(open.begin(), open.end(), [&](const auto& p) { return p.id == id; });
        if (id == ID{} || found == open.end())
            return 0;
        // Brings the found painting to the front and keeps the others in order: A, B, C with C
        // found becomes C, A, B.
        std::rotate(open.begin(), found, found + 1);
        return 1;
    }
    int WriteActive(std::vector<uint8_t>& bytes) override
    {
        if (m_Paintings.open.empty())
            return kErrCancelled;
        bytes = m_Paintings.open.front().bytes;
        return kErrNone;
    }
    // Null if no open painting has this identifier. The canvas is made blank on the first call and
    // is not read from the painting's bytes, so the cells a test finds there come from the test or
    // from the session's messages.
    CCanvas* SharedCanvas(const ID& id) override
    {
        SPaintings::SPainting* painting = Find(id);
        if (painting && !painting->canvas)
            painting->canvas = std::make_shared<SCanvas>();
        return painting ? &painting->canvas->canvas : nullptr;
    }
    int32_t SharedNumber(const ID& id) override
    {
        SPaintings::SPainting* painting = Find(id);
        // The place in the list counted from one, with 0 for "not open": the second painting gives
        // 2. The number changes when the list is reordered.
        return painting ? int32_t(painting - m_Paintings.open.data()) + 1 : 0;
    }
    // The pointer is into the vector, so it holds only until a painting is added, removed or
    // moved. Default identifiers are not matched, as in ResumeDocument.
    SPaintings::SPainting* Find(const ID& id)
    {
        for (SPaintings::SPainting& painting : m_Paintings.open)
            if (id != ID{} && painting.id == id)
                return &painting;
        return nullptr;
    }
    int OpenShared(const uint8_t* bytes, size_t length, const ID& id) override
    {
        // Checked before the list is touched, so a failed opening leaves the paintings as they
        // were.
        if (m_Paintings.failOpen)
            return m_Paintings.failOpen;
        // Inserted at the front, so a received painting becomes the active one. The bytes are
        // copied and the canvas stays null until SharedCanvas is asked for it.
        m_Paintings.open.insert(m_Paintings.open.begin(), {id, std::vector<uint8_t>(bytes, bytes + length), nullptr});
        return kErrNone;
    }

private:
    SPaintings& m_Paintings;
};

// Three managers in one process: Ada and Bob are joined, Bob and Carol are joined, and Ada and
// Carol are not. Messages sent over LoopLink only wait in the receiver's queue, so a test decides
// who handles them and when by choosing whose Heartbeat to run.
class CCollabSessionTest : public CollabTest {
protected:
    void SetUp() override
    {
        CollabTest::SetUp();
        // Time stands still unless a test advances it, so the retry and resend limits can be
        // tested to the microsecond.
        platform::PlatformBackend::Get().UseClock(&m_Clock);
        // Has to be in place before Join, which creates the links. The connection type is ignored:
        // each kind gets a LoopLink.
        CCollabLink::SetMaker([](EICEConnectionType) -> std::unique_ptr<CCollabLink> { return std::make_unique<LoopLink>(); });
        for (CCollabManager* manager : {&m_Ada, &m_Bob, &m_Carol})
            ASSERT_EQ(manager->StartAfterWindow(), kErrNone);
        m_Ada.SetDocuments(std::make_unique<FakeDocuments>(m_AdaPaintings));
        m_Bob.SetDocuments(std::make_unique<FakeDocuments>(m_BobPaintings));
        m_Carol.SetDocuments(std::make_unique<FakeDocuments>(m_CarolPaintings));
        // Everyone starts with one painting without an identifier, all with the same bytes. A test
        // that compares bytes across sides has to change them first.
        for (SPaintings* paintings : {&m_AdaPaintings, &m_BobPaintings, &m_CarolPaintings})
            paintings->open.push_back({{}, {'p', 't', 'g', 0, 1, 2, 3, 4}});
        m_pBobAtAda = Join(m_Ada, "bob@example.org", m_Bob, "ada@example.org");
        m_pAdaAtBob = m_Bob.ContactByAddress("ada@example.org");
        m_pCarolAtBob = Join(m_Bob, "carol@example.org", m_Carol, "bob@example.org");
    }
    void TearDown() override
    {
        // The links go before the ICE instance they were created on is shut down. The maps are
        // emptied next, because they still hold raw pointers to those links and to contacts.
        m_pLossy.reset();
        m_aICE.clear();
        if (m_fICE)
            CCollabICE::Instance().Shutdown();
        g_Peers.clear();
        g_Broken.clear();
        g_Lossy.clear();
        g_ICE.clear();
        CCollabLink::SetMaker(nullptr);
        platform::PlatformBackend::Get().UseClock(nullptr);
        CollabTest::TearDown();
    }
    // Makes both friends of each other with a paint link: a's record of b.
    static CCollabContact* Join(CCollabManager& a, const std::string& bAddress, CCollabManager& b,
                                const std::string& aAddress, int subscription = 8)
    {
        // Each manager needs its record of the other before the two can be crossed below, since
        // each entry uses the identifier the receiving side gave the sender.
        a.AddBuddyToList(bAddress, subscription, 0);
        b.AddBuddyToList(aAddress, subscription, 0);
        CCollabContact* bAtA = a.ContactByAddress(bAddress);
        CCollabContact* aAtB = b.ContactByAddress(aAddress);
        // What a sends to its record of b lands in b's queue, marked with b's own identifier for
        // a. The next line is the same the other way round.
        g_Peers[bAtA] = {&b, aAtB->m_nID};
        g_Peers[aAtB] = {&a, bAtA->m_nID};
        (void)bAtA->m_cLinks.ICECreateInstance(eICEPaintConnection, *bAtA);
        (void)aAtB->m_cLinks.ICECreateInstance(eICEPaintConnection, *aAtB);
        return bAtA;
    }
    // Heartbeats of all three until no message waits; on a lossy link
    // between Ada and Bob, its time runs between the rounds and what it
    // carried reaches the other side.
    void Settle()
    {
        // A fixed number of rounds, not a look at the queues: 20 where a message arrives at once,
        // 400 where lost datagrams cost extra rounds. The loop does not advance m_Clock itself, so
        // a test that wants a retry advances the clock before settling.
        for (int round = 0; round < (m_pLossy ? 400 : 20); ++round) {
            if (m_pLossy) {
                m_pLossy->RunFor(LossyPair::kBeat);
                // Ada sends into side a, so her messages come out at side b and go where her
                // record of Bob leads, which is Bob's queue. The next line carries Bob's messages
                // back.
                Hand(m_pLossy->b, m_pBobAtAda);
                Hand(m_pLossy->a, m_pAdaAtBob);
            }
            // A failing heartbeat ends Settle but not the test that called it. A test that expects
            // a heartbeat to fail has to run that one itself before settling.
            for (CCollabManager* manager : {&m_Ada, &m_Bob, &m_Carol})
                ASSERT_EQ(manager->Heartbeat(), kErrNone);
        }
        if (m_fICE)
            SettleOverICE();
    }
    // Over real links, heartbeats (of the links too) until nothing arrived
    // for a while and nothing waits.
    void SettleOverICE()
    {
        // Counts quiet rounds in a row. Fifty rounds of 10 ms each mean about half a second
        // without an arrival; one new message starts the count again.
        int quiet = 0;
        // Starting at -1 makes the first round differ from any real count, so it cannot pass as
        // quiet.
        for (int arrived = -1; quiet < 50; std::this_thread::sleep_for(std::chrono::milliseconds(10))) {
            for (auto& link : m_aICE)
                (void)link->Heartbeat();
            for (CCollabManager* manager : {&m_Ada, &m_Bob, &m_Carol})
                ASSERT_EQ(manager->Heartbeat(), kErrNone);
            const int now = m_nArrived;
            // Carol's queue is left out: the real links run only between Ada and Bob.
            quiet = now == arrived && !m_Ada.WaitingMessages() && !m_Bob.WaitingMessages() ? quiet + 1 : 0;
            arrived = now;
        }
    }
    // Ada and Bob linked over libnice through the test's own coturn, relay
    // only, on loopback; the links' own events are the test's to drop.
    void LinkThroughTurn()
    {
        // The link works in real time, while the manual clock would stand still, so the platform
        // gets its own clock back first.
        platform::PlatformBackend::Get().UseClock(nullptr);
        uint16_t port = 0;
        ASSERT_TRUE(loopbackice::Start(m_Turn, m_Folder, port)) << "coturn did not start";
        SICESettings settings = loopbackice::RelayOnly(port);
        settings.aLocalAddresses = {"127.0.0.1"};
        settings.sReceiveFolder = m_Folder.Path();
        ASSERT_EQ(CCollabICE::Instance().Initialize(settings), kErrNone);
        // Set only once the instance has started, because TearDown shuts the instance down on this
        // flag. It also makes Settle wait for the real links.
        m_fICE = true;
        // The order matters: Ada's link becomes m_aICE[0] and Bob's m_aICE[1], and the negotiation
        // below relies on that.
        for (auto [manager, contact] : {std::pair{&m_Ada, m_pBobAtAda}, std::pair{&m_Bob, m_pAdaAtBob}}) {
            m_aICE.push_back(std::make_unique<CCollabICEConnection>(
                eICEPaintConnection, CCollabICE::Instance(), [this, manager](std::unique_ptr<CCollabIncoming> message) {
                    if (!message->nTransfer)
                        return;
                    // Counted before it is queued. If SettleOverICE looks between the two steps,
                    // it sees a new count and starts its quiet time over instead of missing the
                    // message.
                    ++m_nArrived;
                    manager->QueueNetMessage(std::move(message));
                }));
            ASSERT_EQ(m_aICE.back()->CreateFor(contact->m_nID), kErrNone);
            // From here on NetSend for this contact uses the real link. The map only borrows it;
            // m_aICE owns it.
            g_ICE[contact] = m_aICE.back().get();
        }
        std::string offer, answer;
        ASSERT_TRUE(loopbackice::Negotiate(*m_aICE[0], *m_aICE[1], offer, answer)) << offer << answer;
        // Both ends have to be connected and both have to report a relay. Without the second half,
        // a direct loopback connection would pass as well.
        ASSERT_TRUE(loopbackice::WaitUntil([&] {
            return m_aICE[0]->ConnectionEstablished() && m_aICE[1]->ConnectionEstablished() &&
                   m_aICE[0]->IsRelayed() == 1 && m_aICE[1]->IsRelayed() == 1;
        })) << "no relayed link";
    }
    // What arrived at one side of the lossy link, sent to the contact
    // `to`, into that peer's queue.
    static void Hand(LossySide& side, const CCollabContact* to)
    {
        const SPeer& peer = g_Peers[to];
        for (auto& message : side.m_aArrived) {
            // The receiving manager finds the sender by this number, so it has to be the
            // identifier that manager uses, not the sender's own.
            message->nContact = peer.nSenderID;
            peer.pManager->QueueNetMessage(std::move(message));
        }
        side.m_aArrived.clear();
    }
    // Ada starts a paint session and paints her first layer as paint does
    // before her painting leaves; Bob joins. Each side's shared painting.
    std::pair<CCanvas*, CCanvas*> PaintTogether(const std::function<void(CLayer&)>& paint)
    {
        // EXPECT is used here because ASSERT needs a function returning void. Callers therefore
        // check the two canvases for null themselves.
        EXPECT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 1, 1), kErrNone);
        Settle();
        // Works only after the request: offering the painting gave it the identifier that
        // SharedCanvas looks for.
        CCanvas* ada = m_Ada.Documents().SharedCanvas(m_AdaPaintings.open.front().id);
        if (!ada)
            return {nullptr, nullptr};
        paint(*dynamic_cast<CLayer*>(ada->LayerManager().Layer(0)));
        // The same call that starts a session accepts one when a request is waiting, as it is for
        // Bob here.
        EXPECT_EQ(m_Bob.CreatePaintSession(m_pAdaAtBob, 1, 1), kErrNone);
        Settle();
        EXPECT_EQ(m_Bob.State(), CCollabManager::kJoined);
        // The received painting was inserted at the front of Bob's list, so the front is the
        // shared one and not his own.
        return {ada, m_Bob.Documents().SharedCanvas(m_BobPaintings.open.front().id)};
    }
    // Ada shares a painting she started; both paint on their own layers
    // and Bob tries Ada's; both end with the same cells on every layer.
    void PaintOnBothSidesAndCompare()
    {
        using layersession::CellAt;
        using layersession::SameCells;
        // Ada painted before the session; her painting is the one shared.
        const auto [ada, bob] = PaintTogether([](CLayer& first) {
            // One cell inside and one in the far corner of the 48 by 40 canvas, with different
            // values in each field, so a transfer that stops short or drops a field shows up.
            CellAt(first, 3, 4) = CPaintCell{0xFF204060, 12, 0x81, 9};
            CellAt(first, 47, 39) = CPaintCell{0x80FFFFFF, 0, 0, 0};
        });
        ASSERT_NE(ada, nullptr);
        ASSERT_NE(bob, nullptr);
        ASSERT_EQ(m_Bob.State(), CCollabManager::kJoined);
        auto* adaFirst = dynamic_cast<CLayer*>(ada->LayerManager().Layer(0));
        // Ada's layer and the layer she added for bob, with the same UIDs.
        ASSERT_EQ(ada->LayerManager().LayerCount(), 2);
        ASSERT_EQ(bob->LayerManager().LayerCount(), 2);
        // Ownership is mirrored: a layer owned on one side must not be owned on the other, or both
        // or neither could paint on it.
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(ada->LayerManager().LayerUID(i), bob->LayerManager().LayerUID(i));
            EXPECT_NE(ada->LayerManager().Layer(i)->m_fOwned, bob->LayerManager().Layer(i)->m_fOwned) << i;
        }
        auto* bobFirst = dynamic_cast<CLayer*>(bob->LayerManager().Layer(0));
        EXPECT_TRUE(SameCells(*adaFirst, *bobFirst));

        // Bob paints on his layer, the active one; Ada paints on hers meanwhile.
        ASSERT_EQ(bob->LayerManager().ActiveIndex(), 1);
        auto* bobSecond = dynamic_cast<CLayer*>(bob->LayerManager().Layer(1));
        // The height follows x, so a shifted or partly sent run of cells differs from the
        // original.
        for (int32_t x = 10; x < 30; ++x)
            CellAt(*bobSecond, x, 20) = CPaintCell{0xFF0000FF, uint16_t(x), 0, 0};
        // Writing cells directly goes unnoticed; this call tells the manager that the active layer
        // has changed. Ada's change below is reported before anything settles, so the two updates
        // cross.
        ASSERT_EQ(m_Bob.ProcessData(CCollabManager::kDataActiveLayerPainted, nullptr, 0, 1), kErrNone);
        CellAt(*adaFirst, 30, 30) = CPaintCell{0xFF00FF00, 1, 1, 1};
        ASSERT_EQ(m_Ada.ProcessData(CCollabManager::kDataActiveLayerPainted, nullptr, 0, 1), kErrNone);
        Settle();
        EXPECT_TRUE(SameCells(*adaFirst, *bobFirst));
        EXPECT_TRUE(SameCells(*dynamic_cast<CLayer*>(ada->LayerManager().Layer(1)), *bobSecond));
        // Two blank layers would compare equal too. The cell at x = 29 was given height 29, so
        // this proves that Bob's paint arrived.
        EXPECT_EQ(CellAt(*dynamic_cast<CLayer*>(ada->LayerManager().Layer(1)), 29, 20).m_nHeight, 29);

        // Bob cannot paint over Ada's layer from his side: his change stays his.
        CellAt(*bobFirst, 0, 0) = CPaintCell{0xFFFFFFFF, 0, 0, 0};
        // The paint report concerns the active layer, so Ada's layer has to be active on Bob's
        // side for him to try to send it.
        bob->LayerManager().SetActiveLayer(0);
        ASSERT_EQ(m_Bob.ProcessData(CCollabManager::kDataActiveLayerPainted, nullptr, 0, 1), kErrNone);
        Settle();
        // Nobody painted this cell on Ada's side, so it must still have colour 0 and not Bob's
        // white.
        EXPECT_EQ(CellAt(*adaFirst, 0, 0).m_nColour, 0u);
    }
    // Puts a handmade message straight into a queue, past the links, as if the contact numbered
    // `from` had sent it. That number has to be the receiving manager's own identifier for the
    // sender.
    static void Deliver(CCollabManager& to, int32_t from, uint32_t type, const std::vector<uint8_t>& payload)
    {
        // The type goes first, lowest byte first: 0x04030201 becomes the bytes 01 02 03 04. The
        // payload follows without a length.
        std::vector<uint8_t> bytes{uint8_t(type), uint8_t(type >> 8), uint8_t(type >> 16), uint8_t(type >> 24)};
        bytes.insert(bytes.end(), payload.begin(), payload.end());
        ASSERT_EQ(to.QueueNetMessage(from, bytes.data(), bytes.size()), kErrNone);
    }

    platform::ManualClock m_Clock;
    // Declared before the managers so that it outlives them: their FakeDocuments keep references
    // to these lists.
    SPaintings m_AdaPaintings, m_BobPaintings, m_CarolPaintings;
    CCollabManager m_Ada, m_Bob, m_Carol;
    // Records owned by the managers and named by whom they describe and who holds them: this is
    // Ada's record of Bob. They are the keys for g_Peers and the other maps.
    CCollabContact* m_pBobAtAda = nullptr;
    CCollabContact* m_pAdaAtBob = nullptr;
    CCollabContact* m_pCarolAtBob = nullptr;
    std::unique_ptr<LossyPair> m_pLossy; // between Ada and Bob, when set
    // Real links between Ada and Bob, when m_fICE: Ada's, then Bob's.
    bool m_fICE = false;
    ScratchFolder m_Folder;
    ChildProcess m_Turn;
    std::vector<std::unique_ptr<CCollabICEConnection>> m_aICE;
    // Raised in the links' message callback and read by the settling loop; atomic so that the two
    // may run on different threads.
    std::atomic<int> m_nArrived{0};
};

} // namespace

TEST_F(CCollabSessionTest, ARequestIsAcceptedAndAClashLeavesBothIdle)
{
    ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 1, 1), kErrNone);
    EXPECT_EQ(m_Ada.State(), CCollabManager::kRequestSent);
    // Project identifiers keep their top bit clear.
    EXPECT_LT(m_Ada.ProjectID(), 0x80000000u);
    Settle();
    EXPECT_EQ(m_Bob.State(), CCollabManager::kRequestReceived);
    EXPECT_EQ(m_Bob.ProjectID(), m_Ada.ProjectID());
    EXPECT_TRUE(Logged(m_Bob, "► Press button 2 to accept paint session! ◄"));
    // While bob decides, ada sends her request again: it stays the one bob answers.
    m_Clock.Advance(CCollabManager::kRetryMicros);
    Settle();
    EXPECT_TRUE(Logged(m_Bob, "The paint request came again."));
    EXPECT_EQ(m_Bob.State(), CCollabManager::kRequestReceived);
    EXPECT_EQ(m_Ada.State(), CCollabManager::kRequestSent);
    ASSERT_EQ(m_Bob.CreatePaintSession(m_pAdaAtBob, 1, 1), kErrNone);
    Settle();
    EXPECT_TRUE(Logged(m_Ada, "Net Message ID: clab"));

    // Both ask at once: each sees the clash, says so and both end idle.
    ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 0, 0), kErrNone);
    ASSERT_EQ(m_Bob.CreatePaintSession(m_pAdaAtBob, 0, 0), kErrNone);
    // Both requests are sent before any heartbeat runs, so each side finds the other's request
    // when its own is already out.
    ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 1, 1), kErrNone);
    ASSERT_EQ(m_Bob.CreatePaintSession(m_pAdaAtBob, 1, 1), kErrNone);
    Settle();
    EXPECT_TRUE(Logged(m_Ada, "Clash of the Paint requests. Decide who goes first."));
    EXPECT_TRUE(Logged(m_Bob, "Clash of the Paint requests. Decide who goes first."));
    EXPECT_EQ(m_Ada.State(), CCollabManager::kIdle);
    EXPECT_EQ(m_Bob.State(), CCollabManager::kIdle);
}

TEST_F(CCollabSessionTest, OthersCannotTakeOverOrEndARunningRequest)
{
    ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 1, 1), kErrNone);
    Settle();
    ASSERT_EQ(m_Bob.State(), CCollabManager::kRequestReceived);
    const uint32_t project = m_Bob.ProjectID();
    // Carol asks too, and then tries to end bob's session with ada.
    CCollabContact* bobAtCarol = m_Carol.ContactByAddress("bob@example.org");
    // Ada's request still waits for Bob's answer, so Carol's comes while he is taken.
    ASSERT_EQ(m_Carol.CreatePaintSession(bobAtCarol, 1, 1), kErrNone);
    Settle();
    EXPECT_EQ(m_Bob.State(), CCollabManager::kRequestReceived);
    EXPECT_EQ(m_Bob.ProjectID(), project) << "the running request is kept";
    EXPECT_EQ(m_Carol.State(), CCollabManager::kIdle) << "carol was told no";
    // A handmade end message from Carol. Bob has to compare the sender with his partner, not just
    // act on the type.
    Deliver(m_Bob, m_pCarolAtBob->m_nID, Type("xpnt"), {});
    Settle();
    EXPECT_EQ(m_Bob.State(), CCollabManager::kRequestReceived);
    // Ada's end does end it.
    ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 0, 1), kErrNone);
    Settle();
    EXPECT_EQ(m_Bob.State(), CCollabManager::kIdle);
}

TEST_F(CCollabSessionTest, BadRequestsAreRefusedAndTheSessionStaysIdle)
{
    struct SCase {
        const char* what;
        int subscription;
        std::vector<uint8_t> payload;
        const char* logged;
    } cases[] = {
        {"version 3", 8, CCollabMessage::SPaintRequest{7, 3, {}}.Payload(),
         "Different protocol versions. Remote = 3    Local = 2"},
        {"short", 8, {1, 0, 0}, "A damaged paint request was dropped."},
        {"a friend one way", 4, CCollabMessage::SPaintRequest{7, 2, {}}.Payload(), "Paint request refused: "},
    };
    // Three reasons to refuse: protocol version 3 against the local 2, three bytes where a
    // four-byte project identifier should begin, and a well-formed request from a contact whose
    // subscription is 4 instead of 8.
    for (const SCase& c : cases) {
        // Changed in Bob's record of Ada, because the receiving side judges a request by its own
        // list.
        m_pAdaAtBob->m_nSubscription = c.subscription;
        Deliver(m_Bob, m_pAdaAtBob->m_nID, Type("pant"), c.payload);
        Settle();
        EXPECT_EQ(m_Bob.State(), CCollabManager::kIdle) << c.what;
        EXPECT_TRUE(Logged(m_Bob, c.logged)) << c.what;
    }
}

TEST_F(CCollabSessionTest, AnUnansweredRequestIsSentFiveTimesMoreThenEnded)
{
    g_Peers[m_pBobAtAda].pManager = &m_Carol; // bob never hears
    ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 1, 1), kErrNone);
    // Five expiries each leave the request standing; the sixth ends it. Only Ada's heartbeat runs,
    // so nothing can answer in between.
    for (int retry = 0; retry < 5; ++retry) {
        m_Clock.Advance(CCollabManager::kRetryMicros);
        ASSERT_EQ(m_Ada.Heartbeat(), kErrNone);
        EXPECT_EQ(m_Ada.State(), CCollabManager::kRequestSent) << retry;
    }
    // One microsecond short of the sixth expiry, then exactly on it, which pins the limit from
    // both sides.
    m_Clock.Advance(CCollabManager::kRetryMicros - 1);
    ASSERT_EQ(m_Ada.Heartbeat(), kErrNone);
    EXPECT_EQ(m_Ada.State(), CCollabManager::kRequestSent) << "not before the time";
    m_Clock.Advance(1);
    ASSERT_EQ(m_Ada.Heartbeat(), kErrNone);
    EXPECT_EQ(m_Ada.State(), CCollabManager::kIdle);

    // A link that cannot send fails the request.
    g_Broken[m_pBobAtAda] = true;
    EXPECT_NE(m_Ada.CreatePaintSession(m_pBobAtAda, 1, 1), kErrNone);
    EXPECT_EQ(m_Ada.State(), CCollabManager::kIdle);
}

TEST_F(CCollabSessionTest, TheQueueKeepsTheNewestAndTheFlushDropsOnlyIntegrityMessages)
{
    // Five messages of one type are followed by kQueueCap of another. kQueueCap + 1 are left, so
    // the queue settles one above its cap and four messages were dropped.
    for (uint32_t i = 0; i < CCollabManager::kQueueCap + 5; ++i)
        Deliver(m_Bob, 0, i < 5 ? Type("cydt") : Type("pong"), {});
    EXPECT_EQ(m_Bob.WaitingMessages(), CCollabManager::kQueueCap + 1);
    // The integrity types interleaved with others.
    CCollabManager flush;
    // Eight messages, one of each type. The flush with 1 leaves all eight; with 0 it takes five
    // and leaves three.
    for (uint32_t type : {Type("cydt"), Type("ping"), Type("rqpm"), Type("lypm"), Type("text"), Type("rqrc"),
                          Type("rcck"), Type("lyrw")})
        Deliver(flush, 0, type, {});
    EXPECT_EQ(flush.FlushPendingLayerIntegrity(1), kErrNone);
    EXPECT_EQ(flush.WaitingMessages(), 8u);
    EXPECT_EQ(flush.FlushPendingLayerIntegrity(0), kErrNone);
    EXPECT_EQ(flush.WaitingMessages(), 3u);
    // Three bytes cannot hold the four-byte type that each message starts with.
    EXPECT_NE(flush.QueueNetMessage(0, reinterpret_cast<const uint8_t*>("pan"), 3), kErrNone) << "too short";
}

TEST_F(CCollabSessionTest, AnInvitationNegotiatesTheLinkAndItsEndSendsTheRequest)
{
    const int32_t bob = m_pBobAtAda->m_nID;
    // The contact's identifier travels in the size argument, with no data. Logged out, the call
    // still returns kErrNone, so only the state shows that nothing started.
    ASSERT_EQ(m_Ada.ProcessData(int(kDataInviteFriend), nullptr, bob, 1), kErrNone);
    EXPECT_EQ(m_Ada.State(), CCollabManager::kIdle) << "not while logged out";
    m_Ada.XMPPConnected(1);
    ASSERT_EQ(m_Ada.ProcessData(int(kDataInviteFriend), nullptr, bob, 1), kErrNone);
    EXPECT_EQ(m_Ada.State(), CCollabManager::kLinkNegotiation);
    EXPECT_TRUE(Logged(m_Ada, "Started ICE/TURN negotiation with: bob"));
    // The link is up: the request goes out.
    Deliver(m_Ada, bob, Type("ICE+"), {});
    Settle();
    EXPECT_EQ(m_Ada.State(), CCollabManager::kRequestSent);
    EXPECT_EQ(m_Bob.State(), CCollabManager::kRequestReceived);
    // Bob declines.
    ASSERT_EQ(m_Bob.ProcessData(CCollabManager::kDataEndSession, nullptr, 0, 1), kErrNone);
    Settle();
    EXPECT_EQ(m_Ada.State(), CCollabManager::kIdle);
    EXPECT_EQ(m_Bob.State(), CCollabManager::kIdle);
}

TEST_F(CCollabSessionTest, TheAskingSideHostsAndTheJoiningSideOpensItsPainting)
{
    // Both sides start with equal bytes, so the comparison further down would mean little without
    // a content of Ada's own.
    m_AdaPaintings.open.front().bytes = {'a', 'd', 'a', 's', ' ', 'p', 'a', 'i', 'n', 't', 'i', 'n', 'g'};
    ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 1, 1), kErrNone);
    // A copy, not a reference: it is compared again after sessions have ended and lists have
    // changed.
    const CCollabDocuments::ID offered = m_AdaPaintings.open.front().id;
    EXPECT_NE(offered, CCollabDocuments::ID{}) << "the painting got its identifier when first offered";
    Settle();
    ASSERT_EQ(m_Bob.CreatePaintSession(m_pAdaAtBob, 1, 1), kErrNone);
    Settle();

    EXPECT_EQ(m_Ada.State(), CCollabManager::kHosting);
    EXPECT_EQ(m_Bob.State(), CCollabManager::kJoined);
    ASSERT_EQ(m_BobPaintings.open.size(), 2u);
    EXPECT_EQ(m_BobPaintings.open.front().bytes, m_AdaPaintings.open.front().bytes);
    EXPECT_EQ(m_BobPaintings.open.front().id, offered);
    EXPECT_TRUE(m_Ada.Project().m_fCreated && m_Bob.Project().m_fCreated);
    EXPECT_TRUE(m_Ada.Project().Pending().empty()) << "confirmed: not kept for sending again";
    EXPECT_EQ(m_Ada.Project().m_nChunkID, m_Bob.Project().m_nChunkID);
    EXPECT_TRUE(Logged(m_Ada, "Project successfully created."));
    EXPECT_TRUE(Logged(m_Bob, "Project successfully created."));
    EXPECT_EQ(m_UI.Values(CCollabManager::kDataProjectReceived).size(), 2u) << "both sides tell the interface";

    // Ended and asked again: the same painting keeps its identifier, and bob,
    // who still holds it (though another painting is active), resumes it
    // without opening a copy.
    ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 0, 1), kErrNone);
    Settle();
    ASSERT_EQ(m_Bob.State(), CCollabManager::kIdle);
    // Makes Bob's own painting active again. Otherwise the shared one would already be in front,
    // and resuming it would have nothing to show.
    std::swap(m_BobPaintings.open[0], m_BobPaintings.open[1]);
    ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 1, 1), kErrNone);
    EXPECT_EQ(m_AdaPaintings.open.front().id, offered);
    Settle();
    ASSERT_EQ(m_Bob.CreatePaintSession(m_pAdaAtBob, 1, 1), kErrNone);
    // Checked before any heartbeat: Bob holds the painting, so he need not wait for Ada to send
    // it.
    EXPECT_EQ(m_Bob.State(), CCollabManager::kJoined) << "resumed at once";
    Settle();
    EXPECT_TRUE(Logged(m_Ada, "Net Message ID: resm"));
    EXPECT_EQ(m_Ada.State(), CCollabManager::kHosting);
    EXPECT_EQ(m_BobPaintings.open.size(), 2u);
    EXPECT_EQ(m_BobPaintings.open.front().id, offered) << "the held painting became the active one";
    EXPECT_TRUE(m_Bob.Project().m_fCreated && m_Ada.Project().m_fCreated);
}

TEST_F(CCollabSessionTest, AnswersThatDoNotFitTheRequestEndItOrAreIgnored)
{
    // Which project identifier the handmade answer opens with. A complete answer is that four-byte
    // number followed by the 16 bytes of the painting's identifier.
    enum EBytes { kNone, kTwoBytes, kOwnProject, kOtherProject };
    struct SCase {
        const char* what;
        bool fromCarol;
        EBytes project;
        bool offeredPainting; // else the tail follows the project id
        std::vector<uint8_t> tail;
        // Answers that are too short or from the wrong sender are ignored and leave the request
        // open; a complete project number or painting that does not match ends it.
        int adaState; // after the answer
    } cases[] = {
        {"two bytes", false, kTwoBytes, false, {}, CCollabManager::kRequestSent},
        {"another project", false, kOtherProject, true, {}, CCollabManager::kIdle},
        {"another painting", false, kOwnProject, false, std::vector<uint8_t>(16, 7), CCollabManager::kIdle},
        {"no painting id", false, kOwnProject, false, {1, 2, 3}, CCollabManager::kIdle},
        {"from someone else", true, kOwnProject, true, {}, CCollabManager::kRequestSent},
    };
    // SetUp does not join these two. Without it, Carol's answer would come from a sender Ada has
    // no record of, which is a different case.
    Join(m_Carol, "ada@example.org", m_Ada, "carol@example.org");
    const int32_t carolAtAda = m_Ada.ContactByAddress("carol@example.org")->m_nID;
    for (const SCase& c : cases) {
        // Some cases leave the request open, so each one begins by ending what the last one left.
        ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 0, 0), kErrNone);
        ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 1, 1), kErrNone) << c.what;
        std::vector<uint8_t> payload;
        if (c.project == kTwoBytes)
            payload = {1, 2};
        else
            CCollabMessage::AppendU32(payload, m_Ada.ProjectID() ^ (c.project == kOtherProject ? 1 : 0));
        const CCollabDocuments::ID& offered = m_AdaPaintings.open.front().id;
        if (c.offeredPainting)
            payload.insert(payload.end(), offered.begin(), offered.end());
        payload.insert(payload.end(), c.tail.begin(), c.tail.end());
        Deliver(m_Ada, c.fromCarol ? carolAtAda : m_pBobAtAda->m_nID, Type("clab"), payload);
        // Only Ada's queue is worked off. Bob's heartbeat does not run, so no real answer of his
        // can mix with the handmade one.
        ASSERT_EQ(m_Ada.Heartbeat(), kErrNone);
        EXPECT_EQ(m_Ada.State(), c.adaState) << c.what;
    }
    EXPECT_TRUE(Logged(m_Ada, "The paint session doesn't match the ID."));
    EXPECT_TRUE(Logged(m_Ada, "clab:  Paint or project session does not match."));
}

TEST_F(CCollabSessionTest, APaintingThatCannotBeOpenedEndsTheSessionOnBothSides)
{
    m_BobPaintings.failOpen = kErrInvalidFile;
    ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 1, 1), kErrNone);
    Settle();
    ASSERT_EQ(m_Bob.CreatePaintSession(m_pAdaAtBob, 1, 1), kErrNone);
    // One heartbeat is enough for Ada to take Bob's acceptance and send the painting, which then
    // waits in his queue.
    ASSERT_EQ(m_Ada.Heartbeat(), kErrNone);
    EXPECT_EQ(m_Bob.Heartbeat(), kErrInvalidFile) << "the reader's failure ends the tick";
    Settle();
    EXPECT_EQ(m_Bob.State(), CCollabManager::kIdle);
    EXPECT_EQ(m_Ada.State(), CCollabManager::kIdle) << "the host is told and stops waiting";
    EXPECT_EQ(m_BobPaintings.open.size(), 1u);

    // A painting or a confirmation of another project is dropped.
    m_BobPaintings.failOpen = 0;
    ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 1, 1), kErrNone);
    Settle();
    // Bob's acceptance now goes to Carol, so Ada sends no painting and the handmade one below is
    // the only one he gets.
    g_Peers[m_pAdaAtBob].pManager = &m_Carol; // ada does not hear bob's answer
    ASSERT_EQ(m_Bob.CreatePaintSession(m_pAdaAtBob, 1, 1), kErrNone);
    std::vector<uint8_t> stranger;
    // A project number one too high, then filled up to 20 bytes: four for the number and 16 of
    // content. Its length is fine; only the project is wrong.
    CCollabMessage::AppendU32(stranger, m_Bob.ProjectID() + 1);
    stranger.resize(20, 9);
    Deliver(m_Bob, m_pAdaAtBob->m_nID, Type("prj0"), stranger);
    Settle();
    EXPECT_EQ(m_BobPaintings.open.size(), 1u);
    EXPECT_EQ(m_Bob.State(), CCollabManager::kRequestReceived);
    EXPECT_TRUE(Logged(m_Bob, "prj0:  Paint or project session does not match."));
}

// Closing the shared painting ends the session on both sides; another
// painting closing, or bob's copy closing, tells nobody in the other order.
TEST_F(CCollabSessionTest, ClosingTheSharedPaintingEndsTheSessionOnBothSides)
{
    // The notice does not say which painting closed, so a test changes the list first and the
    // manager has to find out whether the shared one is still there.
    const auto closed = [](CCollabManager& manager) {
        return manager.ProcessData(CCollabManager::kDataDocumentClosed, nullptr, 0, 1);
    };
    // Added at the back, so the painting in front stays the one that is offered.
    m_AdaPaintings.open.push_back({{}, {'o', 't', 'h', 'e', 'r'}});
    ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 1, 1), kErrNone);
    Settle();
    ASSERT_EQ(m_Bob.CreatePaintSession(m_pAdaAtBob, 1, 1), kErrNone);
    Settle();
    ASSERT_EQ(m_Ada.State(), CCollabManager::kHosting);
    ASSERT_EQ(m_Bob.State(), CCollabManager::kJoined);

    m_AdaPaintings.open.pop_back();
    ASSERT_EQ(closed(m_Ada), kErrNone);
    Settle();
    EXPECT_EQ(m_Ada.State(), CCollabManager::kHosting) << "another painting closed";
    EXPECT_EQ(m_Bob.State(), CCollabManager::kJoined);

    m_AdaPaintings.open.erase(m_AdaPaintings.open.begin());
    ASSERT_EQ(closed(m_Ada), kErrNone);
    // Ada is idle before any heartbeat; only Bob needs the message.
    EXPECT_EQ(m_Ada.State(), CCollabManager::kIdle);
    EXPECT_TRUE(Logged(m_Ada, "The shared painting was closed: the paint session ends."));
    Settle();
    EXPECT_EQ(m_Bob.State(), CCollabManager::kIdle) << "bob was told";
    EXPECT_EQ(m_BobPaintings.open.size(), 2u) << "bob keeps his copy";

    // The joining side closing its copy ends it too.
    m_AdaPaintings.open.push_back({{}, {'p', 't', 'g', 0, 5, 6, 7, 8}});
    ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 1, 1), kErrNone);
    Settle();
    ASSERT_EQ(m_Bob.CreatePaintSession(m_pAdaAtBob, 1, 1), kErrNone);
    Settle();
    ASSERT_EQ(m_Bob.State(), CCollabManager::kJoined);
    // Bob's front painting is the copy he has just received; his other two stay open.
    m_BobPaintings.open.erase(m_BobPaintings.open.begin());
    ASSERT_EQ(closed(m_Bob), kErrNone);
    Settle();
    EXPECT_EQ(m_Bob.State(), CCollabManager::kIdle);
    EXPECT_EQ(m_Ada.State(), CCollabManager::kIdle) << "ada was told";
}

TEST_F(CCollabSessionTest, RequestsOfAnotherVersionAreToldToTheUserAtMostOnceAMinute)
{
    const auto notices = [&] { return m_UI.Values(CCollabManager::kDataPeerNotice).size(); };
    const std::vector<uint8_t> version3 = CCollabMessage::SPaintRequest{7, 3, {}}.Payload();
    Deliver(m_Bob, m_pAdaAtBob->m_nID, Type("pant"), version3);
    Settle();
    EXPECT_EQ(notices(), 1u);
    // Notices are timed from the last one shown. The second request, one microsecond early, is
    // silent and does not start the time over; otherwise the third, exactly kNoticeMicros after
    // the first, would be silent too.
    m_Clock.Advance(CCollabManager::kNoticeMicros - 1);
    Deliver(m_Bob, m_pAdaAtBob->m_nID, Type("pant"), version3);
    Settle();
    EXPECT_EQ(notices(), 1u) << "not again within the minute";
    EXPECT_EQ(m_Bob.State(), CCollabManager::kIdle);
    m_Clock.Advance(1);
    Deliver(m_Bob, m_pAdaAtBob->m_nID, Type("pant"), version3);
    Settle();
    EXPECT_EQ(notices(), 2u);
}

// The paint session pane's line follows the session's state; without a
// partner nothing is under way, whatever the state says.
TEST(CollabPaintSessionPane, TheStatusLineFollowsTheSessionState)
{
    using Pane = CPV6PaintSessionPane;
    // Without a friend, even a state that has its own text shows the idle line. The last row
    // passes a bare 9, which must fall back to idle as well.
    const struct { int32_t friendID, state; uint32_t text; } kCases[] = {
        {0, CCollabManager::kLinkNegotiation, Pane::kStrIdle},
        {0, CCollabManager::kRequestReceived, Pane::kStrIdle},
        {7, CCollabManager::kIdle, Pane::kStrIdle},
        {7, CCollabManager::kLinkNegotiation, Pane::kStrLinking},
        {7, CCollabManager::kAnswering, Pane::kStrLinking},
        {7, CCollabManager::kRequestSent, Pane::kStrRequestSent},
        {7, CCollabManager::kHosting, Pane::kStrPainting},
        {7, CCollabManager::kJoined, Pane::kStrPainting},
        {7, 9, Pane::kStrIdle},
    };
    for (const auto& c : kCases) {
        SPaintSessionState status;
        status.nFriendID = c.friendID;
        status.nState = c.state;
        EXPECT_EQ(Pane::StatusText(status), c.text) << c.friendID << " " << c.state;
    }
}

TEST_F(CCollabSessionTest, BothSidesEndWithTheSameCellsOnEveryLayer)
{
    PaintOnBothSidesAndCompare();
}

// The same over a link that loses, repeats, reorders and damages datagrams.
TEST_F(CCollabSessionTest, BothSidesEndWithTheSameCellsOverALossyLink)
{
    m_pLossy = std::make_unique<LossyPair>(eICEPaintConnection, LossyOdds{0.05, 0.05, 0.05, 0.02}, 7);
    // Each sender is tied to the side it sends into. Together with m_pLossy, which makes Settle
    // run the link's time and hand over arrivals, this puts both directions on the lossy link
    // before the session starts.
    g_Lossy[m_pBobAtAda] = &m_pLossy->a;
    g_Lossy[m_pAdaAtBob] = &m_pLossy->b;
    PaintOnBothSidesAndCompare();
}

// The same over real links that reach each other only through a TURN relay.
TEST_F(CCollabSessionTest, BothSidesEndWithTheSameCellsOverARelayedLink)
{
    LinkThroughTurn();
    // An ASSERT inside LinkThroughTurn leaves only that function, so the test has to stop here
    // itself if the link did not come up.
    if (!HasFatalFailure())
        PaintOnBothSidesAndCompare();
}

// The noise pane on one side's shared painting.
class CSharedNoise : public CSimpleNoiseDialog {
public:
    // Works on the canvas it is given instead of looking for the active one, and opens
    // ProcessLocalData to the route below.
    explicit CSharedNoise(CCanvas& canvas) : m_rCanvas(canvas) {}
    CCanvas* ActiveCanvas() const override { return &m_rCanvas; }
    int Deliver(int id, const void* data, int64_t size, int set) { return ProcessLocalData(id, data, size, set); }

private:
    CCanvas& m_rCanvas;
};

// Stands in for the backbone: hands the pane's apply id back to it, as the
// interface does, and the whole layer's id to that side's manager.
class CBackboneRoute : public gCCmdTarget {
public:
    // Installs itself as the backbone for as long as it lives; the destructor takes it out again
    // so that no message reaches a dead object. The pane and the manager are only referenced and
    // have to outlive it.
    CBackboneRoute(CSharedNoise& pane, CCollabManager& manager) : m_rPane(pane), m_rManager(manager)
    {
        SetBackboneModule(this);
    }
    ~CBackboneRoute() override { SetBackboneModule(nullptr); }
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // The interface offers the id to its panes and answers 0.
        if (uint32_t(id) == CSharedNoise::kApplyID)
            return (void)m_rPane.Deliver(id, data, size, set), int(kErrNone);
        // Other identifiers are answered with kErrNone and go nowhere.
        return id == CCollabManager::kDataSendLayerWhole ? m_rManager.ProcessData(id, data, size, set) : int(kErrNone);
    }
    using gCCmdTarget::ProcessData;

private:
    CSharedNoise& m_rPane;
    CCollabManager& m_rManager;
};

TEST_F(CCollabSessionTest, AnAdjustedLayerReachesTheFriendWhole)
{
    using layersession::CellAt;
    using layersession::SameCells;
    const auto [ada, bob] = PaintTogether([](CLayer& first) {
        // Every cell gets paint, with a height that follows x, so the adjustment has something to
        // change all over the layer and the first comparison covers each column.
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 48; ++x)
                CellAt(first, x, y) = CPaintCell{0xFF808080, uint16_t(x), 0, 0};
    });
    ASSERT_NE(ada, nullptr);
    ASSERT_NE(bob, nullptr);
    auto* adaFirst = dynamic_cast<CLayer*>(ada->LayerManager().Layer(0));
    auto* bobFirst = dynamic_cast<CLayer*>(bob->LayerManager().Layer(0));
    ASSERT_TRUE(SameCells(*adaFirst, *bobFirst));

    // Ada adds noise to her layer and accepts: every cell changes at once,
    // and all of the layer goes to Bob.
    {
        // The pane is made before the route that refers to it, so it is destroyed after it. The
        // inner block takes both away before the messages settle.
        CSharedNoise noise(*ada);
        CBackboneRoute route(noise, m_Ada);
        noise.SetInfo(1.0f, 0, 0);
        // A fixed seed, so that each run makes the same noise.
        noise.SetSeed(7);
        ASSERT_EQ(noise.PrepareCommonShow(0, 0), kErrNone);
        ASSERT_EQ(noise.ProcessOK(), kErrNone);
    }
    // Makes sure the noise really changed the layer. Without this, the comparison below would also
    // pass if nothing had been applied.
    ASSERT_NE(CellAt(*adaFirst, 20, 20).m_nColour, 0xFF808080u);
    Settle();
    EXPECT_TRUE(SameCells(*adaFirst, *bobFirst));
}

TEST_F(CCollabSessionTest, AnUnconfirmedPaintingIsSentSixTimesThenTheSessionEnds)
{
    ASSERT_EQ(m_Ada.CreatePaintSession(m_pBobAtAda, 1, 1), kErrNone);
    Settle();
    ASSERT_EQ(m_Bob.CreatePaintSession(m_pAdaAtBob, 1, 1), kErrNone);
    // Rerouted only after Bob accepted: his acceptance already waits in Ada's queue, so she sends
    // the painting, but his confirmation goes to Carol.
    g_Peers[m_pAdaAtBob].pManager = &m_Carol; // ada never hears the confirmation
    Settle();
    ASSERT_EQ(m_Ada.State(), CCollabManager::kHosting);
    const auto sends = [&] {
        // Counted in Bob's log, where each painting message he handles leaves one line, so repeats
        // that arrive are counted as well.
        const auto lines = Lines(m_Bob);
        return std::count(lines.begin(), lines.end(), "Net Message ID: prj0");
    };
    EXPECT_EQ(sends(), 1);
    m_Clock.Advance(CCollabProject::kResendMicros - 1);
    Settle();
    EXPECT_EQ(sends(), 1) << "not before the time";
    // The first sending and five repeats make six: after expiry 1 the count is 2, after expiry 5
    // it is 6, with Ada still hosting. The sixth expiry, below the loop, ends the session.
    for (int expiry = 1; expiry < 6; ++expiry) {
        m_Clock.Advance(CCollabProject::kResendMicros);
        Settle();
        EXPECT_EQ(sends(), 1 + expiry);
        EXPECT_EQ(m_Ada.State(), CCollabManager::kHosting);
    }
    m_Clock.Advance(CCollabProject::kResendMicros);
    Settle();
    EXPECT_EQ(m_Ada.State(), CCollabManager::kIdle);
    EXPECT_TRUE(Logged(m_Ada, "Paint session disconnected."));
}
