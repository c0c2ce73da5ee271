// Ogg Vorbis decoding from memory with libvorbisfile.
#include "kit/sound_source.h"

#include "kit/ogg_pages.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace kit::detail {
namespace {
// The bytes of one Ogg file and the read position of vorbisfile.
struct MemoryFile {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

size_t ReadMem(void* ptr, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    if (size == 0 || f->pos >= f->bytes.size()) return 0;
    const size_t n = std::min(count, (f->bytes.size() - f->pos) / size);
    if (n == 0) return 0;
    std::memcpy(ptr, f->bytes.data() + f->pos, n * size);
    f->pos += n * size;
    return n;
}

int SeekMem(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    const auto size = static_cast<ogg_int64_t>(f->bytes.size());
    ogg_int64_t to = offset;
    if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(f->pos);
    if (whence == SEEK_END) to += size;
    if (to < 0 || to > size) return -1;
    f->pos = static_cast<size_t>(to);
    return 0;
}

long TellMem(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

const ov_callbacks kMemoryCallbacks = {ReadMem, SeekMem, nullptr, TellMem};

// An open vorbisfile decoder over bytes it owns.
class OggDecoder {
public:
    bool Open(std::vector<uint8_t> bytes) {
        file_.bytes = std::move(bytes);
        if (ov_open_callbacks(&file_, &vf_, nullptr, 0, kMemoryCallbacks) != 0) return false;
        open_ = true;
        const vorbis_info* info = ov_info(&vf_, -1);
        if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1000 || info->rate > 192000) return false;
        rate_ = static_cast<int>(info->rate);
        channels_ = info->channels;
        // The declared length (the last page's granule), at most 2^40 frames:
        // a file may claim anything there.
        length_ = std::clamp<int64_t>(ov_pcm_total(&vf_, -1), 0, int64_t{1} << 40);
        return true;
    }
    ~OggDecoder() {
        if (open_) ov_clear(&vf_);
    }
    // Decodes up to `frames` frames at the decoder's position; 0 at the end.
    // A chained file may change its channel count or rate from one link to
    // the next: the sound ends where its first link's format stops.
    int Read(float* out, int frames) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf_, &pcm, frames, &section);
        if (n <= 0) return 0;
        const vorbis_info* info = ov_info(&vf_, section);
        if (!info || info->channels != channels_ || static_cast<int>(info->rate) != rate_) return 0;
        for (long i = 0; i < n; ++i) {
            for (int c = 0; c < channels_; ++c) out[i * channels_ + c] = pcm[c][i];
        }
        return static_cast<int>(n);
    }
    bool Seek(int64_t frame) { return ov_pcm_seek(&vf_, frame) == 0; }

    int rate_ = 0;
    int channels_ = 0;
    int64_t length_ = 0;

private:
    MemoryFile file_;
    OggVorbis_File vf_{};
    bool open_ = false;
};

class WholeClip : public SoundSource {
public:
    WholeClip(int rate, int channels, std::vector<float> samples)
        : rate_(rate), channels_(channels), samples_(std::move(samples)) {}
    int Rate() const override { return rate_; }
    int Channels() const override { return channels_; }
    int64_t Length() const override { return static_cast<int64_t>(samples_.size()) / channels_; }
    const float* Peek(int64_t pos, int& count) override {
        const int64_t left = pos >= 0 ? Length() - pos : 0;
        count = static_cast<int>(std::clamp<int64_t>(left, 0, 1 << 20));
        return count > 0 ? samples_.data() + pos * channels_ : nullptr;
    }

private:
    int rate_;
    int channels_;
    std::vector<float> samples_;
};

class OggStream : public SoundSource {
public:
    explicit OggStream(std::unique_ptr<OggDecoder> decoder)
        : decoder_(std::move(decoder)), buffer_(static_cast<size_t>(kChunk) * decoder_->channels_) {}
    int Rate() const override { return decoder_->rate_; }
    int Channels() const override { return decoder_->channels_; }
    int64_t Length() const override { return decoder_->length_; }
    const float* Peek(int64_t pos, int& count) override {
        count = 0;
        if (pos < 0 || pos >= Length()) return nullptr;
        if (pos < start_ || pos >= start_ + filled_) {
            // Sequential reads go on decoding; anything else seeks first.
            if (pos != start_ + filled_ || pos != decoderPos_) {
                if (!decoder_->Seek(pos)) return nullptr;
                decoderPos_ = pos;
            }
            start_ = pos;
            filled_ = decoder_->Read(buffer_.data(), kChunk);
            decoderPos_ += filled_;
            if (filled_ == 0) {
                // The file ends before the length its last page claims:
                // the sound ends here, so it stops or loops as it should.
                if (pos == decoderPos_) decoder_->length_ = pos;
                return nullptr;
            }
        }
        count = static_cast<int>(start_ + filled_ - pos);
        return buffer_.data() + (pos - start_) * Channels();
    }

private:
    static constexpr int kChunk = 4096;
    std::unique_ptr<OggDecoder> decoder_;
    std::vector<float> buffer_;
    int64_t start_ = 0;
    int64_t filled_ = 0;
    int64_t decoderPos_ = 0;
};
}  // namespace

std::unique_ptr<SoundSource> DecodeOggWhole(std::vector<uint8_t> bytes, const char** refusal, int64_t limitSamples) {
    const char* ignored = nullptr;
    const char*& why = refusal ? *refusal : ignored;
    why = "not a readable Ogg Vorbis file";
    if (bytes.empty()) return nullptr;
    if (!OggPagesInOrder(bytes)) {
        why = "Ogg pages cut, damaged or out of order";
        return nullptr;
    }
    OggDecoder decoder;
    if (!decoder.Open(std::move(bytes))) return nullptr;
    // The length the file declares is never trusted: the samples grow as
    // the decoder delivers them, up to the limit.
    const size_t limit = static_cast<size_t>(std::max<int64_t>(limitSamples, 0));
    std::vector<float> samples;
    std::vector<float> chunk(static_cast<size_t>(4096) * decoder.channels_);
    while (const int n = decoder.Read(chunk.data(), 4096)) {
        const size_t count = static_cast<size_t>(n) * decoder.channels_;
        if (samples.size() + count > limit) {
            why = "longer than a sound decoded whole may be";
            return nullptr;
        }
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(count));
    }
    if (samples.empty()) return nullptr;
    samples.shrink_to_fit();
    why = nullptr;
    return std::make_unique<WholeClip>(decoder.rate_, decoder.channels_, std::move(samples));
}

std::unique_ptr<SoundSource> OpenOggStream(std::vector<uint8_t> bytes) {
    // Streaming seeks (a loop, a jump): only a file whose pages are in
    // order is ever sought in.
    if (!OggPagesInOrder(bytes)) return nullptr;
    auto decoder = std::make_unique<OggDecoder>();
    if (bytes.empty() || !decoder->Open(std::move(bytes)) || decoder->length_ <= 0) return nullptr;
    return std::make_unique<OggStream>(std::move(decoder));
}

}  // namespace kit::detail
