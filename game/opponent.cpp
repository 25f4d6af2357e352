/*
 * Turns stored opponent records into the settings an engine plays with. Load fetches the blob and
 * hands its bytes to LoadFromBytes, which copies one record, puts it in host order and only then
 * lets ApplyVariation do arithmetic on it; a failed load leaves the fallback opponent. During play
 * ChoosePersonality places the score between the record's lower, middle and upper blocks and
 * copies or blends them. Byte-order conversion works in place and leaves no mark, so the caller
 * must know which order a record holds.
 */
#include "game/opponent.h"

#include <cstring>

#include "framework/resources/data_blobs.h"
#include "framework/util/byteorder.h"
#include "framework/util/random.h"

namespace {

template <bool kToFile>
void Swap16(int16_t* v) {
    if (kToFile) ToBigEndianS16(v); else FromBigEndianS16(v);
}

template <bool kToFile>
void SwapBlock(PersonalityBlock& b) {
    int16_t* fields[] = {&b.iKnightValue, &b.iBishopValue, &b.iRookValue, &b.iQueenValue, &b.iKingSafety,
                         &b.iRootRandomness, &b.iContempt, &b.iMoves, &b.iSeconds, &b.iIncrement,
                         &b.iDepth, &b.iNodeBudgetHundreds, &b.iAmplitude};
    for (int16_t* f : fields) Swap16<kToFile>(f);
}

template <bool kToFile>
void SwapRecord(OpponentRecord& r) {
    if (kToFile) {
        ToBigEndianU32(&r.uRecordWord);
        ToBigEndianS32(&r.iRating);
    } else {
        FromBigEndianU32(&r.uRecordWord);
        FromBigEndianS32(&r.iRating);
    }
    SwapBlock<kToFile>(r.upper);
    SwapBlock<kToFile>(r.middle);
    SwapBlock<kToFile>(r.lower);
    int16_t* fields[] = {&r.iUpperScore, &r.iMiddleScore, &r.iLowerScore, &r.iRampMoves,
                         &r.iBookKind, &r.iBookDepth, &r.iThinkDelayMs};
    for (int16_t* f : fields) Swap16<kToFile>(f);
}

int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

void VaryBlock(PersonalityBlock& b, const int16_t draws[5], int32_t m) {
    int32_t a = b.iAmplitude;
    if (a == 0) return;
    int16_t* pieces[] = {&b.iKnightValue, &b.iBishopValue, &b.iRookValue, &b.iQueenValue};
    for (int i = 0; i < 4; ++i) {
        // The draws were made for the largest amplitude m, so each block scales them to its own:
        // amplitude 100 with m 200 turns a draw of 60 into 30. The upper limit keeps the 16-bit
        // cast exact.
        int32_t v = *pieces[i] + a * draws[i] / m;
        if (v < 100) v = 100;
        if (v > 32767) v = 32767;
        *pieces[i] = static_cast<int16_t>(v);
    }
    // draws[4] is zero or negative, so a positive amplitude can only lower king safety.
    int32_t k = b.iKingSafety + a * draws[4] / m;
    if (k < 0) k = 0;
    if (k > 32767) k = 32767;
    b.iKingSafety = static_cast<int16_t>(k);
}

// In 64 bits: both differences can span the whole 16-bit range.
int32_t Lerp(int32_t low, int32_t high, int32_t d, int32_t lowScore, int32_t highScore) {
    // Equal scores would divide by zero. Otherwise values 300 and 340 at d 25 between scores 0 and
    // 100 give 300 + 40 * 25 / 100 = 310.
    if (highScore == lowScore) return low;
    return static_cast<int32_t>(low + static_cast<int64_t>(high - low) * (d - lowScore) / (highScore - lowScore));
}

}  // namespace

void OpponentRecord::ToFileOrder() { SwapRecord<true>(*this); }
void OpponentRecord::ToHostOrder() { SwapRecord<false>(*this); }

void LoadedOpponent::SetFallback(LoadedOpponent* out) {
    std::memset(out, 0, sizeof *out);
    PersonalityBlock b;
    std::memset(&b, 0, sizeof b);
    b.iKnightValue = 300;
    b.iBishopValue = 310;
    b.iRookValue = 500;
    b.iQueenValue = 900;
    b.iKingSafety = 4;  // the engine's own default weight
    b.iRootRandomness = 20;
    b.iSeconds = 2;
    b.iDepth = 4;
    OpponentRecord& r = out->record;
    r.iRating = 1200;
    // With three equal blocks the score changes nothing, and their zero amplitude means no
    // variation.
    r.upper = r.middle = r.lower = b;
    r.iUpperScore = 100;
    r.iLowerScore = -100;
    r.iThinkDelayMs = 500;
}

bool LoadedOpponent::LoadFromBytes(LoadedOpponent* out, const uint8_t* blob, uint32_t size, int32_t index) {
    // Every record up to this one must fit: index 48 needs 49 * 120 = 5880 bytes.
    if (!blob || index < 0 ||
        static_cast<uint64_t>(index + 1) * kOpponentRecordBytes > static_cast<uint64_t>(size)) {
        SetFallback(out);
        return false;
    }
    std::memset(out, 0, sizeof *out);
    std::memcpy(&out->record, blob + static_cast<size_t>(index) * kOpponentRecordBytes, kOpponentRecordBytes);
    out->record.ToHostOrder();
    ApplyVariation(out);
    return true;
}

bool LoadedOpponent::Load(LoadedOpponent* out, int32_t index) {
    PackEntry* entry = g_pDataBlobs ? g_pDataBlobs->Get(kDataBlobOpponents) : nullptr;
    if (!entry) {
        SetFallback(out);
        return false;
    }
    const uint8_t* data = entry->GetData();
    // Null data goes in with size 0 and comes out as the fallback. The record is copied before
    // Unload, so out keeps no pointer into the entry.
    bool ok = LoadFromBytes(out, data, data ? entry->GetSize() : 0, index);
    entry->Unload();
    return ok;
}

void LoadedOpponent::ApplyVariation(LoadedOpponent* out) {
    OpponentRecord& r = out->record;
    for (int16_t& v : out->aiVariation) v = 0;
    int32_t m = r.upper.iAmplitude;
    if (r.middle.iAmplitude > m) m = r.middle.iAmplitude;
    if (r.lower.iAmplitude > m) m = r.lower.iAmplitude;
    out->iMaxAmplitude = m;
    if (m <= 0) return;
    // The four draws share one budget of m, each taking at most half of what is left. With m 400
    // and draws -100, 50, 25 and -25, 200 remain and king becomes 200 / -100 = -2.
    int32_t a = RandomRange(-m / 2, m / 2);
    int32_t rest = m - Abs(a);
    int32_t b = RandomRange(-rest / 2, rest / 2);
    rest -= Abs(b);
    int32_t c = RandomRange(-rest / 2, rest / 2);
    rest -= Abs(c);
    int32_t d = RandomRange(-rest / 2, rest / 2);
    int32_t king = (rest - Abs(d)) / -100;
    int32_t draws[4] = {a, b, c, d};
    // The first draw has the widest range, so a random rotation decides which piece gets it: with
    // w 1 the knight takes b and the queen takes a.
    int32_t w = RandomRange(0, 3);
    if (w < 0 || w > 3) w = 0;
    for (int i = 0; i < 4; ++i) out->aiVariation[i] = static_cast<int16_t>(draws[(i + w) & 3]);
    out->aiVariation[4] = static_cast<int16_t>(king);
    VaryBlock(r.lower, out->aiVariation, m);
    VaryBlock(r.upper, out->aiVariation, m);
    VaryBlock(r.middle, out->aiVariation, m);
}

int32_t AdjustedScore(const OpponentRecord& record, int32_t moveNumber, int32_t score, int32_t side) {
    int32_t s = side == 0 ? -score : score;
    int32_t ramp = record.iRampMoves;
    if (ramp != 0) {
        // With iLowerScore -100 and 20 ramp moves, move 10 adds -50 and move 20 onward the full
        // -100.
        int32_t n = moveNumber < ramp ? moveNumber : ramp;
        s += record.iLowerScore * n / ramp;
    }
    if (s < -32768) s = -32768;
    if (s > 32767) s = 32767;
    return s;
}

void ChoosePersonality(const OpponentRecord& record, PersonalityBlock* out, int32_t moveNumber,
                       int32_t score, int32_t side) {
    int32_t d = AdjustedScore(record, moveNumber, score, side);
    // Tested first, so the middle block wins when its score equals an outer one.
    if (d == record.iMiddleScore) { *out = record.middle; return; }
    if (d <= record.iLowerScore) { *out = record.lower; return; }
    if (d >= record.iUpperScore) { *out = record.upper; return; }
    const PersonalityBlock* low;
    const PersonalityBlock* high;
    int32_t lowScore, highScore;
    if (d > record.iMiddleScore) {
        low = &record.middle; high = &record.upper;
        lowScore = record.iMiddleScore; highScore = record.iUpperScore;
    } else {
        low = &record.lower; high = &record.middle;
        lowScore = record.iLowerScore; highScore = record.iMiddleScore;
    }
    // Fields not mixed below, such as bFlag and iAmplitude, stay 0 in a blend; the whole-block
    // copies above carry them over.
    std::memset(out, 0, sizeof *out);
    auto mix = [&](int16_t PersonalityBlock::*f) {
        out->*f = static_cast<int16_t>(Lerp(low->*f, high->*f, d, lowScore, highScore));
    };
    mix(&PersonalityBlock::iKnightValue);
    mix(&PersonalityBlock::iBishopValue);
    mix(&PersonalityBlock::iRookValue);
    mix(&PersonalityBlock::iQueenValue);
    mix(&PersonalityBlock::iKingSafety);
    mix(&PersonalityBlock::iRootRandomness);
    mix(&PersonalityBlock::iContempt);
    mix(&PersonalityBlock::iMoves);
    mix(&PersonalityBlock::iSeconds);
    mix(&PersonalityBlock::iIncrement);
    mix(&PersonalityBlock::iDepth);
    mix(&PersonalityBlock::iNodeBudgetHundreds);
}
