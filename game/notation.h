// Move notation: moves as text and back, in standard algebraic notation over
// one of three letter sets, or in a long coordinate form. Every symbol is a
// text of the text table, so the notation follows the pack's language.
#pragma once

#include <cstdint>

#include "framework/util/string.h"

class BoardModel;
class GameSession;

// Text numbers of the notation's symbols.
enum NotationText : int32_t {
    kTextSanNoCapture = 413,
    kTextCaptureMark = 414,
    kTextCastleKingSide = 415,
    kTextCastleQueenSide = 416,
    kTextCheckMark = 417,
    kTextMateMark = 418,
    kTextFileA = 420,            // a-h: 420-427
    kTextCoordinateSeparator = 434,
    kTextPromotionMark = 447,
    kTextRank1 = 448,            // 1-8: 448-455
};

enum NotationStyle : int32_t {
    kNotationSanSet0 = 0,
    kNotationSanSet1 = 1,
    kNotationCoordinate = 2,
    kNotationSanPgn = 3,  // SAN with set 2
};

// Piece types as the move word carries them (bits 25-27).
enum NotationPiece : int32_t {
    kNotationPawn = 0,
    kNotationKnight,
    kNotationBishop,
    kNotationRook,
    kNotationQueen,
    kNotationKing,
};

// Six letters in the order pawn, knight, bishop, rook, queen, king.
struct NotationLetterSet {
    const String* apLetters[6];
};

// The three letter sets, pointing into the text table.
class NotationSymbols {
public:
    // Created on first use.
    static NotationSymbols* Get();
    // Freed by the root at the end.
    static void Release();

    const NotationLetterSet* GetSet(int32_t set) const;

private:
    NotationSymbols();

    NotationLetterSet aSets[3];
};

class MoveNotation {
public:
    explicit MoveNotation(const NotationLetterSet* letters) : pLetters(letters) {}
    virtual ~MoveNotation() {}

    // The model holds the position after the move.
    virtual String FormatMove(BoardModel& model, uint32_t move) = 0;
    // The model holds the position before the move; 0 when the text names
    // no legal move.
    virtual uint32_t ParseMove(BoardModel& model, const String& text) = 0;

    virtual const String& RankText(int32_t rank);
    virtual const String& FileText(int32_t file);
    // 0-7, or 8 when the character is no rank / file.
    virtual int32_t ParseRank(const String& text);
    virtual int32_t ParseFile(const String& text);
    // Promotion code 1 knight ... 4 queen, or 0.
    virtual int32_t ParsePiece(const String& text);
    // The letter for a promotion code; the pawn entry for any other code.
    virtual const String& PieceText(int32_t code);

    // Characters [index, index + length) of the text's narrow form.
    static String SubstringNarrow(const String& text, int32_t index, int32_t length);

protected:
    // The set the promotion letters come from (set 0 when this notation has none).
    const NotationLetterSet* Letters() const;
    // Check or mate mark for the side now to move, or empty.
    static String CheckSuffix(BoardModel& model);
    static uint32_t ParseCastling(BoardModel& model, const String& text);

    const NotationLetterSet* pLetters;
};

class SanNotation : public MoveNotation {
public:
    // set: 0, 1 or 2.
    explicit SanNotation(int32_t set);
    String FormatMove(BoardModel& model, uint32_t move) override;
    uint32_t ParseMove(BoardModel& model, const String& text) override;
};

class CoordinateNotation : public MoveNotation {
public:
    CoordinateNotation() : MoveNotation(nullptr) {}
    String FormatMove(BoardModel& model, uint32_t move) override;
    uint32_t ParseMove(BoardModel& model, const String& text) override;
};

// The notation of a style; null for a style outside 0-3.
MoveNotation* CreateNotation(int32_t style);

// The texts of all moves of a game, for the move lists and the PGN writer.
class MoveTextList {
public:
    MoveTextList();
    ~MoveTextList();

    void SetNotation(int32_t style);
    // Every visible move, the model left at its move number.
    void Rebuild(BoardModel& model);
    void AppendMove(BoardModel& model, uint32_t move);
    // The same on a session's board model.
    void RebuildFromSession(GameSession& session);
    void AppendSessionMove(GameSession& session, uint32_t move);
    void RemoveLast();
    void Clear();

    int32_t GetCount() const { return iCount; }
    const String& Get(int32_t index) const;
    MoveNotation* GetNotation() const { return pNotation; }

private:
    MoveTextList(const MoveTextList&) = delete;
    MoveTextList& operator=(const MoveTextList&) = delete;

    void Append(const String& text);

    String* pTexts;
    int32_t iCount;
    int32_t iCapacity;
    MoveNotation* pNotation;
};
