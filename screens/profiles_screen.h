// The profiles screen of the main menu: which profile is current, switching
// to another, creating, editing or deleting one, and the current profile's
// game statistics.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "framework/widgets/popup_window.h"
#include "screens/profile_list.h"

class CallbackButton;
class ProfileEditor;
class RichTextBox;

// Text numbers of the screen.
enum : int32_t {
    kTextDeleteCancel = 5,
    kTextDeleteConfirm = 8,
    kTextDeleteQuestion = 13,
    kTextDeleteTitle = 14,
    kTextStatsDrawn = 223,
    kTextStatsLost = 228,
    kTextStatsTotal = 232,
    kTextStatsWon = 238,
    kTextProfileListTitle = 319,
    kTextDeleteButton = 338,
    kTextEditButton = 339,
    kTextStatisticsTitle = 344,
    kTextProfilesTitle = 346,
};

class ProfilesScreen : public PopupWindow, public ProfileListener {
public:
    static constexpr int32_t kListWidth = 275;
    static constexpr int32_t kBackWidth = 100;
    static constexpr int32_t kEditWidth = 70;
    static constexpr int32_t kStatsWidth = 235;
    static constexpr int32_t kStatsLines = 4;
    static constexpr int32_t kStatsTab = 120;
    static constexpr int32_t kStatsPanelWidth = 290;

    explicit ProfilesScreen(Widget* owner);
    ~ProfilesScreen() override;

    void OnVisibilityChanged() override;
    void OnProfilePicked(const String& name) override;
    void OnProfileEdited(const String& name) override;
    void OnProfileCreated(const String& name) override;

    void Refresh();
    void OnBack();
    void OnEdit();
    void OnDelete();
    void OnDeleteConfirmed();

    CallbackButton* const pBack;
    ProfileEditor* const pEditor;
    CallbackButton* const pEdit;
    CallbackButton* const pDelete;
    RichTextBox* const pStats;
    PopupWindow* const pStatsPanel;
    ProfileList* const pList;
    PopupWindow* const pListPanel;

private:
    struct Parts;
    ProfilesScreen(Widget* owner, Parts* parts);
    void MakeCurrent(const String& name);
};

// The four statistics lines (won, lost, drawn, total) in text-box codes.
String ProfileStatisticsText(int32_t won, int32_t lost, int32_t drawn);
