/*
 * Cuts two pictures into grids of cells, kept in two global sheets, and finds a cell's picture by
 * sheet and number; the sheets have to be built before a lookup and released when done.
 */
#include "screens/portraits.h"

#include "framework/resources/asset_catalogue.h"

ImageGrid ProfileIconSheet;
ImageGrid PortraitSheet;

void BuildMenuSheets() {
    if (g_pImages == nullptr) return;
    BuildMenuSheetsFrom(g_pImages->Get(kProfileIconImage), g_pImages->Get(kPortraitImage));
}

void BuildMenuSheetsFrom(Image* icons, Image* portraits) {
    ProfileIconSheet.Build(icons, kProfileIconColumns, kProfileIconRows);
    PortraitSheet.Build(portraits, kPortraitColumns, kPortraitRows);
}

void ReleaseMenuSheets() {
    ProfileIconSheet.Release();
    PortraitSheet.Release();
}

Image* GetPortraitImage(const PortraitCell& cell) {
    switch (cell.iSheet) {
        case PortraitCell::kProfileIcons:
            // Five columns by six rows allow cells 0 to 29.
            if (cell.iCell < 0 || cell.iCell >= kProfileIconColumns * kProfileIconRows) return nullptr;
            return ProfileIconSheet.GetCell(cell.iCell);
        case PortraitCell::kOpponentPortraits:
            // Here nine rows of five allow 0 to 44.
            if (cell.iCell < 0 || cell.iCell >= kPortraitColumns * kPortraitRows) return nullptr;
            return PortraitSheet.GetCell(cell.iCell);
        default:
            return nullptr;
    }
}
