// Sonvare::Model::KsoAudioClip and KsoAudio: the KSO bytes of one song, as a content asset.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Sonvare::Model {

// The raw bytes of one song in the KSO container, shared, never copied.
class KsoAudioClip {
public:
    KsoAudioClip() = default;
    explicit KsoAudioClip(std::shared_ptr<const std::vector<uint8_t>> data) : data_(std::move(data)) {}
    // A clip over the given bytes.
    static KsoAudioClip FromRawBytes(std::shared_ptr<const std::vector<uint8_t>> bytes) {
        return KsoAudioClip(std::move(bytes));
    }
    std::span<const uint8_t> GetRawBytes() const {
        return data_ ? std::span<const uint8_t>(*data_) : std::span<const uint8_t>();
    }
    const std::shared_ptr<const std::vector<uint8_t>>& Data() const { return data_; }

private:
    std::shared_ptr<const std::vector<uint8_t>> data_;
};

// The data asset of a song's audio. Song-audio selectors of chart packages derive from it to choose
// among several clips by state.
class KsoAudio {
public:
    KsoAudio() = default;
    explicit KsoAudio(KsoAudioClip clip) : clip_(std::move(clip)) {}
    virtual ~KsoAudio() = default;

    virtual const KsoAudioClip& Get() const { return clip_; }
    virtual const KsoAudioClip& GetNormalClip() const { return clip_; }
    virtual const KsoAudioClip& GetClipByStateID(const std::string& state) const {
        (void)state;
        return clip_;
    }
    virtual std::string GetState() const { return ""; }
    // Replaces the clip.
    void Import(KsoAudioClip clip) { clip_ = std::move(clip); }

private:
    KsoAudioClip clip_;
};

} // namespace Sonvare::Model
