// A peer's datagrams on a link's reliable transfer: data chunks and the
// three kinds of acknowledgement, on the paint link (messages) or the file
// link (files written to a folder of the target's own).
//
// Input: one flags byte (bit 0 the file link, bit 1 each datagram gets its
// right checksum), then records of a 2-byte little-endian length and the
// datagram's bytes.
#include "FuzzSupport.h"
#include "collab/CCollabDatagram.h"
#include "collab/CCollabICETCP.h"
#include "collab/CCollabLinkPort.h"
#include "collab/CCollabManager.h"
#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class SinkPort : public CCollabLinkPort {
public:
    int NetSendChunk(const uint8_t*, size_t, bool) override { return 0; }
    void Deliver(std::unique_ptr<CCollabIncoming>) override {}
    void GaveUp() override {}
};

const std::string& Folder()
{
    static const std::string folder = [] {
        char path[] = "/tmp/pictova-fuzz-datagrams-XXXXXX";
        return std::string(mkdtemp(path) ? path : "/tmp");
    }();
    return folder;
}

void EmptyFolder()
{
    if (DIR* dir = opendir(Folder().c_str())) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                (void)unlink((Folder() + "/" + entry->d_name).c_str());
        closedir(dir);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    SinkPort port;
    {
        CCollabICETCP transfer(data[0] & 1 ? eICEFileConnection : eICEPaintConnection, port);
        transfer.Init(1, Folder(), {1 << 20, 1 << 20});
        size_t at = 1;
        while (at + 2 <= size) {
            const size_t length = std::min<size_t>(size_t(data[at]) | size_t(data[at + 1]) << 8, size - at - 2);
            std::vector<uint8_t> datagram(data + at + 2, data + at + 2 + length);
            if ((data[0] & 2) && length >= 2)
                CCollabDatagram::Seal(datagram.data(), datagram.size());
            (void)transfer.RXData(datagram.data(), datagram.size());
            at += 2 + length;
        }
        (void)transfer.Heartbeat();
    }
    EmptyFolder();
    return 0;
}
