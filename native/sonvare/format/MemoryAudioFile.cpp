// libsndfile over memory: virtual I/O callbacks, format details and chunked, cancellable decoding.
#include "native/sonvare/format/MemoryAudioFile.h"

#include "native/sonvare/core/Boundary.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace Sonvare::Native {

namespace {

// Opens an encoded file held in memory through libsndfile and decodes it to planar floats. The
// constructor points cursor_ at a slice of the shared bytes, and libsndfile reads that slice
// through the callbacks, which move the cursor's position. Decode seeks, reads interleaved chunks
// of ChunkFrames frames and spreads them over the channels of a buffer that grows as needed.
// Decodes on one object share the handle and the cursor, so they must not overlap.
constexpr int64_t ChunkFrames = 8192;

sf_count_t Length(void* user) {
    return static_cast<MemoryAudioFile::Cursor*>(user)->size;
}

// Accepts targets from 0 up to and including the size; anything else returns -1 and leaves the
// position unchanged. Offsets count from the start of the slice, not of the whole vector.
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto& cursor = *static_cast<MemoryAudioFile::Cursor*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = cursor.position;
    else if (whence == SEEK_END)
        base = cursor.size;
    const sf_count_t target = base + offset;
    if (target < 0 || target > cursor.size)
        return -1;
    cursor.position = target;
    return target;
}

// Gives fewer bytes near the end and 0 at it: with size 1000 and position 990, a request for 64
// returns 10.
sf_count_t Read(void* destination, sf_count_t count, void* user) {
    auto& cursor = *static_cast<MemoryAudioFile::Cursor*>(user);
    const sf_count_t available = std::max<sf_count_t>(0, cursor.size - cursor.position);
    const sf_count_t n = std::min(count, available);
    if (n > 0)
        std::memcpy(destination, cursor.data + cursor.position, static_cast<std::size_t>(n));
    cursor.position += n;
    return n;
}

// Fills the write slot of the callback table; the file is opened for reading and no byte is
// accepted.
sf_count_t Write(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t Tell(void* user) {
    return static_cast<MemoryAudioFile::Cursor*>(user)->position;
}

int BitsOf(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 8;
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_ALAC_24:
        return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_ALAC_32:
        return 32;
    case SF_FORMAT_DOUBLE:
        return 64;
    case SF_FORMAT_ALAC_20:
        return 20;
    default:
        // Covers 16-bit PCM as well as the lossy subtypes, which have no stored bit depth.
        return 16;
    }
}

} // namespace

// A null pointer with size 0 gives an empty vector, and memcpy is then skipped.
std::shared_ptr<const std::vector<uint8_t>> CopyBytes(const void* data, uint64_t size) {
    if (data == nullptr && size > 0)
        Fail(SONVARE_E_INVALID_ARGUMENT, "null data with a non-zero size");
    auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<std::size_t>(size));
    if (size > 0)
        std::memcpy(bytes->data(), data, static_cast<std::size_t>(size));
    return bytes;
}

MemoryAudioFile::MemoryAudioFile(std::shared_ptr<const std::vector<uint8_t>> bytes, std::size_t offset,
                                 std::size_t size)
    : bytes_(std::move(bytes)) {
    // The parameter has been moved from, so the checks use bytes_. Testing the offset first keeps
    // the subtraction from wrapping.
    if (!bytes_ || offset > bytes_->size() || size > bytes_->size() - offset)
        Fail(SONVARE_E_INVALID_ARGUMENT, "audio bytes out of range");
    if (size == 0)
        Fail(SONVARE_E_DECODE, "no audio bytes");
    cursor_.data = bytes_->data() + offset;
    cursor_.size = static_cast<int64_t>(size);
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SF_INFO info{};
    // libsndfile keeps the address of cursor_ while the file is open, so the object must stay
    // where it is; the io table itself is copied.
    file_ = sf_open_virtual(&io, SFM_READ, &info, &cursor_);
    if (file_ == nullptr)
        Fail(SONVARE_E_DECODE, std::string("unreadable audio: ") + sf_strerror(nullptr));
    if (info.channels < 1 || info.channels > 64 || info.samplerate <= 0) {
        // The destructor does not run when a constructor raises, so the handle is closed by hand.
        sf_close(file_);
        file_ = nullptr;
        Fail(SONVARE_E_DECODE, "audio with an unsupported channel count or rate");
    }
    info_.sampleRate = info.samplerate;
    info_.channels = info.channels;
    // A negative count or the largest sf_count_t means the length is unknown; -1 makes Decode read
    // until the stream ends.
    info_.frames =
        info.frames >= 0 && info.frames < std::numeric_limits<sf_count_t>::max() ? info.frames : -1;
    info_.bitsPerSample = BitsOf(info.format);
    info_.format = info.format;
}

MemoryAudioFile::~MemoryAudioFile() {
    if (file_ != nullptr)
        sf_close(file_);
}

// For 1000 bytes of stereo this is (4096 × 1000 + 1048576) / 2 = 2572288 samples per channel.
int64_t MemoryAudioFile::MaxFrames() const {
    // No codec libsndfile reads packs more than a few thousand samples into a byte, even for
    // silence; a file that decodes to more is refused before its samples fill memory.
    const int64_t perChannel = (FramesPerByteBound * cursor_.size + (int64_t{1} << 20)) / info_.channels;
    return std::min<int64_t>(perChannel, std::numeric_limits<int32_t>::max());
}

std::shared_ptr<AudioData> MemoryAudioFile::Decode(int64_t start, int64_t count, const CancelPoll& cancelled,
                                                   bool lockMemory) {
    const int channels = info_.channels;
    const int64_t known = info_.frames;
    // A start equal to the known length is allowed and gives an empty result.
    if (start < 0 || (known >= 0 && start > known))
        Fail(SONVARE_E_INVALID_ARGUMENT, "decode start outside the stream");
    // Every decode seeks, even to 0, because the handle stays where the previous decode stopped.
    if (sf_seek(file_, start, SEEK_SET) != start)
        Fail(SONVARE_E_DECODE, "cannot seek in the audio stream");
    // A negative value means until the end. With 1000 known frames, start 900 and count 500, it
    // becomes 100.
    int64_t wanted = count;
    if (known >= 0)
        wanted = count < 0 ? known - start : std::min(count, known - start);
    // The counts above are the file's claims: the buffer starts at what the bytes plausibly hold
    // (a few samples per byte) and grows by doubling with what is really decoded, up to the bound.
    const int64_t bound = MaxFrames();
    const int64_t plausible = (16 * cursor_.size) / channels + ChunkFrames * 16;
    int64_t capacity = std::min(wanted >= 0 ? wanted : plausible, std::min(plausible, bound));
    // Only the decoded frames are ever read, so no buffer is cleared before it is written.
    auto data = AudioData::CreateForOverwrite(channels, capacity, info_.sampleRate, lockMemory);
    // Replaces data with a buffer of another length, keeping the first done frames, so frames must
    // be at least done. Channel pointers taken earlier become invalid, which is why the copy loop
    // fetches them again for each chunk.
    auto move = [&](int64_t frames, int64_t done) {
        auto other = AudioData::CreateForOverwrite(channels, frames, info_.sampleRate, lockMemory);
        for (int c = 0; c < channels; ++c)
            std::memcpy(other->Channel(c), data->Channel(c), static_cast<std::size_t>(done) * sizeof(float));
        data = std::move(other);
    };
    std::vector<float> chunk(static_cast<std::size_t>(ChunkFrames * channels));
    int64_t done = 0;
    while (wanted < 0 || done < wanted) {
        // An empty function must not be called, so it is tested first. The poll also comes before
        // the first chunk.
        if (cancelled && cancelled())
            Fail(SONVARE_E_CANCELLED, "decode cancelled");
        int64_t ask = ChunkFrames;
        if (wanted >= 0)
            ask = std::min(ask, wanted - done);
        const sf_count_t got = sf_readf_float(file_, chunk.data(), ask);
        if (got <= 0)
            break;
        // Checked before growing, so the capacity limited to bound below still has room for this
        // chunk.
        if (done + got > bound)
            Fail(SONVARE_E_LIMIT_EXCEEDED, "the audio decodes to more than " + std::to_string(bound) +
                                               " samples per channel, more than its " +
                                               std::to_string(cursor_.size) + " bytes can hold");
        // For 1000 bytes of stereo with unknown length the buffer starts at 139072 frames; the
        // 17th full chunk needs 139264 and doubles it to 278144.
        if (done + got > data->Frames())
            move(std::min(bound, std::max(data->Frames() * 2, done + got)), done);
        for (int c = 0; c < channels; ++c) {
            float* out = data->Channel(c) + done;
            const float* in = chunk.data() + c;
            for (sf_count_t i = 0; i < got; ++i)
                out[i] = in[i * channels];
        }
        done += got;
    }
    // Trims spare capacity so that Frames() equals what was decoded.
    if (done != data->Frames())
        move(done, done);
    return data;
}

} // namespace Sonvare::Native
