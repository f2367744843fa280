// A friend's "Contact.prs": its name, details, stored chat lines, address
// and subscription. A record that reads is written again and reads back
// with as many chat lines.
#include "FuzzSupport.h"
#include "app/CCollabContact.h"
#include "base/gCMemFile.h"
#include "collab/CCollabContactList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream record(data, size);
    CCollabContact contact;
    contact.m_sAddress = "bob@example.org";
    if (CCollabContactList::ReadContact(record.Stream(), int64_t(size), contact, false) != 0 ||
        contact.m_aHistory.size() > CCollabContactList::kHistoryCap)
        return 0;
    gCMemFile written;
    if (CCollabContactList::WriteContact(written, contact) != 0 || written.Rewind() != 0)
        __builtin_trap();
    CCollabContact back;
    back.m_sAddress = contact.m_sAddress;
    if (CCollabContactList::ReadContact(written, written.Length(), back, false) != 0 ||
        back.m_aHistory.size() != std::min(contact.m_aHistory.size(), CCollabContactList::kStoredLines))
        __builtin_trap();
    return 0;
}
