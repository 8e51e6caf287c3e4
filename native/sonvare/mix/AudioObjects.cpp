// Readers over private copies of encoded bytes.
#include "native/sonvare/mix/AudioObjects.h"

namespace Sonvare::Native {

ReaderObject::ReaderObject(const void* data, uint64_t size)
    : Object(ObjectKind), bytes_(CopyBytes(data, size)),
      file_(std::make_unique<MemoryAudioFile>(bytes_, 0, bytes_->size())) {}

std::shared_ptr<AudioData> ReaderObject::DecodeAll(bool lockMemory) {
    std::lock_guard lock(mutex_);
    return file_->Decode(0, -1, {}, lockMemory);
}

} // namespace Sonvare::Native
