// ResUtils: short forms of the resource manager's loads and the load of a Veximg picture by URI.
#pragma once

#include "src/Corvik/Images/Veximg.h"
#include "src/Quenta/ResourceManager/ResManager.h"

#include <memory>
#include <string>

namespace General {

struct ResUtils {
    template <typename T> static std::shared_ptr<T> LoadRes(const std::string& uriStr, const Quenta::IUsageDetector& detector) {
        return Quenta::ResManager::Instance().Load<T>(uriStr, detector, Quenta::ResManager::DEFAULT_RES_TIME_OUT);
    }
    template <typename T>
    static Engine::Task<std::shared_ptr<T>> LoadResAsync(std::string uriStr, const Quenta::IUsageDetector& detector) {
        return Quenta::ResManager::Instance().LoadAsync<T>(std::move(uriStr), detector,
                                                           Quenta::ResManager::DEFAULT_RES_TIME_OUT);
    }
    // The Veximg image of the VexImg asset at uriStr, tracked under the URI text (made from a copy
    // of the bytes, so the asset may go at the end of the frame). Throws std::runtime_error when
    // nothing is there.
    static std::shared_ptr<Corvik::Images::Veximg> LoadVeximg(const std::string& uriStr);
};

// Registers the content loader of VexImg assets (".veximg" and ".bytes" files); idempotent.
void RegisterVexImgLoader();

} // namespace General
