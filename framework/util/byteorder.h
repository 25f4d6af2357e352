// Byte order of stored records: files keep multi-byte numbers most
// significant byte first. Each conversion works in place on a value in
// memory, byte by byte, so it does not care about alignment; on a
// little-endian host To and From are the same swap and their own inverses.
#pragma once

#include <cstdint>
#include <cstring>

inline uint32_t SwapBytes32(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

inline uint16_t SwapBytes16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }

// Reading and writing big-endian numbers at any byte address.
inline uint32_t ReadBigEndian32(const void* p) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
           (static_cast<uint32_t>(b[2]) << 8) | b[3];
}

inline uint16_t ReadBigEndian16(const void* p) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

inline void WriteBigEndian32(void* p, uint32_t v) {
    uint8_t* b = static_cast<uint8_t*>(p);
    b[0] = static_cast<uint8_t>(v >> 24);
    b[1] = static_cast<uint8_t>(v >> 16);
    b[2] = static_cast<uint8_t>(v >> 8);
    b[3] = static_cast<uint8_t>(v);
}

inline void WriteBigEndian16(void* p, uint16_t v) {
    uint8_t* b = static_cast<uint8_t*>(p);
    b[0] = static_cast<uint8_t>(v >> 8);
    b[1] = static_cast<uint8_t>(v);
}

namespace byteorder_detail {

template <class T>
inline T Load(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
inline void Store(void* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

}  // namespace byteorder_detail

// Host value -> its bytes most significant first, in place.
inline void ToBigEndianU32(uint32_t* p) {
    WriteBigEndian32(p, byteorder_detail::Load<uint32_t>(p));
}
inline void ToBigEndianS32(int32_t* p) {
    WriteBigEndian32(p, static_cast<uint32_t>(byteorder_detail::Load<int32_t>(p)));
}
inline void ToBigEndianU16(uint16_t* p) {
    WriteBigEndian16(p, byteorder_detail::Load<uint16_t>(p));
}
inline void ToBigEndianS16(int16_t* p) {
    WriteBigEndian16(p, static_cast<uint16_t>(byteorder_detail::Load<int16_t>(p)));
}

// Bytes stored most significant first -> host value, in place.
inline void FromBigEndianU32(uint32_t* p) { byteorder_detail::Store<uint32_t>(p, ReadBigEndian32(p)); }
inline void FromBigEndianS32(int32_t* p) {
    byteorder_detail::Store<int32_t>(p, static_cast<int32_t>(ReadBigEndian32(p)));
}
inline void FromBigEndianU16(uint16_t* p) { byteorder_detail::Store<uint16_t>(p, ReadBigEndian16(p)); }
inline void FromBigEndianS16(int16_t* p) {
    byteorder_detail::Store<int16_t>(p, static_cast<int16_t>(ReadBigEndian16(p)));
}
