// One picture drawn at several places, blended pixel by pixel in one pass.
#include "kit/blend_stack.h"
#include "kit/draw_graph.h"
#include "kit/draw_log.h"
#include "kit/draw_target.h"
#include "kit/mask_plane.h"
#include "kit/source_view.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace {
using kit::SourceView;
constexpr size_t kGroup = 64;   // places folded together (one bit each)

// Whether the places' draws may be folded into one pass: faint alpha
// blending (strength up to 127) of opaque texels, untinted, onto an opaque
// unmasked target that is not the picture.
bool CanFold(const SourceView& src, const KitSurface& target) {
    const kit::DrawState& state = kit::CurrentDrawState();
    const bool untinted = std::all_of(state.tint, state.tint + 3, [](int t) { return t == 255; });
    const uint32_t* first = target.pixels.data();
    const bool apart = src.pixels < first || src.pixels >= first + target.pixels.size();
    return state.mode == kit::kBlendAlpha && state.strength > 0 && kit::To256(state.strength) <= 127 && untinted &&
           src.kind == kit::SourceKind::Opaque && !kit::CurrentTargetHasAlpha() && !kit::detail::ActiveMaskPlane() &&
           apart;
}

// Columns [x0, x1) of a row that the same places cover.
struct Segment {
    long long x0, x1;
    uint64_t places;
};

// Up to 64 places folded onto the target. Rows that the same places reach
// share one split into segments.
class Folder {
public:
    Folder(KitSurface& target, const SourceView& src, std::span<const GraphPlace> places)
        : target_(target), src_(src), places_(places) {}

    void Run() {
        uint64_t last = 0;
        for (int y = 0; y < target_.height; ++y) {
            const uint64_t reach = Reaching(y);
            if (reach == 0) continue;
            if (reach != last) Split(reach);
            last = reach;
            if (!FoldRowAtOnce(y, reach)) FoldRow(y);
        }
    }

private:
    uint64_t Reaching(int y) const {
        uint64_t bits = 0;
        for (size_t k = 0; k < places_.size(); ++k) {
            const long long top = places_[k].y;
            if (y >= top && y < top + src_.h) bits |= uint64_t{1} << k;
        }
        return bits;
    }

    long long Left(size_t k) const { return std::clamp<long long>(places_[k].x, 0, target_.width); }
    long long Right(size_t k) const {
        return std::clamp<long long>(static_cast<long long>(places_[k].x) + src_.w, 0, target_.width);
    }

    void Split(uint64_t reach) {
        std::vector<long long> edges;
        for (size_t k = 0; k < places_.size(); ++k) {
            if (reach >> k & 1) edges.insert(edges.end(), {Left(k), Right(k)});
        }
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        segments_.clear();
        for (size_t e = 0; e + 1 < edges.size(); ++e) {
            uint64_t covering = 0;
            for (size_t k = 0; k < places_.size(); ++k) {
                if ((reach >> k & 1) && Left(k) <= edges[e] && edges[e + 1] <= Right(k)) covering |= uint64_t{1} << k;
            }
            if (covering) segments_.push_back({edges[e], edges[e + 1], covering});
        }
    }

    // The row as one stretch that every place covers, whole vector blocks of
    // it, with the columns on either side (where the places' edges fall)
    // done by the covering blends; false where that does not serve.
    bool FoldRowAtOnce(int y, uint64_t reach) {
        constexpr long long kBlock = 32;
        long long first = target_.width, common0 = 0, common1 = target_.width, last = 0;
        places_at_.clear();
        for (uint64_t bits = reach; bits; bits &= bits - 1) {
            const size_t k = static_cast<size_t>(std::countr_zero(bits));
            const long long left = Left(k), right = Right(k);
            if (left >= right) continue;
            first = std::min(first, left);
            last = std::max(last, right);
            common0 = std::max(common0, left);
            common1 = std::min(common1, right);
            const GraphPlace& p = places_[k];
            places_at_.push_back({src_.Row(y - p.y), p.x, static_cast<int>(left), static_cast<int>(right)});
        }
        if (places_at_.empty() || common1 - common0 < kBlock) return false;
        const long long bulkEnd = common0 + (common1 - common0) / kBlock * kBlock;
        uint32_t* row = target_.Row(y);
        const int count = static_cast<int>(places_at_.size());
        const int strength = kit::To256(kit::CurrentDrawState().strength);
        if (!kit::BlendRowStackAlphaCovering(row, places_at_.data(), count, static_cast<int>(first),
                                             static_cast<int>(common0), strength))
            return false;
        kit::BlendRowStackAlphaCovering(row, places_at_.data(), count, static_cast<int>(bulkEnd), static_cast<int>(last),
                                        strength);
        rows_.clear();
        for (const kit::StackPlace& p : places_at_) rows_.push_back(p.row + (common0 - p.shift));
        kit::BlendRowStackAlpha(row + common0, rows_.data(), count, static_cast<int>(bulkEnd - common0), strength);
        return true;
    }

    void FoldRow(int y) {
        uint32_t* row = target_.Row(y);
        for (const Segment& s : segments_) {
            rows_.clear();
            for (uint64_t bits = s.places; bits; bits &= bits - 1) {
                const GraphPlace& p = places_[static_cast<size_t>(std::countr_zero(bits))];
                rows_.push_back(src_.Row(y - p.y) + (s.x0 - p.x));
            }
            kit::BlendRowStackAlpha(row + s.x0, rows_.data(), static_cast<int>(rows_.size()),
                                    static_cast<int>(s.x1 - s.x0), kit::To256(kit::CurrentDrawState().strength));
        }
    }

    KitSurface& target_;
    const SourceView& src_;
    std::span<const GraphPlace> places_;
    std::vector<Segment> segments_;
    std::vector<const uint32_t*> rows_;
    std::vector<kit::StackPlace> places_at_;
};
}  // namespace

int DrawGraphAtEach(std::span<const GraphPlace> places, int handle, int transparent) {
    kit::detail::LogPlacesCall(handle, transparent, places);
    SourceView src;
    if (!kit::ResolveSource(handle, transparent, src)) return -1;
    KitSurface& target = kit::CurrentTarget();
    if (!CanFold(src, target)) {
        // One log entry for the whole call: the single copies stay out of it.
        const bool paused = kit::detail::PauseDrawLog(true);
        for (const GraphPlace& p : places) DrawGraphAt(p.x, p.y, handle, transparent);
        kit::detail::PauseDrawLog(paused);
        return 0;
    }
    // Groups in turn: every pixel still takes the places in order.
    for (size_t first = 0; first < places.size(); first += kGroup)
        Folder(target, src, places.subspan(first, std::min(kGroup, places.size() - first))).Run();
    return 0;
}
