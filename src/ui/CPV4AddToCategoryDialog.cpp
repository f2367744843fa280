#include "ui/CPV4AddToCategoryDialog.h"
#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFolderRef.h"
#include "base/gPathString.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "ui/CPV3TextEdit.h"
#include "ui/DialogSupport.h"
#include "ui/WidgetPlacing.h"
#include <memory>

namespace {

// The layout, in interface units.
constexpr float kMargin = 12, kWidth = 320, kRowHeight = 26, kPromptHeight = 40, kTextSize = 13;

bool UnsafeUnit(uint16_t unit) { return unit < 0x20 || unit == 0x7F || unit == '/' || unit == '\\' || unit == ':'; }

} // namespace

CPV4AddToCategoryDialog::CPV4AddToCategoryDialog()
{
    m_nPanelID = kPanelID;
    m_fDestroyOnHide = 1;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fCloseButton = 0;
    m_fHasTitlebar = 0;
}

CPV4AddToCategoryDialog::~CPV4AddToCategoryDialog() { dialogs::LeaveHub(this); }

bool CPV4AddToCategoryDialog::NameIsSafe(const gCString& name)
{
    const uint16_t* units = name.Units();
    if (name.IsEmpty() || units[0] == '.')
        return false;
    for (int64_t i = 0; i < name.Length(); ++i)
        if (UnsafeUnit(units[i]))
            return false;
    return true;
}

int CPV4AddToCategoryDialog::FileForName(const CPV4AddToCategorySetup& request, const gCString& name, gCFRef& file)
{
    const gCString fileName = name + request.m_csExtension;
    if (!NameIsSafe(name) || !NameIsSafe(fileName))
        return kErrBadParam;
    const gCString category = request.m_csCategory.IsEmpty() ? TextOf(u"Custom") : request.m_csCategory;
    if (!NameIsSafe(category))
        return kErrBadParam;
    gCFolderRef root;
    if (const int rc = CPV3FileLocationManager::GetUserFolderForID(request.m_nLocationID, &root, 1))
        return rc;
    gCFolderRef folder;
    root.GetChildFolder(category, folder);
    if (folder.Create() != kErrNone)
        return kErrCreateObject;
    const gCString path = AddComponentToPath(fileName, folder.Reference());
    gCString rest;
    if (gTextBelowRoot(path, folder.Reference(), rest) != kErrNone || !(rest == fileName))
        return kErrBadParam;
    file = gCFRef(path);
    return kErrNone;
}

CTxEdWidget* CPV4AddToCategoryDialog::NameEdit() const
{
    auto* field = dynamic_cast<CPV3TextEdit*>(GetControl(int32_t(kNameField)));
    return field ? field->TextEdit() : nullptr;
}

const CTxWidget* CPV4AddToCategoryDialog::PromptLabel() const
{
    return Content() ? dynamic_cast<const CTxWidget*>(Content()->FindByID(kPromptLabel)) : nullptr;
}

int CPV4AddToCategoryDialog::ProcessData(uint32_t id, const void* data, int64_t, int64_t, int)
{
    dialogs::ForgetTarget(id, data, m_pTarget);
    return kErrNone;
}

int CPV4AddToCategoryDialog::PrepareForShow(int, int, int64_t value)
{
    const auto* request = reinterpret_cast<const CPV4AddToCategorySetup*>(intptr_t(value));
    if (!request)
        return kErrBadParam;
    if (m_fShowing)
        return kErrHandled;
    m_Request = *request;
    if (const int rc = BuildContent())
        return rc;
    dialogs::JoinHub(this);
    return kErrNone;
}

int CPV4AddToCategoryDialog::BuildContent()
{
    if (!Content())
        return kErrCreateObject;
    if (GetControl(int32_t(kNameField)))
        return kErrNone;
    PlaceTextLabel(Content(), kPromptLabel, m_Request.m_csPrompt, kMargin, kMargin, kWidth, kPromptHeight, kTextSize,
                   1);
    CWidget* field = PlaceTextField(Content(), kNameField, kMargin, kMargin + kPromptHeight, kWidth, kRowHeight,
                                    kTextSize);
    auto edit = std::make_unique<CPV3TextEdit>();
    // Return in the field reaches the dialog, which takes it for OK.
    edit->m_fSendKeys = 1;
    if (!field || edit->SetupRoot(field, this, 0, int32_t(kNameField)) != kErrNone || !Adopt(std::move(edit)))
        return kErrCreateObject;
    return SetContentSize(int(kWidth + 2 * kMargin), int(kPromptHeight + kRowHeight + 2 * kMargin), 0, 0);
}

int CPV4AddToCategoryDialog::DoPostShowOperations()
{
    if (CTxEdWidget* edit = NameEdit())
        edit->SetFocus(0);
    return kErrNone;
}

// OK with a name that cannot be a file keeps the dialog up and says why.
int CPV4AddToCategoryDialog::LocalCloseModalPane(int result)
{
    if (result != kResultOK)
        return kErrNone;
    const CTxEdWidget* edit = NameEdit();
    if (edit && FileForName(m_Request, edit->String(), m_File) == kErrNone)
        return kErrNone;
    if (auto* label = Content() ? dynamic_cast<CTxWidget*>(Content()->FindByID(kPromptLabel)) : nullptr)
        label->SetText(TextOf(u"A name may not start with \".\" nor hold \"/\", \"\\\", \":\" or control characters."),
                       0, 1);
    return kErrHandled;
}

int CPV4AddToCategoryDialog::DoPostHideOperations(int64_t value)
{
    dialogs::LeaveHub(this);
    if (value != kResultOK || !m_pTarget || !m_File.IsValid())
        return kErrNone;
    return m_pTarget->ProcessData(CPV4AddToCategorySetup::kDataAnswer, &m_Request, int64_t(intptr_t(&m_File)), 1);
}
