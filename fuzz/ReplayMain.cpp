// Runs a fuzz target's entry point over saved inputs, as libFuzzer would run
// them, so that ./test (g++ with the sanitizers) replays every input that
// once made a target fail. The first argument names the target; the others
// are files or folders of files (a folder not there holds nothing yet); each
// input's name is printed before it runs, so a failure names its input.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ReplayTargets.h"
#include <cstring>

namespace {

namespace fs = std::filesystem;

int Replay(int (*entry)(const uint8_t*, size_t), const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
    std::fflush(stdout);
    entry(bytes.data(), bytes.size());
    return 0;
}

int (*EntryNamed(const char* name))(const uint8_t*, size_t)
{
    for (const SReplayTarget& target : kReplayTargets)
        if (std::strcmp(target.name, name) == 0)
            return target.entry;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const auto entry = argc > 1 ? EntryNamed(argv[1]) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET [FILE|FOLDER]...\n");
        return 2;
    }
    int failed = 0, count = 0;
    for (int i = 2; i < argc; ++i) {
        std::vector<fs::path> inputs;
        if (!fs::exists(argv[i])) {
            std::printf("%s: none kept\n", argv[i]);
            continue;
        }
        if (fs::is_directory(argv[i])) {
            for (const fs::directory_entry& entry : fs::directory_iterator(argv[i]))
                if (entry.is_regular_file())
                    inputs.push_back(entry.path());
            std::sort(inputs.begin(), inputs.end());
        } else {
            inputs.emplace_back(argv[i]);
        }
        for (const fs::path& input : inputs) {
            failed += Replay(entry, input);
            ++count;
        }
    }
    std::printf("%d inputs replayed\n", count);
    return failed ? 1 : 0;
}
