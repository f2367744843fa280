/*
 * Checks who is called by a message broadcast, in what order and with what result, first on a hub
 * of the fixture's own and then through the static senders of gCCmdTarget. Each Target adds its
 * name to a shared log when it is called, so the log is the record of the broadcast. A Target can
 * also run a callback from inside its answer, which is how the tests change the hub, or send
 * again, while a broadcast is running.
 */
#include "TestApp.h"
#include "base/gFourCC.h"
#include "framework/CMessageHub.h"
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr uint32_t kYesNo = gFourCC("YsNo");

// A target that logs its calls and can act from inside its answer.
class Target : public gCCmdTarget {
public:
    Target(std::vector<std::string>& log, std::string name, int answer = 0)
        : m_nAnswer(answer), m_Log(log), m_sName(std::move(name)) {}
    int Message(uint32_t, void*, uint64_t) override { return Answer(); }
    int ProcessData(int, const void*, int64_t, int) override { return Answer(); }
    int ProcessData(uint32_t, const void*, int64_t, int64_t, int) override { return Answer(); }
    int m_nAnswer;
    std::function<void()> m_OnCall;

private:
    // The name is logged before the callback runs, so entries of a nested broadcast follow it. The
    // answer is read last, so a callback can still change it.
    int Answer() {
        m_Log.push_back(m_sName);
        if (m_OnCall)
            m_OnCall();
        return m_nAnswer;
    }
    std::vector<std::string>& m_Log;
    std::string m_sName;
};

class MessageHubTest : public ::testing::Test {
protected:
    std::vector<std::string> Broadcast() {
        m_Log.clear();
        m_Hub.Message(1, nullptr, 0);
        return m_Log;
    }
    using Names = std::vector<std::string>;
    std::vector<std::string> m_Log;
    CMessageHub m_Hub;
    // The targets hold a reference to m_Log, which is declared before them and so outlives them.
    Target a{m_Log, "a"}, b{m_Log, "b"}, c{m_Log, "c"};
};

TEST_F(MessageHubTest, AdditionsAndRemovalsDuringABroadcast) {
    m_Hub.AddTarget(&a);
    m_Hub.AddTarget(&b);
    m_Hub.AddTarget(&c);
    a.m_OnCall = [&] { m_Hub.RemoveTarget(&c); m_Hub.AddTarget(&c); };
    // a takes c out and adds it again, then b takes out itself and c before c's turn. The log
    // reads a, b, and only a is left in the hub.
    b.m_OnCall = [&] { m_Hub.RemoveTarget(&b); m_Hub.RemoveTarget(&c); };
    EXPECT_EQ(Broadcast(), (Names{"a", "b"})) << "a later target removed mid-broadcast is not called";
    a.m_OnCall = [&] { m_Hub.AddTarget(&b); };
    EXPECT_EQ(Broadcast(), (Names{"a"})) << "an addition counts from the next broadcast";
    a.m_OnCall = nullptr;
    EXPECT_EQ(Broadcast(), (Names{"a", "b"}));
}

TEST_F(MessageHubTest, PendingChangesCancelEachOther) {
    m_Hub.AddTarget(&a);
    m_Hub.AddTarget(&a);
    m_Hub.AddTarget(&b);
    m_Hub.RemoveTarget(&b);
    EXPECT_EQ(Broadcast(), (Names{"a"}));
    m_Hub.AddTarget(&a);
    m_Hub.RemoveTarget(&a);
    m_Hub.AddTarget(&a);
    EXPECT_EQ(Broadcast(), (Names{"a"}));
    EXPECT_EQ(m_Hub.AddTarget(&m_Hub), kErrBadParam);
}

TEST_F(MessageHubTest, Answers) {
    struct Case { int first; bool data; int result; Names calls; };
    // The answers other than 0 end the broadcast, so b is not logged in those rows. kErrHandled
    // ends it too, but the sender gets 0. The data flag picks SetData over Message.
    const Case cases[] = {
        {0, false, 0, {"a", "b"}},
        {kErrBusy, false, kErrBusy, {"a"}},
        {kErrHandled, true, 0, {"a"}},
        {kErrCancelled, true, kErrCancelled, {"a"}},
        {0, true, 0, {"a", "b"}},
    };
    m_Hub.AddTarget(&a);
    m_Hub.AddTarget(&b);
    for (const Case& c : cases) {
        a.m_nAnswer = c.first;
        m_Log.clear();
        int r = c.data ? m_Hub.SetData(5, nullptr, 0, 0) : m_Hub.Message(5, nullptr, 0);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(m_Log, c.calls);
    }
}

TEST_F(MessageHubTest, BroadcastFromInsideABroadcastDoesNotDeadlock) {
    m_Hub.AddTarget(&a);
    m_Hub.AddTarget(&b);
    int depth = 0;
    a.m_OnCall = [&] {
        // Only the first call sends again, otherwise the nested sends would never end. b is
        // removed before the nested send, so neither round reaches it and a is logged once for
        // each.
        if (depth++ == 0) {
            m_Hub.RemoveTarget(&b);
            m_Hub.Message(2, nullptr, 0);
        }
    };
    EXPECT_EQ(Broadcast(), (Names{"a", "a"}));
    EXPECT_EQ(m_Hub.TargetCount(), 1);
}

TEST(CommandTargetTest, BusesAndKeyedHubs) {
    UseHeadlessBackend();
    std::vector<std::string> log;
    Target module(log, "ui", kErrFileNotFound);
    EXPECT_EQ(gCCmdTarget::SetUIData(0xFF001000, nullptr, 0), 0) << "no module yet";
    {
        TestApp app;
        Target listener(log, "yesno", 2);
        EXPECT_EQ(gCCmdTarget::SetHubData(kYesNo, 0xFF0010FE, nullptr, 0, 0), 0);
        EXPECT_EQ(listener.AddHubTarget(kYesNo), 0) << "adding to a new key creates the hub";
        EXPECT_EQ(gCCmdTarget::SetHubData(kYesNo, 0xFF0010FE, nullptr, 0, 0), 0);
        EXPECT_EQ(log, (std::vector<std::string>{"yesno"}));
        {
            CHubSubscriber subscriber;
            Target other(log, "other", kErrCompleted);
            EXPECT_EQ(subscriber.Subscribe(kYesNo, &other), 0);
            // With 0 from the listener the send goes on to the subscribed target, whose answer
            // becomes the result.
            listener.m_nAnswer = 0;
            EXPECT_EQ(gCCmdTarget::GetHubData(kYesNo, 1, nullptr, 0, 0), kErrCompleted);
        }
        log.clear();
        EXPECT_EQ(gCCmdTarget::GetHubData(kYesNo, 1, nullptr, 0, 0), 0);
        EXPECT_EQ(log, (std::vector<std::string>{"yesno"})) << "the subscriber left the hub";
        EXPECT_EQ(app.AddMessageTarget(&listener), 0);
        listener.m_nAnswer = kErrOutOfRange;
        EXPECT_EQ(app.PassMessage(kMsgTextReturn, nullptr, 0), kErrOutOfRange);
    }
    gCCmdTarget::SetUIModule(&module);
    EXPECT_EQ(gCCmdTarget::SetUIData(0xFF001000, nullptr, 0), kErrFileNotFound);
    // The module is a local variable, so the static pointer to it is replaced before it goes out
    // of scope.
    gCCmdTarget::SetUIModule(nullptr);
}

} // namespace
