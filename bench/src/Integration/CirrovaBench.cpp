// 200 score uploads in a row through the cloud client against the service double, and the same
// 200 request bodies sent bare through the REST client: none may be lost; the counters give the
// 95th percentile of each and of the client's overhead (their difference).
#include "src/Integration/CirrovaRestClient.h"
#include "src/Rpc/HTTP.h"

#include "tests/engine/content/FramePump.h"
#include "tests/support/CirrovaDouble.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Blocks by running frames on this thread until the task is done, so a measured time runs to the
// end of the frame after which completion is seen. The task is moved from on return, as its result
// is taken only once.
template <typename T> T Finish(Engine::Testing::FramePump& pump, Engine::Task<T> task) {
    while (!task.IsCompleted()) pump.Frame();
    return std::move(task).GetResult();
}

// Takes its own copy, so sorting leaves the caller's samples in order. With 200 values the index
// is 200 * 95 / 100 = 190, the 191st smallest; an empty list gives 0.
double P95(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, values.size() * 95 / 100)];
}

// The same i gives the same upload, so both routes can send equal content. Scores run from 990000
// to 990199 over the 200 uploads, while the chart ids repeat every seven.
Integration::UploadScoreRequest Upload(int i) {
    Integration::UploadScoreRequest upload;
    upload.ChartId = "chart-" + std::to_string(i % 7);
    upload.ChartHash = "hash";
    upload.GameVersion = "1.0.0";
    upload.Modifiers = {"Mirror"};
    upload.Grade = "S";
    upload.Score = 990000 + i;
    upload.ScoreAccuracy = 0.9875;
    upload.PlayedAt = "2025-01-02T03:04:05+08:00";
    upload.Replay = std::string(4096, 'A');
    upload.DeviceInfoHash = "device";
    return upload;
}

void BM_ScoreUploads(benchmark::State& state) {
    Engine::Testing::FramePump pump;
    TestSupport::CirrovaDouble service;
    service.Script("POST", "/api/v1/game/score", TestSupport::DoubleAnswer::Ok({{"id", "s"}}));
    service.Script("POST", "/bare", TestSupport::DoubleAnswer::Ok({{"id", "s"}}));
    auto rest = Rpc::HTTP::CreateClient(Configurations::HttpClientBackendType::SocketsHandler).Client;
    // Shares the REST client with the bare requests, which keeps the transport the same on both
    // sides of the comparison.
    Integration::RestCirrovaClient client(rest, service.ApiBase(), "token");
    constexpr int Uploads = 200;
    std::vector<double> viaClient, bare;
    for (auto _ : state) {
        service.ClearRequests();
        for (int i = 0; i < Uploads; ++i) {
            auto start = Clock::now();
            const auto answer = Finish(pump, client.UploadScore({}, Upload(i)));
            viaClient.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            benchmark::DoNotOptimize(answer);

            // The bare body is built and serialised before the clock restarts, whereas the
            // client's time above includes building the upload.
            Rpc::RestRequest request(service.Origin() + "/bare", "POST");
            request.AddBody(Integration::ToWire(Upload(i)).dump(), "application/json");
            request.AddHeader("Authorization", "Bearer token");
            start = Clock::now();
            const auto raw = Finish(pump, rest->ExecuteAsync(std::move(request)));
            bare.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            benchmark::DoNotOptimize(raw);
        }
        std::size_t uploads = 0;
        // The double also serves the bare requests, so only the score path is counted. A repeated
        // upload breaks the equality just as a missing one does.
        for (const auto& r : service.Requests()) uploads += r.Path == "/api/v1/game/score" ? 1 : 0;
        if (uploads != Uploads) state.SkipWithError("uploads were lost");
    }
    state.counters["p95_client_ms"] = P95(viaClient);
    state.counters["p95_bare_ms"] = P95(bare);
    // Subtracts one percentile from the other; it is not the percentile of the paired differences.
    state.counters["p95_overhead_ms"] = P95(viaClient) - P95(bare);
}
BENCHMARK(BM_ScoreUploads)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
