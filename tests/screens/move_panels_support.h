// Shared set-up of the move-panel and review-board suites: the headless
// clock, the game's texts, a fixed-pitch font in the three game fonts, and a
// live session of two humans played through its move road.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/font.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/game_session.h"
#include "game/game_settings.h"
#include "game/test_texts.h"
#include "port/device/device.h"

namespace movepanels {

// The test font's bytes read into every game font, so that every style of
// the screens measures 6 pixels a character.
struct GameFonts {
    GameFonts() {
        for (int32_t i = 0; i < kPackFontCount; ++i) {
            Font& f = (*g_pFonts)[i];
            f.FreeGlyphs();
            std::vector<uint8_t> bytes = FontBytes();
            MemoryStream in(bytes.data(), bytes.size());
            f.Read(in);
            f.SetGlyphSheet(&source.sheet);
        }
    }
    ~GameFonts() {
        for (int32_t i = 0; i < kPackFontCount; ++i) {
            (*g_pFonts)[i].FreeGlyphs();
            (*g_pFonts)[i].SetGlyphSheet(nullptr);
        }
    }
    static std::vector<uint8_t> FontBytes() {
        std::vector<uint8_t> bytes;
        auto put = [&bytes](int32_t v) {
            bytes.push_back(static_cast<uint8_t>(v));
            bytes.push_back(static_cast<uint8_t>(v >> 8));
        };
        put(kTestFontHeight);
        put(126 - 32 + 1);
        for (int32_t code = 32; code <= 126; ++code) {
            put(code);
            put(code == 32 ? 6 : 0);
            put(0);
            put(kTestGlyphWidth);
            put(kTestFontHeight);
            put(kTestGlyphWidth);
            put(0);
            put(kTestFontHeight);
        }
        return bytes;
    }
    TestFont source;
};

inline std::u16string U(const String& s) {
    std::u16string out;
    for (const char16_t* p = s.GetBuffer(); p != nullptr && *p; ++p) out += *p;
    return out;
}

// "e2e4" / "e7e8q" on the session's board, through PlayMove.
inline bool PlayOn(GameSession& session, const char* m) {
    uint32_t promotion = 0;
    switch (m[4]) {
        case 'n': promotion = 1; break;
        case 'b': promotion = 2; break;
        case 'r': promotion = 3; break;
        case 'q': promotion = 4; break;
        default: break;
    }
    uint32_t move = 0;
    session.Board().CreateMove(MakeSquare(m[1] - '1', m[0] - 'a'), MakeSquare(m[3] - '1', m[2] - 'a'), promotion,
                               &move);
    if (move == 0) {
        ADD_FAILURE() << "not legal here: " << m;
        return false;
    }
    return session.PlayMove(move) == 1;
}

inline bool PlayAll(GameSession& session, const std::vector<const char*>& moves) {
    for (const char* m : moves)
        if (!PlayOn(session, m)) return false;
    return true;
}

// Piece codes of all squares and the side to move: two boards show the
// same position exactly when these are equal.
inline std::vector<int32_t> Position(BoardModel& board) {
    std::vector<int32_t> p;
    for (uint32_t sq = 0; sq < 64; ++sq) p.push_back(board.GetPiece(sq));
    p.push_back(board.IsBlackToMove() ? 1 : 0);
    return p;
}

// A live session of two humans as the application has it.
class LiveGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadGameTexts(); }
    void SetUp() override {
        DeviceSelectHeadless();
        HeadlessResetClock();
        ResetWidgetGlobals();
        settings.iWhiteType = kPlayerHuman;
        settings.iBlackType = kPlayerHuman;
        live.reset(new GameSession(&settings));
        previousLive = g_pGameSession;
        g_pGameSession = live.get();
        live->boardModel.ResetToStartPosition();
        live->CreatePlayers();
        live->clock.Start(0, false, false);
    }
    void TearDown() override {
        g_pGameSession = previousLive;
        ResetWidgetGlobals();
    }
    // Destroyed after every panel the tests make (members of the derived
    // fixtures go first).
    GameFonts fonts;
    GameSettings settings;
    std::unique_ptr<GameSession> live;
    GameSession* previousLive = nullptr;
};

}  // namespace movepanels
