// The one-call chart load.
#include "src/Corvik/Beatmaps/CorvikBeatmap.h"

#include "engine/core/Log.h"
#include "src/Corvik/Beatmaps/BeatmapExceptions.h"
#include "src/Corvik/Beatmaps/BeatmapService.h"

namespace Corvik::Beatmaps {

std::unique_ptr<BeatmapContext> CorvikBeatmap::LoadBeatmap(std::span<const std::uint8_t> inputData,
                                                           const BeatmapContext::EnvironmentMap& env,
                                                           const Configurer& configurer) {
    auto context = BeatmapService::Instance().CreateBeatmapContext();
    context->SetEnvironment(env);
    try {
        if (configurer) {
            configurer(*context);
        }
        context->SetData(inputData);
        context->LoadData();
        return context;
    } catch (...) {
        try {
            context->Dispose();
        } catch (const std::exception& e) {
            // The parse failure is the one to report; a failed release goes to the log.
            Engine::Log::Exception(e);
        }
        throw BeatmapLoadException();
    }
}

} // namespace Corvik::Beatmaps
