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
