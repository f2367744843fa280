#pragma once
// What the fuzz targets share: a headless desktop, a private scratch folder,
// the input as a memory stream or as a file, and an application object for
// the entry points that need one. The targets run under libFuzzer (clang) and
// under the replay program that ./test runs (g++); both call
// LLVMFuzzerTestOneInput once per input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/CMemBlock.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"

class CApp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// The input as a memory stream over its own bytes (nothing is copied).
class CInputStream {
public:
    CInputStream(const uint8_t* data, size_t size);
    gCMemFile& Stream() { return m_file; }

private:
    static gCOSMemBlock* Wrap(gCOSMemBlock& block, const uint8_t* data, size_t size);

    gCOSMemBlock m_block;
    gCMemFile m_file;
};

// The input written to a file of the scratch folder and opened for reading,
// for the entry points that read files.
class CInputFile {
public:
    CInputFile(const char* name, const uint8_t* data, size_t size);
    gCFile& File() { return m_file; }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    gCFile m_file;
};

// The process's own folder for the files the targets write; made on first use.
const std::string& ScratchFolder();
// Writes the bytes to the named file of the scratch folder; its full path.
std::string WriteScratchFile(const char* name, const uint8_t* data, size_t size);

// Whether every paint layer cell pass in the bytes is of a size that a
// fuzzing run's memory allows: a pass may size the layer it is read into,
// and every cell it paints is real.
bool CellPassSizesAllowed(const uint8_t* data, size_t size);
// A path as the system's file classes take it.
gCString PathText(const std::string& path);
// A new headless desktop, so that the alerts that error reports show do
// not pile up from input to input.
void FreshDesktop();
// One application object for the whole run, its roots in the scratch folder,
// on the headless desktop.
CApp& App();

// For a painting whose document heads and cell passes ask for no more cells
// than a fuzzing run's memory allows: the application, a fresh desktop
// and the image codecs, and true; else false, and the input is passed over.
bool StartPaintingInput(const uint8_t* data, size_t size);
// One backbone with the program's document manager for the whole run, with
// a small painting open as its active document.
void StartDocumentBackbone();

} // namespace fuzz
