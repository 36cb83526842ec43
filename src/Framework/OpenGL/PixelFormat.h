// Which GL formats go with a texture's data: the formats of 8-bit pictures by channel count, and
// the stored pixel element types with their GL formats and colour encodings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>

#include "Framework/Helpers/TupleStorage.h"
#include "base/Vec.h"
#include "platform/GL.h"

// Source path named by the texturing module's failure reports, with this system's separator.
std::string texturingSource();

// Formats of an 8-bit-per-channel picture (component type GL_UNSIGNED_BYTE).
struct ChannelFormat {
    GLenum cf_pixelFormat;
    GLenum cf_internalFormat;
};

// 1 -> luminance, 2 -> luminance-alpha, 3 -> RGB, 4 -> RGBA (sized 8-bit internal formats).
// Any other count ends the run with the unrecoverable failure
// "Framework/OpenGL/Texturing:(299,2)-(303,20)|case".
ChannelFormat channelFormat(int channels);

// Marks the stored pixel element types; HasPixelFormat requires it.
template <typename P>
inline constexpr bool isFullPixelFormat = false;

// A stored pixel element: its GL pixel format, internal format and component type, its colour
// type and encodeColour, and `components` components of type `Component` back to back.
template <typename P>
concept HasPixelFormat = isFullPixelFormat<P> && helpers::Storable<P> && requires(const typename P::Colour& c) {
    { P::pixelFormat } -> std::convertible_to<GLenum>;
    { P::internalFormat } -> std::convertible_to<GLenum>;
    { P::pixelDataType } -> std::convertible_to<GLenum>;
    { P::components } -> std::convertible_to<int>;
    typename P::Component;
    { P::encodeColour(c) } -> std::same_as<P>;
};

// Encodings of one colour component; results outside the stored range are clamped to it.
// round(c * 255.45), halves to even.
std::uint8_t encodeUnitByte(float c);
// round(127.5 + 127.4 * c), halves to even.
std::uint8_t encodeSignedByte(float c);
// round(32767.5 + 32767.45 * c), halves to even.
std::uint16_t encodeSignedShort(float c);

// r, g, b, a floats stored as they are.
struct PixelRGBAF {
    float r, g, b, a;
    using Component = float;
    using Colour = Vec4;
    static constexpr int components = 4;
    static constexpr GLenum pixelFormat = GL_RGBA;
    static constexpr GLenum internalFormat = GL_RGBA;
    static constexpr GLenum pixelDataType = GL_FLOAT;
    static PixelRGBAF encodeColour(const Vec4& c) { return {c.x, c.y, c.z, c.w}; }
};
// One alpha byte from a colour in [0, 1].
struct PixelA8 {
    std::uint8_t a;
    using Component = std::uint8_t;
    using Colour = float;
    static constexpr int components = 1;
    static constexpr GLenum pixelFormat = GL_ALPHA;
    static constexpr GLenum internalFormat = GL_ALPHA8;
    static constexpr GLenum pixelDataType = GL_UNSIGNED_BYTE;
    static PixelA8 encodeColour(float c) { return {encodeUnitByte(c)}; }
};
// One alpha byte from a value in [-1, 1], biased around 127.5.
struct PixelA8S {
    std::uint8_t a;
    using Component = std::uint8_t;
    using Colour = float;
    static constexpr int components = 1;
    static constexpr GLenum pixelFormat = GL_ALPHA;
    static constexpr GLenum internalFormat = GL_ALPHA8;
    static constexpr GLenum pixelDataType = GL_UNSIGNED_BYTE;
    static PixelA8S encodeColour(float c) { return {encodeSignedByte(c)}; }
};
// One 16-bit alpha from a value in [-1, 1], biased around 32767.5.
struct PixelA16S {
    std::uint16_t a;
    using Component = std::uint16_t;
    using Colour = float;
    static constexpr int components = 1;
    static constexpr GLenum pixelFormat = GL_ALPHA;
    static constexpr GLenum internalFormat = GL_ALPHA16;
    static constexpr GLenum pixelDataType = GL_UNSIGNED_SHORT;
    static PixelA16S encodeColour(float c) { return {encodeSignedShort(c)}; }
};
// r, g, b bytes from a colour in [0, 1].
struct PixelRGB8 {
    std::uint8_t r, g, b;
    using Component = std::uint8_t;
    using Colour = Vec3;
    static constexpr int components = 3;
    static constexpr GLenum pixelFormat = GL_RGB;
    static constexpr GLenum internalFormat = GL_RGB8;
    static constexpr GLenum pixelDataType = GL_UNSIGNED_BYTE;
    static PixelRGB8 encodeColour(const Vec3& c) {
        return {encodeUnitByte(c.x), encodeUnitByte(c.y), encodeUnitByte(c.z)};
    }
};
// r, g, b bytes from a vector in [-1, 1] (a normal), biased.
struct PixelRGB8S {
    std::uint8_t r, g, b;
    using Component = std::uint8_t;
    using Colour = Vec3;
    static constexpr int components = 3;
    static constexpr GLenum pixelFormat = GL_RGB;
    static constexpr GLenum internalFormat = GL_RGB8;
    static constexpr GLenum pixelDataType = GL_UNSIGNED_BYTE;
    static PixelRGB8S encodeColour(const Vec3& c) {
        return {encodeSignedByte(c.x), encodeSignedByte(c.y), encodeSignedByte(c.z)};
    }
};
// r, g, b, a bytes from a colour in [0, 1].
struct PixelRGBA8 {
    std::uint8_t r, g, b, a;
    using Component = std::uint8_t;
    using Colour = Vec4;
    static constexpr int components = 4;
    static constexpr GLenum pixelFormat = GL_RGBA;
    static constexpr GLenum internalFormat = GL_RGBA8;
    static constexpr GLenum pixelDataType = GL_UNSIGNED_BYTE;
    static PixelRGBA8 encodeColour(const Vec4& c) {
        return {encodeUnitByte(c.x), encodeUnitByte(c.y), encodeUnitByte(c.z), encodeUnitByte(c.w)};
    }
};
// r, g, b, a bytes from a vector in [-1, 1], biased.
struct PixelRGBA8S {
    std::uint8_t r, g, b, a;
    using Component = std::uint8_t;
    using Colour = Vec4;
    static constexpr int components = 4;
    static constexpr GLenum pixelFormat = GL_RGBA;
    static constexpr GLenum internalFormat = GL_RGBA8;
    static constexpr GLenum pixelDataType = GL_UNSIGNED_BYTE;
    static PixelRGBA8S encodeColour(const Vec4& c) {
        return {encodeSignedByte(c.x), encodeSignedByte(c.y), encodeSignedByte(c.z), encodeSignedByte(c.w)};
    }
};

template <>
inline constexpr bool isFullPixelFormat<PixelRGBAF> = true;
template <>
inline constexpr bool isFullPixelFormat<PixelA8> = true;
template <>
inline constexpr bool isFullPixelFormat<PixelA8S> = true;
template <>
inline constexpr bool isFullPixelFormat<PixelA16S> = true;
template <>
inline constexpr bool isFullPixelFormat<PixelRGB8> = true;
template <>
inline constexpr bool isFullPixelFormat<PixelRGB8S> = true;
template <>
inline constexpr bool isFullPixelFormat<PixelRGBA8> = true;
template <>
inline constexpr bool isFullPixelFormat<PixelRGBA8S> = true;

// Bytes one stored element takes: its components back to back, no padding.
template <HasPixelFormat P>
constexpr std::size_t pixelSize() {
    return static_cast<std::size_t>(P::components) * sizeof(typename P::Component);
}

// Alignment of a stored element: the smallest of its component alignments.
template <HasPixelFormat P>
constexpr std::size_t pixelAlignment() {
    constexpr std::size_t a = alignof(typename P::Component);
    if constexpr (P::components == 4) return helpers::smallestAlignment(a, {a, a, a});
    if constexpr (P::components == 3) return helpers::smallestAlignment(a, {a, a});
    return a;
}

// Reads the element stored at p (no alignment needed): a quadruple through the tuple storage,
// three bytes at p, p + 1 and p + 2, or the one component.
template <HasPixelFormat P>
P peekPixel(const void* p) {
    using C = typename P::Component;
    if constexpr (P::components == 4) {
        const auto [r, g, b, a] = helpers::readTuple<std::tuple<C, C, C, C>>(p);
        return P{r, g, b, a};
    } else if constexpr (P::components == 3) {
        const auto* bytes = static_cast<const std::uint8_t*>(p);
        return P{bytes[0], bytes[1], bytes[2]};
    } else {
        C c;
        std::memcpy(&c, p, sizeof c);
        return P{c};
    }
}

// Writes the element v at p, component by component in order (no alignment needed).
template <HasPixelFormat P>
void pokePixel(void* p, const P& v) {
    using C = typename P::Component;
    if constexpr (P::components == 4) {
        helpers::writeTuple(p, std::tuple<C, C, C, C>{v.r, v.g, v.b, v.a});
    } else if constexpr (P::components == 3) {
        auto* bytes = static_cast<std::uint8_t*>(p);
        bytes[0] = v.r;
        bytes[1] = v.g;
        bytes[2] = v.b;
    } else {
        std::memcpy(p, &v.a, sizeof(C));
    }
}

// Element i of an array of stored elements starting at p.
template <HasPixelFormat P>
P peekPixelElem(const void* p, std::size_t i) {
    return peekPixel<P>(static_cast<const std::byte*>(p) + i * pixelSize<P>());
}
template <HasPixelFormat P>
void pokePixelElem(void* p, std::size_t i, const P& v) {
    pokePixel(static_cast<std::byte*>(p) + i * pixelSize<P>(), v);
}

// The element stored at byte offset o from p.
template <HasPixelFormat P>
P peekPixelOff(const void* p, std::size_t o) {
    return peekPixel<P>(static_cast<const std::byte*>(p) + o);
}
template <HasPixelFormat P>
void pokePixelOff(void* p, std::size_t o, const P& v) {
    pokePixel(static_cast<std::byte*>(p) + o, v);
}
