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
    size_t Size() const { return items_.size(); }

private:
    static constexpr int kSerialMask = 0xFFFFFF;
    std::unordered_map<int, T> items_;
    int tag_;
    int next_ = 1;
};
}  // namespace kit::detail

// A table of kit objects named by int handles. A handle is positive and
// carries its slot and a generation, so a handle of a deleted object never
// names the object that later takes its slot.

#include <cstdint>
#include <memory>
#include <vector>

namespace kit {
template <class T>
class HandleTable {
public:
    int Add(std::unique_ptr<T> item) {
        size_t index = 0;
        while (index < slots_.size() && slots_[index].item) ++index;
        if (index >= kMaxSlots) return -1;
        if (index == slots_.size()) slots_.emplace_back();
        Slot& slot = slots_[index];
        slot.generation = (slot.generation + 1) & kGenerationMask;
        slot.item = std::move(item);
        return static_cast<int>(slot.generation << kIndexBits | (index + 1));
    }

    T* Get(int handle) const {
        const Slot* slot = Find(handle);
        return slot ? slot->item.get() : nullptr;
    }

    // Takes the object out of the table; null for a bad handle.
    std::unique_ptr<T> Remove(int handle) {
        Slot* slot = const_cast<Slot*>(Find(handle));
        return slot ? std::move(slot->item) : nullptr;
    }

    void Clear() {
        for (auto& slot : slots_) slot.item.reset();
    }

    template <class F>
    void ForEach(F&& f) const {
        for (const auto& slot : slots_) {
            if (slot.item) f(*slot.item);
        }
    }

private:
    static constexpr int kIndexBits = 16;
    static constexpr size_t kMaxSlots = (1u << kIndexBits) - 1;
    static constexpr uint32_t kGenerationMask = 0x7FFF;

    struct Slot {
        std::unique_ptr<T> item;
        uint32_t generation = 0;
    };

    const Slot* Find(int handle) const {
        if (handle <= 0) return nullptr;
        const auto raw = static_cast<uint32_t>(handle);
        const size_t index = (raw & kMaxSlots) - 1;
        if (raw & kMaxSlots) {
            if (index < slots_.size() && slots_[index].item && slots_[index].generation == raw >> kIndexBits) {
                return &slots_[index];
            }
        }
        return nullptr;
    }

    std::vector<Slot> slots_;
};
}  // namespace kit
