/*
 * Runs PgnGameFiles against a real temporary folder that stands in as the program's own, with
 * replays and historic games beside it. The fixture redirects the program path before each test
 * and restores it afterwards, so the tests share no files. They cover listing, file names, saving
 * without replacing, and loading by bare name from one of the two folders. One test counts the
 * disk steps of a save through a hook and stops it at each step in turn, to show that a listed
 * replay is complete.
 */
#include "game/pgn_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/resources/savedata.h"
#include "framework/util/system.h"
#include "game/board_model.h"
#include "port/wince/wince.h"
#include "game_test_util.h"
#include "test_texts.h"
#include "support/text_util.h"

namespace {

using testtext::CePath;
using testtext::Narrow;

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A file that can't be opened reads as an empty string, so a comparison with real content fails
// instead of stopping the test.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A list with the two operations the listing needs.
struct Names {
    // Listing code clears and appends through these two methods, so names left by an earlier
    // listing must be gone after the next one.
    std::vector<std::string> names;
    void Clear() { names.clear(); }
    void Append(const String& s) { names.push_back(Narrow(s)); }
};

// A program folder of our own; the replays land beside its data file.
class PgnFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadGameTexts(); }

    void SetUp() override {
        // mkdtemp writes the final name into the pattern, so it has to be a writable array and not
        // a literal.
        char pattern[] = "/tmp/bw_pgnfiles_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root_ = pattern;
        // The override is set before the reset, so that paths worked out afterwards start from the
        // new folder. The program file itself is not created; only its folder matters here.
        SetProgramPathOverride(CePath(root_ + "/boardwise.exe").c_str());
        ResetDataPaths();
    }

    void TearDown() override {
        // The override is dropped before the folder is removed, so no path keeps pointing into a
        // deleted folder.
        SetProgramPathOverride(nullptr);
        ResetDataPaths();
        std::string cmd = "rm -rf '" + root_ + "'";
        ASSERT_EQ(0, std::system(cmd.c_str()));
    }

    // The info holds a plain pointer to the model, so the caller's model must outlive it.
    PgnGameInfo Game(BoardModel* model, const char16_t* white, const char16_t* black) {
        PgnGameInfo info;
        info.pModel = model;
        info.sWhiteName = String(white);
        info.sBlackName = String(black);
        return info;
    }

    std::string root_;
};

TEST_F(PgnFilesTest, ListsOnlyVisiblePgnFiles) {
    std::string folder = root_ + "/games";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
    WriteText(folder + "/a.pgn", "*");
    WriteText(folder + "/B.PGN", "*");
    WriteText(folder + "/.hidden.pgn", "*");
    WriteText(folder + "/notes.txt", "*");
    // A folder whose name ends in .pgn must not be listed as a game.
    ASSERT_EQ(0, mkdir((folder + "/dir.pgn").c_str(), 0700));
    Names names;
    // A leftover entry proves that ListFiles empties the list before it fills it.
    names.names.push_back("stale");
    PgnGameFiles::ListFiles(String(CePath(folder).c_str()), u".pgn", &names);
    // A directory is read in no fixed order. After sorting, B.PGN comes first because capitals
    // sort before small letters in byte order; its presence shows that the extension is matched
    // without regard to case.
    std::sort(names.names.begin(), names.names.end());
    EXPECT_EQ((std::vector<std::string>{"B.PGN", "a.pgn"}), names.names);

    // A missing folder must give an empty list and not keep the two names from the call above.
    PgnGameFiles::ListFiles(String(CePath(root_ + "/missing").c_str()), u".pgn", &names);
    EXPECT_TRUE(names.names.empty());
}

TEST_F(PgnFilesTest, FoldersBesideTheProgramAndTheDataFile) {
    EXPECT_EQ(CePath(root_ + "/replays"), std::u16string(PgnGameFiles::GetReplaysFolder().GetBuffer()));
    EXPECT_EQ(CePath(root_ + "/historic games"),
              std::u16string(PgnGameFiles::GetHistoricGamesFolder().GetBuffer()));
}

TEST_F(PgnFilesTest, FileNamesKeepToSafeCharacters) {
    BoardModel model;
    // Dots are replaced as well as separators, so "..\..\" turns into six underscores and can't
    // climb out of the folder. The seven characters after x give seven more, and the accented
    // letters one each.
    std::string name = Narrow(PgnGameFiles::MakeFileName(Game(&model, u"..\\..\\evil/x:*?\"<>|", u"Jos\u00e9 Ra\u00fal")));
    // yyyy-mm-dd, then the two names and the extension.
    ASSERT_GT(name.size(), 11u);
    EXPECT_EQ('-', name[4]);
    EXPECT_EQ('-', name[7]);
    // The first ten characters are the date, which changes from day to day, so the comparison
    // starts after them.
    EXPECT_EQ(name.substr(10), " ______evil_x_______ vs Jos_ Ra_l.pgn");
    for (char c : name) EXPECT_EQ(nullptr, strchr("\\/:*?\"<>|", c)) << name;

    std::string longName = Narrow(PgnGameFiles::MakeFileName(
        Game(&model, u"A very long name that goes on and on and on", u"")));
    // A name is cut to 24 characters, and an empty one is written as a single underscore.
    EXPECT_EQ(" A very long name that go vs _.pgn", longName.substr(10));
}

TEST_F(PgnFilesTest, SavingNeverReplacesAnEarlierReplay) {
    BoardModel model;
    SanNotation san(2);
    for (const char* m : {"e4", "e5", "Nf3"}) model.MakeMove(san.ParseMove(model, String(m)));
    PgnGameInfo game = Game(&model, u"Ann", u"Bob");
    // SaveGame returns the bare file name, which LoadReplay takes as it is. The same players on
    // the same day give the same base name, so the second and third saves need a counter.
    std::string first = Narrow(PgnGameFiles::SaveGame(game));
    std::string second = Narrow(PgnGameFiles::SaveGame(game));
    std::string third = Narrow(PgnGameFiles::SaveGame(game));
    ASSERT_EQ(first.substr(10), " Ann vs Bob.pgn");
    // Dropping four characters removes ".pgn", because the counter goes before the extension.
    EXPECT_EQ(first.substr(0, first.size() - 4) + " (2).pgn", second);
    EXPECT_EQ(first.substr(0, first.size() - 4) + " (3).pgn", third);
    Names names;
    PgnGameFiles::ListReplays(&names);
    EXPECT_EQ(3u, names.names.size());

    // Each file holds the game, and reads back.
    std::string text = ReadText(root_ + "/replays/" + second);
    EXPECT_NE(std::string::npos, text.find("[WHITE \"Ann\"]"));
    BoardModel back;
    PgnTags tags;
    ASSERT_EQ(1, PgnGameFiles::LoadReplay(back, &tags, String(second.c_str())));
    EXPECT_EQ(3, back.MoveNumber());
    EXPECT_STREQ("Bob", tags.Get(PgnTags::kBlack));
}

TEST_F(PgnFilesTest, SaveFailureIsReported) {
    // A file where the replays folder should be.
    WriteText(root_ + "/replays", "not a folder");
    BoardModel model;
    // The error text comes back in place of the file name, so the returned string is the only sign
    // of failure a caller gets here.
    EXPECT_EQ("couldn't save file", Narrow(PgnGameFiles::SaveGame(Game(&model, u"A", u"B"))));
}

// A disk that refuses one step (each byte written, creation, flush,
// rename, deletion counts one) and takes the others; or, once `kill` is
// set, refuses every step from there on, as when the program dies.
struct StepDisk {
    // The default -1 lies before the first step and kill is off, so this state lets every change
    // through.
    long failAt = -1;
    long step = 0;
    bool kill = false;
};
StepDisk g_steps;
// Returns how much of the change the disk accepts. With failAt 5, a 10-byte write starting at step
// 3 covers steps 3 to 12 and is cut to 2 bytes. The next change starts at step 13: it passes when
// kill is off and gets 0 when it is on.
size_t StepChange(PortDiskChange change, const char*, const char*, size_t amount) {
    const long n = change == kPortDiskWrite ? static_cast<long>(amount) : 1;
    const long at = g_steps.step;
    // Refused changes are counted too, so the step total can later tell whether the failing step
    // was reached.
    g_steps.step += n;
    // The failing step lies beyond this change.
    if (g_steps.failAt >= at + n) return amount;
    // The failing step is already past, and a disk that fails once works again.
    if (g_steps.failAt < at && !g_steps.kill) return amount;
    // A write may be accepted in part up to the failing step; any other change is a single step
    // and is refused outright.
    const long allowed = g_steps.failAt > at ? g_steps.failAt - at : 0;
    return change == kPortDiskWrite ? static_cast<size_t>(allowed) : 0;
}

// Listed replays are whole games: a save that fails at any step reports
// it and leaves nothing; one that dies leaves no listed replay cut short.
TEST_F(PgnFilesTest, AReplayIsWholeOrAbsentWhereverTheWriteStops) {
    BoardModel model;
    model.ResetToStartPosition();
    ASSERT_TRUE(gametest::Play(model, {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6"}));
    const PgnGameInfo game = Game(&model, u"Ann", u"Bob");
    std::string whole;
    // The expected bytes come straight from the codec, without passing through the disk code under
    // test.
    PgnCodec().WriteGame(game, &whole);
    const std::string folder = root_ + "/replays";
    // The data-path probe runs on a sound disk, once.
    ASSERT_EQ(Narrow(PgnGameFiles::GetReplaysFolder()), Narrow(String(CePath(folder).c_str())));
    auto clear = [&] { ASSERT_EQ(0, std::system(("rm -rf '" + folder + "'").c_str())); };

    for (bool kill : {false, true}) {
        bool completed = false;
        // One more step is let through on each round. The loop ends with the first save that
        // finishes before its failing step comes up, so each step of the save has been hit once.
        for (long failAt = 0; !completed; ++failAt) {
            clear();
            g_steps = StepDisk{failAt, 0, kill};
            PortSetDiskHook(StepChange);
            const std::string result = Narrow(PgnGameFiles::SaveGame(game));
            // The hook comes off before listing and reading, so only the save itself is counted
            // and disturbed.
            PortSetDiskHook(nullptr);
            completed = failAt >= g_steps.step;
            Names listed;
            PgnGameFiles::ListReplays(&listed);
            for (const std::string& name : listed.names)
                ASSERT_EQ(ReadText(folder + "/" + name), whole) << "stopped at " << failAt << " " << name << " kill " << kill;
            // After a simulated death nothing can tidy up, so a leftover temporary file is allowed
            // as long as no listed replay is cut short.
            if (kill) continue;
            if (result == "couldn't save file" || result == "not enough memory to save file") {
                EXPECT_TRUE(listed.names.empty()) << failAt;
                // A reported failure must also remove the temporary file that the save writes
                // first.
                EXPECT_NE(0, access((folder + "/.replay.new").c_str(), F_OK)) << "left behind at " << failAt;
            } else {
                ASSERT_EQ(listed.names, std::vector<std::string>{result}) << failAt;
            }
            // Stops a loop that would otherwise run on if the save kept taking more steps.
            ASSERT_LT(failAt, 100000);
        }
    }
}

TEST_F(PgnFilesTest, LoadingReadsABoundedStartOfTheFile) {
    std::string folder = root_ + "/historic games";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
    std::string game = "[Event \"x\"]\n1. d4 d5 2. c4 1-0\n\n";
    // A large collection whose first game is near the start: fine.
    std::string big = game;
    while (big.size() < 3 * kPgnMaxGameBytes) big += "[Event \"more\"]\n1. e4 e5 *\n\n";
    WriteText(folder + "/big.pgn", big);
    // A first game that does not end within the limit: refused.
    WriteText(folder + "/huge.pgn", "1. e4 {" + std::string(2 * kPgnMaxGameBytes, 'x') + "} e5 *");
    WriteText(folder + "/empty.pgn", "");

    BoardModel model;
    PgnTags tags;
    EXPECT_EQ(1, PgnGameFiles::LoadHistoricGame(model, &tags, String("big.pgn")));
    // Moves are counted singly, so d4, d5 and c4 make three.
    EXPECT_EQ(3, model.MoveNumber());
    EXPECT_EQ(0, PgnGameFiles::LoadHistoricGame(model, &tags, String("huge.pgn")));
    EXPECT_EQ(0, PgnGameFiles::LoadHistoricGame(model, &tags, String("empty.pgn")));
    EXPECT_EQ(0, PgnGameFiles::LoadHistoricGame(model, &tags, String("missing.pgn")));
    EXPECT_EQ(0, PgnGameFiles::LoadHistoricGame(model, &tags, String("..\\big.pgn")));
    EXPECT_EQ(0, PgnGameFiles::LoadReplay(model, &tags, String("")));
}

TEST_F(PgnFilesTest, TheShippedCollectionsLoad) {
    // The games are copied beside the temporary program, where GetHistoricGamesFolder looks for
    // them.
    std::string cmd = "cp -r '" + TestAssetsFolder() + "/historic games' '" + root_ + "/'";
    ASSERT_EQ(0, std::system(cmd.c_str()));
    Names names;
    PgnGameFiles::ListHistoricGames(&names);
    // The count is fixed here and again in the PGN reader tests; adding or removing a game means
    // changing both.
    ASSERT_EQ(31u, names.names.size());
    for (const std::string& name : names.names) {
        BoardModel model;
        PgnTags tags;
        EXPECT_EQ(1, PgnGameFiles::LoadHistoricGame(model, &tags, String(name.c_str()))) << name;
        EXPECT_GT(model.MoveNumber(), 0) << name;
    }
}

}  // namespace
