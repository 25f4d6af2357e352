/*
 * Tests a small file-like interface that serves two opening books through fixed handles. Opening
 * picks a handle by name and rewinds it, then seeks and reads move a position kept for that
 * handle. The bytes come from a backend, either two memory blocks or a pair of callbacks. Backend
 * and positions are shared state, so the fixture installs its books before each test and removes
 * them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/book_files.h"

namespace {

class BookFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Byte values show where they came from: book T holds its own offsets 0 to 99, book B holds
    // 200 to 239. A single byte read back thus identifies both book and position.
    for (int i = 0; i < 100; ++i) bookT_.push_back(static_cast<uint8_t>(i));
    for (int i = 0; i < 40; ++i) bookB_.push_back(static_cast<uint8_t>(200 + i));
    HostSetMemoryBooks(bookT_.data(), static_cast<uint32_t>(bookT_.size()), bookB_.data(),
                       static_cast<uint32_t>(bookB_.size()));
  }
  void TearDown() override { HostSetBookBackend(nullptr); }

  std::vector<uint8_t> bookT_, bookB_;
};

// The letter is case-sensitive and must come first, so "T" and "at" give 0. An empty or null name
// gives 0 as well.
TEST_F(BookFilesTest, OnlyTheFirstLetterChoosesTheHandle) {
  struct Case { const char* name; int32_t handle; };
  const Case cases[] = {
      {"t", kHostHandleBookT}, {"tournament", kHostHandleBookT}, {"b", kHostHandleBookB},
      {"basic", kHostHandleBookB}, {"x", 0}, {"", 0}, {"B", 0}, {"T", 0}, {"at", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.handle, HostOpenFile(c.name)) << c.name;
  EXPECT_EQ(0, HostOpenFile(nullptr));
}

TEST_F(BookFilesTest, ReadsFollowTheHandlesOwnPosition) {
  const int32_t t = HostOpenFile("t");
  const int32_t b = HostOpenFile("b");
  uint8_t buf[8] = {};
  EXPECT_EQ(0, HostSeek(t, 10));
  // Two elements of two bytes: the result counts elements, not bytes, and the position moves from
  // 10 to 14.
  EXPECT_EQ(2, HostRead(buf, 2, 2, t));
  EXPECT_EQ(10, buf[0]);
  EXPECT_EQ(13, buf[3]);
  EXPECT_EQ(1, HostRead(buf, 4, 1, b));
  EXPECT_EQ(200, buf[0]);
  // t continued where it stopped; b did not move it.
  EXPECT_EQ(1, HostRead(buf, 1, 1, t));
  EXPECT_EQ(14, buf[0]);
  // Opening again starts at 0.
  HostOpenFile("tx");
  EXPECT_EQ(1, HostRead(buf, 1, 1, t));
  EXPECT_EQ(0, buf[0]);
}

TEST_F(BookFilesTest, ReadReportsTheElementsReallyRead) {
  const int32_t t = HostOpenFile("t");
  std::vector<uint8_t> buf(256, 0xEE);
  // 4 records of 32 bytes asked for, 100 bytes there: 3 whole ones.
  EXPECT_EQ(3, HostRead(buf.data(), 32, 4, t));
  EXPECT_EQ(99, buf[99]);
  EXPECT_EQ(0xEE, buf[100]);   // nothing written beyond the book
  EXPECT_EQ(0, HostNotAtEnd(t));
  EXPECT_EQ(0, HostRead(buf.data(), 1, 1, t));
  HostSeek(t, 1000);
  EXPECT_EQ(0, HostRead(buf.data(), 1, 1, t));
  HostSeek(t, -5);
  EXPECT_EQ(0, HostRead(buf.data(), 1, 1, t));
  HostSeek(t, 0);
  // An element size of 0 or a negative count gives 0, even at a position where data is available.
  EXPECT_EQ(0, HostRead(buf.data(), 0, 4, t));
  EXPECT_EQ(0, HostRead(buf.data(), 4, -1, t));
}

TEST_F(BookFilesTest, OtherHandlesReadNothing) {
  uint8_t buf[4] = {9, 9, 9, 9};
  for (int32_t h : {0, 1, 2, 5, -1}) {
    EXPECT_EQ(0, HostSeek(h, 0));
    EXPECT_EQ(0, HostRead(buf, 1, 4, h)) << h;
    EXPECT_EQ(0, HostNotAtEnd(h)) << h;
    EXPECT_EQ(0, HostFileSize(h)) << h;
  }
  EXPECT_EQ(9, buf[0]);
}

// The test is for equality with the size, so positions 101 and 4000 count as not at the end. A
// zero result from HostRead is what shows that no data is left there.
TEST_F(BookFilesTest, AtEndOnlyAtTheBooksSize) {
  const int32_t t = HostOpenFile("t");
  const int32_t b = HostOpenFile("b");
  EXPECT_EQ(100, HostFileSize(t));
  EXPECT_EQ(40, HostFileSize(b));
  for (int32_t p : {0, 1, 99, 101, 4000}) {
    HostSeek(t, p);
    EXPECT_EQ(1, HostNotAtEnd(t)) << p;
  }
  HostSeek(t, 100);
  EXPECT_EQ(0, HostNotAtEnd(t));
  EXPECT_EQ(1, HostNotAtEnd(b));
}

TEST_F(BookFilesTest, WithoutBackendBooksAreEmpty) {
  HostSetBookBackend(nullptr);
  const int32_t t = HostOpenFile("t");
  uint8_t buf[4] = {};
  EXPECT_EQ(0, HostRead(buf, 1, 4, t));
  EXPECT_EQ(0, HostFileSize(t));
  // Position 0 equals the size 0, so an empty book is at its end from the start.
  EXPECT_EQ(0, HostNotAtEnd(t));
}

TEST_F(BookFilesTest, CustomBackendSeesHandleOffsetAndCount) {
  struct Seen { int32_t handle = -1; uint32_t offset = 0, n = 0; } seen;
  HostBookBackend backend;
  backend.pfnSize = [](void*, int32_t) -> uint32_t { return 1000; };
  // Lambdas without captures can serve as plain function pointers; what they record therefore
  // travels through pContext.
  backend.pfnRead = [](void* ctx, int32_t handle, uint32_t offset, void*, uint32_t n) -> uint32_t {
    Seen* s = static_cast<Seen*>(ctx);
    s->handle = handle;
    s->offset = offset;
    s->n = n;
    return n / 2;   // a short read
  };
  backend.pContext = &seen;
  HostSetBookBackend(&backend);
  const int32_t b = HostOpenFile("b");
  HostSeek(b, 68);
  uint8_t buf[64];
  // The counter is a running total, so only its growth is checked: one HostRead makes one backend
  // call.
  const uint32_t before = HostBookReadCount();
  EXPECT_EQ(1, HostRead(buf, 32, 2, b));
  EXPECT_EQ(before + 1, HostBookReadCount());
  EXPECT_EQ(kHostHandleBookB, seen.handle);
  EXPECT_EQ(68u, seen.offset);
  EXPECT_EQ(64u, seen.n);
  // The position moved by what was read.
  HostRead(buf, 1, 1, b);
  // The short read gave 32 of the 64 bytes, so the position is 68 + 32 = 100, not 132.
  EXPECT_EQ(100u, seen.offset);
}

}  // namespace
