// Sonvare::Native::BufferObject and ReaderObject: the handles of decoded buffers and encoded readers.
#pragma once

#include "native/sonvare/core/AudioData.h"
#include "native/sonvare/core/Boundary.h"
#include "native/sonvare/format/MemoryAudioFile.h"

#include <memory>
#include <mutex>

namespace Sonvare::Native {

// A decoded buffer handed out to the caller; its samples may be shared with players and voices.
class BufferObject : public Object {
public:
    static constexpr Kind ObjectKind = Kind::Buffer;
    explicit BufferObject(std::shared_ptr<AudioData> data) : Object(ObjectKind), data_(std::move(data)) {}
    const std::shared_ptr<AudioData>& Data() const { return data_; }
    // True while a player or voice shares the samples.
    bool IsShared() const { return data_.use_count() > 1; }

private:
    std::shared_ptr<AudioData> data_;
};

// An encoded audio file over a private copy of the caller's bytes. Decodes are serialised.
class ReaderObject : public Object {
public:
    static constexpr Kind ObjectKind = Kind::Reader;
    ReaderObject(const void* data, uint64_t size);
    const AudioFileInfo& Info() const { return file_->Info(); }
    // The whole file decoded.
    std::shared_ptr<AudioData> DecodeAll(bool lockMemory);

private:
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    std::unique_ptr<MemoryAudioFile> file_;
    std::mutex mutex_;
};

} // namespace Sonvare::Native
