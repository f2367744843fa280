/*
 * Asks the user for a script's variable values in a modal box and hands the answers back to the
 * waiting script. PrepareForShow copies the request, ParseScriptInputData turns its prompt into
 * parallel lists of labels and variable names, and SetupControlContents builds the rows from them.
 * An input row keeps its list index in its widget's user data, which is how StoreValues finds the
 * variable again on OK. LocalCloseModalPane answers the script, or DoPostHideOperations when the
 * box goes away otherwise; m_fAnswered keeps the second from repeating the first.
 */
#include "script/CPV3ScriptInputPane.h"
#include "base/ErrorCodes.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5Label.h"
#include "ui/WidgetPlacing.h"
#include <algorithm>
#include <cstdlib>
#include <cwctype>

using namespace CScriptVarDef;

namespace {

// The layout, in interface units.
constexpr float kWidth = 320, kMargin = 10, kTextHeight = 18, kRowHeight = 26, kTextSize = 13, kCaptionSize = 14;
constexpr float kNumberWidth = 80, kStringWidth = 120, kMaxTextHeight = 500;
constexpr int kDataAllPanesDeleted = int(0xFF0010FD);

constexpr std::u16string_view kTrimmed = u"\t \n\r";

std::u16string_view Trim(std::u16string_view text)
{
    const size_t first = text.find_first_not_of(kTrimmed);
    if (first == std::u16string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kTrimmed) - first + 1);
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b)
{
    // The length test comes first because std::equal gets no end for b here and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

gCString Shown(const CVariable& variable)
{
    std::u16string text;
    variable.AsText(text);
    return ScriptString(text);
}

} // namespace

CPV3ScriptInputPane::CPV3ScriptInputPane()
{
    m_nPanelID = kPanelID;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fCloseButton = 0;
    m_fAnimate = 0;
    m_fDestroyOnHide = 1;
}

CPV3ScriptInputPane::~CPV3ScriptInputPane() = default;

// Takes the first match, so of two variables whose names differ only in case the later one can't
// be reached from a prompt. Parsing passes the list it was given; row building and StoreValues use
// the copy in m_Data.
CVariable* CPV3ScriptInputPane::GetVariableForName(std::u16string_view name, const CPV3ScriptInputPaneData* data) const
{
    const CPV3ScriptInputPaneData& list = data ? *data : m_Data;
    for (CVariable* variable : list.m_aVariables)
        if (variable && EqualsNoCase(variable->Name(), name))
            return variable;
    return nullptr;
}

// A line reads as text, "$$", then a variable name: "Width $$w" gives the label "Width" and the
// name "w" if the list has that variable. The two lists grow together, so one index serves both.
// They are emptied before the blank test, so a blank prompt leaves no old rows.
int CPV3ScriptInputPane::ParseScriptInputData(const CPV3ScriptInputPaneData* data)
{
    if (!data)
        return kErrBadParam;
    const std::u16string all = ScriptUnits(data->m_sPrompt);
    const std::u16string_view prompt = Trim(all);
    m_aLabels.clear();
    m_aVarNames.clear();
    if (prompt.empty())
        return kErrBadParam;
    // Line feed wins when the prompt holds any; carriage return separates only where there is
    // none. In "a\r\nb" the leftover carriage return is cut off by Trim.
    const char16_t separator = prompt.find(u'\n') != std::u16string_view::npos ? u'\n' : u'\r';
    for (size_t start = 0; start <= prompt.size();) {
        size_t end = prompt.find(separator, start);
        if (end == std::u16string_view::npos)
            end = prompt.size();
        const std::u16string_view line = Trim(prompt.substr(start, end - start));
        start = end + 1;
        const size_t marker = line.find(u"$$");
        const std::u16string_view text = Trim(line.substr(0, marker));
        const std::u16string_view after = marker == std::u16string_view::npos ? std::u16string_view()
                                                                                 : Trim(line.substr(marker + 2));
        const std::u16string_view name = NameAtFront(after);
        // Blank lines give no row. The empty name stored beside plain text is what marks a text
        // row later. A line naming a variable the list doesn't have is dropped together with its
        // text.
        if (name.empty()) {
            if (!text.empty()) {
                m_aLabels.push_back(ScriptString(text));
                m_aVarNames.emplace_back();
            }
        } else if (GetVariableForName(name, data)) {
            m_aLabels.push_back(ScriptString(text));
            m_aVarNames.emplace_back(name);
        }
    }
    return kErrNone;
}

int CPV3ScriptInputPane::PrepareForShow(int, int, int64_t value)
{
    const auto* data = reinterpret_cast<const CPV3ScriptInputPaneData*>(intptr_t(value));
    if (!data)
        return kErrBadParam;
    // The pane no longer needs the caller's request after this, but the copy is shallow: the
    // variables and the manager are still the script's own and must exist as long as the pane uses
    // them.
    m_Data = *data;
    m_fAnswered = 0;
    if (const int rc = ParseScriptInputData(&m_Data))
        return rc;
    SetupControlContents();
    return kErrNone;
}

int CPV3ScriptInputPane::SetupControlContents()
{
    ClearInputControls();
    if (m_aLabels.empty() || !Content())
        return kErrBadParam;
    float y = 5;
    for (size_t row = 0; row < m_aLabels.size(); ++row) {
        if (m_aVarNames[row].empty()) {
            CTxWidget* text = PlaceTextLabel(Content(), kTextRow, m_aLabels[row], kMargin, y, kWidth - 2 * kMargin,
                                             kTextHeight, kTextSize, 1);
            if (!text)
                continue;
            // The text is measured at screen scale and divided back: at scale 2 the 300 units of
            // width are measured as 600, and a height of 80 becomes 40 units. The floor of 0.01
            // prevents a division by zero.
            const float scale = std::max(text->UIScale(), 0.01f);
            const int height = text->CalcUITextHeight(m_aLabels[row], int((kWidth - 2 * kMargin) * scale));
            text->Positioner().m_rHeight = std::clamp(float(height) / scale, kTextHeight, kMaxTextHeight);
            text->RecalcSizePosition(0);
            m_aStyledWidgets.Add(text);
            y += text->Positioner().m_rHeight + 2;
            continue;
        }
        CVariable* variable = GetVariableForName(m_aVarNames[row]);
        if (!variable)
            continue;
        if (variable->Type() == kFlag)
            AddCheckRow(row, *variable, y);
        else if (variable->Type() == kReal || variable->Type() == kInt || variable->Type() == kString)
            AddEntryRow(row, *variable, y);
    }
    // Tab runs round the entries, Shift-Tab back.
    for (size_t i = 0; i < m_aInputControls.size(); ++i) {
        auto* edit = dynamic_cast<CPV3TextEdit*>(m_aInputControls[i]);
        if (!edit)
            continue;
        // Searches onward from entry i and wraps round, passing over check boxes. With entries at
        // 0 and 2 and a check box at 1, entry 0 links to 2, and by (2 + 1) % 3 = 0 entry 2 links
        // to 0. A single entry finds no partner and its links are left alone.
        for (size_t step = 1; step < m_aInputControls.size(); ++step)
            if (auto* next = dynamic_cast<CPV3TextEdit*>(m_aInputControls[(i + step) % m_aInputControls.size()])) {
                edit->m_pNextEdit = next;
                next->m_pPrevEdit = edit;
                break;
            }
    }
    Content()->Positioner().m_rHeight = y + 5;
    return SetContentSize(int(kWidth), int(y + 5), 0, 0);
}

int CPV3ScriptInputPane::AddEntryRow(size_t row, CVariable& variable, float& y)
{
    const float editWidth = variable.Type() == kString ? kStringWidth : kNumberWidth;
    CWidget* line = PlaceWidget<CWidget>(Content(), kEntryRow, kMargin, y, kWidth - 2 * kMargin, kRowHeight);
    CWidget* field = line ? PlaceTextField(line, kEntryEdit, 0, 1, editWidth, kRowHeight - 2, kTextSize) : nullptr;
    auto control = std::make_unique<CPV3TextEdit>();
    CPV3TextEdit* edit = nullptr;
    // The test stops at the first step that fails. The line is then taken out of the content, and
    // y and the input lists are unchanged, so the next row uses the same place.
    if (!field || control->SetupRoot(field, this, 0, int32_t(kEntryEdit)) != kErrNone ||
        !(edit = Adopt(std::move(control))) || !edit->TextEdit()) {
        if (line)
            Content()->RemoveChild(line, 0);
        return kErrCreateObject;
    }
    // The index lies on the widget the control was set up on, because StoreValues reads it through
    // control->Widget(). For a check row that widget is the whole line.
    field->SetUserData(0, row);
    if (variable.Type() != kString)
        edit->SetNumeric(1, variable.Type() == kInt ? 1 : 0);
    edit->TextEdit()->SetText(Shown(variable), 0, 0);
    if (CTxWidget* caption = PlaceTextLabel(line, kEntryCaption, m_aLabels[row], editWidth + 15, 0,
                                            kWidth - 2 * kMargin - editWidth - 15, kRowHeight, kCaptionSize)) {
        CPV5Label::FitTextToWidget(caption, kCaptionSize, CPV5Label::kMinimumSize, 0);
        m_aStyledWidgets.Add(caption);
    }
    m_aInputControls.push_back(edit);
    m_aInputEdits.push_back(edit->TextEdit());
    y += kRowHeight + 5;
    return kErrNone;
}

int CPV3ScriptInputPane::AddCheckRow(size_t row, const CVariable& variable, float& y)
{
    CWidget* line = PlaceWidget<CWidget>(Content(), kCheckRow, kMargin, y, kWidth - 2 * kMargin, kRowHeight);
    CTxWidget* label = line ? PlaceTextLabel(line, CPV4ToggleControl::kLabelID, m_aLabels[row], kRowHeight + 6, 0,
                                             kWidth - 2 * kMargin - kRowHeight - 6, kRowHeight, kCaptionSize)
                            : nullptr;
    CWidget* box = label ? PlaceRoundedBox(line, CPV4ToggleControl::kIndicatorID, 2, 4, kRowHeight - 8,
                                           kRowHeight - 8, 3, CPixel(0xFFFFFFFF), 0xFF808080)
                         : nullptr;
    auto control = std::make_unique<CPV4ToggleControl>();
    CPV4ToggleControl* toggle = nullptr;
    if (!box || control->SetupRoot(line, this, 0, int32_t(kCheckRow)) != kErrNone ||
        !(toggle = Adopt(std::move(control)))) {
        if (line)
            Content()->RemoveChild(line, 0);
        return kErrCreateObject;
    }
    line->SetUserData(0, row);
    toggle->SetString(m_aLabels[row], 0, 0);
    int32_t state = 0;
    AsFlag(variable, state);
    toggle->SetIndicatorState(state, 0);
    m_aInputControls.push_back(toggle);
    y += kRowHeight + 5;
    return kErrNone;
}

int CPV3ScriptInputPane::DoPostShowOperations()
{
    if (!m_aInputEdits.empty()) {
        // Selecting the first entry's text lets typing replace the value shown. A box with only
        // check boxes has no entry to focus.
        m_aInputEdits.front()->SetFocus(0);
        m_aInputEdits.front()->SelectText(1);
    }
    return kErrNone;
}

int CPV3ScriptInputPane::ProcessLocalData(int id, const void*, int64_t, int)
{
    if (id == kDataAllPanesDeleted) {
        // Both lists borrow pointers to the pane's controls and their widgets, so they are emptied
        // before DeleteContents can leave them dangling.
        m_aInputControls.clear();
        m_aInputEdits.clear();
        static_cast<CUIPanel&>(*this).DeleteContents();
    }
    return kErrNone;
}

void CPV3ScriptInputPane::StoreValues()
{
    for (CPV2Control* control : m_aInputControls) {
        const uint64_t row = control->Widget() ? control->Widget()->GetUserData(0) : m_aVarNames.size();
        if (row >= m_aVarNames.size())
            continue;
        CVariable* variable = GetVariableForName(m_aVarNames[row]);
        if (!variable)
            continue;
        if (auto* toggle = dynamic_cast<CPV4ToggleControl*>(control)) {
            if (variable->Type() == kFlag)
                static_cast<CFlagVariable*>(variable)->m_nValue = toggle->State() ? 1 : 0;
            continue;
        }
        auto* edit = dynamic_cast<CPV3TextEdit*>(control);
        if (!edit)
            continue;
        const gCString text = edit->String();
        switch (variable->Type()) {
        // atof takes the number at the front: "12 cm" gives 12, and text that doesn't begin with a
        // number gives 0.
        case kReal: static_cast<CRealVariable*>(variable)->m_rValue = float(std::atof(text.Utf8().c_str())); break;
        case kInt: static_cast<CIntVariable*>(variable)->m_nValue = RealToInt(float(std::atof(text.Utf8().c_str()))); break;
        case kString: static_cast<CStringVariable*>(variable)->m_sValue = ScriptUnits(text); break;
        default: break;
        }
    }
}

int CPV3ScriptInputPane::LocalCloseModalPane(int result)
{
    // The script's variables are written only while that script still waits for them.
    CScriptManager* manager = m_Data.m_pManager;
    // The pointer is compared with Active() before State() is called, so a manager that is no
    // longer the active one isn't dereferenced.
    const bool waiting = manager && manager == CScriptManager::Active() &&
                         manager->State() == CScriptManager::eScriptWaitInput;
    // Values are stored before ReturnFromInput lets the script go on and read them. m_fAnswered is
    // set before that call and before Hide, so DoPostHideOperations doesn't answer a second time.
    if (result == kResultOK && waiting)
        StoreValues();
    m_fAnswered = 1;
    if (waiting)
        manager->ReturnFromInput(result == kResultOK ? 1 : 0);
    return Hide(0, 1, result) == kErrNone ? int(kErrCompleted) : int(kErrGeneric);
}

int CPV3ScriptInputPane::DoPostHideOperations(int64_t)
{
    // Closed another way than OK or Cancel: the script does not wait for ever.
    CScriptManager* manager = m_Data.m_pManager;
    if (!m_fAnswered && manager && manager == CScriptManager::Active() &&
        manager->State() == CScriptManager::eScriptWaitInput)
        manager->ReturnFromInput(0);
    m_fAnswered = 1;
    return kErrNone;
}

void CPV3ScriptInputPane::ClearInputControls()
{
    // Only the row controls are erased from m_aControls, matched by address; the pane's other
    // controls stay. They go before RemoveChildren takes away the widgets they were set up on.
    for (CPV2Control* control : m_aInputControls)
        std::erase_if(m_aControls, [&](const auto& owned) { return owned.get() == control; });
    m_aInputControls.clear();
    m_aInputEdits.clear();
    // Only the rows are styled here, and they go now.
    m_aStyledWidgets.RemoveAll();
    if (Content())
        Content()->RemoveChildren(0);
}
