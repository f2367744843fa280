// A peer's candidate text, as it arrives over XMPP: read, and when it is
// accepted, written again, which must read back the same.
#include "FuzzSupport.h"
#include "collab/CCollabCandidateText.h"
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace Text = CCollabCandidateText;
    Text::SDescription read, again;
    std::string error;
    if (Text::Read(std::string(reinterpret_cast<const char*>(data), size), read, error) != 0)
        return 0;
    if (Text::Read(Text::Write(read), again, error) != 0 || again.aCandidates.size() != read.aCandidates.size())
        std::abort();
    return 0;
}
