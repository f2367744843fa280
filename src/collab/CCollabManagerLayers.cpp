// The layers of the shared painting during a paint session: each side's
// layers get their block state, the host sends the layer list and every
// layer, and the peers' layer messages, commands and renames are handled
// here, only from the friend of the session while it runs.
#include "app/AppDataIDs.h"
#include "app/CCollabContact.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerBase.h"
#include "canvas/SLayerParamsChanged.h"
#include "collab/CCollabCommandID.h"
#include "collab/CCollabLayerMessages.h"
#include "collab/CCollabManager.h"
#include "collab/CCollabMessage.h"
#include "collab/CollabText.h"
#include "documents/SUndoStepDone.h"
#include "ui/ZER3AVAzoride.h"

using CCollabMessage::Type;

namespace {

constexpr int kDataLayersChanged = int(0xFF001001);

} // namespace

// Looks the canvas up anew on each call and gives null when there is no shared painting. Callers
// must check the result, since the user can close the painting in the middle of a session.
CCanvas* CCollabManager::SharedCanvas() const
{
    return m_pDocuments ? m_pDocuments->SharedCanvas(m_aRequestDocument) : nullptr;
}

// Gives the friend a layer to paint on, called by the host before the painting is written out. If
// a layer that isn't owned here exists, nothing is added, so repeated sessions on one painting
// don't pile up layers.
int CCollabManager::AddFriendsLayer()
{
    CCanvas* canvas = SharedCanvas();
    CCollabContact* contact = ContactBySessionID(m_nSessionID);
    if (!canvas || !contact)
        return kErrCancelled;
    CLayerManager& layers = canvas->LayerManager();
    for (int32_t i = 0; i < layers.LayerCount(); ++i)
        if (!layers.Layer(i)->IsOwnedHere())
            return kErrNone; // the friend has a layer already
    // The old count is also the index of the new layer: with layers 0 to 2 the count is 3, and the
    // new one is found at 3. The name is the part of the address before '@', or the whole address
    // if it has none.
    const int32_t count = layers.LayerCount();
    if (const int rc = layers.AddLayerNoUndo(count, CLayerBase::kPaint))
        return rc;
    CLayerBase* added = layers.Layer(count);
    (void)added->m_sName.CopyStringUtf8(contact->m_sAddress.substr(0, contact->m_sAddress.find('@')));
    added->m_fOwned = 0;
    // A painting that had a single layer gets that layer named after the user, and it is made
    // active, so the user goes on painting there and not on the friend's new layer. With more
    // layers, names and selection are left alone.
    if (count == 1) {
        (void)layers.Layer(0)->m_sName.CopyStringUtf8(OwnName());
        layers.SetActiveLayer(0);
    }
    const int32_t changed = 1;
    return SetBackboneData(kDataLayersChanged, &changed, sizeof changed);
}

// The host's half, run after the painting was sent. The canvas and the user name are set before
// the layer data is created. A new session then sends the structure, the papers and the layers; a
// resumed one sends just the closing structure message. The first failure stops the sequence and
// is returned.
int CCollabManager::StartSharedLayers(int resume)
{
    CCanvas* canvas = SharedCanvas();
    if (!canvas)
        return kErrCancelled;
    m_pLayers->SetCanvas(canvas);
    m_pLayers->SetUserName(OwnName());
    if (const int rc = m_pLayers->CreateCollabLayerData(resume))
        return rc;
    InstallCommandChannel();
    if (!resume) {
        if (const int rc = m_pLayers->SendCyclicLayerStructure(1))
            return rc;
        if (const int rc = m_pLayers->SendPaper())
            return rc;
        if (const int rc = m_pLayers->SendColouredPaper())
            return rc;
        // The range includes both ends: with four layers it is 0 to 3.
        if (const int rc = m_pLayers->SendFullLayerData(0, canvas->LayerManager().LayerCount() - 1, 1))
            return rc;
    }
    return m_pLayers->SendCyclicLayerStructure(0);
}

// The joining half: it prepares the layers and the command channel but, unlike
// StartSharedLayers(), makes no send calls of its own. The layer data is created with 0 even when
// the painting was resumed.
int CCollabManager::JoinSharedLayers()
{
    CCanvas* canvas = SharedCanvas();
    if (!canvas)
        return kErrCancelled;
    m_pLayers->SetCanvas(canvas);
    m_pLayers->SetUserName(OwnName());
    InstallCommandChannel();
    return m_pLayers->CreateCollabLayerData(0);
}

void CCollabManager::InstallCommandChannel()
{
    // The interface sends the commands on the shared painting through it.
    m_pCommands->SetSharedDocumentID(m_pDocuments->SharedNumber(m_aRequestDocument));
    // The number 0 stands for no shared painting, and then no channel is installed. The interface
    // gets a raw pointer while this manager keeps ownership, so ReleaseCommandChannel() has to run
    // before m_pCommands is destroyed.
    if (m_pCommands->SharedDocumentID() != 0)
        ZER3AVAzoride::SetCollabCommandChannel(m_pCommands.get());
}

void CCollabManager::ReleaseCommandChannel()
{
    // The nonzero number is the sign that the channel was installed, so it must be tested before
    // it is reset to 0 below.
    if (m_pCommands && m_pCommands->SharedDocumentID() != 0)
        ZER3AVAzoride::SetCollabCommandChannel(nullptr);
    if (m_pCommands)
        m_pCommands->SetSharedDocumentID(0);
}

// Undoes StartSharedLayers() and JoinSharedLayers(). The command channel goes first, so the
// interface can't send through it while the layers are being cleared. If the painting is closed
// already, there are no layers to clear, but m_pLayers still drops its canvas and queue flags.
void CCollabManager::StopSharedLayers()
{
    ReleaseCommandChannel();
    // The layers keep no state of a session that ended.
    if (CCanvas* canvas = SharedCanvas()) {
        CLayerManager& layers = canvas->LayerManager();
        for (int32_t i = 0; i < layers.LayerCount(); ++i)
            if (CCollabLayerMessages::SyncOf(layers.Layer(i)))
                layers.Layer(i)->SetCollabLayerData(nullptr);
    }
    m_pLayers->SetCanvas(nullptr);
    m_pLayers->ResetLayerQueueFlags();
}

int CCollabManager::ReceivedLayerMessage(CCollabContact* sender, const CCollabIncoming& message)
{
    if (!sender || sender->m_nID != m_nSessionID || (m_nState != kHosting && m_nState != kJoined)) {
        (void)AddLogText(CollabText(CCollabMessage::TypeText(message.nType) + ":  not from the paint session's friend; ignored."));
        return kErrNone;
    }
    // The painting may have been closed since: nothing then.
    m_pLayers->SetCanvas(SharedCanvas());
    if (!m_pLayers->Canvas())
        return kErrNone;
    // The two kinds part here. Layer messages go on with their whole payload and transfer number.
    // For commands the preamble is checked first, and m_pCommands gets the reader already moved
    // past it.
    if (!CCollabCommandID::IsCommandMessage(message.nType))
        return m_pLayers->Receive(message.nType, message.aPayload, message.nTransfer);
    CCollabMessage::CReader reader(message.aPayload);
    if (!m_cProject.ConfirmPreamble(reader)) {
        (void)AddLogText(CollabText(CCollabMessage::TypeText(message.nType) + ":  Paint or project session does not match."));
        return kErrNone;
    }
    return m_pCommands->Receive(message.nType, reader);
}

int CCollabManager::LayerHeartbeat()
{
    if (!Collaborating())
        return kErrNone;
    // Fetched again on each beat, so that m_pLayers doesn't keep working on a canvas that was
    // closed in between.
    m_pLayers->SetCanvas(SharedCanvas());
    return m_pLayers->Heartbeat();
}

int CCollabManager::ActiveLayerPainted()
{
    CCanvas* canvas = Collaborating() ? SharedCanvas() : nullptr;
    // Null when there is no session, no canvas, or no block state on the active layer. Changes are
    // queued only for a layer owned here; the friend's layer isn't sent back to its owner.
    CCollabLayerSync* sync = canvas ? CCollabLayerMessages::SyncOf(canvas->LayerManager().ActiveLayer()) : nullptr;
    return sync && sync->Layer()->IsOwnedHere() ? sync->QueueChangedBlocks() : int(kErrNone);
}

int CCollabManager::SendLayerWhole(uint32_t uid)
{
    if (!Collaborating())
        return kErrNone;
    CCanvas* canvas = SharedCanvas();
    if (!canvas)
        return kErrBadParam;
    m_pLayers->SetCanvas(canvas);
    CLayerManager& layers = canvas->LayerManager();
    // A layer that is no longer in the stack gives a negative index and is skipped quietly,
    // whereas a missing canvas is reported as kErrBadParam.
    const int32_t index = layers.IndexOfEntry(layers.LayerByUID(uid));
    return index < 0 ? int(kErrNone) : m_pLayers->SendFullLayerData(index, index, 0);
}

int CCollabManager::UndoStepDone(const SUndoStepDone& done)
{
    CCanvas* canvas = Collaborating() ? SharedCanvas() : nullptr;
    // Undo steps in other open paintings arrive here too and must not be sent to the friend.
    if (!canvas || canvas != done.pCanvas)
        return kErrNone;
    m_pLayers->SetCanvas(canvas);
    return m_pCommands->SendUndoRedo(done.fUndo, done.nKind, done.nLayerUID, done.nSecondUID);
}

// Passes on changes to the shared painting's layers, and none while m_pCommands is busy. A
// negative nConvertedTo means an ordinary change: the parameters go out first, then the name if it
// changed.
int CCollabManager::LayerParamsChanged(const SLayerParamsChanged& changed)
{
    CCanvas* canvas = Collaborating() ? SharedCanvas() : nullptr;
    if (!canvas || &canvas->LayerManager() != changed.pLayers || m_pCommands->Busy())
        return kErrNone;
    m_pLayers->SetCanvas(canvas);
    if (changed.nConvertedTo < 0) {
        if (const int rc = m_pCommands->SendLayerParams(changed.nIndex))
            return rc;
        return changed.fRenamed ? m_pCommands->SendLayerNameChange(changed.nIndex) : int(kErrNone);
    }
    // The converted layer is a new one: it takes part afresh, whole.
    CLayerBase* layer = canvas->LayerManager().Layer(changed.nIndex);
    if (!layer)
        return kErrNone;
    // The friend is told of the conversion before the contents follow. InitLayer() comes in
    // between because the new layer needs its own session data before it can be sent whole.
    if (const int rc = m_pCommands->SendConvertLayer(layer->UID(), changed.nConvertedTo))
        return rc;
    if (const int rc = m_pLayers->InitLayer(layer))
        return rc;
    return m_pLayers->SendFullLayerData(changed.nIndex, changed.nIndex, 0);
}

int CCollabManager::LayerEffectsChanged(int32_t index)
{
    // The effects pane works on the active painting.
    CCanvas* canvas = Collaborating() ? SharedCanvas() : nullptr;
    // Stays 0 if the active document can't be read, and 0 is refused below. Without that test it
    // would equal the number of a shared painting that doesn't exist, which is 0 as well.
    int32_t active = 0;
    (void)GetBackboneData(int(kDataActiveDocument), &active, sizeof active);
    if (!canvas || m_pCommands->Busy() || active == 0 || active != m_pDocuments->SharedNumber(m_aRequestDocument))
        return kErrNone;
    m_pLayers->SetCanvas(canvas);
    return m_pLayers->SendLayerEffects(index);
}

int CCollabManager::GiveLayer(int32_t index)
{
    CCanvas* canvas = Collaborating() ? SharedCanvas() : nullptr;
    // Null without a session or canvas, which the next check treats like a layer that isn't the
    // user's: nothing is sent.
    const CLayerBase* layer = canvas ? canvas->LayerManager().Layer(index) : nullptr;
    // Only a layer of the user's can be given.
    if (!layer || !layer->IsOwnedHere())
        return kErrNone;
    m_pLayers->SetCanvas(canvas);
    return m_pLayers->SendLayerAssign(index, 0);
}
