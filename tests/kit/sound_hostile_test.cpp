// Sound files made to hurt: forged lengths, empty files, over-long sounds.
#include "kit/sound_source.h"
#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

using testing_sound::EncodeOgg;
using testing_sound::Tone;

namespace {
uint32_t OggCrc(const uint8_t* data, size_t size) {
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Rewrites the granule position of the file's last page (the length the file
// declares) and fixes the page's checksum.
std::vector<uint8_t> ForgeLastGranule(std::vector<uint8_t> ogg, uint64_t granule) {
    size_t last = 0;
    for (size_t at = 0; at + 27 <= ogg.size();) {
        EXPECT_EQ(std::memcmp(&ogg[at], "OggS", 4), 0);
        size_t length = 27 + ogg[at + 26];
        for (int i = 0; i < ogg[at + 26]; ++i) length += ogg[at + 27 + i];
        last = at;
        at += length;
    }
    for (int i = 0; i < 8; ++i) ogg[last + 6 + i] = static_cast<uint8_t>(granule >> (8 * i));
    std::memset(&ogg[last + 22], 0, 4);
    const uint32_t crc = OggCrc(&ogg[last], ogg.size() - last);
    for (int i = 0; i < 4; ++i) ogg[last + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
    return ogg;
}

using SoundHostileTest = SoundTestBase;

TEST_F(SoundHostileTest, AForgedLengthIsNeverTrusted) {
    const auto good = EncodeOgg(22050, 2, Tone(22050, 2, 0.5, 440));
    for (const uint64_t granule : {uint64_t{1} << 31, uint64_t{1} << 40, uint64_t{1} << 62}) {
        testing_sound::ServeFiles({{"sound\\se\\forged.ogg", ForgeLastGranule(good, granule)}});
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
