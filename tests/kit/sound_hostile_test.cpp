// Sound files made to hurt: forged lengths, empty files, over-long sounds.
#include "kit/sound_source.h"
#include "sound_fixture.h"
#include "support/hostile_files.h"

#include <gtest/gtest.h>

#include <cstring>

using testing_sound::EncodeOgg;
using testing_sound::Tone;

namespace {
using SoundHostileTest = SoundTestBase;

TEST_F(SoundHostileTest, AForgedLengthIsNeverTrusted) {
    const auto good = EncodeOgg(22050, 2, Tone(22050, 2, 0.5, 440));
    for (const uint64_t granule : {uint64_t{1} << 31, uint64_t{1} << 40, uint64_t{1} << 62}) {
        testing_sound::ServeFiles({{"sound\\se\\forged.ogg", hostile::ForgeLastOggGranule(good, granule)}});
        for (const int mode : {0, 2}) {
            SetSoundLoadMode(mode);
            const int h = LoadSoundFile("sound\\se\\forged.ogg", 3, -1);
            ASSERT_GT(h, 0) << granule << " mode " << mode;
            if (mode == 0) {
                EXPECT_NEAR(GetSoundLengthMs(h), 500, 30) << granule;
            }
            EXPECT_GE(GetSoundLengthMs(h), 0);
            // It plays what the file holds and ends.
            PlaySoundHandle(h, kPlayOnce, 1);
            Frames(40);
            EXPECT_EQ(IsSoundPlaying(h), 0) << granule << " mode " << mode;
            DeleteSoundHandle(h, 0);
        }
    }
}

TEST_F(SoundHostileTest, EmptyAndUndecodableFilesAreRefused) {
    testing_sound::ServeFiles({{"sound\\se\\empty.ogg", {}},
                               {"sound\\se\\text.ogg", {'O', 'g', 'g', 'S', 'n', 'o'}}});
    for (const int mode : {0, 2}) {
        SetSoundLoadMode(mode);
        EXPECT_EQ(LoadSoundFile("sound\\se\\empty.ogg", 3, -1), -1);
        EXPECT_EQ(LoadSoundFile("sound\\se\\text.ogg", 3, -1), -1);
    }
    EXPECT_EQ(kit::detail::DecodeOggWhole({}), nullptr);
    EXPECT_EQ(kit::detail::OpenOggStream({}), nullptr);
}

// A chained file whose links differ in channels or rate once had its samples
// copied with the first link's layout, reading past the decoder's channel
// table when a link had fewer channels. The sound never takes another link's
// samples for its own: it ends where the format changes (the decoder may
// begin with either link, so only that much is certain).
TEST_F(SoundHostileTest, AChainedFileEndsWhereItsFormatChanges) {
    struct Case {
        const char* name;
        int channels;
        std::vector<uint8_t> first, second;
    };
    const Case cases[] = {
        {"fewer channels", 2, EncodeOgg(8000, 2, Tone(8000, 2, 0.5, 440)),
         hostile::SetOggSerial(EncodeOgg(8000, 1, Tone(8000, 1, 0.5, 440)), 99)},
        {"more channels", 1, EncodeOgg(8000, 1, Tone(8000, 1, 0.5, 440)),
         hostile::SetOggSerial(EncodeOgg(8000, 2, Tone(8000, 2, 0.5, 440)), 99)},
        {"another rate", 1, EncodeOgg(8000, 1, Tone(8000, 1, 0.5, 440)),
         hostile::SetOggSerial(EncodeOgg(11025, 1, Tone(11025, 1, 0.5, 440)), 99)}};
    for (const Case& c : cases) {
        ASSERT_FALSE(c.first.empty() || c.second.empty()) << c.name;
        std::vector<uint8_t> chained = c.first;
        chained.insert(chained.end(), c.second.begin(), c.second.end());
        if (const auto whole = kit::detail::DecodeOggWhole(chained)) {
            EXPECT_EQ(whole->Channels(), c.channels) << c.name;
            EXPECT_LE(whole->Length(), 4000) << c.name;
        }
        if (const auto stream = kit::detail::OpenOggStream(chained)) {
            EXPECT_EQ(stream->Channels(), c.channels) << c.name;
            int64_t frames = 0;
            for (int count = 0; stream->Peek(frames, count) != nullptr && count > 0 && frames < 100000;)
                frames += count;
            EXPECT_LE(frames, 4000) << c.name;
        }
    }
}

TEST_F(SoundHostileTest, ASoundOverTheWholeDecodeLimitIsRefusedWithAReason) {
    const auto bytes = EncodeOgg(8000, 1, Tone(8000, 1, 1.0, 440));
    const char* refusal = nullptr;
    EXPECT_EQ(kit::detail::DecodeOggWhole(bytes, &refusal, 4000), nullptr);
    ASSERT_NE(refusal, nullptr);
    EXPECT_NE(std::string(refusal).find("longer"), std::string::npos);
    refusal = "unset";
    const auto whole = kit::detail::DecodeOggWhole(bytes, &refusal, 8000);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->Length(), 8000);
    EXPECT_EQ(refusal, nullptr);
    // The game's own limit holds a few minutes of stereo.
    EXPECT_GE(kit::detail::kMaxWholeSoundSamples, int64_t{48000} * 2 * 120);
}
}  // namespace

// vorbisfile's seeking trusts the page structure, and libogg overran its
// buffers on a fuzzed file whose first stream went on after a second one
// had begun. A sound is read only when its pages are whole, checked,
// numbered in order and not mixed with another stream's.
TEST_F(SoundHostileTest, ASoundWhosePagesAreOutOfOrderIsRefused) {
    const auto pages = hostile::OggPageList(EncodeOgg(44100, 2, Tone(44100, 2, 3.0, 440)));
    ASSERT_GE(pages.size(), 4u);
    const auto other = hostile::OggPageList(hostile::SetOggSerial(EncodeOgg(8000, 1, Tone(8000, 1, 0.5, 440)), 99));
    using Pages = std::vector<std::vector<uint8_t>>;
    const auto join = [](const Pages& list) {
        std::vector<uint8_t> bytes;
        for (const auto& page : list) bytes.insert(bytes.end(), page.begin(), page.end());
        return bytes;
    };
    auto flipped = pages;
    flipped[2][40] ^= 0x5a;
    auto twice = pages;
    twice.insert(twice.begin() + 2, pages[2]);
    auto missing = pages;
    missing.erase(missing.begin() + 2);
    auto junk = pages;
    junk.insert(junk.begin() + 2, std::vector<uint8_t>{'j', 'u', 'n', 'k'});
    auto cut = pages;
    cut.back().resize(cut.back().size() / 2);
    auto mixed = Pages(pages.begin(), pages.begin() + 2);
    mixed.insert(mixed.end(), other.begin(), other.end());
    mixed.insert(mixed.end(), pages.begin() + 2, pages.end());
    auto chained = pages;
    chained.insert(chained.end(), other.begin(), other.end());
    auto back = chained;
    back.insert(back.end(), pages.begin() + 2, pages.end());

    const struct {
        const char* name;
        Pages pages;
        bool read;
    } cases[] = {{"the whole file", pages, true},        {"a chained file", chained, true},
                 {"a page changed", flipped, false},     {"a page twice", twice, false},
                 {"a page missing", missing, false},     {"bytes between pages", junk, false},
                 {"the last page cut", cut, false},      {"another stream inside it", mixed, false},
                 {"the first stream back after the second", back, false}};
    for (const auto& c : cases) {
        const auto bytes = join(c.pages);
        const char* refusal = nullptr;
        EXPECT_EQ(kit::detail::DecodeOggWhole(bytes, &refusal) != nullptr, c.read) << c.name;
        if (!c.read) {
            ASSERT_NE(refusal, nullptr) << c.name;
            EXPECT_NE(std::string(refusal).find("pages"), std::string::npos) << c.name;
        }
        EXPECT_EQ(kit::detail::OpenOggStream(bytes) != nullptr, c.read) << c.name;
    }
    // Through the game's loader: refused as undecodable, whole or streamed.
    testing_sound::ServeFiles({{"sound\\bgm\\mixed.ogg", join(mixed)}});
    for (const int mode : {0, 2}) {
        SetSoundLoadMode(mode);
        EXPECT_EQ(LoadSoundFile("sound\\bgm\\mixed.ogg", 3, -1), -1) << mode;
    }
}
