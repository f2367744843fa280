/*
 * Keeps the list of open reference windows and turns messages, menu commands and stored blocks
 * into windows on it. The Create functions fill a record and pass it to Create, which has the
 * interface's manager show the pane, lists the window it reports back and, for new windows, marks
 * the painting changed and records pictures for a script. Removal takes a window off the list
 * before hiding it, so code called meanwhile no longer finds it there. List positions matter:
 * scripts name windows by index, either in the whole list or among the active painting's windows.
 * The pointers on the list do not own the panes, so a window that goes has to be forgotten.
 */
#include "toolbox/CPV3ReferenceManager.h"
#include "app/CCollabAsset.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFRef.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "formats/gCImageIO.h"
#include "toolbox/CPV2Reference.h"
#include "toolbox/CRefBlock.h"
#include "toolbox/CReferencePaintingBlocks.h"
#include "tools/CStrokeRecorder.h"
#include "app/AppStrings.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV3PodManager.h"
#include "ui/CPV5Label.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>

namespace {

// ProcessData has one const pointer for both gets and sets, and gets write through it. Nothing
// checks the type, so the message id must settle what the data is.
template <class T> T* Pointee(const void* data) { return static_cast<T*>(const_cast<void*>(data)); }

} // namespace

// Has to run before the interface's manager makes its managers, as it finds this one through the
// installed maker.
void CPV3ReferenceManager::InstallLayer()
{
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kReferenceManager, &Make);
    CReferencePaintingBlocks::Install();
    CCollabAsset::SetUser(CCollabAsset::kReference, &CPV2Reference::UseAsset);
}

std::unique_ptr<gCCmdTarget> CPV3ReferenceManager::Make(ZER3AVAzoride&)
{
    return std::make_unique<CPV3ReferenceManager>();
}

CPV3ReferenceManager::~CPV3ReferenceManager()
{
    // Only the current manager clears the pointer, so destroying an older one does not cut off a
    // newer one.
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

// Count messages are answered with kErrHandled even when the buffer is missing or smaller than an
// int32; nothing is written then.
int CPV3ReferenceManager::ProcessData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case ZER3AVAzoride::kDataRunManagerCommand: {
        auto* record = Pointee<ZER3AVAzoride::SManagerCommand>(data);
        // The command's result goes back in the record, while the message's own code stays
        // kErrNone.
        if (record && set)
            record->nResult = RunCommand(record->nCommand, record->nArgument);
        return kErrNone;
    }
    case kDataCount:
        if (data && size >= int64_t(sizeof(int32_t)))
            *Pointee<int32_t>(data) = int32_t(m_aReferences.size());
        return kErrHandled;
    case kDataActiveCount:
        if (data && size >= int64_t(sizeof(int32_t)))
            *Pointee<int32_t>(data) = ReferenceCountForDocument(CDocumentManager::RegisteredActive());
        return kErrHandled;
    case kDataRemove:
        // The data is the window pointer itself, not the address of one, and null removes every
        // window.
        return set ? (RemoveReferenceImage(Pointee<CPV2Reference>(data)), int(kErrHandled)) : int(kErrNone);
    case kDataDeleteAll:
        return set ? (RemoveReferenceImage(nullptr), int(kErrHandled)) : int(kErrNone);
    case kDataFromStream:
        if (!set || !data)
            return kErrNone;
        return CreateFromStream(*Pointee<gCStream>(data), CDocumentManager::RegisteredActive());
    case kDataFromImage:
        if (!set || !data)
            return kErrNone;
        return CreateFromImage(Pointee<CImage>(data), CDocumentManager::RegisteredActive());
    case SRefImageEvent::kDataReplay:
        if (set && data)
            Pointee<SRefImageEvent>(data)->nResult = Replay(*Pointee<SRefImageEvent>(data));
        return set && data ? int(kErrHandled) : int(kErrNone);
    default:
        return kErrNone;
    }
}

int CPV3ReferenceManager::RunCommand(uint32_t command, int64_t)
{
    switch (command) {
    case kCmdLoadReferenceImage: return LoadReferenceImage(nullptr);
    // Each window's change is recorded as it is shown or hidden.
    case kCmdHideAll: return SetReferenceVisibility(0, -1);
    case kCmdShowAll: return SetReferenceVisibility(1, -1);
    case kCmdAddScrap: return CreateScrapReference(CDocumentManager::RegisteredActive());
    case kCmdAddView: return CreateSubCanvasReference(CDocumentManager::RegisteredActive());
    default: return kErrHandled;
    }
}

// Result codes double as text ids here: kStrNoFileChosen and its like are returned in the place of
// an error code.
int CPV3ReferenceManager::LoadReferenceImage(gCStream* stream)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrInvalidObject;
    // Declared outside the branch because the stream may point to it until ExecuteCommand returns.
    gCFile file;
    if (!stream) {
        CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
        gCFRef chosen;
        const int rc = locations ? locations->GetFileReferenceForID(kLocationReferences, 1, &chosen, gCString(), 0)
                                 : int(kErrInvalidObject);
        // Closing the chooser without a file is not an error, so no message is due.
        if (rc == kErrHandled || rc == kErrCancelled)
            return kErrNone;
        if (rc != kErrNone)
            return int(kStrNoFileChosen);
        if (file.Open(&chosen, kOpenReadOnly) != kErrNone)
            return int(kStrNotMade);
        stream = &file;
    }
    // A stream without an image is turned away before any command is issued. CreateFromStream
    // tests again, since kDataFromStream reaches it directly.
    if (!gCImageIO::IsImage(*stream))
        return int(kStrNotAnImage);
    // The window is made by the command, so that a recording or a peer sees it.
    return ui->ExecuteCommand(kCmdCreateFromStream, int64_t(reinterpret_cast<intptr_t>(stream)), this,
                              ECommandOrigin::kUser);
}

int CPV3ReferenceManager::CreateFromStream(gCStream& stream, CDocument* document)
{
    if (!gCImageIO::IsImage(stream))
        return int(kStrNotAnImage);
    CPV2Reference::SCreate create;
    create.pStream = &stream;
    create.pDocument = document;
    // Only a file stream has a name to give; for other streams the record's name stays as it was
    // constructed.
    if (auto* file = dynamic_cast<gCFile*>(&stream))
        create.sName = gCFRef(file->FileName()).FileName();
    return Create(&create, document, true);
}

// Takes ownership of the image whatever the outcome, so the caller must not use or delete it
// afterwards.
int CPV3ReferenceManager::CreateFromImage(CImage* image, CDocument* document)
{
    CPV2Reference::SCreate create;
    create.pImage = image;
    create.pDocument = document;
    // The window must null create.pImage when it takes the image. A pointer still set, as when
    // Create returns early without a painting, is deleted below; deleting null does nothing.
    const int rc = Create(&create, document, true);
    // An image the window did not take is not left behind.
    delete create.pImage;
    return rc;
}

int CPV3ReferenceManager::CreateFromBlock(CRefBlock& block, CDocument* document)
{
    CPV2Reference::SCreate create;
    create.pBlock = &block;
    create.pDocument = document;
    create.nKind = block.nKind;
    if (block.nKind == CPV2Reference::kKindView) {
        create.pCanvas = document ? &document->Canvas() : nullptr;
        if (!create.pCanvas)
            return kErrBadParam;
    }
    // Not announced: reading a painting must neither mark it changed nor record its windows in a
    // script.
    return Create(&create, document, false);
}

int CPV3ReferenceManager::CreateScrapReference(CDocument* document)
{
    CPV2Reference::SCreate create;
    create.pDocument = document;
    create.nKind = CPV2Reference::kKindScrap;
    return Create(&create, document, true);
}

int CPV3ReferenceManager::CreateSubCanvasReference(CDocument* document)
{
    // Tested here as well as in Create, because the canvas is taken from the document before
    // Create is called.
    if (!document)
        return int(kStrNotMade);
    CPV2Reference::SCreate create;
    create.pDocument = document;
    create.nKind = CPV2Reference::kKindView;
    create.pCanvas = &document->Canvas();
    return Create(&create, document, true);
}

// The record must be an SCreate, passed as void pointer. It lives on the caller's stack, so the
// pane has to be done with it when ShowAdditionalPanel returns, and pMade then holds the new
// window.
int CPV3ReferenceManager::Create(void* record, CDocument* document, bool announce)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    auto* create = static_cast<CPV2Reference::SCreate*>(record);
    if (!ui || !document)
        return int(kStrNotMade);
    const int rc = ui->ShowAdditionalPanel(CPV2Reference::kPanelID, int64_t(reinterpret_cast<intptr_t>(create)));
    CPV2Reference* made = create->pMade;
    // A window that failed to show has taken itself away again.
    if (rc != kErrNone || !made)
        return create->pBlock && rc != kErrNone ? rc : int(kStrNotMade);
    // Listed before the messages go out, so that a listener asking for the count already gets the
    // new one.
    m_aReferences.push_back(made);
    (void)SetUIData(kDataAdded, made, 0);
    UpdatePodCount();
    if (!announce)
        return kErrNone;
    (void)SetBackboneData(kDataPaintingChanged, nullptr, 0);
    // Scrap and view windows are not recorded: a script replays pictures.
    if (create->nKind != CPV2Reference::kKindImage)
        return kErrNone;
    // The new window is last, so a third window is recorded at index 2. Without a stream the image
    // is asked of the window, because the record's pointer may have been given up to it.
    return ScriptLoad(int32_t(m_aReferences.size()) - 1, create->pStream, create->pStream ? nullptr : made->SourceImage());
}

void CPV3ReferenceManager::Forget(CPV2Reference* window)
{
    // A window that is not listed changes nothing. The window itself is not destroyed here.
    m_aReferences.erase(std::remove(m_aReferences.begin(), m_aReferences.end(), window), m_aReferences.end());
}

int CPV3ReferenceManager::RemoveReferenceImage(CPV2Reference* window)
{
    // Works on a copy because Forget shortens m_aReferences inside the loop. When all go, the
    // newest goes first.
    std::vector<CPV2Reference*> going;
    if (window) {
        // An unknown pointer is only compared, never followed, so a window already gone does no
        // harm.
        if (std::find(m_aReferences.begin(), m_aReferences.end(), window) == m_aReferences.end())
            return kErrNone;
        going.push_back(window);
    } else {
        going.assign(m_aReferences.rbegin(), m_aReferences.rend());
    }
    if (going.empty())
        return kErrNone;
    // Recorded before the loop, while the window still has its index: the third of four is
    // recorded as 2, and all of them as -1.
    ScriptRemove(window ? int32_t(std::find(m_aReferences.begin(), m_aReferences.end(), window) - m_aReferences.begin())
                        : -1);
    for (CPV2Reference* each : going) {
        // The window is hidden last because hiding may end it, and the clone brush still has to be
        // told with a live pointer.
        Forget(each);
        // The clone brush lets go of a source on the window.
        (void)SetBackboneData(kDataRemove, static_cast<CCloneReference*>(each), 0);
        (void)each->Hide(0, 1, 0);
    }
    (void)SetUIData(kDataListChanged, nullptr, 0);
    (void)SetBackboneData(kDataPaintingChanged, nullptr, 0);
    UpdatePodCount();
    return kErrNone;
}

int CPV3ReferenceManager::ChangeMDIState(CDocument* active)
{
    // The first window that fails ends the switch: later ones keep their state, and neither the
    // list message nor the count follows.
    for (CPV2Reference* window : m_aReferences)
        if (const int rc = window->ChangeMDIState(window->Document() == active); rc)
            return rc;
    (void)SetUIData(kDataListChanged, nullptr, 0);
    UpdatePodCount();
    return kErrNone;
}

// Windows are matched by the painting's id, so no document pointer is needed. They are gathered
// first because Forget would upset a walk over the list. Unlike RemoveReferenceImage, this records
// nothing and does not report the painting as changed.
void CPV3ReferenceManager::DocumentClosed(uint64_t documentID)
{
    std::vector<CPV2Reference*> going;
    for (CPV2Reference* window : m_aReferences)
        if (window->DocumentID() == documentID)
            going.push_back(window);
    for (auto it = going.rbegin(); it != going.rend(); ++it) {
        Forget(*it);
        (void)SetBackboneData(kDataRemove, static_cast<CCloneReference*>(*it), 0);
        (void)(*it)->Hide(0, 0, 0);
    }
}

int CPV3ReferenceManager::SetReferenceVisibility(int visible, int index)
{
    // The index counts in this list, not in m_aReferences: 1 is the active painting's second
    // window. An index outside it matches none and still gives kErrNone.
    const std::vector<CPV2Reference*> own = ReferencesOf(CDocumentManager::RegisteredActive());
    for (int i = 0; i < int(own.size()); ++i)
        if (index == -1 || index == i)
            (void)own[size_t(i)]->SetRefVisibility(visible, 0);
    return kErrNone;
}

int CPV3ReferenceManager::ReferenceCountForDocument(const CDocument* document) const
{
    return int(ReferencesOf(document).size());
}

// Keeps the order of the whole list, which recorded indexes rely on. The result is a copy, so it
// stays usable while m_aReferences changes.
std::vector<CPV2Reference*> CPV3ReferenceManager::ReferencesOf(const CDocument* document) const
{
    std::vector<CPV2Reference*> own;
    for (CPV2Reference* window : m_aReferences)
        if (window->Document() == document)
            own.push_back(window);
    return own;
}

CPV2Reference* CPV3ReferenceManager::ReferenceByUID(uint32_t uid) const
{
    for (CPV2Reference* window : m_aReferences)
        if (window->UID() == uid)
            return window;
    return nullptr;
}

// Looks for the id a window had when it was stored, to match saved data with reopened windows. If
// two windows share one, the earlier on the list is returned.
CPV2Reference* CPV3ReferenceManager::ReferenceByLastUID(uint32_t uid) const
{
    for (CPV2Reference* window : m_aReferences)
        if (window->LastUID() == uid)
            return window;
    return nullptr;
}

// A count of 0 or less gives the plain caption, 1 gives "1 " and the singular text, and 3 gives "3
// " and the plural text.
gCString CPV3ReferenceManager::PodCaption(int count, const gCString& alone, const gCString& one, const gCString& many)
{
    if (count < 1)
        return alone;
    gCString text;
    text += count;
    gCString space;
    space.CopyString(" ");
    return text + space + (count == 1 ? one : many);
}

// Each step of the lookup can come back null, for instance while the pod is not there, and the
// caption is then left alone.
void CPV3ReferenceManager::UpdatePodCount()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    auto* pods = ui ? dynamic_cast<CPV3PodManager*>(ui->PodManager(0)) : nullptr;
    CPV3Pod* pod = pods ? pods->GetPod(kRefsPod) : nullptr;
    CWidget* root = pod ? pod->Widget() : nullptr;
    auto* label = root ? dynamic_cast<CTxWidget*>(root->FindByID(CPV3Pod::kCaptionChild)) : nullptr;
    if (!label)
        return;
    const gCString alone = AppString(kStrPod, 0), one = AppString(kStrPod, 1), many = AppString(kStrPod, 2);
    // Without its count texts the pod keeps its plain caption.
    const int count = IsMissingText(one) || IsMissingText(many)
                          ? 0
                          : ReferenceCountForDocument(CDocumentManager::RegisteredActive());
    // The text is set first, as the fitting has to work on the new caption, whose length changes
    // with the count.
    label->SetText(PodCaption(count, alone, one, many), 0, 0);
    (void)CPV5Label::FitTextToWidget(label, CPV3Pod::kCaptionPoints, CPV3Pod::kSmallestCaptionPoints, 1);
}
