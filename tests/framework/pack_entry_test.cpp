/*
 * Builds small byte streams by hand and checks that reading an entry's header records where its
 * payload lies without loading it, then moves past it to the next field. A whole section of blobs
 * is read by the same rule, one header after another. The open pack, the blob table and the item
 * hook are global state, so the tests close the pack or reset the hook around their calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/resources/data_blobs.h"
#include "framework/resources/pack.h"
#include "framework/resources/stream.h"

namespace {

struct Bytes {
    std::vector<uint8_t> b;
    // Appends the low byte first: 0xAAAA becomes AA AA 00 00.
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
};

int s_items = 0;

}  // namespace

TEST(PackEntry, HeaderRemembersWhereTheBytesLieAndSkipsThem) {
    Bytes d;
    d.U32(0xAAAA);  // something before
    d.U32(5);
    for (uint8_t c : {1, 2, 3, 4, 5})
        d.b.push_back(c);
    d.U32(0xBBBB);
    MemoryStream s(d.b.data(), d.b.size());
    s.ReadUInt32();
    PackEntry e;
    ASSERT_TRUE(e.ReadHeader(s, static_cast<uint32_t>(d.b.size())));
    EXPECT_EQ(8u, e.GetOffset());
    EXPECT_EQ(5u, e.GetStoredSize());
    EXPECT_FALSE(e.IsLoaded());
    EXPECT_EQ(0xBBBBu, s.ReadUInt32());
}

TEST(PackEntry, HeaderRunningPastTheEndIsRefused) {
    // Nine bytes exist, five of them behind the length, so 6 is the smallest size that must fail.
    // With 0xFFFFFFFF a 32-bit sum of 4 + size wraps to 3 and would look in range.
    for (uint32_t size : {6u, 1000u, 0xFFFFFFFFu}) {
        Bytes d;
        d.U32(size);
        d.b.resize(d.b.size() + 5);
        MemoryStream s(d.b.data(), d.b.size());
        PackEntry e;
        EXPECT_FALSE(e.ReadHeader(s, static_cast<uint32_t>(d.b.size()))) << size;
        EXPECT_EQ(4u, s.Tell()) << "nothing skipped";
    }
    Bytes d;
    d.b.resize(3);
    MemoryStream s(d.b.data(), d.b.size());
    PackEntry e;
    EXPECT_FALSE(e.ReadHeader(s, 3));
}

// Without an open pack an entry cannot load: no crash, no data, and a stream
// over it reads zeros.
TEST(PackEntry, WithoutAnOpenPackNothingLoads) {
    CloseResourcePack();
    Bytes d;
    d.U32(4);
    d.U32(0x01020304);
    MemoryStream s(d.b.data(), d.b.size());
    PackEntry e;
    ASSERT_TRUE(e.ReadHeader(s, 8));
    EXPECT_FALSE(e.Load());
    EXPECT_EQ(nullptr, e.GetData());
    EXPECT_EQ(4u, e.GetSize());
    PackEntryStream stream(&e);
    stream.Seek(0);
    EXPECT_EQ(0, stream.ReadInt32());
    EXPECT_EQ(4u, stream.Tell());
    // The nines show that the failed peek clears the buffer itself; the read above has already
    // used up all four bytes.
    uint8_t b[2] = {9, 9};
    EXPECT_FALSE(stream.Peek(b, 2));
    EXPECT_EQ(0, b[0] | b[1]);
}

TEST(PackEntry, BlobSectionReadsAll27HeadersWithALoadingStepEach) {
    Bytes d;
    d.U32(8);
    d.U32(27);
    d.U32(0);
    for (uint32_t i = 0; i < 27; ++i) {
        d.U32(i);
        d.b.resize(d.b.size() + i, static_cast<uint8_t>(i));
    }
    d.U32(0xEEEE);
    s_items = 0;
    SetPackItemHook([] { ++s_items; });
    MemoryStream s(d.b.data(), d.b.size());
    ASSERT_TRUE(ReadDataBlobSection(s, static_cast<uint32_t>(d.b.size())));
    SetPackItemHook(nullptr);
    EXPECT_EQ(27, s_items);
    // Three leading words take 12 bytes and each length field 4 more, so blob 0 lies at 16, blob 1
    // at 20 and blob 2 at 25.
    uint32_t offset = 12;
    for (int32_t i = 0; i < kDataBlobCount; ++i) {
        offset += 4;
        EXPECT_EQ(static_cast<uint32_t>(i), (*g_pDataBlobs)[i].GetStoredSize());
        EXPECT_EQ(offset, (*g_pDataBlobs)[i].GetOffset());
        offset += i;
    }
    EXPECT_EQ(0xEEEEu, s.ReadUInt32());

    // The same section cut inside its last blob.
    MemoryStream cut(d.b.data(), d.b.size() - 10);
    // The data now ends at 465, while blob 26 needs the bytes from 445 up to 471.
    EXPECT_FALSE(ReadDataBlobSection(cut, static_cast<uint32_t>(d.b.size() - 10)));
    EXPECT_EQ(nullptr, g_pDataBlobs->Get(27));
    EXPECT_EQ(nullptr, g_pDataBlobs->Get(-1));
}
