// The stencil manager's list, its data ids and the paintings coming and going.
#include "stencils/CPV3FrisketManager.h"
#include "collections/CPV3PackageFileGroup.h"
#include "app/CPV3PersistencyManager.h"
#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "collections/CImageLibraryManager.h"
#include "documents/CDocument.h"
#include "documents/CFrisketBase.h"
#include "framework/SDocResize.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV6FrisketWidgetRulerCharArray.h"
#include "tools/CStrokeRecorder.h"
#include "stencils/CStencilPaintingBlocks.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// Passed as the maker in InstallLayer. The constructor has already registered the manager by the
// time its preferences are read.
std::unique_ptr<gCCmdTarget> Make(ZER3AVAzoride& ui)
{
    auto manager = std::make_unique<CPV3FrisketManager>();
    manager->ReadPreferences(ui.Preferences());
    return manager;
}

// The canvas of the document a document notice names, or null.
CCanvas* CanvasOfNotice(const void* data, int64_t size)
{
    // The size must match the record exactly, so a notice of another shape is ignored and not
    // misread.
    if (!data || size != int64_t(sizeof(SDocumentNotice)))
        return nullptr;
    const CDocument* document = static_cast<const SDocumentNotice*>(data)->pDocument;
    return document ? &document->Canvas() : nullptr;
}

} // namespace

// Registers itself as the canvas stencils' handler and as s_pCurrent, replacing whichever manager
// was there before. The random state starts from fixed values, the same for every new manager.
CPV3FrisketManager::CPV3FrisketManager()
{
    m_Random.w0 = 0x5EED1234u;
    m_Random.w1 = 0x9E3779B9u;
    CCanvasStencils::Install(this);
    s_pCurrent = this;
    CStencilPaintingBlocks::Install();
}

// Each registration is cleared only if it still points here, so destroying an older manager does
// not unhook a newer one.
CPV3FrisketManager::~CPV3FrisketManager()
{
    if (CCanvasStencils::Installed() == this)
        CCanvasStencils::Install(nullptr);
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    // The widgets stay with the widget tree; they must not call back.
    for (CFrisketWidget* stencil : m_aFriskets)
        stencil->SetManager(nullptr);
    CPV6FrisketWidgetRulerCharArray::DestroyAll();
}

// The package callback looks up s_pCurrent when it is called, not now, so it follows a replaced
// manager and gives null once there is none.
void CPV3FrisketManager::InstallLayer()
{
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kStencilManager, &Make);
    // Stencil images go into resource packages from the stencil library.
    package_kinds::Provide(kPackageStencils, nullptr,
                           [](int64_t) { return s_pCurrent ? s_pCurrent->Collection() : nullptr; });
}

// Asks the backbone once and caches the answer; while that is null, each call asks again. The
// cache has to be dropped when the active document changes or closes, as the cases in ProcessData
// do.
CCanvas* CPV3FrisketManager::Canvas()
{
    if (!m_pCanvas)
        (void)GetBackboneData(int(kCanvasItself), &m_pCanvas, sizeof m_pCanvas);
    return m_pCanvas;
}

// A container set explicitly wins; otherwise stencils go beside the canvas widget, under its
// parent. Null when there is no canvas, canvas widget or parent.
CWidget* CPV3FrisketManager::Container()
{
    if (m_pContainer)
        return m_pContainer;
    CCanvas* canvas = Canvas();
    CWidget* widget = canvas ? canvas->CanvasWidget() : nullptr;
    return widget ? widget->Parent() : nullptr;
}

// Compares addresses and reads nothing of the stencil itself.
bool CPV3FrisketManager::Takes(const CFrisketWidget& stencil) const
{
    return std::find(m_aFriskets.begin(), m_aFriskets.end(), &stencil) != m_aFriskets.end();
}

// A stencil of the active painting, shown, masking or guiding as asked.
bool CPV3FrisketManager::TakesPart(const CFrisketWidget& stencil, bool masking)
{
    return stencil.Canvas() == Canvas() && stencil.Visible() && (masking ? stencil.Masks() : stencil.Guides());
}

int32_t CPV3FrisketManager::ActiveCount()
{
    CCanvas* canvas = Canvas();
    return canvas ? int32_t(std::count_if(m_aFriskets.begin(), m_aFriskets.end(),
                                          [canvas](const CFrisketWidget* s) { return s->Canvas() == canvas; }))
                  : 0;
}

// Does nothing for a stencil not in the list, so a second call is harmless. The stencil is hidden
// and remasked while still listed, and removed last.
void CPV3FrisketManager::FrisketDeleted(CFrisketWidget* stencil)
{
    const auto at = std::find(m_aFriskets.begin(), m_aFriskets.end(), stencil);
    if (at == m_aFriskets.end())
        return;
    if (CXFormOverlayManager* overlay = CXFormOverlayManager::Current())
        overlay->DetachFrom(stencil, 1);
    // Once hidden, TakesPart refuses it for both masking and guiding, so this comes before the
    // remasking.
    stencil->SetVisibility(0, 0);
    (void)RemaskFrisket(stencil);
    // Looked up again because the iterator found above would no longer be valid if the calls in
    // between changed the list.
    m_aFriskets.erase(std::find(m_aFriskets.begin(), m_aFriskets.end(), stencil));
}

// Makes the given canvas the active one. A stencil becomes visible only if it belongs to that
// canvas and is itself set to be shown; the rebuild follows once all visibilities are settled.
int CPV3FrisketManager::ChangeMDIState(CCanvas* canvas)
{
    m_pCanvas = canvas;
    for (CFrisketWidget* stencil : m_aFriskets) {
        const bool mine = stencil->Canvas() == canvas;
        stencil->SetVisibility(mine && stencil->Shown(), 0);
    }
    RebuildEverything();
    return kErrNone;
}

void CPV3FrisketManager::DocumentClosed(CCanvas* canvas)
{
    // DeleteMe can shrink the list, so the walk runs backwards: removing place 2 leaves places 0
    // and 1 where they were. The bounds check covers a deletion that takes out more than one
    // entry.
    for (size_t i = m_aFriskets.size(); i-- > 0;)
        if (i < m_aFriskets.size() && m_aFriskets[i]->Canvas() == canvas)
            (void)m_aFriskets[i]->DeleteMe(0);
    // Otherwise Canvas() would go on returning the closed document's canvas.
    if (m_pCanvas == canvas)
        m_pCanvas = nullptr;
}

// The view changes: the active painting's stencils hide while it moves and
// follow it when it ends.
int CPV3FrisketManager::ShowActive(int show)
{
    CCanvas* canvas = Canvas();
    for (CFrisketWidget* stencil : m_aFriskets) {
        // Stencils that are set to be hidden are skipped, so the end of a view change does not
        // bring them back.
        if (stencil->Canvas() != canvas || !stencil->Shown())
            continue;
        stencil->SetVisibility(show, 0);
    }
    // Hiding needs no rebuild; only the return to view does.
    if (show)
        RebuildEverything();
    return kErrNone;
}

// Returns whether the id was recognised; answer is meant to be read only when it was. For a get,
// data is the caller's output buffer, hence the const_casts, and a buffer too small for the count
// or turn key leaves the request unanswered.
bool CPV3FrisketManager::AnswerGet(int id, const void* data, int64_t size, int& answer)
{
    answer = kErrHandled;
    if (GetSetting(id, data, size) || AnswerLookup(id, data, size))
        return true;
    if (id == kDataTurnKey && data && size >= int64_t(sizeof(int32_t))) {
        const int32_t key = int32_t(m_nTurnKey);
        std::memcpy(const_cast<void*>(data), &key, sizeof key);
        return true;
    }
    if (id != kDataCount || !data || size < int64_t(sizeof(int32_t)))
        return false;
    const int32_t count = ActiveCount();
    std::memcpy(const_cast<void*>(data), &count, sizeof count);
    return true;
}

// Counts n down over the active painting's stencils only, since the decrement is reached just for
// a match. With n = 1 the first match is passed over and the second returned.
CFrisketWidget* CPV3FrisketManager::ActiveAt(int32_t n)
{
    CCanvas* canvas = Canvas();
    for (CFrisketWidget* stencil : m_aFriskets)
        if (canvas && stencil->Canvas() == canvas && n-- == 0)
            return stencil;
    return nullptr;
}

// An id that belongs to a stencil of another painting gives null.
CFrisketWidget* CPV3FrisketManager::GetFrisketByUniqueIDForActiveDocument(uint32_t id)
{
    CCanvas* canvas = Canvas();
    for (CFrisketWidget* stencil : m_aFriskets)
        if (canvas && stencil->Canvas() == canvas && stencil->UniqueID() == id)
            return stencil;
    return nullptr;
}

// With perDocument set, only the active painting's stencils are counted, giving the place ActiveAt
// takes. If the list belongs to canvases A, B, A, A and A is active, the last stencil is 2 per
// document and 3 in the whole list. Returns -1 if it is not found.
int32_t CPV3FrisketManager::GetIndexForFrisket(const CFrisketWidget* stencil, int perDocument)
{
    CCanvas* canvas = Canvas();
    int32_t index = 0;
    for (CFrisketWidget* each : m_aFriskets) {
        if (perDocument && (!canvas || each->Canvas() != canvas))
            continue;
        if (each == stencil)
            return index;
        ++index;
    }
    return -1;
}

// The lookups: {key, stencil} records, the key a place in the whole list,
// a unique id or a place among the active painting's stencils.
bool CPV3FrisketManager::AnswerLookup(int id, const void* data, int64_t size)
{
    if (id != kDataAtIndex && id != kDataByID && id != kDataActiveAt)
        return false;
    // The id is known, so the request still counts as answered although nothing can be written.
    if (!data || size < int64_t(sizeof(SFrisketQuery)))
        return true;
    auto* query = static_cast<SFrisketQuery*>(const_cast<void*>(data));
    const int64_t key = query->nKey;
    CFrisketWidget* found = nullptr;
    if (id == kDataAtIndex)
        found = key >= 0 && key < int64_t(m_aFriskets.size()) ? m_aFriskets[size_t(key)] : nullptr;
    else if (id == kDataByID)
        found = GetFrisketByUniqueIDForActiveDocument(uint32_t(key));
    else
        found = key >= 0 && key <= INT32_MAX ? ActiveAt(int32_t(key)) : nullptr;
    // Written even when nothing was found, so the caller sees null and not an old value.
    query->pFrisket = found;
    return true;
}

// The entry point for both gets (set is 0) and sets. Depending on the id, size is a byte count, a
// flag, a number or the address of an object, and data is an input, a record to write the result
// into, or unused. A sender must follow the convention of its id, as the casts cannot check it.
// Ids not known here return kErrNone.
int CPV3FrisketManager::ProcessData(int id, const void* data, int64_t size, int set)
{
    int answer = kErrNone;
    if (!set)
        return AnswerGet(id, data, size, answer) ? answer : kErrNone;
    // Setting ids, such as those the stencil menu sends for mode and flips, are tried first; the
    // switch sees only what SetSetting declines.
    if (SetSetting(id, data, size, answer))
        return answer;
    switch (id) {
    case ZER3AVAzoride::kDataRunManagerCommand:
        // The command's outcome goes into the record; the return value is kErrNone either way.
        if (auto* record = static_cast<ZER3AVAzoride::SManagerCommand*>(const_cast<void*>(data)))
            record->nResult = RunCommand(record->nCommand, record->nArgument);
        return kErrNone;
    case kDataWindowSize:
        RebuildEverything();
        return kErrNone;
    case kDataTurnKey:
        // Copied with memcpy, so data need not be aligned. A key that SetTurnKey refuses is
        // reported as a bad parameter, like a missing one.
        if (int32_t key = 0; data && size >= int64_t(sizeof key)) {
            std::memcpy(&key, data, sizeof key);
            return SetTurnKey(uint32_t(key)) ? int(kErrHandled) : int(kErrBadParam);
        }
        return kErrBadParam;
    case ZER3AVAzoride::kDataWritePreferences:
        return data ? gCPersistencyUtils::WritePersistencyData(static_cast<gCMemFile*>(const_cast<void*>(data)),
                                                               int(kPrefTurnKey), int(m_nTurnKey))
                    : int(kErrNone);
    case kDataUndoStepBegins:
    case kDataMergeEdit:
        (void)MergeCurrentAndTempLayer();
        return kErrNone;
    case kDataMakeStencil:
        // Here size is the kind of stencil: 0 starts out masking only, any other kind masking and
        // guiding. The script is told only if one was made.
        if (const CFrisketWidget* made = CreateFrisket(nullptr, int32_t(size),
                                                       size != 0 ? CFrisketWidget::kModeMaskAndGuide
                                                                 : CFrisketWidget::kModeMask,
                                                       gCPoint{-1, -1}, gCString()))
            ScriptAdded(*made, nullptr);
        return kErrHandled;
    case SFrisketEvent::kDataReplay:
        if (!data || size < int64_t(sizeof(SFrisketEvent)))
            return kErrNone;
        // The replay's own result is stored in the event, while the return value only says that
        // the event was taken.
        static_cast<SFrisketEvent*>(const_cast<void*>(data))->nResult =
            Replay(*static_cast<SFrisketEvent*>(const_cast<void*>(data)));
        return kErrHandled;
    case kDataShowStencils:
        // Exactly 1 shows; any other value hides.
        return ShowActive(size == 1);
    case kDataFromLayer:
    case kDataFromSelection: {
        int32_t layer = -1;
        // A selection needs no data and leaves the layer at -1; a layer request must carry exactly
        // one int32_t.
        if (id == kDataFromLayer) {
            if (!data || size != int64_t(sizeof layer))
                return kErrBadParam;
            std::memcpy(&layer, data, sizeof layer);
        }
        CFrisketWidget* made = nullptr;
        return CreateFrisketFromLayerOrSelection(layer, id == kDataFromSelection, &made);
    }
    case kDataRemove:
        return RemoveWithUndo(reinterpret_cast<CFrisketWidget*>(static_cast<intptr_t>(size)));
    case kDataRemoveAll:
        // Takes the stencils of every painting, not just the active one, backwards for the same
        // reason as in DocumentClosed.
        for (size_t i = m_aFriskets.size(); i-- > 0;)
            if (i < m_aFriskets.size())
                (void)m_aFriskets[i]->DeleteMe(0);
        return kErrNone;
    case kDataRemask:
        // The address in size is looked up in the list before use. Zero or an address not listed
        // falls through to rebuilding everything.
        if (auto* stencil = reinterpret_cast<CFrisketWidget*>(static_cast<intptr_t>(size)); stencil && Takes(*stencil))
            return RemaskFrisket(stencil);
        // Every one: also sent once the painting took a new size, which
        // moves the stencils in the window too.
        RebuildEverything();
        return kErrNone;
    case kDataCentrePin:
        return CentrePin(reinterpret_cast<CFrisketWidget*>(static_cast<intptr_t>(size)));
    case kDataPromptText:
        // Text is taken only while a rotation is being asked for, so the answer to some other
        // prompt is not read as an angle. Here size is the address of the string.
        return size && m_nRotationAsked ? TakeTypedRotation(*reinterpret_cast<const gCString*>(static_cast<intptr_t>(size)))
                                        : int(kErrNone);
    case kDataPromptCancelled:
        // Forgotten so that a later prompt's text is not taken for this rotation.
        m_nRotationAsked = 0;
        return kErrNone;
    case CPV4AddToCategorySetup::kDataAnswer: {
        const auto* request = static_cast<const CPV4AddToCategorySetup*>(data);
        // The request id tells the answer to this manager's own question from answers meant for
        // others.
        if (!request || request->m_nRequestID != kRequestAddToLibrary)
            return kErrNone;
        // Zero means no file was chosen, so the pending request is dropped; otherwise size is the
        // address of the file reference.
        if (!size) {
            m_nLibraryAsked = 0;
            return kErrNone;
        }
        return SaveAskedMaskToLibrary(*reinterpret_cast<const gCFRef*>(static_cast<intptr_t>(size)));
    }
    case kDataFromStream:
        if (!data || size <= 0)
            return kErrNone;
        (void)LoadFrisketFromProjectFile(*static_cast<gCStream*>(const_cast<void*>(data)), size);
        return kErrHandled;
    case kDataDocResizing:
        // Here data is the canvas and size the address of the resize record; without both nothing
        // is adjusted.
        if (auto* canvas = static_cast<CCanvas*>(const_cast<void*>(data)); canvas && size)
            return AdjustFrisketsForDocResize(*canvas, *reinterpret_cast<const SDocResize*>(static_cast<intptr_t>(size)));
        return kErrNone;
    case kDataDocTurningQuarter:
    case kDataDocTurningHalf:
        if (auto* canvas = static_cast<CCanvas*>(const_cast<void*>(data)))
            return TurnWithDocument(*canvas, id == kDataDocTurningHalf ? 2 : size == 0 ? 1 : -1);
        return kErrNone;
    case kDataDocumentChanged:
        // The active painting's canvas is asked for afresh.
        m_pCanvas = nullptr;
        // With no active canvas the stencils keep the visibility they had.
        return Canvas() ? ChangeMDIState(Canvas()) : int(kErrNone);
    case kDataDocumentClosed:
        if (CCanvas* closed = CanvasOfNotice(data, size))
            DocumentClosed(closed);
        return kErrNone;
    default:
        return kErrNone;
    }
}
