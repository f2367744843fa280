// What the manager makes of the answers to its questions: the layer
// prompts, the symmetry prompts, the painting size, the rasterize question
// and the account page that opens through xdg-open.
#include "DialogTestKit.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "framework/SDocResize.h"
#include "platform/PlatformFileOps.h"
#include "ui/CPV3UIBaseObject.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CStringPrompt.h"
#include <cstring>

namespace {

// The backbone keeps what the answers set: layer properties and resizes.
class AnswerBackbone : public DocumentsBackbone {
public:
    // Records the sets and the resizes, answers the active layer query, then passes the message on
    // to DocumentsBackbone whether or not it was recorded, so its return value and what ValuesOf
    // finds still come from the base.
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // One record serves both messages: an opacity of -1 marks a name set and an empty name
        // marks an opacity set. The name is copied out as UTF-8 at once, so the record does not
        // depend on the sender's pointer.
        if (set && (id == int(kLayerMsgOpacity) || id == int(kLayerMsgName)) && data) {
            const auto* prop = static_cast<const SLayerProp*>(data);
            m_aLayerSets.push_back({prop->m_nLayerIndex, id == int(kLayerMsgOpacity) ? prop->m_rValue : -1.0f,
                                    id == int(kLayerMsgName) ? static_cast<gCString*>(prop->m_pValue)->Utf8() : ""});
        }
        if (set && id == int(0xFF001083) && data)
            m_aResizes.push_back(*static_cast<const SDocResize*>(data));
        // A query is answered by writing through the caller's pointer. This fixed 4 is the layer
        // the tests expect when a prompt carries no layer of its own.
        if (!set && id == int(kLayerMsgActive) && data)
            *static_cast<int32_t*>(const_cast<void*>(data)) = 4;
        return DocumentsBackbone::ProcessData(id, data, size, set);
    }
    struct SLayerSet {
        int32_t nLayer;
        float rOpacity;
        std::string sName;
    };
    std::vector<SLayerSet> m_aLayerSets;
    std::vector<SDocResize> m_aResizes;
};

// The manager with the commands it runs written down.
class CommandLog : public ZER3AVAzoride {
public:
    using ZER3AVAzoride::ZER3AVAzoride;
    // Logs before running, so a command started from inside another comes after it in the list. A
    // nonzero argument must be the address of at least four readable bytes; zero is logged as 0. A
    // float argument is kept as its raw bits.
    int ExecuteCommand(uint32_t command, int64_t argument, gCCmdTarget* target, ECommandOrigin origin) override
    {
        m_aRun.push_back({command, argument ? *reinterpret_cast<const int32_t*>(intptr_t(argument)) : 0});
        return ZER3AVAzoride::ExecuteCommand(command, argument, target, origin);
    }
    using ZER3AVAzoride::ExecuteCommand;
    std::vector<std::pair<uint32_t, int32_t>> m_aRun; // the command and the int32 its argument points to
};

// RecordSpawn is a free function with no object to write to, so its record lives here and SetUp
// empties it for each test.
std::vector<std::vector<std::string>> g_aSpawned;

// Takes the place of the real spawn: the argument list is kept and no process is started.
int RecordSpawn(const std::vector<std::string>& argv)
{
    g_aSpawned.push_back(argv);
    return 0;
}

class DialogAnswersTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // Manager() casts m_pUI to CommandLog without a check, so this replacement has to happen
        // before a test calls it.
        UseManager<CommandLog>();
        gCCmdTarget::SetBackboneModule(&m_Answers);
        // One open document of 800 by 600. The painting size test types these same numbers to get
        // the "same size" case, so the two must change together.
        m_Answers.m_aDocs = {{1, 0}};
        m_Answers.m_aDocs[0].pInfo->m_nWidth = 800;
        m_Answers.m_aDocs[0].pInfo->m_nHeight = 600;
        g_aSpawned.clear();
        m_pPrevious = platform::SetSpawnHook(&RecordSpawn);
    }
    void TearDown() override
    {
        platform::SetSpawnHook(m_pPrevious);
        DialogFixture::TearDown();
    }
    CommandLog& Manager() { return static_cast<CommandLog&>(*m_pUI); }
    // A one-line prompt asked for the question (and the layer, when not -1), answered with the text.
    void Answer(uint32_t question, int64_t layer, const char* text)
    {
        // The prompt learns its question and layer from custom data entries, which the manager
        // uses to tell what an answer is for. The setup is a local passed by address, so it must
        // outlive the ShowPanel call.
        CPV3StringPromptSetup setup(-1, gCPoint{-1, -1}, gCString(), CPV3StringPromptSetup::kText, S(u"?"), 0, 0);
        setup.m_aCustomData.push_back({int32_t(ZER3AVAzoride::kKeyQuestion), int64_t(question), gCString()});
        // With -1 the layer entry is left out altogether, and the manager has to ask the backbone
        // for the active layer.
        if (layer != -1)
            setup.m_aCustomData.push_back({int32_t(ZER3AVAzoride::kKeyLayer), layer, gCString()});
        m_pUI->DeleteRemovedPanels();
        m_pUI->ShowPanel(CStringPrompt::kPanelID, int64_t(intptr_t(&setup)), m_pUI.get(), 0, 1, nullptr);
        // A failed assertion returns from Answer, not from the calling test, which goes on to its
        // own checks.
        ASSERT_NE(Pane<CStringPrompt>(CStringPrompt::kPanelID), nullptr);
        // Each byte is typed as one character, and the cast through uint8_t stops a high byte from
        // being sign-extended. Texts should be plain ASCII, as a multi-byte character would arrive
        // as several keys.
        for (const char* c = text; *c; ++c)
            Type(uint32_t(uint8_t(*c)));
        Type(13);
    }

    AnswerBackbone m_Answers;
    platform::SpawnHook m_pPrevious = nullptr;
};

// Opacity is typed in percent and set as a fraction held to 0 to 1: "150" gives 1.0, "-5" gives
// 0.0 and "42" gives 0.42. Cases with layer -1 must land on layer 4, the backbone's active layer.
TEST_F(DialogAnswersTest, LayerPromptsSetTheLayerTheyAskedAbout)
{
    struct SCase {
        uint32_t nQuestion;
        int64_t nLayer;
        const char* pText;
        int32_t nSetLayer;
        float rOpacity;
        const char* pName;
    } cases[] = {
        {ZER3AVAzoride::kCmdSetLayerOpacity, 2, "150", 2, 1.0f, ""},
        {ZER3AVAzoride::kCmdSetLayerOpacity, 2, "-5", 2, 0.0f, ""},
        {ZER3AVAzoride::kCmdSetLayerOpacity, -1, "42", 4, 0.42f, ""},
        {ZER3AVAzoride::kCmdSetLayerName, 3, "Sky", 3, -1.0f, "Sky"},
        {ZER3AVAzoride::kCmdSetLayerName, -1, "Trees", 4, -1.0f, "Trees"},
    };
    for (const SCase& c : cases) {
        m_Answers.m_aLayerSets.clear();
        Answer(c.nQuestion, c.nLayer, c.pText);
        ASSERT_EQ(m_Answers.m_aLayerSets.size(), 1u) << c.pText;
        EXPECT_EQ(m_Answers.m_aLayerSets[0].nLayer, c.nSetLayer) << c.pText;
        EXPECT_FLOAT_EQ(m_Answers.m_aLayerSets[0].rOpacity, c.rOpacity) << c.pText;
        EXPECT_EQ(m_Answers.m_aLayerSets[0].sName, c.pName) << c.pText;
    }
}

// The number of axes is held to 2 to 24, so "1" runs the command with 2, "99" with 24, and "7"
// passes unchanged.
TEST_F(DialogAnswersTest, SymmetryPromptsRunTheirCommandsWithClampedValues)
{
    struct SCase {
        uint32_t nQuestion;
        const char* pText;
        uint32_t nCommand;
        int32_t nValue;
    } cases[] = {
        {ZER3AVAzoride::kCmdSymmetryAxes, "1", 3001000472u, 2},
        {ZER3AVAzoride::kCmdSymmetryAxes, "99", 3001000472u, 24},
        {ZER3AVAzoride::kCmdSymmetryAxes, "7", 3001000472u, 7},
    };
    for (const SCase& c : cases) {
        Manager().m_aRun.clear();
        Answer(c.nQuestion, -1, c.pText);
        // The whole log is compared, so an extra command run by the answer would fail the case
        // too.
        EXPECT_EQ(Manager().m_aRun, (std::vector<std::pair<uint32_t, int32_t>>{{c.nCommand, c.nValue}})) << c.pText;
    }
    Manager().m_aRun.clear();
    Answer(ZER3AVAzoride::kCmdSymmetryAngle, -1, "720");
    ASSERT_EQ(Manager().m_aRun.size(), 1u);
    EXPECT_EQ(Manager().m_aRun[0].first, 3001000471u);
    float angle = 0;
    // The angle command's argument points to a float, but the log holds its bits as an int32.
    // Copying the bytes restores it, where a plain conversion of 1.0f's bits would give
    // 1065353216.
    std::memcpy(&angle, &Manager().m_aRun[0].second, sizeof angle);
    EXPECT_FLOAT_EQ(angle, 1.0f);
}

// The owner of a collection as the category requests reach it.
class CategoryCollection : public CPV3UIBaseObject {
public:
    // The return value tells whether this collection took the request, and nResult, written into
    // the sender's own struct, tells how the adding went. A request for another command is left
    // untouched with kErrNone.
    int ProcessData(int id, const void* data, int64_t, int) override
    {
        if (id != ZER3AVAzoride::kDataAddCategory)
            return kErrNone;
        auto* request = static_cast<ZER3AVAzoride::SCategoryRequest*>(const_cast<void*>(data));
        if (request->nCommand != m_nCommand)
            return kErrNone;
        m_aAdded.push_back(request->pName->Utf8());
        request->nResult = m_nAnswer;
        return kErrHandled;
    }
    using CPV3UIBaseObject::ProcessData;
    uint32_t m_nCommand = 3001000097u;
    int m_nAnswer = kErrNone;
    std::vector<std::string> m_aAdded;
};

// Slash, backslash, colon and dot each become a dash, one for one, so "../up" turns into "---up"
// and no longer names a parent folder.
TEST_F(DialogAnswersTest, CategoryNamesBecomeSafeFolderNamesOfTheCommandsCollection)
{
    // The test never hands this object to the manager; constructing it is enough for the requests
    // to reach it.
    CategoryCollection canvases;
    AddStrings({{3000000233u, u"No category"}});
    struct SCase {
        const char* pTyped;
        const char* pAdded;
    } cases[] = {{"a/b.c", "a-b-c"}, {"x\\y:z", "x-y-z"}, {"../up", "---up"}, {"Sky", "Sky"}};
    for (const SCase& c : cases) {
        canvases.m_aAdded.clear();
        // Add Canvas Preset Category asks for the name; the answer adds it.
        m_pUI->DeleteRemovedPanels();
        ASSERT_EQ(m_pUI->ExecuteCommand(3001000097u, 0), kErrNone);
        auto* prompt = Pane<CStringPrompt>(CStringPrompt::kPanelID);
        ASSERT_NE(prompt, nullptr);
        ASSERT_TRUE(prompt->Visible());
        for (const char* k = c.pTyped; *k; ++k)
            Type(uint32_t(uint8_t(*k)));
        Type(13);
        EXPECT_EQ(canvases.m_aAdded, std::vector<std::string>{c.pAdded}) << c.pTyped;
    }
    // A collection that refuses is reported; a command without a collection does nothing.
    canvases.m_nAnswer = kErrFileOpen;
    ASSERT_EQ(m_pUI->AddUserResourceCategory(3001000097u, 1, S(u"Dup")), kErrNone);
    ASSERT_EQ(m_pUI->AddUserResourceCategory(3001000189u, 1, S(u"Greens")), kErrNone);
    // Both calls return kErrNone, so the refusal shows only in the application's error list. One
    // entry means the second command, which does not match m_nCommand, reported nothing.
    ASSERT_EQ(m_pApp->m_aErrors.size(), 1u);
    EXPECT_EQ(m_pApp->m_aErrors[0], (std::pair<int, std::string>{kErrFileOpen, "No category"}));
}

TEST_F(DialogAnswersTest, APromptWithoutItsQuestionIsIgnored)
{
    // The question entry is present but holds 0, while the layer and the text would make a valid
    // opacity answer. Nothing may be set or run on the strength of those alone.
    Answer(0, 2, "50");
    EXPECT_TRUE(m_Answers.m_aLayerSets.empty());
    EXPECT_TRUE(Manager().m_aRun.empty());
}

TEST_F(DialogAnswersTest, APaintingSizeIsClampedAndTheSameSizeChangesOnlyTheResolution)
{
    ProbePane& pane = Make(0);
    pane.AddCustomData(int32_t(ZER3AVAzoride::kKeyQuestion), 3001000119);
    // Each side is clamped by itself to 50 to 32000 without keeping the proportions: 40 becomes 50
    // and 70000 becomes 32000.
    ZER3AVAzoride::SPointAnswer answer{gCPoint{40, 70000}, 150.0f, 1};
    m_pUI->HandlePointInput(&pane, answer);
    ASSERT_EQ(m_Answers.m_aResizes.size(), 1u);
    const SDocResize& resize = m_Answers.m_aResizes[0];
    EXPECT_EQ(resize.m_nWidth, 50);
    EXPECT_EQ(resize.m_nHeight, 32000);
    EXPECT_EQ(answer.m_ptPoint.x, 50) << "the point handed in is clamped too";
    EXPECT_EQ(answer.m_ptPoint.y, 32000);
    EXPECT_FLOAT_EQ(resize.m_rResolution, 150.0f);
    EXPECT_EQ(resize.m_nUnit, 1);
    EXPECT_EQ(resize.m_fScale, 1);
    EXPECT_EQ(resize.m_nResampling, 1);
    ZER3AVAzoride::SPointAnswer same{gCPoint{800, 600}, 300.0f, 0};
    m_pUI->HandlePointInput(&pane, same);
    // Still the one resize from the first answer. The log is not cleared between the two, so the
    // single 0xFF001084 below also shows that the first answer did not send it separately.
    EXPECT_EQ(m_Answers.m_aResizes.size(), 1u);
    EXPECT_EQ(m_Answers.ValuesOf(0xFF001084u).size(), 1u);
    EXPECT_TRUE(m_Answers.ValuesOf(0xFF001085u).empty()) << "the units did not change";
}

// A key of 0 means the button is clicked instead. Enter answers 1 like the first button, while
// Escape sends no answer at all, which differs from the third button's answer of 0.
TEST_F(DialogAnswersTest, TheRasterizeQuestionAnswersTheLayerManager)
{
    struct SCase {
        uint32_t nKey;
        int32_t nButton;
        std::vector<int64_t> answers;
    } cases[] = {
        {0, CPV3YesNoDialog::kButton1, {1}},
        {0, CPV3YesNoDialog::kButton2, {2}},
        {0, CPV3YesNoDialog::kButton3, {0}},
        {13, 0, {1}},
        {27, 0, {}},
    };
    for (const SCase& c : cases) {
        m_pUI->DeleteRemovedPanels();
        // The log and the values are emptied for each case, or ValuesOf would also return the
        // answers of earlier ones.
        m_Answers.m_aLog.clear();
        m_Answers.m_aValues.clear();
        gCCmdTarget::GetUIData(ZER3AVAzoride::kDataAskRasterize, nullptr, 0);
        auto* dialog = Pane<CPV3YesNoDialog>(CPV3YesNoDialog::kPanelID);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(TitleOf(dialog), "Rasterize Layers");
        // The string table holds "Rasterize them?@Really?"; the @ is shown as a line break.
        EXPECT_EQ(dialog->MessageLabel()->String().Utf8(), "Rasterize them?\nReally?");
        if (c.nKey)
            Type(c.nKey);
        else
            Click(dialog, c.nButton);
        EXPECT_EQ(m_Answers.ValuesOf(uint32_t(ZER3AVAzoride::kDataRasterizeAnswer)), c.answers);
    }
}

TEST_F(DialogAnswersTest, TheAccountPageOpensThroughXdgOpenAsOneArgument)
{
    // The address holds & and $(...), which a shell would act on. It must arrive unchanged as one
    // element of the argument list.
    const char16_t* page = u"https://example.org/help?a=1&b=$(reboot)";
    m_pApp->StringTable().AddEntry(3000000935u, S(page), S(u"AccountPage"));
    // The second button is clicked first, then the first button, so the single spawn recorded
    // afterwards belongs to the latter.
    for (int answer : {0, 1}) {
        CPV3YesNoDialogSetup setup(int32_t(ZER3AVAzoride::kDialogAccountLink), gCPoint{-1, -1}, S(u"Open?"),
                                   gCString(), -1, -1, -1, 0);
        m_pUI->DeleteRemovedPanels();
        m_pUI->ShowPanel(CPV3YesNoDialog::kPanelID, int64_t(intptr_t(&setup)), m_pUI.get(), 0, 1, nullptr);
        Click(Pane<CPV3YesNoDialog>(CPV3YesNoDialog::kPanelID),
              answer ? CPV3YesNoDialog::kButton1 : CPV3YesNoDialog::kButton2);
    }
    ASSERT_EQ(g_aSpawned.size(), 1u) << "only the first button opens it";
    EXPECT_EQ(g_aSpawned[0], (std::vector<std::string>{"xdg-open", "https://example.org/help?a=1&b=$(reboot)"}));
}

} // namespace
