/*
 * Builds the XOR key of an archive, applies it to bytes at any file offset, and turns path
 * components into search keys. XOR undoes itself, so one routine both scrambles and unscrambles,
 * given the same key and offset. Names are folded to upper case before they are summed, so ASCII
 * case does not affect a search key. No state is kept between calls.
 */
#include "files/archive_codec.h"

#include <algorithm>
#include <cstring>

using namespace archive_format;

namespace {
uint8_t SwapNibbles(uint8_t b) { return static_cast<uint8_t>(b << 4 | b >> 4); }
uint8_t RotateRight3(uint8_t b) { return static_cast<uint8_t>(b >> 3 | b << 5); }
uint8_t RotateLeft3(uint8_t b) { return static_cast<uint8_t>(b << 3 | b >> 5); }
}  // namespace

void MakeArchiveKey(const char* keyString, ArchiveKey& key) {
    const size_t length = keyString ? strnlen(keyString, kKeySize) : 0;
    for (size_t i = 0; i < kKeySize; ++i) {
        // A short string repeats until the key is full: "abc" becomes "abcabcabcabc" before the
        // steps below.
        key[i] = length == 0 ? kKeyFill : static_cast<uint8_t>(keyString[i % length]);
    }
    key[0] = static_cast<uint8_t>(~key[0]);
    key[1] = SwapNibbles(key[1]);
    key[2] ^= kKeyXor2;
    key[3] = static_cast<uint8_t>(~SwapNibbles(key[3]));
    key[4] = static_cast<uint8_t>(~key[4]);
    key[5] ^= kKeyXor5;
    key[6] = static_cast<uint8_t>(~key[6]);
    key[7] = static_cast<uint8_t>(~RotateRight3(key[7]));
    key[8] = RotateLeft3(key[8]);
    key[9] ^= kKeyXor9;
    key[10] = static_cast<uint8_t>(SwapNibbles(key[10]) ^ kKeyXor10);
    key[11] ^= kKeyXor11;
}

void MakeFallbackArchiveKey(ArchiveKey& key) { key.fill(kFallbackKeyByte); }

void XorArchiveData(size_t count, uint8_t* buffer, uint64_t fileOffset, const ArchiveKey& key) {
    // The key repeats along the file, not the buffer, so a read may start anywhere: at offset 30
    // the first byte takes key[6].
    const size_t phase = static_cast<size_t>(fileOffset % kKeySize);
    constexpr size_t kSpan = 8 * kKeySize;  // whole key periods and whole vector words
    if (count < kSpan) {
        for (size_t i = 0; i < count; ++i) buffer[i] ^= key[(phase + i) % kKeySize];
        return;
    }
    // The key laid out from this offset on, so that the long run is a plain
    // XOR of two arrays that the compiler vectorises.
    alignas(32) uint8_t pattern[kSpan];
    for (size_t i = 0; i < kSpan; ++i) pattern[i] = key[(phase + i) % kKeySize];
    size_t i = 0;
    for (; i + kSpan <= count; i += kSpan) {
        for (size_t j = 0; j < kSpan; ++j) buffer[i + j] ^= pattern[j];
    }
    // Whole spans are whole key periods, so the tail starts at pattern[0] again: 200 bytes are two
    // spans of 96 and a tail of 8.
    for (size_t j = 0; i < count; ++i, ++j) buffer[i] ^= pattern[j];
}

std::string UpperArchiveName(const char* name, size_t length) {
    std::string upper(name, length);
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<uint8_t>(upper[i]);
        // A second byte can have the value of an ASCII letter; folding it would change the
        // character.
        if (IsLeadByte(c) && i + 1 < length) ++i;
        else upper[i] = static_cast<char>(UpperAscii(c));
    }
    return upper;
}

uint16_t ArchiveNameCheck(const std::string& upper) {
    uint16_t sum = 0;
    // Without the cast, bytes above 127 would count as negative where char is signed. "AB" gives
    // 65 + 66 = 131.
    for (const char c : upper) sum = static_cast<uint16_t>(sum + static_cast<uint8_t>(c));
    return sum;
}

bool MakeArchiveNameKey(const char* text, size_t* length, ArchiveNameKey& key) {
    size_t n = 0;
    while (text[n] != '\0' && text[n] != '\\' && text[n] != '/') {
        // The second byte of a double-byte character is never a separator.
        if (IsLeadByte(static_cast<uint8_t>(text[n])) && text[n + 1] != '\0') ++n;
        ++n;
    }
    // Set before the length test, so the caller can find the end of a component that is too long.
    if (length) *length = n;
    std::memset(key.Name, 0, sizeof key.Name);
    key.Check = 0;
    key.Words = 0;
    if (n > kMaxNameLength) return false;
    const std::string upper = UpperArchiveName(text, n);
    std::memcpy(key.Name, upper.data(), n);
    key.Check = ArchiveNameCheck(upper);
    // Length 3 gives one word and length 4 gives two, so the counted words include at least one
    // zero byte behind the name.
    key.Words = static_cast<uint16_t>(ArchiveNameWords(n));
    return true;
}
