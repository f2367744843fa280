// The user-interface data bus: the registry of interface objects, the
// broadcast from the newest to the oldest, objects that come and go while
// it runs, the tool-group event and the ids the manager answers itself.
#include "UITestKit.h"
#include "ui/CPV3UIBaseObject.h"
#include <functional>

namespace {

// The low halves differ, so the log can tell the two ids apart as "1234" and "1235". The values
// exceed the range of int, hence the casts.
constexpr int kIdSome = int(0xFF001234), kIdOther = int(0xFF001235);

// The low half of an id in hexadecimal.
std::string Hex(int id)
{
    char hex[16];
    // The mask drops the upper half, and no zeros are padded in: 0xFF001234 gives "1234", while an
    // id ending in 0039 gives just "39".
    std::snprintf(hex, sizeof hex, "%X", unsigned(id) & 0xFFFFu);
    return hex;
}

// An interface object that logs what it hears ("name id") and answers with
// its action's result (its answer without one).
class Listener : public CPV3UIBaseObject {
public:
    // There is no call to register here because the base class does that when it is built. The log
    // is borrowed and has to outlive the listener.
    Listener(std::string name, std::vector<std::string>* log) : m_sName(std::move(name)), m_pLog(log) {}
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // Logged before the action runs, so the lines stay in the order of hearing even when the
        // action starts another broadcast.
        m_pLog->push_back(m_sName + " " + Hex(id));
        // Keeps the pointer and not the bytes behind it. Reading it later is valid just as long as
        // the sender's data lives, so tests that need the contents mostly read them inside the
        // action.
        m_aData.push_back({data, size});
        // An action replaces m_nAnswer entirely; one that wants the fixed answer has to return it
        // itself.
        return m_Action ? m_Action(id) : m_nAnswer;
    }
    using CPV3UIBaseObject::ProcessData;

    std::string m_sName;
    std::vector<std::string>* m_pLog;
    std::vector<std::pair<const void*, int64_t>> m_aData;
    std::function<int(int)> m_Action;
    int m_nAnswer = kErrNone;
};

// Owns the listeners and the log they share. Tests create listeners with Make, reach them by
// letter through L, start a broadcast through gCCmdTarget, and then compare the log and the
// manager's registry with what they expect.
class UIDataBusTest : public UIFixture {
public:
    // Listeners named "a", "b", ... registered in that order.
    void Make(int count)
    {
        // Names start at 'a' on each call, so Make has to begin with an empty list; otherwise the
        // letters would no longer match the positions that L computes.
        for (int i = 0; i < count; ++i)
            m_aListeners.push_back(std::make_unique<Listener>(std::string(1, char('a' + i)), &m_aLog));
    }
    // The letter gives the position, 'c' being 2, and it must belong to a listener that Make has
    // built. A listener that left the registry is still found here, since the list goes on owning
    // it.
    Listener& L(char name) { return *m_aListeners[size_t(name - 'a')]; }
    std::vector<CPV3UIBaseObject*> Registered(std::initializer_list<char> names)
    {
        // Keeps the order of the names given, because the registry is compared entry by entry.
        std::vector<CPV3UIBaseObject*> objects;
        for (char name : names)
            objects.push_back(&L(name));
        return objects;
    }
    // What the listeners heard of the id, in order.
    std::vector<std::string> Heard(int id)
    {
        std::vector<std::string> heard;
        // Relies on names of one letter: in "b 1234" the id starts at position 2 and the name is
        // the first character. Repeats are kept, so a listener that heard an id twice shows up
        // twice.
        for (const std::string& line : m_aLog)
            if (line.size() > 2 && line.substr(2) == Hex(id))
                heard.push_back(line.substr(0, 1));
        return heard;
    }

    // Declared before the listeners, so it is destroyed after them and their pointers to it stay
    // valid.
    std::vector<std::string> m_aLog;
    std::vector<std::unique_ptr<Listener>> m_aListeners;
};

} // namespace

TEST_F(UIDataBusTest, EachObjectIsRegisteredOnceAndNullIsRefused)
{
    Make(2);
    EXPECT_EQ(m_pUI->Targets(), Registered({'a', 'b'})) << "building an object registers it";
    EXPECT_EQ(m_pUI->RegisterTarget(&L('a')), kErrNone);
    EXPECT_EQ(m_pUI->Targets(), Registered({'a', 'b'})) << "registered twice stays one entry, in its place";
    // Building it registers it as well, so it first has to take itself out again. Removing an
    // object that is not in the registry then counts as success and changes nothing.
    Listener loner("c", &m_aLog);
    loner.UnregisterSelf();
    EXPECT_EQ(m_pUI->RemoveTarget(&loner), kErrNone);
    EXPECT_EQ(m_pUI->Targets(), Registered({'a', 'b'}));
    EXPECT_EQ(m_pUI->RegisterTarget(nullptr), kErrBadParam);
    EXPECT_EQ(m_pUI->RemoveTarget(nullptr), kErrBadParam);
    // Destroys listener b, the last one made.
    m_aListeners.pop_back();
    EXPECT_EQ(m_pUI->Targets(), Registered({'a'})) << "destroying an object unregisters it";
}

TEST_F(UIDataBusTest, TheNewestHearsFirstAndAHandledAnswerStopsTheWalk)
{
    // The answer of b, in the middle, decides whether a is reached. Of the four answers
    // kErrHandled alone ends the walk; a completed one or an error lets it go on.
    struct SCase {
        int answerOfB;
        std::vector<std::string> heard;
    } cases[] = {
        {kErrNone, {"c", "b", "a"}},
        {kErrHandled, {"c", "b"}},
        {kErrCompleted, {"c", "b", "a"}},
        {kErrBadParam, {"c", "b", "a"}},
    };
    Make(3);
    for (const SCase& c : cases) {
        m_aLog.clear();
        L('b').m_nAnswer = c.answerOfB;
        // The sender gets kErrNone in all four cases, so what the objects answer does not come
        // back to it.
        EXPECT_EQ(gCCmdTarget::SetUIData(kIdSome, nullptr, 0), kErrNone) << "the manager answers 0";
        EXPECT_EQ(Heard(kIdSome), c.heard) << c.answerOfB;
    }
}

// Objects that leave or arrive while the broadcast runs: none is skipped,
// none hears the id twice, and the registry is whole again afterwards.
TEST_F(UIDataBusTest, ObjectsThatComeAndGoDuringABroadcast)
{
    // The action runs while c hears kIdSome, when d has had its turn and b and a are still to
    // come. The last field lists the registry afterwards, in order of registration and not of
    // hearing.
    struct SCase {
        const char* what;
        std::function<void(UIDataBusTest&)> actionOfC;
        std::vector<std::string> heard;
        std::vector<char> after;
    };
    const SCase cases[] = {
        {"c leaves", [](UIDataBusTest& t) { t.L('c').UnregisterSelf(); }, {"d", "c", "b", "a"}, {'a', 'b', 'd'}},
        {"c removes b, which has not heard it yet",
         [](UIDataBusTest& t) { t.L('b').UnregisterSelf(); }, {"d", "c", "a"}, {'a', 'c', 'd'}},
        {"c sends other data, then removes b",
         [](UIDataBusTest& t) {
             // The inner broadcast is over before b leaves, but the outer one is still walking.
             // This checks that the end of the inner one does not make the outer one skip a or
             // reach b.
             gCCmdTarget::SetUIData(kIdOther, nullptr, 0);
             t.L('b').UnregisterSelf();
         },
         {"d", "c", "a"}, {'a', 'c', 'd'}},
        {"c sends other data, during which b leaves",
         [](UIDataBusTest& t) {
             // Here b leaves inside the inner broadcast, before the outer one gets to it. So b
             // hears kIdOther but not kIdSome.
             t.L('b').m_Action = [&t](int id) {
                 if (id == kIdOther)
                     t.L('b').UnregisterSelf();
                 return int(kErrNone);
             };
             gCCmdTarget::SetUIData(kIdOther, nullptr, 0);
         },
         {"d", "c", "a"}, {'a', 'c', 'd'}},
    };
    for (const SCase& c : cases) {
        // Destroying the old listeners unregisters them, so Make starts with an empty registry and
        // with letters that match positions.
        m_aListeners.clear();
        m_aLog.clear();
        Make(4);
        // The check of the id also stops endless recursion: two of the actions send kIdOther,
        // which c hears in turn.
        L('c').m_Action = [this, &c](int id) {
            if (id == kIdSome)
                c.actionOfC(*this);
            return int(kErrNone);
        };
        ASSERT_EQ(gCCmdTarget::SetUIData(kIdSome, nullptr, 0), kErrNone);
        EXPECT_EQ(Heard(kIdSome), c.heard) << c.what;
        std::vector<CPV3UIBaseObject*> after;
        // Looks the objects up again by name, since the listeners are new ones in this round.
        for (char name : c.after)
            after.push_back(&L(name));
        EXPECT_EQ(m_pUI->Targets(), after) << c.what << ": no empty entry is left";
    }
}

TEST_F(UIDataBusTest, ALeaverLeavesAnEmptyEntryUntilTheBroadcastEnds)
{
    Make(3);
    std::vector<CPV3UIBaseObject*> seen;
    // The newest hears first, so c is gone from the registry before a, the last to hear, takes its
    // look.
    L('c').m_Action = [this](int) {
        L('c').UnregisterSelf();
        return int(kErrNone);
    };
    L('a').m_Action = [this, &seen](int) {
        // Copies the registry in the middle of the walk. The entry of c is null and not removed,
        // so the positions of the others do not shift under the running walk.
        seen = m_pUI->Targets();
        return int(kErrNone);
    };
    gCCmdTarget::SetUIData(kIdSome, nullptr, 0);
    EXPECT_EQ(seen, (std::vector<CPV3UIBaseObject*>{&L('a'), &L('b'), nullptr}));
    // Once the broadcast is over the empty entry is gone as well.
    EXPECT_EQ(m_pUI->Targets(), Registered({'a', 'b'}));
}

TEST_F(UIDataBusTest, AnObjectMadeDuringABroadcastDoesNotHearIt)
{
    Make(2);
    std::unique_ptr<Listener> late;
    L('b').m_Action = [this, &late](int id) {
        // The check for a null pointer makes the object once, although b hears the id again in the
        // second broadcast.
        if (id == kIdSome && !late)
            late = std::make_unique<Listener>("z", &m_aLog);
        return int(kErrNone);
    };
    gCCmdTarget::SetUIData(kIdSome, nullptr, 0);
    EXPECT_EQ(Heard(kIdSome), (std::vector<std::string>{"b", "a"}));
    ASSERT_NE(late, nullptr);
    // The new object is in the registry at once, at the end; it just waits for the next broadcast.
    EXPECT_EQ(m_pUI->Targets().back(), late.get());
    gCCmdTarget::SetUIData(kIdSome, nullptr, 0);
    // The log was not cleared, so both broadcasts appear: b and a from the first, then z, b and a
    // from the second, where z is the newest.
    EXPECT_EQ(Heard(kIdSome), (std::vector<std::string>{"b", "a", "z", "b", "a"}));
}

TEST_F(UIDataBusTest, ASelectedToolIsFirstAToolGroupEventToEveryObject)
{
    Make(3);
    // Both ends of the registry answer that they handled it. That would cut the group event short
    // if it followed the rule of the ordinary walk.
    L('a').m_nAnswer = kErrHandled;
    L('c').m_nAnswer = kErrHandled;
    std::vector<ZER3AVAzoride::SToolGroupEvent> events;
    for (char name : {'a', 'b', 'c'})
        L(name).m_Action = [this, name, &events](int id) {
            // ProcessData stored the pointer just before calling this action, so the last entry
            // belongs to this event. The event is copied while its sender is still in the call.
            if (id == ZER3AVAzoride::kDataToolGroup)
                events.push_back(*static_cast<const ZER3AVAzoride::SToolGroupEvent*>(L(name).m_aData.back().first));
            return L(name).m_nAnswer;
        };
    const int32_t pencil = 4901;
    gCCmdTarget::SetUIData(ZER3AVAzoride::kDataToolSelected, &pencil, sizeof pencil);
    EXPECT_EQ(m_aLog, (std::vector<std::string>{"a 10FC", "b 10FC", "c 10FC", "c 39"}))
        << "the event goes to all, first to last, whatever they answer; the id itself stops at a handled answer";
    ASSERT_EQ(events.size(), 3u);
    // Such ids are above the largest int32_t and wrap to negative numbers: 3001000054 becomes
    // -1293967242. The expected values are cast the same way before comparing.
    EXPECT_EQ(events[0].nGroup, int32_t(3001000054u));
    EXPECT_EQ(events[0].nActiveCommand, int32_t(3001000055u));

    // Without a tool the current one is asked for; the test's backbone has none.
    events.clear();
    gCCmdTarget::SetUIData(ZER3AVAzoride::kDataToolSelected, nullptr, 0);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].nActiveCommand, -1);
    // The backbone's log shows that it was asked for the current tool; without an answer the event
    // carries -1 as its command.
    EXPECT_NE(std::find(m_Backbone.m_aLog.begin(), m_Backbone.m_aLog.end(), 0xFF00003Bu), m_Backbone.m_aLog.end());
}

TEST_F(UIDataBusTest, ToolCommandsAndGroups)
{
    // 4899 and 4927 lie just outside the tools that have a command, 4900 to 4926. Within them 4907
    // has none either, and the commands do not follow the tool numbers in order.
    struct SCase {
        int32_t tool;
        int command;
    } cases[] = {{4900, int(3001000054u)}, {4907, -1},           {4909, int(3001000075u)}, {4922, int(3001000074u)},
                 {4924, int(3001000410u)}, {4926, int(3001000078u)}, {4899, -1}, {4927, -1}};
    for (const SCase& c : cases)
        EXPECT_EQ(ZER3AVAzoride::GetActiveCommandIDForGroup(ZER3AVAzoride::kToolGroup, c.tool), c.command) << c.tool;
    // A valid tool is not enough: with another group the answer is -1 too.
    EXPECT_EQ(ZER3AVAzoride::GetActiveCommandIDForGroup(int32_t(3001000155u), 4900), -1);
    EXPECT_EQ(ZER3AVAzoride::GetGroupIDForBackboneEvent(ZER3AVAzoride::kDataToolSelected), ZER3AVAzoride::kToolGroup);
    EXPECT_EQ(ZER3AVAzoride::GetGroupIDForBackboneEvent(int(0xFF00003A)), 0);
}

TEST_F(UIDataBusTest, TheStyleColourIsAnsweredHereAndHeardOpaque)
{
    Make(1);
    uint32_t colour = 0;
    EXPECT_EQ(gCCmdTarget::GetUIData(ZER3AVAzoride::kDataStyleColour, &colour, sizeof colour), kErrNone);
    EXPECT_EQ(colour, 0xFFD3FF4Cu);
    EXPECT_TRUE(m_aLog.empty()) << "a get reaches no object";

    // The top byte is replaced by FF when the colour is set, so 0x12345678 is kept and heard as
    // 0xFF345678.
    colour = 0x12345678u;
    EXPECT_EQ(gCCmdTarget::SetUIData(ZER3AVAzoride::kDataStyleColour, &colour, sizeof colour), kErrNone);
    ASSERT_EQ(L('a').m_aData.size(), 1u);
    // Read after the broadcast has ended, which works because the pointer leads to the colour the
    // manager keeps.
    const void* heard = L('a').m_aData[0].first;
    EXPECT_NE(heard, &colour) << "the objects hear the kept colour, not the sender's";
    EXPECT_EQ(*static_cast<const uint32_t*>(heard), 0xFF345678u);
    EXPECT_EQ(m_pUI->StyleColour().m_nValue, 0xFF345678u);
    uint32_t again = 0;
    gCCmdTarget::GetUIData(ZER3AVAzoride::kDataStyleColour, &again, sizeof again);
    EXPECT_EQ(again, 0xFF345678u);
}

TEST_F(UIDataBusTest, KeptValuesAreGotAndSetAndStillHeard)
{
    struct SCase {
        int id;
        int32_t initial;
    } cases[] = {{int(0xFF00107F), 0}, {int(0xFF001080), 0}, {int(0xFF001125), 0}, {int(0xFF001139), 0},
                 {int(0xFF00113A), 1}};
    Make(1);
    for (const SCase& c : cases) {
        m_aLog.clear();
        // None of the initial values is -5, so the first get has to write its answer for the test
        // to pass.
        int32_t value = -5;
        gCCmdTarget::GetUIData(c.id, &value, sizeof value);
        EXPECT_EQ(value, c.initial) << std::hex << c.id;
        value = 7;
        gCCmdTarget::SetUIData(c.id, &value, sizeof value);
        value = 0;
        gCCmdTarget::GetUIData(c.id, &value, sizeof value);
        EXPECT_EQ(value, 7) << std::hex << c.id;
        // Get, set and get again make three. Here a get is passed on to the objects, unlike a get
        // of the style colour.
        EXPECT_EQ(Heard(c.id).size(), 3u) << "every call goes on to the objects";
    }
}

TEST_F(UIDataBusTest, AdjustmentIdsMakeTheirPaneExist)
{
    FakeFactory factory;
    ZER3AVAzoride::SetPanelFactory(&factory);
    // The data of an adjustment id: the layer first, then the kind that selects the pane for the
    // general id.
    struct SRecord {
        int32_t layer;
        int32_t kind;
    };
    // With the general id the kind chooses the pane: 0 gives 122121, 2 gives 122120, 3 gives
    // 122122 and 8 gives 122124, while 1 and 4 give none. The other ids stand for one pane each or
    // for none, whatever the kind says. Asking instead of setting makes no pane, and neither does
    // the general id without data.
    struct SCase {
        int id;
        int32_t kind; // for the layer adjustment
        int set;
        bool withData;
        int32_t panel; // 0: none is made
    } cases[] = {
        {ZER3AVAzoride::kDataLayerAdjustment, 0, 1, true, 122121},
        {ZER3AVAzoride::kDataLayerAdjustment, 2, 1, true, 122120},
        {ZER3AVAzoride::kDataLayerAdjustment, 3, 1, true, 122122},
        {ZER3AVAzoride::kDataLayerAdjustment, 4, 1, true, 0},
        {ZER3AVAzoride::kDataLayerAdjustment, 8, 1, true, 122124},
        {ZER3AVAzoride::kDataLayerAdjustment, 1, 1, true, 0},
        {ZER3AVAzoride::kDataLayerAdjustment, 0, 0, true, 0},
        {ZER3AVAzoride::kDataLayerAdjustment, 0, 1, false, 0},
        {int(0xFF00111A), 0, 1, true, 122121},
        {int(0xFF00111C), 0, 1, true, 122120},
        {int(0xFF00111D), 0, 1, true, 122122},
        {int(0xFF00111E), 0, 1, true, 0},
        {int(0xFF001121), 0, 1, true, 122124},
        {int(0xFF001121), 0, 0, true, 0},
    };
    Make(1);
    for (const SCase& c : cases) {
        // Each case starts without panes.
        for (int32_t panel = 122120; panel <= 122124; ++panel)
            if (CUIPanel* live = m_pUI->GetPanel(panel, nullptr, 0, nullptr))
                m_pUI->RemovePanel(live);
        m_pUI->DeleteRemovedPanels();
        m_aLog.clear();
        // Counted anew in each round, so that a pane made twice would show up as 2.
        factory.m_nMade = 0;
        const SRecord record{0, c.kind};
        if (c.set)
            gCCmdTarget::SetUIData(c.id, c.withData ? &record : nullptr, sizeof record);
        else
            gCCmdTarget::GetUIData(c.id, c.withData ? &record : nullptr, sizeof record);
        EXPECT_EQ(factory.m_nMade, c.panel ? 1 : 0) << std::hex << c.id << " kind " << c.kind;
        if (c.panel) {
            EXPECT_NE(m_pUI->GetPanel(c.panel, nullptr, 0, nullptr), nullptr) << c.panel;
        }
        EXPECT_EQ(Heard(c.id).size(), 1u) << "the id is still heard";
    }
}

// A backdrop of the test's that logs the ids it sees.
class SeeingBackdrop : public CBackdrop {
public:
    // Shares the listeners' log, so that its lines and theirs appear in one order.
    explicit SeeingBackdrop(std::vector<std::string>* log) : m_pLog(log) {}
    int ProcessData(int id, const void*, int64_t, int) override
    {
        m_pLog->push_back("backdrop " + Hex(id));
        // Chosen because this answer from a listener would end the walk; from the backdrop it must
        // not.
        return kErrHandled;
    }
    std::vector<std::string>* m_pLog;
};

TEST_F(UIDataBusTest, TheMainBackdropSeesEveryIdFirstWhileItLives)
{
    Make(1);
    {
        // Lives in an inner scope and is destroyed without being taken back from the manager,
        // which has to forget it by itself.
        SeeingBackdrop backdrop(&m_aLog);
        m_pUI->SetBackdrop(&backdrop);
        uint32_t colour = 0;
        gCCmdTarget::SetUIData(kIdSome, nullptr, 0);
        gCCmdTarget::GetUIData(ZER3AVAzoride::kDataStyleColour, &colour, sizeof colour);
        // The set reaches the backdrop and then a. The get of the colour reaches the backdrop
        // alone, since the manager answers it without asking the objects.
        EXPECT_EQ(m_aLog, (std::vector<std::string>{"backdrop 1234", "a 1234", "backdrop 1138"}))
            << "its answer stops nothing; ids the manager answers reach it too";
    }
    m_aLog.clear();
    gCCmdTarget::SetUIData(kIdSome, nullptr, 0);
    EXPECT_EQ(m_aLog, (std::vector<std::string>{"a 1234"})) << "a backdrop gone with its window is forgotten";
    EXPECT_EQ(m_pUI->DeletePanels(), kErrNone);
}
