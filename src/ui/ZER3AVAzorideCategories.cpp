// User categories added to the resource collections: the name asked for,
// made safe as a folder name, and handed to the collection of the command.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CommandSupport.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <iterator>

namespace {

constexpr uint32_t kCmdShowStringPrompt = 3001000419u;
constexpr uint32_t kStrCategoryPrompt = 3000000377u, kStrUntitled = 3000000534u, kStrCategoryNotAdded = 3000000233u;

// The commands that add a category, each to its own collection.
constexpr uint32_t kCategoryCommands[] = {3001000097u, 3001000098u, 3001000165u, 3001000189u,
                                          3001000228u, 3001000231u, 3001000235u, 3001000236u,
                                          3001000325u, 3001000327u, 3001000374u};

} // namespace

bool ZER3AVAzoride::IsCategoryCommand(uint32_t command)
{
    return std::find(std::begin(kCategoryCommands), std::end(kCategoryCommands), command) != std::end(kCategoryCommands);
}

gCString ZER3AVAzoride::CategoryName(const gCString& name)
{
    // The category becomes a folder: nothing that separates or hides one.
    gCString safe = name;
    for (const char16_t* separator : {u"/", u"\\", u".", u":"})
        (void)safe.Replace(TextOf(separator), TextOf(u"-"));
    return safe;
}

int ZER3AVAzoride::AddUserResourceCategory(uint32_t command, int confirmed, const gCString& name)
{
    if (!confirmed) {
        CPV3StringPromptSetup setup(int32_t(kStrCategoryPrompt), gCPoint{-1, -1}, AppString(kStrUntitled),
                                    CPV3StringPromptSetup::kText, gCString(), 0, 0);
        setup.m_aCustomData.push_back({int32_t(kKeyQuestion), int64_t(command), gCString()});
        (void)ExecuteCommand(kCmdShowStringPrompt, commands::AddressOf(setup), this, ECommandOrigin::kUser);
        return kErrNone;
    }
    const gCString safe = CategoryName(name);
    SCategoryRequest request{command, &safe, kErrHandled};
    (void)SetUIData(kDataAddCategory, &request, int64_t(sizeof request));
    // kErrHandled: no collection took it.
    if (request.nResult != kErrNone && request.nResult != kErrHandled)
        ShowAppError(request.nResult, kStrCategoryNotAdded);
    return kErrNone;
}

bool ZER3AVAzoride::RunCategoryCommand(const SCommand& command, int& result)
{
    if (!IsCategoryCommand(command.nID))
        return false;
    result = AddUserResourceCategory(command.nID, 0, gCString());
    return true;
}
