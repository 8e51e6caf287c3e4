// Engine::VideoClip: an encoded video (any container and codecs FFmpeg reads) in memory or on disk.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

// The bytes or the file of one video. Immutable and shared: players read it on their own threads.
// Built-in resources and addressable content load it from ".mp4", ".webm", ".mkv" and ".mov" files.
class VideoClip {
public:
    static std::shared_ptr<VideoClip> FromBytes(std::string name, std::string bytes);
    static std::shared_ptr<VideoClip> FromFile(const std::filesystem::path& file);
    // Registers the content loader of clips (once; later calls do nothing). Every VideoPlayer
    // does, so that a program whose only use of this file is loading clips by path still has it.
    static void RegisterContentLoader();

    const std::string& Name() const { return name_; }
    // The encoded bytes, or null for a clip read from its file.
    const std::shared_ptr<const std::string>& Bytes() const { return bytes_; }
    // The file, or empty for a clip in memory.
    const std::filesystem::path& File() const { return file_; }

private:
    VideoClip() = default;
    std::string name_;
    std::shared_ptr<const std::string> bytes_;
    std::filesystem::path file_;
};

} // namespace Engine
