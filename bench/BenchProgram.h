#pragma once
// What the benchmarks that start the whole program or register rows at run
// time share: the user's folders in a private temporary folder, and a main
// that registers the rows first.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

namespace benchprogram {

// The user's folders (home, configuration, data) in a new private folder
// whose name starts with the prefix.
inline void UseScratchHome(const char* pPrefix)
{
    std::string folder = std::string("/tmp/") + pPrefix + "-XXXXXX";
    if (!mkdtemp(folder.data()))
        return;
    setenv("HOME", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
}

// Registers the rows, then runs the benchmarks the arguments choose.
inline int Main(int argc, char** argv, const std::function<void()>& registerRows)
{
    registerRows();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchprogram
