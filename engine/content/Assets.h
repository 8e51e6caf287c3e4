// The content loader's built-in asset types and the file record that every loader is given.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace Engine {

// One content file as read from disk, handed to a loader to make an asset from.
struct LoadedFile {
    // The content path of the file found, with its extension ("Localization/en.json").
    std::string path;
    // The file on disk.
    std::filesystem::path file;
    // The file name's last extension in lower case with its dot (".json"), empty when it has none.
    std::string extension;
    // The file's contents, byte for byte.
    std::string bytes;

    // The file name without its last extension ("en"), like an asset's name.
    std::string Name() const;
    std::span<const std::uint8_t> Data() const {
        return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    }
};

// A text file: UTF-8 text as stored (a byte-order mark, if any, is kept), and its raw bytes.
class TextAsset {
public:
    TextAsset(std::string name, std::string text)
        : name_(std::move(name)), text_(std::move(text)), instanceId_(NextInstanceId()) {}
    // The file name without extension: two files of one name in different folders share it.
    const std::string& Name() const { return name_; }
    // Unique to this asset object in the process (never reused), for caches of what is made from it.
    std::int64_t InstanceId() const { return instanceId_; }
    const std::string& Text() const { return text_; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(text_.data()), text_.size()};
    }

private:
    static std::int64_t NextInstanceId() {
        static std::atomic<std::int64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    std::string name_;
    std::string text_;
    std::int64_t instanceId_;
};

// A file of any kind as bytes.
class BinaryAsset {
public:
    BinaryAsset(std::string name, std::string bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}
    const std::string& Name() const { return name_; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size()};
    }
    std::size_t Size() const { return bytes_.size(); }

private:
    std::string name_;
    std::string bytes_;
};

} // namespace Engine
