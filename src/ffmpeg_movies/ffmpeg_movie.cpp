// MP4, AVI and the other containers FFmpeg reads, decoded from memory.
// Built as a module of its own that the kit loads on the first such movie
// (FFmpeg's libraries and theirs are many: a game that plays none never
// maps them), or linked into the kit in fuzzing builds.
#include "ffmpeg_movies/ffmpeg_movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace kit::detail {
namespace {
constexpr int kIoBufferSize = 32768;
// The largest single block the decoders may take. A movie of the sizes the
// game plays needs a few megabytes at most; a container that declares a
// gigabyte-long box would otherwise be given it.
constexpr size_t kMaxMovieBlock = size_t{64} << 20;

struct Memory {
    std::vector<uint8_t> bytes;
    int64_t pos = 0;
};

int ReadPacket(void* opaque, uint8_t* buf, int size) {
    auto* m = static_cast<Memory*>(opaque);
    const int64_t left = static_cast<int64_t>(m->bytes.size()) - m->pos;
    if (left <= 0) return AVERROR_EOF;
    const int n = static_cast<int>(std::min<int64_t>(left, size));
    std::memcpy(buf, m->bytes.data() + m->pos, static_cast<size_t>(n));
    m->pos += n;
    return n;
}

int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(opaque);
    const auto size = static_cast<int64_t>(m->bytes.size());
    if (whence & AVSEEK_SIZE) return size;
    int64_t to = offset;
    if ((whence & 3) == SEEK_CUR) to += m->pos;
    if ((whence & 3) == SEEK_END) to += size;
    if (to < 0 || to > size) return -1;
    m->pos = to;
    return to;
}

// Every picture a decoder makes, and every one it is asked to make, is held
// to the movie size limit.
constexpr int64_t kMaxMoviePixels = int64_t{kMaxMovieWidth} * kMaxMovieHeight;

// False when a video stream declares a frame over the limit.
bool StreamSizesAllowed(const AVFormatContext* fmt) {
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        const AVCodecParameters* par = fmt->streams[i]->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_VIDEO) continue;
        if ((par->width != 0 || par->height != 0) && !MovieSizeAllowed(par->width, par->height)) return false;
    }
    return true;
}

AVCodecContext* OpenCodec(AVFormatContext* fmt, int stream) {
    if (stream < 0) return nullptr;
    const AVCodecParameters* par = fmt->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (ctx) ctx->max_pixels = kMaxMoviePixels;
    if (!ctx || avcodec_parameters_to_context(ctx, par) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

class FfmpegMovie : public MovieDecoder {
public:
    FfmpegMovie(std::vector<uint8_t> bytes, MovieSoundSink sink) : sink_(std::move(sink)) {
        memory_.bytes = std::move(bytes);
    }
    ~FfmpegMovie() override {
        sws_freeContext(sws_);
        swr_free(&swr_);
        av_frame_free(&frame_);
        av_frame_free(&scaled_);
        av_packet_free(&packet_);
        avcodec_free_context(&video_);
        avcodec_free_context(&audio_);
        avformat_close_input(&fmt_);
        if (io_) av_freep(&io_->buffer);
        avio_context_free(&io_);
    }

    bool Open() {
        auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
        if (!buffer) return false;
        io_ = avio_alloc_context(buffer, kIoBufferSize, 0, &memory_, ReadPacket, nullptr, Seek);
        if (!io_) {
            av_free(buffer);
            return false;
        }
        fmt_ = avformat_alloc_context();
        if (!fmt_) return false;
        fmt_->pb = io_;
        fmt_->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (avformat_open_input(&fmt_, nullptr, nullptr, nullptr) < 0) return false;  // frees fmt_
        // Sizes the container declares are checked before any probing
        // decodes a frame, and the probing decoders are held to the limit.
        if (!StreamSizesAllowed(fmt_)) return false;
        std::vector<AVDictionary*> options(fmt_->nb_streams, nullptr);
        for (AVDictionary*& o : options) av_dict_set_int(&o, "max_pixels", kMaxMoviePixels, 0);
        const int found = avformat_find_stream_info(fmt_, options.data());
        for (AVDictionary*& o : options) av_dict_free(&o);
        if (found < 0 || !StreamSizesAllowed(fmt_)) return false;
        videoStream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        video_ = OpenCodec(fmt_, videoStream_);
        if (!video_) return false;
        audioStream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        audio_ = OpenCodec(fmt_, audioStream_);
        if (audio_) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_FLT, 48000, &audio_->ch_layout,
                                    audio_->sample_fmt, audio_->sample_rate, 0, nullptr) < 0 ||
                swr_init(swr_) < 0) {
                swr_free(&swr_);
            }
        }
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        return frame_ && packet_;
    }

    bool NextFrame(KitSurface& out, int64_t& dueMicros) override {
        for (;;) {
            const int got = avcodec_receive_frame(video_, frame_);
            if (got == 0) return Convert(out, dueMicros);
            if (got == AVERROR_EOF) return false;
            if (flushed_) return false;
            if (av_read_frame(fmt_, packet_) < 0) {
                avcodec_send_packet(video_, nullptr);  // drain the pictures held back
                flushed_ = true;
                continue;
            }
            if (packet_->stream_index == videoStream_) {
                avcodec_send_packet(video_, packet_);
            } else if (packet_->stream_index == audioStream_ && audio_ && swr_) {
                DecodeSound();
            }
            av_packet_unref(packet_);
        }
    }

private:
    void DecodeSound() {
        if (avcodec_send_packet(audio_, packet_) < 0) return;
        AVFrame* f = av_frame_alloc();
        while (f && avcodec_receive_frame(audio_, f) == 0) {
            const int room = swr_get_out_samples(swr_, f->nb_samples);
            sound_.resize(static_cast<size_t>(std::max(room, 0)) * 2);
            auto* dst = reinterpret_cast<uint8_t*>(sound_.data());
            const int n = swr_convert(swr_, &dst, room, const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
            if (n > 0 && sink_) sink_(sound_.data(), n, 48000);
            av_frame_unref(f);
        }
        av_frame_free(&f);
    }

    bool Convert(KitSurface& out, int64_t& dueMicros) {
        const int w = frame_->width, h = frame_->height;
        if (!MovieSizeAllowed(w, h)) return false;
        sws_ = sws_getCachedContext(sws_, w, h, static_cast<AVPixelFormat>(frame_->format), w, h, AV_PIX_FMT_BGRA,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws_) return false;
        // swscale writes its rows in whole blocks: into a picture of the
        // exact size it can write past the end (heap corruption on small or
        // odd sizes). It writes into a frame FFmpeg allocates, aligned and
        // padded for it, and the rows are copied from there.
        if (!scaled_ || scaled_->width != w || scaled_->height != h) {
            av_frame_free(&scaled_);
            scaled_ = av_frame_alloc();
            if (!scaled_) return false;
            scaled_->format = AV_PIX_FMT_BGRA;
            scaled_->width = w;
            scaled_->height = h;
            if (av_frame_get_buffer(scaled_, 0) < 0) {
                av_frame_free(&scaled_);
                return false;
            }
        }
        sws_scale(sws_, frame_->data, frame_->linesize, 0, h, scaled_->data, scaled_->linesize);
        if (out.width != w || out.height != h) out = KitSurface(w, h);
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(scaled_->data[0] + ptrdiff_t{y} * scaled_->linesize[0]);
            uint32_t* to = out.pixels.data() + ptrdiff_t{y} * w;
            for (int x = 0; x < w; ++x) to[x] = row[x] | 0xFF000000u;
        }
        const int64_t ts = frame_->best_effort_timestamp;
        const AVRational base = fmt_->streams[videoStream_]->time_base;
        dueMicros = ts == AV_NOPTS_VALUE ? lastDue_ : av_rescale_q(ts, base, AVRational{1, 1000000});
        lastDue_ = dueMicros;
        av_frame_unref(frame_);
        return true;
    }

    Memory memory_;
    MovieSoundSink sink_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* fmt_ = nullptr;
    AVCodecContext* video_ = nullptr;
    AVCodecContext* audio_ = nullptr;
    SwsContext* sws_ = nullptr;
    SwrContext* swr_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVFrame* scaled_ = nullptr;  // the converted picture, in FFmpeg's padded buffer
    AVPacket* packet_ = nullptr;
    int videoStream_ = -1;
    int audioStream_ = -1;
    bool flushed_ = false;
    int64_t lastDue_ = 0;
    std::vector<float> sound_;
};
}  // namespace
}  // namespace kit::detail

extern "C" kit::detail::MovieDecoder* PomuraOpenFfmpegMovie(std::vector<uint8_t>* bytes,
                                                           kit::detail::MovieSoundSink* sink) {
    using namespace kit::detail;
    if (!bytes || !sink) return nullptr;
    av_log_set_level(AV_LOG_ERROR);
    av_max_alloc(kMaxMovieBlock);
    auto movie = std::make_unique<FfmpegMovie>(std::move(*bytes), std::move(*sink));
    if (!movie->Open()) return nullptr;
    return movie.release();
}
