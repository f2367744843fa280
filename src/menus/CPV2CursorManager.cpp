// The cursor manager's life, its settings and the user-interface data it hears.
#include "menus/CPV2CursorManager.h"
#include "app/CPV3PersistencyManager.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "framework/CAppBase.h"
#include "framework/CTabletServices.h"
#include "tools/CToolBase.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// A 32-bit record's value, kept when the record is missing or unreadable.
template <class T> void ReadRecord(CPV3PersistencyManager& prefs, uint32_t id, T& value)
{
    // The read goes into a local so that a failed one cannot disturb the value. T must be 32 bits
    // wide, since the bits are taken over unchanged, also for a float.
    int32_t stored = 0;
    if (prefs.GetPersistedData(id, &stored) == kErrNone)
        value = std::bit_cast<T>(stored);
}

} // namespace

// --- The location record ---

CTabletPoint CPV2CursorManager::CLocationData::StartPoint()
{
    CTabletPoint point;
    point.pressure = 1.0f;
    return point;
}

bool CPV2CursorManager::CLocationData::operator==(const CLocationData& o) const
{
    // The sample is compared byte by byte, so 0.0 and -0.0 in it count as different, while the
    // floats after it are compared by value.
    return std::memcmp(&m_Point, &o.m_Point, sizeof m_Point) == 0 && m_nKind == o.m_nKind && m_nShape == o.m_nShape &&
           m_fEraseRequest == o.m_fEraseRequest && m_fButtonDown == o.m_fButtonDown && m_rRotation == o.m_rRotation &&
           m_rZoom == o.m_rZoom && m_rRadius == o.m_rRadius && m_rRadius2 == o.m_rRadius2;
}

// --- Life ---

CPV2CursorManager::CPV2CursorManager()
{
    CCursorHost::Install(this);
}

CPV2CursorManager::~CPV2CursorManager() = default;

void CPV2CursorManager::InstallLayer()
{
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kCursorManager, &Make);
}

std::unique_ptr<gCCmdTarget> CPV2CursorManager::Make(ZER3AVAzoride&)
{
    // The canvas must be attached before the set-up. When the backbone has no answer the pointer
    // stays null, and the manager starts without a canvas until a notice in ProcessData brings
    // one. A failed set-up destroys the manager on return.
    auto made = std::make_unique<CPV2CursorManager>();
    CCanvas* canvas = nullptr;
    (void)GetBackboneData(kDataActiveCanvas, &canvas, sizeof canvas);
    made->AttachToCanvas(canvas);
    if (made->SetUpCursors() != kErrNone)
        return nullptr;
    return made;
}

int CPV2CursorManager::SetUpCursors()
{
    // The settings come first because the last step applies the opacity read here, and the
    // pictures come before that step because it walks through the cursors already stored.
    if (m_pUIManager && m_pUIManager->Preferences())
        ReadSettings(*m_pUIManager->Preferences());
    if (CBackdrop* backdrop = MainBackdrop()) {
        const float scale = backdrop->UIScale();
        const auto load = [backdrop, scale](int32_t id) {
            // A picture that the resources lack is left out.
            CImWidget* cursor = CImWidget::CreateFromRes(id, nullptr, nullptr, scale);
            if (!cursor)
                return;
            const CWidget::SPositioner& hotSpot = cursor->Positioner();
            // The hot spot is cut to whole pixels, 12.7 to 12. Only a picture that the array
            // refuses is deleted here; an accepted one is left with the backdrop.
            if (backdrop->AddCursorToArray(cursor, gCPoint{int32_t(hotSpot.m_rX), int32_t(hotSpot.m_rY)}) != kErrNone)
                delete cursor;
        };
        for (int32_t id = kFirstCursor; id <= kLastCursor; ++id)
            load(id);
        for (int32_t id = kFirstToolIcon; id <= kLastToolIcon; ++id)
            load(id);
    }
    // Passing the member back in also holds a stored value to the range, for ReadSettings takes it
    // unchecked: 300 becomes 255.
    return SetPreciseCursorOpacity(m_nPreciseCursorOpacity);
}

void CPV2CursorManager::ReadSettings(CPV3PersistencyManager& prefs)
{
    ReadRecord(prefs, kPrefMagnifyPrecise, m_fMagnifyPreciseCursor);
    ReadRecord(prefs, kPrefFadeToolCursor, m_rFadeToolCursor);
    ReadRecord(prefs, kPrefCursorStyle, m_nCursorStyle);
    ReadRecord(prefs, kPrefPreciseOpacity, m_nPreciseCursorOpacity);
}

int CPV2CursorManager::SetPreciseCursorOpacity(int opacity)
{
    CBackdrop* backdrop = MainBackdrop();
    // Without a backdrop the setting keeps its old value too, and the caller still gets success,
    // so set-up does not fail for it.
    if (!backdrop)
        return kErrNone;
    m_nPreciseCursorOpacity = std::clamp(opacity, 0, 255);
    for (int i = 0; i < backdrop->CursorCount(); ++i) {
        CWidget* cursor = backdrop->StoredCursorWidget(i);
        // An empty slot gets id 0, which matches neither precise cursor, so the null pointer is
        // not used below.
        const uint32_t id = cursor ? cursor->ResourceID() : 0;
        // The second argument is true just for the cursor that is current now.
        if (id == uint32_t(kCursorPrecise) || id == uint32_t(kCursorPreciseLarge))
            cursor->SetOpacity(uint32_t(m_nPreciseCursorOpacity), cursor == backdrop->CurrentCursor());
    }
    return kErrNone;
}

int CPV2CursorManager::ExecuteCursorCommand(uint32_t command, int64_t argument)
{
    switch (command) {
    case kCmdSetCursorStyle:
        m_nCursorStyle = int32_t(argument);
        return kErrNone;
    // For example, the argument 0x3F000000 sets 0.5; passing the number 1 would not set 1.0.
    case kCmdSetFadeToolCursor:
        // The argument carries the value's 32-bit pattern.
        m_rFadeToolCursor = std::bit_cast<float>(uint32_t(argument));
        return kErrNone;
    case kCmdSetMagnifyPreciseCursor:
        SetMagnifyPreciseCursor(int(argument));
        return kErrNone;
    case kCmdSetPreciseCursorOpacity:
        // Held to 32 bits before the narrowing: 4294967296 would otherwise turn into 0, but so it
        // ends as 255.
        return SetPreciseCursorOpacity(int(std::clamp<int64_t>(argument, INT32_MIN, INT32_MAX)));
    default:
        return kErrHandled;
    }
}

// --- The user-interface bus ---

int CPV2CursorManager::ProcessData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case kDataCursorQuestion:
        if (data && size >= int64_t(sizeof(SCursorQuestion))) {
            // The answer is written into the sender's own record, so the sender must pass writable
            // storage although the bus hands it on as const. The cursor field is both the one
            // asked for and the answer.
            auto* question = static_cast<SCursorQuestion*>(const_cast<void*>(data));
            question->nCursor = ChooseCursor(question->pWidget, question->nCursor);
        }
        break;
    case kDataCanvasMade:
    case kDataActiveDocument:
        if (data && size >= int64_t(sizeof(SDocumentNotice))) {
            // The two notices share a record but use different fields: a canvas made carries the
            // canvas pointer as a number in nValue, while an active document carries the document.
            // A null document leaves the former canvas in place.
            const auto* notice = static_cast<const SDocumentNotice*>(data);
            if (id == kDataCanvasMade)
                m_pCanvas = reinterpret_cast<CCanvas*>(intptr_t(notice->nValue));
            else if (notice->pDocument)
                m_pCanvas = &notice->pDocument->Canvas();
        }
        break;
    // Here the data is the stream itself, not a record, so no size is checked; a null stream is
    // handled by the callee.
    case ZER3AVAzoride::kDataWritePreferences:
        (void)WritePersistencyData(static_cast<gCMemFile*>(const_cast<void*>(data)));
        break;
    case ZER3AVAzoride::kDataRunManagerCommand:
        if (data && size >= int64_t(sizeof(ZER3AVAzoride::SManagerCommand))) {
            auto* command = static_cast<ZER3AVAzoride::SManagerCommand*>(const_cast<void*>(data));
            // The command's outcome travels back in the record, since the bus always gets
            // kErrNone.
            command->nResult = ExecuteCursorCommand(command->nCommand, command->nArgument);
        }
        break;
    default:
        break;
    }
    return kErrNone;
}

int CPV2CursorManager::WritePersistencyData(gCMemFile* stream) const
{
    if (!stream)
        return kErrNone;
    // The values and the record ids below are paired by index, so both lists must change together.
    // The float is stored as its bit pattern, which ReadRecord turns back.
    const int32_t values[] = {m_nCursorStyle, std::bit_cast<int32_t>(m_rFadeToolCursor), m_fMagnifyPreciseCursor,
                              m_nPreciseCursorOpacity};
    const uint32_t records[] = {kPrefCursorStyle, kPrefFadeToolCursor, kPrefMagnifyPrecise, kPrefPreciseOpacity};
    for (size_t i = 0; i < std::size(records); ++i)
        if (const int rc = gCPersistencyUtils::WritePersistencyData(stream, int(records[i]), values[i]))
            return rc;
    return kErrNone;
}

// --- Where things are ---

CWidget* CPV2CursorManager::CanvasWidget() const
{
    return m_pCanvas ? m_pCanvas->CanvasWidget() : nullptr;
}

CBackdrop* CPV2CursorManager::MainBackdrop() const
{
    return m_pUIManager ? m_pUIManager->MainBackdrop() : nullptr;
}

CToolBase* CPV2CursorManager::OutlineTool() const
{
    if (!m_pCanvas)
        return nullptr;
    CStrokeTool* tool = m_pCanvas->CurrentTool();
    // The swap needs a current tool and an eraser on the canvas; without either, the current tool
    // stands.
    if (CTabletPoint::m_fInverted && tool && tool->Type() != kToolWarp && m_pCanvas->EraserTool())
        tool = m_pCanvas->EraserTool();
    // The cast gives null for a tool that is no CToolBase, as for no tool at all, so callers must
    // check.
    return dynamic_cast<CToolBase*>(tool);
}

int CPV2CursorManager::ButtonState()
{
    const CTabletServices* services = CAppBase::m_pApp ? CAppBase::m_pApp->TabletServices() : nullptr;
    // With no application or no tablet services the button counts as up.
    return services && services->ButtonDown() ? 1 : 0;
}
