// The shared picture sets: cell fonts, the interface set, the effect set and
// the fixed files of the floor set.
#include "catalogue.h"

#include <cstdio>
#include <string>

namespace {
using S = PictureStyle;

// Each reference returned by Picture is finished with before the next Picture call, so nothing
// here depends on whether adding an entry moves the earlier ones. Keep that order when adding a
// sheet. The sheet size is written as cells times cell size and has to agree with the cell counts:
// 16 * 8 by 6 * 15 is 128 by 90 pixels, or 96 cells of 8 by 15.
void CellFonts(Catalogue& c) {
    auto& small = c.Picture("graphic/sprite/char_08x15.png", 16 * 8, 6 * 15, S::Glyphs);
    small.cellsAcross = 16;
    small.cellsDown = 6;
    auto& large = c.Picture("graphic/sprite/char_15x28.png", 16 * 15, 6 * 28, S::Glyphs);
    large.cellsAcross = 16;
    large.cellsDown = 6;
    // One file per digit, with file numbers one ahead of the digit: i = 0 gives 0001.png holding
    // '0', and i = 9 gives 0010.png holding '9'. The cast is there because '0' + i is an int.
    for (int i = 0; i < 10; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "graphic/sprite/2/%04d.png", i + 1);
        c.Picture(path, 53, 108, S::Glyphs).firstChar = static_cast<char>('0' + i);
    }
    // The cell width follows from the sheet width: 100 / 10 gives cells 10 pixels wide here, and
    // 84 / 12 gives cells 7 wide in the next sheet.
    c.Picture("graphic/sprite/0003.png", 100, 11, S::Digits).cellsAcross = 10;
    c.Picture("graphic/sprite/0004.png", 84, 8, S::Digits).cellsAcross = 12;
}

void InterfaceSet(Catalogue& c) {
    // The two numbers after the pattern are the first and the last index, both included, so 0, 1
    // makes 0000.jpg and 0001.jpg. The second one is not a count.
    c.Numbered("graphic/F_menubkg/%04d.jpg", 0, 1, 128, 128, S::Backdrop);  // lattice tiles
    // The message-frame pieces: corners, edges and the back panel of the
    // window frame and the label plate, each at the size the frame places it.
    struct FramePiece {
        int w, h;
    };
    // Entry i is the size of file i + 1: the first {88, 88} belongs to 0001.png and the last {16,
    // 16} to 0011.png. An entry inserted in the middle therefore shifts the size of each later
    // file. The array bound and the loop's limit are separate literals and must change together.
    constexpr FramePiece kFramePieces[11] = {{88, 88}, {62, 41}, {20, 9}, {20, 7}, {4, 4},   {4, 4},
                                             {4, 4},   {16, 16}, {68, 46}, {58, 41}, {16, 16}};
    for (int i = 0; i < 11; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "graphic/F_msg/%04d.png", i + 1);
        c.Picture(path, kFramePieces[i].w, kFramePieces[i].h, S::Panel);
    }
    c.Numbered("graphic/O/cursorstar%02d.jpg", 0, 1, 24, 24);
    c.Numbered("graphic/O/cursorchara%02d.png", 0, 1, 32, 32);
    c.Picture("graphic/O/rarelitystar.png", 12, 12);
    c.Picture("graphic/O/Fscore.png", 120, 24, S::Panel);
    c.Picture("graphic/O/Fring.png", 120, 24, S::Panel);
    c.Picture("graphic/O/Flistarrow.png", 12, 8);
    c.Picture("graphic/O/Flistarrowbig.png", 24, 16);
    c.Picture("graphic/O/Mminespellarrow.png", 32, 32);
    c.Picture("graphic/O/nameregistend.png", 100, 24, S::Panel);
    // Indices 0 to 175 make 176 pictures. The unnumbered unknown.png does not fit the pattern and
    // needs its own call.
    c.Numbered("graphic/I_db/%04d.png", 0, 175, 24, 24);
    c.Picture("graphic/I_db/unknown.png", 24, 24);
    c.Numbered("graphic/I_db_ring/%04d.png", 0, 46, 24, 24);
    c.Picture("graphic/F_frame/0003.png", 200, 60, S::Panel);
    c.Picture("graphic/O/cross.png", 24, 24);
    // The first index differs from set to set and must match the file names: 1, 3 makes three
    // files starting at 0001, while 0, 3 two lines below makes four starting at 0000.
    c.Numbered("graphic/E/stardust_%04d.jpg", 1, 3, 64, 64);
    c.Numbered("graphic/E/shockwave_%04d.jpg", 1, 3, 128, 128);
    c.Numbered("graphic/E/syutyusen_%04d.jpg", 0, 3, 640, 480);
    c.Picture("graphic/S_picsp/mp_swt2.png", 64, 64);
    c.Picture("graphic/S_picsp/mp_hea.png", 64, 64);
}

void EffectSet(Catalogue& c) {
    c.Numbered("graphic/E_magcircle/magic_1_%04d.jpg", 0, 1, 128, 128);
    c.Numbered("graphic/E_magcircle/magic_2_%04d.jpg", 0, 1, 128, 128);
    c.Numbered("graphic/E_magcircle/magic_3_%04d.jpg", 0, 3, 128, 128);
    c.Numbered("graphic/E_bombl/%04d.png", 1, 8, 96, 96);
    c.Numbered("graphic/E_bulletstt/%04d.png", 1, 3, 32, 32);
    // The extension is part of the pattern, so a pair that mixes .jpg and .png cannot share one
    // Numbered call. The powerorb pair further down is split for the same reason.
    c.Picture("graphic/E/lightball_0001.jpg", 64, 64);
    c.Picture("graphic/E/lightball_0002.png", 64, 64);
    c.Numbered("graphic/E/iceflower_%04d.jpg", 1, 3, 96, 96);
    // A single sheet of 6 by 5 cells, 64 pixels square each: 384 by 320 pixels with 30 cells.
    auto& sbomb = c.Picture("graphic/E/sbomb1.png", 6 * 64, 5 * 64);
    sbomb.cellsAcross = 6;
    sbomb.cellsDown = 5;
    c.Picture("graphic/E/fireball_0001.jpg", 64, 64);
    c.Numbered("graphic/E_smokem/%04d.png", 0, 5, 64, 64);
    c.Numbered("graphic/E_smokes/%04d.png", 0, 4, 32, 32);
    c.Picture("graphic/E/smallstar_0001.jpg", 16, 16);
    c.Numbered("graphic/E_thunder/%04d.jpg", 0, 3, 64, 256);
    // The pattern is built in two stages. snprintf fills in j and turns %% into a single %, which
    // leaves a %04d for Numbered to fill. For j = 2 the pattern becomes
    // "graphic/E_thunder2/2_%04d.jpg", which gives 2_0000.jpg to 2_0003.jpg; the five rounds make
    // 20 pictures.
    for (int j = 0; j < 5; ++j) {
        char pattern[64];
        std::snprintf(pattern, sizeof pattern, "graphic/E_thunder2/%d_%%04d.jpg", j);
        c.Numbered(pattern, 0, 3, 64, 256);
    }
    c.Numbered("graphic/E_smthunder/%04d.png", 1, 4, 32, 96);
    c.Numbered("graphic/E/lump_%04d.png", 0, 1, 48, 48);
    c.Numbered("graphic/E/vorel_%04d.jpg", 1, 2, 96, 96);
    c.Numbered("graphic/E_firecolumn/%04d.jpg", 1, 6, 64, 192);
    c.Numbered("graphic/E/crack_%04d.png", 1, 4, 96, 48);
    c.Numbered("graphic/E/darkmist_%04d.png", 1, 4, 96, 96);
    c.Numbered("graphic/E_hit/%04d.jpg", 0, 4, 64, 64);
    c.Picture("graphic/E/meteor_0001.png", 96, 96);
    c.Picture("graphic/E/thunderblade.png", 160, 473, S::Panel);
    c.Picture("graphic/E/lasershot_0001.jpg", 128, 32);
    c.Numbered("graphic/E_death/%04d.png", 0, 10, 96, 96);
    c.Numbered("graphic/E_slash/%04d.jpg", 0, 31, 128, 128);
    c.Numbered("graphic/E/warning_%04d.jpg", 0, 1, 128, 64);
    c.Numbered("graphic/E_cdeffect/fire__%04d.png", 0, 6, 64, 64);
    c.Picture("graphic/E_cdeffect/ice.png", 64, 64);
    c.Numbered("graphic/E_bulletend/normal_%04d.png", 1, 5, 32, 32);
    c.Picture("graphic/E/powerorb_0000.png", 48, 48);
    c.Picture("graphic/E/powerorb_0001.jpg", 48, 48);
    c.Picture("graphic/E/redarrow_down.png", 32, 32);
    c.Numbered("graphic/E/piece__%04d.png", 0, 10, 16, 16);
    // The prefix is wrapped in std::string because two plain character pointers cannot be joined
    // with +.
    for (const char* name : {"poison", "frozen", "paralysis", "confuse", "sleep"})
        c.Picture(std::string("graphic/E_ser/") + name + ".png", 32, 32);
    c.Numbered("graphic/E_ser/end__%04d.png", 0, 1, 32, 32);
    c.Numbered("graphic/E_enemybullet/s_00__%04d.png", 0, 3, 24, 24);
    c.Numbered("graphic/E_enemybullet/s_01__%04d.png", 0, 3, 24, 24);
    c.Picture("graphic/E/enemymagic_0000.jpg", 96, 96);
    c.Picture("graphic/E/poisonmist.png", 96, 96);
    c.Picture("graphic/E/sprite_critical_0000.png", 96, 32, S::Panel);
    // The digit before the underscore matches the heroine index that FloorSet puts in front of the
    // cut-in names in the same folder. Each heroine gets 18 faces, 0 to 17.
    c.Numbered("graphic/F_face/0_%04d.jpg", 0, 17, 96, 96, S::Backdrop);
    c.Numbered("graphic/F_face/1_%04d.jpg", 0, 17, 96, 96, S::Backdrop);
    c.Picture("graphic/F_frame/facebase.jpg", 128, 128, S::Backdrop);
    c.Picture("graphic/F_switch/0001.png", 48, 48);
    c.Numbered("graphic/F_switchend/%04d.png", 1, 7, 48, 48);
    c.Numbered("graphic/F_lockon/%04d.jpg", 0, 1, 64, 64);
    c.Numbered("graphic/F/rebagatya_%04d.png", 0, 1, 64, 24, S::Panel);
    c.Numbered("graphic/I/hearts_%04d.png", 0, 6, 16, 16);
    c.Numbered("graphic/I/heartm_%04d.png", 0, 1, 24, 24);
    c.Numbered("graphic/I/heartl_%04d.png", 0, 3, 32, 32);
    c.Numbered("graphic/I/score1_%04d.png", 0, 5, 16, 16);
    c.Numbered("graphic/I/score2_%04d.png", 0, 5, 24, 24);
    c.Numbered("graphic/I/score3_%04d.png", 0, 3, 32, 32);
    // Same two-stage pattern as E_thunder2, with three groups of four pictures: scplus_0__0000.png
    // to scplus_2__0003.png.
    for (int j = 0; j < 3; ++j) {
        char pattern[64];
        std::snprintf(pattern, sizeof pattern, "graphic/I/scplus_%d__%%04d.png", j);
        c.Numbered(pattern, 0, 3, 24, 24);
    }
    for (const char* name : {"map", "map_i", "map_e"}) c.Picture(std::string("graphic/I/") + name + ".png", 32, 32);
    c.Numbered("graphic/M_switch/%04d.jpg", 0, 2, 64, 64);
    // The b set starts at 1, so there is no b0000.jpg beside the plain 0000.jpg.
    c.Numbered("graphic/M_switch/b%04d.jpg", 1, 2, 64, 64);
    c.Picture("graphic/M_switch/t0001.png", 64, 64);
    c.Numbered("graphic/M_magcircle/sroom_%04d.jpg", 1, 3, 128, 64);
    c.Numbered("graphic/M_magcircle/worp_%04d.jpg", 1, 2, 128, 64);
    c.Numbered("graphic/M_magcircle/door_%04d.jpg", 0, 3, 128, 64);
    c.Numbered("graphic/M_itembox/%04d.png", 1, 7, 48, 48);
    c.Numbered("graphic/M_itembox/2_%04d.png", 1, 7, 48, 48);
    c.Numbered("graphic/M_worp/%04d.jpg", 1, 5, 96, 96);
    // These patterns are joined as strings and do not pass through snprintf first, so the index is
    // written %d and not %%d. "speedup" gives sroom_speedup0.png to sroom_speedup2.png, and the
    // seven names give 21 pictures.
    for (const char* name : {"atkdefup", "speedup", "regene", "hpcure", "mpcure", "hyper", "lighten"}) {
        c.Numbered(std::string("graphic/M_other/sroom_") + name + "%d.png", 0, 2, 64, 64);
    }
    // Kept apart from the loop above because these names have two pictures each, 0 and 1, instead
    // of three.
    for (const char* name : {"proc", "magicstore", "itemstore"}) {
        c.Numbered(std::string("graphic/M_other/sroom_") + name + "%d.png", 0, 1, 64, 64);
    }
    c.Picture("graphic/O/darken0000.jpg", 640, 480, S::Backdrop);
    c.Numbered("graphic/O_gmicon/%04d.png", 0, 7, 32, 32);
}

void FloorSet(Catalogue& c) {
    c.Numbered("graphic/E/hypermode_%04d.png", 0, 1, 640, 120, S::Panel);
    c.Picture("graphic/O/hyperinfinity.png", 48, 24);
    // Each heroine has a 320-wide PNG and a 640-wide JPEG of the same height, told apart by the _w
    // suffix: 0_cutin.png and 0_cutin_w.jpg for heroine 0.
    for (int heroine = 0; heroine < 2; ++heroine) {
        c.Picture("graphic/F_face/" + std::to_string(heroine) + "_cutin.png", 320, 120, S::Panel);
        c.Picture("graphic/F_face/" + std::to_string(heroine) + "_cutin_w.jpg", 640, 120, S::Backdrop);
    }
    c.Picture("graphic/E/marine_bubble.png", 16, 16);
    // Two rows of 64 pixels in one picture. The height has to stay a multiple of cellsDown for the
    // rows to be equal.
    auto& gatya = c.Picture("graphic/F/needgatya.png", 255, 128, S::Panel);
    gatya.cellsDown = 2;
    c.Picture("graphic/N/lily00/seedball_0000.png", 32, 32);
    c.Picture("graphic/IE/banana.png", 32, 32);
    c.Picture("graphic/IE/cake.png", 32, 32);
    c.Numbered("graphic/IE/mkbs_%04d.png", 0, 1, 32, 32);
    c.Picture("graphic/IE/soul.png", 32, 32);
}

// A namespace-scope object hands the function over through its constructor. C++ leaves the order
// of such constructors across source files open, so these sets must not rely on entries from
// another file. The unnamed namespace lets shared_sounds.cpp use the same object name without a
// clash.
Register shared([](Catalogue& c) {
    CellFonts(c);
    InterfaceSet(c);
    EffectSet(c);
    FloorSet(c);
});
}  // namespace
