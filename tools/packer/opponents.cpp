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
constexpr int kTextName = 573;
constexpr int kTextGameOver = 618;
constexpr int kTextLossRemark = 663;
constexpr int kRemarks = 60;
constexpr int kClubShortName[3] = {263, 272, 266};
constexpr int kClubLongName[3] = {264, 273, 267};

// Score thresholds of the three personality blocks; all three are the same
// here, so the choice between them never changes how an opponent plays.
constexpr int kUpperScore = 200;
constexpr int kLowerScore = -200;

struct Personality {
    int index = -1, depth = 0, nodes = 0, randomness = 0, amplitude = 0;
    int bookKind = 0, bookDepth = 0, delay = 0, kingSafety = 0, contempt = 0;
    int seconds = 0, ponder = 0, analysis = 0;
};

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> SplitBars(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '|'))
        fields.push_back(Trim(field));
    return fields;
}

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
    for (int n = 1; std::getline(in, line); ++n) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        fn(t, path + ":" + std::to_string(n));
    }
}

void PutBE16(std::vector<uint8_t>& b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}

void PutBE32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(u >> (24 - 8 * i));
}

void PutBlock(std::vector<uint8_t>& b, size_t at, const Personality& p, bool middle) {
    PutBE16(b, at + 0, 300);   // knight
    PutBE16(b, at + 2, 300);   // bishop
    PutBE16(b, at + 4, 500);   // rook
    PutBE16(b, at + 6, 970);   // queen
    PutBE16(b, at + 8, p.kingSafety);
    PutBE16(b, at + 10, p.randomness);
    PutBE16(b, at + 12, p.contempt);
    PutBE16(b, at + 16, 0);    // moves per period: a fixed time per move
    PutBE16(b, at + 18, p.seconds);
    PutBE16(b, at + 20, 0);    // increment cap
    PutBE16(b, at + 22, p.depth);
    b[at + 24] = middle && p.ponder ? 1 : 0;
    PutBE16(b, at + 26, p.nodes);
    PutBE16(b, at + 30, p.amplitude);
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
        std::istringstream in(line);
        std::vector<std::string> f;
        for (std::string w; in >> w;)
            f.push_back(w);
        if (f.size() != 13)
            throw PackError(where + ": a personality has 13 columns");
        Personality p;
        p.index = ToInt(f[0], where);
        if (p.index < 0 || p.index >= kOpponentRecords || table[p.index].index >= 0)
            throw PackError(where + ": index out of range or given twice");
        p.depth = ToInt(f[1], where);
        p.nodes = ToInt(f[2], where);
        p.randomness = ToInt(f[3], where);
        p.amplitude = ToInt(f[4], where);
        if (f[5] == "t")
            p.bookKind = 1;
        else if (f[5] == "b")
            p.bookKind = 2;
        else if (f[5] != "-")
            throw PackError(where + ": the book is -, b or t");
        p.bookDepth = ToInt(f[6], where);
        p.delay = ToInt(f[7], where);
        p.kingSafety = ToInt(f[8], where);
        p.contempt = ToInt(f[9], where);
        p.seconds = ToInt(f[10], where);
        p.ponder = ToInt(f[11], where);
        p.analysis = ToInt(f[12], where);
        for (int v : {p.depth, p.nodes, p.randomness, p.amplitude, p.bookDepth, p.delay, p.kingSafety,
                      p.contempt, p.seconds})
            if (v < 0 || v > 32767)
                throw PackError(where + ": values lie in 0 to 32767");
        table[p.index] = p;
    });

    std::vector<uint8_t> blob(kOpponentRecords * kOpponentRecordSize, 0);
    for (int i = 0; i < kOpponentRecords; ++i) {
        const Personality& p = table[i];
        if (p.index < 0)
            throw PackError(folder + "/personalities.txt: record " + std::to_string(i) + " is missing");
        size_t at = static_cast<size_t>(i) * kOpponentRecordSize;
        // The engine's own records take the strongest opponent's rating.
        PutBE32(blob, at + 4, i < 45 ? ratings[i] : (i == 47 ? 0 : ratings[44]));
        PutBlock(blob, at + 8, p, false);
        PutBlock(blob, at + 40, p, true);
        PutBlock(blob, at + 72, p, false);
        PutBE16(blob, at + 104, kUpperScore);
        PutBE16(blob, at + 106, 0);
        PutBE16(blob, at + 108, kLowerScore);
        PutBE16(blob, at + 110, 0);   // no move-number ramp
        PutBE16(blob, at + 112, p.bookKind);
        PutBE16(blob, at + 114, p.bookDepth);
        PutBE16(blob, at + 116, p.delay);
        PutBE16(blob, at + 118, p.analysis ? 1 : 0);
    }
    c.blobs[kBlobOpponents] = blob;
}

}  // namespace packer
