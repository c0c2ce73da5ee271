/*
 * Ties pool indexes to file names purely by position: a run starts at the sum of the copies before
 * it, and both the loader and the name search count that way. The order is therefore part of the
 * data. Moving a run or changing its copies shifts every later entry, and with it the kSe indexes
 * and the block bounds declared in the headers.
 */
#include "core/sound_names.h"

#include "core/sound_objects.h"

#include <cstring>
#include <iterator>

// The five copies of mg_iceneedle take 34 to 38, so hitfreeze starts at 39. Blocks have to begin
// and end between runs: mg_deathact is 86 and swing_punch00 87, hit_boomerang00 is 101 and magic00
// 102. The extern declaration in the included header gives this constexpr array external linkage;
// without it other sources could not link to it.
constexpr SoundEffectRun kSoundEffectRuns[] = {
    {"worpend", 1}, {"sys_enter", 1}, {"sys_select", 1}, {"sys_cancel", 1}, {"sys_menu", 1}, {"sys_boo", 1},
    {"stomach", 1}, {"itemgear", 1}, {"equip", 1}, {"gettingcoin", 1}, {"recordwhitescroll", 1},
    {"procfailure", 1}, {"vo_nya", 1}, {"vo_mi", 1}, {"vo_pi", 1}, {"serpoison", 1}, {"serburned", 1},
    {"serfrozen", 1}, {"serparalysis", 1}, {"serconfuse", 1}, {"serdarkness", 1}, {"sercurse", 1},
    {"seranger", 1}, {"sersad", 1}, {"serattackup", 1}, {"serdefenceup", 1}, {"serspeedup", 1},
    {"serregenerate", 1}, {"sersecure", 1}, {"serstart", 1}, {"serend", 1}, {"serfrozenend", 1},
    {"mg_fireball", 1}, {"mg_fireball_break", 1}, {"mg_iceneedle", 5}, {"hitfreeze", 5}, {"mg_thunder1", 1},
    {"mg_thunder2", 1}, {"mg_lumpbreak", 1}, {"mg_lumpshot", 1}, {"mg_whitearrow", 1},
    {"mg_whitearrowshot", 1}, {"hitlight", 1}, {"mg_darkball", 1}, {"mg_darkballshot", 1},
    {"mg_darkballhit", 1}, {"mg_firecolumn", 5}, {"mg_iceflower", 1}, {"mg_movethunderblade", 1},
    {"mg_shotthunderblade", 1}, {"mg_thunder3", 3}, {"mg_earthquake", 1}, {"mg_crackbreak", 1},
    {"mg_mirrorwall", 1}, {"mg_darkmist", 1}, {"mg_darkmistshot", 1}, {"mg_meteorfall", 4},
    {"mg_meteorbreak", 4}, {"mg_blizzard", 1}, {"mg_thunderbladefall", 1}, {"mg_holyraycharge", 1},
    {"mg_holyray", 2}, {"mg_deathappear", 1}, {"mg_deathslash", 1}, {"mg_deathhit", 1}, {"mg_deathact", 1},
    {"swing_punch00", 1}, {"hi_punch00", 1}, {"sliding00", 1}, {"hitsliding00", 1}, {"dash00", 1},
    {"swing_knuckle00", 1}, {"swing_dagger00", 1}, {"swing_saber00", 1}, {"swing_sword00", 1},
    {"swing_boomerang00", 1}, {"hit_knuckle00", 1}, {"hit_dagger00", 1}, {"hit_saber00", 1},
    {"hit_sword00", 1}, {"hit_boomerang00", 1}, {"magic00", 1}, {"magic01", 1}, {"mg_start", 1},
    {"mg_startplus", 1}, {"lockon", 1}, {"voon", 1}, {"crashboss", 1}, {"switchopen", 1}, {"switchopen2", 1},
    {"worpstart", 1}, {"chorus", 1}, {"openitembox", 1}, {"goaleffect", 1}, {"item00", 1}, {"item01", 1},
    {"item02", 1}, {"item03", 1}, {"itemu00", 1}, {"itemu01", 1}, {"score1", 3}, {"score2", 3}, {"score3", 1},
    {"scrollplus1", 1}, {"openminespell", 1}, {"redmsalert", 1}, {"getitembig", 1}, {"getitembig2", 1},
    {"itemdrop", 1}, {"enemydisappear", 1}, {"hits", 1}, {"hitl", 1}, {"hitwall", 1}, {"hitfloor", 1},
    {"voon2", 1}, {"powerorb", 1}, {"hyper_start", 1}, {"hyper_end", 1}, {"hitpress", 1}, {"explode01", 1},
    {"Nenemymagic", 1}, {"shotsmall", 1}, {"speedymove", 1}, {"floorbreak", 1}, {"hitcounter", 1},
    {"hit_steel", 1}, {"bosskilled", 1}, {"throwbomb", 1}, {"throwfall", 1}, {"bomb_cake", 1},
    {"bomb_cakepre", 1}, {"weapondrop_stick", 1},
};
// The header declares the array without a size, so other sources cannot measure it and need this
// count.
const int kSoundEffectRunCount = static_cast<int>(std::size(kSoundEffectRuns));

namespace {
constexpr int CountEntries() {
    int n = 0;
    for (const auto& run : kSoundEffectRuns) n += run.copies;
    return n;
}
// Checks the total alone: two runs that change places, or a copy moved from one run to another,
// still pass while the indexes shift.
static_assert(CountEntries() == kSoundEffectPoolSize, "every pool entry has a file");
}  // namespace

int FindSoundEffectIndex(const char* name) {
    if (!name) return -1;
    int index = 0;
    for (int r = 0; r < kSoundEffectRunCount; ++r) {
        // The match is exact and case-sensitive. The index is that of the first copy: score1 gives
        // 121, and its other copies follow at 122 and 123.
        if (std::strcmp(kSoundEffectRuns[r].name, name) == 0) return index;
        // Steps by copies and not by one, because the result counts pool entries, not table rows.
        index += kSoundEffectRuns[r].copies;
    }
    return -1;
}
