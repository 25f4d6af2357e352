// The player that plays a side with the engine: per-frame thinking, a
// random think delay, pondering or predicting the human's reply for coach
// comments, and the draw counter that answers draw offers.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "game/opponent.h"
#include "game/players.h"

class BoardModel;
class EngineController;

// Text numbers of the coach and hint sentences.
enum : int32_t {
    kTextGoodMove = 140,          // 140-145 by gain
    kTextHintQuietTo = 146,       // 146, 147 (r = 1)
    kTextHintWithYour = 148,
    kTextHintFrom = 149,
    kTextHintCaptureForms = 150,  // 150-153 and 154-157
    kTextCoachBecause = 158,
    kTextCoachWithThe = 159,
    kTextCoachFrom = 160,
    kTextCoachTo = 161,
    kTextHintQuietFrom = 162,     // 162, 163 (r = 1)
    kTextHintOn = 164,
    kTextCoachCaptureOn = 165,
    kTextCoachQuietFrom = 166,
    kTextSentenceEnd = 167,
    kTextPieceBishop = 168,
    kTextPieceKing = 169,
    kTextPieceKnight = 170,
    kTextPiecePawn = 171,
    kTextPieceQueen = 172,
    kTextPieceRook = 173,
    kTextHintQuiet = 174,         // 174-176
    kTextHintCapture = 177,       // 177/178, 179/180
    kTextCoachCapture = 181,      // 181-183
    kTextCoachQuiet = 184,        // 184/185, 186/187
    kTextBadMove = 188,           // 188-193 by loss
    kTextFileNames = 420,         // a-h
    kTextRankNames = 448,         // 1-8
};

// The piece name of an engine piece code ("" for an empty square), and a
// square as its file letter and rank digit.
String PieceName(int32_t piece);
String SquareName(uint32_t square);

// Coach comments. gain: the human's gain over the predicted reply, in
// centipawns; detail 0 (most) to 2, above 2 the first sentence only. The
// board is the position the computer is to move in, best the move the
// analysis found for it, mover the computer's name.
String GoodMoveComment(int32_t gain);
String BadMoveComment(int32_t gain, int32_t detail, BoardModel& board, uint32_t best, const String& mover);
// The coach margin of a coach level: 20, 50, or 0 for no comments.
int32_t CoachMargin(int32_t level);
// 1 praise, -1 warning, 0 nothing for the human's gain at a coach level.
int32_t CoachVerdict(int32_t gain, int32_t level);

// Where the analysing and hint records come from (tests replace it).
typedef bool (*OpponentLoader)(LoadedOpponent* out, int32_t index);
void SetOpponentLoader(OpponentLoader loader);
bool LoadOpponent(LoadedOpponent* out, int32_t index);

class ComputerPlayer : public Player {
public:
    ComputerPlayer(uint8_t side, GameSession* session);

    void Update(bool isMyTurn) override;
    void OnOpponentMoved(uint32_t move) override;
    void OnPositionChanged() override;
    String GetName() override;
    String GetDescription() override;
    PortraitCell GetPortrait() override;
    int32_t GetRating() override;
    void ResetEngineState() override { bNeedsSetup = 1; }

    // A draw offer is taken only after four drawish moves late in the game.
    bool AcceptsDraw() const { return iDrawCounter == 0; }

    uint8_t bNeedsSetup;
    uint8_t bConfigured;
    int32_t iOpponentIndex;
    int32_t iDrawCounter;
    uint32_t uReadyMove;
    uint32_t uPlayAt;
    uint8_t bPlaying;
    uint8_t bPredicting;
    uint32_t uPredictedReply;
    int32_t iPredictedScore;
    String comment;

private:
    void MyTurn();
    void OpponentsTurn();
    void ConfigureSearch(const LoadedOpponent& record);
    void DrawPlayTime();
    void AnalysisDone();
    // This side's score from the controller's white-side score.
    int32_t OwnScore() const;
    bool FastGame() const;

    LoadedOpponent analysis;  // the coach's record while it analyses
};
