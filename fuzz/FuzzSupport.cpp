#include "FuzzSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/CHFMBackbone.h"
#include "base/gCImageCodec.h"
#include "canvas/CLayer.h"
#include "documents/CDocumentParts.h"
#include "documents/CPV3ProjectIO.h"
#include "formats/gCImageIO.h"
#include "framework/CAppMac.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformFileOps.h"
#include "platform/headless/HeadlessBackend.h"

namespace fuzz {

namespace {

// Selects the headless desktop before anything asks for the platform.
const bool kHeadless = [] {
    setenv("PICTOVA_BACKEND", "headless", 1);
    return true;
}();

// The application of the fuzz targets: nothing of its own.
class CFuzzApp : public CApp {
};

} // namespace

CInputStream::CInputStream(const uint8_t* data, size_t size) : m_file(Wrap(m_block, data, size)) {}

gCOSMemBlock* CInputStream::Wrap(gCOSMemBlock& block, const uint8_t* data, size_t size)
{
    block.m_pData = const_cast<uint8_t*>(data);
    block.m_nCount = size;
    return &block;
}

CInputFile::CInputFile(const char* name, const uint8_t* data, size_t size)
    : m_path(WriteScratchFile(name, data, size))
{
    (void)m_file.Open(PathText(m_path), kOpenReadOnly); // an unopened file reads as nothing
}

const std::string& ScratchFolder()
{
    // Never destroyed, so that the removal at exit can still name it.
    static const std::string* const folder = [] {
        auto* made = new std::string((std::filesystem::temp_directory_path() / "pictova-fuzz-XXXXXX").string());
        if (!mkdtemp(made->data()))
            std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
            // And the folder the program's own code made for its files.
            platform::RemoveScratchFolder();
        });
        return made;
    }();
    return *folder;
}

std::string WriteScratchFile(const char* name, const uint8_t* data, size_t size)
{
    const std::string path = ScratchFolder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  std::streamsize(size));
    return path;
}

gCString PathText(const std::string& path)
{
    gCString text;
    text.CopyStringUtf8(path);
    return text;
}

void FreshDesktop()
{
    platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
}

CApp& App()
{
    static CApp* const app = [] {
        (void)kHeadless;
        auto* made = new CFuzzApp;
        std::error_code ec;
        std::filesystem::create_directory(ScratchFolder() + "/app", ec);
        made->SetRootsFromFolder(ScratchFolder() + "/app");
        return made;
    }();
    return *app;
}

bool CellPassSizesAllowed(const uint8_t* data, size_t size)
{
    constexpr int64_t kMostCells = int64_t(1) << 22;
    for (size_t p = 0; p + 20 <= size; ++p) {
        uint32_t tag;
        std::memcpy(&tag, data + p, 4);
        if (tag != CLayer::kTagCellPass)
            continue;
        int32_t w, h;
        std::memcpy(&w, data + p + 12, 4);
        std::memcpy(&h, data + p + 16, 4);
        if (w > 0 && h > 0 && int64_t(w) * h > kMostCells)
            return false;
    }
    return true;
}

namespace {

// Every cell of a painting is real memory: a fuzzing run keeps the sizes
// that document heads and cell passes ask for to what its memory allows.
constexpr int64_t kMostPaintingCells = int64_t(1) << 20;

bool SizeAt(const uint8_t* data, size_t size, size_t at)
{
    if (at + 8 > size)
        return true;
    int32_t w, h;
    std::memcpy(&w, data + at, 4);
    std::memcpy(&h, data + at + 4, 4);
    return w <= 0 || h <= 0 || int64_t(w) * h <= kMostPaintingCells;
}

bool PaintingSizesAllowed(const uint8_t* data, size_t size)
{
    for (size_t p = 0; p + 12 <= size; ++p) {
        uint32_t tag;
        std::memcpy(&tag, data + p, 4);
        if (tag == CLayer::kTagCellPass && !SizeAt(data, size, p + 12))
            return false;
        // A document head's text runs to its 0 unit; the sizes follow it.
        if (tag == CPV3ProjectIO::kTagDocumentHead)
            for (size_t q = p + 12; q + 1 < size; q += 2)
                if (data[q] == 0 && data[q + 1] == 0) {
                    if (!SizeAt(data, size, q + 2))
                        return false;
                    break;
                }
    }
    return true;
}

} // namespace

bool StartPaintingInput(const uint8_t* data, size_t size)
{
    if (!PaintingSizesAllowed(data, size))
        return false;
    App();
    FreshDesktop();
    gCImageCodec::Install(&gCImageIO::Codec());
    return true;
}

void StartDocumentBackbone()
{
    static CHFMBackbone* const backbone = [] {
        auto* made = new CHFMBackbone(CDocumentParts::Make());
        gCCmdTarget::SetBackboneModule(made);
        (void)made->InitBackbone();
        CProjectInfo info;
        info.m_nWidth = 64;
        info.m_nHeight = 48;
        (void)gCCmdTarget::SetBackboneData(int(0xFF000002), &info, sizeof info);
        return made;
    }();
    (void)backbone;
}

} // namespace fuzz
