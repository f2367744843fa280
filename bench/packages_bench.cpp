// Resource packages of 1000 files of 1 MB each (a gigabyte, on the disk of
// /tmp, the file cache warm): writing the package from the files, reading
// it (its groups and file entries; the bytes stay in the file until they
// are installed) and installing it into an empty library, each beside tar
// doing the same job in the same run (tar -cf of the folder, tar -tf of the
// archive, tar -xf into an empty folder) and a memcpy of the gigabyte, a
// megabyte at a time, as the floor. Installing syncs its files to the disk
// before it writes the receipt; tar does not sync. Each operation reports
// the most memory it added (peak_MB; tar's is its own peak).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/gCFRef.h"
#include "collections/CPV3PackageFile.h"
#include "collections/CPV3PackageFileGroup.h"
#include "platform/PlatformFileOps.h"
#include "support/TestStrings.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;
constexpr int64_t kFileBytes = 1 << 20;

// The bench's folder: Files/ holds the sources, data/ the user's folders.
const fs::path& Root()
{
    static const fs::path root = [] {
        std::string folder = "/tmp/pictova-packages-bench-XXXXXX";
        if (!mkdtemp(folder.data()))
            return fs::path();
        const fs::path files = fs::path(folder) / "Files";
        fs::create_directories(files);
        std::vector<uint32_t> words(size_t(kFileBytes / 4));
        uint32_t state = 2463534242u;
        for (int i = 0; i < kFiles; ++i) {
            // Bytes that no file shares with another and that do not compress.
            for (uint32_t& word : words) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                word = state;
            }
            std::ofstream(files / ("Stencil " + std::to_string(i) + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(words.data()), std::streamsize(kFileBytes));
        }
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        platform::ReloadUserFolders();
        std::atexit([] {
            std::error_code error;
            fs::remove_all(Root(), error);
        });
        return fs::path(folder);
    }();
    return root;
}

fs::path PackagePath()
{
    return Root() / "Bench.pvpkg";
}

// The memory the process has taken at most since the last reset, and now (kB).
int64_t StatusKB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atoll(line.c_str() + std::strlen(field));
    return 0;
}

class CPeak {
public:
    CPeak()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_nStart = StatusKB("VmRSS:");
    }
    double AddedMB() const { return double(StatusKB("VmHWM:") - m_nStart) / 1024.0; }

private:
    int64_t m_nStart = 0;
};

void Run(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "packages_bench: %s failed\n", command.c_str());
}

double ChildPeakMB()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

std::unique_ptr<CPV3PackageFile> SourcePackage()
{
    auto package = std::make_unique<CPV3PackageFile>();
    package->m_sName = Text("Bench");
    package->GenerateID();
    auto group = std::make_unique<CPV3PackageFileGroup>(kPackageStencils, Text("Bench"), -1);
    for (int i = 0; i < kFiles; ++i)
        group->AddFile(Text((Root() / "Files" / ("Stencil " + std::to_string(i) + ".png")).string()));
    package->AddGroup(std::move(group));
    return package;
}

void SetBytes(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * int64_t(kFiles) * kFileBytes);
}

void BM_Memcpy(benchmark::State& state)
{
    std::vector<uint8_t> from(size_t(kFileBytes), 1);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            std::memcpy(to.data(), from.data(), to.size());
            benchmark::ClobberMemory();
        }
    }
    SetBytes(state);
}

void BM_WritePackage(benchmark::State& state)
{
    std::unique_ptr<CPV3PackageFile> package = SourcePackage();
    double peak = 0;
    for (auto _ : state) {
        CPeak measured;
        if (package->WritePackageFile(gCFRef(Text(PackagePath().string()))) != 0)
            state.SkipWithError("the package was not written");
        peak = std::max(peak, measured.AddedMB());
    }
    state.counters["peak_MB"] = peak;
    SetBytes(state);
}

void BM_TarCreate(benchmark::State& state)
{
    const std::string command = "tar -cf '" + (Root() / "Bench.tar").string() + "' -C '" + Root().string() + "' Files";
    for (auto _ : state)
        Run(command);
    state.counters["peak_MB"] = ChildPeakMB();
    SetBytes(state);
}

void BM_ReadPackage(benchmark::State& state)
{
    (void)SourcePackage()->WritePackageFile(gCFRef(Text(PackagePath().string())));
    double peak = 0;
    for (auto _ : state) {
        CPeak measured;
        CPV3PackageFile package;
        if (package.ReadPackageFile(gCFRef(Text(PackagePath().string()))) != 0 ||
            package.Groups().front()->Files().size() != size_t(kFiles))
            state.SkipWithError("the package was not read");
        peak = std::max(peak, measured.AddedMB());
    }
    state.counters["peak_MB"] = peak;
    SetBytes(state);
}

void BM_TarList(benchmark::State& state)
{
    const std::string command = "tar -tf '" + (Root() / "Bench.tar").string() + "' > /dev/null";
    for (auto _ : state)
        Run(command);
    state.counters["peak_MB"] = ChildPeakMB();
    SetBytes(state);
}

void BM_InstallPackage(benchmark::State& state)
{
    (void)SourcePackage()->WritePackageFile(gCFRef(Text(PackagePath().string())));
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code error;
        fs::remove_all(Root() / "data", error);
        CPV3PackageFile package;
        if (package.ReadPackageFile(gCFRef(Text(PackagePath().string()))) != 0)
            state.SkipWithError("the package was not read");
        state.ResumeTiming();
        CPeak measured;
        if (package.InstallPackageFile(nullptr, 1) != 0)
            state.SkipWithError("the package was not installed");
        peak = std::max(peak, measured.AddedMB());
    }
    state.counters["peak_MB"] = peak;
    SetBytes(state);
}

void BM_TarExtract(benchmark::State& state)
{
    const fs::path into = Root() / "extracted";
    const std::string command = "tar -xf '" + (Root() / "Bench.tar").string() + "' -C '" + into.string() + "'";
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code error;
        fs::remove_all(into, error);
        fs::create_directories(into);
        state.ResumeTiming();
        Run(command);
    }
    state.counters["peak_MB"] = ChildPeakMB();
    SetBytes(state);
}

} // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WritePackage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TarCreate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReadPackage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TarList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_InstallPackage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TarExtract)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
