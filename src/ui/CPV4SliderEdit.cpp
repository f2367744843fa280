// The slider's value field: opened for typing by its edit button or by Tab
// from another slider, closed by Return, Tab, Escape or a press outside.
#include "ui/CPV4Slider.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3TextEdit.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace {

constexpr uint32_t kKeyReturn = 13, kKeyEscape = 27;
// The framework's messages for a press outside the modal widget.
constexpr uint32_t kMsgOutsideLeft = 0xF0000005u, kMsgOutsideRight = 0xF0000007u;

// The text's leading number (sign, digits, full stop, exponent), if any.
std::optional<float> LeadingNumber(const gCString& text)
{
    std::string utf8 = text.Utf8();
    const size_t skip = utf8.find_first_not_of(" \t");
    if (skip == std::string::npos)
        return std::nullopt;
    const char* first = utf8.data() + skip;
    if (*first == '+')
        ++first;
    float value = 0.0f;
    const auto [end, error] = std::from_chars(first, utf8.data() + utf8.size(), value, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
        return *first == '-' ? -3.4e38f : 3.4e38f;
    if (error != std::errc())
        return std::nullopt;
    return value;
}

// Redraws of the backdrop held off for as long as it lives.
class CRedrawPause {
public:
    explicit CRedrawPause(CWidget* widget) : m_pBackdrop(widget ? widget->Backdrop() : nullptr)
    {
        if (m_pBackdrop)
            m_pBackdrop->SetRedrawPrevented(1);
    }
    ~CRedrawPause()
    {
        if (m_pBackdrop)
            m_pBackdrop->SetRedrawPrevented(0);
    }
    CRedrawPause(const CRedrawPause&) = delete;
    CRedrawPause& operator=(const CRedrawPause&) = delete;

private:
    CBackdrop* m_pBackdrop;
};

void FocusAway(CWidget* widget)
{
    if (CBackdrop* backdrop = widget ? widget->Backdrop() : nullptr)
        backdrop->SetFocus(0);
}

} // namespace

float CPV4Slider::TypedPosition(const gCString& text, float empty) const
{
    const std::optional<float> number = LeadingNumber(text);
    return InternalValue(text.IsEmpty() ? empty : number.value_or(0.0f));
}

bool CPV4Slider::EditingNow() const
{
    CTxEdWidget* text = m_pEdit ? m_pEdit->TextEdit() : nullptr;
    return text && CBackdrop::TopModal() == text;
}

int CPV4Slider::EntryButton(void* user, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    return static_cast<CPV4Slider*>(user)->DoValueEdit(1);
}

int CPV4Slider::DoValueEdit(int select)
{
    CTxEdWidget* text = m_pEdit ? m_pEdit->TextEdit() : nullptr;
    if (!text)
        return kErrNone;
    text->SetText(ValueText(), 1, 0);
    m_pEdit->SetNumeric(1, m_pCreator->m_fWholeNumbers);
    text->SetFocus(1);
    if (select)
        text->SelectText(1);
    else
        text->UnselectText(1);
    if (CBackdrop* backdrop = text->Backdrop(); backdrop && !EditingNow())
        backdrop->DoSoftModal(text);
    return kErrNone;
}

int CPV4Slider::EndValueEdit(int redraw)
{
    CTxEdWidget* text = m_pEdit ? m_pEdit->TextEdit() : nullptr;
    if (!text)
        return kErrNone;
    if (EditingNow())
        CBackdrop::EndModalOf(text);
    ShowFieldText(0);
    text->UnselectText(0);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

void CPV4Slider::CommitTyped(float empty)
{
    CRedrawPause pause(m_pRoot);
    UpdateValue(TypedPosition(m_pEdit->String(), empty), 0, nullptr);
    EndValueEdit(0);
    Report(kDataValueChanged);
}

int CPV4Slider::TextEditKey(void* user, CWidget*, CWidget*& taker, uint32_t key)
{
    return static_cast<CPV4Slider*>(user)->HandleEditKey(taker, key);
}

int CPV4Slider::HandleEditKey(CWidget*& taker, uint32_t key)
{
    CTxEdWidget* text = m_pEdit ? m_pEdit->TextEdit() : nullptr;
    if (!text)
        return kErrNone;
    const std::weak_ptr<int> life = LifeToken();
    if (key == kKeyReturn || key == kKeyEscape) {
        taker = text;
        if (key == kKeyReturn)
            CommitTyped(m_pCreator->m_rMin);
        if (life.expired())
            return kErrNone;
        FocusAway(text);
        return EndValueEdit(1);
    }
    if (key != CPV3TextEdit::kKeyTab)
        return text->KeyDown(taker, key);
    if (EditingNow())
        CBackdrop::EndModalOf(text);
    CommitTyped(m_pCreator->m_rMin);
    if (life.expired())
        return kErrNone;
    const bool back = CAppBase::m_pApp && CAppBase::m_pApp->IsShiftKeyDown();
    CPV3Control* next = back ? m_pPrevControl : m_pNextControl;
    taker = text;
    if (!next) {
        m_pRoot->InvalidateTotal(1);
        return kErrNone;
    }
    next->DoValueEdit(1);
    text->InvalidateClient(1);
    return kErrNone;
}

int CPV4Slider::TextEditMessage(void* user, CWidget* widget, uint32_t message, void*, uint64_t)
{
    auto* slider = static_cast<CPV4Slider*>(user);
    if (slider->m_pEdit && widget == slider->m_pEdit->TextEdit())
        slider->HandleEditMessage(message);
    return kErrNone;
}

// A press outside the open field takes what was typed; an empty field reads as 0.
int CPV4Slider::HandleEditMessage(uint32_t message)
{
    if (message < kMsgOutsideLeft || message > kMsgOutsideRight || !EditingNow())
        return kErrNone;
    const std::weak_ptr<int> life = LifeToken();
    CommitTyped(0.0f);
    if (life.expired())
        return kErrNone;
    FocusAway(m_pEdit->TextEdit());
    return EndValueEdit(1);
}
