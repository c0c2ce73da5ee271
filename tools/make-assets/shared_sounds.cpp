// The shared sounds: the effect pool, the typing blips, the heroines' voice
// clips and streamed voice lines, and a few pieces of music.
#include "catalogue.h"

#include <cstdio>
#include <set>
#include <string>

namespace {
// Bare names: the loop below adds the folder and the extension, so "equip" becomes
// sound/se/equip.ogg. Mind the commas when editing, since two neighbouring literals without one
// join into a single name and still compile.
constexpr const char* kEffects[] = {
    "worpend", "sys_enter", "sys_select", "sys_cancel", "sys_menu", "sys_boo", "stomach", "itemgear", "equip",
    "gettingcoin", "recordwhitescroll", "procfailure", "vo_nya", "vo_mi", "vo_pi", "serpoison", "serburned",
    "serfrozen", "serparalysis", "serconfuse", "serdarkness", "sercurse", "seranger", "sersad", "serattackup",
    "serdefenceup", "serspeedup", "serregenerate", "sersecure", "serstart", "serend", "serfrozenend",
    "mg_fireball", "mg_fireball_break", "mg_iceneedle", "hitfreeze", "mg_thunder1", "mg_thunder2",
    "mg_lumpbreak", "mg_lumpshot", "mg_whitearrow", "mg_whitearrowshot", "hitlight", "mg_darkball",
    "mg_darkballshot", "mg_darkballhit", "mg_firecolumn", "mg_iceflower", "mg_movethunderblade",
    "mg_shotthunderblade", "mg_thunder3", "mg_earthquake", "mg_crackbreak", "mg_mirrorwall", "mg_darkmist",
    "mg_darkmistshot", "mg_meteorfall", "mg_meteorbreak", "mg_blizzard", "mg_thunderbladefall",
    "mg_holyraycharge", "mg_holyray", "mg_deathappear", "mg_deathslash", "mg_deathhit", "mg_deathact",
    "swing_punch00", "hi_punch00", "sliding00", "hitsliding00", "dash00", "swing_knuckle00", "swing_dagger00",
    "swing_saber00", "swing_sword00", "swing_boomerang00", "hit_knuckle00", "hit_dagger00", "hit_saber00",
    "hit_sword00", "hit_boomerang00", "magic00", "magic01", "mg_start", "mg_startplus", "lockon", "voon",
    "crashboss", "switchopen", "switchopen2", "worpstart", "chorus", "openitembox", "goaleffect", "item00",
    "item01", "item02", "item03", "itemu00", "itemu01", "score1", "score2", "score3", "scrollplus1",
    "openminespell", "redmsalert", "getitembig", "getitembig2", "itemdrop", "enemydisappear", "hits", "hitl",
    "hitwall", "hitfloor", "voon2", "powerorb", "hyper_start", "hyper_end", "hitpress", "explode01",
    "Nenemymagic", "shotsmall", "speedymove", "floorbreak", "hitcounter", "hit_steel", "bosskilled",
    "throwbomb", "throwfall", "bomb_cake", "bomb_cakepre", "weapondrop_stick",
};

// The first loop passes no number after the path and so takes Sound's default. The other calls
// give their own, rising from 0.06 for the blips through 0.4 and 0.8 for voices to 6.0 for music.
Register shared([](Catalogue& c) {
    for (const char* name : kEffects) c.Sound(std::string("sound/se/") + name + ".ogg");
    char path[64];
    // Two digits with a leading zero: talk00.ogg to talk17.ogg.
    for (int n = 0; n < 18; ++n) {
        std::snprintf(path, sizeof path, "sound/se/talk%02d.ogg", n);
        c.Sound(path, 0.06);
    }
    // The heroine's index is the first character of each file name made in this loop.
    for (int heroine = 0; heroine < 2; ++heroine) {
        for (int k = 0; k < 66; ++k) {
            // The index and a four-digit clip number run together without a separator: heroine 1,
            // clip 5 is 10005.ogg. Each heroine has 66 clips, 0000 to 0065.
            std::snprintf(path, sizeof path, "sound/vo/%d%04d.ogg", heroine, k);
            c.Sound(path, 0.4);
        }
        const std::string h = std::to_string(heroine);
        // Besides the clips, each heroine gets 14 lines: three "tunnelo", three "boss", four
        // "wait" and the four words below, for example 0tunnelo2.ogg and 1bye.ogg.
        for (int r = 0; r < 3; ++r) {
            c.Sound("sound/vo/" + h + "tunnelo" + std::to_string(r) + ".ogg", 0.8);
            c.Sound("sound/vo/" + h + "boss" + std::to_string(r) + ".ogg", 0.8);
        }
        for (int k = 0; k < 4; ++k) c.Sound("sound/vo/" + h + "wait" + std::to_string(k) + ".ogg", 0.8);
        for (const char* word : {"hyper", "lets", "option", "bye"}) c.Sound("sound/vo/" + h + word + ".ogg", 0.8);
    }
    // This name and the next stand outside the loop because they have no counterpart starting with
    // 0.
    c.Sound("sound/vo/1nonlinear.ogg", 0.8);
    c.Sound("sound/vo/17go.ogg", 0.8);
    for (const char* piece : {"title", "town", "dungeon01", "boss01", "event01"})
        c.Sound(std::string("bgm/") + piece + ".ogg", 6.0, true);
});
}  // namespace
