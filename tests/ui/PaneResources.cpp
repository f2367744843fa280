/*
 * Fills a Resources folder inside a scratch folder: the image and string files are copied from the
 * build tree, while the system records are filtered as text, extended and compiled in memory.
 * Filtering comes before the extra records are appended, so one call can leave out an id and
 * define it anew. Ok() stays false when the compile returns nonzero, and system.trf is then not
 * written.
 */
#include "PaneResources.h"
#include "framework/CResourceCompiler.h"
#include "support/BuildRoot.h"
#include "support/SourceRoot.h"
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The source without the records (a "record" line to its "end", or a one-line
// statement) whose id is one of those left out.
std::string WithoutRecords(const std::string& source, const std::vector<int>& leftOut)
{
    std::istringstream lines(source);
    std::string out, line;
    bool skipping = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first, second, third;
        words >> first >> second >> third;
        if (skipping) {
            // The closing "end" clears the flag but still meets the continue, so it goes with its
            // record.
            skipping = first != "end";
            continue;
        }
        // In record wdgt 4243 "Probe" the id is the third word; outside record and list lines it
        // is the second.
        const std::string& id = first == "record" || first == "list" ? third : second;
        bool dropped = false;
        for (int wanted : leftOut)
            dropped = dropped || (!id.empty() && id == std::to_string(wanted));
        if (dropped) {
            // Only a record has a body left to skip.
            skipping = first == "record";
            continue;
        }
        out += line + "\n";
    }
    return out;
}

} // namespace

PaneResources::PaneResources(const std::string& extraRecords, const std::vector<int>& leftOut)
{
    const fs::path built = fs::path(PICTOVA_BUILD_ROOT) / "Resources";
    const fs::path into = fs::path(m_Folder.Path()) / "Resources";
    std::error_code error;
    fs::create_directory(into, error);
    for (const char* name : {"images_x1.trf", "images_x2.trf", "system.tsf"})
        fs::copy_file(built / name, into / name, error);
    std::ostringstream source;
    source << std::ifstream(std::string(PICTOVA_SOURCE_ROOT) + "/resources/system.rc").rdbuf();
    CResourceCompiler compiler;
    const std::string text = WithoutRecords(source.str(), leftOut) + extraRecords;
    if (compiler.Compile(text, std::string(PICTOVA_SOURCE_ROOT) + "/resources/") != 0)
        return;
    const gCMemFile& out = compiler.Output();
    std::ofstream(into / "system.trf", std::ios::binary)
        .write(reinterpret_cast<const char*>(out.Data()), std::streamsize(out.GetSize()));
    m_fOk = true;
}
