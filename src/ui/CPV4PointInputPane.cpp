/*
 * Runs one question from show to answer: the setup's address comes in as the show value, its title
 * and keyed items are taken over, and a fresh size entry is built in the content. While the dialog
 * is up, keys and focus changes are passed between the fields and that entry, which holds the
 * value. On hiding, the pane leaves its hub and, if the result is OK, applies what was typed and
 * sends the two numbers to the target. Methods that read the entry cope with its absence, since it
 * exists only after a successful build.
 */
#include "ui/CPV4PointInputPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV4PointInputSetup.h"
#include "ui/DialogSupport.h"
#include "ui/WidgetPlacing.h"

namespace {

// The layout, in interface units.
constexpr float kMargin = 12, kEntryWidth = 300;
constexpr uint32_t kKeyEscape = 27;

} // namespace

CPV4PointInputPane::CPV4PointInputPane()
{
    m_nPanelID = kPanelID;
    m_fDestroyOnHide = 1;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fCloseButton = 0;
}

CPV4PointInputPane::~CPV4PointInputPane()
{
    // This also covers a pane that is destroyed without having gone through DoPostHideOperations.
    dialogs::LeaveHub(this);
}

float CPV4PointInputPane::DPI() const { return m_pEntry ? m_pEntry->Resolution() : -1.0f; }

gCPoint CPV4PointInputPane::Point() const
{
    return m_pEntry ? gCPoint{m_pEntry->Width(), m_pEntry->Height()} : gCPoint{0, 0};
}

int32_t CPV4PointInputPane::SizeUnits() const { return m_pEntry ? m_pEntry->Units() : -1; }

CTxEdWidget* CPV4PointInputPane::FieldEdit(uint32_t id) const
{
    return m_pEntry ? m_pEntry->EditWidget(m_pEntry->ShownField(id)) : nullptr;
}

int CPV4PointInputPane::ProcessData(uint32_t id, const void* data, int64_t, int64_t, int)
{
    dialogs::ForgetTarget(id, data, m_pTarget);
    return kErrNone;
}

int CPV4PointInputPane::PrepareForShow(int, int, int64_t value)
{
    // Both refusals come before any member is changed, so a rejected call leaves the title, the
    // items and the entry as they were.
    const auto* setup = reinterpret_cast<const CPV4PointInputSetup*>(intptr_t(value));
    if (!setup)
        return kErrBadParam;
    if (m_fShowing)
        return kErrHandled;
    m_aCustomData = setup->m_aCustomData;
    // An ID of -1 selects the setup's own text, and an empty text leaves the title alone. A
    // looked-up string that begins with "%" is not used as a title either.
    if (setup->m_nTitleID == -1) {
        if (!setup->m_csTitle.IsEmpty())
            SetTitle(setup->m_csTitle, 0);
    } else if (const gCString title = AppString(uint32_t(setup->m_nTitleID)); !title.Utf8().starts_with("%")) {
        SetTitle(title, 0);
    }
    // The conditional yields a temporary even when a measure setup is given, so the reference
    // passed to BuildEntry is good only until that call returns.
    if (const int rc = BuildEntry(setup->m_pMeasureSetup ? *setup->m_pMeasureSetup : CPV4XYMeasureSetup{}))
        return rc;
    // Joining comes last, so a show that failed to build its entry has not joined the hub.
    dialogs::JoinHub(this);
    return kErrNone;
}

// The entry of an earlier show goes; a new one is built from the setup.
int CPV4PointInputPane::BuildEntry(const CPV4XYMeasureSetup& setup)
{
    // The entry object goes before the widgets it was set up on are removed from the content.
    m_pEntry.reset();
    if (CWidget* old = Content() ? Content()->FindByID(kEntryID) : nullptr)
        Content()->RemoveChild(old, 0);
    // The box starts with height 0, and its height is read back after the entry has been set up in
    // it. The content is then 300 + 2 * 12 = 324 units wide, and as high as the box plus 24.
    CWidget* box = Content() ? PlaceWidget<CWidget>(Content(), kEntryID, kMargin, kMargin, kEntryWidth, 0) : nullptr;
    auto entry = std::make_unique<CPV4XYMeasure>();
    if (!box || entry->SetupRoot(box, this, int64_t(intptr_t(&setup)), int32_t(kEntryID)) != kErrNone)
        return kErrCreateObject;
    // The member is set only after a successful setup; until then it stays null and the getters
    // give their "no entry" values.
    m_pEntry = std::move(entry);
    return SetContentSize(int(kEntryWidth + 2 * kMargin), int(box->Positioner().m_rHeight + 2 * kMargin), 0, 0);
}

void CPV4PointInputPane::TakeFields()
{
    if (m_pEntry)
        m_pEntry->ApplyTyped(1);
}

// Escape in a field, which has taken what the field holds, keeps the dialog up.
int CPV4PointInputPane::ProcessLocalData(int id, const void*, int64_t size, int)
{
    // The key code arrives in the size argument.
    return id == CPV2Control::kDataKey && uint32_t(size) == kKeyEscape ? int(kErrHandled) : int(kErrNone);
}

int CPV4PointInputPane::LocalRootMessage(void*, CWidget*, uint32_t id, void* data, uint64_t)
{
    if (id == CTxEdWidget::kFocusLostID && m_pEntry)
        m_pEntry->EditFocusLost(data);
    return kErrNone;
}

int CPV4PointInputPane::DoPostShowOperations()
{
    return m_pEntry ? m_pEntry->FocusFirstField() : int(kErrNone);
}

int CPV4PointInputPane::DoPostHideOperations(int64_t value)
{
    // The hub is left whatever the result, before the answer is sent.
    dialogs::LeaveHub(this);
    if (value != kResultOK || !m_pEntry || !m_pTarget)
        return kErrNone;
    // Text still being typed must be applied first, or the width and height read next would be the
    // old ones.
    TakeFields();
    // The target gets the address of this local array, so it has to copy the two numbers during
    // the call.
    const int32_t point[2] = {m_pEntry->Width(), m_pEntry->Height()};
    return m_pTarget->ProcessData(kDataAnswer, this, int64_t(intptr_t(point)), 1);
}

int CPV4PointInputPane::LocalUpdatePanelForUILightingModeChange(int mode)
{
    if (m_pEntry)
        m_pEntry->UpdateControlForLightingStyle(mode, 0);
    return kErrNone;
}
