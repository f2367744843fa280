// A document's drawing aids: the live and stored sets, their blocks in the
// painting file and their data ids.
#include "documents/BusValues.h"
#include "documents/CDocument.h"
#include "base/gCStream.h"
#include "widgets/CWidget.h"
#include <algorithm>

namespace {

using EKind = CDrawingAidSet::EKind;

// Runs of three ids hold one request for the grid, the guides and the perspective in that order,
// and they follow each other without gaps. A run cannot grow without colliding with the next, and
// some handlers tell two runs apart by comparing the id with the start of the later one.
enum : int {
    kIdDefaultPerspective = int(0xFF0011E1),
    kIdHorizontalGuide = int(0xFF0011EE),
    kIdVerticalGuide = int(0xFF0011EF),
    kIdGuidesAtPoint = int(0xFF0011F0),
    kIdSetCount = int(0xFF0011F5),     // + kind: grid, guides, perspective
    kIdSetWithID = int(0xFF0011F8),    // + kind
    kIdSetAtIndex = int(0xFF0011FB),   // + kind
    kIdActivateSet = int(0xFF0011FE),  // + kind
    kIdDeleteSet = int(0xFF001201),    // + kind
    kIdNewSet = int(0xFF001204),       // + kind
    kIdCopyLiveSet = int(0xFF001207),  // + kind
    kIdSetName = int(0xFF00120A),      // + kind
    kIdPasteInPerspective = int(0xFF00120D),
    kIdChanged = int(0xFF00000D),
    kIdPaste = int(0xFF001020),
    kIdPerspectiveShown = int(0xFF0011DA),
    kIdDocumentChanged = int(0xFF001215),
};

// The kind of an id in a run of three (grid, guides, perspective) from the first.
bool KindInRun(int id, int first, EKind& kind)
{
    if (id < first || id > first + 2)
        return false;
    // The order is spelled out here so that it does not depend on the values of EKind. For
    // kIdSetCount, the id two further on picks index 2, the perspective.
    static constexpr EKind kRunOrder[] = {CDrawingAidSet::kGrid, CDrawingAidSet::kGuides, CDrawingAidSet::kPerspective};
    kind = kRunOrder[id - first];
    return true;
}

// Reads a block's tag and puts the stream back at the block.
int PeekTag(gCStream& stream, uint32_t& tag)
{
    // The position is restored even when the read fails, and the read's error is reported ahead of
    // the one from moving back.
    const long long at = stream.GetFilePos();
    unsigned int read = 0;
    const int rc = stream.ReadUint32(read);
    tag = read;
    const int rcBack = stream.SetFilePos(at);
    return rc ? rc : rcBack;
}

void SendChanged()
{
    gCCmdTarget::SetBackboneData(kIdChanged, nullptr, 0);
}

} // namespace

// Ties the new set to this document's canvas before it is loaded, copied into or stored.
std::unique_ptr<CDrawingAidSet> CDocument::NewSet(EKind kind) const
{
    auto set = std::make_unique<CDrawingAidSet>(kind);
    set->SetCanvas(m_pCanvas.get());
    return set;
}

// A full list drops its oldest set to make room. The list owns its sets, so a pointer handed out
// in a record lasts only until its set is dropped here or in DeleteSet.
void CDocument::Store(EKind kind, std::unique_ptr<CDrawingAidSet> set)
{
    auto& stored = m_aStored[kind];
    if (stored.size() >= kMaxStoredSets)
        stored.erase(stored.begin());
    stored.push_back(std::move(set));
}

// Always yields a set: -1, or an identifier that no stored set carries, means the live one.
CDrawingAidSet& CDocument::SetWithID(EKind kind, int32_t id)
{
    if (id != -1)
        for (const auto& set : m_aStored[kind])
            if (set->ID() == uint32_t(id))
                return *set;
    return *m_aLive[kind];
}

// Copies the stored set's contents into the live object, which stays the same object, and leaves
// the stored one in its list. An unknown identifier resolves to the live set and so changes
// nothing.
void CDocument::SetActiveByID(EKind kind, int32_t id)
{
    CDrawingAidSet& set = SetWithID(kind, id);
    if (&set == m_aLive[kind].get())
        return;
    m_aLive[kind]->Copy(set);
    if (CWidget* widget = m_pCanvas->CanvasWidget())
        widget->InvalidateClient(1);
}

// Works on stored sets only: -1 empties the list, and an unknown identifier removes nothing. The
// live set stays.
void CDocument::DeleteSet(EKind kind, int32_t id)
{
    auto& stored = m_aStored[kind];
    if (id == -1)
        stored.clear();
    else
        std::erase_if(stored, [id](const auto& set) { return set->ID() == uint32_t(id); });
}

// The live sets must be written before the stored ones, because LoadNewGridGuide takes the first
// block of each kind as the live set and later ones as stored.
int CDocument::SaveGridsAndGuides(gCStream& stream) const
{
    static constexpr EKind kOrder[] = {CDrawingAidSet::kGrid, CDrawingAidSet::kGuides, CDrawingAidSet::kPerspective};
    for (EKind kind : kOrder)
        if (const int rc = m_aLive[kind]->Save(stream))
            return rc;
    for (EKind kind : kOrder)
        for (const auto& set : m_aStored[kind])
            if (const int rc = set->Save(stream))
                return rc;
    return kErrNone;
}

// Takes one block, whose tag the caller has read ahead while leaving the stream at the block's
// start. A tag of another sort succeeds without reading anything.
int CDocument::LoadNewGridGuide(gCStream& stream, uint32_t tag)
{
    EKind kind;
    if (!CDrawingAidSet::KindOfTag(tag, kind))
        return kErrNone;
    if (!m_aFirstBlockRead[kind]) {
        // Marked before the load, so a first block that fails still counts as the live one.
        m_aFirstBlockRead[kind] = true;
        m_aLive[kind]->SetCanvas(m_pCanvas.get());
        return m_aLive[kind]->Load(stream);
    }
    std::unique_ptr<CDrawingAidSet> set = NewSet(kind);
    if (const int rc = set->Load(stream))
        return rc;
    // Undo records and set switches find a set by its identifier: a file
    // that repeats one gets a fresh one for the later set.
    const auto taken = [&](uint32_t id) {
        return m_aLive[kind]->ID() == id ||
               std::any_of(m_aStored[kind].begin(), m_aStored[kind].end(), [id](const auto& s) { return s->ID() == id; });
    };
    if (taken(set->ID()))
        set->TakeNewID();
    Store(kind, std::move(set));
    return kErrNone;
}

// Must run before another painting's blocks are read. With the marks left set, that file's live
// sets would land among the stored ones.
void CDocument::RestartGridGuideLoad()
{
    std::fill(std::begin(m_aFirstBlockRead), std::end(m_aFirstBlockRead), false);
}

// Reads blocks until the given length is used up, a block fails, or a tag that is no drawing aid
// turns up. That last case ends the loop without an error.
int CDocument::LoadAllGridGuideSets(gCStream& stream, int64_t length)
{
    RestartGridGuideLoad();
    const long long start = stream.GetFilePos();
    const long long end = start + std::max<int64_t>(length, 0);
    int rc = kErrNone;
    // Each block read moves on past itself, and a failed one ends the reading.
    while (!rc && stream.GetFilePos() < end) {
        uint32_t tag = 0;
        EKind kind;
        if (PeekTag(stream, tag) || !CDrawingAidSet::KindOfTag(tag, kind))
            break;
        rc = LoadNewGridGuide(stream, tag);
    }
    // Moves to the end of the section however the loop ended, so the caller continues at the right
    // place: a start of 100 and a length of 50 always lead to 150. A block's error is returned
    // ahead of one from this move.
    const int rcEnd = stream.SetFilePos(end);
    return rc ? rc : rcEnd;
}

// Loads one block over the live set of its kind, whatever the first-block marks say. Unlike
// LoadNewGridGuide, it treats a foreign tag as an error.
int CDocument::SetActiveGridGuideFromFile(gCStream& stream)
{
    uint32_t tag = 0;
    if (const int rc = PeekTag(stream, tag))
        return rc;
    EKind kind;
    if (!CDrawingAidSet::KindOfTag(tag, kind))
        return kErrFileReadWrite;
    m_aLive[kind]->SetCanvas(m_pCanvas.get());
    return m_aLive[kind]->Load(stream);
}

// --- Data ids ------------------------------------------------------------------------

int CDocument::ProcessData(int id, const void* data, int64_t size, int set)
{
    // The painting now on the screen shows its own symmetry puck, or none.
    if (id == kIdDocumentChanged)
        if (const auto* notice = BusRecord<SDocumentNotice>(data, size); notice && notice->pDocument == this)
            m_Symmetry.ShowControl();
    int rc = kErrNone;
    // The handlers are asked in turn, and the first to claim the id ends the search even when its
    // rc is an error. Unclaimed ids go on to the canvas, where only a non-zero result stops them,
    // and last to the script.
    if (m_pSnapAids->AnswerPerspective(id, data, size, set, rc))
        return rc;
    if (AnswerDrawingAids(id, data, size, set, rc) || AnswerSetRecords(id, data, size, set, rc) ||
        AnswerAidSettings(id, data, size, set, rc))
        return rc;
    // A canvas answers once it holds a painting.
    if (m_pCanvas->Width() > 0)
        if ((rc = m_pCanvas->ProcessData(id, data, size, set)))
            return rc;
    return m_pScript ? m_pScript->ProcessData(id, data, size, set) : int(kErrNone);
}

// Returns true for an id that belongs here even when nothing was done, as with a get of a set-only
// id, so that it is not offered further.
bool CDocument::AnswerDrawingAids(int id, const void* data, int64_t size, int set, int& rc)
{
    EKind kind;
    int64_t value = 0;
    if (id == kIdDefaultPerspective) {
        // Until perspectives can be made, the live one is shown as it is.
        m_aLive[CDrawingAidSet::kPerspective]->SetVisible(1);
        const SDocumentNotice notice{this, 1};
        SetUIData(kIdPerspectiveShown, &notice, sizeof notice);
    } else if (id == kIdHorizontalGuide || id == kIdVerticalGuide || id == kIdGuidesAtPoint) {
        if (set)
            rc = AddGuides(id, data, size);
    } else if (KindInRun(id, kIdSetCount, kind)) {
        if (int32_t* count = set ? nullptr : BusRecord<int32_t>(data, size))
            *count = int32_t(m_aStored[kind].size());
    } else if (KindInRun(id, kIdActivateSet, kind)) {
        if (set && ReadBusInteger(data, size, value))
            SetActiveByID(kind, int32_t(value));
    } else if (KindInRun(id, kIdDeleteSet, kind)) {
        if (set && ReadBusInteger(data, size, value))
            DeleteSet(kind, int32_t(value));
    } else if (id == kIdPasteInPerspective) {
        // The flag is up only while the paste request runs, and comes down whatever the result, so
        // a later ordinary paste is not affected.
        m_fPasteWithPerspective = 1;
        rc = SetBackboneData(kIdPaste, nullptr, 0);
        m_fPasteWithPerspective = 0;
    } else {
        return false;
    }
    return true;
}

// The records work in both directions: the caller fills in an identifier, index or name, and the
// answer is written back into the same record.
bool CDocument::AnswerSetRecords(int id, const void* data, int64_t size, int set, int& rc)
{
    EKind kind;
    if (KindInRun(id, kIdSetWithID, kind) || KindInRun(id, kIdSetAtIndex, kind)) {
        auto* record = set ? nullptr : BusRecord<SDrawingAidSetRecord>(data, size);
        if (!record)
            return true;
        const auto& stored = m_aStored[kind];
        // The later run reads nID as a position, the earlier one as an identifier. With two stored
        // sets, positions 0 and 1 give those sets, while 2 or -1 gives the live one.
        CDrawingAidSet* found = id >= kIdSetAtIndex ? (record->nID >= 0 && size_t(record->nID) < stored.size()
                                                           ? stored[size_t(record->nID)].get()
                                                           : m_aLive[kind].get())
                                                    : &SetWithID(kind, record->nID);
        // The pointer is borrowed; the document keeps the set.
        record->pSet = found;
        record->sName = found->Name();
    } else if (KindInRun(id, kIdNewSet, kind) || KindInRun(id, kIdCopyLiveSet, kind)) {
        if (auto* record = BusRecord<SDrawingAidSetRecord>(data, size))
            rc = NewStoredSet(kind, *record, id >= kIdCopyLiveSet);
    } else if (KindInRun(id, kIdSetName, kind)) {
        if (auto* record = BusRecord<SDrawingAidNameRecord>(data, size)) {
            // An identifier of -1, or an unknown one, reads or renames the live set.
            CDrawingAidSet& named = SetWithID(kind, record->nID);
            if (set)
                named.SetName(record->sName);
            else
                record->sName = named.Name();
        }
    } else {
        return false;
    }
    return true;
}

int CDocument::AddGuides(int id, const void* data, int64_t size)
{
    const int32_t width = m_pCanvas->Width();
    const int32_t height = m_pCanvas->Height();
    CDrawingAidSet& guides = *m_aLive[CDrawingAidSet::kGuides];
    // Both edges count as on the canvas: with a width of 800, 0 and 800 are taken and 801 is
    // quietly dropped. The test is made on the 64-bit value, so a huge number cannot wrap into
    // range when it is narrowed.
    const auto add = [this, &guides](int32_t direction, int64_t at, int32_t limit) {
        if (at < 0 || at > limit)
            return;
        guides.AddLine(direction, int32_t(at));
        SendChanged();
        (void)ScriptGuideChange(direction, int32_t(at), 0);
    };
    int64_t value = 0;
    if (id == kIdGuidesAtPoint) {
        // Each axis is judged by itself: the point 900, 100 on a canvas of 800 by 600 adds only
        // the horizontal guide at 100.
        if (const auto* point = BusRecord<gCPoint>(data, size)) {
            add(0, point->x, width);
            add(1, point->y, height);
        }
    } else if (ReadBusInteger(data, size, value)) {
        // Direction 1 holds horizontal guides, measured down the height, and direction 0 vertical
        // ones, measured across the width.
        add(id == kIdHorizontalGuide ? 1 : 0, value, id == kIdHorizontalGuide ? height : width);
    }
    if (CWidget* widget = m_pCanvas->CanvasWidget())
        widget->InvalidateClient(1);
    return kErrNone;
}

int CDocument::NewStoredSet(EKind kind, SDrawingAidSetRecord& record, bool fCopyLive)
{
    // Cleared first, so that a failed copy leaves the caller with no set and no identifier.
    record.nID = -1;
    record.pSet = nullptr;
    std::unique_ptr<CDrawingAidSet> made = NewSet(kind);
    if (fCopyLive)
        if (const int rc = made->Copy(*m_aLive[kind]))
            return rc;
    // Named after the copy, so the caller's name is the one that stays.
    made->SetName(record.sName);
    // Taken before the move, which leaves made empty. Store makes room before it appends, so the
    // new set is never the one dropped and the pointer holds on return.
    CDrawingAidSet* kept = made.get();
    Store(kind, std::move(made));
    record.pSet = kept;
    record.nID = int32_t(kept->ID());
    return kErrNone;
}
