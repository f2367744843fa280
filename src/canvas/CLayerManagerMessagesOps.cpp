// Layer messages that add, delete, clear, merge, move and copy entries, those
// handed on to text and sticker layers, and the canvas preset's colour and
// name. Every operation announces the change before it makes it.
#include "canvas/CCanvasUndo.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"
#include "canvas/LayerMessageHelpers.h"
#include "canvas/LayerMessageIDs.h"
#include "canvas/SLayerParamsChanged.h"

namespace {

bool IsTextEntry(const CLayerBase* layer)
{
    return layer && layer->LayerType() == CLayerBase::kText;
}

// Three single ids and one range, with both of its ends included.
bool IsTextMessage(uint32_t id)
{
    return id == kLayerMsgTextToolChanged || id == kLayerMsgTextEdit || id == kLayerMsgTextCaret ||
           (id >= kLayerMsgTextFirst && id <= kLayerMsgTextLast);
}

// The layers-changed notice on the UI bus.
void TellListChanged(const void* sender)
{
    (void)gCCmdTarget::SetUIData(CLayer::kDataLayerChanged, sender, 1);
}

} // namespace

// Adds a layer, or a group as a pair of markers, above the active entry. Any other type adds
// nothing and returns success.
int CLayerManager::AddFromMessage(int32_t type, int32_t automatic)
{
    AnnounceDocumentChange(this);
    CommitPendingStencilEdit();
    const int32_t above = ClampedActiveIndex() + 1;
    // Type -1 is added like the named kinds but is also marked as a fresh layer.
    if (type == -1 || type == CLayerBase::kPaint || type == CLayerBase::kText || type == CLayerBase::kSticker) {
        if (int rc = AddNewLayer(1, 1, type, above, automatic))
            return rc;
        CLayerBase* added = ActiveLayer();
        if (type == -1)
            added->m_fFreshLayer = 1;
        TellListChanged(this);
        // Set a second time so that the mark stands after the notice, whatever its receivers did
        // to it.
        if (type == -1)
            added->m_fFreshLayer = 1;
        CLayerBase::m_fBackChanged = 0;
        RebuildLayerGroupInfo();
        return kErrNone;
    }
    if (type != CLayerBase::kGroupOpen && type != CLayerBase::kGroupClosed)
        return kErrNone;
    // The end marker lies below its start. With entry 2 active, the end goes to index 3 and the
    // start to index 4, and layers of the group come between them.
    if (int rc = AddNewLayer(0, 0, CLayerBase::kGroupEnd, above, 0))
        return rc;
    if (int rc = AddNewLayer(0, 1, type, above + 1, 0)) {
        // An end marker without its start would break the group table.
        DeleteLayerNoUndo(above);
        return rc;
    }
    TellListChanged(this);
    RebuildLayerGroupInfo();
    return kErrNone;
}

// Hands messages on to the layers or to the effects provider. An id of these families counts as
// answered even when there is nobody to receive it, and rc then stays as it was.
bool CLayerManager::AnswerForwardedData(int id, const void* data, int64_t size, int set, int& rc)
{
    const uint32_t message = uint32_t(id);
    if (IsTextMessage(message)) {
        if (IsTextEntry(ActiveLayer()))
            rc = ActiveLayer()->ProcessData(id, data, size, set);
        return true;
    }
    if (message == kLayerMsgSticker1 || message == kLayerMsgSticker2 || message == kLayerMsgSticker3) {
        // Every sticker layer gets the message, in list order, until one of them returns an error.
        for (int32_t j = 0; j < LayerCount() && !rc; ++j)
            if (Layer(j) && Layer(j)->LayerType() == CLayerBase::kSticker)
                rc = Layer(j)->ProcessData(id, data, size, set);
        return true;
    }
    if (id >= CLayerEffects::kFirstDataID && id <= CLayerEffects::kLastDataID) {
        if (CLayerEffects::CProvider* pEffects = CLayerEffects::Provider(); pEffects && m_pCanvas)
            rc = pEffects->ProcessDataFilter(*m_pCanvas, id, data, size, set);
        return true;
    }
    if (message == kLayerMsgTextLayerChanging) {
        // The data is the address of the layer itself. One that is not in the list gives index -1,
        // which must not pass as a text entry.
        const int32_t index = IndexOfEntry(static_cast<const CLayerBase*>(data));
        if (set && m_pUndo && IsTextEntry(Layer(index)))
            rc = m_pUndo->ProtectLayerParamData(index);
        return true;
    }
    return false;
}

bool CLayerManager::AnswerOperationData(int id, const void* data, int64_t size, int set, int& rc)
{
    auto* prop = LayerMessageRecord<SLayerProp>(data, size);
    // Most operations here pass the entry's index in size. Merge, move and copy use the record
    // instead.
    const int32_t index = int32_t(size);
    switch (uint32_t(id)) {
    case kLayerMsgAdd:
    case kLayerMsgAddAutomatic:
        rc = AddFromMessage(index, uint32_t(id) == kLayerMsgAddAutomatic);
        return true;
    case kLayerMsgDelete:
        // The last remaining entry cannot be deleted. A refused delete is not announced and
        // returns rc unchanged.
        if (LayerCount() >= 2 && LayerCanBeDeleted(index)) {
            AnnounceDocumentChange(this);
            rc = DeleteLayer(index);
        }
        return true;
    case kLayerMsgClear:
        AnnounceDocumentChange(this);
        rc = ClearLayer(index, 1);
        return true;
    case kLayerMsgMerge:
    case kLayerMsgMove:
    case kLayerMsgCopy:
        // Checked before the announcement, so a message without a record causes no notice.
        if (!prop)
            return true;
        AnnounceDocumentChange(this);
        if (uint32_t(id) == kLayerMsgMerge) {
            rc = MergeLayer(prop, 1);
        } else if (uint32_t(id) == kLayerMsgMove) {
            MoveLayer(prop, 1);
            // MoveLayer gives no result to check, so the change of order is told in every case.
            AnnounceLayersChanged(this, 1);
        } else {
            CopyLayer(prop, 1);
        }
        return true;
    case kLayerMsgFlatten:
        AnnounceDocumentChange(this);
        FlattenDocument(1);
        return true;
    case kLayerMsgMergeGroup:
        AnnounceDocumentChange(this);
        MergeGroup(index, 1);
        return true;
    case kLayerMsgMergeVisible:
        // A negative index still goes to MergeVisible, but without the announcement.
        if (index >= 0)
            AnnounceDocumentChange(this);
        rc = MergeVisible(index, 1);
        return true;
    case kLayerMsgToPaint:
        if (!Layer(index))
            return true;
        // The undo copy is taken first, while the layer still has its old kind; if that fails,
        // nothing is announced or converted. Without an undo object the conversion goes ahead
        // unprotected.
        if ((rc = m_pUndo ? m_pUndo->ProtectConvertLayerToPaint(index) : kErrNone))
            return true;
        AnnounceDocumentChange(this);
        rc = ConvertOtherToPaintLayer(index);
        if (rc == kErrNone) {
            // Receivers get the clamped index and the new kind, and only after a conversion that
            // succeeded.
            const SLayerParamsChanged converted{this, ClampIndex(index), 0, CLayerBase::kPaint};
            (void)SetBackboneData(int(kLayerMsgParamsChanged), &converted, sizeof converted);
        }
        return true;
    case kLayerMsgLoadImage:
        if (!set)
            return true;
        AnnounceDocumentChange(this);
        // The data pointer is the image itself. Unlike an import, this replaces the active layer's
        // paint and adds bump to it.
        rc = LoadPaintImage(static_cast<CImage*>(const_cast<void*>(data)), kPlaceStretch, 1);
        return true;
    case kLayerMsgPresetColour:
        // The colour travels in size and its top byte is forced to 255: 0x00336699 is kept as
        // 0xFF336699, and a read gives back that value.
        if (set)
            m_PresetColour = uint32_t(size) | 0xFF000000u;
        else if (auto* colour = LayerMessageRecord<uint32_t>(data, size))
            *colour = m_PresetColour;
        return true;
    case kLayerMsgPresetNameClear:
        m_PresetName = gCString();
        return true;
    default:
        return false;
    }
}
