// The toolbox: its holders, adding and removing objects, the pinboard, the
// pinned swatches and what it hears on the interface's data bus.
#include "toolbox/CPV4Toolbox.h"
#include "app/AppStrings.h"
#include "app/CPV3PersistencyManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerProp.h"
#include "collections/CPV3PresetManager.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CPV3ToolPreset.h"
#include "collections/ToolboxRequest.h"
#include "ui/cidPV3Commands.h"
#include "framework/ErrorReport.h"
#include "platform/PlatformFiles.h"
#include "stencils/CTracingImageDef.h"
#include "toolbox/CPV3ReferenceManager.h"
#include "toolbox/CPV4ToolboxLayer.h"
#include "toolbox/CPV4ToolboxPreset.h"
#include "toolbox/CPV4ToolboxTracing.h"
#include "toolbox/CToolboxPaintingBlocks.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CStringPrompt.h"
#include "ui/DialogSupport.h"
#include "ui/ZER3AVAzoride.h"
#include "gradients/CPV3SwatchManager.h"
#include <algorithm>
#include <new>

namespace {

// Casts away const so that a handler can write its result back into the sender's record, as
// ProcessData does with nResult.
template <class T> T* Pointee(const void* data) { return static_cast<T*>(const_cast<void*>(data)); }

} // namespace

// --- CPV4ToolboxObjectHolder ---

CPV4ToolboxObjectHolder::~CPV4ToolboxObjectHolder()
{
    (void)RemoveAllObjects();
}

// Accepts only objects of the holder's own type, which is what lets RemoveStencil and
// RemoveGoneReferences use static_cast on the contents. On failure the object stays with the
// caller.
int CPV4ToolboxObjectHolder::AddObject(CPV4ToolboxObject* object)
{
    if (!object || object->m_nType != m_nType)
        return kErrBadParam;
    try {
        m_aObjects.push_back(object);
    } catch (const std::bad_alloc&) {
        return kErrCreateObject;
    }
    return kErrNone;
}

// Deletes the objects that say they are managed by the toolbox and merely forgets the others,
// whose lifetime is decided elsewhere.
int CPV4ToolboxObjectHolder::RemoveAllObjects()
{
    for (CPV4ToolboxObject* object : m_aObjects)
        if (object && object->ManagedByToolbox())
            delete object;
    m_aObjects.clear();
    return kErrNone;
}

// An unknown uid counts as success. The entry leaves the list before the object is deleted, so the
// list does not hold a dead pointer while the destructor runs.
int CPV4ToolboxObjectHolder::RemoveObjectWithID(uint32_t uid)
{
    const int index = GetIndexForObjectWithID(uid);
    if (index < 0)
        return kErrNone;
    CPV4ToolboxObject* object = m_aObjects[size_t(index)];
    m_aObjects.erase(m_aObjects.begin() + index);
    if (object->ManagedByToolbox())
        delete object;
    return kErrNone;
}

CPV4ToolboxObject* CPV4ToolboxObjectHolder::GetObjectWithID(uint32_t uid) const
{
    const int index = GetIndexForObjectWithID(uid);
    return index < 0 ? nullptr : m_aObjects[size_t(index)];
}

CPV4ToolboxObject* CPV4ToolboxObjectHolder::GetObjectAtIndex(int index) const
{
    return index < 0 || index >= Count() ? nullptr : m_aObjects[size_t(index)];
}

int CPV4ToolboxObjectHolder::GetIndexForObjectWithID(uint32_t uid) const
{
    for (size_t i = 0; i < m_aObjects.size(); ++i)
        if (m_aObjects[i] && m_aObjects[i]->m_nUID == uid)
            return int(i);
    return -1;
}

// Equality is decided by the held object's Matches, so what counts as a duplicate can differ from
// type to type.
int CPV4ToolboxObjectHolder::HasMatch(const CPV4ToolboxObject* object) const
{
    if (!object || object->m_nType != m_nType)
        return 0;
    for (const CPV4ToolboxObject* held : m_aObjects)
        if (held && held->Matches(object))
            return 1;
    return 0;
}

// The index is the place the object has after the move. In A B C D, moving A to 2 gives B C A D.
// An index equal to the count is allowed and means the end: after the erase only three are left,
// so 4 is cut to 3 and the result is B C D A. A move that changes nothing returns kErrHandled.
int CPV4ToolboxObjectHolder::MoveObject(uint32_t uid, int index)
{
    const int from = GetIndexForObjectWithID(uid);
    if (index < 0 || index > Count() || from < 0 || from == index)
        return kErrHandled;
    CPV4ToolboxObject* object = m_aObjects[size_t(from)];
    m_aObjects.erase(m_aObjects.begin() + from);
    const int to = std::min(index, Count());
    m_aObjects.insert(m_aObjects.begin() + to, object);
    return kErrNone;
}

// --- CPV4Toolbox: set-up and queries ---

CPV4Toolbox::CPV4Toolbox()
{
    // The newest toolbox becomes the current one and the swatch manager's board. The destructor
    // clears either pointer only if it still names this toolbox, so destroying an older one leaves
    // a newer one in place.
    s_pCurrent = this;
    CPV3SwatchManager::SetBoard(this);
}

CPV4Toolbox::~CPV4Toolbox()
{
    // The pinboard only borrows objects that the holders delete, so it is emptied first. The
    // holders then go one at a time from the back, while s_pCurrent is still set.
    m_aPinboard.clear();
    while (!m_aHolders.empty())
        m_aHolders.pop_back();
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    if (CPV3SwatchManager::Board() == this)
        CPV3SwatchManager::SetBoard(nullptr);
}

void CPV4Toolbox::InstallLayer()
{
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kToolbox, &Make);
    CToolboxPaintingBlocks::Install();
}

std::unique_ptr<gCCmdTarget> CPV4Toolbox::Make(ZER3AVAzoride&)
{
    auto toolbox = std::unique_ptr<CPV4Toolbox>(new (std::nothrow) CPV4Toolbox);
    // The result of the set-up is not looked at, so a toolbox is returned whenever it could be
    // allocated.
    if (toolbox)
        (void)toolbox->SetupToolbox();
    return toolbox;
}

int CPV4Toolbox::SetupToolbox()
{
    m_nPreferenceValue = kDefaultPreference;
    // Make does not hand its argument on, so the manager may not be set yet and the current one
    // stands in. The default is already in place and is replaced only by a value that was read
    // successfully.
    ZER3AVAzoride* ui = m_pUIManager ? m_pUIManager : ZER3AVAzoride::Current();
    if (CPV3PersistencyManager* prefs = ui ? ui->Preferences() : nullptr) {
        int32_t stored = 0;
        if (prefs->GetPersistedData(kPrefValue, &stored) == kErrNone)
            m_nPreferenceValue = stored;
    }
    return kErrNone;
}

// Holders are made on demand, one for each type. Code that only removes passes create as 0, so
// that looking for a type does not leave an empty holder behind. Null means no such holder, or no
// memory for one.
CPV4ToolboxObjectHolder* CPV4Toolbox::GetHolderForObjectType(int type, int create)
{
    for (const auto& holder : m_aHolders)
        if (holder->m_nType == type)
            return holder.get();
    if (!create)
        return nullptr;
    auto holder = std::unique_ptr<CPV4ToolboxObjectHolder>(new (std::nothrow) CPV4ToolboxObjectHolder(type));
    if (!holder)
        return nullptr;
    try {
        m_aHolders.push_back(std::move(holder));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_aHolders.back().get();
}

CPV4ToolboxObject* CPV4Toolbox::GetUserObjectWithID(uint32_t uid) const
{
    for (const auto& holder : m_aHolders)
        if (CPV4ToolboxObject* object = holder->GetObjectWithID(uid))
            return object;
    return nullptr;
}

int CPV4Toolbox::UserObjectCount() const
{
    int count = 0;
    for (const auto& holder : m_aHolders)
        count += holder->Count();
    return count;
}

// Treats the holders as one long list, in the same order as GetCompositeObjectArray. With holders
// of 3 and 2 objects, index 4 becomes 4 - 3 = 1 in the second holder, its last object. A negative
// index only gets smaller and ends in null.
CPV4ToolboxObject* CPV4Toolbox::GetUserObjectByIndex(int index) const
{
    for (const auto& holder : m_aHolders) {
        if (index >= 0 && index < holder->Count())
            return holder->GetObjectAtIndex(index);
        index -= holder->Count();
    }
    return nullptr;
}

// Appends to the array without clearing it, so the caller passes an empty one to get just the
// toolbox's objects.
int CPV4Toolbox::GetCompositeObjectArray(std::vector<CPV4ToolboxObject*>* out) const
{
    if (!out)
        return kErrNone;
    for (const auto& holder : m_aHolders)
        for (CPV4ToolboxObject* object : holder->Objects())
            out->push_back(object);
    return kErrNone;
}

int CPV4Toolbox::HasContent() const
{
    // The document's swatches count as content too, although they live in the swatch manager and
    // not in a holder.
    const CPV3SwatchManager* swatches = CPV3SwatchManager::Current();
    return UserObjectCount() > 0 || (swatches && swatches->SwatchCount(CPV3SwatchManager::kDocument) > 0) ? 1 : 0;
}

// --- Adding ---

int CPV4Toolbox::AddUserObject(CPV4ToolboxObject* object, int, int fromFile)
{
    // Ownership is taken at once, so each early return below frees the object, a duplicate
    // included. The callers can pass the result of a nothrow new directly, because null comes back
    // as kErrBadParam.
    std::unique_ptr<CPV4ToolboxObject> owned(object);
    if (!owned)
        return kErrBadParam;
    CPV4ToolboxObjectHolder* holder = GetHolderForObjectType(owned->m_nType, 1);
    if (!holder)
        return kErrBadParam;
    // The board keeps the first of two equal objects.
    if (holder->HasMatch(owned.get()))
        return kErrNone;
    if (holder->AddObject(owned.get()) != kErrNone)
        return kErrBadParam;
    // From here the holder has the object, so the unique_ptr must let go of it.
    CPV4ToolboxObject* added = owned.release();
    // An object from a file is announced but neither named nor pinned. Its stored slot is put to
    // use by SetupPinboardFromObjectArray.
    if (fromFile) {
        (void)SetUIData(kDataObjectAdded, nullptr, int64_t(reinterpret_cast<intptr_t>(added)));
        return kErrNone;
    }
    // A nameable object is not announced here: AnswerNaming sends kDataObjectAdded once the user
    // has confirmed the name.
    if (added->CanOverrideName())
        (void)GetNameForUserObject(added);
    else
        (void)SetUIData(kDataObjectAdded, nullptr, int64_t(reinterpret_cast<intptr_t>(added)));
    // The prompt's cancel may have taken the object away already.
    if (CPV4ToolboxObject* still = GetUserObjectWithID(added->m_nUID))
        (void)PinToBoard(still, -1);
    return kErrNone;
}

int CPV4Toolbox::AddTracingImage(int)
{
    auto tracing = std::unique_ptr<CPV4ToolboxTracing>(new (std::nothrow) CPV4ToolboxTracing);
    if (!tracing || !tracing->Definition()) {
        ShowAppError(kErrCreateObject, kStrNotMade);
        return kErrNone;
    }
    // The definition is filled in place by whoever answers on the backbone. If nobody does, its
    // name stays as it was built, and an empty one leads to the error at the end.
    CTracingImageDef* definition = tracing->Definition();
    (void)GetBackboneData(CPV4ToolboxTracing::kDataDefinition, definition, int64_t(sizeof(CTracingImageDef)));
    const gCString path = definition->m_csName;
    // Only a file that is there (a regular one) becomes the object's source.
    if (!path.IsEmpty() && platform::PathExists(path.Utf8())) {
        const gCFRef source(path);
        (void)tracing->SetSourceFile(&source);
        return AddUserObject(tracing.release(), 0, 0);
    }
    ReportError(kErrFileNotFound, AppString(kStrTracingMissing) + (path.IsEmpty() ? AppString(kStrTracingMissing, 1) : path));
    return kErrNone;
}

int CPV4Toolbox::AddLayer(int32_t layerIndex, int)
{
    // A UID of 0 means there is no layer at that index. The object is given the UID and not the
    // index, because an index changes when layers are reordered.
    const uint32_t uid = CPV4ToolboxLayer::LayerUIDAt(layerIndex);
    if (!uid) {
        ShowAppError(kErrCreateObject, kStrNotMade);
        return kErrNone;
    }
    return AddUserObject(new (std::nothrow) CPV4ToolboxLayer(uid), 0, 0);
}

int CPV4Toolbox::AddReference(uint32_t referenceUID, int)
{
    return AddUserObject(new (std::nothrow) CPV4ToolboxRef(referenceUID), 0, 0);
}

int CPV4Toolbox::AddStencil(uint32_t stencilUID, int)
{
    return AddUserObject(new (std::nothrow) CPV4ToolboxStencil(stencilUID), 0, 0);
}

// AddFromRequest tests the request's constant while the holders go by the object's, so the two
// have to stay equal.
static_assert(SToolboxItemRequest::kTypeStencil == CPV4ToolboxObject::kStencil);

// Stencils and pickers are recognised by type, and a request of another type is treated as a
// preset. The result is that of AddUserObject, so a duplicate reports success.
int CPV4Toolbox::AddFromRequest(const void* data)
{
    const auto* request = static_cast<const SToolboxItemRequest*>(data);
    if (!request)
        return kErrBadParam;
    if (request->nType == SToolboxItemRequest::kTypeStencil)
        return AddStencil(request->nSourceUID, 1);
    if (request->nType == CPV4ToolboxObject::kPicker) {
        auto picker = std::unique_ptr<CPV4ToolboxPicker>(new (std::nothrow) CPV4ToolboxPicker);
        if (!picker)
            return kErrOutOfMemory;
        (void)picker->SetSourceData(request->sCategory, request->sItem);
        return AddUserObject(picker.release(), 0, 0);
    }
    auto preset = std::unique_ptr<CPV4ToolboxPreset>(new (std::nothrow) CPV4ToolboxPreset);
    if (!preset)
        return kErrOutOfMemory;
    CPV4CreatePresetData creation;
    creation.m_sName = request->sItem;
    creation.m_sCategory = request->sCategory;
    creation.m_pPreview = const_cast<CImage*>(request->pIcon);
    (void)preset->SetCreationData(&creation, request->nToolCommand);
    return AddUserObject(preset.release(), 0, 0);
}

int CPV4Toolbox::AddCurrentPreset()
{
    CPV3PresetManager* presets = CPV3PresetManager::Current();
    // The type starts at -1 so that an unanswered request is not taken for tool 0.
    int32_t toolType = -1;
    (void)GetBackboneData(CPV3ToolPreset::kDataToolType, &toolType, sizeof toolType);
    const uint32_t command = cidPV3Commands::GetToolCommandFromToolID(toolType);
    CPV3ResourceCollection* collection =
        presets && command != cidPV3Commands::kNoCommand ? presets->GetCollectionForTool(command, 0) : nullptr;
    // With no tool command, no collection or no item used last there is nothing to add, and that
    // is not treated as an error.
    if (!collection || collection->LastItem().IsEmpty())
        return kErrNone;
    SToolboxItemRequest request;
    request.nToolCommand = command;
    request.sCategory = collection->LastCategory();
    request.sItem = collection->LastItem();
    return AddFromRequest(&request);
}

// Only opens the prompt. The answer comes back through ProcessData to AnswerNaming, which reads
// the two custom entries set here.
int CPV4Toolbox::GetNameForUserObject(CPV4ToolboxObject* object)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!object || !ui)
        return kErrNone;
    CPV3StringPromptSetup setup(int(kStrNamePrompt), gCPoint{-1, -1}, object->ShownName(), -1, gCString(), -1, 1);
    setup.m_aCustomData.push_back({int32_t(kKeyPrompt), int64_t(kStrNamePrompt), gCString()});
    // The object travels as its UID and not as a pointer, so an answer for an object that has gone
    // in the meantime simply finds nothing.
    setup.m_aCustomData.push_back({int32_t(kKeyObject), int64_t(object->m_nUID), gCString()});
    (void)ui->ExecuteCommand(kCmdShowStringPrompt, int64_t(reinterpret_cast<intptr_t>(&setup)), this,
                             ECommandOrigin::kUser);
    return kErrNone;
}

void CPV4Toolbox::AnswerNaming(const void* sender, const void* text, bool confirmed)
{
    auto* prompt = dynamic_cast<CPV5Pane*>(static_cast<gCCmdTarget*>(const_cast<void*>(sender)));
    const CPV4DialogCustomData* mark = prompt ? prompt->GetCustomData(int32_t(kKeyPrompt)) : nullptr;
    const CPV4DialogCustomData* which = prompt ? prompt->GetCustomData(int32_t(kKeyObject)) : nullptr;
    // Other prompts send the same confirm and cancel data, so both marks from GetNameForUserObject
    // must be present before the answer is taken as ours.
    if (!mark || mark->m_nValue != int64_t(kStrNamePrompt) || !which)
        return;
    CPV4ToolboxObject* object = GetUserObjectWithID(uint32_t(which->m_nValue));
    if (!object)
        return;
    // Cancelling the name undoes the whole add. Listeners are not told, because kDataObjectAdded
    // goes out only after a confirmed name.
    if (!confirmed) {
        (void)RemoveUserObject(object->m_nUID, 0);
        return;
    }
    const auto* entered = static_cast<const gCString*>(text);
    // A name is stored only if it really differs from the one shown. With "Oil" shown, an entry of
    // "oil" or an empty one leaves m_csName untouched.
    if (entered && !entered->IsEmpty() && !SameTextNoCase(*entered, object->ShownName()) && object->CanOverrideName())
        object->m_csName = *entered;
    (void)SetUIData(kDataObjectAdded, nullptr, int64_t(reinterpret_cast<intptr_t>(object)));
}

// --- Removing ---

int CPV4Toolbox::RemoveUserObject(uint32_t uid, int notify)
{
    for (auto holder = m_aHolders.rbegin(); holder != m_aHolders.rend(); ++holder) {
        CPV4ToolboxObject* object = (*holder)->GetObjectWithID(uid);
        if (!object)
            continue;
        // The pinboard entry goes before the holder removes the object, since that may delete it
        // and would leave a dead pointer on the board.
        const auto pinned = std::find(m_aPinboard.begin(), m_aPinboard.end(), object);
        if (pinned != m_aPinboard.end()) {
            m_aPinboard.erase(pinned);
            RenumberPinboard();
        }
        (void)(*holder)->RemoveObjectWithID(uid);
        break;
    }
    // The message carries the uid because the object may no longer exist. It is sent even when no
    // holder had that uid.
    if (notify)
        (void)SetUIData(kDataObjectRemoved, nullptr, int64_t(uid));
    return kErrNone;
}

// A stencilUID of 0 removes all stencils and sends a single kDataReplaced at the end in place of
// one message each. Another value removes the last object made from that stencil and stops there.
int CPV4Toolbox::RemoveStencil(uint32_t stencilUID, int notify)
{
    CPV4ToolboxObjectHolder* holder = GetHolderForObjectType(CPV4ToolboxObject::kStencil, 0);
    if (!holder)
        return kErrNone;
    // The loop runs over a copy, since RemoveUserObject takes entries out of the holder's own
    // list.
    const std::vector<CPV4ToolboxObject*> objects = holder->Objects();
    for (auto each = objects.rbegin(); each != objects.rend(); ++each) {
        const auto* stencil = static_cast<const CPV4ToolboxStencil*>(*each);
        if (stencilUID == 0) {
            (void)RemoveUserObject(stencil->m_nUID, 0);
        } else if (stencil->m_nSourceUID == stencilUID) {
            return RemoveUserObject(stencil->m_nUID, notify);
        }
    }
    if (stencilUID == 0 && notify)
        (void)SetUIData(kDataReplaced, nullptr, 0);
    return kErrNone;
}

int CPV4Toolbox::RemoveGoneReferences(int notify)
{
    CPV4ToolboxObjectHolder* holder = GetHolderForObjectType(CPV4ToolboxObject::kReference, 0);
    const CPV3ReferenceManager* windows = CPV3ReferenceManager::Current();
    if (!holder)
        return kErrNone;
    const std::vector<CPV4ToolboxObject*> objects = holder->Objects();
    for (auto each = objects.rbegin(); each != objects.rend(); ++each) {
        const auto* window = static_cast<const CPV4ToolboxRef*>(*each);
        // Without a reference manager no window can be found, so all reference objects count as
        // gone.
        if (!windows || !windows->ReferenceByUID(window->m_nSourceUID))
            (void)RemoveUserObject(window->m_nUID, notify);
    }
    return kErrNone;
}

int CPV4Toolbox::ClearUserObjects(int notify)
{
    // The board goes first for the same reason as in the destructor: its pointers belong to the
    // holders.
    m_aPinboard.clear();
    while (!m_aHolders.empty())
        m_aHolders.pop_back();
    if (notify)
        (void)SetUIData(kDataCleared, nullptr, 0);
    return kErrNone;
}

int CPV4Toolbox::ClearToolbox(int notify)
{
    (void)ClearUserObjects(1);
    // Clearing the objects does not touch swatches. Those of the document sit in the swatch
    // manager, and the board's list of their uids is emptied separately below. The notify argument
    // governs only the final kDataReplaced, as ClearUserObjects has already sent its own message.
    if (CPV3SwatchManager* swatches = CPV3SwatchManager::Current())
        (void)swatches->RemoveSwatch(-1, CPV3SwatchManager::kDocument, 1);
    m_aPinnedSwatches.clear();
    if (notify)
        (void)SetUIData(kDataReplaced, nullptr, 0);
    return kErrNone;
}

int CPV4Toolbox::UpdateAllLayerObjects(int)
{
    // Only pinned layer objects are visited. Counting down matters because RemoveUserObject closes
    // the gap in the board, which shifts later slots but not the ones still to come.
    for (int slot = PinboardCount() - 1; slot >= 0; --slot) {
        auto* layer = dynamic_cast<CPV4ToolboxLayer*>(m_aPinboard[size_t(slot)]);
        if (!layer)
            continue;
        // A negative index means the layer no longer exists, so its object goes too. Otherwise
        // listeners are told to refresh it.
        if (layer->LayerIndex() < 0)
            (void)RemoveUserObject(layer->m_nUID, 1);
        else
            (void)SetUIData(kDataLayerObjectChanged, nullptr, int64_t(reinterpret_cast<intptr_t>(layer)));
    }
    return kErrNone;
}

int CPV4Toolbox::ActivateObject(uint32_t uid)
{
    CPV4ToolboxObject* object = GetUserObjectWithID(uid);
    auto* tracing = dynamic_cast<CPV4ToolboxTracing*>(object);
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    // The other objects are activated straight away, and an unknown uid is quietly accepted. For a
    // tracing that has to be asked about, activation waits until the answer arrives in ProcessData
    // as kDataDialogAnswer.
    if (!tracing || !tracing->m_fFromElsewhere || !ui)
        return object ? object->ActivateUserObject() : int(kErrNone);
    // Someone else's file may name any path here: the user says first.
    const gCString path = tracing->SourceFile() ? tracing->SourceFile()->FileReference() : gCString();
    gCString message = dialogs::MessageText(kStrNamedElsewhere);
    (void)message.Replace(TextOf(u"%s"), path);
    CPV3YesNoDialogSetup setup(int32_t(kStrNamedElsewhere), gCPoint{-1, -1}, message, gCString(), -1, -1, -1, 0);
    setup.m_pTarget = this;
    // Set before the dialog is opened, so that an answer arriving while the command is still
    // running finds the object.
    m_nAskedUID = uid;
    return ui->ExecuteCommand(CStringPrompt::kCmdShowYesNoDialog, int64_t(reinterpret_cast<intptr_t>(&setup)), nullptr,
                              ECommandOrigin::kUser);
}

// --- Pinboard ---

void CPV4Toolbox::RenumberPinboard()
{
    // Keeps m_nPinboardSlot equal to the object's position in m_aPinboard. It has to run after
    // each insert, erase or move, because later objects shift.
    for (size_t i = 0; i < m_aPinboard.size(); ++i)
        if (m_aPinboard[i])
            m_aPinboard[i]->m_nPinboardSlot = int32_t(i);
}

int CPV4Toolbox::PinToBoard(CPV4ToolboxObject* object, int slot)
{
    // An object may be pinned only once. RemoveUserObject erases a single entry, so a second one
    // would outlive the object.
    if (!object || IsOnPinboard(object))
        return kErrBadParam;
    // A slot outside the board appends, an empty slot is filled, and a taken one pushes its object
    // along. On a board of A B, pinning X at 1 gives A X B, and at 2 or -1 gives A B X.
    if (slot < 0 || slot >= PinboardCount())
        m_aPinboard.push_back(object);
    else if (!m_aPinboard[size_t(slot)])
        m_aPinboard[size_t(slot)] = object;
    else
        m_aPinboard.insert(m_aPinboard.begin() + slot, object);
    // Renumbering comes before the messages so that listeners already read the new slots.
    RenumberPinboard();
    (void)SetBackboneData(kDataDocumentChanged, nullptr, 0);
    (void)SetUIData(kDataPinned, nullptr, int64_t(reinterpret_cast<intptr_t>(object)));
    return kErrNone;
}

int CPV4Toolbox::UnpinObject(CPV4ToolboxObject* object, int)
{
    const auto at = std::find(m_aPinboard.begin(), m_aPinboard.end(), object);
    if (!object || at == m_aPinboard.end())
        return kErrBadParam;
    m_aPinboard.erase(at);
    // RenumberPinboard reaches only objects still on the board, so this one is reset by hand. With
    // its old slot left in, SetupPinboardFromObjectArray would put it back.
    object->m_nPinboardSlot = -1;
    RenumberPinboard();
    (void)SetBackboneData(kDataDocumentChanged, nullptr, 0);
    (void)SetUIData(kDataUnpinned, nullptr, int64_t(reinterpret_cast<intptr_t>(object)));
    return kErrNone;
}

int CPV4Toolbox::UnpinFromSlot(int slot, int)
{
    CPV4ToolboxObject* object = PinnedObject(slot);
    return object ? UnpinObject(object, 0) : int(kErrHandled);
}

// The slot is the final position: in A B C, moving A to 2 gives B C A. It must be below the count,
// so that it is still a valid insert position when the board is one shorter after the erase.
int CPV4Toolbox::MovePinnedItem(CPV4ToolboxObject* object, int slot)
{
    const auto at = std::find(m_aPinboard.begin(), m_aPinboard.end(), object);
    if (!object || at == m_aPinboard.end() || slot < 0 || slot >= PinboardCount())
        return kErrBadParam;
    m_aPinboard.erase(at);
    m_aPinboard.insert(m_aPinboard.begin() + slot, object);
    RenumberPinboard();
    (void)SetBackboneData(kDataDocumentChanged, nullptr, 0);
    (void)SetUIData(kDataPinMoved, nullptr, slot);
    return kErrNone;
}

int CPV4Toolbox::IsOnPinboard(const CPV4ToolboxObject* object) const
{
    return object && std::find(m_aPinboard.begin(), m_aPinboard.end(), object) != m_aPinboard.end() ? 1 : 0;
}

int CPV4Toolbox::IsOnPinboard(uint32_t uid) const
{
    for (const CPV4ToolboxObject* object : m_aPinboard)
        if (object && object->m_nUID == uid)
            return 1;
    return 0;
}

CPV4ToolboxObject* CPV4Toolbox::PinnedObject(int slot) const
{
    return slot < 0 || slot >= PinboardCount() ? nullptr : m_aPinboard[size_t(slot)];
}

int CPV4Toolbox::SlotForObject(const CPV4ToolboxObject* object) const
{
    const auto at = std::find(m_aPinboard.begin(), m_aPinboard.end(), object);
    return object && at != m_aPinboard.end() ? int(at - m_aPinboard.begin()) : -1;
}

// Rebuilds the board from the slots stored in the objects. Take A with slot 2 and B and C both
// with slot 0: A and B take their places, C finds 0 taken and is appended, and closing the gap at
// 1 gives B A C, renumbered 0, 1, 2.
int CPV4Toolbox::SetupPinboardFromObjectArray()
{
    m_aPinboard.clear();
    std::vector<CPV4ToolboxObject*> objects;
    (void)GetCompositeObjectArray(&objects);
    const int count = int(objects.size());
    m_aPinboard.assign(size_t(count), nullptr);
    // A stored slot at or past the count of objects goes to the end: a
    // damaged slot never grows the board.
    std::vector<CPV4ToolboxObject*> appended;
    for (CPV4ToolboxObject* object : objects) {
        // A slot below 0 marks an object that is held but not pinned.
        const int slot = object ? object->m_nPinboardSlot : -1;
        if (slot < 0)
            continue;
        if (slot < count && !m_aPinboard[size_t(slot)])
            m_aPinboard[size_t(slot)] = object;
        else
            appended.push_back(object);
    }
    m_aPinboard.insert(m_aPinboard.end(), appended.begin(), appended.end());
    // Gaps left by missing slots are closed, so the finished board holds no null entries.
    m_aPinboard.erase(std::remove(m_aPinboard.begin(), m_aPinboard.end(), nullptr), m_aPinboard.end());
    RenumberPinboard();
    (void)SetUIData(kDataPinned, nullptr, 0);
    return kErrNone;
}

// --- Pinned swatches ---

int CPV4Toolbox::PinSwatchToBoard(uint32_t uid, int notify)
{
    // A uid is listed once; pinning it again succeeds without sending any message.
    if (IsSwatchOnBoard(uid))
        return kErrNone;
    try {
        m_aPinnedSwatches.push_back(uid);
    } catch (const std::bad_alloc&) {
        return kErrCreateObject;
    }
    if (notify) {
        (void)SetUIData(kDataSwatchPinned, nullptr, int64_t(uid));
        (void)SetBackboneData(kDataDocumentChanged, nullptr, 0);
    }
    return kErrNone;
}

int CPV4Toolbox::UnpinSwatchFromBoard(uint32_t uid, int notify)
{
    const auto at = std::find(m_aPinnedSwatches.rbegin(), m_aPinnedSwatches.rend(), uid);
    if (at == m_aPinnedSwatches.rend())
        return kErrNone;
    // The search runs from the back, and a reverse iterator's base is one element further on. In 5
    // 7 9 a match on 7 has its base at 9, so stepping once more yields the 7 itself.
    m_aPinnedSwatches.erase(std::next(at).base());
    if (notify) {
        (void)SetUIData(kDataSwatchUnpinned, nullptr, int64_t(uid));
        (void)SetBackboneData(kDataDocumentChanged, nullptr, 0);
    }
    return kErrNone;
}

int CPV4Toolbox::IsSwatchOnBoard(uint32_t uid) const
{
    return std::find(m_aPinnedSwatches.begin(), m_aPinnedSwatches.end(), uid) != m_aPinnedSwatches.end() ? 1 : 0;
}

uint32_t CPV4Toolbox::PinboardSwatchByIndex(int index) const
{
    // An index out of range gives 0, which stands for no swatch; IndexForPinboardSwatch
    // accordingly never finds a uid of 0.
    return index < 0 || index >= PinnedSwatchCount() ? 0 : m_aPinnedSwatches[size_t(index)];
}

int CPV4Toolbox::IndexForPinboardSwatch(uint32_t uid) const
{
    for (size_t i = 0; i < m_aPinnedSwatches.size(); ++i)
        if (m_aPinnedSwatches[i] != 0 && m_aPinnedSwatches[i] == uid)
            return int(i);
    return -1;
}

// Works like the holder's MoveObject: in 5 7 9, moving 5 to index 3 is cut to 2 after the erase
// and gives 7 9 5.
int CPV4Toolbox::MovePinboardSwatch(uint32_t uid, int index)
{
    const int from = IndexForPinboardSwatch(uid);
    if (index < 0 || index > PinnedSwatchCount() || from < 0 || from == index)
        return kErrHandled;
    m_aPinnedSwatches.erase(m_aPinnedSwatches.begin() + from);
    m_aPinnedSwatches.insert(m_aPinnedSwatches.begin() + std::min(index, PinnedSwatchCount()), uid);
    return kErrNone;
}

// --- Commands and data ---

int CPV4Toolbox::RunCommand(uint32_t command, int64_t argument)
{
    switch (command) {
    case kCmdSave:
        return SaveToolbox();
    case kCmdLoad:
        return LoadToolbox(1);
    case kCmdClear:
        return ClearToolbox(1);
    case kCmdAddTrace:
        return AddTracingImage(1);
    case kCmdAddPreset:
        return AddCurrentPreset();
    case kCmdAddLayer: {
        // Starts at -1 so that an unanswered request is not mistaken for the layer at index 0.
        int32_t active = -1;
        (void)GetBackboneData(kLayerMsgActive, &active, sizeof active);
        return AddLayer(active, 1);
    }
    default:
        return kErrHandled;
    }
}

int CPV4Toolbox::ProcessData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case ZER3AVAzoride::kDataRunManagerCommand:
        // The command's own result goes back in the record. The return value stays kErrNone even
        // for a command that RunCommand does not know.
        if (auto* record = Pointee<ZER3AVAzoride::SManagerCommand>(data); record && set)
            record->nResult = RunCommand(record->nCommand, record->nArgument);
        return kErrNone;
    case SToolboxItemRequest::kDataAddToToolbox:
        // A request that was taken up returns kErrHandled, and the outcome of the add is left in
        // nResult for the sender to read.
        if (auto* request = Pointee<SToolboxItemRequest>(data); request && set) {
            request->nResult = AddFromRequest(request);
            return kErrHandled;
        }
        return kErrNone;
    case kDataLayersChanged:
        if (size)
            (void)UpdateAllLayerObjects(0);
        return kErrNone;
    case kDataPromptConfirmed:
    case kDataPromptCancelled:
        // For the prompt messages data is the prompt itself and size carries the address of the
        // entered text.
        AnswerNaming(data, reinterpret_cast<const void*>(intptr_t(size)), id == kDataPromptConfirmed);
        return kErrNone;
    case kDataStencilDeleted:
        // The comma drops the removal's result, so the bus gets kErrNone in each case.
        return RemoveStencil(uint32_t(size), 1), int(kErrNone);
    case kDataReferenceRemoved:
    case kDataReferencesClosed:
        // The manager has let the windows go by now: their objects follow.
        return set ? (RemoveGoneReferences(1), int(kErrNone)) : int(kErrNone);
    case kDataDialogAnswer:
        // 0xFFFFFFFF means no question is open, and a size of 1 is a yes. The object is looked up
        // again by its UID because it may have been removed while the dialog was up.
        if (m_nAskedUID != 0xFFFFFFFFu && size == 1)
            if (auto* tracing = dynamic_cast<CPV4ToolboxTracing*>(GetUserObjectWithID(m_nAskedUID))) {
                // Clearing the flag before activating means the question is not asked again for
                // this object.
                tracing->m_fFromElsewhere = 0;
                (void)tracing->ActivateUserObject();
            }
        // The question is closed by a no as well, so that a later yes cannot activate the same
        // object.
        m_nAskedUID = 0xFFFFFFFFu;
        return kErrNone;
    // The toolbox's objects and pins belong to one painting, so a new painting starts with them
    // cleared.
    case kDataNewPainting:
        return ClearToolbox(1), int(kErrNone);
    default:
        return kErrNone;
    }
}
