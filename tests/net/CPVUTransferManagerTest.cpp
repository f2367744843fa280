// The version and news check: its reply, and its transfers against servers
// on this machine only.
#include "net/CPVUTransferManager.h"
#include "framework/gCCmdTarget.h"
#include "net/CPVUHTTPSession.h"
#include "net/NetPump.h"
#include "platform/PlatformFileOps.h"
#include "support/HttpsService.h"
#include "support/TestStrings.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Stands in for both buses' modules and records what reaches them.
class BusRecorder : public gCCmdTarget {
public:
    // value holds the size argument of ProcessData, and bundle is filled only for a news bundle.
    struct SData {
        int id;
        int64_t value;
        CPV3NewsBundle bundle;
    };
    BusRecorder()
    {
        SetBackboneModule(this);
        SetUIModule(this);
    }
    // Takes the recorder off both buses, so that neither is left with a pointer to a destroyed
    // object.
    ~BusRecorder() override
    {
        SetBackboneModule(nullptr);
        SetUIModule(nullptr);
    }
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        SData entry{id, size, {}};
        // The bundle travels as an address inside the size argument, not through data. It is
        // copied at once, so the record does not depend on how long the sender keeps its own.
        if (id == CPVUTransferManager::kDataNewsBundle)
            entry.bundle = *reinterpret_cast<const CPV3NewsBundle*>(intptr_t(size));
        seen.push_back(entry);
        return kErrNone;
    }
    // Gives the first entry with this id. The pointer leads into seen, so it is good only until
    // seen is next added to or cleared.
    const SData* Find(int id) const
    {
        for (const SData& entry : seen)
            if (entry.id == id)
                return &entry;
        return nullptr;
    }
    std::vector<SData> seen;
};

std::vector<std::vector<std::string>> g_spawned;
// Notes the command line instead of starting a program. It is a plain function with no object to
// write to, hence the global list, which a test clears before use.
int RecordSpawn(const std::vector<std::string>& argv)
{
    g_spawned.push_back(argv);
    return 0;
}

// Both blocks end with %%, and the news text may contain commas and braces of its own.
const std::string kReply = "Results:[UPTODATE:no,LATESTVER:2.5%%]News:[{URL=https://x.example/a}First_Second%%]";

int Parse(const std::string& reply, CPV3NewsBundle& bundle)
{
    return CPVUTransferManager::ParseVersionAndNews(reply, bundle);
}

} // namespace

TEST(CPVUTransferManagerTest, AReplyGivesTheVersionAndTheLastNewsBlock)
{
    // The 16-bit replies contain zero bytes, so their length of 39 is given by hand; a plain
    // literal would stop at the first zero. Only the news text is 16-bit, in the byte order its
    // first two bytes tell, while the %% behind it stays single bytes. One byte must follow the
    // last %%, but it need not be a bracket.
    struct Case {
        const char* name;
        std::string reply;
        int newVersion;
        const char16_t* latest;
        const char16_t* news;
    } cases[] = {
        {"plain", kReply, 1, u"2.5", u"{URL=https://x.example/a}First_Second"},
        {"keys in any case", "Results:[uptodate:No,LATESTVER:2.0%%]News:[N%%]", 1, u"2.0", u"N"},
        {"up to date", "Results:[UPTODATE:yes%%]News:[N%%]", 0, u"", u"N"},
        {"blank after comma loses the key", "Results:[UPTODATE:yes, LATESTVER:3%%]News:[N%%]", 0, u"", u"N"},
        {"two blocks", "Results:[UPTODATE:yes%%]News:[A%%B%%]", 0, u"", u"B"},
        {"one byte behind", "Results:[UPTODATE:yes%%]News:[A%%x", 0, u"", u"A"},
        {"little-endian 16-bit", std::string("Results:[UPTODATE:yes%%]News:[\xFF\xFEH\0i\0%%]", 39), 0, u"",
         u"Hi"},
        {"big-endian 16-bit", std::string("Results:[UPTODATE:yes%%]News:[\xFE\xFF\0H\0i%%]", 39), 0, u"", u"Hi"},
        {"Mac OS Roman", "Results:[UPTODATE:yes%%]News:[caf\x8E%%]", 0, u"", u"caf\u00E9"},
    };
    for (const Case& c : cases) {
        CPV3NewsBundle bundle;
        ASSERT_EQ(Parse(c.reply, bundle), kErrNone) << c.name;
        EXPECT_EQ(bundle.m_nNewVersion, c.newVersion) << c.name;
        EXPECT_EQ(bundle.m_sLatestVersion, S(c.latest)) << c.name;
        EXPECT_EQ(bundle.m_sNews, S(c.news)) << c.name;
    }
}

TEST(CPVUTransferManagerTest, RepliesWithoutTheirPartsAreRefused)
{
    // In turn these have no %%, no UPTODATE, an UPTODATE without a value, no news block, nothing
    // behind the last %%, and a news block that never ends.
    for (const char* reply : {"", "Results:[UPTODATE:no]News:[A]", "Results:[LATESTVER:2%%]News:[A%%]]",
                              "Results:[UPTODATE:%%]News:[A%%]]", "Results:[UPTODATE:no%%]",
                              "Results:[UPTODATE:no%%]News:[A%%", "Results:[UPTODATE:no%%]News:["}) {
        CPV3NewsBundle bundle;
        EXPECT_EQ(Parse(reply, bundle), kErrFileReadWrite) << reply;
    }
}

TEST(CPVUTransferManagerTest, AReplyOfOneMebibyteIsReadAndOneByteMoreIsRefused)
{
    std::string reply = "Results:[UPTODATE:yes%%]News:[A%%]";
    // The blanks come after the closing bracket, so they change the size and not the content. The
    // limit itself is still accepted.
    reply.resize(CPVUTransferManager::kMaxReply, ' ');
    CPV3NewsBundle bundle;
    EXPECT_EQ(Parse(reply, bundle), kErrNone);
    reply += ' ';
    EXPECT_EQ(Parse(reply, bundle), kErrFileReadWrite);
}

TEST(CPVUTransferManagerTest, PlainHttpIsNeverSpoken)
{
    CPVUTransferManager transfers;
    // The address is refused before any transfer begins, so the state stays idle and the test
    // needs no server.
    EXPECT_EQ(transfers.StartVersionCheck(S(u"http://127.0.0.1:1|/check")), kErrBadParam);
    EXPECT_EQ(transfers.State(), CTransferManagerBase::kIdle);
}

class VersionCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Service.Start()) << m_Service.Error();
        setenv("PICTOVA_TLS_CA_FILE", m_Service.CAFile().c_str(), 1);
    }
    void TearDown() override { unsetenv("PICTOVA_TLS_CA_FILE"); }
    // The host with its port and the path are joined by a bar, and no scheme is given.
    gCString Request(const std::string& path) const { return Text(m_Service.HostAndPort() + "|" + path); }
    void WaitForEnd()
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(PumpUntil([&] { m_Transfers.Heartbeat(); },
                              [&] { return m_Transfers.State() == CTransferManagerBase::kIdle; }));
        // One beat more in the idle state, so that what the tests check afterwards also holds once
        // the manager has been called again with nothing to do.
        m_Transfers.Heartbeat();
    }
    HttpsService m_Service;
    // Declared before the manager, the recorder is destroyed after it and is still on the buses
    // while the manager is taken down.
    BusRecorder m_Bus;
    CPVUTransferManager m_Transfers;
};

TEST_F(VersionCheckTest, TheCheckSendsTheBundleOfTheServersReply)
{
    m_Service.Serve("check", kReply);
    // The blank in the query must not spoil the request: the file served as "check" still has to
    // be found and its reply read.
    ASSERT_EQ(m_Transfers.StartVersionCheck(Request("/check? lang=EN")), kErrNone);
    EXPECT_EQ(m_Transfers.State(), CTransferManagerBase::kBusy);
    WaitForEnd();
    const BusRecorder::SData* result = m_Bus.Find(CPVUTransferManager::kDataNewsBundle);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->bundle.m_nNewVersion, 1);
    EXPECT_EQ(result->bundle.m_sLatestVersion, S(u"2.5"));
    EXPECT_EQ(m_Transfers.TransferState(), CPVUTransferManager::eTransferDone);
    EXPECT_EQ(m_Transfers.Session(), nullptr) << "the finished session is gone";
}

TEST_F(VersionCheckTest, FailuresReachTheNewsPaneAsTheirTexts)
{
    // Both failures arrive under the same id and differ only in the text number sent as value.
    // "/garbled" is delivered but cannot be parsed, while "/missing" is not served at all.
    struct Case {
        const char* path;
        int id;
        uint32_t text;
    } cases[] = {
        {"/garbled", CPVUTransferManager::kDataCheckFailed, CPVUTransferManager::kStrReplyUnreadable},
        {"/missing", CPVUTransferManager::kDataCheckFailed, CPVUTransferManager::kStrServerUnreachable},
    };
    m_Service.Serve("garbled", "Results:[%%]");
    for (const Case& c : cases) {
        // Without this, Find would return the failure recorded for the case before.
        m_Bus.seen.clear();
        ASSERT_EQ(m_Transfers.StartVersionCheck(Request(c.path)), kErrNone);
        WaitForEnd();
        const BusRecorder::SData* failure = m_Bus.Find(c.id);
        ASSERT_NE(failure, nullptr) << c.path;
        EXPECT_EQ(uint32_t(failure->value), c.text) << c.path;
        EXPECT_EQ(m_Bus.Find(CPVUTransferManager::kDataNewsBundle), nullptr) << c.path;
    }
}

TEST_F(VersionCheckTest, AnAbortEndsTheCheckAndTheDownloadOpensThePageOnly)
{
    g_spawned.clear();
    const platform::SpawnHook previous = platform::SetSpawnHook(RecordSpawn);
    // The call answers kErrNone even though it opens nothing, so only the spawn list shows the
    // difference.
    EXPECT_EQ(m_Transfers.DoInstallerDownload(), kErrNone);
    EXPECT_TRUE(g_spawned.empty()) << "before a check there is no server to point at";
    ASSERT_EQ(m_Transfers.StartVersionCheck(Request("/check")), kErrNone);
    // No heartbeat has run since the start, so the check is still under way when it is aborted.
    EXPECT_EQ(m_Transfers.AbortTransfers(), kErrNone);
    EXPECT_EQ(m_Transfers.State(), CTransferManagerBase::kIdle);
    EXPECT_EQ(m_Transfers.Session(), nullptr);
    EXPECT_EQ(m_Transfers.DoInstallerDownload(), kErrNone);
    ASSERT_EQ(g_spawned.size(), 1u);
    // The server is remembered from the aborted check. Its path "/check" is dropped, and the page
    // opened is the root over https.
    EXPECT_EQ(g_spawned[0], (std::vector<std::string>{"xdg-open", "https://" + m_Service.HostAndPort() + "/"}));
    platform::SetSpawnHook(previous);
}

TEST_F(VersionCheckTest, ServiceHeadersAreKeptAndTheirCommandIsNeverRun)
{
    CPVUHTTPSession session;
    session.InitialiseDownload(S(u"/"), gCString(), gCString(), 0);
    // The header names are written in mixed case on purpose: "pvu-file" arrives and "PVU-FILE" is
    // asked for below.
    const std::string reply = "HTTP/1.0 200 OK\r\nPVU-type: update\r\npvu-file: new.dat\r\n"
                              "PVU-command: touch /tmp/pwned@@newline\r\n\r\nbody";
    session.ReceiveChunk(reply.data(), reply.size());
    std::string value;
    EXPECT_EQ(session.GetHeaderData("PVU-FILE", value), kErrNone);
    EXPECT_EQ(value, "new.dat");
    // The command is kept as plain text exactly as it came, with "@@newline" still in it.
    EXPECT_EQ(session.m_sCommand, "touch /tmp/pwned@@newline");
    // A header the reply did not contain gives an error, so a caller can tell it from one that was
    // sent.
    EXPECT_EQ(session.GetHeaderData("PVU-FailType", value), kErrGeneric);
}
