/*
 * Checks the memory and file readers for little-endian integers, for how they move, and for what
 * they give past the end of their data. One table of byte patterns drives both readers, with a
 * width code choosing which read to call. Both fill missing bytes with zeros, but Seek moves a
 * file stream and leaves a memory stream where it was. File tests write their bytes to a temporary
 * file first and open it through a path with backslashes. A required file that is missing ends the
 * process, so that case runs as a death test.
 */
#include "framework/resources/stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The array is always four bytes; a case that lists fewer has zeros in the rest, and WidthBytes
// keeps the streams from including them.
struct IntCase {
    uint8_t bytes[4];
    int width;  // 8, 16 signed (-16), 16 unsigned, 32
    // Wide enough for both signed and unsigned results, so 65534 and -2 stay distinct although
    // their bytes are the same.
    int64_t expected;
};

const IntCase kIntCases[] = {
    {{0x01, 0x02, 0x03, 0x04}, 32, 0x04030201},
    {{0xFF, 0xFF, 0xFF, 0xFF}, 32, -1},
    {{0x00, 0x00, 0x00, 0x80}, 32, INT32_MIN},
    {{0xFE, 0xFF}, -16, -2},
    {{0xFE, 0xFF}, 16, 65534},
    {{0x34, 0x12}, -16, 0x1234},
    {{0x00, 0x80}, -16, -32768},
    {{0xFF}, 8, 255},
    {{0x7F}, 8, 127},
};

// Widening to 64 bits keeps the sign of the narrower result. A width not listed falls through to
// the single-byte read.
int64_t ReadOne(InputStream& s, int width) {
    switch (width) {
    case 32: return s.ReadInt32();
    case -16: return s.ReadInt16();
    case 16: return s.ReadUInt16();
    default: return s.ReadUInt8();
    }
}

// The sign of the code just marks signedness, so -16 and 16 both give 2 bytes.
uint32_t WidthBytes(int width) { return static_cast<uint32_t>(width < 0 ? -width : width) / 8; }

// A file under /tmp, removed at the end; named through a CE path.
class TempFile {
public:
    explicit TempFile(const std::string& bytes) {
        char name[] = "/tmp/bw_stream_XXXXXX";
        // mkstemp fills in the name in place and creates the file. The descriptor is closed after
        // writing, so the stream under test opens the finished file by itself.
        int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
        linuxPath = name;
        for (char c : linuxPath) cePath.push_back(c == '/' ? u'\\' : static_cast<char16_t>(c));
    }
    ~TempFile() { unlink(linuxPath.c_str()); }
    std::string linuxPath;
    std::u16string cePath;
};

}  // namespace

TEST(MemoryStream, IntegerReadsAreLittleEndian) {
    for (const IntCase& c : kIntCases) {
        // The stream is exactly as long as the value, so a read of the wrong width shows in Tell
        // or in the remaining count.
        MemoryStream s(c.bytes, WidthBytes(c.width));
        EXPECT_EQ(ReadOne(s, c.width), c.expected) << "width " << c.width;
        EXPECT_EQ(s.Tell(), WidthBytes(c.width));
        EXPECT_EQ(s.GetRemaining(), 0);
    }
}

TEST(MemoryStream, UnalignedReadsAndSequence) {
    const uint8_t data[] = {0xAA, 0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0x09};
    MemoryStream s(data, sizeof data);
    EXPECT_EQ(s.ReadUInt8(), 0xAA);
    EXPECT_EQ(s.ReadInt32(), 0x04030201);  // from an odd address
    EXPECT_EQ(s.ReadInt16(), -2);
    EXPECT_EQ(s.ReadUInt8(), 9);
    // The reads took 1 + 4 + 2 + 1 bytes, with no gaps for alignment.
    EXPECT_EQ(s.Tell(), 8u);
}

TEST(MemoryStream, PeekThenReadGivesSameBytesAndAdvancesOnce) {
    const uint8_t data[] = {1, 2, 3, 4, 5, 6};
    MemoryStream s(data, sizeof data);
    // Moving off the start first makes sure that Peek works from the current position and not from
    // the beginning of the block.
    s.Skip(1);
    uint8_t a[3] = {}, b[3] = {};
    EXPECT_TRUE(s.Peek(a, 3));
    EXPECT_EQ(s.Tell(), 1u);
    EXPECT_TRUE(s.Read(b, 3));
    EXPECT_EQ(0, memcmp(a, b, 3));
    EXPECT_EQ(a[0], 2);
    EXPECT_EQ(s.Tell(), 4u);
}

TEST(MemoryStream, TellCountsConsumedAndSeekDoesNothing) {
    const uint8_t data[16] = {};
    MemoryStream s(data + 5, 8);  // start address does not matter
    EXPECT_EQ(s.Tell(), 0u);
    s.Skip(3);
    EXPECT_EQ(s.Tell(), 3u);
    s.Seek(0);
    EXPECT_EQ(s.Tell(), 3u);
    // Seek is tried backwards and forwards, and neither moves the position. Callers that need to
    // move within a memory stream have to use Skip.
    s.Seek(7);
    EXPECT_EQ(s.Tell(), 3u);
    EXPECT_EQ(s.GetRemaining(), 5);
}

TEST(MemoryStream, SkipBackwardsStopsAtStart) {
    const uint8_t data[] = {7, 8, 9};
    MemoryStream s(data, sizeof data);
    s.Skip(2);
    s.Skip(-1);
    EXPECT_EQ(s.Tell(), 1u);
    EXPECT_EQ(s.ReadUInt8(), 8);
    // Going back further than the bytes consumed stops at position 0 and does not wrap round.
    s.Skip(-100);
    EXPECT_EQ(s.Tell(), 0u);
    EXPECT_EQ(s.ReadUInt8(), 7);
}

// Reading past the end must never touch memory behind the block: missing
// bytes read as zero and the position still moves on.
TEST(MemoryStream, ReadsPastEndStayInsideBlock) {
    struct Case {
        uint32_t size;  // bytes of the block that belong to the stream
        int width;
        int64_t expected;
    };
    // The bytes behind the block are 0xEE; none of them may show up.
    const uint8_t data[] = {0x01, 0x02, 0x03, 0xEE, 0xEE, 0xEE};
    const Case cases[] = {
        {3, 32, 0x030201}, {1, 32, 0x01}, {0, 32, 0}, {1, -16, 1}, {0, 16, 0}, {0, 8, 0},
    };
    for (const Case& c : cases) {
        MemoryStream s(data, c.size);
        EXPECT_EQ(ReadOne(s, c.width), c.expected) << c.size << "/" << c.width;
        EXPECT_EQ(s.Tell(), WidthBytes(c.width));
        // The remaining count goes negative once the position has passed the end: a 4-byte read
        // from a 1-byte block leaves -3.
        EXPECT_EQ(s.GetRemaining(), static_cast<int32_t>(c.size) - static_cast<int32_t>(WidthBytes(c.width)));
    }

    MemoryStream s(data, 3);
    uint8_t out[6];
    // Filled with a marker first, so the zeros expected below must have been written by Peek and
    // cannot be left over.
    memset(out, 0x55, sizeof out);
    EXPECT_FALSE(s.Peek(out, 6));
    const uint8_t expected[] = {1, 2, 3, 0, 0, 0};
    EXPECT_EQ(0, memcmp(out, expected, 6));
    // The result is false, yet the bytes that exist are delivered and the position moves by the
    // full 6. A caller has to check the result to tell padding from real zeros.
    EXPECT_FALSE(s.Read(out, 6));
    EXPECT_EQ(s.Tell(), 6u);
    s.Skip(100);
    EXPECT_EQ(s.ReadUInt8(), 0);
    // 6 from the read, 100 from the skip and 1 from the last byte: Skip is not held back at the
    // end as it is at the start.
    EXPECT_EQ(s.Tell(), 107u);
    // Asking for nothing succeeds even this far past the end.
    EXPECT_TRUE(s.Read(out, 0));
}

TEST(MemoryStream, NullBlockReadsZeros) {
    MemoryStream s(nullptr, 100);
    EXPECT_EQ(s.ReadInt32(), 0);
    // The size of 100 is ignored for a null block: counting from 0, the 4-byte read leaves -4.
    EXPECT_EQ(s.GetRemaining(), -4);
}

TEST(FileStream, IntegerReadsAreLittleEndian) {
    for (const IntCase& c : kIntCases) {
        // The length is passed explicitly because some cases contain zero bytes, which would
        // otherwise end the string early.
        TempFile f(std::string(reinterpret_cast<const char*>(c.bytes), WidthBytes(c.width)));
        FileStream s(f.cePath.c_str());
        EXPECT_EQ(ReadOne(s, c.width), c.expected) << "width " << c.width;
        EXPECT_EQ(s.Tell(), WidthBytes(c.width));
    }
}

TEST(FileStream, PeekSkipSeekTell) {
    TempFile f(std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
    FileStream s(f.cePath.c_str());
    uint8_t a[4] = {}, b[4] = {};
    s.Skip(2);
    EXPECT_EQ(s.Tell(), 2u);
    EXPECT_TRUE(s.Peek(a, 4));
    EXPECT_EQ(s.Tell(), 2u);
    EXPECT_TRUE(s.Read(b, 4));
    EXPECT_EQ(0, memcmp(a, b, 4));
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(s.Tell(), 6u);
    // Skip is relative: 6 - 5 is offset 1, where the byte 2 lies. Seek below is absolute and
    // counts from the start of the file.
    s.Skip(-5);
    EXPECT_EQ(s.ReadUInt8(), 2);
    s.Seek(4);
    EXPECT_EQ(s.Tell(), 4u);
    EXPECT_EQ(s.ReadInt32(), 0x08070605);
    s.Seek(0);
    EXPECT_EQ(s.ReadUInt16(), 0x0201);
}

TEST(FileStream, ShortReadAtEndGivesZerosForMissingBytes) {
    TempFile f(std::string("\x11\x22\x33", 3));
    FileStream s(f.cePath.c_str());
    s.Seek(1);
    // Two bytes are left at offset 1, so 22 33 is padded to 22 33 00 00, which reads as 0x3322.
    // Reads that start at the end give plain zeros.
    EXPECT_EQ(s.ReadInt32(), 0x3322);
    EXPECT_EQ(s.ReadUInt8(), 0);
    EXPECT_EQ(s.ReadInt16(), 0);
}

TEST(FileStreamDeathTest, MissingFileEndsWithExitCodeOne) {
    // Set before EXPECT_EXIT so that the child process, where the constructor runs and exits,
    // inherits it.
    setenv("BOARDWISE_HEADLESS", "1", 1);  // the error box must not wait for a user
    EXPECT_EXIT(FileStream s(u"\\tmp\\bw_no_such_file_here\\x.RB"), ::testing::ExitedWithCode(1),
                "can't find a required file named .*bw_no_such_file_here");
}
