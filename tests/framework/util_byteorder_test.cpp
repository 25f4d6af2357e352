/*
 * Checks the conversions between host values and big-endian storage in 16 and 32 bits. Each table
 * row goes to big-endian form, is compared byte by byte in memory, and comes back to the starting
 * value. The last test works on a byte buffer at odd positions and watches the neighbouring bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/util/byteorder.h"

namespace {

TEST(ByteOrder, ThirtyTwoBitValuesStoreMostSignificantFirst) {
    const struct {
        uint32_t value;
        uint8_t bytes[4];
    } cases[] = {{0x11223344u, {0x11, 0x22, 0x33, 0x44}},
                 {0x00000001u, {0x00, 0x00, 0x00, 0x01}},
                 {0xFF000080u, {0xFF, 0x00, 0x00, 0x80}},
                 {0u, {0, 0, 0, 0}}};
    for (const auto& c : cases) {
        uint32_t u = c.value;
        ToBigEndianU32(&u);
        // Comparing memory rather than numbers checks the actual byte order, which a round trip
        // alone would not show.
        EXPECT_EQ(std::memcmp(&u, c.bytes, 4), 0) << std::hex << c.value;
        FromBigEndianU32(&u);
        EXPECT_EQ(u, c.value);

        // The signed variants must give the same bytes. 0xFF000080 is negative here, so sign bits
        // spread by a shift would spoil the result.
        int32_t s = static_cast<int32_t>(c.value);
        ToBigEndianS32(&s);
        EXPECT_EQ(std::memcmp(&s, c.bytes, 4), 0);
        FromBigEndianS32(&s);
        EXPECT_EQ(s, static_cast<int32_t>(c.value));

        EXPECT_EQ(ReadBigEndian32(c.bytes), c.value);
        EXPECT_EQ(SwapBytes32(SwapBytes32(c.value)), c.value);
    }
    EXPECT_EQ(SwapBytes32(0x11223344u), 0x44332211u);
}

TEST(ByteOrder, SixteenBitValues) {
    const struct {
        uint16_t value;
        uint8_t bytes[2];
    } cases[] = {{0x1122, {0x11, 0x22}}, {0x8001, {0x80, 0x01}}, {0xFFFF, {0xFF, 0xFF}}};
    // 0x8001 and 0xFFFF are negative as int16_t, which tests sign extension in the narrow form.
    for (const auto& c : cases) {
        uint16_t u = c.value;
        ToBigEndianU16(&u);
        EXPECT_EQ(std::memcmp(&u, c.bytes, 2), 0);
        FromBigEndianU16(&u);
        EXPECT_EQ(u, c.value);

        int16_t s = static_cast<int16_t>(c.value);
        ToBigEndianS16(&s);
        EXPECT_EQ(std::memcmp(&s, c.bytes, 2), 0);
        FromBigEndianS16(&s);
        EXPECT_EQ(s, static_cast<int16_t>(c.value));
    }
    int16_t minusTwo = -2;
    FromBigEndianS16(&minusTwo);  // own inverse on this host
    ToBigEndianS16(&minusTwo);
    EXPECT_EQ(minusTwo, -2);
}

TEST(ByteOrder, WorksAtOddAddresses) {
    // The array is aligned to 4, which makes positions 1 and 3 certain to be odd.
    alignas(4) uint8_t buffer[8] = {0xAA, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0xBB};
    // Through memcpy, as a packed field would be reached.
    uint32_t v;
    std::memcpy(&v, buffer + 1, 4);
    FromBigEndianU32(&v);
    EXPECT_EQ(v, 0x11223344u);
    // Writes positions 3 to 6 only, so bytes 2 and 7 must keep their values.
    WriteBigEndian32(buffer + 3, 0xDEADBEEFu);
    EXPECT_EQ(ReadBigEndian32(buffer + 3), 0xDEADBEEFu);
    EXPECT_EQ(buffer[2], 0x22);
    EXPECT_EQ(buffer[7], 0xBB);
    WriteBigEndian16(buffer + 1, 0x0102);
    EXPECT_EQ(ReadBigEndian16(buffer + 1), 0x0102);
    EXPECT_EQ(buffer[1], 0x01);
}

}  // namespace
