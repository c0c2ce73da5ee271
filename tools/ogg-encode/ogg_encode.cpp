/*
 * Runs the usual libvorbis chain in memory: samples go into the analysis buffer, come out as
 * blocks, then packets, and libogg gathers the packets into pages that are appended to the result.
 * Three header packets must come before the sound.
 */
#include "ogg_encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {
// Copies the page at once, since its pointers lead into memory that libogg reuses.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

std::vector<uint8_t> EncodeOgg(int rate, int channels, const std::vector<float>& samples, float quality) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (channels < 1 || vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial number is enough for a single stream.
    ogg_stream_init(&os, 1234);
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    // Flushing ends the header pages here, so that sound begins on a fresh page as Vorbis
    // requires.
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) Append(out, page);

    // An incomplete last frame is dropped: 7 samples in 2 channels make 3 frames.
    const int frames = static_cast<int>(samples.size()) / channels;
    const int chunk = 1024;
    for (int at = 0;; at += chunk) {
        // 2500 frames go in as 1024, 1024 and 452; the fourth round gives 0 and ends the stream.
        const int n = std::max(0, std::min(chunk, frames - at));
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[static_cast<size_t>(at + i) * channels + c];
            }
        }
        vorbis_analysis_wrote(&vd, n);  // 0: the end of the stream
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) Append(out, page);
            }
        }
        if (n <= 0) break;
    }
    while (ogg_stream_flush(&os, &page)) Append(out, page);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

