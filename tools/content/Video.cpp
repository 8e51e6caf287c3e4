// The promotional clip: frames drawn with Cairo, converted to YUV 4:2:0, encoded as VP9 and muxed as WebM.
#include "tools/content/Video.h"

#include "native/sonvare/core/AudioData.h"

#include <cairo.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <string>

namespace Tools::Content {

namespace {

constexpr double Pi = std::numbers::pi;

// FFmpeg reports errors as negative codes; zero and positive results pass. Negative codes that
// belong to normal flow, such as EAGAIN in drain, have to be handled before the call.
void Check(int status, const char* what) {
    if (status < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(status, text, sizeof text);
        throw std::runtime_error(std::string(what) + ": " + text);
    }
}

// Draws frame n of the clip into an ARGB32 surface.
void DrawFrame(cairo_t* cr, int n) {
    const double t = static_cast<double>(n) / ClipFrames;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, ClipHeight);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.06 + 0.1 * t, 0.08, 0.2 + 0.15 * t);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.25 + 0.3 * t, 0.2, 0.35);
    cairo_set_source(cr, g);
    // One surface serves all frames, so this opaque paint also wipes the previous one.
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Rings pulsing on the beat (120 BPM: every 15 frames).
    const double beat = std::fmod(n / 15.0, 1.0);
    for (int k = 0; k < 4; ++k) {
        // As beat nears 1, ring k reaches the radius at which ring k + 1 starts, while its opacity
        // falls to 0, so the jump back isn't seen. Frame 20 has beat 1/3: ring 0 has radius 55 and
        // opacity 0.3.
        cairo_arc(cr, ClipWidth / 2.0, ClipHeight / 2.0, 40 + k * 45 + beat * 45, 0, 2 * Pi);
        cairo_set_source_rgba(cr, 0.6, 0.85, 1.0, 0.45 * (1 - beat) / (k + 1));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // A judgement line sweeping up and notes falling onto it.
    const double lineY = ClipHeight * (0.8 - 0.1 * std::sin(t * Pi));
    cairo_rectangle(cr, 40, lineY - 2, ClipWidth - 80, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
    for (int k = 0; k < 6; ++k) {
        // Each note falls four times per clip, and neighbours are a sixth of a fall apart. Phase 1
        // is the line itself; at t 0, note 3 has phase 0.5 and hangs 0.35 of the height above it.
        const double phase = std::fmod(t * 4 + k / 6.0, 1.0);
        const double x = 90 + k * 92, y = lineY - (1 - phase) * ClipHeight * 0.7;
        cairo_rectangle(cr, x - 30, y - 6, 60, 12);
        cairo_set_source_rgba(cr, 0.36, 0.78, 1.0, phase < 0.95 ? 1.0 : 0.3);
        cairo_fill(cr);
    }
    // The name, fading in.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 64);
    cairo_text_extents_t e;
    cairo_text_extents(cr, "ORVANE", &e);
    // Subtracting x_bearing centres the visible letters rather than their origin.
    cairo_move_to(cr, (ClipWidth - e.width) / 2 - e.x_bearing, ClipHeight * 0.4);
    cairo_set_source_rgba(cr, 1, 1, 1, std::min(1.0, t * 2));
    cairo_show_text(cr, "ORVANE");
}

// Full-range BT.601 conversion of an ARGB32 surface into a YUV 4:2:0 frame (chroma box-filtered).
void ToYuv(cairo_surface_t* surface, AVFrame* frame) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto px = [&](int x, int y, double& r, double& g, double& b) {
        const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
        r = (p >> 16) & 255;
        g = (p >> 8) & 255;
        b = p & 255;
    };
    for (int y = 0; y < ClipHeight; ++y)
        for (int x = 0; x < ClipWidth; ++x) {
            double r, g, b;
            px(x, y, r, g, b);
            // Luma runs from 16 for black to 235 for white, since the three factors add up to 219;
            // this is the range EncodeClip declares as AVCOL_RANGE_MPEG. Rows are linesize apart,
            // which may exceed the width.
            frame->data[0][y * frame->linesize[0] + x] =
                static_cast<std::uint8_t>(std::lround(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255));
        }
    // Chroma has half the size each way, so the clip's width and height need to be even; halving
    // would drop an odd last row or column.
    for (int y = 0; y < ClipHeight / 2; ++y)
        for (int x = 0; x < ClipWidth / 2; ++x) {
            double sr = 0, sg = 0, sb = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    double r, g, b;
                    px(2 * x + dx, 2 * y + dy, r, g, b);
                    sr += r / 4;
                    sg += g / 4;
                    sb += b / 4;
                }
            // Each set of chroma factors adds up to 0, so grey gives 128, and pure blue gives 240
            // here.
            frame->data[1][y * frame->linesize[1] + x] =
                static_cast<std::uint8_t>(std::lround(128 + (-37.797 * sr - 74.203 * sg + 112.0 * sb) / 255));
            frame->data[2][y * frame->linesize[2] + x] =
                static_cast<std::uint8_t>(std::lround(128 + (112.0 * sr - 93.786 * sg - 18.214 * sb) / 255));
        }
}

// An in-memory output for the muxer.
struct MemoryOut {
    std::vector<std::uint8_t> bytes;
    std::int64_t position = 0;
    static int Write(void* opaque, std::uint8_t* buf, int size) { // FFmpeg 5 passes a mutable buffer
        auto* self = static_cast<MemoryOut*>(opaque);
        // The buffer grows only when a write passes its end: 100 bytes, position 90 and size 20
        // resize it to 110. After a seek back the write overwrites, which lets the muxer fill in
        // values it learns later.
        const auto end = static_cast<std::size_t>(self->position) + static_cast<std::size_t>(size);
        if (self->bytes.size() < end)
            self->bytes.resize(end);
        std::memcpy(self->bytes.data() + self->position, buf, static_cast<std::size_t>(size));
        self->position += size;
        return size;
    }
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto* self = static_cast<MemoryOut*>(opaque);
        // A query for the size, which must leave the position alone.
        if (whence == AVSEEK_SIZE)
            return static_cast<std::int64_t>(self->bytes.size());
        whence &= ~AVSEEK_FORCE;
        if (whence == SEEK_SET)
            self->position = offset;
        else if (whence == SEEK_CUR)
            self->position += offset;
        else if (whence == SEEK_END)
            self->position = static_cast<std::int64_t>(self->bytes.size()) + offset;
        else
            return -1;
        return self->position;
    }
};

} // namespace

// The order is fixed: open the encoder, write the header, encode and mux the frames, flush the
// encoder, write the trailer. A step that fails in Check throws, and the smart pointers release
// what exists by then.
std::vector<std::uint8_t> EncodeClip() {
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* codec = avcodec_find_encoder_by_name("libvpx-vp9");
    if (!codec)
        throw std::runtime_error("FFmpeg has no libvpx-vp9 encoder");
    std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)> enc(avcodec_alloc_context3(codec),
                                                                   [](AVCodecContext* c) { avcodec_free_context(&c); });
    enc->width = ClipWidth;
    enc->height = ClipHeight;
    enc->pix_fmt = AV_PIX_FMT_YUV420P;
    enc->color_range = AVCOL_RANGE_MPEG;
    enc->colorspace = AVCOL_SPC_BT470BG;
    enc->time_base = {1, ClipFps};
    enc->framerate = {ClipFps, 1};
    enc->gop_size = ClipFrames;
    enc->bit_rate = 600000;
    // One thread, with row threading off below, keeps the encoded bytes independent of thread
    // timing.
    enc->thread_count = 1;
    enc->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(enc->priv_data, "deadline", "good", 0);
    av_opt_set_int(enc->priv_data, "cpu-used", 5, 0);
    av_opt_set_int(enc->priv_data, "row-mt", 0, 0);
    Check(avcodec_open2(enc.get(), codec, nullptr), "opening the VP9 encoder");

    // Must outlive mux, whose output context holds its address.
    MemoryOut out;
    AVFormatContext* fmt = nullptr;
    Check(avformat_alloc_output_context2(&fmt, nullptr, "webm", nullptr), "creating the WebM muxer");
    // avformat_free_context doesn't free a custom pb. The buffer is freed through pb->buffer,
    // since the library may have replaced the one allocated below.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> mux(fmt, [](AVFormatContext* f) {
        if (f->pb) {
            av_freep(&f->pb->buffer);
            avio_context_free(&f->pb);
        }
        avformat_free_context(f);
    });
    mux->flags |= AVFMT_FLAG_BITEXACT;
    auto* buffer = static_cast<unsigned char*>(av_malloc(65536));
    mux->pb = avio_alloc_context(buffer, 65536, 1, &out, nullptr, &MemoryOut::Write, &MemoryOut::Seek);
    AVStream* stream = avformat_new_stream(mux.get(), nullptr);
    Check(avcodec_parameters_from_context(stream->codecpar, enc.get()), "stream parameters");
    stream->time_base = enc->time_base;
    Check(avformat_write_header(mux.get(), nullptr), "writing the WebM header");

    std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(), [](AVFrame* f) { av_frame_free(&f); });
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = ClipWidth;
    frame->height = ClipHeight;
    Check(av_frame_get_buffer(frame.get(), 0), "allocating a frame");
    std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(), [](AVPacket* p) { av_packet_free(&p); });
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ClipWidth, ClipHeight), cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cr(cairo_create(surface.get()), cairo_destroy);

    const auto drain = [&] {
        for (;;) {
            const int status = avcodec_receive_packet(enc.get(), packet.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
                return;
            Check(status, "encoding");
            // Writing the header may replace the stream's time base, and WebM usually counts in
            // milliseconds: at 30 frames per second, pts 15 then becomes 500.
            av_packet_rescale_ts(packet.get(), enc->time_base, stream->time_base);
            packet->stream_index = stream->index;
            Check(av_interleaved_write_frame(mux.get(), packet.get()), "muxing");
        }
    };
    for (int n = 0; n < ClipFrames; ++n) {
        DrawFrame(cr.get(), n);
        // The encoder may still hold the previous frame's buffer, so this must come before ToYuv
        // overwrites it; it copies when needed.
        Check(av_frame_make_writable(frame.get()), "frame");
        ToYuv(surface.get(), frame.get());
        frame->pts = n;
        Check(avcodec_send_frame(enc.get(), frame.get()), "encoding");
        drain();
    }
    // A null frame ends the input; the next drain then collects the packets the encoder was
    // holding back, until EOF.
    Check(avcodec_send_frame(enc.get(), nullptr), "flushing");
    drain();
    Check(av_write_trailer(mux.get()), "writing the WebM trailer");
    // Moves what is left in the 64 KiB buffer into out before its bytes are copied.
    avio_flush(mux->pb);
    return out.bytes;
}

std::shared_ptr<Sonvare::Native::AudioData> RenderClipSound() {
    constexpr double rate = 48000;
    // Same length as the picture: at 30 frames per second, 1600 samples per video frame.
    const auto frames = static_cast<std::int64_t>(rate * ClipFrames / ClipFps);
    auto audio = Sonvare::Native::AudioData::Create(2, frames, rate);
    const double chord[3] = {220.0, 277.18, 329.63};
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = i / rate;
        const double swell = std::min(1.0, t / 2.5) * std::min(1.0, (frames - i) / (rate * 0.3));
        double v = 0;
        // The phase grows with t squared, so the pitch climbs by 4 percent of hz each second:
        // after 5 seconds, 220 Hz has become 264.
        for (double hz : chord)
            v += std::sin(2 * Pi * hz * t * (1 + 0.02 * t)) * 0.12 * swell;
        const double beat = std::fmod(t, 0.5);
        // The beat restarts every half second, in step with the rings. Its pitch drops from 130
        // towards 50 Hz, and the sine starts at 0 after the last beat has decayed below 1 percent,
        // so the restart makes no audible jump.
        v += std::sin(2 * Pi * (50 + 80 * std::exp(-beat * 30)) * beat) * std::exp(-beat * 10) * 0.5;
        audio->Channel(0)[i] = static_cast<float>(std::tanh(v));
        audio->Channel(1)[i] = static_cast<float>(std::tanh(v * 0.95));
    }
    return audio;
}

} // namespace Tools::Content
