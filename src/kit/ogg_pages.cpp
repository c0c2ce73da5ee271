// Walks an Ogg file's pages with libogg's page reader.
#include "kit/ogg_pages.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <cstring>

namespace kit::detail {
namespace {
class PageReader {
public:
    explicit PageReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) { ogg_sync_init(&sync_); }
    ~PageReader() { ogg_sync_clear(&sync_); }
    PageReader(const PageReader&) = delete;
    PageReader& operator=(const PageReader&) = delete;

    enum class Next { Page, End, Damaged };
    // The next page; End when every byte was a whole page, Damaged when
    // bytes had to be skipped (no page there, or a bad checksum) or the
    // file ends inside a page.
    Next Read(ogg_page& page) {
        for (;;) {
            const long got = ogg_sync_pageseek(&sync_, &page);
            if (got > 0) return Next::Page;
            if (got < 0) return Next::Damaged;
            if (fed_ == bytes_.size()) return sync_.fill > sync_.returned ? Next::Damaged : Next::End;
            const size_t n = std::min(kFeed, bytes_.size() - fed_);
            char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(n));
            if (!buffer) return Next::Damaged;
            std::memcpy(buffer, bytes_.data() + fed_, n);
            ogg_sync_wrote(&sync_, static_cast<long>(n));
            fed_ += n;
        }
    }

private:
    static constexpr size_t kFeed = 64 * 1024;
    const std::vector<uint8_t>& bytes_;
    size_t fed_ = 0;
    ogg_sync_state sync_{};
};
}  // namespace

bool OggPagesInOrder(const std::vector<uint8_t>& bytes) {
    PageReader reader(bytes);
    std::vector<int> ended;  // the serial numbers of streams already over
    bool inStream = false;
    int serial = 0;
    long nextPage = 0;
    for (;;) {
        ogg_page page;
        switch (reader.Read(page)) {
            case PageReader::Next::End: return inStream;
            case PageReader::Next::Damaged: return false;
            case PageReader::Next::Page: break;
        }
        if (ogg_page_version(&page) != 0) return false;
        const int pageSerial = ogg_page_serialno(&page);
        if (!inStream || pageSerial != serial) {
            // Another stream begins: with its first page, and never one
            // that was heard before.
            if (inStream) ended.push_back(serial);
            if (!ogg_page_bos(&page) || std::find(ended.begin(), ended.end(), pageSerial) != ended.end()) return false;
            inStream = true;
            serial = pageSerial;
            nextPage = 0;
        }
        if (ogg_page_pageno(&page) != nextPage) return false;
        ++nextPage;
    }
}
}  // namespace kit::detail
