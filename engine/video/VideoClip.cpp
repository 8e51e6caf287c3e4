// Video clips and their content loader.
#include "engine/video/VideoClip.h"

#include "engine/content/Resources.h"

#include <mutex>

namespace Engine {

// Makes clips from bytes or a file path and registers the loader that turns video files into
// in-memory clips. A static object registers it at program start, and a guard makes repeated calls
// harmless.
std::shared_ptr<VideoClip> VideoClip::FromBytes(std::string name, std::string bytes) {
    std::shared_ptr<VideoClip> clip(new VideoClip);
    clip->name_ = std::move(name);
    clip->bytes_ = std::make_shared<const std::string>(std::move(bytes));
    return clip;
}

std::shared_ptr<VideoClip> VideoClip::FromFile(const std::filesystem::path& file) {
    std::shared_ptr<VideoClip> clip(new VideoClip);
    clip->name_ = file.stem().string();
    // Nothing is read here, so a missing file only shows when a decoder opens the clip. The null
    // bytes_ tells the decoder to use the path.
    clip->file_ = file;
    return clip;
}

void VideoClip::RegisterContentLoader() {
    static const bool registered = [] {
        Resources::RegisterLoader<VideoClip>({".mp4", ".webm", ".mkv", ".mov"}, [](const LoadedFile& file) {
            return VideoClip::FromBytes(file.Name(), file.bytes);
        });
        return true;
    }();
    (void)registered;
}

namespace {
const struct LoaderRegistration {
    LoaderRegistration() { VideoClip::RegisterContentLoader(); }
} g_registration;
} // namespace

} // namespace Engine
