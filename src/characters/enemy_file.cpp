// The enemy file "data/enemydb/%05d.enm": the stats, waits and drops of one
// enemy ID, read into its EnemyDB.
#include "characters/enemy_db.h"

#include "core/drop_keys.h"
#include "script/control.h"
#include "script/eval.h"
#include "script/macro_table.h"
#include "script/script_reader.h"
#include "script/script_tokens.h"
#include "script/text_tests.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {
// "SCRIPT" includes nest at most this deep; an ID already being read is
// not read again.
constexpr int kMaxIncludeDepth = 8;
// The IDs being read form a stack shared by nested LoadEnemyFile calls; only the first g_depth
// entries are valid. An ID leaves it when its file is done, so the same file can be included twice
// in a row, but not from within itself.
int g_reading[kMaxIncludeDepth];
int g_depth = 0;

// A name's position is its index in EnemyDB::regist, so reordering this list would store the
// values under other resistances.
const char* const kRegistKeys[kResistanceCount] = {
    "regist_poison", "regist_burned", "regist_frozen", "regist_paralysis", "regist_confuse", "regist_darkness",
    "regist_curse",  "regist_anger",  "regist_sad",    "regist_sleep",     "regist_drain"};

// trunc(d) into a 64-bit value, saturated (d is finite).
long long Trunc64(double d) {
    // Casting a double that does not fit is undefined, so the limits stay a little under 2^63,
    // about 9.22e18.
    if (d >= 9.2e18) return 9200000000000000000LL;
    if (d <= -9.2e18) return -9200000000000000000LL;
    return static_cast<long long>(d);
}
// The fraction is cut towards zero, then the value is held to 32 bits: 3.9 gives 3, -3.9 gives -3
// and 1e12 gives INT32_MAX.
int TruncInt(double d) {
    return static_cast<int>(std::clamp<long long>(Trunc64(d), INT32_MIN, INT32_MAX));
}
uint8_t ClampByte(long long v) { return static_cast<uint8_t>(std::clamp<long long>(v, 0, 255)); }
long long DecimalToken(int token) { return std::strtoll(ScriptTokens[token], nullptr, 10); }
bool Key(const char* k) { return KeywordEquals(ScriptTokens[0], k); }

// Scope does the bookkeeping: the ID is popped on each way out of LoadEnemyFile, including the one
// where the file does not open.
class IncludeGuard {
public:
    explicit IncludeGuard(int id) {
        // If file 5 includes 7 and 7 includes 5, the stack is {5, 7} and the inner 5 is found in
        // it. ok_ then stays false and nothing is pushed, which is why the destructor pops only
        // when ok_ is set.
        ok_ = g_depth < kMaxIncludeDepth && std::find(g_reading, g_reading + g_depth, id) == g_reading + g_depth;
        if (ok_) g_reading[g_depth++] = id;
    }
    ~IncludeGuard() {
        if (ok_) --g_depth;
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// The current line's key; false when the line is not one of ours.
void ApplyKey(EnemyDB& db) {
    if (Key("SCRIPT")) {
        const long long n = DecimalToken(1);
        // The included file writes into the same record, so its keys override earlier lines and
        // are overridden by later ones. The result is ignored: an include that does not open
        // changes nothing. The range keeps the number within the five digits of the file name.
        if (n >= 0 && n <= 99999) db.LoadEnemyFile(static_cast<int>(n));
        return;
    }
    // Text that is no number reads as 0. Infinities and NaN do parse, hence the isfinite tests:
    // such a value leaves the field as it was.
    const double d = std::atof(ScriptTokens[1]);
    if (Key("maxhp")) {
        if (std::isfinite(d)) db.maxhp = TruncInt(d);
    } else if (Key("atk")) {
        for (int i = 0; i < 3; ++i) db.atk[i] = EvalInt(ScriptTokens[1 + i]);
    } else if (Key("dp")) {
        for (int i = 0; i < 3; ++i) db.dp[i] = EvalDouble(ScriptTokens[1 + i]);
    } else if (Key("dmgmin") || Key("dmgmax")) {
        // The first value picks the element, the second is a factor stored in 64ths: 1.5 becomes
        // 96, and 4.0 would be 256 and is held at 255. An element out of range drops the line.
        const long long e = DecimalToken(1);
        const double f = std::atof(ScriptTokens[2]) * 64.0;
        if (e < 0 || e >= kElementCount || !std::isfinite(f)) return;
        (Key("dmgmin") ? db.dmgmin : db.dmgmax)[e] = ClampByte(Trunc64(f));
    } else if (Key("r")) {
        // The file's radius is in fiftieths of the unit used here, so 25 becomes 0.5.
        if (std::isfinite(d)) db.radius = d / 50.0;
    } else if (Key("weight")) {
        // Zero and negative weights are refused because TakeHit divides the hit's power by the
        // weight.
        if (std::isfinite(d) && d > 0.0) db.weight = d;
    } else if (Key("infl")) {
        if (std::isfinite(d)) db.infl = d;
    } else if (Key("infl2")) {
        if (std::isfinite(d)) db.infl2 = d;
    } else if (Key("inflangledev")) {
        if (std::isfinite(d)) db.inflangledev = d;
    } else if (Key("fout_stoptime0") || Key("fout_stoptime1") || Key("fin_stoptime0") || Key("fin_stoptime1")) {
        if (!std::isfinite(d)) return;
        int32_t* field = Key("fout_stoptime0")   ? &db.fout_stoptime0
                         : Key("fout_stoptime1") ? &db.fout_stoptime1
                         : Key("fin_stoptime0")  ? &db.fin_stoptime0
                                                 : &db.fin_stoptime1;
        *field = TruncInt(d);
    } else if (Key("ignorewall")) {
        db.ignorewall = d > 0.0 ? 1 : 0;
    } else if (Key("ignorecs")) {
        db.ignorecs = d > 0.0 ? 1 : 0;
    } else if (ParseItemDropKey(db.dropTable)) {
    } else if (Key("drop_powerorb")) {
        // This value is clamped to a byte, while the two rare_max keys below keep only the low
        // eight bits: 300 is stored as 255 here but as 44 there, and -1 as 0 here but as 255
        // there.
        if (std::isfinite(d)) db.drop_powerorb = ClampByte(Trunc64(d));
    } else if (Key("item_rare_max")) {
        if (std::isfinite(d)) db.item_rare_max = static_cast<uint8_t>(Trunc64(d) & 0xFF);
    } else if (Key("scroll_rare_max")) {
        if (std::isfinite(d)) db.scroll_rare_max = static_cast<uint8_t>(Trunc64(d) & 0xFF);
    } else if (Key("rarehosei_rv")) {
        // The low 16 bits are read as a signed number, so 40000 turns into -25536, which
        // EnemyDropLuck treats like an unset value.
        if (std::isfinite(d)) db.rarehosei_rv = static_cast<int16_t>(static_cast<uint16_t>(Trunc64(d) & 0xFFFF));
    } else {
        for (int i = 0; i < kResistanceCount; ++i) {
            if (Key(kRegistKeys[i])) {
                db.regist[i] = ClampByte(DecimalToken(1));
                return;
            }
        }
    }
}
}  // namespace

void ClearDropTable(DropTable& table) { table.fill(0); }

// A new record has an empty drop table and no file read into it; LoadEnemyFile is a separate call.
EnemyDB::EnemyDB(int id) {
    ownerId = id;
    ClearDropTable(dropTable);
}

// False means only that the file could not be opened; an include that was skipped counts as
// success. Fields are not reset first, so several files can be layered on one record and the last
// value for a key wins.
bool EnemyDB::LoadEnemyFile(int id) {
    IncludeGuard guard(id);
    if (!guard.ok()) return true;  // already being read, or nested too deep: skipped
    char path[32];
    std::snprintf(path, sizeof path, "data/enemydb/%05d.enm", id);
    ScriptReader reader;
    if (!reader.Open(path)) return false;
    char line[128];
    while (!reader.AtEnd()) {
        reader.ReadLine(line, sizeof line);
        const char c = line[0];
        if (c == '\0' || c == '\n' || c == '\r' || c == '/' || c == ';') continue;
        TokenizeLine(line, reader.Separators);
        // Control statements and macro commands get the line before the keys do, so a key that
        // shares a name with one of them would not reach ApplyKey.
        if (ExecuteControlStatement(reader)) continue;
        if (Macros.HandleCommand()) continue;
        // A key without a value is dropped here, so it cannot be read as a zero.
        if (ScriptTokens[0][0] == '\0' || ScriptTokens[1][0] == '\0') continue;
        ApplyKey(*this);
    }
    reader.Close();
    return true;
}
