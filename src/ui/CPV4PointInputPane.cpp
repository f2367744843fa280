#include "ui/CPV4PointInputPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV4PointInputSetup.h"
#include "ui/DialogSupport.h"
#include "ui/WidgetPlacing.h"
#include <charconv>
#include <string>
#include <string_view>

namespace {

// The layout, in interface units.
constexpr float kMargin = 12, kLabelWidth = 80, kFieldWidth = 110, kRowHeight = 26, kRowGap = 6, kTextSize = 13;
constexpr uint32_t kKeyTab = 9, kKeyReturn = 13, kKeyEscape = 27;

gCString WholeNumber(int32_t value)
{
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value);
    gCString shown;
    shown.CopyStringUtf8(std::string_view(text, size_t(end.ptr - text)));
    return shown;
}

// A field's text as a number: text that is none reads as 0.
float FieldNumber(const CTxEdWidget* edit)
{
    const std::string text = edit ? edit->String().Utf8() : std::string();
    float value = 0;
    if (text.empty() || std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return 0;
    return value;
}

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
    auto* field = dynamic_cast<CPV3TextEdit*>(GetControl(int32_t(id)));
    return field ? field->TextEdit() : nullptr;
}

int CPV4PointInputPane::ProcessData(uint32_t id, const void* data, int64_t, int64_t, int)
{
    dialogs::ForgetTarget(id, data, m_pTarget);
    return kErrNone;
}

int CPV4PointInputPane::PrepareForShow(int, int, int64_t value)
{
    const auto* setup = reinterpret_cast<const CPV4PointInputSetup*>(intptr_t(value));
    if (!setup)
        return kErrBadParam;
    if (m_fShowing)
        return kErrHandled;
    m_aCustomData = setup->m_aCustomData;
    if (setup->m_nTitleID == -1) {
        if (!setup->m_csTitle.IsEmpty())
            SetTitle(setup->m_csTitle, 0);
    } else if (const gCString title = AppString(uint32_t(setup->m_nTitleID)); !title.Utf8().starts_with("%")) {
        SetTitle(title, 0);
    }
    if (const int rc = BuildEntry(setup->m_pMeasureSetup ? *setup->m_pMeasureSetup : CPV4XYMeasureSetup{}))
        return rc;
    dialogs::JoinHub(this);
    return kErrNone;
}

// The entry of an earlier show goes; a new one is built from the setup.
int CPV4PointInputPane::BuildEntry(const CPV4XYMeasureSetup& setup)
{
    for (uint32_t id : {kFirstField, kSecondField}) {
        auto at = std::find_if(m_aControls.begin(), m_aControls.end(),
                               [&](const auto& control) { return control->ControlID() == int32_t(id); });
        if (at != m_aControls.end())
            m_aControls.erase(at);
    }
    if (CWidget* old = Content() ? Content()->FindByID(kEntryID) : nullptr)
        Content()->RemoveChild(old, 0);
    m_pEntry.reset();
    auto entry = std::make_unique<CPV4XYMeasure>();
    if (!Content() || entry->Setup(setup, this) != kErrNone)
        return kErrCreateObject;
    m_pEntry = std::move(entry);
    const bool sizeMode = setup.m_anOptions[CPV4XYMeasure::kOptSizeMode] != 0;
    const gCString labels[2] = {
        !setup.m_sText1.IsEmpty() ? setup.m_sText1 : TextOf(sizeMode ? u"Width" : u"X"),
        !setup.m_sText2.IsEmpty() ? setup.m_sText2 : TextOf(sizeMode ? u"Height" : u"Y"),
    };
    constexpr float width = kLabelWidth + kFieldWidth + 40;
    CWidget* box = PlaceWidget<CWidget>(Content(), kEntryID, kMargin, kMargin, width, 2 * kRowHeight + kRowGap);
    if (!box)
        return kErrCreateObject;
    CPV3TextEdit* fields[2] = {};
    for (int i = 0; i < 2; ++i) {
        const float top = float(i) * (kRowHeight + kRowGap);
        const uint32_t id = i == 0 ? kFirstField : kSecondField;
        PlaceTextLabel(box, 0, labels[i], 0, top, kLabelWidth, kRowHeight, kTextSize);
        PlaceTextLabel(box, 0, TextOf(u"px"), kLabelWidth + kFieldWidth + 8, top, 32, kRowHeight, kTextSize);
        CWidget* field = PlaceTextField(box, id, kLabelWidth, top, kFieldWidth, kRowHeight, kTextSize);
        auto edit = std::make_unique<CPV3TextEdit>();
        edit->m_fSendKeys = 1;
        if (!field || edit->SetupRoot(field, this, 0, int32_t(id)) != kErrNone || !(fields[i] = Adopt(std::move(edit))))
            return kErrCreateObject;
        fields[i]->SetNumeric(1, 1);
    }
    fields[0]->m_pNextEdit = fields[0]->m_pPrevEdit = fields[1];
    fields[1]->m_pNextEdit = fields[1]->m_pPrevEdit = fields[0];
    ShowFields();
    return SetContentSize(int(width + 2 * kMargin), int(2 * kRowHeight + kRowGap + 2 * kMargin), 0, 0);
}

void CPV4PointInputPane::ShowFields()
{
    if (!m_pEntry)
        return;
    if (CTxEdWidget* edit = FieldEdit(kFirstField))
        edit->SetText(WholeNumber(m_pEntry->Width()), 0, 0);
    if (CTxEdWidget* edit = FieldEdit(kSecondField))
        edit->SetText(WholeNumber(m_pEntry->Height()), 0, 0);
}

void CPV4PointInputPane::TakeFields()
{
    if (!m_pEntry)
        return;
    // Both read before either is applied, so that a side following the lock is not taken back.
    const CTxEdWidget* first = FieldEdit(kFirstField);
    const CTxEdWidget* second = FieldEdit(kSecondField);
    const bool firstTyped = first && !(first->String() == WholeNumber(m_pEntry->Width()));
    const bool secondTyped = second && !(second->String() == WholeNumber(m_pEntry->Height()));
    // Fields that hold what they show stay as they are (a selection kept).
    if (!firstTyped && !secondTyped)
        return;
    const float a = FieldNumber(first), b = FieldNumber(second);
    if (firstTyped)
        m_pEntry->EnterPixels(a, 1);
    if (secondTyped)
        m_pEntry->EnterPixels(b, 0);
    ShowFields();
    if (Root())
        Root()->InvalidateTotal(1);
}

int CPV4PointInputPane::FieldKey(uint32_t key)
{
    if (key == kKeyTab || key == kKeyReturn)
        TakeFields();
    if (key != kKeyEscape)
        return kErrNone;
    // Escape applies what was typed, as Return does, and leaves the dialog up.
    TakeFields();
    if (CWidget* entry = Content() ? Content()->FindByID(kEntryID) : nullptr)
        entry->SetFocus(0);
    return kErrHandled;
}

int CPV4PointInputPane::ProcessLocalData(int id, const void*, int64_t size, int)
{
    return id == CPV2Control::kDataKey ? FieldKey(uint32_t(size)) : int(kErrNone);
}

int CPV4PointInputPane::LocalRootMessage(void*, CWidget*, uint32_t id, void* data, uint64_t)
{
    if (id == CTxEdWidget::kFocusLostID && data && (data == FieldEdit(kFirstField) || data == FieldEdit(kSecondField)))
        TakeFields();
    return kErrNone;
}

int CPV4PointInputPane::DoPostShowOperations()
{
    if (CTxEdWidget* first = FieldEdit(kFirstField)) {
        first->SetFocus(0);
        first->SelectText(1);
    }
    return kErrNone;
}

int CPV4PointInputPane::DoPostHideOperations(int64_t value)
{
    dialogs::LeaveHub(this);
    if (value != kResultOK || !m_pEntry || !m_pTarget)
        return kErrNone;
    TakeFields();
    const int32_t point[2] = {m_pEntry->Width(), m_pEntry->Height()};
    return m_pTarget->ProcessData(kDataAnswer, this, int64_t(intptr_t(point)), 1);
}
