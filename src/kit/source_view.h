// A graphic as the drawing code reads it: a rectangle of shared pixels and
// how its alpha is taken.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kit {
enum class SourceKind {
    Opaque,     // drawn without transparency: alpha bytes ignored
    Alpha,      // alpha bytes are coverage
    KeyBlack,   // no alpha channel but drawn transparent: black is left out
};

struct SourceView {
    const uint32_t* pixels = nullptr;   // the rectangle's top-left texel
    int pitch = 0;                      // texels from one row to the next
    int w = 0, h = 0;
    SourceKind kind = SourceKind::Opaque;
    bool opaqueTexels = false;          // every alpha byte is 255 (a picture without alpha)

    const uint32_t* Row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * pitch; }
    bool TexelAlpha() const { return kind != SourceKind::Opaque; }
    SourceView Sub(int x, int y, int sw, int sh) const {
        SourceView v = *this;
        v.pixels = Row(y) + x;
        v.w = sw;
        v.h = sh;
        return v;
    }
};

// Black texels become transparent, all others opaque.
inline uint32_t KeyTexel(uint32_t t) { return (t & 0xFFFFFFu) != 0 ? (t | 0xFF000000u) : 0u; }

// The graphic behind a handle, drawn with or without its transparency;
// false for an invalid handle.
bool ResolveSource(int handle, int transparent, SourceView& out);

// A scratch row at least n texels long, reused by the draw routines.
uint32_t* ScratchRow(int n);
}  // namespace kit
