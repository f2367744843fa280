#pragma once
#include "base/gCFRef.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/CPV5Pane.h"
#include <cstdint>

class CTxEdWidget;
class CTxWidget;

// A modal dialog that names a new item of a resource collection: the name
// typed becomes a file of the request's extension in the request's category
// folder of the user's part of the collection. A name that could leave that
// folder or hide the file (a separator, ":", a leading ".", a control
// character) keeps the dialog up and says why; OK with a good name answers
// the target with the file, Cancel answers nothing.
class CPV4AddToCategoryDialog : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 150900;
    static constexpr uint32_t kNameField = 150901, kPromptLabel = 150902;

    CPV4AddToCategoryDialog();
    ~CPV4AddToCategoryDialog() override;

    // Whether a typed name may become a file name as it stands.
    static bool NameIsSafe(const gCString& name);
    // The file the name gives in the request's category: kErrBadParam for
    // an unsafe name or a path that would leave the folder.
    static int FileForName(const CPV4AddToCategorySetup& request, const gCString& name, gCFRef& file);

    CTxEdWidget* NameEdit() const;
    const CTxWidget* PromptLabel() const;

    int ProcessData(uint32_t id, const void* data, int64_t size, int64_t extra, int set) override;
    using CPV5Pane::ProcessData;

protected:
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    int LocalCloseModalPane(int result) override;
    int DoPostHideOperations(int64_t value) override;

private:
    int BuildContent();

    CPV4AddToCategorySetup m_Request;
    gCFRef m_File;
};
