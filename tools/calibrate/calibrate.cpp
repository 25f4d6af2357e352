// Measures the club opponents' playing strength on a public scale: each
// opponent, configured through the game's own engine controller from its
// record in the built pack, plays a yardstick (Stockfish at a limited Elo, or
// another opponent whose Elo is known) from balanced openings with both
// colours. Our engine's board functions referee the games.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/book_files.h"
#include "engine/engine.h"
#include "engine/host.h"
#include "engine/keys.h"
#include "framework/resources/data_blobs.h"
#include "framework/platform/single_instance.h"
#include "framework/resources/pack.h"
#include "framework/util/random.h"
#include "framework/util/system.h"
#include "game/board_model.h"
#include "game/engine_controller.h"
#include "game/opponent.h"

namespace {

// The defaults and limits quoted here are typed in by hand: they repeat the initial values in
// Options, kOpeningCount, kStockfishMinElo, and the 1400 threshold and three-place step of the
// full command in main. A change to any of those needs the same change in this text.
const char kUsage[] =
    "usage: calibrate [options] COMMAND\n"
    "\n"
    "Plays club opponents, configured exactly as the game configures them (the\n"
    "record read from the pack, its node budget, depth, randomness, book and\n"
    "personality blocks, through the game's engine controller, no clock), against\n"
    "a yardstick and prints the measured Elo with a 95% interval. Each opening\n"
    "of the built-in set is played twice, once with each colour.\n"
    "\n"
    "commands:\n"
    "  sf OPPONENT ELO          against Stockfish with UCI_LimitStrength at UCI_Elo ELO\n"
    "  match OPPONENT OTHER E H against opponent OTHER, whose measured Elo is E with a\n"
    "                           95% half-interval H (chaining below Stockfish's floor)\n"
    "  full                     every opponent: those shown at 1400 or more against\n"
    "                           Stockfish at their shown rating (at least 1350), then\n"
    "                           the others chained downwards, each against its measured\n"
    "                           neighbour three places above; prints calibration lines\n"
    "\n"
    "options:\n"
    "  --pack FILE       the built pack (default build/release/boardwise.RB)\n"
    "  --stockfish PATH  the yardstick engine (default /usr/games/stockfish;\n"
    "                    Debian: apt-get install stockfish)\n"
    "  --movetime MS     Stockfish's fixed time per move (default 100)\n"
    "  --openings N      openings to use, each played with both colours (default 24,\n"
    "                    the whole set: 48 games)\n"
    "  --rounds N        play the openings N times, each game with a seed of its own\n"
    "                    (default 1); the weak opponents' randomness makes the\n"
    "                    rounds differ, so their matches get tighter intervals\n"
    "  --jobs N          games played at once, one process each (default 4)\n"
    "  --seed N          first seed of the game's random generator (default 1)\n"
    "\n"
    "Build it in a release build (cmake -DCMAKE_BUILD_TYPE=Release). The opponents'\n"
    "node budgets make their play the same on any machine; Stockfish's 100 ms a\n"
    "move is the part that depends on the machine. Times measured on an x86-64\n"
    "server core, 48 games a match: the strongest opponent (1,000,000 steps a\n"
    "move) about 5 minutes with --jobs 3, the Oakbridge and the lower Tollvine\n"
    "opponents 1.5-3 minutes, a Riverside chain match of 960 games 10-30\n"
    "seconds with --jobs 1. A full run takes about an hour with --jobs 5 and\n"
    "gives intervals near +-100 for the Stockfish matches; add --rounds 2 (about\n"
    "two hours) for tighter ones.\n";

// Counted from model.VisibleLength() once the opening has been played, so the opening moves use up
// part of the allowance.
constexpr int kMaxPlies = 300;   // a game still going after this is a draw
constexpr int kStockfishMinElo = 1350;   // Debian's Stockfish 15.1
constexpr int kStockfishMaxElo = 2850;

// Balanced openings, UCI moves from the start position.
const char* const kOpenings[] = {
    "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6",         // Ruy Lopez
    "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5",         // Italian
    "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6", // Sicilian
    "e2e4 c7c5 b1c3 b8c6 g2g3 g7g6",         // closed Sicilian
    "e2e4 e7e6 d2d4 d7d5 b1c3 g8f6",         // French
    "e2e4 c7c6 d2d4 d7d5 e4e5 c8f5",         // Caro-Kann
    "e2e4 d7d6 d2d4 g8f6 b1c3 g7g6",         // Pirc
    "e2e4 g8f6 e4e5 f6d5 d2d4 d7d6",         // Alekhine
    "e2e4 e7e5 g1f3 g8f6 f3e5 d7d6",         // Petroff
    "e2e4 e7e5 b1c3 g8f6 g2g3 d7d5",         // Vienna
    "d2d4 d7d5 c2c4 e7e6 b1c3 g8f6",         // Queen's Gambit Declined
    "d2d4 d7d5 c2c4 c7c6 g1f3 g8f6",         // Slav
    "d2d4 g8f6 c2c4 e7e6 b1c3 f8b4",         // Nimzo-Indian
    "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7 e2e4 d7d6", // King's Indian
    "d2d4 g8f6 c2c4 e7e6 g1f3 b7b6",         // Queen's Indian
    "d2d4 g8f6 c2c4 c7c5 d4d5 e7e6",         // Benoni
    "d2d4 f7f5 g2g3 g8f6 f1g2 e7e6",         // Dutch
    "d2d4 d7d5 g1f3 g8f6 c1f4 e7e6",         // London
    "c2c4 e7e5 b1c3 g8f6 g2g3 d7d5",         // English
    "c2c4 c7c5 g1f3 g8f6 b1c3 b8c6",         // symmetrical English
    "g1f3 d7d5 g2g3 g8f6 f1g2 c7c6",         // Reti
    "e2e4 d7d5 e4d5 d8d5 b1c3 d5a5",         // Scandinavian
    "d2d4 d7d5 c2c4 d5c4 g1f3 g8f6",         // Queen's Gambit Accepted
    "e2e4 e7e5 g1f3 b8c6 d2d4 e5d4 f3d4 g8f6", // Scotch
};
// Follows the table, so an added opening is picked up by the default of Options::openings and by
// the clamp in main. With the 24 lines above, one round is 48 games.
constexpr int kOpeningCount = sizeof kOpenings / sizeof kOpenings[0];

// main brings openings, rounds, jobs and movetime into range after parsing, and PlayMatch relies
// on that: it takes a remainder by openings and starts no game unless jobs is at least 1.
struct Options {
    std::string pack = "build/release/boardwise.RB";
    std::string stockfish = "/usr/games/stockfish";
    int movetime = 100;
    int openings = kOpeningCount;
    int rounds = 1;
    int jobs = 4;
    int seed = 1;
};

// What the parent reads from the pack before any game starts.
struct PackData {
    std::vector<uint8_t> opponents, bookT, bookB;
};
// Filled once by ReadPack in the parent; each forked game then reads its inherited copy.
// HostSetMemoryBooks is handed pointers into these vectors, so they must not be resized while a
// game is being played.
PackData g_pack;

// ---- Moves as UCI text ----

std::string SquareName(uint32_t s) {
    // The low three bits of a square are the file and the next three the rank, both from 0. Square
    // 28 is 3 * 8 + 4, file 4 and rank 3, which gives "e4".
    std::string n;
    n += static_cast<char>('a' + (s & 7));
    n += static_cast<char>('1' + ((s >> 3) & 7));
    return n;
}

// A move holds its target square in bits 0-5, its origin in bits 6-11 and the promotion piece from
// bit 12. For e2e4 that is 12 * 64 + 28 = 796. Promotion values outside 1 to 4 add no letter.
std::string UciMove(uint32_t m) {
    std::string t = SquareName((m >> 6) & 63) + SquareName(m & 63);
    // The leading space shifts the letters so that promotion code 1 lands on n and 4 on q.
    const char promo[] = " nbrq";
    uint32_t p = (m >> 12) & 15;
    if (p >= 1 && p <= 4) t += promo[p];
    return t;
}

// The legal move for the UCI text, or 0.
uint32_t ParseUci(BoardModel& model, const std::string& t) {
    if (t.size() < 4) return 0;
    // Turns the two characters at i into a square number, or -1 if they lie off the board: "e2"
    // gives file 4, rank 1, so 12. This also turns away replies that are not moves, such as
    // "(none)", whose first character is no file letter.
    auto sq = [&](size_t i) -> int {
        int f = t[i] - 'a', r = t[i + 1] - '1';
        return f >= 0 && f < 8 && r >= 0 && r < 8 ? r * 8 + f : -1;
    };
    int from = sq(0), to = sq(2);
    if (from < 0 || to < 0) return 0;
    uint32_t promo = 0;
    if (t.size() >= 5) {
        const char* p = std::strchr("nbrq", t[4]);
        if (p && *p) promo = static_cast<uint32_t>(p - "nbrq") + 1;
    }
    // Stays 0 unless CreateMove fills it in, and callers take 0 as a refused move.
    uint32_t move = 0;
    model.CreateMove(static_cast<uint32_t>(from), static_cast<uint32_t>(to), promo, &move);
    return move;
}

// ---- Stockfish over UCI ----

class UciEngine {
public:
    // Connects two pipes to the new process: `in` becomes its standard input and `out` its
    // standard output. True means only that the process was forked and the streams opened. If the
    // program cannot be executed, the child exits with 127 and the caller finds out when its first
    // WaitFor meets end of input.
    bool Start(const std::string& path) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return false;
        pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
            // _exit rather than exit, so that the forked copy does not flush stdio buffers or run
            // exit handlers inherited from its parent.
            _exit(127);
        }
        // The parent must drop its copies of the child's ends. While it still held out[1] open, a
        // dead engine would never produce end of input, and WaitFor would block instead of
        // returning false.
        close(in[0]);
        close(out[1]);
        to = fdopen(in[1], "w");
        from = fdopen(out[0], "r");
        return to && from;
    }
    // Runs on every way out of PlayGame, early failures included, and reaps the engine process. An
    // engine that was never started has null streams and a pid of -1, so nothing happens; the pid
    // test also keeps waitpid from being called with -1, which would mean any child.
    ~UciEngine() {
        if (to) {
            Send("quit");
            fclose(to);
        }
        if (from) fclose(from);
        if (pid > 0) waitpid(pid, nullptr, 0);
    }
    void Send(const std::string& line) {
        fprintf(to, "%s\n", line.c_str());
        // A stream on a pipe is fully buffered. Without the flush the command would stay in this
        // process while WaitFor waits for an answer to it.
        fflush(to);
    }
    // Reads lines until one starts with `prefix`; false at end of input.
    bool WaitFor(const std::string& prefix, std::string* line) {
        char buf[4096];
        while (fgets(buf, sizeof buf, from)) {
            std::string l(buf);
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
            // compare() limits the length to what the line has, so a line shorter than the prefix
            // just fails to match. Lines that do not match, such as the engine's "info" output
            // during a search, are dropped.
            if (l.compare(0, prefix.size(), prefix) == 0) {
                if (line) *line = l;
                return true;
            }
        }
        return false;
    }

private:
    pid_t pid = -1;
    FILE* to = nullptr;
    FILE* from = nullptr;
};

// ---- One game ----

// A side of a game: a club opponent (through the engine controller) or
// Stockfish.
struct Side {
    int opponent = -1;     // club opponent index, or -1 for Stockfish
    LoadedOpponent record;
    // Score and book flag are kept for each side because one EngineController thinks for both when
    // two club opponents meet. PlayGame puts them into the controller before a move and takes them
    // back afterwards.
    int32_t score = 0;     // the controller's last score while this side played
    uint8_t bookUsable = 1;
};

// Returns -2, a value outside the three real results, so that PlayGame can report and leave in one
// statement and PlayMatch can count the game as failed, not as a draw.
int Failed(const char* why) {
    fprintf(stderr, "calibrate: game failed: %s\n", why);
    return -2;
}

// Plays one game; 1 white won, 0 draw, -1 black won; -2 on failure.
int PlayGame(const Options& o, int whiteOpponent, int blackOpponent, int elo, int opening, int seed,
             int* plies) {
    // Seeding comes before the opponent records are loaded, so whatever the loading draws from
    // this generator repeats when the same seed is given again.
    SeedRandom(seed);
    HostSetMemoryBooks(g_pack.bookT.data(), static_cast<uint32_t>(g_pack.bookT.size()), g_pack.bookB.data(),
                       static_cast<uint32_t>(g_pack.bookB.size()));
    Side sides[2];
    sides[0].opponent = whiteOpponent;
    sides[1].opponent = blackOpponent;
    UciEngine sf;
    bool needSf = false;
    for (Side& s : sides) {
        if (s.opponent < 0) {
            needSf = true;
            continue;
        }
        // As the start states do: a fresh load, so a fresh variation.
        if (!LoadedOpponent::LoadFromBytes(&s.record, g_pack.opponents.data(),
                                           static_cast<uint32_t>(g_pack.opponents.size()), s.opponent))
            return Failed("the opponent record");
    }
    if (needSf) {
        if (!sf.Start(o.stockfish)) return Failed("stockfish did not start");
        // UCI expects this order: options are sent only after "uciok", and "isready" is answered
        // with "readyok" once the engine has dealt with them. UCI_Elo has an effect only while
        // UCI_LimitStrength is true.
        sf.Send("uci");
        if (!sf.WaitFor("uciok", nullptr)) return Failed("stockfish did not answer uci");
        sf.Send("setoption name Threads value 1");
        sf.Send("setoption name Hash value 16");
        sf.Send("setoption name UCI_LimitStrength value true");
        sf.Send("setoption name UCI_Elo value " + std::to_string(elo));
        sf.Send("ucinewgame");
        sf.Send("isready");
        if (!sf.WaitFor("readyok", nullptr)) return Failed("stockfish not ready");
    }

    // The seed decides how many values the loop below skips: the low 16 bits of its product with
    // an odd constant. Seed 1 skips 31153, seed 2 62306 and seed 3 27923, so games with
    // neighbouring seeds start far apart in the sequence.
    EngineController controller;
    // The engine's generator is never reseeded in the game, so a game later
    // in a session meets it further on; each game here starts it at a point of
    // its own (after the position keys, which the books depend on).
    for (uint32_t k = (static_cast<uint32_t>(seed) * 2654435761u) % 65536u; k > 0; --k) Random32();
    BoardModel model;
    std::string moves;
    std::istringstream line(kOpenings[opening % kOpeningCount]);
    for (std::string t; line >> t;) {
        uint32_t m = ParseUci(model, t);
        if (!m) return Failed("an opening move");
        model.MakeMove(m);
        // The game is kept twice, as text for Stockfish and in the model for the controller and
        // the referee. Every move has to go into both, here and at the end of the main loop, or
        // the two sides would play from different positions.
        moves += (moves.empty() ? "" : " ") + t;
    }
    const uint32_t start = GetTimeMs();
    for (*plies = model.VisibleLength(); *plies < kMaxPlies; ++*plies) {
        // Asked before each move, so a finished game is never passed to either engine. The break
        // for code 0 leaves only the switch and play goes on.
        switch (model.GameOverCode()) {
            case 0: break;
            case 1: return 1;    // black is mated
            case 2: return -1;   // white is mated
            default: return 0;   // stalemate, repetition, fifty moves, bare kings
        }
        int side = model.IsBlackToMove() ? 1 : 0;
        Side& s = sides[side];
        uint32_t move = 0;
        if (s.opponent < 0) {
            // The whole game is sent again for every move, since the UCI position command
            // describes a position from its start. The opening has already put moves into the
            // text, so the word "moves" is never left without any.
            sf.Send("position startpos moves " + moves);
            sf.Send("go movetime " + std::to_string(o.movetime));
            std::string reply;
            if (!sf.WaitFor("bestmove", &reply)) return Failed("stockfish sent no move");
            // A typical reply is "bestmove e2e4 ponder e7e5"; the second word is the move and the
            // rest is ignored.
            std::istringstream r(reply);
            std::string word, text;
            r >> word >> text;
            move = ParseUci(model, text);
        } else {
            // The computer player's road (no clock): opponent, position,
            // clock, level and personality, then slices until a move is ready.
            controller.SetOpponent(s.record);
            controller.SetPosition(&model);
            // The controller may last have thought for the other side, so this side's own book
            // flag and score go back in before it is configured for the move.
            controller.bBookUsable = s.bookUsable;
            controller.iScore = s.score;
            controller.SetClock(0, 0, 0);
            controller.ConfigureForMove(side == 0 ? 1 : 0);
            for (;;) {
                // The engine's time is set afresh before each slice, counted from the start of the
                // game. Think returns true once the move is ready, which ends the loop.
                g_iEngineTimeMs = static_cast<int32_t>(GetTimeMs() - start);
                if (controller.Think(false)) break;
            }
            move = *controller.BestMove();
            s.bookUsable = controller.bBookUsable;
            s.score = controller.iScore;
            // A move the referee rejects becomes 0 and ends the game as a failure, so it never
            // reaches the model or the text sent to Stockfish.
            if (!model.IsValidMove(move)) move = 0;
        }
        if (!move) return Failed("no legal move came back");
        moves += " " + UciMove(move);
        model.MakeMove(move);
    }
    return 0;
}

// ---- Matches ----

struct Tally {
    // Failures stay out of Games(), so a game that broke down changes neither the score fraction
    // nor the sample size behind the interval.
    int wins = 0, draws = 0, losses = 0, failures = 0;
    int seconds = 0;   // wall time of the match
    int Games() const { return wins + draws + losses; }
};

// Plays the match in child processes, at most o.jobs at once; counts are
// from `opponent`'s side. elo >= 0: against Stockfish; else against `other`.
Tally PlayMatch(const Options& o, int opponent, int other, int elo) {
    // Each game gets a process of its own because the random generators, the books and
    // g_iEngineTimeMs are global to a process. It also means that a crash costs one game and not
    // the match. The child sends its result and ply count back as a line of text through a pipe.
    Tally t;
    const uint32_t started = GetTimeMs();
    struct Running {
        pid_t pid;
        int fd;
        bool opponentWhite;
    };
    std::vector<Running> running;
    int next = 0, total = 2 * o.openings * o.rounds;
    while (next < total || !running.empty()) {
        while (next < total && static_cast<int>(running.size()) < o.jobs) {
            // Games come in pairs that share an opening: 0 and 1 play opening 0 with colours
            // swapped, 2 and 3 play opening 1. With 24 openings, game 48 begins the second round
            // at opening 0. The seed is o.seed + g, so it differs within a pair too.
            int g = next++;
            int opening = (g / 2) % o.openings;
            bool white = g % 2 == 0;
            int fds[2];
            if (pipe(fds) != 0) {
                // The game number has already been used up, so the game counts as failed and is
                // not tried again; that way the loop always comes to an end.
                ++t.failures;
                continue;
            }
            fflush(stdout);
            pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                // A negative index makes PlayGame use Stockfish for that side, so `other` is
                // ignored whenever elo is 0 or more.
                int yard = elo >= 0 ? -1 : other;
                int plies = 0;
                int r = PlayGame(o, white ? opponent : yard, white ? yard : opponent, elo, opening,
                                 o.seed + g, &plies);
                char out[64];
                int len = snprintf(out, sizeof out, "%d %d\n", r, plies);
                if (write(fds[1], out, static_cast<size_t>(len)) < 0) _exit(1);
                _exit(0);
            }
            // With the parent's write end closed, a child that died without writing leaves an end
            // of input, and the read below returns 0 instead of blocking.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                ++t.failures;
                continue;
            }
            running.push_back({pid, fds[0], white});
        }
        // Wait for any child, then read the one that ended.
        int status = 0;
        // Reading only after the child has ended cannot stall it: the result is one short line,
        // which fits in the pipe's buffer, so its write does not wait for a reader.
        pid_t done = wait(&status);
        for (size_t i = 0; i < running.size(); ++i)
            if (running[i].pid == done) {
                char buf[64] = {0};
                ssize_t n = read(running[i].fd, buf, sizeof buf - 1);
                close(running[i].fd);
                int result = -2, plies = 0;
                if (n <= 0 || sscanf(buf, "%d %d", &result, &plies) != 2) result = -2;
                if (getenv("CALIBRATE_DEBUG")) fprintf(stderr, "child %d status %d read %d \"%s\"\n", (int)done, status, (int)n, buf);
                if (WIFSIGNALED(status))
                    fprintf(stderr, "calibrate: a game ended by signal %d\n", WTERMSIG(status));
                if (result == -2) {
                    ++t.failures;
                } else {
                    // The result is from white's side and is turned round when the opponent had
                    // black: 1, a white win, then becomes -1 and counts as a loss.
                    int own = running[i].opponentWhite ? result : -result;
                    if (own > 0) ++t.wins; else if (own < 0) ++t.losses; else ++t.draws;
                }
                // Erasing shifts the later entries down, so the loop has to stop here. One wait()
                // accounts for one child.
                running.erase(running.begin() + static_cast<long>(i));
                break;
            }
    }
    t.seconds = static_cast<int>((GetTimeMs() - started) / 1000);
    return t;
}

// Elo difference for a score fraction, kept finite.
double EloOf(double p, int n) {
    // A score of 0 or 1 would give an infinite difference, so the fraction is held half a point
    // away from both ends. For 48 games the limit is 0.0104, and 48 wins come out at about +791. A
    // score of 0.75 gives about +191. n must be above 0.
    double lo = 0.5 / n;
    if (p < lo) p = lo;
    if (p > 1 - lo) p = 1 - lo;
    return -400.0 * std::log10(1.0 / p - 1.0);
}

struct Estimate {
    double diff, lo, hi;   // against the yardstick, with the 95% interval
};

Estimate Estimated(const Tally& t) {
    int n = t.Games();
    if (n == 0) return {0, -1000, 1000};
    // With 20 wins, 10 draws and 18 losses, p is 25/48 = 0.521, the variance of one game about
    // 0.197 and the standard error 0.064. The interval from 0.395 to 0.647 then becomes about -74
    // to +105 Elo around a difference of +14.
    double p = (t.wins + 0.5 * t.draws) / n;
    double var = (t.wins * (1 - p) * (1 - p) + t.draws * (0.5 - p) * (0.5 - p) + t.losses * p * p) / n;
    // With 48 wins out of 48 the variance is 0, which would claim certainty. The floor makes the
    // standard error 0.5 / n, half a game's worth, and the result about +791 with a lower end near
    // +672.
    if (var < 0.25 / n) var = 0.25 / n;   // a one-sided score still has its doubt
    double se = std::sqrt(var / n);
    return {EloOf(p, n), EloOf(p - 1.96 * se, n), EloOf(p + 1.96 * se, n)};
}

struct Measured {
    int elo, lo, hi, games;
    std::string yardstick;
};

Measured Report(const Options& o, int opponent, int rating, const Tally& t, double anchor, double anchorHalf,
                const std::string& yardstick) {
    // The two ends are treated separately because the Elo curve is not a straight line and the
    // interval is lopsided. Independent doubts add as squares: 60 Elo from the games and 80 from
    // the anchor make 100. An anchorHalf of 0 leaves the match's own interval as it is.
    Estimate e = Estimated(t);
    // A chained anchor's own doubt widens the interval.
    double down = std::sqrt((e.diff - e.lo) * (e.diff - e.lo) + anchorHalf * anchorHalf);
    double up = std::sqrt((e.hi - e.diff) * (e.hi - e.diff) + anchorHalf * anchorHalf);
    Measured m{static_cast<int>(std::lround(anchor + e.diff)), static_cast<int>(std::lround(anchor + e.diff - down)),
               static_cast<int>(std::lround(anchor + e.diff + up)), t.Games(), yardstick};
    printf("opponent %d shown %d: +%d =%d -%d (%d failed) against %s -> Elo %d [%d, %d] in %d s with %d jobs\n",
           opponent, rating, t.wins, t.draws, t.losses, t.failures, yardstick.c_str(), m.elo, m.lo, m.hi, t.seconds,
           o.jobs);
    fflush(stdout);
    return m;
}

// Gives 0 for a record that cannot be loaded; the full command then treats that opponent as one
// below 1400.
int Rating(int opponent) {
    LoadedOpponent r;
    if (!LoadedOpponent::LoadFromBytes(&r, g_pack.opponents.data(), static_cast<uint32_t>(g_pack.opponents.size()),
                                       opponent))
        return 0;
    return r.record.iRating;
}

std::string StockfishLabel(const Options& o, int elo) {
    return "stockfish UCI_Elo " + std::to_string(elo) + " movetime " + std::to_string(o.movetime) + "ms";
}

bool ReadPack(const std::string& path) {
    std::u16string w;
    for (unsigned char c : path) w += static_cast<char16_t>(c);
    // The empty handler leaves it to main to report an unusable pack, through the false returned
    // here.
    SetPackFailureHandler([](const char16_t*) {});
    if (!OpenResourcePackFrom(w.c_str())) return false;
    auto take = [](int index, std::vector<uint8_t>* out) {
        PackEntry* e = g_pDataBlobs->Get(index);
        const uint8_t* d = e ? e->GetData() : nullptr;
        // The bytes are copied out before the entry is unloaded and the pack closed, so g_pack
        // does not depend on either afterwards.
        if (d) out->assign(d, d + e->GetSize());
        if (e) e->Unload();
        return d != nullptr;
    };
    bool ok = take(kDataBlobOpponents, &g_pack.opponents) && take(kDataBlobBookT, &g_pack.bookT) &&
              take(kDataBlobBookB, &g_pack.bookB);
    CloseResourcePack();
    // The opponents blob must have room for every club opponent's record, or the run is refused
    // before any game starts.
    return ok && g_pack.opponents.size() >= static_cast<size_t>(kClubOpponentCount) * kOpponentRecordBytes;
}

int ToInt(const char* s) { return static_cast<int>(std::strtol(s, nullptr, 10)); }

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last without its value matches none of the tests and lands in args. The
        // command then has one word too many, and the run ends with the usage text.
        bool more = i + 1 < argc;
        if (a == "--pack" && more) o.pack = argv[++i];
        else if (a == "--stockfish" && more) o.stockfish = argv[++i];
        else if (a == "--movetime" && more) o.movetime = ToInt(argv[++i]);
        else if (a == "--openings" && more) o.openings = ToInt(argv[++i]);
        else if (a == "--rounds" && more) o.rounds = ToInt(argv[++i]);
        else if (a == "--jobs" && more) o.jobs = ToInt(argv[++i]);
        else if (a == "--seed" && more) o.seed = ToInt(argv[++i]);
        else if (a == "-h" || a == "--help") {
            fputs(kUsage, stdout);
            return 0;
        } else args.push_back(a);
    }
    if (o.openings < 1 || o.openings > kOpeningCount) o.openings = kOpeningCount;
    if (o.jobs < 1) o.jobs = 1;
    if (o.rounds < 1) o.rounds = 1;
    if (o.movetime < 1) o.movetime = 1;
    // If Stockfish dies, writing to its pipe now fails quietly instead of killing the game's
    // process. The next WaitFor meets end of input, and the game is reported as failed with a
    // reason.
    std::signal(SIGPIPE, SIG_IGN);
    // An instance id of our own (several runs may go at once, beside a game),
    // taken before the games fork so that they share it.
    char guid[40];
    // The process id fills the last twelve hex digits, so runs that are alive together get
    // different ids: pid 4660 ends in 000000001234. The text is 38 characters long and fits the
    // buffer with its terminator.
    snprintf(guid, sizeof guid, "{C411B7A0-5E2D-4F18-9A63-%012X}", static_cast<unsigned>(getpid()));
    setenv("BOARDWISE_GUID", guid, 1);
    if (CheckSingleInstance()) {
        fprintf(stderr, "calibrate: another run holds the instance id\n");
        return 1;
    }
    if (args.empty()) {
        fputs(kUsage, stderr);
        return 2;
    }
    if (!ReadPack(o.pack)) {
        fprintf(stderr, "calibrate: cannot read the opponents and books from %s\n", o.pack.c_str());
        return 1;
    }
    const std::string& cmd = args[0];
    // A number out of range gives -1, which makes the tests on the command fail and leads to the
    // usage text at the end.
    auto index = [](const std::string& s) {
        int i = ToInt(s.c_str());
        return i >= 0 && i < kClubOpponentCount ? i : -1;
    };
    if (cmd == "sf" && args.size() == 3 && index(args[1]) >= 0) {
        // Stockfish ignores a UCI_Elo outside its range and keeps its own.
        int i = index(args[1]), elo = ToInt(args[2].c_str());
        if (elo < kStockfishMinElo || elo > kStockfishMaxElo) {
            fprintf(stderr, "calibrate: Stockfish's UCI_Elo lies in %d to %d\n", kStockfishMinElo, kStockfishMaxElo);
            return 2;
        }
        Tally t = PlayMatch(o, i, -1, elo);
        // Stockfish's set Elo is taken as exact, hence the half-interval of 0.
        Report(o, i, Rating(i), t, elo, 0, StockfishLabel(o, elo));
        return t.failures ? 1 : 0;
    }
    if (cmd == "match" && args.size() == 5 && index(args[1]) >= 0 && index(args[2]) >= 0) {
        int i = index(args[1]), j = index(args[2]);
        Tally t = PlayMatch(o, i, j, -1);
        Report(o, i, Rating(i), t, ToInt(args[3].c_str()), ToInt(args[4].c_str()),
               "opponent " + args[2] + " (Elo " + args[3] + " +-" + args[4] + ")");
        return t.failures ? 1 : 0;
    }
    if (cmd == "full" && args.size() == 1) {
        // Holds the results by opponent index. The second pass looks up its yardsticks here, and
        // the final table comes out in index order.
        std::map<int, Measured> done;
        for (int i = kClubOpponentCount - 1; i >= 0; --i) {
            int rating = Rating(i);
            if (rating < 1400) continue;
            int elo = rating < kStockfishMinElo ? kStockfishMinElo : (rating > kStockfishMaxElo ? kStockfishMaxElo : rating);
            done[i] = Report(o, i, rating, PlayMatch(o, i, -1, elo), elo, 0, StockfishLabel(o, elo));
        }
        // Runs from the highest index down, so that opponents above i have had their turn and can
        // serve as its yardstick.
        for (int i = kClubOpponentCount - 1; i >= 0; --i) {
            if (done.count(i)) continue;
            // Opponent 5 tries 8 first, then 7, then 6, until one has a result. Near the top of
            // the list the search starts at the last opponent. If it comes back to i itself there
            // is nothing to measure against, and the opponent is left out of the table.
            int j = i + 3 < kClubOpponentCount ? i + 3 : kClubOpponentCount - 1;
            while (!done.count(j) && j > i) --j;
            if (j == i) continue;
            const Measured& a = done[j];
            // Half the width of the yardstick's interval stands for its doubt: 1300 to 1420 gives
            // 60. Since that interval already includes its own yardstick's doubt, uncertainty
            // builds up along the chain.
            double half = (a.hi - a.lo) / 2.0;
            // Games between the weak opponents take moments: many rounds
            // keep the chained doubt small.
            Options chain = o;
            // Raised in a copy, so the Stockfish matches keep the rounds that were asked for.
            // Twenty rounds of 24 openings with both colours make 960 games; a higher --rounds is
            // kept.
            if (chain.rounds < 20) chain.rounds = 20;
            done[i] = Report(chain, i, Rating(i), PlayMatch(chain, i, j, -1), a.elo, half,
                             "opponent " + std::to_string(j) + " (Elo " + std::to_string(a.elo) + ")");
        }
        printf("\n# opponent | shown | measured | 95%% interval | games | yardstick\n");
        for (auto& [i, m] : done)
            printf("%d | %d | %d | %d..%d | %d | %s\n", i, Rating(i), m.elo, m.lo, m.hi, m.games, m.yardstick.c_str());
        return 0;
    }
    fputs(kUsage, stderr);
    return 2;
}
