/*
 * Checks the engine's text output as exact strings: sizes, moves, positions, log lines and
 * percentages. The log test shares the host's log flag and last line with whatever ran before, so
 * it compares against the line it found and switches the flag off at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/host.h"
#include "engine/text.h"
#include "search_fixture.h"

namespace {

TEST(EngineText, SizeTexts) {
  char buf[32];
  EXPECT_STREQ(FormatSizeText(buf, sizeof buf, 1048576), "1M");
  // One byte short of 1M drops to the smaller unit and is rounded down: 1048575 / 1024 is just
  // under 1024, shown as 1023K.
  EXPECT_STREQ(FormatSizeText(buf, sizeof buf, 1048575), "1023K");
  EXPECT_STREQ(FormatSizeText(buf, sizeof buf, 1023), "1023");
  EXPECT_STREQ(FormatSizeText(buf, sizeof buf, 0), "0");
}

TEST(EngineText, MoveTexts) {
  EXPECT_STREQ(MoveToText(0), "Nomove");
  EXPECT_STREQ(MoveToText(0x2200031C), "e2-e4");
  EXPECT_STREQ(MoveToText(MakeMoveWord(Sq("e7"), Sq("e8"), kWhitePawn, 0, kPromoteQueen)), "e7-e8=q");
  EXPECT_STREQ(MoveToText(MakeMoveWord(Sq("b2"), Sq("a1"), kBlackPawn, kWhiteRook, kPromoteKnight)), "b2-a1=n");
  EXPECT_STREQ(MoveToText(kBlackCastleQueenSide), "e8-c8");
}

TEST(EngineText, FenTexts) {
  EngineBoard* b = NewBoard();
  char buf[128];
  EXPECT_STREQ(FormatFen(b, buf, sizeof buf), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - ");
  ASSERT_EQ(SetFen(b, "4k3/8/8/3pP3/8/8/8/4K2R w K d6"), 0);
  // The text ends with a blank after the en passant field, and no move counters follow.
  EXPECT_STREQ(FormatFen(b, buf, sizeof buf), "4k3/8/8/3pP3/8/8/8/4K2R w K d6 ");
  ASSERT_EQ(SetFen(b, "4k3/8/8/8/8/8/8/4K3 b - -"), 0);
  EXPECT_STREQ(FormatFen(b, buf, sizeof buf), "4k3/8/8/8/8/8/8/4K3 b - - ");
  DeleteBoard(b);
}

TEST(EngineText, LogIsSilentUntilOpenedAndBoundedWhenOpen) {
  EngineInit(nullptr, 64);
  // The host's flag alone is not enough; nothing is written until EngineOpenLog.
  HostSetLogFlag(true);
  std::string before = HostLogLine();
  LogPrintf("not written %d\n", 1);
  EXPECT_EQ(std::string(HostLogLine()), before);
  EngineOpenLog("engine.log");
  std::string longText(5000, 'x');
  LogPrintf("%s\n", longText.c_str());   // far beyond any line buffer
  LogPrintf("short line %d\n", 7);
  EXPECT_EQ(std::string(HostLogLine()), "short line 7");
  EngineCloseLog();
  EXPECT_FALSE(HostLogFlag());
  LogPrintf("after close\n");
  EXPECT_EQ(std::string(HostLogLine()), "short line 7");
  HostSetLogFlag(false);
}

TEST(EngineText, NodesPerSecondAndPercentage) {
  // A zero whole gives 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(Percentage(1, 0), 0.0);
  EXPECT_DOUBLE_EQ(Percentage(1, 4), 25.0);
}

}  // namespace
