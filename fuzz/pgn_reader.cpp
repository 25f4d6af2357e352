// Fuzz target: the input is a PGN text read into a board model. A game that
// reads must write out and read back as the same game; nothing may crash,
// hang or touch memory outside the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/resources/text_table.h"
#include "game/board_model.h"
#include "game/notation.h"
#include "game/pgn.h"
#include "port/device/device.h"

namespace {

// The notation symbols the reader depends on, as the pack carries them.
void FillTexts() {
    static const struct {
        int n;
        const char16_t* text;
    } kTexts[] = {
        {413, u""},  {414, u"x"}, {415, u"O-O"}, {416, u"O-O-O"}, {417, u"+"}, {418, u"#"},
        {420, u"a"}, {421, u"b"}, {422, u"c"},   {423, u"d"},     {424, u"e"}, {425, u"f"},
        {426, u"g"}, {427, u"h"}, {428, u"L"},   {429, u"K"},     {430, u"S"}, {432, u"D"},
        {433, u"T"}, {434, u"-"}, {435, u"B"},   {436, u"K"},     {437, u"N"}, {439, u"Q"},
        {440, u"R"}, {441, u"B"}, {442, u"K"},   {443, u"N"},     {445, u"Q"}, {446, u"R"},
        {447, u"="}, {448, u"1"}, {449, u"2"},   {450, u"3"},     {451, u"4"}, {452, u"5"},
        {453, u"6"}, {454, u"7"}, {455, u"8"},   {460, u"Boardwise "},
    };
    for (const auto& t : kTexts) (*g_pTexts)[t.n] = String(t.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The writer asks for the date: the headless device keeps it virtual.
    static bool filled = (DeviceSelectHeadless(), FillTexts(), true);
    (void)filled;
    const char* text = reinterpret_cast<const char*>(data);
    BoardModel model;
    PgnTags tags;
    PgnCodec codec;
    if (codec.ReadGame(text, size, model, &tags) != 1) return 0;

    PgnGameInfo game;
    game.pModel = &model;
    game.sWhiteName = String(tags.Get(PgnTags::kWhite) ? tags.Get(PgnTags::kWhite) : "");
    game.sBlackName = String(tags.Get(PgnTags::kBlack) ? tags.Get(PgnTags::kBlack) : "");
    std::string out;
    codec.WriteGame(game, &out);
    BoardModel back;
    PgnTags backTags;
    if (codec.ReadGame(out.data(), out.size(), back, &backTags) != 1 ||
        back.VisibleLength() != model.VisibleLength())
        __builtin_trap();
    return 0;
}
