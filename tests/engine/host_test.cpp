/*
 * Pins down the engine's host layer: clocks, string and memory helpers, allocation and the log
 * sink. The tests call the wrappers directly and compare what comes back. The time base, the
 * think-time hook and the log flag are globals shared between tests, so a test that changes one
 * puts it back to zero, null or off at its end.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/host.h"

namespace {

TEST(Host, ClockIsCentisecondsOfTheTimeBase) {
  g_iEngineTimeMs = 12345;
  EXPECT_EQ(1234, HostClock());
  g_iEngineTimeMs = -10;   // unsigned division
  EXPECT_EQ(static_cast<int32_t>(0xFFFFFFF6u / 10u), HostClock());
  g_iEngineTimeMs = 0;
}

int32_t ThinkTime() { return 4321; }

TEST(Host, CpuClockComesFromTheThinkTimeHook) {
  HostSetThinkTimeHook(nullptr);
  EXPECT_EQ(0, HostCpuClock());
  HostSetThinkTimeHook(ThinkTime);
  EXPECT_EQ(432, HostCpuClock());
  HostSetThinkTimeHook(nullptr);
}

TEST(Host, StrDifferIsEquality) {
  EXPECT_EQ(0, HostStrDiffer("book", "book"));
  EXPECT_EQ(1, HostStrDiffer("book", "boot"));
  EXPECT_EQ(1, HostStrDiffer("book", "bookmark"));
  EXPECT_EQ(1, HostStrDiffer("bookmark", "book"));
  EXPECT_EQ(0, HostStrDiffer("", ""));
}

TEST(Host, SprintfNeverOverruns) {
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  // Size 6 leaves room for five characters and the terminator, so the text is cut after 12345 and
  // the result is 0. buf[6], the first byte past that size, must keep its x.
  EXPECT_EQ(0, HostSprintf(buf, 6, "%d-%s", 12345, "long text"));
  EXPECT_STREQ("12345", buf);
  EXPECT_EQ('x', buf[6]);
}

TEST(Host, StringAndMemoryRoutines) {
  char buf[16];
  EXPECT_EQ(buf, HostStrCopy(buf, "e2"));
  EXPECT_EQ(buf, HostStrCat(buf, "e4"));
  EXPECT_STREQ("e2e4", buf);
  EXPECT_EQ(4u, HostStrLen(buf));
  // Source and target overlap, and the four bytes include the terminator, so e2e4 becomes 2e4.
  EXPECT_EQ(buf, HostMemMove(buf + 0, buf + 1, 4));
  EXPECT_STREQ("2e4", buf);
  HostMemSet(buf, 'a', 3);
  EXPECT_EQ('a', buf[2]);
  EXPECT_EQ(7, HostAbs(-7));
  EXPECT_EQ(7, HostAbs(7));
}

TEST(Host, AllocGivesUsableBlocks) {
  char* p = static_cast<char*>(HostAlloc(100000));
  ASSERT_NE(nullptr, p);
  std::memset(p, 1, 100000);
  HostFree(p);
  HostFree(nullptr);
}

TEST(Host, LogSinkCollectsLinesOnlyWhileOn) {
  HostSetLogFlag(false);
  HostPrintf(kHostHandleLog, "hidden\n");
  EXPECT_STRNE("hidden", HostLogLine());
  HostSetLogFlag(true);
  HostPrintf(kHostHandleLog, "depth %d ", 3);
  // The line grows over both calls until the newline, which is not kept in the text.
  HostPrintf(kHostHandleLog, "score %d\n", -12);
  EXPECT_STREQ("depth 3 score -12", HostLogLine());
  // A line longer than the buffer is cut, never written past it.
  std::string huge(2000, 'z');
  HostPrintf(kHostHandleLog, "%s\n", huge.c_str());
  HostPrintf(kHostHandleLog, "after\n");
  EXPECT_STREQ("after", HostLogLine());
  HostCloseFile(kHostHandleLog);
  EXPECT_FALSE(HostLogFlag());
  HostCloseFile(3);   // a book handle: nothing
}

}  // namespace
