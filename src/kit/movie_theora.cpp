// Ogg Theora movies (with an optional Vorbis sound stream) through libtheora,
// libogg and libvorbis, decoded from memory.
#include "kit/movie_decoder.h"

#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>

namespace kit::detail {
namespace {
uint8_t Clamp8(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// One Y'CbCr picture (BT.601, studio range) into 0xFFRRGGBB pixels.
void ToRgb(const th_ycbcr_buffer yuv, const th_info& info, KitSurface& out) {
    // The surface is replaced only when its size differs, so a caller passing the same one again
    // reuses its memory.
    const int w = static_cast<int>(info.pic_width), h = static_cast<int>(info.pic_height);
    if (out.width != w || out.height != h) out = KitSurface(w, h);
    // Shifts from picture to colour sample positions: 4:4:4 has full-size colour planes, 4:2:2
    // halves the width, 4:2:0 halves both sides.
    const int xs = info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int ys = info.pixel_fmt == TH_PF_420 ? 1 : 0;
    for (int y = 0; y < h; ++y) {
        // The picture may start inside the coded frame. Its offset is added before the colour
        // shift, so an odd offset still finds the matching colour sample.
        const int py = y + static_cast<int>(info.pic_y);
        const uint8_t* yRow = yuv[0].data + static_cast<ptrdiff_t>(py) * yuv[0].stride;
        const uint8_t* uRow = yuv[1].data + static_cast<ptrdiff_t>(py >> ys) * yuv[1].stride;
        const uint8_t* vRow = yuv[2].data + static_cast<ptrdiff_t>(py >> ys) * yuv[2].stride;
        uint32_t* dst = out.Row(y);
        for (int x = 0; x < w; ++x) {
            const int px = x + static_cast<int>(info.pic_x);
            // Fixed point with 8 fraction bits; adding 128 rounds. With neutral colour, luma 16
            // gives 0 and luma 235 gives (298 * 219 + 128) >> 8 = 255; luma 255 would give 278,
            // hence the clamp.
            const int c = 298 * (yRow[px] - 16), d = uRow[px >> xs] - 128, e = vRow[px >> xs] - 128;
            const uint8_t r = Clamp8((c + 409 * e + 128) >> 8);
            const uint8_t g = Clamp8((c - 100 * d - 208 * e + 128) >> 8);
            const uint8_t b = Clamp8((c + 516 * d + 128) >> 8);
            dst[x] = 0xFF000000u | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
        }
    }
}

// One movie in memory: Open() must succeed before NextFrame() is called. The object must stay at
// its address, since vdsp_ points to vinfo_ and vblock_ to vdsp_ once sound is set up.
class TheoraMovie : public MovieDecoder {
public:
    TheoraMovie(std::vector<uint8_t> bytes, MovieSoundSink sink) : bytes_(std::move(bytes)), sink_(std::move(sink)) {
        // These run before anything can fail, so the destructor can clear them even after a failed
        // Open().
        ogg_sync_init(&sync_);
        th_info_init(&info_);
        th_comment_init(&comment_);
        vorbis_info_init(&vinfo_);
        vorbis_comment_init(&vcomment_);
    }
    ~TheoraMovie() override {
        if (decoder_) th_decode_free(decoder_);
        th_setup_free(setup_);
        // The block and the synthesis state go before vinfo_, which they still refer to.
        if (vorbisReady_) {
            vorbis_block_clear(&vblock_);
            vorbis_dsp_clear(&vdsp_);
        }
        if (theoraHeaders_) ogg_stream_clear(&theoraStream_);
        if (vorbisHeaders_) ogg_stream_clear(&vorbisStream_);
        th_comment_clear(&comment_);
        th_info_clear(&info_);
        vorbis_comment_clear(&vcomment_);
        vorbis_info_clear(&vinfo_);
        ogg_sync_clear(&sync_);
    }

    bool Open() {
        if (!ReadBeginPages() || !theoraHeaders_) return false;
        if (!ReadHeaders()) return false;
        // The coded frame is the picture rounded up to 16 pixels a side.
        auto roundUp16 = [](uint32_t v) { return (v + 15) / 16 * 16; };
        // The coded frame is checked too, as a small picture may sit in a huge one. The height
        // limit 1080 rounds up to 1088. This precedes th_decode_alloc, which allocates the frames.
        if (!MovieSizeAllowed(info_.pic_width, info_.pic_height) || info_.frame_width > roundUp16(kMaxMovieWidth) ||
            info_.frame_height > roundUp16(kMaxMovieHeight))
            return false;
        decoder_ = th_decode_alloc(&info_, setup_);
        // A zero numerator would make NextFrame() divide by zero.
        if (!decoder_ || info_.fps_numerator == 0 || info_.pic_width == 0 || info_.pic_height == 0) return false;
        // Sound is optional: if its setup fails, the movie plays silent.
        if (vorbisHeaders_ == 3 && vorbis_synthesis_init(&vdsp_, &vinfo_) == 0) {
            vorbis_block_init(&vdsp_, &vblock_);
            vorbisReady_ = true;
        }
        return true;
    }

    bool NextFrame(KitSurface& out, int64_t& dueMicros) override {
        // Every pass hands over waiting sound first, then tries one video packet, and reads a page
        // only when no packet is ready. Sound on the last page is thus delivered before the end is
        // reported.
        for (;;) {
            DecodeSound();
            ogg_packet packet;
            if (ogg_stream_packetout(&theoraStream_, &packet) > 0) {
                ogg_int64_t granule = 0;
                const int r = th_decode_packetin(decoder_, &packet, &granule);
                // TH_DUPFRAME repeats the previous picture; it is still returned and takes its own
                // place in time.
                if (r != 0 && r != TH_DUPFRAME) continue;
                th_ycbcr_buffer yuv;
                if (th_decode_ycbcr_out(decoder_, yuv) != 0) continue;
                ToRgb(yuv, info_, out);
                // In long double: the rate's two numbers may be anything up to 2^32.
                dueMicros = static_cast<int64_t>(static_cast<long double>(frames_) * 1000000 * info_.fps_denominator /
                                                 info_.fps_numerator);
                // Counted after use, so the first picture is due at 0. At 30000/1001 pictures a
                // second, frames_ = 30 gives 30 * 1000000 * 1001 / 30000 = 1001000 microseconds.
                ++frames_;
                return true;
            }
            if (!ReadPage()) return false;
        }
    }

private:
    // The next page of the bytes; false at their end.
    bool NextPage(ogg_page& page) {
        // Both 0 (more bytes needed) and -1 (bytes skipped to regain sync) lead to another
        // helping: 10000 bytes go in as 4096, 4096 and 1808.
        while (ogg_sync_pageout(&sync_, &page) != 1) {
            if (readPos_ >= bytes_.size()) return false;
            const size_t n = std::min<size_t>(4096, bytes_.size() - readPos_);
            char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(n));
            std::memcpy(buffer, bytes_.data() + readPos_, n);
            ogg_sync_wrote(&sync_, static_cast<long>(n));
            readPos_ += n;
        }
        return true;
    }

    void FeedStreams(ogg_page& page) {
        // libogg refuses a page with another stream's serial number, so the same page can be
        // offered to both.
        if (theoraHeaders_) ogg_stream_pagein(&theoraStream_, &page);
        if (vorbisHeaders_) ogg_stream_pagein(&vorbisStream_, &page);
    }

    // Reads the next page into the streams; false at the end of the bytes.
    bool ReadPage() {
        ogg_page page;
        if (!NextPage(page)) return false;
        if (!ogg_page_bos(&page)) FeedStreams(page);  // a stream that starts late is not ours
        return true;
    }

    // The first pages name the streams: the first Theora and Vorbis ones count.
    bool ReadBeginPages() {
        for (;;) {
            ogg_page page;
            if (!NextPage(page)) return false;
            // The first page that begins no stream ends the search. It is fed on at once, since it
            // may hold the next headers.
            if (!ogg_page_bos(&page)) {
                FeedStreams(page);
                return true;
            }
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&page));
            ogg_stream_pagein(&test, &page);
            ogg_packet packet;
            if (ogg_stream_packetout(&test, &packet) == 1) {
                if (!theoraHeaders_ && th_decode_headerin(&info_, &comment_, &setup_, &packet) > 0) {
                    // The copy takes over the buffers of `test`; `continue` skips the clear below,
                    // which would free them.
                    theoraStream_ = test;
                    theoraHeaders_ = 1;
                    continue;
                }
                if (!vorbisHeaders_ && vorbis_synthesis_headerin(&vinfo_, &vcomment_, &packet) == 0) {
                    vorbisStream_ = test;
                    vorbisHeaders_ = 1;
                    continue;
                }
            }
            ogg_stream_clear(&test);
        }
    }

    bool ReadHeaders() {
        // On success Theora has 3 headers and Vorbis 0 or 3. A page is read only when neither
        // stream advanced, and packets after the headers stay queued for NextFrame().
        while (theoraHeaders_ < 3 || (vorbisHeaders_ && vorbisHeaders_ < 3)) {
            ogg_packet packet;
            bool progressed = false;
            if (theoraHeaders_ < 3 && ogg_stream_packetpeek(&theoraStream_, &packet) == 1) {
                // 0 means picture data came before the third header, so it fails like an error.
                if (th_decode_headerin(&info_, &comment_, &setup_, &packet) <= 0) return false;
                ogg_stream_packetout(&theoraStream_, &packet);
                ++theoraHeaders_;
                progressed = true;
            }
            if (vorbisHeaders_ && vorbisHeaders_ < 3 && ogg_stream_packetout(&vorbisStream_, &packet) == 1) {
                if (vorbis_synthesis_headerin(&vinfo_, &vcomment_, &packet) != 0) return false;
                ++vorbisHeaders_;
                progressed = true;
            }
            if (!progressed && !ReadPage()) return false;
        }
        return true;
    }

    // Hands every Vorbis packet read so far to the sink, as stereo.
    void DecodeSound() {
        if (!vorbisReady_) return;
        ogg_packet packet;
        while (ogg_stream_packetout(&vorbisStream_, &packet) == 1) {
            if (vorbis_synthesis(&vblock_, &packet) != 0) continue;
            vorbis_synthesis_blockin(&vdsp_, &vblock_);
            float** pcm = nullptr;
            int n = 0;
            // Samples stay pending until vorbis_synthesis_read() marks them used; without that
            // call this loop would not end.
            while ((n = vorbis_synthesis_pcmout(&vdsp_, &pcm)) > 0) {
                stereo_.resize(static_cast<size_t>(n) * 2);
                // Mono goes to both sides; beyond two channels, just the first two are heard.
                const int right = vinfo_.channels > 1 ? 1 : 0;
                for (int i = 0; i < n; ++i) {
                    stereo_[2 * i] = pcm[0][i];
                    stereo_[2 * i + 1] = pcm[right][i];
                }
                // The next batch overwrites stereo_, so the sink must copy what it wants to keep.
                if (sink_) sink_(stereo_.data(), n, static_cast<int>(vinfo_.rate));
                vorbis_synthesis_read(&vdsp_, n);
            }
        }
    }

    std::vector<uint8_t> bytes_;
    size_t readPos_ = 0;
    MovieSoundSink sink_;
    ogg_sync_state sync_{};
    ogg_stream_state theoraStream_{};
    ogg_stream_state vorbisStream_{};
    // Headers accepted so far; nonzero also means the matching stream state is set up and needs
    // clearing.
    int theoraHeaders_ = 0;
    int vorbisHeaders_ = 0;
    th_info info_{};
    th_comment comment_{};
    // Filled in by th_decode_headerin() and owned here.
    th_setup_info* setup_ = nullptr;
    th_dec_ctx* decoder_ = nullptr;
    vorbis_info vinfo_{};
    vorbis_comment vcomment_{};
    vorbis_dsp_state vdsp_{};
    vorbis_block vblock_{};
    bool vorbisReady_ = false;
    int64_t frames_ = 0;
    std::vector<float> stereo_;
};
}  // namespace

std::unique_ptr<MovieDecoder> OpenTheoraMovie(std::vector<uint8_t> bytes, MovieSoundSink sink) {
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return nullptr;
    auto movie = std::make_unique<TheoraMovie>(std::move(bytes), std::move(sink));
    // On failure the destructor releases whatever had been set up.
    if (!movie->Open()) return nullptr;
    return movie;
}
}  // namespace kit::detail
