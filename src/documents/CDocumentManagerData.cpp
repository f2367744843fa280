// The document manager's part of the backbone bus: the document list ids,
// then the active document.
#include "app/AppDataIDs.h"
#include "documents/BusValues.h"
#include "documents/CDocumentManager.h"
#include "framework/CAppBase.h"
#include "framework/CTabletServices.h"
#include "widgets/CWidget.h"
#include <cmath>

namespace {

enum : int {
    kIdInterfaceStart = int(0xFF000001),
    kIdNewPainting = int(0xFF000002),
    kIdStrokeAtStylus = int(0xFF000017),
    kIdToolChosen = int(0xFF000039),
    kIdToolDropped = int(0xFF00003A),
    kIdCount = int(0xFF001210),
    kIdNames = int(0xFF001211),
    kIdIDs = int(0xFF001212),
    kIdActivateIndex = int(0xFF001213),
    kIdActivateID = int(0xFF001214),
    kIdActive = int(0xFF001216),
    kIdAtIndex = int(0xFF001217),
    kIdWithID = int(0xFF001218),
    kIdClose = int(0xFF001219),
    kIdCycle = int(0xFF00121A),
    kIdAnyUnsaved = int(0xFF00121C),
};

int32_t RoundHalfAway(float v)
{
    // The cast cuts toward zero, so the half is added away from zero first: 2.5 becomes 3 and -2.5
    // becomes -3.
    return int32_t(v > 0 ? v + 0.5f : v - 0.5f);
}

} // namespace

// An id is tried in a fixed order: export and print, the list and lookup ids, the ids that need
// special handling, and at last the active document.
int CDocumentManager::ProcessData(int id, const void* data, int64_t size, int set)
{
    CDocument* active = Active();
    // Export and print come before the test for an active document because they report a missing
    // one with a code of their own, while the other ids then answer kErrNone.
    if (id == int(0xFF000006))
        return ExportActiveImage(data, size);
    if (id == int(0xFF000009) && set)
        return PrintActive(data, size);
    if (!active)
        return kErrNone;
    int rc = kErrNone;
    // Both return true when they have dealt with the id, and rc then holds the answer. After a
    // close or cycle the pointer taken at the top is no longer the active document, so nothing
    // below may run for those ids.
    if (AnswerListIds(id, data, size, set, rc) || AnswerDocumentLookups(id, data, size, set, rc))
        return rc;
    // The canvas widget exists once the interface starts, but it has its
    // size only when the start-up has finished laying out the window.
    CCanvas& canvas = active->Canvas();
    // A canvas without a width has no painting yet; the two start-up ids then do nothing and still
    // succeed.
    const bool painting = canvas.Width() > 0;
    if (id == kIdInterfaceStart)
        return painting ? canvas.SetupCanvasWidget(nullptr) : int(kErrNone);
    if (id == int(kMsgStartupFinished))
        return painting ? active->ShowOnCanvasWidget() : int(kErrNone);
    if (id == kIdToolChosen || id == kIdToolDropped)
        return PassToEveryDocument(id, data, size, set);
    // The counterpart to CreateNewDocument, which sets the former document's state to 0: the new
    // one gets state 1 here, once it has accepted the id and is not the only document.
    if (id == kIdNewPainting) {
        if (active->ProcessData(id, data, size, set) == kErrNone && DocumentCount() >= 2)
            active->ChangeMDIState(1);
        Notify(int(0xFF001215), active, 1);
        return kErrNone;
    }
    if (id == kIdStrokeAtStylus && StartStrokeAtStylus(rc))
        return rc;
    return active->ProcessData(id, data, size, set);
}

bool CDocumentManager::AnswerListIds(int id, const void* data, int64_t size, int set, int& rc)
{
    switch (id) {
    case kIdCount:
        // A set request brings no record to fill, so it skips the answer and only travels on to
        // the active document, as the other two list ids do.
        if (auto* count = set ? nullptr : BusRecord<int32_t>(data, size))
            *count = DocumentCount();
        break;
    case kIdNames:
        if (auto* names = set ? nullptr : BusRecord<gCArray<gCString>>(data, size))
            if (names->SetSize(DocumentCount()) == kErrNone)
                for (int32_t i = 0; i < DocumentCount(); ++i)
                    (*names)[i] = m_aDocuments[size_t(i)]->Info().m_sName;
        break;
    case kIdIDs:
        if (auto* ids = set ? nullptr : BusRecord<gCArray<int64_t>>(data, size))
            if (ids->SetSize(DocumentCount()) == kErrNone)
                for (int32_t i = 0; i < DocumentCount(); ++i)
                    (*ids)[i] = int64_t(m_aDocuments[size_t(i)]->ID());
        break;
    case kIdActivateIndex:
    case kIdActivateID: {
        int64_t key = 0;
        // Activation is answered here in full and not passed on. Comparing the id yields fByID: 1
        // for an identifier, 0 for an index.
        rc = ReadBusInteger(data, size, key) ? SetActiveDocument(key, id == kIdActivateID) : int(kErrBadParam);
        return true;
    }
    case kIdClose:
        // The last document stays open, but the id still goes on to it.
        if (DocumentCount() >= 2)
            CloseActiveDocument();
        break;
    case kIdCycle:
        if (DocumentCount() >= 2) {
            int64_t backward = 0;
            // A record that holds no integer leaves backward at 0, so the list turns forward.
            ReadBusInteger(data, size, backward);
            CycleDocuments(backward != 0);
        }
        break;
    case kIdAnyUnsaved:
        // The first unsaved document settles the answer. Otherwise the record holds 0 and the id
        // goes on to the active document.
        if (AnyUnsaved(data, size))
            return true;
        break;
    default:
        return false;
    }
    // The notices and lists go on to the (new) active document.
    rc = Active()->ProcessData(id, data, size, set);
    return true;
}

// Records the application layer sends carry a document's identifier, since
// it cannot name a document; the larger records carry the document itself.
bool CDocumentManager::AnswerDocumentLookups(int id, const void* data, int64_t size, int set, int& rc)
{
    if (id != kIdActive && id != kIdAtIndex && id != kIdWithID)
        return false;
    rc = kErrNone;
    if (!data) {
        rc = kErrBadParam;
    } else if (id == kIdActive && size == int64_t(sizeof(int32_t))) {
        *BusRecord<int32_t>(data, size) = int32_t(Active()->ID());
    } else if (id == kIdActive) {
        if (auto* document = BusRecord<CDocument*>(data, size))
            *document = Active();
    } else if (id == kIdAtIndex && size == int64_t(sizeof(SDocumentAtIndex))) {
        auto* at = BusRecord<SDocumentAtIndex>(data, size);
        CDocument* document = DocumentAt(at->nIndex);
        // An index outside the list gives identifier 0 and an unmodified flag.
        at->nID = document ? int32_t(document->ID()) : 0;
        at->fModified = document ? *document->ModifiedFlag() : 0;
    } else if (auto* record = BusRecord<SDocumentAt>(data, size)) {
        const int64_t index = id == kIdAtIndex ? record->nKey : GetIndexFromID(uint64_t(record->nKey));
        // The range is checked on the 64-bit value before it is narrowed, so a key of 4294967296
        // gives null instead of passing for index 0. An unknown identifier arrives as -1 and gives
        // null too.
        record->pDocument = index >= 0 && index < DocumentCount() ? DocumentAt(int32_t(index)) : nullptr;
    }
    (void)set;
    return true;
}

bool CDocumentManager::AnyUnsaved(const void* data, int64_t size)
{
    // Without a record of the right size there is nowhere to put the answer, so the id is left to
    // the active document.
    auto* unsaved = BusRecord<int32_t>(data, size);
    if (!unsaved)
        return false;
    *unsaved = 0;
    for (const auto& document : m_aDocuments)
        if (*document->ModifiedFlag()) {
            *unsaved = 1;
            return true;
        }
    return false;
}

int CDocumentManager::PassToEveryDocument(int id, const void* data, int64_t size, int set)
{
    for (int32_t i = 1; i <= DocumentCount(); ++i) {
        // The remainder puts the active document last: three documents are visited as 1, 2, 0, and
        // a single one as 0. The first failure ends the round, so the documents after it do not
        // get the id.
        CDocument& document = *m_aDocuments[size_t(i % DocumentCount())];
        if (const int rc = document.ProcessData(id, data, size, set))
            return rc;
    }
    return kErrNone;
}

// A stroke where the stylus is, when it is over the canvas widget: true
// with rc the stroke's answer; false to pass the id on.
bool CDocumentManager::StartStrokeAtStylus(int& rc)
{
    CCanvas* canvas = ActiveCanvas();
    CWidget* widget = canvas ? canvas->CanvasWidget() : nullptr;
    CWidget* parent = widget ? widget->Parent() : nullptr;
    CTabletServices* services = CAppBase::m_pApp ? CAppBase::m_pApp->TabletServices() : nullptr;
    // With a single document, or without a widget in a parent or tablet services, the id is left
    // to the active document.
    if (!parent || DocumentCount() < 2 || !services)
        return false;
    CTabletPoint point;
    point.pressure = 1.0f;
    // 1 only says the pen gave no pressure, which the preset 1 stands for.
    if ((rc = services->GetPoint(point)) != kErrNone && rc != kErrGeneric)
        return true;
    // The point is kept twice: in window coordinates for the hit test on the parent, and in the
    // widget's own coordinates for the stroke.
    const gCPoint at{RoundHalfAway(point.x), RoundHalfAway(point.y)};
    gCPoint local = at;
    widget->BackdropToLocal(local);
    // Asking the parent, rather than testing the canvas's bounds, also rules out a spot where
    // another widget is found instead. The caller ignores rc on false, so a kErrGeneric left in it
    // does no harm.
    if (parent->WidgetAtPoint(at) != widget)
        return false;
    CWidget* capture = nullptr;
    rc = CCanvas::CanvasLDown(canvas, widget, capture, local);
    // kErrNone is also the answer when nothing was done, so a stroke that began is reported as
    // kErrHandled.
    if (rc == kErrNone)
        rc = kErrHandled;
    return true;
}
