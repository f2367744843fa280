// The contact record: session ids, and the two peer links it passes its
// operations to.
#include "app/CCollabContact.h"
#include "base/gCMemFile.h"
#include "collab/CollabFixture.h"
#include "collab/FakeLink.h"

namespace {

// Tests a contact's session id and the slots that pass its operations to a paint link and a file
// link. The tests call through contact.m_cLinks, first with empty slots and then with fakes, and
// compare the answers with what the fakes hold or count. Link() fills one slot of a contact and
// returns the fake, so a test can set its answers before the call under test. The maker is created
// on first use and kept by the fixture until the test ends.
class CCollabContactTest : public CollabTest {
protected:
    FakeLink& Link(CCollabContact& contact, EICEConnectionType type)
    {
        if (!m_pMaker)
            m_pMaker = std::make_unique<FakeLinkMaker>();
        FakeLink* link = FakeLinkMaker::Install(contact, type);
        EXPECT_TRUE(link);
        return *link;
    }
    std::unique_ptr<FakeLinkMaker> m_pMaker;
};

} // namespace

TEST_F(CCollabContactTest, SessionIdsCountUpAndAreNeverReused)
{
    // The seed is shared by all records, so records made earlier would shift the ids. After the
    // reset the own record comes first and the next two get 1 and 2.
    CCollabContact::ResetSessionSeed();
    auto own = std::make_unique<CCollabContact>();
    EXPECT_EQ(own->m_nID, CCollabContact::kOwnUserID);
    EXPECT_EQ(own->m_nPresence, CCollabContact::kPresenceSignedOut);
    EXPECT_EQ(own->m_nSubscription, 0);
    // Each temporary is destroyed at the end of its statement, so id 1 would be free again when
    // the second record is made.
    const int32_t first = CCollabContact().m_nID;
    const int32_t second = CCollabContact().m_nID;
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2) << "the id of a deleted record is not given again";
    // About one record in sixteen shows the other default picture.
    int other = 0;
    for (int i = 0; i < 1600; ++i)
        other += CCollabContact().m_nKind;
    // One in sixteen of 1600 is 100, with a standard deviation of about 10, so chance alone
    // practically never leaves these bounds.
    EXPECT_GT(other, 40);
    EXPECT_LT(other, 200);
}

TEST_F(CCollabContactTest, WithoutALinkObjectOperationsAnswerBadParameterAndMakeNone)
{
    CCollabContact contact;
    std::string description;
    std::unique_ptr<gCMemFile> message = std::make_unique<gCMemFile>();
    for (EICEConnectionType type : {eICEPaintConnection, eICEFileConnection}) {
        // The same message serves both rounds, which works only because a refused send leaves the
        // caller's pointer filled.
        EXPECT_EQ(contact.m_cLinks.NetSend(type, message), kErrBadParam);
        EXPECT_EQ(contact.m_cLinks.CreateCandidates(type, description), kErrBadParam);
        EXPECT_EQ(contact.m_cLinks.ReceivedSDP(type, gCString()), kErrBadParam);
        EXPECT_EQ(contact.m_cLinks.StartNegotiation(type), kErrBadParam);
        EXPECT_EQ(contact.m_cLinks.InitializeSession(type, 1), kErrBadParam);
        EXPECT_EQ(contact.m_cLinks.ConnectionEstablished(type), 0);
        EXPECT_EQ(contact.m_cLinks.ICEDisconnect(type), kErrNone);
        EXPECT_EQ(contact.m_cLinks.Link(type), nullptr);
    }
    EXPECT_TRUE(message) << "a message no link took stays with the caller";
    EXPECT_EQ(contact.m_cLinks.ICECreateInstance(eICEPaintConnection, contact), kErrCreateObject)
        << "no ICE system, no link";
}

TEST_F(CCollabContactTest, AnEstablishedLinkIsNotSetUpAgainAndACopyHasNoLinks)
{
    CCollabContact contact;
    FakeLink& paint = Link(contact, eICEPaintConnection);
    EXPECT_EQ(paint.created, 1);
    // An established link makes ICECreateInstance return early, so created stays at the 1 from
    // Link().
    paint.established = 1;
    EXPECT_EQ(contact.m_cLinks.ICECreateInstance(eICEPaintConnection, contact), kErrNone);
    EXPECT_EQ(paint.created, 1);
    EXPECT_EQ(contact.m_cLinks.InitializeSession(eICEPaintConnection, 1), kErrNone) << "the link's answer is not passed on";
    EXPECT_EQ(contact.m_cLinks.ICEConnectionIsRelayed(eICEPaintConnection), 1);
    EXPECT_EQ(contact.m_cLinks.PaintConnectionDataLinkStatus(), 2);
    EXPECT_EQ(contact.m_cLinks.ICEDisconnectAll(), kErrNone);
    EXPECT_EQ(paint.shutdowns, 1);
    EXPECT_EQ(contact.m_cLinks.Link(eICEPaintConnection), &paint) << "the object stays";
    const CCollabLinkSlots copy = contact.m_cLinks;
    EXPECT_EQ(copy.Link(eICEPaintConnection), nullptr);
}

TEST_F(CCollabContactTest, ALinkThatGaveUpIsAnnouncedAndAnyOtherFailureEndsTheHeartbeat)
{
    CCollabContact contact;
    // The 4 is announced with the contact's id and not returned; the file link's 7 is what the
    // caller gets.
    Link(contact, eICEPaintConnection).heartbeat = 4;
    Link(contact, eICEFileConnection).heartbeat = 7;
    EXPECT_EQ(contact.m_cLinks.Heartbeat(contact.m_nID), 7);
    EXPECT_EQ(m_UI.Values(CCollabLinkSlots::kDataLinkGaveUp), std::vector<int64_t>{contact.m_nID});
}

TEST_F(CCollabContactTest, AssetProgressStates)
{
    CCollabContact contact;
    // The start values differ from the expected -1 and 0, so the call must write both even without
    // a file link.
    int32_t state = 0;
    float progress = 5;
    EXPECT_EQ(contact.m_cLinks.AssetProgress(3, 0, state, progress), kErrNone);
    EXPECT_EQ(state, -1);
    EXPECT_EQ(progress, 0);
    FakeLink& file = Link(contact, eICEFileConnection);
    for (const auto& [answer, expected] : {std::pair{1.0f, 2}, {0.5f, 1}, {-1.0f, -1}}) {
        file.progress = answer;
        EXPECT_EQ(contact.m_cLinks.AssetProgress(3, 1, state, progress), kErrNone);
        EXPECT_EQ(state, expected) << answer;
    }
}
