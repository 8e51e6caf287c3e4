// Veximg loads by URI and the VexImg content loader.
#include "src/General/ResourceManager/ResUtils.h"

#include "engine/content/Resources.h"

#include <mutex>

namespace General {

// Teaches the resource system to import .veximg and .bytes files as VexImg assets, and builds a
// Veximg from such an asset by its URI.
void RegisterVexImgLoader() {
    static std::once_flag once;
    // Makes repeated calls harmless, as the initialiser below also calls this.
    std::call_once(once, [] {
        Engine::Resources::RegisterLoader<Corvik::Images::VexImg>({".veximg", ".bytes"}, [](const Engine::LoadedFile& file) {
            auto img = std::make_shared<Corvik::Images::VexImg>();
            img->Import(std::vector<std::uint8_t>(file.Data().begin(), file.Data().end()));
            return img;
        });
    });
}

namespace {
// Registers during static initialisation; the comma operator discards the void result and yields
// true.
const bool g_registered = (RegisterVexImgLoader(), true);
}

std::shared_ptr<Corvik::Images::Veximg> ResUtils::LoadVeximg(const std::string& uriStr) {
    (void)g_registered;
    auto asset = LoadRes<Corvik::Images::VexImg>(uriStr, Quenta::ResUsage::Temp(0));
    if (!asset)
        throw std::runtime_error("No Veximg asset at '" + uriStr + "'");
    return Corvik::Images::Veximg::FromVexImg(*asset, uriStr);
}

} // namespace General
