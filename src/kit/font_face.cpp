/*
 * Asks fontconfig for a font file that can show Japanese text. FacePathFor tries the named face
 * first and falls back on the default, which is searched for once and then kept, even when the
 * search found nothing. Both go through MatchJapaneseFace, which turns a fontconfig pattern into a
 * path or an empty string.
 */
#include "kit/font_face.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>

namespace kit::detail {
namespace {
// The file fontconfig matches for `pattern`, when the face holds kana and
// kanji; otherwise empty (fontconfig always returns some face).
std::string MatchJapaneseFace(const char* pattern, std::string* family) {
    std::string path;
    // A configuration of our own, released at once: fontconfig's global one
    // would live (and show as a leak) until the program ends.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return path;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) {
        FcConfigDestroy(config);
        return path;
    }
    // Both substitutions must come before FcFontMatch, which expects a pattern already completed
    // by the configuration's rules and the defaults.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pat, &result)) {
        FcChar8* file = nullptr;
        FcCharSet* chars = nullptr;
        FcChar8* name = nullptr;
        // One kana and one kanji stand for Japanese coverage as a whole. The strings belong to
        // `match`, so they are copied before it is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
            FcCharSetHasChar(chars, 0x3042) && FcCharSetHasChar(chars, 0x6F22)) {
            path = reinterpret_cast<const char*>(file);
            if (family && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
                *family = reinterpret_cast<const char*>(name);
            }
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    FcConfigDestroy(config);
    return path;
}

std::string ChooseDefaultFace() {
    static const char* const kCandidates[] = {"IPAGothic:lang=ja", "monospace:lang=ja", "sans-serif:lang=ja"};
    for (const char* candidate : kCandidates) {
        std::string family;
        std::string path = MatchJapaneseFace(candidate, &family);
        if (!path.empty()) {
            std::fprintf(stderr, "Text face: %s (%s)\n", family.c_str(), path.c_str());
            return path;
        }
    }
    std::fprintf(stderr, "No face with Japanese characters was found; text is not drawn.\n");
    return {};
}
}  // namespace

const std::string& DefaultFacePath() {
    static const std::string path = ChooseDefaultFace();
    return path;
}

std::string FacePathFor(const char* faceName) {
    if (faceName && *faceName) {
        // The match need not bear the requested name: if fontconfig offers another face that
        // passes the coverage test, that one is used and the default is not consulted.
        std::string path = MatchJapaneseFace((std::string(faceName) + ":lang=ja").c_str(), nullptr);
        if (!path.empty()) return path;
    }
    return DefaultFacePath();
}
}  // namespace kit::detail
