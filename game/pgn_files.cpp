/*
 * Saves games as .pgn replays, loads replays and historic games back into a board model, and walks
 * the folders that hold them. Saving runs from the codec's text through a hidden file to a rename
 * onto the first free name. Loading joins a checked name to its folder and hands a bounded piece
 * of the file to the codec, which fills the model and the tags. The methods share no state, and
 * the folder is worked out again on each call.
 */
#include "game/pgn_files.h"

#include <string>

#include "framework/resources/savedata.h"
#include "framework/resources/text_table.h"
#include "framework/util/datetime.h"
#include "framework/util/system.h"
#include "game/board_model.h"
#include "game/game_session.h"
#include "port/wince/wince.h"

namespace {

constexpr size_t kPathChars = MAX_PATH;

// Letters, digits, blank, '-' and '_' stay; anything else (path marks,
// wildcards, quotes, control and non-ASCII characters) becomes '_'.
String SafeName(const String& name) {
    char16_t out[kReplayNameChars + 1];
    // At most 24 characters are copied, which leaves room for the terminator, and blanks are
    // trimmed from both ends after the cut. "O'Brien/2 " becomes "O_Brien_2"; a name with nothing
    // left becomes "_".
    int32_t n = 0;
    const char16_t* b = name.GetBuffer();
    for (; b && *b && n < kReplayNameChars; ++b) {
        char16_t c = *b;
        bool keep = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                    c == u' ' || c == u'-' || c == u'_';
        out[n++] = keep ? c : u'_';
    }
    while (n > 0 && out[n - 1] == u' ') --n;
    int32_t start = 0;
    while (start < n && out[start] == u' ') ++start;
    out[n] = 0;
    return String(start < n ? out + start : u"_");
}

bool IsInvalid(HANDLE h) { return h == INVALID_HANDLE_VALUE || h == nullptr; }

// A listed name is a plain file name: it never leaves its folder.
bool IsPlainName(const String& name) {
    const char16_t* b = name.GetBuffer();
    // The leading dot rules out "." and ".." as well as the hidden file that SaveGame writes.
    if (!b || !b[0] || b[0] == u'.') return false;
    for (; *b; ++b)
        if (*b == u'\\' || *b == u'/' || *b == u':') return false;
    return true;
}

}  // namespace

void PgnGameFiles::ForEachFile(const String& folder, const char16_t* extension, FileVisitor visit,
                               void* context) {
    String pattern(u"%s\\*%s", folder, extension);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern.GetBuffer(), &data);
    if (IsInvalid(find)) return;
    do {
        // In a do-while, continue goes to the FindNextFileW test, so a skipped entry still moves
        // the search on.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (data.cFileName[0] == u'.' || data.cFileName[0] == 0) continue;
        data.cFileName[MAX_PATH - 1] = 0;
        visit(context, String(data.cFileName));
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

String PgnGameFiles::GetReplaysFolder() {
    char16_t path[kPathChars];
    // The name tmp only serves to get a full path; what follows the last backslash is cut off
    // again. For "\a\tmp" cut ends at 3 and the result is "\a\replays". If the call fails, the
    // result is just "replays".
    if (!MakeDataFilePath(u"tmp", path, kPathChars, true)) path[0] = 0;
    size_t cut = 0;
    for (size_t i = 0; path[i]; ++i)
        if (path[i] == u'\\') cut = i + 1;
    path[cut] = 0;
    return String(u"%sreplays", path);
}

String PgnGameFiles::GetHistoricGamesFolder() {
    char16_t path[kPathChars];
    GetProgramFolder(path, kPathChars);
    // No separator is added here, so the program folder has to end with its own backslash.
    return String(u"%shistoric games", path);
}

String PgnGameFiles::MakeFileName(const PgnGameInfo& game) {
    DateTime now(true);
    // The format is a text from the table, so its placeholders must take three integers and then
    // three strings, in this order.
    return String(g_pTexts->Get(kTextReplayFileName), static_cast<int>(now.sYear),
                  static_cast<int>(now.sMonth), static_cast<int>(now.sDay), SafeName(game.sWhiteName),
                  SafeName(game.sBlackName), u".pgn");
}

String PgnGameFiles::SaveGame(const PgnGameInfo& game) {
    const String cannotSave(u"couldn't save file");
    std::string text;
    PgnCodec codec;
    codec.WriteGame(game, &text);
    String name = MakeFileName(game);
    String folder = GetReplaysFolder();
    // The result is ignored because the call also fails when the folder already exists. If the
    // folder could not be made, the write below reports the failure.
    CreateDirectoryW(folder.GetBuffer(), nullptr);

    // The text goes whole to a hidden file first and is renamed into place,
    // so the library never lists a replay cut short.
    const String temp(u"%s\\.replay.new", folder);
    const FlushedWriteResult written = WriteFlushedFile(temp.GetBuffer(), text.data(), text.size());
    if (written == kFlushedWriteShort) return String(u"not enough memory to save file");
    if (written != kFlushedWriteDone) return cannotSave;

    // Name.pgn, then Name (2).pgn, Name (3).pgn ...: an earlier replay is
    // never replaced.
    String base(name);
    int32_t length = base.GetLength();
    // Drops the ".pgn" at the end so that a number can go before it: "a.pgn" has length 5 and is
    // cut to "a".
    if (length >= 4) base.GetBuffer()[length - 4] = 0;
    for (int32_t n = 1; n <= 999; ++n) {
        if (n > 1) name = String(u"%s (%d).pgn", base, static_cast<int>(n));
        String path(u"%s\\%s", folder, name);
        // Without the replace flag the move fails on a taken name, so the move itself is the test
        // for a free one. With "a.pgn" and "a (2).pgn" present, the third pass stores "a (3).pgn".
        if (MoveFileExW(temp.GetBuffer(), path.GetBuffer(), 0)) {
            FlushFolderOf(path.GetBuffer());
            return name;
        }
        DWORD error = GetLastError();
        // Only a taken name leads on to the next number; another error ends the loop at once.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    DeleteFileW(temp.GetBuffer());
    return cannotSave;
}

int32_t PgnGameFiles::LoadReplay(BoardModel& model, PgnTags* tags, const String& name) {
    if (!IsPlainName(name)) return 0;
    return LoadFile(model, tags, String(u"%s\\%s", GetReplaysFolder(), name));
}

int32_t PgnGameFiles::LoadHistoricGame(BoardModel& model, PgnTags* tags, const String& name) {
    if (!IsPlainName(name)) return 0;
    return LoadFile(model, tags, String(u"%s\\%s", GetHistoricGamesFolder(), name));
}

int32_t PgnGameFiles::LoadFile(BoardModel& model, PgnTags* tags, const String& path) {
    HANDLE file = CreateFileW(path.GetBuffer(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (IsInvalid(file)) return 0;
    DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE) {
        CloseHandle(file);
        return 0;
    }
    // Only the first game is used: a bounded start of the file is enough,
    // however large the collection.
    size_t want = size < kPgnMaxGameBytes ? size : kPgnMaxGameBytes;
    char* text = new char[want + 1];
    size_t have = 0;
    bool ok = true;
    while (have < want) {
        DWORD got = 0;
        if (!ReadFile(file, text + have, static_cast<DWORD>(want - have), &got, nullptr)) {
            ok = false;
            break;
        }
        // A successful read of no bytes means the end of the file, and the text read so far is
        // still used. A failed read drops all of it.
        if (!got) break;
        have += got;
    }
    CloseHandle(file);
    int32_t result = 0;
    if (ok) {
        PgnCodec codec;
        result = codec.ReadGame(text, have, model, tags);
    }
    delete[] text;
    return result;
}

int32_t PgnGameFiles::LoadReplay(GameSession& session, PgnTags* tags, const String& name) {
    return LoadReplay(session.Board(), tags, name);
}

int32_t PgnGameFiles::LoadHistoricGame(GameSession& session, PgnTags* tags, const String& name) {
    return LoadHistoricGame(session.Board(), tags, name);
}

int32_t PgnGameFiles::LoadFile(GameSession& session, PgnTags* tags, const String& path) {
    return LoadFile(session.Board(), tags, path);
}
