// The current profile's saved game of a chosen game mode, listed with its
// date and opponent; OK continues it.
#pragma once

#include <cstdint>

#include "game/profile_manager.h"
#include "screens/game_library_screen.h"

// Text numbers of the saved-games browser.
enum : int32_t {
    kTextSavedGamesExhibition = 45,
    kTextSavedGamesHeading = 46,
    kTextSavedGamesChooserCaption = 49,
    kTextSavedGamesNone = 50,
    kTextSavedGamesPanelTitle = 51,
    kTextSavedGamesVsComputer = 52,
    kTextSavedGamesVsHuman = 53,
    kTextSavedGamesOk = 291,
    kTextSavedGamesTitle = 296,
};

// One list line: "m/d/yyyy h:mm", a tab and the opponent; three dashes for
// an undated game.
String FormatSavedGameLine(const SavedGameEntry& entry);

class SavedGamesScreen : public BrowserScreen {
public:
    explicit SavedGamesScreen(Widget* owner);
    ~SavedGamesScreen() override;

    // Always opens on the first category.
    void OnVisibilityChanged() override;

    // Continues the chosen saved game.
    void OnOk();
    // Chooser lines 0, 1, 2 are game modes 1, 0, 2. Accepts.
    int32_t OnChooser(int32_t line);
    // The saved game of the current mode into the list.
    void FillList();

    int32_t GetEntryCount() const override { return entries.Count(); }
    int32_t GetGameMode() const { return iGameMode; }
    const SavedGameEntryArray& GetEntries() const { return entries; }

private:
    SavedGameEntryArray entries;
    int32_t iGameMode;
};
