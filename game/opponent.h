// Computer opponents: the 120-byte stored record (big-endian in the pack's
// opponent blob and inside saved games), its loaded form with the random
// variation of the piece values, and the choice of personality by score.
#pragma once

#include <cstddef>
#include <cstdint>

struct PersonalityBlock {
    int16_t iKnightValue;
    int16_t iBishopValue;
    int16_t iRookValue;
    int16_t iQueenValue;
    int16_t iKingSafety;
    int16_t iRootRandomness;
    int16_t iContempt;
    int16_t iReserved14;
    int16_t iMoves;
    int16_t iSeconds;
    int16_t iIncrement;
    int16_t iDepth;
    uint8_t bFlag;  // in the middle block: ponder on the opponent's time
    uint8_t uReserved25;
    int16_t iNodeBudgetHundreds;
    int16_t iReserved28;
    int16_t iAmplitude;
};
static_assert(sizeof(PersonalityBlock) == 32, "PersonalityBlock is 32 bytes");
static_assert(offsetof(PersonalityBlock, iMoves) == 16, "moves at 16");
static_assert(offsetof(PersonalityBlock, iDepth) == 22, "depth at 22");
static_assert(offsetof(PersonalityBlock, bFlag) == 24, "flag at 24");
static_assert(offsetof(PersonalityBlock, iNodeBudgetHundreds) == 26, "node budget at 26");
static_assert(offsetof(PersonalityBlock, iAmplitude) == 30, "amplitude at 30");

struct OpponentRecord {
    uint32_t uRecordWord;
    int32_t iRating;
    PersonalityBlock upper;
    PersonalityBlock middle;
    PersonalityBlock lower;
    int16_t iUpperScore;
    int16_t iMiddleScore;
    int16_t iLowerScore;
    int16_t iRampMoves;
    int16_t iBookKind;      // 0 none, 1 "t", 2 "b"
    int16_t iBookDepth;
    int16_t iThinkDelayMs;
    int16_t iAnalysis;      // stored as written; only zero / non-zero counts

    void ToFileOrder();
    void ToHostOrder();
};
static_assert(sizeof(OpponentRecord) == 120, "OpponentRecord is 120 bytes");
static_assert(offsetof(OpponentRecord, iRating) == 4, "rating at 4");
static_assert(offsetof(OpponentRecord, upper) == 8, "upper block at 8");
static_assert(offsetof(OpponentRecord, middle) == 40, "middle block at 40");
static_assert(offsetof(OpponentRecord, lower) == 72, "lower block at 72");
static_assert(offsetof(OpponentRecord, iUpperScore) == 104, "upper score at 104");
static_assert(offsetof(OpponentRecord, iRampMoves) == 110, "ramp at 110");
static_assert(offsetof(OpponentRecord, iBookKind) == 112, "book kind at 112");
static_assert(offsetof(OpponentRecord, iThinkDelayMs) == 116, "think delay at 116");
static_assert(offsetof(OpponentRecord, iAnalysis) == 118, "analysis at 118");

constexpr int32_t kOpponentRecordBytes = 120;
constexpr int32_t kClubOpponentCount = 45;
constexpr int32_t kOpponentHintAdvisor = 45;
constexpr int32_t kOpponentAnalysis = 46;
constexpr int32_t kOpponentAnalysisFast = 48;
constexpr int32_t kOpponentRecordCount = 49;

// The record as the game uses it: host order, variation applied.
struct LoadedOpponent {
    OpponentRecord record;
    int32_t iMaxAmplitude;
    int16_t aiVariation[5];  // knight, bishop, rook, queen, king safety

    // Record `index` of the pack's opponent blob. False when the blob is
    // missing or too short for it: the opponent then gets the fallback
    // personality, so a game can still be played.
    static bool Load(LoadedOpponent* out, int32_t index);
    // The same from the blob's bytes.
    static bool LoadFromBytes(LoadedOpponent* out, const uint8_t* blob, uint32_t size, int32_t index);
    // A plain club player: standard piece values, a shallow search, no book.
    static void SetFallback(LoadedOpponent* out);
    // Draws the variation and applies it (the record must be in host order).
    static void ApplyVariation(LoadedOpponent* out);
};

// The controller's score turned to the engine's side (negated for side 0),
// plus the move-number ramp.
int32_t AdjustedScore(const OpponentRecord& record, int32_t moveNumber, int32_t score, int32_t side);
void ChoosePersonality(const OpponentRecord& record, PersonalityBlock* out, int32_t moveNumber,
                       int32_t score, int32_t side);
