/*
 * Fetches documents over the backbone by ID, and reaches the active canvas through its document.
 */
#include "ui/DocumentBus.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "framework/gCCmdTarget.h"

namespace {

constexpr int kIdWithID = int(0xFF001218);

} // namespace

namespace DocumentBus {

CDocument* WithID(int64_t id)
{
    CDocumentManager::SDocumentAt record;
    record.nKey = id;
    // The record carries the key out and brings the document back; the return code is not looked
    // at.
    gCCmdTarget::GetBackboneData(kIdWithID, &record, sizeof record);
    return record.pDocument;
}

CCanvas* ActiveCanvas()
{
    CDocument* document = WithID(ActiveID());
    return document ? &document->Canvas() : nullptr;
}

} // namespace DocumentBus
