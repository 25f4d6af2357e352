// PGN: reading one game into a board model, writing one game as text.
// PGN text is narrow (Latin-1); moves are standard algebraic notation with
// letter set 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/util/string.h"
#include "game/notation.h"

class BoardModel;
class GameSession;

// Texts of the writer's tags.
enum PgnText : int32_t {
    kTextPgnSiteClub = 457,
    kTextPgnEventChampionship = 458,
    kTextPgnEventExhibition = 459,
    kTextPgnEventPrefix = 460,
    kTextPgnNetwork = 461,
    kTextPgnSiteLocal = 462,
    kTextPgnEventVsComputer = 463,
    kTextPgnEventVsHuman = 464,
    kTextPgnSiteOnline = 465,
    kTextPgnEventOnline = 466,
};

// The most bytes of a PGN text the reader looks at: far more than the
// longest game a board can hold, with room for commentary.
constexpr size_t kPgnMaxGameBytes = 64 * 1024;

// Tags filled by the reader: owned narrow texts, null when absent.
struct PgnTags {
    enum Slot : int32_t {
        kEvent = 0,
        kSite,
        kSpare,  // nothing fills it
        kDate,
        kWhite,
        kBlack,
        kResult,
        kSetup,
        kFen,
        kCount,
    };

    PgnTags();
    ~PgnTags();
    void Free();
    const char* Get(int32_t slot) const { return slot >= 0 && slot < kCount ? apValues[slot] : nullptr; }

    char* apValues[kCount];

private:
    PgnTags(const PgnTags&) = delete;
    PgnTags& operator=(const PgnTags&) = delete;
};

// Token kinds of the movetext scanner.
enum PgnTokenKind : int32_t {
    kPgnTokenOther = 0,
    kPgnTokenTag = 1,
    kPgnTokenMoveNumber = 2,
    kPgnTokenMove = 3,
    kPgnTokenResult = 4,
    kPgnTokenNag = 5,
    kPgnTokenVariation = 6,
    kPgnTokenProgramComment = 7,
    kPgnTokenEnd = 8,
};

struct PgnToken {
    int32_t iKind;
    const char* pStart;
    size_t uLength;
    bool bClosed;  // a tag, variation or comment that reached its closing mark
};

// Scans a narrow text of known length (no terminator needed).
class PgnTokenizer {
public:
    PgnTokenizer(const char* text, size_t length);
    PgnToken Next();

private:
    void SkipToToken();
    bool IsFileLetter(char c) const { return abFile[static_cast<unsigned char>(c)]; }
    bool IsPieceLetter(char c) const { return abPiece[static_cast<unsigned char>(c)]; }
    bool IsTokenEnd(const char* p) const;
    // Past a brace comment starting at p (or to the end).
    const char* SkipBraces(const char* p) const;

    const char* pText;
    const char* pCur;
    const char* pEnd;
    bool abFile[256];
    bool abPiece[256];
};

// The game a writer puts out. The result code is the session's (0-13);
// 0 takes the board's own verdict.
struct PgnGameInfo {
    BoardModel* pModel;
    int32_t iGameMode;
    String sWhiteName;
    String sBlackName;
    int32_t iLadderLevel;
    int32_t iGameNumber;
    int32_t iResult;

    PgnGameInfo() : pModel(nullptr), iGameMode(0), iLadderLevel(0), iGameNumber(0), iResult(0) {}
    // The session's board, mode, round and player names, with the result
    // code the game ended with (0: the board's verdict).
    static PgnGameInfo FromSession(GameSession& session, int32_t resultCode = 0);
};

class PgnCodec {
public:
    PgnCodec();

    // 1 when the first game of the text was read up to its result token,
    // else 0. The model then holds whatever the read had set up.
    int32_t ReadGame(const char* text, size_t length, BoardModel& model, PgnTags* tags);
    int32_t ReadGame(const String& text, BoardModel& model, PgnTags* tags);

    // Appends the tag section and the movetext of the game.
    void WriteGame(const PgnGameInfo& game, std::string* out);
    void WriteGame(GameSession& session, std::string* out, int32_t resultCode = 0);

    // The FEN of the game's start position.
    static std::string MakeStartFen(BoardModel& model);
    // "1-0", "0-1", "1/2-1/2" or "*" for a result code.
    static const char* ResultToken(int32_t resultCode);

private:
    bool ReadTag(const PgnToken& token, PgnTags* tags);

    SanNotation notation;
};
