/*
 * Finds the pictures of a board: piece codes, squares and display rows become frame numbers in the
 * set's strips, and a picture is traced back to its piece by searching those same frames. The
 * bank's constructor fills in the themes and sets from the image tables and puts empty stand-by
 * objects where something is missing. Board views then share a set through its reference count,
 * and the last release unloads its pictures.
 */
#include "screens/piece_set.h"

#include "framework/resources/asset_catalogue.h"

PieceSetBank* g_pPieceSetBank = nullptr;

Image* PieceSet::DecorImage(ImageStrip* strip, bool secondPair, bool flipped) const {
    if (strip == nullptr) return nullptr;
    // Without frames the whole source picture serves both pairs and both directions.
    if (strip->GetFrameCount() == 0) return strip->GetSourceImage();
    return strip->GetFrame((secondPair ? 2 : 0) + (flipped ? 1 : 0));
}

// The frame number is a sum of three parts: the type's first frame, the colour's offset and the
// offset of the display row. Code 0x16 splits into type 6 and the white bit; a code without that
// bit counts as black.
Image* PieceSet::PieceImage(int32_t code, int32_t rank, bool flipped) const {
    if (code == 0 || pPieceStrip == nullptr) return nullptr;
    const BoardGeometry& g = Geometry();
    const int32_t type = code & kPieceTypeMask;
    const int32_t first = g.PieceFirstFrame(type);
    if (first < 0) return nullptr;
    const int32_t colour = (code & kPieceWhiteBit) ? g.WhiteOffset() : g.BlackOffset();
    return pPieceStrip->GetFrame(first + colour + g.RowFrameOffset(DisplayRow(rank, flipped)));
}

Image* PieceSet::SquareImage(int32_t square, bool flipped) const {
    // The mask rejects negative numbers and those above 63 in one test.
    if (pTheme->pSquareStrip == nullptr || (square & ~63) != 0) return nullptr;
    const int32_t row = DisplayRow(square >> 3, flipped);
    const int32_t column = flipped ? 7 - (square & 7) : (square & 7);
    // Frames run from the top display row down. Square 12 is row 1, column 4, so frame 6 * 8 + 4 =
    // 52; flipped it is row 6, column 3, so frame 11.
    return pTheme->pSquareStrip->GetFrame((7 - row) * 8 + column);
}

Image* PieceSet::BadgeImage(int32_t displayRow) const {
    if (pPieceStrip == nullptr) return nullptr;
    const BoardGeometry& g = Geometry();
    return pPieceStrip->GetFrame(g.BadgeFirstFrame() + g.RowFrameOffset(displayRow));
}

// Compares addresses, not picture contents, over the frames from the piece's first one up to its
// frame for display row 7.
bool PieceSet::IsFrameOfPiece(const Image* image, int32_t type, int32_t colourOffset) const {
    if (image == nullptr || pPieceStrip == nullptr) return false;
    const BoardGeometry& g = Geometry();
    const int32_t first = g.PieceFirstFrame(type) + colourOffset;
    const int32_t last = first + g.RowFrameOffset(7);
    for (int32_t f = first; f <= last; ++f)
        if (pPieceStrip->GetFrame(f) == image) return true;
    return false;
}

int32_t PieceSet::PieceCodeOfImage(const Image* image) const {
    if (image == nullptr) return 0;
    const BoardGeometry& g = Geometry();
    for (int32_t type = 1; type <= 6; ++type)
        if (IsFrameOfPiece(image, type, g.WhiteOffset())) return kPieceWhiteBit + type;
    // A black king comes back as 6, not as the board's 0x26. PieceImage accepts either, as neither
    // has the white bit.
    for (int32_t type = 1; type <= 6; ++type)
        if (IsFrameOfPiece(image, type, g.BlackOffset())) return type;
    return 0;
}

bool PieceSet::ImageShowsPiece(const Image* image, int32_t code) const {
    if (code == 0) return image == nullptr;
    const int32_t type = code & kPieceTypeMask;
    if (type < 1 || type > 6) return false;
    const BoardGeometry& g = Geometry();
    return IsFrameOfPiece(image, type, (code & kPieceWhiteBit) ? g.WhiteOffset() : g.BlackOffset());
}

// Frames of one piece drawn for different rows count as the same, and so do two nulls. The first
// colour and type that either picture belongs to decides the answer.
bool PieceSet::SamePiece(const Image* a, const Image* b) const {
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    const BoardGeometry& g = Geometry();
    const int32_t offsets[2] = {g.WhiteOffset(), g.BlackOffset()};
    for (int32_t colour : offsets) {
        for (int32_t type = 1; type <= 6; ++type) {
            const bool hasA = IsFrameOfPiece(a, type, colour);
            const bool hasB = IsFrameOfPiece(b, type, colour);
            if (hasA || hasB) return hasA && hasB;
        }
    }
    return false;
}

void PieceSet::Release() const {
    if (--iRefCount != 0) return;
    if (pBoardImage != nullptr) pBoardImage->Unload();
    if (pPieceStrip != nullptr) pPieceStrip->Unload();
    if (pDecorStripA != nullptr) pDecorStripA->Unload();
    if (pDecorStripB != nullptr) pDecorStripB->Unload();
}

PieceSetBank::PieceSetBank() {
    ImageTable* images = g_pImages;
    ImageStripTable* strips = g_pImageStrips;
    // A strip from the tables, bound once to its source picture.
    auto bound = [&](int32_t strip, int32_t image) -> ImageStrip* {
        if (strip < 0 || strips == nullptr || images == nullptr) return &emptyStrip;
        ImageStrip* s = strips->Get(strip);
        if (s == nullptr) return &emptyStrip;
        s->Bind(images->Get(image));
        return s;
    };
    // Done before any set is filled, so the fallback strip has a source picture to give.
    emptyStrip.Bind(&emptyImage);
    for (int32_t t = 0; t < kBoardThemeCount; ++t) {
        aThemes[t].pGeometry = kBoardThemeGeometries[t];
        aThemes[t].pSquareStrip = bound(kBoardThemeOverlayStrips[t], kBoardThemeOverlayImages[t]);
    }
    for (int32_t i = 0; i < kPieceSetCount; ++i) {
        const PieceSetAssets& a = kPieceSetAssets[i];
        PieceSet& s = aSets[i];
        // Sets point into this bank's own themes, which is one reason it must not be copied.
        s.pTheme = &aThemes[a.iTheme];
        s.pBoardImage = images != nullptr ? images->Get(a.iBoardImage) : nullptr;
        if (s.pBoardImage == nullptr) s.pBoardImage = &emptyImage;
        s.pPieceStrip = bound(a.iPieceStrip, a.iPieceImage);
        s.pDecorStripA = bound(a.iDecorStripA, a.iDecorImageA);
        s.pDecorStripB = bound(a.iDecorStripB, a.iDecorImageB);
        s.iRefCount = 0;
    }
}
