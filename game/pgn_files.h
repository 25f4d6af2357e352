// The PGN files of the game: replays written to and listed from "replays"
// beside the save-data file, and the collections in "historic games" beside
// the program.
#pragma once

#include <cstdint>

#include "framework/util/string.h"
#include "game/pgn.h"

class BoardModel;
class GameSession;

// The replay file-name format: local year, month, day, white, black, ".pgn".
constexpr int32_t kTextReplayFileName = 787;
// Longest player name a replay file name takes.
constexpr int32_t kReplayNameChars = 24;

class PgnGameFiles {
public:
    typedef void (*FileVisitor)(void* context, const String& name);

    // Array: anything with Clear() and Append(const String&).
    template <class Array>
    static void ListReplays(Array* out) {
        ListFiles(GetReplaysFolder(), u".pgn", out);
    }
    template <class Array>
    static void ListHistoricGames(Array* out) {
        ListFiles(GetHistoricGamesFolder(), u".pgn", out);
    }
    // Every name "*" + extension in the folder, without folders and names
    // starting with '.'.
    template <class Array>
    static void ListFiles(const String& folder, const char16_t* extension, Array* out) {
        out->Clear();
        ForEachFile(folder, extension, [](void* context, const String& name) {
            static_cast<Array*>(context)->Append(name);
        }, out);
    }
    static void ForEachFile(const String& folder, const char16_t* extension, FileVisitor visit,
                            void* context);

    // The save-data file's folder followed by "replays".
    static String GetReplaysFolder();
    // "historic games" in the program folder.
    static String GetHistoricGamesFolder();

    // Player names are cut and kept to characters that are safe in a file
    // name.
    static String MakeFileName(const PgnGameInfo& game);
    // Writes the game as a new replay; an existing replay of the same name
    // is kept and the new one gets a number. Returns the file name, or
    // "couldn't save file", or "not enough memory to save file".
    static String SaveGame(const PgnGameInfo& game);

    // The session forms: the session's game, or its board model.
    static String MakeFileName(GameSession& session) { return MakeFileName(PgnGameInfo::FromSession(session)); }
    static String SaveGame(GameSession& session, int32_t resultCode = 0) {
        return SaveGame(PgnGameInfo::FromSession(session, resultCode));
    }
    static int32_t LoadReplay(GameSession& session, PgnTags* tags, const String& name);
    static int32_t LoadHistoricGame(GameSession& session, PgnTags* tags, const String& name);
    static int32_t LoadFile(GameSession& session, PgnTags* tags, const String& path);

    static int32_t LoadReplay(BoardModel& model, PgnTags* tags, const String& name);
    static int32_t LoadHistoricGame(BoardModel& model, PgnTags* tags, const String& name);
    // Reads the start of the file (as much as one game can take) and the
    // first game in it. 1 on success; 0 when the file cannot be read or the
    // game cannot be read within that limit.
    static int32_t LoadFile(BoardModel& model, PgnTags* tags, const String& path);
};
