/*
 * Filters, splices and measures the text of a single-line field, and keeps caret, anchor and
 * character positions in step with the label. Typing and pasting build the new string with
 * Spliced, which already moves caret and anchor, then hand it to SetEditedText, which sets the
 * label, measures the characters and scrolls. The filters run in SetText, TypeChar and DoPaste;
 * AddChar and InsertText store what they are given. The record code at the end adds the text
 * colour read from a resource.
 */
#include "text/CTxEdWidget.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "base/gFourCC.h"
#include "base/gRound.h"
#include "text/CText.h"
#include "text/CTextList.h"
#include "text/CTxImWidgetRecord.h"
#include "text/TextEditing.h"
#include "text/TxRecord.h"

namespace {

// The explicit count means a single unit needs no terminating 0, and a null pointer is fine with a
// count of 0, as the deletions pass it.
gCString Units(const uint16_t* units, int64_t count)
{
    gCString s;
    for (int64_t i = 0; i < count; ++i)
        s.Insert(units[i], s.Length());
    return s;
}

} // namespace

CTxEdWidget::CTxEdWidget()
{
    EnableEvent(0xFFFFFFFF, 0);
    SetCanGetFocus(1);
    m_Label.Positioner().m_rX = 2;
    m_Label.Positioner().m_fCentreH = 0;
}

uint32_t CTxEdWidget::TypeID() const
{
    return gFourCC("tewg");
}

CTxEdWidget* CTxEdWidget::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CTxEdWidget>(id, file, index, scale);
}

CTxEdWidget* CTxEdWidget::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CTxEdWidget>(name, file, index, scale);
}

// --- Filters ---

bool CTxEdWidget::PassesNumberTest(const gCString& text) const
{
    return text.IsInteger() || (m_fRealAllowed && text.IsReal());
}

// A real number in a field that takes only integers is rounded rather than refused: "2.6" becomes
// "3".
int CTxEdWidget::FilterText(const gCString& text, gCString& accepted) const
{
    accepted = text;
    if (m_fNumeric) {
        if (!text.IsInteger() && !text.IsReal())
            return kErrHandled;
        if (!m_fRealAllowed && !text.IsInteger()) {
            // The value is checked against the integer range before it is
            // converted: a huge or overflowing number is refused.
            const double value = std::strtod(text.Ascii(), nullptr);
            // The range test runs on the float, whose steps just below 2^31 are 128 wide:
            // 2147483600.5 turns into 2147483648 and is refused. It must come before the rounding,
            // whose result has to fit an int.
            const float held = float(value);
            if (!std::isfinite(value) || std::fabs(double(held)) >= double(std::numeric_limits<int32_t>::max()))
                return kErrHandled;
            accepted.Format(u"%d", RoundHalfAway(double(held)));
        }
    }
    // The limit applies to the converted text, so "12.75" rounded to "13" passes a limit of 2. A
    // negative limit means none.
    if (m_nMaxLength >= 0 && accepted.Length() > m_nMaxLength)
        return kErrHandled;
    return kErrNone;
}

// --- The text ---

int CTxEdWidget::SetText(const gCString& text, int, int redraw)
{
    // Marks the old caret and selection areas before anything moves. A refused text leaves the old
    // text, caret and anchor as they were.
    Caret(0);
    gCString accepted;
    if (const int rc = FilterText(text, accepted))
        return rc;
    // The label is always fitted to the new text: unfitted it keeps the size
    // of the text before (none at first) and shows nothing of the new one.
    if (const int rc = CTxImWidget::SetText(accepted, 1, 0))
        return rc;
    m_nCaret = m_nAnchor = 0;
    if (const int rc = SelectText(redraw))
        return rc;
    // The caret ends after the last character, but the view goes to the first, so a long text
    // shows its beginning.
    return EnsureCharVisible(0);
}

int CTxEdWidget::SetTextList(CTextList* list)
{
    // The field takes over the list: one outside a pool is deleted here, so the caller must not
    // use it afterwards.
    if (list && !list->IsPooled())
        delete list;
    return kErrNone;
}

int CTxEdWidget::SetEditedText(const gCString& text, int redraw)
{
    if (const int rc = CTxImWidget::SetText(text, 1, redraw))
        return rc;
    // Measuring comes before scrolling, because EnsureCharVisible looks the caret up in the new
    // positions.
    if (const int rc = CalcCharacterPositions())
        return rc;
    return EnsureCharVisible(m_nCaret);
}

// The label keeps its old text until the caller sets the returned one, yet caret and anchor
// already belong to the new text. With "abcd", anchor 1 and caret 3, inserting "X" returns "aXd"
// and puts both at 2.
gCString CTxEdWidget::Spliced(const uint16_t* units, int64_t count)
{
    gCString text = String();
    const int32_t start = SelStart();
    text.Replace(start, SelEnd() - start, Units(units, count));
    m_nCaret = m_nAnchor = start + int32_t(count);
    return text;
}

gCString CTxEdWidget::GetSelectedText(int whole) const
{
    if (!Text())
        return gCString();
    if (!HasSelection())
        return whole ? String() : gCString();
    return String().GetMid(SelStart(), SelEnd() - SelStart());
}

int CTxEdWidget::GetResultantStringForAddedChar(uint16_t unit, gCString& result, int apply)
{
    if (!Text()) {
        result = Units(&unit, 1);
        if (apply)
            m_nCaret = m_nAnchor = 1;
        return kErrNone;
    }
    const int32_t caret = m_nCaret, anchor = m_nAnchor;
    result = Spliced(&unit, 1);
    // A trial run must put caret and anchor back, because Spliced moved them; TypeChar relies on
    // this to test a candidate before replacing the selection.
    if (!apply) {
        m_nCaret = caret;
        m_nAnchor = anchor;
    }
    return kErrNone;
}

int CTxEdWidget::AddChar(uint16_t unit)
{
    gCString result;
    GetResultantStringForAddedChar(unit, result, 1);
    return SetEditedText(result, 0);
}

int CTxEdWidget::TypeChar(uint16_t unit)
{
    if (m_fNumeric) {
        gCString candidate;
        GetResultantStringForAddedChar(unit, candidate, 0);
        // A trailing digit lets partial entries such as "-" or "1." through.
        candidate.Insert('0', candidate.Length());
        if (!PassesNumberTest(candidate))
            return kErrNone;
    }
    // Counts the length after the selection is replaced. With a limit of 4 and "1234", typing over
    // two selected characters gives 3 and passes; with none selected it gives 5 and is dropped.
    if (m_nMaxLength >= 0 && String().Length() - (SelEnd() - SelStart()) + 1 > m_nMaxLength)
        return kErrNone;
    return AddChar(unit);
}

// A selection is removed whole, whichever direction is asked. Otherwise before takes the character
// left of the caret, and 0 the one right of it.
int CTxEdWidget::RemoveSingleChar(int before)
{
    if (!Text())
        return kErrNone;
    gCString text = String();
    if (HasSelection()) {
        text = Spliced(nullptr, 0);
    } else if (text.IsEmpty()) {
        m_nCaret = m_nAnchor = 0;
        return kErrNone;
    } else if (before) {
        if (m_nCaret == 0)
            return kErrNone;
        text.RemoveChar(--m_nCaret, 1);
        // The anchor has to follow, or the step back would leave a selection behind.
        m_nAnchor = m_nCaret;
    } else if (m_nCaret < text.Length()) {
        text.RemoveChar(m_nCaret, 1);
    }
    return SetEditedText(text, 0);
}

// With a selection only that part goes, even if all is set. Without one the caret returns to 0,
// and the text is emptied only if all is set.
int CTxEdWidget::DeleteSelectedText(int all, int redraw)
{
    if (!Text()) {
        if (redraw)
            PassRedraw();
        return kErrNone;
    }
    gCString text = String();
    if (HasSelection()) {
        text = Spliced(nullptr, 0);
    } else {
        m_nCaret = m_nAnchor = 0;
        if (all)
            text = gCString();
    }
    if (const int rc = CTxImWidget::SetText(text, 1, redraw))
        return rc;
    return CalcCharacterPositions();
}

// The units must end with a 0; null means delete the selection. No filter runs here, so callers
// check the numeric and length rules first, as DoPaste does.
int CTxEdWidget::InsertText(const uint16_t* units, int redraw)
{
    if (!units)
        return DeleteSelectedText(0, redraw);
    int64_t count = 0;
    while (units[count] != 0)
        ++count;
    if (!Text())
        m_nCaret = m_nAnchor = 0;
    const gCString text = Spliced(units, count);
    return SetEditedText(text, redraw);
}

int CTxEdWidget::SelectText(int redraw)
{
    // Last() reads the positions, so they are refreshed before the caret is put at the end.
    CalcCharacterPositions();
    Caret(0);
    m_nAnchor = 0;
    m_nCaret = Last();
    Heartbeat();
    return Caret(redraw);
}

int CTxEdWidget::UnselectText(int redraw)
{
    Caret(0);
    m_nAnchor = m_nCaret;
    Heartbeat();
    return Caret(redraw);
}

int CTxEdWidget::SetCaretPos(uint32_t position, int extend, int redraw)
{
    if (!Text() || m_anPositions.GetSize() == 0)
        return kErrNone;
    // Valid positions run from 0 to the text's length, so "abc" takes 0 to 3.
    if (position >= uint32_t(m_anPositions.GetSize()))
        return kErrHandled;
    m_nCaret = int32_t(position);
    if (!extend)
        m_nAnchor = m_nCaret;
    EnsureCharVisible(m_nCaret);
    InvalidateClient(redraw);
    return kErrNone;
}

// Stores one x per character boundary, so n characters need n + 1 entries. Without an image or
// text the array is left empty, a case its readers test for.
int CTxEdWidget::CalcCharacterPositions()
{
    const gCString text = String();
    if (!m_pImage || !Text() || text.IsEmpty()) {
        m_nCaret = m_nAnchor = 0;
        m_anPositions.RemoveAll();
        return kErrNone;
    }
    if (const int rc = m_anPositions.SetSize(int(text.Length()) + 1))
        return rc;
    // Measures the string the label shows rather than String(), so that the caret lines up with
    // what is drawn.
    const int rc = m_Label.TextRenderer().CharPositions(m_Label.ShownString(), m_anPositions.GetData(), 0);
    // A shorter text can leave caret or anchor past the end; clamping keeps them valid indexes
    // into the positions.
    m_nCaret = std::min(m_nCaret, Last());
    m_nAnchor = std::min(m_nAnchor, Last());
    return rc;
}

void CTxEdWidget::SetNumeric(int numeric, int realAllowed)
{
    // Governs later input only; the text already held is not checked again.
    m_fNumeric = numeric;
    m_fRealAllowed = realAllowed;
}

int CTxEdWidget::SetBlinkRate(int ms)
{
    m_BlinkTrack.m_rPeriod = float(ms);
    return kErrNone;
}

template <class T, class TSet>
int CTxEdWidget::ChangeLabel(T current, T value, TSet set, int redraw)
{
    Caret(0);
    // Setting the same value again keeps the caret and the selection.
    if (value != current) {
        (m_Label.*set)(value, 0);
        m_nCaret = m_nAnchor = 0;
        RecalcSizePosition(0);
    }
    Heartbeat();
    return Caret(redraw);
}

int CTxEdWidget::SetSecure(int secure, int redraw)
{
    return ChangeLabel(m_Label.Secure(), secure, &CTxWidget::SetSecure, redraw);
}

int CTxEdWidget::SetSecureChar(uint16_t unit, int redraw)
{
    return ChangeLabel(m_Label.SecureChar(), unit, &CTxWidget::SetSecureChar, redraw);
}

int CTxEdWidget::SetJustify(int justify, int fit, int redraw)
{
    // Kept apart from the label's own anchoring, which scrolling switches to the left;
    // EnsureCharVisible restores it from here once the label is narrower than the field.
    m_nJustify = justify;
    m_Label.Positioner().m_rX = 0;
    SetChildTxWJustify(justify);
    if (fit)
        if (const int rc = RecalcSizePosition(0))
            return rc;
    if (redraw && m_pImage)
        return Caret(1);
    return kErrNone;
}

// --- The clipboard ---

int CTxEdWidget::CopySelection(bool cut)
{
    // A secret never leaves the field.
    return CopyOrCutSelection(cut, Secure() ? gCString() : GetSelectedText(0),
                              [this] { return DeleteSelectedText(0, 1); });
}

int CTxEdWidget::DoCopy()
{
    return CopySelection(false);
}

int CTxEdWidget::DoCut()
{
    return CopySelection(true);
}

// A paste goes in whole or is dropped without an error; it is not shortened to fit.
int CTxEdWidget::DoPaste()
{
    gCString text;
    const int rc = PasteTextOrReport(text);
    if (rc != kErrNone)
        return rc == kErrHandled ? kErrNone : rc;
    if (m_fNumeric && !PassesNumberTest(text))
        return kErrNone;
    if (m_nMaxLength != -1 && text.Length() + String().Length() - (SelEnd() - SelStart()) > m_nMaxLength)
        return kErrNone;
    return InsertText(text.Units(), 1);
}

int CTxEdWidget::ProcessData(int id, const void*, int64_t, int)
{
    return ClipboardRequest(*this, id);
}

// --- The record ---

int CTxEdWidget::ParseResData(int code, gCMemFile* stream, CTxEdWidgetDataHolder* holder)
{
    if (uint32_t(code) != gFourCC("txcl"))
        return CTxImWidget::ParseResData(code, stream, holder);
    int32_t colour = 0;
    if (const int rc = stream->ReadInt32(colour)) {
        gCString text;
        text = u"TxEdWidget txcl.";
        return CWidgetRecord::Fail(rc, text);
    }
    holder->m_pxTextColour = CPixel(uint32_t(colour));
    return kErrNone;
}

int CTxEdWidget::SetFromResData(gCFile* file)
{
    CTxEdWidgetDataHolder holder;
    if (const int rc = ReadTextRecord(file, holder, [this](int code, gCMemFile* stream, CTxEdWidgetDataHolder* h) {
            return ParseResData(code, stream, h);
        }))
        return rc;
    // Reached only after the whole record was read; without a colour entry the holder's default is
    // applied.
    m_Label.SetClientColour(holder.m_pxTextColour, 1);
    return kErrNone;
}
