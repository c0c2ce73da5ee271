// One frame of the enemies' shots, the item objects and the floor's service
// objects: UpdateMgs over a fixed mix of about 100 live objects (straight
// shots, pellets, seed bombs, poison clouds, rock lumps, missiles, bomb
// cakes, floor traps and close strikes) among 50 test-kind enemies on an open
// 60 × 60 floor. Goal: at most 0.3 ms a frame (median, one core).
// BM_ShotGroupFrame/k runs one group of the mix alone.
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
        {"shots", {{15001, 10, 0, 6.0, 0.0, 0.05}, {15022, 14, 0, 0.0, 0.0, 0.0}}},
        {"seed bombs", {{15030, 8, 0, 5.0, 1.0, 0.0}}},
        {"clouds", {{15060, 8, 0, 4.0, 0.0, 0.0}}},
        {"lumps", {{22001, 12, 0, 3.0, 1.0, 0.0}}},
        {"missiles", {{8006, 8, 0, 9.0, 0.0, 0.6}}},
        {"cakes", {{8000, 10, 0, 3.0, 0.0, 0.0}}},
        {"traps", {{8012, 10, 0, 1.0, 0.0, 0.0}}},
        {"strikes", {{10000, 10, 0, 1.2, 0.4, 40.0}, {10504, 10, 0, 1.5, 0.0, 0.0}}},
    };
    return f;
}

struct Scene : mg_bench::MgBenchFloor {
    explicit Scene(int onlyFamily) {
        int k = 0;
        const auto& families = Families();
        for (int f = 0; f < static_cast<int>(families.size()); ++f) {
            if (onlyFamily >= 0 && f != onlyFamily) continue;
            for (const Part& p : families[f].parts) {
                for (int n = 0; n < p.count; ++n, ++k) {
                    // The heroine's items are hers; the rest belong to an enemy.
                    const bool hers = p.type >= 8000 && p.type <= 8999;
                    const double x = 6.5 + (k % 12) * 4.2, y = 8.5 + (k / 12) * 5.5;
                    const double tx = p.type == 15022 ? n / 14.0 : p.type == 10000 ? p.tx : x + p.tx;
                    const double ty = p.type == 10000 ? p.ty : y + p.ty;
                    const int owner = hers ? 0 : 10 + k % kEnemies;
                    const int index = SpawnMg(s.get(), p.type, owner, 1.0, x, y, 0.6, tx, ty, p.tz);
                    if (index < 0) continue;
                    for (int a = 0; a < p.preAge; ++a) UpdateMgs(s.get(), index);
                }
            }
        }
        TakeSnapshot();
    }
};

void BM_ShotObjectsFrame(benchmark::State& state) {
    Scene scene(-1);
    RunMgFrames(state, scene);
    state.SetLabel("goal 0.3 ms");
}
BENCHMARK(BM_ShotObjectsFrame)->Unit(benchmark::kMicrosecond);

void BM_ShotGroupFrame(benchmark::State& state) {
    const int family = static_cast<int>(state.range(0));
    Scene scene(family);
    RunMgFrames(state, scene);
    state.SetLabel(Families()[family].name);
}
BENCHMARK(BM_ShotGroupFrame)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
