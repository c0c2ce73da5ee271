// The page structure of an Ogg sound file, checked before the decoder sees it.
#pragma once

#include <cstdint>
#include <vector>

namespace kit::detail {
// Whether the bytes are Ogg pages and nothing else: every page whole and
// with a good checksum, each stream's pages numbered from 0 without a gap,
// and each stream's pages together (the links of a chained file one after
// another, never mixed). The decoder's seeking trusts all of that, and
// libogg can fail badly on a file that breaks it.
bool OggPagesInOrder(const std::vector<uint8_t>& bytes);
}  // namespace kit::detail
