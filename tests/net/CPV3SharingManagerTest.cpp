// The sharing modules: the registry, the authorise-then-post protocol and
// the bag of named values.
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "net/CPV3SharingManager.h"
#include "net/CPV3SharingModule.h"
#include "support/TestStrings.h"
#include <gtest/gtest.h>

namespace {

// A module whose hooks answer as told and count the posts.
class TestModule : public CPV3SharingModule {
public:
    // The type belongs to the base class, so it is assigned in the body and cannot stand in the
    // initialiser list.
    explicit TestModule(int32_t type, int authorised = 1) : m_nAuthorised(authorised) { m_nType = type; }
    int IsAuthorised() override { return m_nAuthorised; }
    int LocalAuthorise() override { return m_nAuthoriseAnswer; }
    // A value no other call here returns, so the test can tell that DeauthoriseModule hands back
    // the module's own answer.
    int ClearAuthorisation() override { return 77; }
    int LocalPostData() override
    {
        ++m_nPosts;
        // Looks at the pending data during the post, which shows that the module still holds it
        // while the hook runs. The -1 keeps "no data" apart from an empty bag, which would count
        // 0.
        m_nLastCount = PendingData() ? int(PendingData()->Count()) : -1;
        return m_nPostAnswer;
    }
    int WriteLocalPersistencyData(gCStream* stream) override { return stream->WriteBlock("state", 5); }

    int m_nAuthorised;
    int m_nAuthoriseAnswer = 0;
    int m_nPostAnswer = 0;
    int m_nPosts = 0;
    int m_nLastCount = 0;
};

// The caller gets the object as a bare pointer and must pass it on or delete it. Values(2) holds
// v0 = 0 and v1 = 1.
CPV3SharingModuleData* Values(int count)
{
    auto* data = new CPV3SharingModuleData;
    for (int i = 0; i < count; ++i)
        data->AddIntObject(Text("v" + std::to_string(i)), i);
    return data;
}

TEST(SharingManager, FirstModuleOfATypeWins)
{
    CPV3SharingManager manager;
    // The modules are made with new and not deleted by the test, because registering hands them
    // over to the manager.
    auto* first = new TestModule(5);
    auto* second = new TestModule(5);
    ASSERT_EQ(manager.RegisterModule(first), 0);
    // A second module of the same type is registered without an error, but a lookup by type finds
    // the first, so posts by type never reach this one.
    ASSERT_EQ(manager.RegisterModule(second), 0);
    EXPECT_EQ(manager.RegisterModule(nullptr), kErrBadParam);
    for (CPV3SharingModule* module : {first, second})
        ASSERT_EQ(module->SetupModule(&manager), 0);
    EXPECT_EQ(manager.ModuleByType(5), first);
    EXPECT_EQ(manager.ModuleByType(6), nullptr);
    EXPECT_EQ(manager.IsValidModule(5), 1);
    EXPECT_EQ(manager.SharingModuleSelected(6), kErrBadParam);
    EXPECT_EQ(manager.DeauthoriseModule(5), 77);
    EXPECT_EQ(manager.DeauthoriseModule(6), kErrBadParam);
    EXPECT_EQ(first->SetupModule(nullptr), kErrBadParam);
    EXPECT_EQ(manager.SetupManager(), kErrCreateObject);
    EXPECT_EQ(manager.CreateModule(5), nullptr);

    // A refused post leaves the data with the caller, so the unique_ptr keeps it through the
    // refusals and lets go only in the call that is accepted.
    std::unique_ptr<CPV3SharingModuleData> kept(Values(1));
    EXPECT_EQ(manager.PostDataViaModule(6, kept.get()), kErrBadParam);
    EXPECT_EQ(manager.PostDataViaModule(5, nullptr), kErrBadParam);
    EXPECT_EQ(manager.PostDataViaModule(5, kept.release()), 0);
    EXPECT_EQ(first->m_nPosts, 1);
    EXPECT_EQ(second->m_nPosts, 0);
}

TEST(SharingManager, DataWaitsForAuthorisationThenIsPostedOnce)
{
    CPV3SharingManager manager;
    auto* module = new TestModule(1, 0);
    manager.RegisterModule(module);
    module->SetupModule(&manager);

    CPV3SharingModuleData* data = Values(2);
    // The result is 0 although nothing is posted yet: the module is not authorised, its hook
    // answers 0 for "still waiting", and the data is kept for later.
    EXPECT_EQ(module->PostData(data), 0);
    EXPECT_EQ(module->PendingData(), data);
    EXPECT_TRUE(manager.IsAwaitingAuthorisation(module));
    // Posting the pending data again keeps it; a second wait is listed once.
    EXPECT_EQ(module->PostData(data), 0);
    EXPECT_EQ(module->PendingData(), data);
    EXPECT_EQ(manager.AwaitingCount(), 1u);

    module->m_nAuthorised = 1;
    // Null means "post what is pending". The same call fails a few lines down, because the
    // successful post has emptied the pending data.
    EXPECT_EQ(module->PostData(nullptr), 0);
    EXPECT_EQ(module->m_nPosts, 1);
    EXPECT_EQ(module->m_nLastCount, 2);
    EXPECT_EQ(module->PendingData(), nullptr);
    EXPECT_FALSE(manager.IsAwaitingAuthorisation(module));
    EXPECT_EQ(module->PostData(nullptr), kErrBadParam);

    // The answers of a local authorisation: done is success, others fail.
    module->m_nAuthorised = 0;
    // The order of the answers counts: the first leaves the module on the waiting list, so the
    // second also proves that a finished authorisation takes it off. The 16 stands for an error
    // and is passed through unchanged.
    const std::pair<int, int> answers[] = {{0, 0}, {CPV3SharingModule::kAuthorisationDone, 0}, {16, 16}};
    for (const auto& [answer, result] : answers) {
        module->m_nAuthoriseAnswer = answer;
        EXPECT_EQ(module->Authorise(), result) << answer;
        EXPECT_EQ(manager.IsAwaitingAuthorisation(module), answer == 0) << answer;
    }
}

TEST(SharingManager, AwaitingListDropsEmptyEntriesAndLastResultIsKept)
{
    CPV3SharingManager manager;
    // These modules live on the stack, so the waiting list may only refer to them and must not
    // delete them.
    TestModule a(1), b(2);
    manager.RegisterModuleAwaitingAuthorisation(&a);
    // Of the four calls only two leave an entry: null is not listed, and the second call for a
    // finds it there already.
    manager.RegisterModuleAwaitingAuthorisation(nullptr);
    manager.RegisterModuleAwaitingAuthorisation(&b);
    manager.RegisterModuleAwaitingAuthorisation(&a);
    EXPECT_EQ(manager.AwaitingCount(), 2u);
    manager.RemoveModuleAwaitingAuthorisation(&a);
    EXPECT_EQ(manager.AwaitingCount(), 1u);
    EXPECT_TRUE(manager.IsAwaitingAuthorisation(&b));

    manager.ReportPostDataResults(&a, Text(""), Text("ignored"));
    manager.ReportPostDataResults(nullptr, Text("ok"), Text("ignored"));
    // The text kept is the third argument of the report, not the second.
    manager.ReportPostDataResults(&a, Text("ok"), Text("posted"));
    EXPECT_EQ(manager.LastPostResult().Utf8(), "posted");

    gCMemFile stream;
    EXPECT_EQ(a.WritePersistencyData(&stream), 0);
    // The module writes five bytes without a closing null, so the string is built from the
    // stream's length.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.Data()), size_t(stream.Length())), "state");
}

TEST(SharingModuleData, NamesAreUniqueWithoutRegardToCase)
{
    CPV3SharingModuleData data;
    EXPECT_EQ(data.AddStringObject(Text("Title"), Text("Sunset")), 0);
    // "TITLE" meets "Title" and is turned away with kErrHandled; the first value stays a string,
    // as the checks below confirm.
    EXPECT_EQ(data.AddRealObject(Text("TITLE"), 2.5f), kErrHandled);
    EXPECT_EQ(data.AddIntObject(Text("width"), 640), 0);
    EXPECT_EQ(data.AddDataObject(nullptr, 1), kErrBadParam);
    // With 0 as second argument the name is not checked, so "Width" goes in beside "width" and the
    // count is 3: Title, width and Width. A lookup then finds the earlier one, 640.
    EXPECT_EQ(data.AddDataObject(new CPV3SharingModuleDataObjectInt(Text("Width"), 1), 0), 0);
    EXPECT_EQ(data.Count(), 3u);
    // Data() gives the base type, so the cast is right only if the object is of that kind; Kind()
    // is what tells.
    auto* title = static_cast<CPV3SharingModuleDataObjectString*>(data.Data(Text("title")));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Kind(), CPV3SharingModuleDataObject::kString);
    EXPECT_EQ(title->m_sValue.Utf8(), "Sunset");
    EXPECT_EQ(static_cast<CPV3SharingModuleDataObjectInt*>(data.Data(Text("WIDTH")))->m_nValue, 640);
    EXPECT_EQ(data.Data(Text("height")), nullptr);
}

} // namespace
