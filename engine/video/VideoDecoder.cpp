// Clip decoding over libavformat, libavcodec, libswscale and libswresample.
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <fmt/format.h>

namespace Engine {

namespace {

// Turns a clip into flipped 4:2:0 pictures and interleaved float sound. StreamReader opens the
// container, from a path or through MemoryReader, and runs the packet and frame loop for one
// stream. VideoDecoder keeps one reader for the pictures, converts other pixel layouts and copies
// the planes out, so a returned picture no longer depends on the decoder's reused frame.
// DecodeAudio opens a second reader of its own, which leaves the picture position alone. Failures
// to open or decode are thrown as VideoDecodeException, and raw FFmpeg objects are released by
// hand in Close, in Impl's destructor and in DecodeAudio.
std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Reads a clip held in memory for libavformat.
struct MemoryReader {
    // Shares ownership, so the bytes outlive any read libavformat makes.
    std::shared_ptr<const std::string> bytes;
    std::int64_t position = 0;

    static int Read(void* opaque, std::uint8_t* buffer, int size) {
        auto* self = static_cast<MemoryReader*>(opaque);
        const auto total = static_cast<std::int64_t>(self->bytes->size());
        const std::int64_t n = std::min<std::int64_t>(size, total - self->position);
        // The end must be reported as AVERROR_EOF, since libavformat does not take a count of 0 as
        // the end.
        if (n <= 0)
            return AVERROR_EOF;
        std::memcpy(buffer, self->bytes->data() + self->position, static_cast<std::size_t>(n));
        self->position += n;
        return static_cast<int>(n);
    }
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto* self = static_cast<MemoryReader*>(opaque);
        const auto total = static_cast<std::int64_t>(self->bytes->size());
        std::int64_t target = 0;
        // AVSEEK_FORCE is only a hint added to whence and must be masked off before the
        // comparison. AVSEEK_SIZE asks for the total length and leaves the position as it is.
        switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE:
            return total;
        case SEEK_SET:
            target = offset;
            break;
        case SEEK_CUR:
            target = self->position + offset;
            break;
        case SEEK_END:
            target = total + offset;
            break;
        default:
            return AVERROR(EINVAL);
        }
        // The position just past the last byte is allowed; the next Read there reports the end.
        if (target < 0 || target > total)
            return AVERROR(EINVAL);
        self->position = target;
        return target;
    }
};

// An opened container with one decoder for one of its streams.
class StreamReader {
public:
    // The destructor does not run when a constructor throws, so the failure paths after opening
    // call Close themselves. When the container has no usable stream of this type it returns
    // normally, and the caller must test HasStream before using the stream or the codec.
    StreamReader(const VideoClip& clip, AVMediaType type) {
        format_ = avformat_alloc_context();
        if (format_ == nullptr)
            throw VideoDecodeException("out of memory opening a video");
        std::string url;
        if (clip.Bytes()) {
            reader_ = std::make_unique<MemoryReader>(MemoryReader{clip.Bytes()});
            constexpr int BufferSize = 1 << 16;
            auto* buffer = static_cast<std::uint8_t*>(av_malloc(BufferSize));
            io_ = avio_alloc_context(buffer, BufferSize, 0, reader_.get(), &MemoryReader::Read, nullptr,
                                     &MemoryReader::Seek);
            if (io_ == nullptr) {
                av_free(buffer);
                throw VideoDecodeException("out of memory opening a video");
            }
            format_->pb = io_;
            // Marks pb as the caller's, so closing the container leaves it for Close to free.
            format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        } else {
            url = clip.File().string();
        }
        // On failure avformat_open_input frees the context.
        if (int err = avformat_open_input(&format_, url.c_str(), nullptr, nullptr); err < 0) {
            // Close then skips the container but still frees the custom io_, which a failed open
            // leaves behind.
            format_ = nullptr;
            Close();
            throw VideoDecodeException(
                fmt::format("video '{}' cannot be opened: {}", clip.Name(), ErrorText(err)));
        }
        if (int err = avformat_find_stream_info(format_, nullptr); err < 0) {
            Close();
            throw VideoDecodeException(
                fmt::format("video '{}' cannot be read: {}", clip.Name(), ErrorText(err)));
        }
        const AVCodec* codec = nullptr;
        // The result is also negative when the stream exists but no decoder for it does.
        stream_ = av_find_best_stream(format_, type, -1, -1, &codec, 0);
        if (stream_ < 0)
            return;
        codec_ = avcodec_alloc_context3(codec);
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (codec_ == nullptr || frame_ == nullptr || packet_ == nullptr) {
            Close();
            throw VideoDecodeException("out of memory opening a video");
        }
        avcodec_parameters_to_context(codec_, Stream()->codecpar);
        // Has to be set before avcodec_open2, which starts the decoding threads.
        codec_->thread_count = type == AVMEDIA_TYPE_VIDEO ? 2 : 1;
        if (int err = avcodec_open2(codec_, codec, nullptr); err < 0) {
            Close();
            throw VideoDecodeException(fmt::format("video '{}': the {} cannot be decoded: {}", clip.Name(),
                                                   type == AVMEDIA_TYPE_VIDEO ? "picture" : "sound",
                                                   ErrorText(err)));
        }
    }
    ~StreamReader() { Close(); }
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    bool HasStream() const { return stream_ >= 0; }
    AVStream* Stream() const { return format_->streams[stream_]; }
    AVFormatContext* Format() const { return format_; }
    AVCodecContext* Codec() const { return codec_; }

    // The next decoded frame of the stream (valid until the next call), or null at the end.
    AVFrame* Next() {
        // Asks the decoder for a frame first and feeds it a packet only when it wants more input
        // (EAGAIN). One packet may yield no frame or several, so the loop goes on until a frame
        // comes out or the stream ends.
        for (;;) {
            av_frame_unref(frame_);
            const int received = avcodec_receive_frame(codec_, frame_);
            if (received == 0)
                return frame_;
            if (received == AVERROR_EOF)
                return nullptr;
            if (received != AVERROR(EAGAIN))
                throw VideoDecodeException("damaged video: " + ErrorText(received));
            if (draining_)
                return nullptr;
            const int read = av_read_frame(format_, packet_);
            if (read < 0) {
                // A failed read is taken as the end of the clip. The null packet makes the decoder
                // give up the frames it still holds back for reordering, and the following rounds
                // return them before AVERROR_EOF.
                draining_ = true;
                avcodec_send_packet(codec_, nullptr);
                continue;
            }
            // The container also delivers packets of the other streams; these are dropped.
            if (packet_->stream_index == stream_) {
                const int sent = avcodec_send_packet(codec_, packet_);
                // A packet with invalid data is skipped and decoding goes on with the next one;
                // other errors end it.
                if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                    av_packet_unref(packet_);
                    throw VideoDecodeException("damaged video: " + ErrorText(sent));
                }
            }
            av_packet_unref(packet_);
        }
    }

    void Seek(double seconds) {
        const AVStream* st = Stream();
        std::int64_t ts = static_cast<std::int64_t>(seconds / av_q2d(st->time_base));
        // Timestamps need not start at 0. With a time base of 1/1000 and a start of 40, 2.5
        // seconds becomes 2500 + 40 = 2540; SecondsOf takes the same 40 off again.
        if (st->start_time != AV_NOPTS_VALUE)
            ts += st->start_time;
        av_seek_frame(format_, stream_, ts, AVSEEK_FLAG_BACKWARD);
        // Drops frames buffered from the old position. It also lets a drained decoder accept
        // packets again, and draining_ must be cleared with it or Next would stop at the first
        // EAGAIN.
        avcodec_flush_buffers(codec_);
        draining_ = false;
    }

    // Seconds of a frame from the stream's start.
    double SecondsOf(const AVFrame* frame) const {
        const AVStream* st = Stream();
        // The best-effort value also covers frames whose own timestamp is missing or unreliable.
        // With no timestamp at all the frame counts as time 0.
        std::int64_t pts = frame->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE)
            pts = frame->pts;
        if (pts == AV_NOPTS_VALUE)
            return 0;
        if (st->start_time != AV_NOPTS_VALUE)
            pts -= st->start_time;
        return static_cast<double>(pts) * av_q2d(st->time_base);
    }

private:
    // Can run twice, because each free call nulls its pointer. The container is closed before io_,
    // which it may still use while closing.
    void Close() {
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        avcodec_free_context(&codec_);
        if (format_ != nullptr)
            avformat_close_input(&format_);
        if (io_ != nullptr) {
            // Freed through io_ because libavformat may have replaced the buffer it was first
            // given.
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
    }

    AVFormatContext* format_ = nullptr;
    AVIOContext* io_ = nullptr;
    std::unique_ptr<MemoryReader> reader_;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    int stream_ = -1;
    bool draining_ = false;
};

// Copies a plane into a bottom-up texture layout.
void CopyPlaneFlipped(const std::uint8_t* source, int stride, int width, int height,
                      std::vector<std::uint8_t>& out) {
    out.resize(static_cast<std::size_t>(width) * height);
    // Rows are copied singly because the source stride may include padding, while out is packed
    // tight. With height 4, source row 0 lands in row 3.
    for (int row = 0; row < height; ++row)
        std::memcpy(out.data() + static_cast<std::size_t>(height - 1 - row) * width,
                    source + static_cast<std::ptrdiff_t>(row) * stride, static_cast<std::size_t>(width));
}

} // namespace

struct VideoDecoder::Impl {
    // Kept so that DecodeAudio can open the clip again.
    std::shared_ptr<const VideoClip> clip;
    std::unique_ptr<StreamReader> video;
    SwsContext* scale = nullptr;
    // Scratch picture for layout conversion, reused while the size stays the same.
    AVFrame* converted = nullptr;
    std::int64_t nextIndex = 0;
    double frameDuration = 0;

    ~Impl() {
        sws_freeContext(scale);
        av_frame_free(&converted);
    }
};

VideoDecoder::VideoDecoder(std::shared_ptr<const VideoClip> clip) : impl_(std::make_unique<Impl>()) {
    if (!clip)
        throw VideoDecodeException("no video clip");
    impl_->clip = clip;
    impl_->video = std::make_unique<StreamReader>(*clip, AVMEDIA_TYPE_VIDEO);
    if (!impl_->video->HasStream())
        throw VideoDecodeException(fmt::format("video '{}' holds no pictures", clip->Name()));
    const AVStream* st = impl_->video->Stream();
    const AVCodecContext* codec = impl_->video->Codec();
    info_.Width = codec->width;
    info_.Height = codec->height;
    AVRational rate = av_guess_frame_rate(impl_->video->Format(), const_cast<AVStream*>(st), nullptr);
    // Never zero, since frameDuration divides by it; an unknown rate counts as 30.
    info_.FrameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 30.0;
    impl_->frameDuration = 1.0 / info_.FrameRate;
    // Prefers the stream's length in its own time base, then the container's in AV_TIME_BASE
    // units. With neither, Duration stays 0, and VideoPlayer::SetTime then applies no upper limit.
    if (st->duration != AV_NOPTS_VALUE)
        info_.Duration = static_cast<double>(st->duration) * av_q2d(st->time_base);
    else if (impl_->video->Format()->duration != AV_NOPTS_VALUE)
        info_.Duration = static_cast<double>(impl_->video->Format()->duration) / AV_TIME_BASE;
    info_.FullRange = codec->color_range == AVCOL_RANGE_JPEG || codec->pix_fmt == AV_PIX_FMT_YUVJ420P;
    // No decoder is asked for here, so HasAudio means only that a track exists. If nothing can
    // decode it, DecodeAudio returns no samples.
    const int audio = av_find_best_stream(impl_->video->Format(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audio >= 0) {
        const AVCodecParameters* par = impl_->video->Format()->streams[audio]->codecpar;
        info_.HasAudio = true;
        info_.AudioChannels = std::min(2, par->ch_layout.nb_channels);
        info_.AudioSampleRate = par->sample_rate;
    }
    if (info_.Width <= 0 || info_.Height <= 0)
        throw VideoDecodeException(fmt::format("video '{}' has no picture size", clip->Name()));
}

// Defined here because unique_ptr needs the complete Impl to delete it.
VideoDecoder::~VideoDecoder() = default;

std::optional<VideoFrame> VideoDecoder::NextFrame() {
    AVFrame* frame = impl_->video->Next();
    if (frame == nullptr)
        return std::nullopt;
    VideoFrame out;
    out.Width = frame->width;
    out.Height = frame->height;
    out.Time = impl_->video->SecondsOf(frame);
    // A frame without a duration lasts one period of the frame rate.
    out.Duration = frame->pkt_duration > 0
                       ? static_cast<double>(frame->pkt_duration) * av_q2d(impl_->video->Stream()->time_base)
                       : impl_->frameDuration;
    // Derived from the time rather than counted, so it stays right after a Seek. At 25 frames a
    // second, time 0.04 gives 1 + 0.5, cut to 1.
    out.Index = static_cast<std::int64_t>(out.Time * info_.FrameRate + 0.5);
    const AVFrame* planes = frame;
    const auto format = static_cast<AVPixelFormat>(frame->format);
    // These two formats share one plane layout and differ only in value range, so they are copied
    // as they are.
    if (format != AV_PIX_FMT_YUV420P && format != AV_PIX_FMT_YUVJ420P) {
        // Returns the same context while size and format are unchanged and replaces it when they
        // change, hence the assignment back.
        impl_->scale =
            sws_getCachedContext(impl_->scale, frame->width, frame->height, format, frame->width,
                                 frame->height, AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr);
        if (impl_->scale == nullptr)
            throw VideoDecodeException("video pictures in an unsupported layout");
        if (impl_->converted == nullptr || impl_->converted->width != frame->width ||
            impl_->converted->height != frame->height) {
            av_frame_free(&impl_->converted);
            impl_->converted = av_frame_alloc();
            impl_->converted->format = AV_PIX_FMT_YUV420P;
            impl_->converted->width = frame->width;
            impl_->converted->height = frame->height;
            if (av_frame_get_buffer(impl_->converted, 0) < 0)
                throw VideoDecodeException("out of memory converting a video picture");
        }
        sws_scale(impl_->scale, frame->data, frame->linesize, 0, frame->height, impl_->converted->data,
                  impl_->converted->linesize);
        planes = impl_->converted;
    }
    CopyPlaneFlipped(planes->data[0], planes->linesize[0], out.Width, out.Height, out.Y);
    // Chroma sizes round up: a 5×3 picture has 3×2 chroma planes.
    CopyPlaneFlipped(planes->data[1], planes->linesize[1], out.ChromaWidth(), out.ChromaHeight(), out.U);
    CopyPlaneFlipped(planes->data[2], planes->linesize[2], out.ChromaWidth(), out.ChromaHeight(), out.V);
    return out;
}

void VideoDecoder::Seek(double seconds) {
    // The first pictures after this may lie before the requested time; the player's worker
    // discards those that end too early.
    impl_->video->Seek(std::max(0.0, seconds));
}

VideoAudio VideoDecoder::DecodeAudio(const std::atomic<bool>* cancel) {
    VideoAudio audio;
    StreamReader reader(*impl_->clip, AVMEDIA_TYPE_AUDIO);
    if (!reader.HasStream())
        return audio;
    AVCodecContext* codec = reader.Codec();
    audio.SampleRate = codec->sample_rate;
    // Wider layouts are mixed down to stereo by the resampler; the sample rate is unchanged.
    audio.Channels = std::min(2, codec->ch_layout.nb_channels);
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, audio.Channels);
    SwrContext* swr = nullptr;
    if (swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_FLT, audio.SampleRate, &codec->ch_layout,
                            codec->sample_fmt, codec->sample_rate, 0, nullptr) < 0 ||
        swr_init(swr) < 0) {
        swr_free(&swr);
        throw VideoDecodeException("video sound in an unsupported layout");
    }
    // The output format is interleaved, so a single pointer serves both channels.
    std::vector<std::uint8_t*> out(1);
    try {
        while (AVFrame* frame = reader.Next()) {
            // Checked once per decoded frame, so a cancelled call returns soon with the samples it
            // has.
            if (cancel != nullptr && cancel->load(std::memory_order_relaxed))
                break;
            const int capacity = swr_get_out_samples(swr, frame->nb_samples);
            const std::size_t start = audio.Interleaved.size();
            // Grows by the resampler's upper bound, then shrinks to what was written. Counts are
            // per channel: from 2048 samples, 1024 stereo frames end at 2048 + 1024 × 2 = 4096.
            audio.Interleaved.resize(start + static_cast<std::size_t>(capacity) * audio.Channels);
            out[0] = reinterpret_cast<std::uint8_t*>(audio.Interleaved.data() + start);
            const int got =
                swr_convert(swr, out.data(), capacity, const_cast<const std::uint8_t**>(frame->extended_data),
                            frame->nb_samples);
            // A failed conversion gives a negative count, taken as 0, so that frame adds nothing.
            audio.Interleaved.resize(start + static_cast<std::size_t>(std::max(0, got)) * audio.Channels);
        }
        // What the resampler still holds.
        const int capacity = swr_get_out_samples(swr, 0);
        if (capacity > 0) {
            const std::size_t start = audio.Interleaved.size();
            audio.Interleaved.resize(start + static_cast<std::size_t>(capacity) * audio.Channels);
            out[0] = reinterpret_cast<std::uint8_t*>(audio.Interleaved.data() + start);
            // Null input flushes the resampler.
            const int got = swr_convert(swr, out.data(), capacity, nullptr, 0);
            audio.Interleaved.resize(start + static_cast<std::size_t>(std::max(0, got)) * audio.Channels);
        }
    } catch (...) {
        // The resampler is a raw pointer, so a decoding or allocation failure must free it before
        // passing on.
        swr_free(&swr);
        throw;
    }
    swr_free(&swr);
    return audio;
}

} // namespace Engine
