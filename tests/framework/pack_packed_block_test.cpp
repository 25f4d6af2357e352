/*
 * Compresses known bytes with zlib into a block, then damages it in various ways and checks that
 * unpacking answers with null. A block is a 12-byte header of three little-endian words
 * (compressed size, unpacked size, magic) followed by the zlib stream. Bad headers and lengths
 * must be caught before memory is taken, which the tests see by comparing the allocation counter
 * before and after the call. A buffer that is returned belongs to the caller, who frees it with
 * delete[].
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <zlib.h>

#include "framework/resources/packed_block.h"

namespace {

// Overwrites in place, so the four bytes from at onwards must already exist.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

std::vector<uint8_t> MakeBlock(const std::vector<uint8_t>& plain) {
    // compressBound gives the worst case. compress then writes the true length back into size, and
    // the block is cut down to it before the header is filled in.
    uLongf size = compressBound(plain.size());
    std::vector<uint8_t> block(12 + size);
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_EQ(Z_OK, compress(block.data() + 12, &size, plain.data(), plain.size()));
    block.resize(12 + size);
    PutU32(block, 0, static_cast<uint32_t>(size));
    PutU32(block, 4, static_cast<uint32_t>(plain.size()));
    PutU32(block, 8, kPackedBlockMagic);
    return block;
}

std::vector<uint8_t> Plain() {
    std::vector<uint8_t> plain(300);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<uint8_t>(i * 7);
    return plain;
}

}  // namespace

TEST(PackedBlock, UnpacksWhatWasPacked) {
    std::vector<uint8_t> plain = Plain();
    std::vector<uint8_t> block = MakeBlock(plain);
    uint32_t length = 0;
    uint8_t* out = UnpackBlock(block.data(), static_cast<uint32_t>(block.size()), &length);
    ASSERT_NE(nullptr, out);
    ASSERT_EQ(plain.size(), length);
    EXPECT_EQ(0, memcmp(out, plain.data(), length));
    delete[] out;
}

// The stated compressed size must be exactly the data behind the header.
TEST(PackedBlock, RejectsCompressedSizeOffByOneEitherWay) {
    std::vector<uint8_t> block = MakeBlock(Plain());
    uint32_t c = static_cast<uint32_t>(block.size() - 12);
    for (uint32_t stated : {c - 1, c + 1}) {
        std::vector<uint8_t> bad = block;
        PutU32(bad, 0, stated);
        // A leftover value that the failed call has to replace with 0.
        uint32_t length = 77;
        uint32_t before = UnpackBlockAllocationCount();
        EXPECT_EQ(nullptr, UnpackBlock(bad.data(), static_cast<uint32_t>(bad.size()), &length)) << stated;
        EXPECT_EQ(0u, length);
        EXPECT_EQ(before, UnpackBlockAllocationCount()) << "allocated before checking the length";
    }
    // The same block handed over with one byte more or less than it states.
    uint32_t length = 0;
    EXPECT_EQ(nullptr, UnpackBlock(block.data(), static_cast<uint32_t>(block.size() - 1), &length));
    std::vector<uint8_t> longer = block;
    longer.push_back(0);
    EXPECT_EQ(nullptr, UnpackBlock(longer.data(), static_cast<uint32_t>(longer.size()), &length));
}

TEST(PackedBlock, RejectsBadHeadersWithoutAllocating) {
    std::vector<uint8_t> block = MakeBlock(Plain());
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
        uint32_t length;
    };
    const uint32_t full = static_cast<uint32_t>(block.size());
    // Each row patches one header word and states the length passed to the call. The last two rows
    // write back the value that is already there, so their short length alone must cause the
    // refusal.
    const Case cases[] = {
        {"wrong magic", 8, 0x27121974, full},
        {"wrong magic, huge size", 4, 0xFFFFFFFF, full},  // magic also broken below
        {"impossible unpacked size", 4, 0xFFFFFFF0, full},
        {"too short for a header", 0, static_cast<uint32_t>(block.size() - 12), 11},
        {"length checked before allocating", 4, 300, full - 3},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = block;
        PutU32(bad, c.at, c.value);
        if (!strcmp(c.name, "wrong magic, huge size"))
            PutU32(bad, 8, 0);
        uint32_t before = UnpackBlockAllocationCount();
        uint32_t length = 5;
        EXPECT_EQ(nullptr, UnpackBlock(bad.data(), c.length, &length)) << c.name;
        EXPECT_EQ(0u, length) << c.name;
        EXPECT_EQ(before, UnpackBlockAllocationCount()) << c.name;
    }
    // A null block is refused whatever length is stated, and the pointer for the length may be
    // null too.
    EXPECT_EQ(nullptr, UnpackBlock(nullptr, 100, nullptr));
}

TEST(PackedBlock, RejectsDataThatDoesNotInflate) {
    std::vector<uint8_t> block = MakeBlock(Plain());
    // The header stays valid, so only zlib can object: its usual first byte 0x78 becomes 0x22,
    // whose low nibble no longer names the deflate method.
    for (size_t i = 12; i < block.size(); ++i)
        block[i] ^= 0x5A;
    uint32_t length = 1;
    EXPECT_EQ(nullptr, UnpackBlock(block.data(), static_cast<uint32_t>(block.size()), &length));
    EXPECT_EQ(0u, length);

    // A stated unpacked size smaller than the data is refused by zlib.
    std::vector<uint8_t> small = MakeBlock(Plain());
    PutU32(small, 4, 10);
    EXPECT_EQ(nullptr, UnpackBlock(small.data(), static_cast<uint32_t>(small.size()), &length));
}

TEST(PackedBlock, EmptyPayloadGivesAnEmptyBuffer) {
    // Even empty input compresses to a short zlib stream. Success is told from failure by the
    // non-null pointer, not by the length, and the buffer still has to be freed.
    std::vector<uint8_t> block = MakeBlock({});
    uint32_t length = 9;
    uint8_t* out = UnpackBlock(block.data(), static_cast<uint32_t>(block.size()), &length);
    ASSERT_NE(nullptr, out);
    EXPECT_EQ(0u, length);
    delete[] out;
}
