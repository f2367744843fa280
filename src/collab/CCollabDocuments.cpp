/*
 * Serves a paint session from the program's open documents. Each call looks up the document
 * manager or its active document afresh, so no document pointer is kept between calls and having
 * no painting open is an ordinary result. The identifier stored in a document ties the calls
 * together: OfferedID and OpenShared put it there, and ResumeDocument and the Shared lookups find
 * the painting by it.
 */
#include "collab/CCollabDocuments.h"
#include "app/AppDataIDs.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gUUID.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "documents/CDocumentManager.h"
#include "documents/CPV3ProjectIO.h"
#include <algorithm>

namespace {

constexpr int kDataNewDocument = int(0xFF00120F);
constexpr int kDataFitView = int(0xFF001075);
constexpr int kDataDetailsChanged = int(0xFF00109E);

// Several open paintings can be without an identifier at once, so lookups refuse the all-zero
// value; otherwise they would match the first such painting, whichever it was.
bool Blank(const CCollabDocuments::ID& id)
{
    return std::all_of(id.begin(), id.end(), [](uint8_t b) { return b == 0; });
}

class CProgramDocuments : public CCollabDocuments {
public:
    int OfferedID(ID& id) override
    {
        CDocument* document = CDocumentManager::RegisteredActive();
        if (!document)
            return kErrCancelled;
        // Made once and stored in the document, so a later offer of the same painting gives the
        // same identifier.
        if (Blank(document->CollabID()))
            GenerateUUID(document->CollabID().data());
        id = document->CollabID();
        return kErrNone;
    }
    int ActiveID(ID& id) override
    {
        CDocument* document = CDocumentManager::RegisteredActive();
        if (!document)
            return kErrCancelled;
        id = document->CollabID();
        return kErrNone;
    }
    int ResumeDocument(const ID& id) override
    {
        CDocumentManager* manager = CDocumentManager::Registered();
        if (!manager || Blank(id))
            return 0;
        for (int32_t i = 0; i < manager->DocumentCount(); ++i) {
            CDocument* document = manager->DocumentAt(i);
            if (document->CollabID() != id)
                continue;
            // A match at index 0 counts as active already; only one further back needs the
            // activate command.
            if (i != 0) {
                const auto documentID = int32_t(document->ID());
                (void)gCCmdTarget::SetBackboneData(int(kDataActivateDocument), &documentID, sizeof documentID);
            }
            return 1;
        }
        return 0;
    }
    CCanvas* SharedCanvas(const ID& id) override
    {
        CDocument* document = Shared(id);
        return document ? &document->Canvas() : nullptr;
    }
    int32_t SharedNumber(const ID& id) override
    {
        CDocument* document = Shared(id);
        return document ? int32_t(document->ID()) : 0;
    }
    // Without a manager or with a blank identifier the loop ends before its first step. If two
    // paintings carried the same identifier, the one at the lower index would be found, as in
    // ResumeDocument.
    static CDocument* Shared(const ID& id)
    {
        CDocumentManager* manager = CDocumentManager::Registered();
        for (int32_t i = 0; manager && !Blank(id) && i < manager->DocumentCount(); ++i)
            if (manager->DocumentAt(i)->CollabID() == id)
                return manager->DocumentAt(i);
        return nullptr;
    }
    int ActivePicture(CImage*& image, gCString& name) override
    {
        CDocument* document = CDocumentManager::RegisteredActive();
        image = document ? document->Canvas().CanvasImage() : nullptr;
        // A missing document and a canvas without an image end alike here, with image null and
        // name left untouched.
        if (!image)
            return kErrBadParam;
        name = document->Info().m_sName;
        return kErrNone;
    }
    int WriteActive(std::vector<uint8_t>& bytes) override
    {
        CDocument* document = CDocumentManager::RegisteredActive();
        if (!document)
            return kErrCancelled;
        gCMemFile stream;
        // The writer is handed a pointer to this copy, so a field it sets does not reach the
        // document's own details.
        CProjectInfo info = document->Info();
        if (const int rc = CPV3ProjectIO::SaveProject(&document->Canvas(), &info, 0, stream,
                                                      CPV3ProjectIO::kSaveNoPreview, 0))
            return rc;
        const unsigned char* data = stream.Data();
        bytes.assign(data, data + (data ? stream.Length() : 0));
        return kErrNone;
    }
    int WriteActiveAid(uint32_t kind, gCMemFile& bytes) override
    {
        CDocument* document = CDocumentManager::RegisteredActive();
        return document ? document->WriteAidAsset(kind, bytes) : int(kErrCancelled);
    }
    int UseAid(uint32_t kind, gCMemFile& bytes) override
    {
        CDocument* document = CDocumentManager::RegisteredActive();
        return document ? document->UseAidAsset(kind, bytes) : int(kErrCancelled);
    }
    int OpenShared(const uint8_t* bytes, size_t length, const ID& id) override
    {
        // The command has to run first: the document that is active after it is the one the load
        // below fills.
        if (const int rc = gCCmdTarget::SetBackboneData(kDataNewDocument, nullptr, 0))
            return rc;
        CDocumentManager* manager = CDocumentManager::Registered();
        CDocument* document = manager ? manager->ActiveDocument() : nullptr;
        if (!document)
            return kErrOutOfMemory;
        gCMemFile stream;
        int rc = stream.WriteBlock(bytes, int64_t(length));
        // Writing leaves the position behind the last byte, so the stream must go back to its
        // start before the load.
        if (!rc)
            rc = stream.Rewind();
        CProjectInfo& info = document->Info();
        // Emptied before the load, so that an empty name afterwards means the file brought none.
        info.m_sName = gCString();
        if (!rc)
            rc = CPV3ProjectIO::LoadProject(stream, int64_t(length), 1.0f, &info, &document->Canvas());
        // With kErrDamagedObject the painting stays open with what could be read, and the call
        // still returns kErrNone. Any other code, including one from filling the stream, closes
        // the new painting.
        if (rc && rc != kErrDamagedObject) {
            // Nothing of the peer's painting stays behind.
            (void)gCCmdTarget::SetBackboneData(int(kDataCloseActiveDocument), nullptr, 0);
            return rc;
        }
        if (info.m_sName.IsEmpty() || info.m_sName == TextOf(u"%%%"))
            info.m_sName = manager->CreateUniqueName(TextOf(u"Collaboration"));
        // Set only after the load is accepted; from here on SharedCanvas and SharedNumber can find
        // the painting.
        document->CollabID() = id;
        (void)gCCmdTarget::SetBackboneData(kDataFitView, nullptr, 0);
        (void)gCCmdTarget::SetBackboneData(kDataDetailsChanged, nullptr, 0);
        const int32_t whole = 1;
        (void)gCCmdTarget::SetBackboneData(int(kCanvasFullRender), &whole, sizeof whole);
        return kErrNone;
    }
};

} // namespace

std::unique_ptr<CCollabDocuments> CCollabDocuments::MakeDefault()
{
    return std::make_unique<CProgramDocuments>();
}
