// A resource file as a contact of live collaboration sends it: the records
// of an asset stream, read for their kind, name and custom id, then filed
// among the contact's received files, or written out as a file.
#include "FuzzSupport.h"
#include "app/CCollabContact.h"
#include "base/gCFolderRef.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CPV3ResourcePane.h"
#include <filesystem>

namespace {

constexpr int32_t kContact = 7;

// Live collaboration with the one contact whose files arrive in the scratch folder.
class Collaboration : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t, int) override
    {
        if (id != CPV3ResourcePane::kDataContactByID)
            return kErrNone;
        auto* query = static_cast<CCollabContactQuery*>(const_cast<void*>(data));
        if (query->nKey == kContact) {
            m_Contact.m_nID = kContact;
            m_Contact.m_cReceivedFiles = gCFolderRef(fuzz::PathText(Received() + "/"));
            query->pContact = &m_Contact;
        }
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    CCollabContact m_Contact;
    static std::string Received() { return fuzz::ScratchFolder() + "/received"; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::App();
    fuzz::CInputStream input(data, size);
    uint32_t kind = 0;
    gCString name;
    int64_t customID = -1;
    (void)CPV3ResourceCollection::ReadBaseObjectDataFromAssetStream(&input.Stream(), kind, name, customID);
    Collaboration collaboration;
    gCCmdTarget* backbone = gCCmdTarget::BackboneModule();
    gCCmdTarget::SetBackboneModule(&collaboration);
    (void)CPV3ResourceCollection::ResourceArrivedFromFriend(uint32_t(kContact), &input.Stream());
    gCCmdTarget::SetBackboneModule(backbone);
    const std::string written = fuzz::ScratchFolder() + "/asset.bin";
    (void)CPV3ResourceCollection::CreateObjectFileFromAssetStream(&input.Stream(), gCFRef(fuzz::PathText(written)));
    std::error_code error;
    std::filesystem::remove_all(Collaboration::Received(), error);
    std::filesystem::remove(written, error);
    return 0;
}
