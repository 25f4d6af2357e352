// Little-endian byte output for the pack and its records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tools/packer/pack_error.h"

namespace packer {

class ByteWriter {
public:
    void U8(uint32_t v) { bytes_.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void I16(int32_t v) { U16(static_cast<uint32_t>(v)); }
    void U32(uint32_t v) {
        U16(v);
        U16(v >> 16);
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Bytes(const void* data, size_t n) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + n);
    }
    void Bytes(const std::vector<uint8_t>& v) { Bytes(v.data(), v.size()); }
    void Zeros(size_t n) { bytes_.insert(bytes_.end(), n, 0); }

    // Current length, which is the absolute position when the writer holds
    // the whole file. The pack's offsets are 32-bit.
    uint32_t Position() const {
        if (bytes_.size() > 0xFFFFFFFFull)
            throw PackError("the pack grew beyond 4 GB");
        return static_cast<uint32_t>(bytes_.size());
    }
    // Overwrites a u32 written earlier (offsets known only later).
    void PatchU32(uint32_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes_.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
    }

    const std::vector<uint8_t>& Data() const { return bytes_; }
    std::vector<uint8_t>& Data() { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace packer
