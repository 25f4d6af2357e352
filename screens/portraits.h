// The two sprite sheets of the menus: the 30 profile icons and the 45
// club-opponent portraits, five to a row. Built by the application root
// once the pack is read, released at exit.
#pragma once

#include <cstdint>

#include "framework/graphics/image.h"
#include "game/players.h"

constexpr int32_t kProfileIconImage = 18;
constexpr int32_t kProfileIconColumns = 5;
constexpr int32_t kProfileIconRows = 6;
constexpr int32_t kPortraitImage = 30;
constexpr int32_t kPortraitColumns = 5;
constexpr int32_t kPortraitRows = 9;

extern ImageGrid ProfileIconSheet;
extern ImageGrid PortraitSheet;

// Cuts both sheets from the pack's images 18 and 30 (nothing without the
// image table).
void BuildMenuSheets();
// The same from the given pictures (a null one leaves its sheet empty).
void BuildMenuSheetsFrom(Image* icons, Image* portraits);
void ReleaseMenuSheets();

// The picture of a cell named by the game's lookups (GetProfileIcon,
// GetOpponentPortrait): cell n is column n mod 5 of row n / 5. Null for no
// sheet, a cell outside it, or before the sheets are built.
Image* GetPortraitImage(const PortraitCell& cell);
