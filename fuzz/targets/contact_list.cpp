// The stored friends: "Contact List.prs" (a run of records naming each
// friend's address) and a friend's "Contact.prs" (its name, address and
// subscription), both read from the same bytes.
#include "FuzzSupport.h"
#include "app/CCollabContact.h"
#include "collab/CCollabContactList.h"
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream list(data, size);
    std::vector<std::string> addresses;
    (void)CCollabContactList::ReadList(list.Stream(), int64_t(size), addresses);
    for (const std::string& address : addresses)
        if (!CCollabContactList::ValidAddress(address))
            __builtin_trap();
    fuzz::CInputStream record(data, size);
    CCollabContact contact;
    if (CCollabContactList::ReadContact(record.Stream(), int64_t(size), contact, false) == 0 &&
        !CCollabContactList::ValidAddress(contact.m_sAddress))
        __builtin_trap();
    return 0;
}
