/*
 * Manages the profiles kept in the fixed slots of a save block: choosing, creating, renaming and
 * deleting them, and reading and writing their options and saved games. iCurrent picks the slot
 * that most calls work on through Current(); without one, getters return defaults and setters do
 * nothing. Names are narrowed into byte fields on the way in and widened on the way out. Storing
 * an option and putting it into effect are separate calls, and the effects reach the rest of the
 * program through a table of hooks.
 */
#include "game/profile_manager.h"

#include <cstdio>
#include <cstring>

#include "framework/resources/text_table.h"
#include "framework/util/datetime.h"
#include "game/board_model.h"

ProfileManager* g_pProfileManager = nullptr;

namespace {

// The table is shared by all managers and starts out empty, so each use tests its pointer first.
ProfileManagerHooks s_hooks = {nullptr, nullptr, nullptr, nullptr};

// The field's text as a String.
String FieldText(const char* field, size_t size) {
    String s;
    WidenField(&s, field, size);
    return s;
}

// Compared as the text would be stored, so a name cut to its field still
// finds its profile.
bool FieldEquals(const char* field, size_t size, const String& text) {
    // The field size limits both the narrowing and the compare, so a field without a terminator is
    // not read past its end. Fields of up to 128 bytes fit the buffer. Two long texts that differ
    // only after the cut count as equal.
    char narrow[128];
    NarrowToField(narrow, size < sizeof narrow ? size : sizeof narrow, text);
    return std::strncmp(field, narrow, size) == 0;
}

String DefaultProfileName() {
    if (g_pTexts) {
        const String& text = g_pTexts->Get(kTextDefaultProfileName);
        // An empty table text must not get through, because CreateProfile refuses an empty name
        // and a new block would then be left without a profile.
        if (!text.IsEmpty()) return text;
    }
    return String(u"Player");
}

}  // namespace

void SetProfileManagerHooks(const ProfileManagerHooks& hooks) { s_hooks = hooks; }

// No profile is selected yet: slot -1 makes Current() return null until SelectProfile succeeds.
// The ladder works on the same block, which has to outlive both.
ProfileManager::ProfileManager(SaveBlock* block) : iCurrent(-1), pBlock(block) {
    ladder.iSlot = -1;
    ladder.iOutcome = 1;
    ladder.pBlock = block;
}

ProfileRecord* ProfileManager::Slot(int32_t slot) {
    if (!pBlock || slot < 0 || slot >= kProfileSlots) return nullptr;
    return &pBlock->profiles[slot];
}

ProfileRecord* ProfileManager::Current() { return Slot(iCurrent); }

// ---- Selection and creation ----

void ProfileManager::SelectLastProfile() {
    if (!pBlock) return;
    int16_t last = pBlock->iLastProfile;
    // The value -1 marks a block in which no profile has been selected so far. The result of
    // CreateProfile can be ignored: if the name is already in use, SelectProfile picks that
    // profile. Selecting also stores the slot, so this branch is not taken next time.
    if (last == -1) {
        String name = DefaultProfileName();
        CreateProfile(name, 0, String(), String());
        SelectProfile(name);
    } else if (ProfileRecord* p = Slot(last)) {
        // Selection goes by name, so a last slot with an empty name matches nothing, iCurrent
        // stays as it was and the search below takes over.
        SelectProfile(FieldText(p->szName, sizeof p->szName));
    }
    if (Current()) return;
    // A block whose last profile is gone: take the first there is.
    for (int32_t i = 0; i < kProfileSlots; ++i) {
        if (pBlock->profiles[i].IsUsed()) {
            SelectProfile(FieldText(pBlock->profiles[i].szName, sizeof pBlock->profiles[i].szName));
            return;
        }
    }
}

void ProfileManager::SelectProfile(const String& name) {
    int32_t slot = FindProfile(name);
    // An unknown name leaves the former selection in place.
    if (slot < 0) return;
    iCurrent = slot;
    pBlock->iLastProfile = static_cast<int16_t>(slot);
    ladder.iSlot = slot;
    // This has to come last: it reads the preferences through iCurrent and then saves, by which
    // time iLastProfile must hold the new slot.
    ApplyPreferences();
}

int32_t ProfileManager::ValidateNewProfile(const String& name, const String& secondName) {
    // The order decides which code is returned when several apply: with all slots full, a name in
    // use is still reported as no free slot. An empty second name is allowed for any number of
    // profiles.
    if (name.IsEmpty()) return kProfileEmptyName;
    if (!HasFreeSlot()) return kProfileNoFreeSlot;
    if (FindProfile(name) >= 0) return kProfileNameInUse;
    if (!secondName.IsEmpty() && FindProfileBySecondName(secondName) >= 0) return kProfileSecondNameInUse;
    return kProfileOk;
}

int32_t ProfileManager::CreateProfile(const String& name, int32_t iconId, const String& country,
                                      const String& secondName) {
    int32_t code = ValidateNewProfile(name, secondName);
    if (code != kProfileOk) return code;
    // The lowest free slot is taken, so the slot of a deleted profile is used again. The new
    // profile is not selected here.
    ProfileRecord* p = Slot(FindFreeSlot());
    if (!p) return kProfileNoFreeSlot;
    p->SetEmpty();
    DateTime now(false);
    char stamp[64];
    // Zero padding gives a fixed 14 digits from year down to second, so stamps compare as text in
    // order of time.
    std::snprintf(stamp, sizeof stamp, "%.4d%.2d%.2d%.2d%.2d%.2d", now.sYear, now.sMonth, now.sDay, now.sHour,
                  now.sMinute, now.sSecond);
    std::memset(p->szCreated, 0, sizeof p->szCreated);
    std::memcpy(p->szCreated, stamp, std::strlen(stamp) < sizeof p->szCreated ? std::strlen(stamp) : 15);
    NarrowToField(p->szName, sizeof p->szName, name);
    p->iIconId = static_cast<int16_t>(iconId);
    NarrowToField(p->szCountry, sizeof p->szCountry, country);
    NarrowToField(p->szSecondName, sizeof p->szSecondName, secondName);
    p->iRating = kNewProfileRating;
    p->aReserved[0] = 0;
    return kProfileOk;
}

bool ProfileManager::HasFreeSlot() { return FindFreeSlot() >= 0; }

int32_t ProfileManager::FindFreeSlot() {
    for (int32_t i = 0; i < kProfileSlots; ++i) {
        if (pBlock && !pBlock->profiles[i].IsUsed()) return i;
    }
    return -1;
}

int32_t ProfileManager::FindProfile(const String& name) {
    if (!pBlock || name.IsEmpty()) return -1;
    for (int32_t i = 0; i < kProfileSlots; ++i) {
        const ProfileRecord& p = pBlock->profiles[i];
        if (p.IsUsed() && FieldEquals(p.szName, sizeof p.szName, name)) return i;
    }
    return -1;
}

int32_t ProfileManager::FindProfileBySecondName(const String& text) {
    if (!pBlock || text.IsEmpty()) return -1;
    for (int32_t i = 0; i < kProfileSlots; ++i) {
        const ProfileRecord& p = pBlock->profiles[i];
        if (p.IsUsed() && p.szSecondName[0] && FieldEquals(p.szSecondName, sizeof p.szSecondName, text)) return i;
    }
    return -1;
}

void ProfileManager::DeleteProfile(const String& name) {
    int32_t slot = FindProfile(name);
    if (slot < 0) return;
    pBlock->profiles[slot].SetEmpty();
    // Partners are stored as slot numbers. Without this pass, a new profile created in the freed
    // slot would become the partner of everyone who had chosen the deleted one. The value 0 stands
    // for no partner.
    for (ProfileRecord& p : pBlock->profiles) {
        if (p.modeSettings[1].iPartner == slot) p.modeSettings[1].iPartner = 0;
    }
}

int32_t ProfileManager::RenameProfile(const String& name) {
    ProfileRecord* p = Current();
    if (!p) return kProfileOk;
    // This test must come before the search, since FindProfile would find the current profile
    // itself and report its own name as in use.
    if (FieldEquals(p->szName, sizeof p->szName, name)) return kProfileOk;
    if (name.IsEmpty()) return kProfileEmptyName;
    if (FindProfile(name) >= 0) return kProfileNameInUse;
    // The profile keeps its slot, so partner numbers, the ladder and iLastProfile stay valid after
    // a rename.
    NarrowToField(p->szName, sizeof p->szName, name);
    return kProfileOk;
}

int32_t ProfileManager::SetSecondName(const String& text) {
    ProfileRecord* p = Current();
    if (!p) return kProfileOk;
    if (FieldEquals(p->szSecondName, sizeof p->szSecondName, text)) return kProfileOk;
    // An empty text finds no profile, so it passes this check and clears the field.
    int32_t other = FindProfileBySecondName(text);
    if (other >= 0 && other != iCurrent) return kProfileSecondNameInUse;
    NarrowToField(p->szSecondName, sizeof p->szSecondName, text);
    return kProfileOk;
}

void ProfileManager::SetCountry(const String& text) {
    if (ProfileRecord* p = Current()) NarrowToField(p->szCountry, sizeof p->szCountry, text);
}

void ProfileManager::SetIconId(int32_t id) {
    // Written as 32 bits over the icon and its pad, as the file has it.
    if (ProfileRecord* p = Current()) {
        // An id of 5 gives icon 5 and pad 0, while -1 puts -1 in both halves. GetIconId reads back
        // only the low half.
        p->iIconId = static_cast<int16_t>(id);
        p->iPad = static_cast<int16_t>(id >> 16);
    }
}

String ProfileManager::GetName() {
    ProfileRecord* p = Current();
    return p ? FieldText(p->szName, sizeof p->szName) : String();
}

String ProfileManager::GetCountry() {
    ProfileRecord* p = Current();
    return p ? FieldText(p->szCountry, sizeof p->szCountry) : String();
}

String ProfileManager::GetSecondName() {
    ProfileRecord* p = Current();
    return p ? FieldText(p->szSecondName, sizeof p->szSecondName) : String();
}

int32_t ProfileManager::GetIconId() {
    ProfileRecord* p = Current();
    return p ? p->iIconId : 0;
}

void ProfileManager::SetRating(int32_t slot, int32_t rating) {
    ProfileRecord* p = Slot(slot);
    if (!p) return;
    // The change must be added before the old rating is overwritten. Going from 1200 to 1215 and
    // then to 1205 adds 15 and then -10, so the change grows by 5 in all.
    p->iRatingChange += rating - p->iRating;
    p->iRating = rating;
}

void ProfileManager::SetPartner(const String& name) {
    ProfileRecord* p = Current();
    if (!p) return;
    int32_t slot = FindProfile(name);
    // An empty or unknown name stores 0, which GetPartnerSlot reads as no partner; the profile in
    // slot 0 therefore cannot be a partner.
    p->modeSettings[1].iPartner = static_cast<int16_t>(slot < 0 ? 0 : slot);
}

int32_t ProfileManager::GetPartnerSlot() {
    ProfileRecord* p = Current();
    if (!p) return -1;
    int32_t slot = p->modeSettings[1].iPartner;
    // The stored number is checked on each read, because the slot may have become the current one
    // or been emptied since it was set.
    if (slot <= 0 || slot >= kProfileSlots || slot == iCurrent || !pBlock->profiles[slot].IsUsed()) return -1;
    return slot;
}

ProfileSummary ProfileManager::GetSummary(int32_t slot) {
    ProfileSummary s;
    ProfileRecord* p = Slot(slot);
    if (!p || !p->IsUsed()) return s;
    s.name = FieldText(p->szName, sizeof p->szName);
    s.country = FieldText(p->szCountry, sizeof p->szCountry);
    s.iIconId = p->iIconId;
    s.iRating = p->iRating;
    return s;
}

ProfileSummary ProfileManager::GetCurrentSummary() { return GetSummary(iCurrent); }

ProfileSummary ProfileManager::GetPartnerSummary() {
    int32_t slot = GetPartnerSlot();
    return slot < 0 ? ProfileSummary() : GetSummary(slot);
}

void ProfileManager::ListProfiles(ProfileSummaryArray* array, bool skipCurrent) {
    if (!pBlock || !array) return;
    for (int32_t i = 0; i < kProfileSlots; ++i) {
        const ProfileRecord& p = pBlock->profiles[i];
        // Entries are added in slot order after whatever the array already holds; it is not
        // cleared here.
        if (!p.IsUsed() || (skipCurrent && i == iCurrent)) continue;
        ProfileSummary s = GetSummary(i);
        s.created = FieldText(p.szCreated, sizeof p.szCreated);
        // GetSummary leaves the creation stamp and the totals unset, so they are filled in here,
        // the totals as a sum over the profile's whole totals array.
        s.totals = GetTotalsByName(s.name);
        array->Append(s);
    }
}

GameTotals ProfileManager::GetTotalsByName(const String& name) {
    GameTotals sum = {0, 0, 0, 0};
    ProfileRecord* p = Slot(FindProfile(name));
    if (!p) return sum;
    for (const GameTotals& t : p->totals) {
        sum.iWon = static_cast<int16_t>(sum.iWon + t.iWon);
        sum.iLost = static_cast<int16_t>(sum.iLost + t.iLost);
        sum.iTied = static_cast<int16_t>(sum.iTied + t.iTied);
    }
    return sum;
}

// ---- Options ----

ProfilePreferences ProfileManager::GetPreferences() {
    ProfilePreferences prefs;
    if (ProfileRecord* p = Current()) {
        prefs = p->prefs;
    } else {
        prefs.SetDefault();
    }
    return prefs;
}

void ProfileManager::SetPreferences(const ProfilePreferences& prefs) {
    if (ProfileRecord* p = Current()) p->prefs = prefs;
}

void ProfileManager::ApplyPreferences() {
    // The hook is optional, but the save happens either way. SetPreferences only stores, so a
    // change takes effect when this is called after it.
    if (s_hooks.pfnApplyPreferences) s_hooks.pfnApplyPreferences(GetPreferences(), GetPieceSet());
    SaveDataNow();
}

int32_t ProfileManager::GetPieceSet() {
    ProfilePreferences prefs = GetPreferences();
    int32_t variant = prefs.iPieceVariant ? 1 : 0;
    switch (prefs.iBoardStyle) {
        // Each board style owns a pair of sets, and the variant picks one of the two: style 2
        // gives 0 or 1, style 1 gives 2 or 3, style 0 gives 4 or 5. Style 1 with a nonzero variant
        // is set 3.
        case 2: return variant;
        case 1: return 2 + variant;
        case 0: return 4 + variant;
        default: return -1;
    }
}

AudioOptions ProfileManager::GetAudioOptions() {
    AudioOptions options;
    // Audio options belong to the block, not to a profile, so they stay the same when another
    // profile is selected.
    if (pBlock) {
        options = pBlock->audio;
    } else {
        options.SetDefault();
    }
    return options;
}

void ProfileManager::SetAudioOptions(const AudioOptions& options) {
    if (pBlock) pBlock->audio = options;
}

void ProfileManager::ApplyAudioOptions() {
    ApplyVolumes();
    AudioOptions options = GetAudioOptions();
    SetDisplayOption(options.bDisplayOption);
    if (s_hooks.pfnApplyPanelAnimation) s_hooks.pfnApplyPanelAnimation(options.bAnimatePanels != 0);
}

void ProfileManager::ApplyVolumes() {
    AudioOptions options = GetAudioOptions();
    if (s_hooks.pfnApplyVolumes) {
        // Switched-off sound or music is passed on as volume 0 while the stored level is kept, so
        // switching it on again brings the old level back.
        s_hooks.pfnApplyVolumes(options.bSoundOn ? options.uSoundVolume : 0,
                                options.bMusicOn ? options.uMusicVolume : 0);
    }
}

// ---- Mode settings and saved games ----

ModeSettings ProfileManager::GetModeSettings(int32_t mode) {
    ModeSettings settings;
    ProfileRecord* p = Current();
    if (p && mode >= 0 && mode < kGameModesStored) {
        settings = p->modeSettings[mode];
    } else {
        settings.SetDefault();
    }
    return settings;
}

void ProfileManager::SetModeSettings(int32_t mode, const ModeSettings& settings) {
    ProfileRecord* p = Current();
    if (p && mode >= 0 && mode < kGameModesStored) p->modeSettings[mode] = settings;
}

SavedGameRecord* ProfileManager::GetSavedGame(int32_t slot) {
    ProfileRecord* p = Current();
    // The pointer returned below leads into the save block itself, so writing through it changes
    // the stored game directly. It keeps pointing at this profile's record even after another one
    // is selected.
    if (!p || !HasSaveSlot(slot)) return nullptr;
    return &p->savedGames[slot];
}

ModeSettings* ProfileManager::GetSavedGameModeSettings(int32_t slot) {
    SavedGameRecord* g = GetSavedGame(slot);
    return g ? &g->modeSettings : nullptr;
}

bool ProfileManager::IsSavedGameUsed(int32_t slot) {
    SavedGameRecord* g = GetSavedGame(slot);
    return g && g->IsUsed();
}

int32_t ProfileManager::SaveCurrentGame(int32_t slot) {
    SavedGameRecord* target = GetSavedGame(slot);
    if (!target || !s_hooks.pfnFillSavedGame) return 1;
    // The game is built in a separate record and copied over in one step, so the old save is still
    // intact while the hook runs, and stays if memory runs out.
    SavedGameRecord* fresh = new (std::nothrow) SavedGameRecord;
    if (!fresh) return 1;
    fresh->SetEmpty();
    s_hooks.pfnFillSavedGame(fresh, slot);
    *target = *fresh;
    delete fresh;
    return 1;
}

void ProfileManager::ClearSavedGame(int32_t slot) {
    if (SavedGameRecord* g = GetSavedGame(slot)) g->SetEmpty();
}

void ProfileManager::ListSavedGames(int32_t slot, SavedGameEntryArray* array) {
    if (!array) return;
    // The result is one entry for a used slot and an empty array otherwise, so a caller can reuse
    // its array.
    array->Clear();
    SavedGameRecord* g = GetSavedGame(slot);
    if (!g || !g->IsUsed()) return;
    SavedGameEntry entry;
    entry.iProfileSlot = iCurrent;
    entry.iSavedGameSlot = slot;
    entry.date = g->date;
    entry.opponentName = FieldText(g->szOpponent, sizeof g->szOpponent);
    for (int i = 0; i < 64; ++i) entry.aiSquares[i] = g->squares[i];
    // Any nonzero side is turned into exactly 1.
    entry.bWhiteToMove = g->iSide != 0 ? 1 : 0;
    array->Append(entry);
}

void FillSavedGame(SavedGameRecord* record, BoardModel& model, const ChessClock& clock, int32_t mode,
                   const ModeSettings& settings, const LoadedOpponent* opponent, int32_t opponentIndex,
                   const String& opponentName) {
    GameSnapshot snapshot;
    snapshot.TakeFromBoard(model, kSavedGameMaxMoves);
    snapshot.WriteToSavedGame(*record);
    record->modeSettings = settings;
    // The opponent's own record is stored only in modes 0 and 2 and only when one is given. The
    // index must be set after the settings are copied, or the copy would overwrite it.
    if ((mode == 0 || mode == 2) && opponent) {
        record->opponent = opponent->record;
        record->modeSettings.iOpponent = static_cast<int16_t>(opponentIndex);
    }
    NarrowToField(record->szOpponent, sizeof record->szOpponent, opponentName);
    DateTime now(true);
    record->date.iYear = now.sYear;
    record->date.iMonth = now.sMonth;
    record->date.iDay = now.sDay;
    record->date.iHour = now.sHour;
    record->date.iMinute = now.sMinute;
    record->date.iSpare = 0;
    record->clock = clock.State();
    // ListSavedGames shows the position from these squares, without having to replay the moves.
    CopySquaresFromBoard(record->squares, model);
}
