// The test clip encoder.
#include "TestClip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

namespace VideoTest {

namespace {

// Drives FFmpeg's encoders and its Matroska muxer: the writer sets up the streams, opens the file,
// writes the header, then makes each picture with its slice of tone, and ends with a flush and the
// trailer. Output holds the FFmpeg objects, and its Encode carries a frame through an encoder into
// the muxer. Pictures and sound share one frame and one packet, so each frame is sent before it is
// refilled. Check turns a negative FFmpeg result into a std::runtime_error naming the step, and
// Output's destructor then releases whatever was built so far.
void Check(int result, const char* what) {
    if (result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(result, text, sizeof text);
        throw std::runtime_error(std::string(what) + ": " + text);
    }
}

// The pointers set up later start as null, so the destructor can run after a throw at any step.
// The two streams belong to the format context and go with it.
struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    ~Output() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            // Freeing the format context does not close its file, so the file is closed first. pb
            // is still null if the failure came before avio_open.
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
    // Sends a frame (or null to flush) and writes every packet it gives.
    void Encode(AVCodecContext* codec, AVStream* stream, AVFrame* input) {
        // A null frame starts draining, after which the encoder takes no more frames, so the flush
        // has to be the last call for a codec.
        Check(avcodec_send_frame(codec, input), "encoding");
        for (;;) {
            const int got = avcodec_receive_packet(codec, packet);
            // Both codes are negative but normal: the encoder wants more input, or it is drained
            // after a flush. They are sorted out before Check, which would throw on them.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
                return;
            Check(got, "encoding");
            // Writing the header can change a stream's time base, and Matroska counts in
            // milliseconds: picture 3 at 25 frames a second goes from 3 to 120.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, ready for the
            // next round.
            Check(av_interleaved_write_frame(format, packet), "writing");
        }
    }
};

} // namespace

void WriteTestClip(const std::filesystem::path& file, const TestClipShape& shape) {
    Output out;
    Check(avformat_alloc_output_context2(&out.format, nullptr, "matroska", file.c_str()),
          "opening the muxer");

    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!videoCodec)
        throw std::runtime_error("no MPEG-4 encoder");
    out.videoStream = avformat_new_stream(out.format, nullptr);
    out.video = avcodec_alloc_context3(videoCodec);
    out.video->width = shape.Width;
    out.video->height = shape.Height;
    out.video->pix_fmt = AV_PIX_FMT_YUV420P;
    out.video->time_base = {1, shape.FramesPerSecond};
    out.video->framerate = {shape.FramesPerSecond, 1};
    out.video->gop_size = 10;
    out.video->max_b_frames = 0;
    out.video->color_range = AVCOL_RANGE_MPEG;
    // A fixed quantiser instead of a bit rate keeps the greys close to their exact values; each
    // frame carries the same quality again below.
    out.video->flags |= AV_CODEC_FLAG_QSCALE;
    out.video->global_quality = FF_QP2LAMBDA * 2;
    // Key frames every tenth picture only, although every picture differs from the one before.
    av_opt_set_int(out.video, "sc_threshold", 1000000000, AV_OPT_SEARCH_CHILDREN);
    // Such containers keep the codec headers once for the stream, not in the key frames. The flag
    // only works if set before the encoder is opened.
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER)
        out.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(out.video, videoCodec, nullptr), "opening the picture encoder");
    // Copied after opening, because opening is what fills in the codec headers.
    Check(avcodec_parameters_from_context(out.videoStream->codecpar, out.video), "picture parameters");
    out.videoStream->time_base = out.video->time_base;

    if (shape.Sound) {
        const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        out.audioStream = avformat_new_stream(out.format, nullptr);
        out.audio = avcodec_alloc_context3(audioCodec);
        out.audio->sample_fmt = AV_SAMPLE_FMT_S16;
        out.audio->sample_rate = shape.SampleRate;
        av_channel_layout_default(&out.audio->ch_layout, 2);
        out.audio->time_base = {1, shape.SampleRate};
        Check(avcodec_open2(out.audio, audioCodec, nullptr), "opening the sound encoder");
        Check(avcodec_parameters_from_context(out.audioStream->codecpar, out.audio), "sound parameters");
        out.audioStream->time_base = out.audio->time_base;
    }

    Check(avio_open(&out.format->pb, file.c_str(), AVIO_FLAG_WRITE), "creating the file");
    Check(avformat_write_header(out.format, nullptr), "writing the header");

    // 48000 / 25 gives 1920 samples a picture, so 50 pictures carry 96000 samples, exactly 2 s.
    // The division drops any remainder, so sound and pictures are equally long only when the rate
    // divides evenly.
    const int samplesPerFrame = shape.SampleRate / shape.FramesPerSecond;
    std::int64_t samplesWritten = 0;
    for (int i = 0; i < shape.Frames; ++i) {
        AVFrame* f = out.frame;
        // Dropping the old buffer and getting a new one means an encoder that still refers to the
        // last frame never sees it overwritten.
        av_frame_unref(f);
        f->format = AV_PIX_FMT_YUV420P;
        f->width = shape.Width;
        f->height = shape.Height;
        Check(av_frame_get_buffer(f, 0), "a picture buffer");
        // Rows are addressed by linesize, which may be wider than the picture because of
        // alignment.
        for (int y = 0; y < shape.Height; ++y)
            for (int x = 0; x < shape.Width; ++x)
                f->data[0][y * f->linesize[0] + x] = y < shape.Height / 2 ? FrameLuma(i) : RedY;
        for (int y = 0; y < shape.Height / 2; ++y)
            for (int x = 0; x < shape.Width / 2; ++x) {
                // Chroma has half the rows: of 64 luma rows, chroma rows 0 to 15 cover luma rows 0
                // to 31, the grey half.
                const bool upper = y < shape.Height / 4;
                f->data[1][y * f->linesize[1] + x] = upper ? 128 : RedU;
                f->data[2][y * f->linesize[2] + x] = upper ? 128 : RedV;
            }
        f->pts = i;
        f->quality = FF_QP2LAMBDA * 2;
        out.Encode(out.video, out.videoStream, f);

        if (out.audio) {
            av_frame_unref(f);
            f->format = AV_SAMPLE_FMT_S16;
            f->sample_rate = shape.SampleRate;
            av_channel_layout_default(&f->ch_layout, 2);
            f->nb_samples = samplesPerFrame;
            Check(av_frame_get_buffer(f, 0), "a sound buffer");
            auto* samples = reinterpret_cast<std::int16_t*>(f->data[0]);
            for (int s = 0; s < samplesPerFrame; ++s) {
                // Time comes from the running sample count, so the tone goes on without a jump
                // from one block to the next.
                const double t = static_cast<double>(samplesWritten + s) / shape.SampleRate;
                const auto v = static_cast<std::int16_t>(8000 * std::sin(2 * std::numbers::pi * 440 * t));
                samples[2 * s] = v;
                samples[2 * s + 1] = v;
            }
            f->pts = samplesWritten;
            samplesWritten += samplesPerFrame;
            out.Encode(out.audio, out.audioStream, f);
        }
    }
    out.Encode(out.video, out.videoStream, nullptr);
    if (out.audio)
        out.Encode(out.audio, out.audioStream, nullptr);
    Check(av_write_trailer(out.format), "writing the trailer");
}

} // namespace VideoTest
