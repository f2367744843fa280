// The swatch manager's sets: adding, removing, changing and moving swatches.
#include "gradients/CPV3SwatchManager.h"
#include "collections/CPV3PackageFileGroup.h"

#include "app/CUIPanel.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "collections/CPV3ResourceCollection.h"
#include "gradients/CSwatchBoard.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>

// Holds the global and document sets and carries out the changes to them. Swatches are found by
// UID with a linear search, and the edit methods work on the array that search returns. Swatches
// entering or leaving the document set are also pinned to or unpinned from the shared board, if
// there is one. Changes to the painting are reported through DocumentChanged, and changes for the
// panes through SetUIData. Requests from outside arrive in ProcessData, which hands them to these
// methods or to the library.
CPV3SwatchManager::CPV3SwatchManager() = default;

CPV3SwatchManager::~CPV3SwatchManager()
{
    // A manager made later may already be the current one, and its pointer must survive this
    // destructor.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

// The library is looked up through s_pCurrent at each call, so this can run before a manager
// exists; the answer is then null.
void CPV3SwatchManager::InstallLayer()
{
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kSwatchManager, &Make);
    // Swatch files go into resource packages through the library of the sets.
    package_kinds::Provide(kPackageSwatches, &IsObjectValid,
                           [](int64_t) { return s_pCurrent ? s_pCurrent->Collection() : nullptr; });
}

std::unique_ptr<gCCmdTarget> CPV3SwatchManager::Make(ZER3AVAzoride&)
{
    auto made = std::make_unique<CPV3SwatchManager>();
    // Without its folders the manager runs without a library.
    (void)made->SetupManager();
    // s_pCurrent does not own the manager; the caller does, through the returned pointer, and the
    // destructor clears it.
    s_pCurrent = made.get();
    return made;
}

CPV3SwatchManager::SwatchSet* CPV3SwatchManager::SwatchArray(int set)
{
    // Any other value, kTotal and kBothSets included, gives null, which callers taking a set from
    // outside must test.
    return set == kGlobal ? &m_aGlobal : set == kDocument ? &m_aDocument : nullptr;
}

const CPV3SwatchManager::SwatchSet* CPV3SwatchManager::SwatchArray(int set) const
{
    return set == kGlobal ? &m_aGlobal : set == kDocument ? &m_aDocument : nullptr;
}

int CPV3SwatchManager::SwatchCount(int set) const
{
    if (set == kTotal)
        return m_aGlobal.GetSize() + m_aDocument.GetSize();
    const SwatchSet* swatches = SwatchArray(set);
    return swatches ? swatches->GetSize() : 0;
}

CPV3SwatchManager::SwatchSet* CPV3SwatchManager::SwatchArrayForItemByUID(int uid, int* index)
{
    for (int set : {kGlobal, kDocument}) {
        SwatchSet& swatches = *SwatchArray(set);
        for (int i = 0; i < swatches.GetSize(); ++i)
            if (swatches[i].m_nUID == uid) {
                if (index)
                    *index = i;
                return &swatches;
            }
    }
    // A miss sets the index to -1, so no caller is left with a stale position.
    if (index)
        *index = -1;
    return nullptr;
}

CPV3SwatchInfo* CPV3SwatchManager::SwatchByUID(int uid)
{
    int index = -1;
    SwatchSet* swatches = SwatchArrayForItemByUID(uid, &index);
    // The pointer leads into the set's own storage, so don't hold it while swatches are removed or
    // moved.
    return swatches ? &(*swatches)[index] : nullptr;
}

int CPV3SwatchManager::LocationForSwatchByUID(int uid) const
{
    int index = -1;
    const SwatchSet* swatches = const_cast<CPV3SwatchManager*>(this)->SwatchArrayForItemByUID(uid, &index);
    // An unknown UID gives a null array, which equals neither set and so ends as -1.
    return swatches == &m_aGlobal ? kGlobal : swatches == &m_aDocument ? kDocument : -1;
}

void CPV3SwatchManager::DocumentChanged(int set)
{
    // Global swatches are not part of the painting, so changing them does not mark it as changed.
    if (set == kDocument)
        (void)SetBackboneData(kDataDocumentChanged, nullptr, 0);
}

void CPV3SwatchManager::NotifySetChanged(int set)
{
    (void)SetUIData(kDataSetChanged, nullptr, set);
}

void CPV3SwatchManager::PinDocumentSwatches(int from, int notify) const
{
    // Starting at an index lets AddSwatch pin just the swatch it appended, by passing the size
    // less 1. Without a board the loop does not run.
    for (int i = std::max(from, 0); s_pBoard && i < m_aDocument.GetSize(); ++i)
        (void)s_pBoard->PinSwatchToBoard(uint32_t(m_aDocument[i].m_nUID), notify);
}

void CPV3SwatchManager::UnpinDocumentSwatches(int from, int notify) const
{
    for (int i = std::max(from, 0); s_pBoard && i < m_aDocument.GetSize(); ++i)
        (void)s_pBoard->UnpinSwatchFromBoard(uint32_t(m_aDocument[i].m_nUID), notify);
}

int CPV3SwatchManager::ReplaceDocumentSet(const SwatchSet& swatches, int pin)
{
    // The old swatches must be unpinned before the copy, since their UIDs are known only from the
    // array it overwrites.
    UnpinDocumentSwatches(0, 0);
    const int rc = m_aDocument.Copy(swatches);
    if (pin)
        PinDocumentSwatches(0, 0);
    NotifySetChanged(kDocument);
    return rc;
}

int CPV3SwatchManager::AddSwatch(int set, CPixel colour, const gCString& name, int notify, int* uid)
{
    SwatchSet* swatches = SwatchArray(set);
    if (!swatches)
        return kErrBadParam;
    if (swatches->GetSize() >= kMaxSwatches)
        return kErrCreateObject;
    // The -1 draws a new UID, so a swatch added from another's colour and name never shares its
    // identity.
    CPV3SwatchInfo swatch(set, -1);
    swatch.m_Colour = colour;
    swatch.m_Name = name;
    if (const int rc = swatches->Add(swatch))
        return rc;
    if (uid)
        *uid = swatch.m_nUID;
    // Pinning reads the UID from the document set, so it has to follow the add. It happens even
    // when notify is 0, which holds back only the document and swatch notices.
    if (set == kDocument)
        PinDocumentSwatches(swatches->GetSize() - 1, notify);
    if (notify) {
        DocumentChanged(set);
        (void)SetUIData(kDataSwatchChanged, nullptr, swatch.m_nUID);
    }
    return kErrNone;
}

int CPV3SwatchManager::RemoveSwatch(int uid, int set, int notify)
{
    CSwatchRetriever removed{uid, set};
    // With set -1 the UID picks one swatch, and an unknown one returns kErrNone with no notice.
    // Otherwise the UID is ignored and the whole set is emptied.
    if (set == -1) {
        int index = -1;
        SwatchSet* swatches = SwatchArrayForItemByUID(uid, &index);
        if (!swatches)
            return kErrNone;
        const int location = swatches == &m_aGlobal ? kGlobal : kDocument;
        if (location == kDocument && s_pBoard)
            (void)s_pBoard->UnpinSwatchFromBoard(uint32_t(uid), notify);
        swatches->RemoveAt(index);
        DocumentChanged(location);
    } else if (SwatchSet* swatches = SwatchArray(set)) {
        removed.m_nUID = -1;
        // Noted before the set is emptied, so that clearing an already empty set does not mark the
        // painting as changed.
        const bool had = swatches->GetSize() > 0;
        // RemoveAll would lose the UIDs that the board needs for unpinning.
        if (set == kDocument)
            UnpinDocumentSwatches(0, notify);
        swatches->RemoveAll();
        if (had)
            DocumentChanged(set);
    } else {
        return kErrNone;
    }
    // The record lives on this call's stack, so a receiver must copy what it wants to keep.
    if (notify)
        (void)SetUIData(kDataRemoved, &removed, sizeof removed);
    return kErrNone;
}

int CPV3SwatchManager::SetSwatchData(int uid, const CPixel* colour, const gCString& name)
{
    CPV3SwatchInfo* swatch = SwatchByUID(uid);
    if (!swatch)
        return kErrBadParam;
    if (colour)
        swatch->m_Colour = *colour;
    // An empty name means "leave it", so a name is taken away by passing "%%" instead.
    if (name.Length() > 0)
        swatch->m_Name = name;
    DocumentChanged(LocationForSwatchByUID(uid));
    return kErrNone;
}

int CPV3SwatchManager::MoveSwatch(int uid, int position, int set)
{
    SwatchSet* target = SwatchArray(set);
    int index = -1;
    SwatchSet* source = SwatchArrayForItemByUID(uid, &index);
    // A position equal to the target's size is allowed and means the end.
    if (!target || !source || position < 0 || position > target->GetSize())
        return kErrHandled;
    if (source == target) {
        // In a set of 3, moving the swatch at index 2 to position 2 or 3 would change nothing.
        if (index == position || (index == target->GetSize() - 1 && position == target->GetSize()))
            return kErrHandled;
        target->Move(index, position);
    } else {
        // The copy is made before the original goes, so a failed add loses nothing.
        const CPV3SwatchInfo original = (*source)[index];
        int newUID = -1;
        if (AddSwatch(set, original.m_Colour, original.m_Name, 0, &newUID) != kErrNone)
            return kErrHandled;
        // AddSwatch appends, so the new swatch is last. In a set of 4 with position 1, it is added
        // at index 4 and moved to 1.
        target->Move(target->GetSize() - 1, position);
        if (source == &m_aDocument && s_pBoard)
            (void)s_pBoard->UnpinSwatchFromBoard(uint32_t(original.m_nUID), 0);
        // The index still holds, because the add and the move touched only the other set.
        source->RemoveAt(index);
        // One side of a move between sets is the document, whichever way it goes.
        DocumentChanged(kDocument);
    }
    (void)ClearSortParams(kBothSets);
    NotifySetChanged(source == target ? set : int(kBothSets));
    return kErrNone;
}

int CPV3SwatchManager::ProcessData(int id, const void* data, int64_t size, int)
{
    switch (id) {
    case ZER3AVAzoride::kDataWritePreferences:
        (void)PersistGlobalSwatches();
        if (m_pCollection && data)
            (void)m_pCollection->WritePersistencyData(static_cast<gCStream*>(const_cast<void*>(data)));
        break;
    case ZER3AVAzoride::kDataRunManagerCommand:
        // The command's result goes back in the record, as ProcessData itself returns kErrNone for
        // every id.
        if (auto* record = static_cast<ZER3AVAzoride::SManagerCommand*>(const_cast<void*>(data)))
            record->nResult = RunCommand(record->nCommand, record->nArgument);
        break;
    case CPV4AddToCategorySetup::kDataAnswer:
        // The dialog answers this manager alone, with its request and the file.
        if (const auto* request = static_cast<const CPV4AddToCategorySetup*>(data); request && size)
            (void)SaveToLibraryFile(*request, *reinterpret_cast<const gCFRef*>(intptr_t(size)));
        break;
    case ZER3AVAzoride::kDataAddCategory:
        // A result still at kErrHandled means nobody has answered yet, so an earlier answer is not
        // overwritten.
        if (auto* request = static_cast<ZER3AVAzoride::SCategoryRequest*>(const_cast<void*>(data));
            request && request->nCommand == kCmdAddCategory && request->pName && m_pCollection &&
            request->nResult == kErrHandled)
            request->nResult = m_pCollection->AddCategory(*request->pName, 1);
        break;
    case kDataSwatchQuery:
        // An unknown UID puts null in the record.
        if (auto* query = static_cast<SSwatchQuery*>(const_cast<void*>(data)))
            query->m_pResult = SwatchByUID(query->m_nUID);
        break;
    case kDataLibraryPick: {
        // Only the swatch library's pick answers a pending command.
        const auto* pane = dynamic_cast<const CUIPanel*>(static_cast<const CPV3UIBaseObject*>(data));
        auto* file = reinterpret_cast<gCFRef*>(intptr_t(size));
        // A pending command of -1 means none is waiting for a file.
        if (m_nPendingCommand != -1 && file && pane && pane->PanelID() == kLibraryPanelID)
            (void)GetFromCollectionForCommand(uint32_t(m_nPendingCommand), file);
        break;
    }
    default:
        break;
    }
    return kErrNone;
}
