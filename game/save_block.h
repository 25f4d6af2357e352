// Everything the game keeps between runs: one 41,500-byte record of eight
// profiles (options, statistics, ladder, three saved games each) and the
// options they share. Host byte order while the program runs; big-endian in
// the file, converted field by field. Flags marked "as written" are never
// converted (only zero / non-zero counts for them).
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/clock.h"
#include "game/opponent.h"
#include "game/snapshot.h"

class String;

constexpr int32_t kProfileSlots = 8;
constexpr int32_t kSavedGameSlots = 3;
constexpr int32_t kGameModesStored = 6;
constexpr int32_t kProfileIconCount = 30;
constexpr int32_t kBoardStyleCount = 3;
constexpr int32_t kNotationCount = 4;
constexpr int32_t kLadderLevels = 21;
constexpr int32_t kNewProfileRating = 1200;

struct AudioOptions {
    uint8_t bAnimatePanels;
    uint8_t bDisplayOption;
    uint16_t uMusicVolume;
    uint8_t bMusicOn;
    uint8_t bSoundOn;
    uint16_t uSoundVolume;

    void SetDefault();
};
static_assert(sizeof(AudioOptions) == 8, "AudioOptions is 8 bytes");
static_assert(offsetof(AudioOptions, uMusicVolume) == 2, "music volume at 2");
static_assert(offsetof(AudioOptions, bMusicOn) == 4, "music switch at 4");
static_assert(offsetof(AudioOptions, bSoundOn) == 5, "sound switch at 5");
static_assert(offsetof(AudioOptions, uSoundVolume) == 6, "sound volume at 6");

struct PanelState {
    int32_t iX;
    int32_t iY;
    int16_t bCollapsed;  // as written
    int16_t iPad;
};
static_assert(sizeof(PanelState) == 12, "PanelState is 12 bytes");
static_assert(offsetof(PanelState, bCollapsed) == 8, "collapsed flag at 8");

struct ProfilePreferences {
    int32_t iBoardStyle;
    int32_t iNotation;
    int16_t iPieceVariant;  // as written
    int16_t bAnimateMoves;  // as written
    int16_t iAnimationMs;
    int16_t iPad;
    PanelState panels[6];

    void SetDefault();
    void SwapByteOrder(bool toFile);
};
static_assert(sizeof(ProfilePreferences) == 88, "ProfilePreferences is 88 bytes");
static_assert(offsetof(ProfilePreferences, iNotation) == 4, "notation at 4");
static_assert(offsetof(ProfilePreferences, iPieceVariant) == 8, "piece variant at 8");
static_assert(offsetof(ProfilePreferences, bAnimateMoves) == 10, "animate moves at 10");
static_assert(offsetof(ProfilePreferences, iAnimationMs) == 12, "animation time at 12");
static_assert(offsetof(ProfilePreferences, panels) == 16, "panels at 16");

struct GameTotals {
    int16_t iWon;
    int16_t iLost;
    int16_t iTied;
    int16_t iSpare;
};
static_assert(sizeof(GameTotals) == 8, "GameTotals is 8 bytes");

struct ModeSettings {
    int32_t iClock;
    int32_t iCoachLevel;
    int32_t iCommentary;
    int16_t iOpponent;
    int16_t iPartner;  // mode 1: the second human's slot; 0 = none
    int16_t bHumanPlaysWhite;
    int16_t bIncrement;
    int16_t bClockSwitch;
    int16_t bTimeForfeit;
    int16_t bShowLegalTargets;
    int16_t bShowLastMove;
    int16_t iReserved28;  // converted
    int16_t iReserved30;  // as written

    void SetDefault();
    void ToFileOrder();
    void ToHostOrder();
};
static_assert(sizeof(ModeSettings) == 32, "ModeSettings is 32 bytes");
static_assert(offsetof(ModeSettings, iOpponent) == 12, "opponent at 12");
static_assert(offsetof(ModeSettings, iPartner) == 14, "partner at 14");
static_assert(offsetof(ModeSettings, bHumanPlaysWhite) == 16, "side at 16");
static_assert(offsetof(ModeSettings, bIncrement) == 18, "increment at 18");
static_assert(offsetof(ModeSettings, bClockSwitch) == 20, "clock switch at 20");
static_assert(offsetof(ModeSettings, bTimeForfeit) == 22, "time forfeit at 22");
static_assert(offsetof(ModeSettings, bShowLegalTargets) == 24, "legal targets at 24");
static_assert(offsetof(ModeSettings, bShowLastMove) == 26, "last move at 26");
static_assert(offsetof(ModeSettings, iReserved28) == 28, "reserved at 28");
static_assert(offsetof(ModeSettings, iReserved30) == 30, "reserved at 30");

struct SavedGameDate {
    int16_t iYear;
    int16_t iMonth;
    int16_t iDay;
    int16_t iHour;
    int16_t iMinute;
    int16_t iSpare;
};
static_assert(sizeof(SavedGameDate) == 12, "SavedGameDate is 12 bytes");

struct SavedGameRecord {
    int32_t startSquares[64];
    PositionState startState;
    uint16_t moves[kSavedGameMaxMoves];
    uint16_t uMoveCount;
    int16_t iSide;  // -1 empty; 1 white to move when saved, 0 black
    ModeSettings modeSettings;
    OpponentRecord opponent;
    SavedGameDate date;
    char szOpponent[64];
    ClockState clock;
    int32_t squares[64];

    // Cleared squares, default state and settings, side -1.
    void SetEmpty();
    bool IsUsed() const { return iSide != -1; }
    void ToFileOrder();
    void ToHostOrder();
};
static_assert(sizeof(SavedGameRecord) == 1332, "SavedGameRecord is 1332 bytes");
static_assert(offsetof(SavedGameRecord, startState) == 256, "start state at 256");
static_assert(offsetof(SavedGameRecord, moves) == 272, "moves at 272");
static_assert(offsetof(SavedGameRecord, uMoveCount) == 784, "move count at 784");
static_assert(offsetof(SavedGameRecord, iSide) == 786, "side at 786");
static_assert(offsetof(SavedGameRecord, modeSettings) == 788, "mode settings at 788");
static_assert(offsetof(SavedGameRecord, opponent) == 820, "opponent at 820");
static_assert(offsetof(SavedGameRecord, date) == 940, "date at 940");
static_assert(offsetof(SavedGameRecord, szOpponent) == 952, "opponent name at 952");
static_assert(offsetof(SavedGameRecord, clock) == 1016, "clock at 1016");
static_assert(offsetof(SavedGameRecord, squares) == 1076, "squares at 1076");

struct ChampionshipRecord {
    int16_t iLevel;       // 0-20
    int16_t iChosenSlot;  // 0-3
    uint8_t abBeaten[4];  // as written
    GameTotals levelTotals[kLadderLevels];
    GameTotals levelTotals2[kLadderLevels];
    uint8_t aSpare[4];

    void SetDefault();
};
static_assert(sizeof(ChampionshipRecord) == 348, "ChampionshipRecord is 348 bytes");
static_assert(offsetof(ChampionshipRecord, abBeaten) == 4, "beaten flags at 4");
static_assert(offsetof(ChampionshipRecord, levelTotals) == 8, "level totals at 8");
static_assert(offsetof(ChampionshipRecord, levelTotals2) == 176, "second level totals at 176");
static_assert(offsetof(ChampionshipRecord, aSpare) == 344, "spare at 344");

struct ProfileExportBlock {
    uint8_t uKind;
    uint8_t uZero;
    char szTag[10];
    uint16_t uTextLength;
    char text[2048];
    uint8_t aSpare[2];
};
static_assert(sizeof(ProfileExportBlock) == 2064, "ProfileExportBlock is 2064 bytes");
static_assert(offsetof(ProfileExportBlock, szTag) == 2, "tag at 2");
static_assert(offsetof(ProfileExportBlock, uTextLength) == 12, "text length at 12");
static_assert(offsetof(ProfileExportBlock, text) == 14, "text at 14");
static_assert(offsetof(ProfileExportBlock, aSpare) == 2062, "spare at 2062");

struct ProfileRecord {
    char szName[32];
    char szSecondName[32];
    char szCreated[16];
    int16_t iIconId;
    int16_t iPad;
    int32_t iRating;
    char szCountry[96];
    ProfilePreferences prefs;
    GameTotals totals[kGameModesStored];
    GameTotals totals2[kGameModesStored];
    SavedGameRecord savedGames[kSavedGameSlots];
    ModeSettings modeSettings[kGameModesStored];
    int32_t iRatingChange;
    int32_t iRatedGames;
    ChampionshipRecord championship;
    uint8_t aReserved[16];

    bool IsUsed() const { return szName[0] != 0; }
    // A free slot: empty texts, icon -1, empty saved games, defaults.
    void SetEmpty();
    void ToFileOrder();
    void ToHostOrder();
};
static_assert(sizeof(ProfileRecord) == 4928, "ProfileRecord is 4928 bytes");
static_assert(offsetof(ProfileRecord, szSecondName) == 32, "second name at 32");
static_assert(offsetof(ProfileRecord, szCreated) == 64, "creation stamp at 64");
static_assert(offsetof(ProfileRecord, iIconId) == 80, "icon at 80");
static_assert(offsetof(ProfileRecord, iRating) == 84, "rating at 84");
static_assert(offsetof(ProfileRecord, szCountry) == 88, "country at 88");
static_assert(offsetof(ProfileRecord, prefs) == 184, "preferences at 184");
static_assert(offsetof(ProfileRecord, totals) == 272, "totals at 272");
static_assert(offsetof(ProfileRecord, totals2) == 320, "second totals at 320");
static_assert(offsetof(ProfileRecord, savedGames) == 368, "saved games at 368");
static_assert(offsetof(ProfileRecord, modeSettings) == 4364, "mode settings at 4364");
static_assert(offsetof(ProfileRecord, iRatingChange) == 4556, "rating change at 4556");
static_assert(offsetof(ProfileRecord, iRatedGames) == 4560, "rated games at 4560");
static_assert(offsetof(ProfileRecord, championship) == 4564, "championship at 4564");
static_assert(offsetof(ProfileRecord, aReserved) == 4912, "reserved at 4912");

struct SaveBlock {
    int16_t iLastProfile;  // -1 none yet
    int16_t iPad;
    ProfileExportBlock exportBlock;
    AudioOptions audio;
    ProfileRecord profiles[kProfileSlots];

    // Last profile -1, default options, eight free slots, export area zeroed.
    void SetDefault();
};
static_assert(sizeof(SaveBlock) == 41500, "SaveBlock is 41500 bytes");
static_assert(offsetof(SaveBlock, exportBlock) == 4, "export block at 4");
static_assert(offsetof(SaveBlock, exportBlock.uTextLength) == 16, "export length at 16");
static_assert(offsetof(SaveBlock, audio) == 2068, "audio options at 2068");
static_assert(offsetof(SaveBlock, profiles) == 2076, "profiles at 2076");

extern SaveBlock* g_pSaveBlock;

// Fills the one block with defaults in file order, publishes g_pSaveBlock and
// the save-data descriptor. Runs at static initialisation; calling it again
// starts over from the defaults.
void CreateSaveBlock();

struct SaveBlockPayload {
    void* pData;
    uint32_t uSize;
};
SaveBlockPayload GetSaveBlockDescriptor();

// Conversions of any block (no descriptor bookkeeping); the same bytes are
// swapped both ways.
void ConvertSaveBlockToFileOrder(SaveBlock* block);
void ConvertSaveBlockToHostOrder(SaveBlock* block);
// The global block, with the descriptor's order flag kept up to date.
void SaveBlockToFileOrder();
void SaveBlockToHostOrder();

// Repairs a host-order block read from outside: every field that indexes a
// table or counts entries is brought into range (an out-of-range value takes
// its default), texts are terminated inside their fields, a damaged saved
// game is emptied. Returns the number of repairs.
int32_t ValidateSaveBlock(SaveBlock* block);
int32_t ValidateSavedGame(SavedGameRecord* game);
int32_t ValidateModeSettings(ModeSettings* settings);

// Reads the file (when there is one), converts the block to host order and
// validates it. True when the file replaced the defaults.
bool LoadSaveData();
// To file order, write, back to host order.
void WriteSaveData();
void SaveDataNow();
// Tests: replaces the file writer (null restores WriteSaveFile).
typedef bool (*SaveFileWriter)();
void SetSaveFileWriter(SaveFileWriter writer);

// Narrows a text into a stored field of `size` bytes: Latin-1, cut at
// size - 1 bytes, always terminated.
void NarrowToField(char* field, size_t size, const char16_t* text);
void NarrowToField(char* field, size_t size, const String& text);
// The field's text (stopping at its size even without a terminator).
void WidenField(String* out, const char* field, size_t size);
