// One frame of the heroine's attacks and the spell objects: UpdateMgs over a
// fixed mix of about 100 live objects (two holy-ray sweeps, a white ray about
// to fire, fire columns, fireballs, dark balls and shards, planted and flying
// thunder blades, cracks and fissure bursts, ice flowers, a weapon combo and
// a dash thrust) among 50 test-kind enemies on an open 60 × 60 floor. Goal:
// at most 0.3 ms a frame (median, one core). BM_SpellFamilyFrame/k runs one
// family of the mix alone.
#include "mg_bench_floor.h"

#include <cmath>
#include <vector>

namespace {
using mg_bench::kEnemies;
using mg_bench::RunMgFrames;

struct Part {
    int type;
    int count;
    int preAge;  // frames the object is stepped alone before the snapshot
    double tx, ty, tz;  // target relative to the position (attacks: reach, timing)
};
struct Family {
    const char* name;
    std::vector<Part> parts;
};

const std::vector<Family>& Families() {
    static const std::vector<Family> f = {
        {"holy ray", {{2440, 2, 66, 8.0, 1.0, 0.5}}},
        {"white ray", {{2400, 1, 88, 12.0, 0.0, 0.5}}},
        {"fire", {{4020, 16, 0, 0.0, 0.0, 0.0}, {4000, 10, 0, 6.0, 0.0, 0.0}}},
        {"dark", {{4500, 12, 0, 5.0, 2.0, 0.5}, {4520, 12, 0, 0.3, 0.0, 0.2}}},
        {"thunder", {{4240, 8, 20, 4.0, 0.0, 2.0}, {4249, 6, 0, 5.0, 0.0, 0.5}}},
        {"earth", {{4320, 10, 0, 145.0, 30.0, 0.0}, {4340, 6, 0, 0.0, 0.0, 0.0}}},
        {"ice", {{4120, 6, 0, 0.0, 0.0, 0.0}}},
        {"weapons", {{28101, 1, 0, 1.0, 1.0, 0.0}, {26101, 1, 0, 1.0, 1.0, 0.0}}},
    };
    return f;
}

struct Scene : mg_bench::MgBenchFloor {
    explicit Scene(int onlyFamily) {
        PlayerStatBlock.MagicWaitBonus = 0;
        const Player& h = *s->player;
        int k = 0;
        const auto& families = Families();
        for (int f = 0; f < static_cast<int>(families.size()); ++f) {
            if (onlyFamily >= 0 && f != onlyFamily) continue;
            for (const Part& p : families[f].parts) {
                for (int n = 0; n < p.count; ++n, ++k) {
                    const bool attack = p.type >= 25000 && p.type <= 29999;
                    const double x = attack ? h.x : 6.5 + (k % 12) * 4.2, y = attack ? h.y : 8.5 + (k / 12) * 5.5;
                    const double tx = attack ? p.tx : x + p.tx, ty = attack ? p.ty : y + p.ty;
                    const double tz = attack ? p.tz : p.tz;
                    const int owner = attack ? 0 : kOwnerClassKeep;
                    const int index = SpawnMg(s.get(), p.type, owner, 1.0, x, y, 0.6, p.type == 4020 ? n / 16.0 : tx,
                                              ty, tz);
                    if (index < 0) continue;
                    if (!attack) s->mgs[index].held = s->mgs[index].followOwner = 0;
                    if (p.type == 2440 || p.type == 2400) s->mgs[index].ownerCode = 0;
                    for (int a = 0; a < p.preAge; ++a) UpdateMgs(s.get(), index);
                }
            }
        }
        TakeSnapshot();
    }
};

void BM_SpellObjectsFrame(benchmark::State& state) {
    Scene scene(-1);
    RunMgFrames(state, scene);
    state.SetLabel("goal 0.3 ms");
}
BENCHMARK(BM_SpellObjectsFrame)->Unit(benchmark::kMicrosecond);

void BM_SpellFamilyFrame(benchmark::State& state) {
    const int family = static_cast<int>(state.range(0));
    Scene scene(family);
    RunMgFrames(state, scene);
    state.SetLabel(Families()[family].name);
}
BENCHMARK(BM_SpellFamilyFrame)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
