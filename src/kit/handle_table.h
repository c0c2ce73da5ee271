// Numbered objects behind int handles. Each table has its own tag in the
// high bits, so a handle of one kind is refused by the tables of the others;
// serials are not reused soon, so a deleted handle stays refused. Handles are
// positive: -1 means none and 0 is never given out.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <utility>

namespace kit::detail {
template <class T>
class HandleTable {
public:
    explicit HandleTable(int tag) : tag_(tag) {}

    int Add(T value) {
        int handle;
        do {
            handle = (tag_ << 24) | next_;
            next_ = next_ >= kSerialMask ? 1 : next_ + 1;
        } while (items_.count(handle) != 0);
        items_.emplace(handle, std::move(value));
        return handle;
    }
    T* Find(int handle) {
        auto it = items_.find(handle);
        return it == items_.end() ? nullptr : &it->second;
    }
    bool Remove(int handle) { return items_.erase(handle) != 0; }
    void Clear() { items_.clear(); }
    template <class F>
    void ForEach(F&& f) {
        for (auto& [handle, item] : items_) f(item);
    }
    size_t Size() const { return items_.size(); }

private:
    static constexpr int kSerialMask = 0xFFFFFF;
    std::unordered_map<int, T> items_;
    int tag_;
    int next_ = 1;
};
}  // namespace kit::detail
