// The one way into the save block for screens and game: profiles (create,
// validate, rename, delete, select), options, per-mode settings and saved
// games of the current profile.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "game/growable_array.h"
#include "game/save_block.h"

class BoardModel;
class ChessClock;
struct LoadedOpponent;

// Result codes of the profile operations.
enum : int32_t {
    kProfileOk = 0,
    kProfileNoFreeSlot = 1,
    kProfileNameInUse = 2,
    kProfileSecondNameInUse = 3,
    kProfileEmptyName = 4,
};

// Text numbers used here.
constexpr int32_t kTextDefaultProfileName = 224;

struct ProfileSummary {
    String name;
    String country;
    String created;
    int32_t iIconId = 0;
    int32_t iRating = 0;
    GameTotals totals = {0, 0, 0, 0};
};

struct SavedGameEntry {
    String unused;
    int32_t iProfileSlot = 0;
    int32_t iSavedGameSlot = 0;
    SavedGameDate date = {0, 0, 0, 0, 0, 0};
    String opponentName;
    int32_t aiSquares[64] = {};
    uint8_t bWhiteToMove = 1;
};

typedef GrowableArray<ProfileSummary> ProfileSummaryArray;
typedef GrowableArray<SavedGameEntry> SavedGameEntryArray;
typedef GrowableArray<String> StringArray;

// The championship ladder's place in the profile manager (its rules live
// with the statistics).
struct ChampionshipLadder {
    int32_t iSlot;
    int32_t iOutcome;
    SaveBlock* pBlock;
};

// What the profile manager hands to the rest of the game. Every hook may be
// null (nothing happens).
struct ProfileManagerHooks {
    // Between the two bulk-change notices: the animation time and piece set.
    void (*pfnApplyPreferences)(const ProfilePreferences& prefs, int32_t pieceSet);
    // Volumes 0 for a switched-off channel.
    void (*pfnApplyVolumes)(int32_t soundVolume, int32_t musicVolume);
    void (*pfnApplyPanelAnimation)(bool on);
    // Fills a fresh empty saved game from the running game of `mode`.
    void (*pfnFillSavedGame)(SavedGameRecord* record, int32_t mode);
};
void SetProfileManagerHooks(const ProfileManagerHooks& hooks);

class ProfileManager {
public:
    explicit ProfileManager(SaveBlock* block = g_pSaveBlock);

    void SelectLastProfile();
    void SelectProfile(const String& name);
    int32_t ValidateNewProfile(const String& name, const String& secondName);
    int32_t CreateProfile(const String& name, int32_t iconId, const String& country, const String& secondName);
    bool HasFreeSlot();
    int32_t FindFreeSlot();
    int32_t FindProfile(const String& name);
    int32_t FindProfileBySecondName(const String& text);
    void DeleteProfile(const String& name);
    int32_t RenameProfile(const String& name);
    int32_t SetSecondName(const String& text);
    void SetCountry(const String& text);
    void SetIconId(int32_t id);
    String GetName();
    String GetCountry();
    String GetSecondName();
    int32_t GetIconId();
    void SetRating(int32_t slot, int32_t rating);
    // Stores the named profile's slot, 0 (no partner) when there is none.
    void SetPartner(const String& name);
    // The partner's slot, or -1 when there is no usable partner.
    int32_t GetPartnerSlot();
    ProfileSummary GetSummary(int32_t slot);
    ProfileSummary GetCurrentSummary();
    // Empty when there is no partner.
    ProfileSummary GetPartnerSummary();
    void ListProfiles(ProfileSummaryArray* array, bool skipCurrent);
    GameTotals GetTotalsByName(const String& name);

    ProfilePreferences GetPreferences();
    void SetPreferences(const ProfilePreferences& prefs);
    void ApplyPreferences();
    // 0-5, or -1 for none.
    int32_t GetPieceSet();
    AudioOptions GetAudioOptions();
    void SetAudioOptions(const AudioOptions& options);
    void ApplyAudioOptions();
    void ApplyVolumes();
    void SetDisplayOption(int32_t) {}

    ModeSettings GetModeSettings(int32_t mode);
    void SetModeSettings(int32_t mode, const ModeSettings& settings);
    static bool HasSaveSlot(int32_t mode) { return mode >= 0 && mode < kSavedGameSlots; }
    bool IsSavedGameUsed(int32_t slot);
    // Null for a slot outside 0-2 or without a current profile.
    SavedGameRecord* GetSavedGame(int32_t slot);
    ModeSettings* GetSavedGameModeSettings(int32_t slot);
    int32_t SaveCurrentGame(int32_t slot);
    void ClearSavedGame(int32_t slot);
    void ListSavedGames(int32_t slot, SavedGameEntryArray* array);
    void OnSavedGameLoaded(const SavedGameEntry&) {}

    int32_t GetCurrentSlot() const { return iCurrent; }
    ProfileRecord* Current();
    ChampionshipLadder& Ladder() { return ladder; }

private:
    ProfileRecord* Slot(int32_t slot);

    int32_t iCurrent;
    ChampionshipLadder ladder;
    SaveBlock* pBlock;
};

extern ProfileManager* g_pProfileManager;

// The running game into a saved game: the snapshot (last 256 plies at most),
// the mode's settings, in modes 0 and 2 the opponent and its index, the
// opponent's name, the local date, the clock and the current squares.
void FillSavedGame(SavedGameRecord* record, BoardModel& model, const ChessClock& clock, int32_t mode,
                   const ModeSettings& settings, const LoadedOpponent* opponent, int32_t opponentIndex,
                   const String& opponentName);
