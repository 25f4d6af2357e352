/*
 * Turns three text files into pack texts and one binary table. ForEachLine hands each content line
 * to a lambda, SplitBars and ToInt take it apart, and SetText or a Personality row receives the
 * result. Ratings gathered from opponents.txt wait until the table is written at the end, so that
 * file has to be read before the final loop. AddOpponents indexes c.texts and c.blobs without
 * growing them, so both must be sized beforehand. A throw midway leaves the texts set so far in
 * place.
 */
#include "tools/packer/opponents.h"

#include <cstdint>
#include <sstream>
#include <vector>

#include "tools/packer/pack_error.h"
#include "tools/packer/text_file.h"

namespace packer {
namespace {

// Text numbers of the opponent and club texts.
constexpr int kTextBiography = 467;
constexpr int kTextWinRemark = 513;
// Names fill 573 to 617 and game-over texts 618 to 662, one per opponent, with the loss remarks
// directly after. The ranges touch, so raising the number of opponents or remarks means moving
// them.
constexpr int kTextName = 573;
constexpr int kTextGameOver = 618;
constexpr int kTextLossRemark = 663;
constexpr int kRemarks = 60;
// Indexed by club number. The text numbers do not rise with it (club 1 has 272, club 2 has 266),
// hence a table instead of a base plus offset.
constexpr int kClubShortName[3] = {263, 272, 266};
constexpr int kClubLongName[3] = {264, 273, 267};

// Score thresholds of the three personality blocks (centipawns from the
// opponent's side): "ahead" from +100, "behind" from -100, blended between.
// The lower threshold is also the weight of the move ramp.
constexpr int kUpperScore = 100;
constexpr int kLowerScore = -100;
// A level of this many moves per period carries the depth limit to the engine.
constexpr int kMovesPerPeriod = 40;
// Without a clock the engine's level gives each move its period / 60.
constexpr int kPeriodPerMoveSecond = 60;

// Piece values and king-safety weight of one block.
struct Style {
    int knight = 0, bishop = 0, rook = 0, queen = 0, king = 0;
};

// One parsed line of personalities.txt. An index of -1 marks a record not given yet. The contempt
// is the draw margin of the level style and goes into all three blocks, while ahead and behind
// bring only their own piece values and king weight.
struct Personality {
    int index = -1, depth = 0, nodes = 0, randomness = 0, amplitude = 0;
    int bookKind = 0, bookDepth = 0, delay = 0, seconds = 0, ponder = 0, analysis = 0, ramp = 0;
    int contempt = 0;
    Style level, ahead, behind;
};

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Empty fields in the middle are kept as empty strings, but nothing follows a final bar: "a | b |"
// gives two fields, not three. The callers' field counts therefore also catch a missing last
// field.
std::vector<std::string> SplitBars(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '|'))
        fields.push_back(Trim(field));
    return fields;
}

// The whole string must be used up: "12x" stops after 2 of 3 characters and is refused. An empty
// or overflowing number makes stoi throw, which ends in the same PackError.
int ToInt(const std::string& s, const std::string& where) {
    size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(s, &used);
    } catch (...) {
        used = 0;
    }
    if (used == 0 || used != s.size())
        throw PackError(where + ": \"" + s + "\" is not a number");
    return v;
}

// Refusing a number that already has text also guards against repeated indexes, and AddOpponents
// relies on this when it checks completeness by counting lines.
void SetText(PackContent& c, int number, const std::string& text, const std::string& where) {
    if (text.empty())
        throw PackError(where + ": empty text");
    CheckLatin1(text, where);
    if (!c.texts[number].empty())
        throw PackError(where + ": text " + std::to_string(number) + " is defined twice");
    c.texts[number] = text;
}

// Calls fn(line, where) for every line that is not blank or a comment.
template <typename Fn>
void ForEachLine(const std::string& path, Fn fn) {
    std::istringstream in(ReadWholeFile(path));
    std::string line;
    // Skipped lines still advance n, so messages give the real line number. Only a '#' at the
    // start makes a comment; later in a line it is part of the text.
    for (int n = 1; std::getline(in, line); ++n) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        fn(t, path + ":" + std::to_string(n));
    }
}

// Negative values come out in two's complement: -100 is written as FF 9C.
void PutBE16(std::vector<uint8_t>& b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}

void PutBE32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(u >> (24 - 8 * i));
}

// Fills one of the three 32-byte blocks of a record, starting at offset at. Offsets not written
// here, such as 14 and 28, keep the zeros the blob was created with.
void PutBlock(std::vector<uint8_t>& b, size_t at, const Personality& p, const Style& style, int randomness,
              bool middle) {
    PutBE16(b, at + 0, style.knight);
    PutBE16(b, at + 2, style.bishop);
    PutBE16(b, at + 4, style.rook);
    PutBE16(b, at + 6, style.queen);
    PutBE16(b, at + 8, style.king);
    // The "behind" block passes one and a half times the randomness, so 30000 arrives as 45000 and
    // is held at the signed 16-bit maximum.
    PutBE16(b, at + 10, randomness > 32767 ? 32767 : randomness);
    PutBE16(b, at + 12, p.contempt);
    // A period level, so that the depth limit reaches the engine; a record
    // without a depth plays a fixed time per move.
    PutBE16(b, at + 16, p.depth > 0 ? kMovesPerPeriod : 0);
    // With a depth, 5 seconds per move becomes a period of 300; without one, the plain 5 is
    // written beside a move count of 0.
    PutBE16(b, at + 18, p.depth > 0 ? p.seconds * kPeriodPerMoveSecond : p.seconds);
    PutBE16(b, at + 20, 0);    // increment cap
    PutBE16(b, at + 22, p.depth);
    // Only the level block can carry the ponder flag; the other two get 0 whatever the personality
    // says.
    b[at + 24] = middle && p.ponder ? 1 : 0;
    PutBE16(b, at + 26, p.nodes);
    PutBE16(b, at + 30, p.amplitude);
}

// "N B R Q king" (and the draw margin when withDraw), each in its range.
Style ReadStyle(const std::string& field, const std::string& where, bool withDraw, int* draw) {
    std::istringstream in(field);
    std::vector<std::string> f;
    for (std::string w; in >> w;)
        f.push_back(w);
    if (f.size() != (withDraw ? 6u : 5u))
        throw PackError(where + ": a style block is knight bishop rook queen king" +
                        (withDraw ? " draw" : ""));
    Style s;
    s.knight = ToInt(f[0], where);
    s.bishop = ToInt(f[1], where);
    s.rook = ToInt(f[2], where);
    s.queen = ToInt(f[3], where);
    s.king = ToInt(f[4], where);
    // These limits also keep every style value well inside the 16 bits PutBlock writes.
    if (s.knight < 250 || s.knight > 350 || s.bishop < 250 || s.bishop > 350 || s.rook < 400 ||
        s.rook > 550 || s.queen < 800 || s.queen > 1000 || s.king < 0 || s.king > 8)
        throw PackError(where + ": piece values or king weight outside the sound ranges");
    if (withDraw) {
        *draw = ToInt(f[5], where);
        if (*draw < 0 || *draw > 200)
            throw PackError(where + ": the draw margin lies in 0 to 200");
    }
    return s;
}

}  // namespace

void AddOpponents(PackContent& c, const std::string& folder) {
    std::vector<int> ratings(kOpponentRecords, 0);
    int clubs = 0, people = 0;
    ForEachLine(folder + "/opponents.txt", [&](const std::string& line, const std::string& where) {
        std::vector<std::string> f = SplitBars(line);
        if (line.compare(0, 5, "club ") == 0) {
            if (f.size() != 3)
                throw PackError(where + ": a club needs a number, a short and a long name");
            int k = ToInt(Trim(f[0].substr(5)), where);
            if (k < 0 || k > 2)
                throw PackError(where + ": clubs are numbered 0 to 2");
            SetText(c, kClubShortName[k], f[1], where);
            SetText(c, kClubLongName[k], f[2], where);
            ++clubs;
            return;
        }
        if (f.size() != 5)
            throw PackError(where + ": an opponent needs index | name | rating | biography | game-over text");
        int i = ToInt(f[0], where);
        if (i < 0 || i >= 45)
            throw PackError(where + ": club opponents are numbered 0 to 44");
        ratings[i] = ToInt(f[2], where);
        SetText(c, kTextName + i, f[1], where);
        SetText(c, kTextBiography + i, f[3], where);
        SetText(c, kTextGameOver + i, f[4], where);
        ++people;
    });
    // Counting is enough to prove that none is missing: indexes are range-checked and a repeated
    // one fails in SetText, so 45 accepted lines must be 0 to 44.
    if (clubs != 3 || people != 45)
        throw PackError(folder + "/opponents.txt: needs 3 clubs and 45 opponents");

    int remarks = 0;
    ForEachLine(folder + "/remarks.txt", [&](const std::string& line, const std::string& where) {
        std::vector<std::string> f = SplitBars(line);
        std::istringstream head(f.empty() ? "" : f[0]);
        std::string kind, number;
        head >> kind >> number;
        if (f.size() != 2 || (kind != "win" && kind != "loss"))
            throw PackError(where + ": a remark is \"win N | text\" or \"loss N | text\"");
        int r = ToInt(number, where);
        if (r < 0 || r >= kRemarks)
            throw PackError(where + ": remarks are numbered 0 to 59");
        SetText(c, (kind == "win" ? kTextWinRemark : kTextLossRemark) + r, f[1], where);
        ++remarks;
    });
    if (remarks != 2 * kRemarks)
        throw PackError(folder + "/remarks.txt: needs 60 win and 60 loss remarks");

    std::vector<Personality> table(kOpponentRecords);
    ForEachLine(folder + "/personalities.txt", [&](const std::string& line, const std::string& where) {
        std::vector<std::string> parts = SplitBars(line);
        if (parts.size() != 6 || parts[5].empty())
            throw PackError(where + ": a personality is index | level | level style | ahead | behind | style text");
        std::istringstream in(parts[1]);
        std::vector<std::string> f;
        for (std::string w; in >> w;)
            f.push_back(w);
        if (f.size() != 11)
            throw PackError(where + ": the level has 11 columns");
        Personality p;
        p.index = ToInt(parts[0], where);
        // The range test comes first because the last test uses the index to look into the table.
        if (p.index < 0 || p.index >= kOpponentRecords || table[p.index].index >= 0)
            throw PackError(where + ": index out of range or given twice");
        p.depth = ToInt(f[0], where);
        p.nodes = ToInt(f[1], where);
        p.randomness = ToInt(f[2], where);
        p.amplitude = ToInt(f[3], where);
        if (f[4] == "t")
            p.bookKind = 1;
        else if (f[4] == "b")
            p.bookKind = 2;
        else if (f[4] != "-")
            throw PackError(where + ": the book is -, b or t");
        p.bookDepth = ToInt(f[5], where);
        p.delay = ToInt(f[6], where);
        p.seconds = ToInt(f[7], where);
        p.ponder = ToInt(f[8], where);
        p.analysis = ToInt(f[9], where);
        p.ramp = ToInt(f[10], where);
        // Ponder and analysis are left out since they are only tested for zero. The upper bound
        // also keeps the later products, seconds * 60 and randomness * 3, from overflowing an int.
        for (int v : {p.depth, p.nodes, p.randomness, p.amplitude, p.bookDepth, p.delay, p.seconds, p.ramp})
            if (v < 0 || v > 32767)
                throw PackError(where + ": values lie in 0 to 32767");
        // The period must fit a signed 16-bit field, so 546 seconds (32760) is the most allowed,
        // even for a record without a depth.
        if (p.depth > 85 || p.seconds * kPeriodPerMoveSecond > 32767)
            throw PackError(where + ": depth above 85 plies or seconds too long");
        p.level = ReadStyle(parts[2], where, true, &p.contempt);
        p.ahead = ReadStyle(parts[3], where, false, nullptr);
        p.behind = ReadStyle(parts[4], where, false, nullptr);
        table[p.index] = p;
    });

    std::vector<uint8_t> blob(kOpponentRecords * kOpponentRecordSize, 0);
    for (int i = 0; i < kOpponentRecords; ++i) {
        const Personality& p = table[i];
        if (p.index < 0)
            throw PackError(folder + "/personalities.txt: record " + std::to_string(i) + " is missing");
        // Records lie back to back, so record 2 starts at byte 240. Within a record the rating is
        // at 4, the blocks at 8, 40 and 72, and the shared fields from 104 on.
        size_t at = static_cast<size_t>(i) * kOpponentRecordSize;
        // The engine's own records take the strongest opponent's rating.
        PutBE32(blob, at + 4, i < 45 ? ratings[i] : (i == 47 ? 0 : ratings[44]));
        // Careful when ahead, looking for chances when behind.
        PutBlock(blob, at + 8, p, p.ahead, p.randomness / 2, false);
        PutBlock(blob, at + 40, p, p.level, p.randomness, true);
        PutBlock(blob, at + 72, p, p.behind, p.randomness * 3 / 2, false);
        PutBE16(blob, at + 104, kUpperScore);
        PutBE16(blob, at + 106, 0);
        PutBE16(blob, at + 108, kLowerScore);
        PutBE16(blob, at + 110, p.ramp);
        PutBE16(blob, at + 112, p.bookKind);
        PutBE16(blob, at + 114, p.bookDepth);
        PutBE16(blob, at + 116, p.delay);
        PutBE16(blob, at + 118, p.analysis ? 1 : 0);
    }
    c.blobs[kBlobOpponents] = blob;
}

}  // namespace packer
