/*
 * Holds the one save block in static storage, fills it with defaults, converts it between host and
 * big-endian file order, and repairs what was loaded. The swap templates walk block, profile,
 * saved game and settings in turn, and the same walk serves both directions. The block starts out
 * in file order; LoadSaveData brings it to host order and then validates it, and WriteSaveData
 * turns it to file order only for the duration of the write. Validation and normal reads need host
 * order, so each conversion must be paired with its opposite.
 */
#include "game/save_block.h"

#include <cstring>
#include <new>

#include "framework/resources/savedata.h"
#include "framework/util/byteorder.h"
#include "framework/util/string.h"
#include "game/board_model.h"

namespace {

// Raw aligned storage: CreateSaveBlock builds the block in place, so its address stays the same
// when it is called again.
alignas(8) unsigned char s_blockStorage[sizeof(SaveBlock)];
SaveFileWriter s_writer = nullptr;

// With the direction as a template parameter, one list of fields serves loading and saving, and
// the two cannot drift apart.
template <bool kToFile>
void S16(int16_t* v) { if (kToFile) ToBigEndianS16(v); else FromBigEndianS16(v); }
template <bool kToFile>
void U16(uint16_t* v) { if (kToFile) ToBigEndianU16(v); else FromBigEndianU16(v); }
template <bool kToFile>
void S32(int32_t* v) { if (kToFile) ToBigEndianS32(v); else FromBigEndianS32(v); }

template <bool kToFile>
void SwapTotals(GameTotals* t, int n) {
    for (int i = 0; i < n; ++i) {
        S16<kToFile>(&t[i].iWon);
        S16<kToFile>(&t[i].iLost);
        S16<kToFile>(&t[i].iTied);
    }
}

template <bool kToFile>
void SwapModeSettings(ModeSettings& m) {
    S32<kToFile>(&m.iClock);
    S32<kToFile>(&m.iCoachLevel);
    S32<kToFile>(&m.iCommentary);
    // A 16-bit field added to the settings needs an entry here, or it keeps host order in the
    // file.
    int16_t* fields[] = {&m.iOpponent, &m.iPartner, &m.bHumanPlaysWhite, &m.bIncrement, &m.bClockSwitch,
                         &m.bTimeForfeit, &m.bShowLegalTargets, &m.bShowLastMove, &m.iReserved28};
    for (int16_t* f : fields) S16<kToFile>(f);
}

template <bool kToFile>
void SwapSavedGame(SavedGameRecord& g) {
    S16<kToFile>(&g.iSide);
    // These types bring their own pair of conversion methods, so the direction is chosen by a
    // branch here.
    if (kToFile) {
        SquaresToFileOrder(g.startSquares);
        SquaresToFileOrder(g.squares);
        g.startState.ToFileOrder();
        g.opponent.ToFileOrder();
        g.clock.ToFileOrder();
    } else {
        SquaresToHostOrder(g.startSquares);
        SquaresToHostOrder(g.squares);
        g.startState.ToHostOrder();
        g.opponent.ToHostOrder();
        g.clock.ToHostOrder();
    }
    // Converts the whole array, not just uMoveCount entries, so it does not matter that the count
    // itself is still unconverted at this point.
    for (uint16_t& m : g.moves) U16<kToFile>(&m);
    U16<kToFile>(&g.uMoveCount);
    SwapModeSettings<kToFile>(g.modeSettings);
    S16<kToFile>(&g.date.iYear);
    S16<kToFile>(&g.date.iMonth);
    S16<kToFile>(&g.date.iDay);
    S16<kToFile>(&g.date.iHour);
    S16<kToFile>(&g.date.iMinute);
}

template <bool kToFile>
void SwapProfile(ProfileRecord& p) {
    S16<kToFile>(&p.iIconId);
    S32<kToFile>(&p.iRating);
    p.prefs.SwapByteOrder(kToFile);
    // Free profiles and empty games are converted too. Their markers survive either order: a first
    // name byte of 0 is a single byte, and a side of -1 has all bits set.
    for (SavedGameRecord& g : p.savedGames) SwapSavedGame<kToFile>(g);
    SwapTotals<kToFile>(p.totals, kGameModesStored);
    SwapTotals<kToFile>(p.totals2, kGameModesStored);
    for (ModeSettings& m : p.modeSettings) SwapModeSettings<kToFile>(m);
    S32<kToFile>(&p.iRatingChange);
    S32<kToFile>(&p.iRatedGames);
    S16<kToFile>(&p.championship.iLevel);
    S16<kToFile>(&p.championship.iChosenSlot);
    SwapTotals<kToFile>(p.championship.levelTotals, kLadderLevels);
}

template <bool kToFile>
void SwapBlock(SaveBlock& b) {
    S16<kToFile>(&b.iLastProfile);
    U16<kToFile>(&b.exportBlock.uTextLength);
    U16<kToFile>(&b.audio.uMusicVolume);
    U16<kToFile>(&b.audio.uSoundVolume);
    for (ProfileRecord& p : b.profiles) SwapProfile<kToFile>(p);
}

// The save-data writer's hook: converts the copy it is handed.
void ConvertCopyToFileOrder(void* block, uint32_t size) {
    // A buffer of another size cannot be a SaveBlock, so it is left untouched.
    if (block && size == sizeof(SaveBlock)) ConvertSaveBlockToFileOrder(static_cast<SaveBlock*>(block));
}

// A block the game wrote always names a slot (or none) and keeps its
// profile names terminated; anything else is a damaged file, not a block
// to mend.
bool LooksLikeStoredBlock(const void* data, uint32_t size) {
    if (!data || size != sizeof(SaveBlock)) return false;
    const SaveBlock* block = static_cast<const SaveBlock*>(data);
    // The data is still in file order and must not be changed, so a copy of the number is
    // converted. Values -1 to 7 pass; 8 is refused.
    int16_t last = block->iLastProfile;
    FromBigEndianS16(&last);
    if (last < -1 || last >= kProfileSlots) return false;
    // Names are plain bytes and can be checked without conversion.
    for (const ProfileRecord& p : block->profiles)
        if (!std::memchr(p.szName, 0, sizeof p.szName)) return false;
    return true;
}

// Terminates a text inside its field; true when it had to.
bool TerminateField(char* field, size_t size) {
    // A field that is already terminated stays as it is; otherwise its last character is lost. The
    // result adds to a repair count as 0 or 1.
    if (std::memchr(field, 0, size)) return false;
    field[size - 1] = 0;
    return true;
}

bool IsPieceCodeOrEmpty(int32_t code) {
    if (code == 0) return true;
    // The colour sits above the low four bits and the kind in them, so 0x11-0x16 and 0x21-0x26
    // pass. 0x17 fails on its kind, and a negative code fails on its colour.
    int32_t colour = code >> 4, kind = code & 15;
    return (colour == 1 || colour == 2) && kind >= 1 && kind <= 6;
}

// An out-of-range value takes the fallback, not the nearer bound: a month of 13 becomes 1, not 12.
template <class T>
bool Clamp(T* v, int32_t lo, int32_t hi, T fallback) {
    if (*v >= lo && *v <= hi) return false;
    *v = fallback;
    return true;
}

}  // namespace

SaveBlock* g_pSaveBlock = nullptr;

// ---- Defaults ----

void AudioOptions::SetDefault() {
    bAnimatePanels = 1;
    bDisplayOption = 1;
    uMusicVolume = 200;
    bMusicOn = 1;
    bSoundOn = 1;
    uSoundVolume = 200;
}

void ProfilePreferences::SetDefault() {
    // Clears the padding and panel positions as well, so no stray bytes reach the file. It has to
    // come before the assignments below.
    std::memset(this, 0, sizeof *this);
    iBoardStyle = 2;
    iNotation = 0;
    iPieceVariant = 0;
    bAnimateMoves = 1;
    iAnimationMs = 200;
    for (int i = 0; i < 6; ++i) panels[i].bCollapsed = i < 4 ? 1 : 0;
}

void ProfilePreferences::SwapByteOrder(bool toFile) {
    // Both branches must name the same fields; one listed in a single branch would come back with
    // its bytes swapped after a save and load.
    if (toFile) {
        ToBigEndianS32(&iBoardStyle);
        ToBigEndianS32(&iNotation);
        ToBigEndianS16(&iAnimationMs);
        for (PanelState& p : panels) {
            ToBigEndianS32(&p.iX);
            ToBigEndianS32(&p.iY);
        }
    } else {
        FromBigEndianS32(&iBoardStyle);
        FromBigEndianS32(&iNotation);
        FromBigEndianS16(&iAnimationMs);
        for (PanelState& p : panels) {
            FromBigEndianS32(&p.iX);
            FromBigEndianS32(&p.iY);
        }
    }
}

void ModeSettings::SetDefault() {
    std::memset(this, 0, sizeof *this);
    // The same value ValidateModeSettings falls back to, so default settings pass validation
    // without a repair.
    iCoachLevel = 3;
    bHumanPlaysWhite = 1;
}

void ModeSettings::ToFileOrder() { SwapModeSettings<true>(*this); }
void ModeSettings::ToHostOrder() { SwapModeSettings<false>(*this); }

void SavedGameRecord::SetEmpty() {
    std::memset(this, 0, sizeof *this);
    startState.SetDefault();
    modeSettings.SetDefault();
    // Must follow the memset: a side of 0 would mark the record as a used game with black to move.
    iSide = -1;
}

void SavedGameRecord::ToFileOrder() { SwapSavedGame<true>(*this); }
void SavedGameRecord::ToHostOrder() { SwapSavedGame<false>(*this); }

void ChampionshipRecord::SetDefault() { std::memset(this, 0, sizeof *this); }

void ProfileRecord::SetEmpty() {
    std::memset(this, 0, sizeof *this);
    // The zeroed name already marks the slot as free. The icon of -1 lies outside the range for
    // used profiles, so whoever fills the slot must set one.
    iIconId = -1;
    prefs.SetDefault();
    for (SavedGameRecord& g : savedGames) g.SetEmpty();
    for (ModeSettings& m : modeSettings) m.SetDefault();
    championship.SetDefault();
}

void ProfileRecord::ToFileOrder() { SwapProfile<true>(*this); }
void ProfileRecord::ToHostOrder() { SwapProfile<false>(*this); }

void SaveBlock::SetDefault() {
    // Zeroed whole, the export area included: it goes to disk before the
    // first quit fills it.
    std::memset(this, 0, sizeof *this);
    // Zero would name the first slot as the last profile.
    iLastProfile = -1;
    audio.SetDefault();
    for (ProfileRecord& p : profiles) p.SetEmpty();
}

// ---- Block life ----

void CreateSaveBlock() {
    SaveBlock* block = new (s_blockStorage) SaveBlock;
    block->SetDefault();
    // LoadSaveData converts to host order whether or not a file was read, so the defaults must be
    // waiting in file order.
    ConvertSaveBlockToFileOrder(block);
    g_pSaveBlock = block;
    SetSaveBlockDescriptor(block, sizeof(SaveBlock), ConvertCopyToFileOrder, LooksLikeStoredBlock);
}

namespace {
// Runs CreateSaveBlock during static initialisation. Static objects in other source files may be
// constructed earlier and then still find g_pSaveBlock null.
struct SaveBlockCreator {
    SaveBlockCreator() { CreateSaveBlock(); }
} s_creator;
}  // namespace

// Hands out the live block, not a copy, in whichever byte order it has at that moment.
SaveBlockPayload GetSaveBlockDescriptor() { return {g_pSaveBlock, sizeof(SaveBlock)}; }

void ConvertSaveBlockToFileOrder(SaveBlock* block) { SwapBlock<true>(*block); }
void ConvertSaveBlockToHostOrder(SaveBlock* block) { SwapBlock<false>(*block); }

// Call only while the block is in host order. On a little-endian machine a second call would swap
// the bytes back while the flag still said file order.
void SaveBlockToFileOrder() {
    ConvertSaveBlockToFileOrder(g_pSaveBlock);
    SetSaveBlockInFileOrder(true);
}

void SaveBlockToHostOrder() {
    ConvertSaveBlockToHostOrder(g_pSaveBlock);
    SetSaveBlockInFileOrder(false);
}

bool LoadSaveData() {
    bool loaded = LoadSaveFile();
    // Conversion comes before validation because the range checks compare host values: on a
    // little-endian machine an unconverted icon 5 reads as 1280 and would be reset to 0.
    SaveBlockToHostOrder();
    ValidateSaveBlock(g_pSaveBlock);
    return loaded;
}

void SetSaveFileWriter(SaveFileWriter writer) { s_writer = writer; }

void WriteSaveData() {
    // The live block itself is converted, so nothing else may read it until the matching call
    // below.
    SaveBlockToFileOrder();
    if (s_writer) {
        s_writer();
    } else {
        WriteSaveFile();
    }
    // Runs whatever the writer returned, so the game always gets its block back in host order.
    SaveBlockToHostOrder();
}

void SaveDataNow() { WriteSaveData(); }

// ---- Validation ----

int32_t ValidateModeSettings(ModeSettings* m) {
    int32_t fixes = 0;
    fixes += Clamp<int32_t>(&m->iClock, 0, kTimeControlIncrementOffset - 1, 0);
    // With this upper bound only negative values are replaced.
    fixes += Clamp<int32_t>(&m->iCommentary, 0, 0x7FFFFFFF, 0);
    fixes += Clamp<int16_t>(&m->iOpponent, 0, kClubOpponentCount - 1, 0);
    fixes += Clamp<int16_t>(&m->iPartner, 0, kProfileSlots - 1, 0);
    fixes += Clamp<int32_t>(&m->iCoachLevel, 0, 3, 3);
    // Switches are 0 or 1, so they can pick one of two.
    int16_t* switches[] = {&m->bHumanPlaysWhite, &m->bIncrement,        &m->bClockSwitch,
                           &m->bTimeForfeit,     &m->bShowLegalTargets, &m->bShowLastMove};
    // Any other non-zero value counts as on: 7 becomes 1, and that is one repair.
    for (int16_t* s : switches) {
        if (*s != 0 && *s != 1) {
            *s = 1;
            ++fixes;
        }
    }
    return fixes;
}

int32_t ValidateSavedGame(SavedGameRecord* g) {
    // An empty slot is not examined further, so its remaining fields are never counted as repairs.
    if (g->iSide == -1) return 0;
    bool damaged = g->iSide != 0 && g->iSide != 1;
    // A full list of 256 moves passes; 257 would lead a reader past the end of the array.
    damaged = damaged || g->uMoveCount > kSavedGameMaxMoves;
    damaged = damaged || g->clock.iControl < 0 || g->clock.iControl >= kTimeControlCount;
    // The loop condition also tests the flag, so the scan is skipped or ends as soon as damage is
    // known.
    for (int i = 0; i < 64 && !damaged; ++i) {
        damaged = !IsPieceCodeOrEmpty(g->startSquares[i]) || !IsPieceCodeOrEmpty(g->squares[i]);
    }
    const PositionState& s = g->startState;
    damaged = damaged || s.bWhiteToMove > 1 || s.bWhiteQueenSide > 1 || s.bWhiteKingSide > 1 ||
              s.bBlackQueenSide > 1 || s.bBlackKingSide > 1 || s.iFiftyCounter < 0;
    // Bit 6 means "none"; higher bits come only from damage.
    damaged = damaged || s.uEnPassant >= 0x80;
    // A bad position, move count or clock control cannot be mended by a default, so the whole game
    // goes and counts as one repair. From here on only details are corrected.
    if (damaged) {
        g->SetEmpty();
        return 1;
    }
    int32_t fixes = ValidateModeSettings(&g->modeSettings);
    fixes += Clamp<int16_t>(&g->opponent.iBookKind, 0, 2, 0);
    fixes += TerminateField(g->szOpponent, sizeof g->szOpponent);
    // A wrong date is shown, not played: mend it and keep the game.
    fixes += Clamp<int16_t>(&g->date.iMonth, 0, 12, 1);
    fixes += Clamp<int16_t>(&g->date.iDay, 0, 31, 1);
    fixes += Clamp<int16_t>(&g->date.iHour, 0, 23, 0);
    fixes += Clamp<int16_t>(&g->date.iMinute, 0, 59, 0);
    fixes += Clamp<int16_t>(&g->date.iYear, 0, 9999, 0);
    fixes += Clamp<int16_t>(&g->opponent.iBookDepth, 0, 0x7FFF, 0);
    return fixes;
}

int32_t ValidateSaveBlock(SaveBlock* block) {
    int32_t fixes = 0;
    for (ProfileRecord& p : block->profiles) {
        fixes += TerminateField(p.szName, sizeof p.szName);
        fixes += TerminateField(p.szSecondName, sizeof p.szSecondName);
        fixes += TerminateField(p.szCreated, sizeof p.szCreated);
        fixes += TerminateField(p.szCountry, sizeof p.szCountry);
        // Free slots keep their icon of -1, which the check below would otherwise count as a
        // repair and turn into 0. Their texts are terminated above all the same.
        if (!p.IsUsed()) continue;
        fixes += Clamp<int16_t>(&p.iIconId, 0, kProfileIconCount - 1, 0);
        fixes += Clamp<int32_t>(&p.prefs.iBoardStyle, 0, kBoardStyleCount - 1, 2);
        fixes += Clamp<int32_t>(&p.prefs.iNotation, 0, kNotationCount - 1, 0);
        for (SavedGameRecord& g : p.savedGames) fixes += ValidateSavedGame(&g);
        for (ModeSettings& m : p.modeSettings) fixes += ValidateModeSettings(&m);
        fixes += Clamp<int16_t>(&p.championship.iLevel, 0, kLadderLevels - 1, 0);
        fixes += Clamp<int16_t>(&p.championship.iChosenSlot, 0, 3, 0);
    }
    int16_t last = block->iLastProfile;
    // The range test comes first, so a damaged number never indexes the profiles.
    bool lastValid = last == -1 || (last >= 0 && last < kProfileSlots && block->profiles[last].IsUsed());
    if (last == -1) {
        // "None yet" while profiles exist would make a fresh default profile.
        for (int i = 0; i < kProfileSlots; ++i) {
            if (block->profiles[i].IsUsed()) { lastValid = false; break; }
        }
    }
    // Falls back to the first used slot: if 5 is stored but slot 5 is free and slots 2 and 6 are
    // used, the result is 2. With no used slot it becomes -1.
    if (!lastValid) {
        block->iLastProfile = -1;
        for (int i = 0; i < kProfileSlots; ++i) {
            if (block->profiles[i].IsUsed()) { block->iLastProfile = static_cast<int16_t>(i); break; }
        }
        ++fixes;
    }
    return fixes;
}

// ---- Texts ----

void NarrowToField(char* field, size_t size, const char16_t* text) {
    // A field of size 0 has no room even for the terminator. A null text, by contrast, is stored
    // as an empty one.
    if (!field || size == 0) return;
    WideToLatin1(field, size, text ? text : u"");
}

void NarrowToField(char* field, size_t size, const String& text) {
    NarrowToField(field, size, text.GetBuffer());
}

void WidenField(String* out, const char* field, size_t size) {
    char buffer[256];
    // Always copies n bytes, so the field must really be that long. A 32-byte name without a
    // terminator yields all 32 characters; fields of 256 bytes or more are cut to 255.
    size_t n = size < sizeof buffer ? size : sizeof buffer - 1;
    std::memcpy(buffer, field, n);
    buffer[n] = 0;
    // Each Latin-1 byte becomes one char16_t, so 255 characters and the terminator fit exactly.
    char16_t wide[256];
    WideFromLatin1(wide, 256, buffer);
    *out = wide;
}
