// The stored log-in file of live painting ("Collaboration Login.prs"): an
// account read from it keeps to its limits.
#include "FuzzSupport.h"
#include "collab/CCollabLoginFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInputStream input(data, size);
    SCollabAccount account;
    if (CCollabLoginFile::Read(input.Stream(), int64_t(size), account) != 0)
        return 0;
    const bool kept = !account.sUserName.IsEmpty() && account.sUserName.Utf8().size() <= CCollabLoginFile::kMaxNameBytes &&
                      CCollabLoginFile::ValidHost(account.sServer) && CCollabLoginFile::ValidPort(account.nPort);
    if (!kept)
        __builtin_trap();
    return 0;
}
