// A 256 MiB download over HTTPS from lighttpd on 127.0.0.1, by the HTTP
// session into a file and, in the same run, by curl into a file, beside a
// memcpy of the same bytes.
#include "MemcpyBench.h"
#include "net/CHTTPSession.h"
#include "support/ChildProcess.h"
#include "support/HttpsService.h"
#include "support/ScratchFolder.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

// Times how long one 256 MiB file takes to arrive from a local HTTPS server, through the program's
// own session and through the curl command, with a plain copy of as many bytes as the floor. Both
// downloads call Service() before their timed loop, so the server start and file creation stay out
// of the figures. If the server cannot start they get null and skip themselves. A pass counts when
// the file in the scratch folder has exactly kBytes bytes.
constexpr int64_t kBytes = int64_t(256) << 20;
constexpr const char* kFile = "big.bin";

// The server and its file, made once for the whole run.
HttpsService* Service()
{
    // Runs on the first call; a failed start is kept as null too, so later callers skip without
    // trying again.
    static std::unique_ptr<HttpsService> service = [] {
        auto made = std::make_unique<HttpsService>();
        if (!made->Start()) {
            std::fprintf(stderr, "%s\n", made->Error().c_str());
            return std::unique_ptr<HttpsService>();
        }
        std::string bytes(size_t(kBytes), '\0');
        // Marks one byte per 4096 with the low eight bits of its block number: offset 8192 gets 2,
        // and the marks repeat after 1 MiB.
        for (size_t i = 0; i < bytes.size(); i += 4096)
            bytes[i] = char(i >> 12);
        made->Serve(kFile, bytes);
        // Set before any session here exists; curl gets the same file through --cacert.
        setenv("PICTOVA_TLS_CA_FILE", made->CAFile().c_str(), 1);
        return made;
    }();
    return service.get();
}

// Gives -1 when stat fails, so a missing file never matches kBytes.
int64_t FileSize(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? int64_t(info.st_size) : -1;
}

void BM_SessionDownload(benchmark::State& state)
{
    HttpsService* service = Service();
    if (!service)
        return state.SkipWithError("no lighttpd");
    ScratchFolder folder;
    gCString host, path, target, name;
    host.CopyStringUtf8(service->HostAndPort());
    path.CopyStringUtf8(std::string("/") + kFile);
    target.CopyStringUtf8(folder.Path());
    name.CopyStringUtf8("ours.bin");
    for (auto _ : state) {
        CHTTPSession session;
        session.InitialiseNewSession(1, host, path, target, name, 0, 1);
        // Process() is driven from this thread until the session is both finished and closed;
        // either one alone keeps the loop going.
        while (!(session.Finished() && !session.IsOpen()))
            session.Process();
        if (session.State() != CTCPSocket::eSocketComplete || FileSize(folder / "ours.bin") != kBytes)
            return state.SkipWithError("the download did not complete");
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_CurlDownload(benchmark::State& state)
{
    HttpsService* service = Service();
    if (!service)
        return state.SkipWithError("no lighttpd");
    ScratchFolder folder;
    const std::string url = "https://" + service->HostAndPort() + "/" + kFile;
    for (auto _ : state) {
        // curl without --fail exits with 0 even for an HTTP error page, so the size check is what
        // catches that case. The time includes launching the process.
        if (RunProgram({"curl", "-s", "--cacert", service->CAFile(), "-o", folder / "curl.bin", url}, nullptr,
                       std::chrono::minutes(5)) != 0 ||
            FileSize(folder / "curl.bin") != kBytes)
            return state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}

void BM_MemcpySameBytes(benchmark::State& state)
{
    benchlimit::MemcpyBytes(state, kBytes);
}

} // namespace

// Real time is needed because the server works in another process, whose CPU time would not be
// counted here. Five passes move 1.25 GiB.
BENCHMARK(BM_SessionDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CurlDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);
