// The packer's side of the archive LZ scheme: greedy matching over hash
// chains of 4-byte sequences.
#include "files/archive_format.h"
#include "files/archive_lz.h"

#include <algorithm>
#include <array>
#include <limits>

using namespace archive_format;

namespace {
constexpr uint32_t kHashBits = 16;
// Caps the candidates tried per position, trading some compression for a bounded search on
// repetitive input.
constexpr uint32_t kChainDepth = 24;
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

uint32_t Hash4(const uint8_t* p) { return (Get32(p) * 2654435761u) >> (32 - kHashBits); }

uint32_t DistanceWidth(uint32_t distance) { return distance <= 0x100 ? 1 : distance <= 0x10000 ? 2 : 3; }
// Bytes a copy takes: escape and code, one more for lengths above 35, then the distance. Length 4
// costs 3 at distance 1 but 4 at distance 300, where it saves nothing and literals are written
// instead.
uint32_t CopyCost(uint32_t length, uint32_t distance) {
    return 2 + (length - kLzMinLength > 31 ? 1 : 0) + DistanceWidth(distance);
}

// head_ holds the newest position of each hash and prev_ links each position to the one before it
// with the same hash, so a chain runs from near to far.
class Encoder {
public:
    Encoder(const uint8_t* data, size_t size, std::vector<uint8_t>& out)
        : data_(data), size_(size), out_(out), prev_(size, kNone), head_(size_t{1} << kHashBits, kNone) {}

    void Run() {
        escape_ = LeastFrequentByte();
        // Room for the head; both sizes are put in at the end, once the stream's length is known.
        out_.assign(kLzHeadSize, 0);
        out_[8] = escape_;
        size_t pos = 0;
        while (pos < size_) {
            uint32_t length = 0, distance = 0;
            FindMatch(pos, length, distance);
            if (length >= kLzMinLength && CopyCost(length, distance) < length) {
                PutCopy(length, distance);
                // Positions inside the copy are inserted too, so later matches can start there.
                for (size_t end = pos + length; pos < end; ++pos) Insert(pos);
            } else {
                PutLiteral(data_[pos]);
                Insert(pos++);
            }
        }
        Put32(out_.data(), static_cast<uint32_t>(size_));
        Put32(out_.data() + 4, static_cast<uint32_t>(out_.size()));
    }

private:
    // A literal escape byte takes two bytes, so the rarest value costs least. Ties go to the
    // lowest value, and empty input gives 0.
    uint8_t LeastFrequentByte() const {
        std::array<size_t, 256> counts {};
        for (size_t i = 0; i < size_; ++i) ++counts[data_[i]];
        return static_cast<uint8_t>(std::min_element(counts.begin(), counts.end()) - counts.begin());
    }

    void Insert(size_t pos) {
        if (pos + 4 > size_) return;
        const uint32_t h = Hash4(data_ + pos);
        prev_[pos] = head_[h];
        head_[h] = static_cast<uint32_t>(pos);
    }

    void FindMatch(size_t pos, uint32_t& bestLength, uint32_t& bestDistance) const {
        if (pos + kLzMinLength > size_) return;
        const size_t limit = std::min<size_t>(kLzMaxLength, size_ - pos);
        uint32_t candidate = head_[Hash4(data_ + pos)];
        for (uint32_t depth = 0; candidate != kNone && depth < kChainDepth; ++depth, candidate = prev_[candidate]) {
            const size_t distance = pos - candidate;
            if (distance > kLzMaxDistance) break;
            // A longer match must also agree at index bestLength, so one comparison rejects most
            // losers. The index stays inside the input because a match reaching the limit ends the
            // search.
            if (bestLength > 0 && data_[candidate + bestLength] != data_[pos + bestLength]) continue;
            size_t length = 0;
            while (length < limit && data_[candidate + length] == data_[pos + length]) ++length;
            if (length > bestLength) {
                bestLength = static_cast<uint32_t>(length);
                bestDistance = static_cast<uint32_t>(distance);
                if (length == limit) break;
            }
        }
    }

    void PutLiteral(uint8_t b) {
        out_.push_back(b);
        if (b == escape_) out_.push_back(b);
    }

    void PutCopy(uint32_t length, uint32_t distance) {
        const uint32_t extra = length - kLzMinLength;
        const uint32_t width = DistanceWidth(distance);
        // Length 40 at distance 300: extra 36 gives 4 << 3 | 4 | 1 = 37, followed by length byte 1
        // and distance bytes 0x2B, 0x01.
        const uint32_t code = (extra & 31) << 3 | (extra > 31 ? 4 : 0) | (width - 1);
        out_.push_back(escape_);
        // Skipping the escape value keeps a doubled escape free to mean a literal. The largest
        // code is 254, so adding one still fits a byte.
        out_.push_back(static_cast<uint8_t>(code < escape_ ? code : code + 1));
        if (extra > 31) out_.push_back(static_cast<uint8_t>(extra >> 5));
        for (uint32_t i = 0; i < width; ++i) out_.push_back(static_cast<uint8_t>((distance - 1) >> (8 * i)));
    }

    const uint8_t* data_;
    size_t size_;
    std::vector<uint8_t>& out_;
    std::vector<uint32_t> prev_;
    std::vector<uint32_t> head_;
    uint8_t escape_ = 0;
};
}  // namespace

bool EncodeArchiveLz(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
    // Also keeps every position below kNone, which marks the end of a chain.
    if (size >= 0xFFFFFFF0u) return false;
    Encoder(data, size, out).Run();
    // The stream must fit the 32-bit packed size as well.
    return out.size() < 0xFFFFFFFFu;
}
