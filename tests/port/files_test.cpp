/*
 * Runs the Win32 file calls declared in wince.h against real files in a scratch folder and checks
 * results, last errors and what ends up on disk. Tests usually pass names built by dir.Ce() to the
 * calls and then look at the same file through dir.path() with streams or stat, so the calls are
 * not judged by their own answers. GetLastError belongs to the latest call and has to be read
 * before another one is made. The disk hook is state shared by the whole process, so the test that
 * sets it must also take it out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "port/wince/wince.h"
#include "port_test_util.h"

using porttest::ScratchFolder;

namespace {

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the caller opens it. Existing content is replaced.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A missing file also reads as an empty string; Exists tells the two apart.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// True for folders as well as files, which the directory tests rely on.
bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Fixes the share mode and attributes so that tests vary only access and creation mode. The last
// error is left as CreateFileW set it.
HANDLE Open(const std::u16string& name, DWORD access, DWORD creation) {
    return CreateFileW(name.c_str(), access, FILE_SHARE_READ, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST(PortFiles, CreationModesFollowTheirRules) {
    ScratchFolder dir;
    // Five creation modes, each without and with a file already there. The seeded text "old" shows
    // whether an open kept the content or emptied it. CREATE_ALWAYS and OPEN_ALWAYS report
    // ERROR_ALREADY_EXISTS although they succeed, so a caller has to judge success by the handle
    // and not by the error.
    struct Case {
        DWORD creation;
        bool fileExists;
        bool opens;
        DWORD error;          // GetLastError afterwards
        const char* content;  // file content after open+close, null = no file
    } cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A new name for each row keeps one row's file out of the next. The increment happens
        // here, which is why the failure texts below say i - 1.
        std::string name = "/f" + std::to_string(i++);
        if (c.fileExists) WriteText(dir.path() + name, "old");
        HANDLE h = Open(dir.Ce(name), GENERIC_READ | GENERIC_WRITE, c.creation);
        // Saved at once, since the calls below may change the last error.
        DWORD error = GetLastError();
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << "case " << i - 1;
        EXPECT_EQ(error, c.error) << "case " << i - 1;
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(h));
        }
        // Null content means that the failed open must not have left a file behind.
        if (c.content)
            EXPECT_EQ(ReadText(dir.path() + name), c.content) << "case " << i - 1;
        else
            EXPECT_FALSE(Exists(dir.path() + name)) << "case " << i - 1;
    }
}

TEST(PortFiles, MissingFolderIsAPathError) {
    ScratchFolder dir;
    // A missing parent folder gives a different error from a missing file in an existing folder,
    // and the case below shows that CREATE_ALWAYS does not create the parent.
    EXPECT_EQ(Open(dir.Ce("/nope/file"), GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(Open(dir.Ce("/nope/file"), GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(PortFiles, AFolderCannotBeOpenedAsAFile) {
    ScratchFolder dir;
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder is refused even for reading; the flush test
    // below opens one with that flag.
    EXPECT_EQ(Open(dir.Ce(), GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(PortFiles, FilesAndFoldersAreFlushed) {
    ScratchFolder dir;
    HANDLE h = Open(dir.Ce("\\data.bin"), GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD wrote = 0;
    ASSERT_TRUE(WriteFile(h, "abc", 3, &wrote, nullptr));
    EXPECT_TRUE(FlushFileBuffers(h));
    EXPECT_TRUE(CloseHandle(h));
    // Both bad values matter: CreateFileW reports failure as INVALID_HANDLE_VALUE, while other
    // calls such as CreateMutexW use null.
    EXPECT_FALSE(FlushFileBuffers(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(FlushFileBuffers(nullptr));

    // A folder opens for reading with the backup flag only, and flushes.
    HANDLE folder = CreateFileW(dir.Ce().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(folder, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FlushFileBuffers(folder));
    EXPECT_TRUE(CloseHandle(folder));
    // The backup flag does not make a folder writable.
    EXPECT_EQ(CreateFileW(dir.Ce().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                          nullptr),
              INVALID_HANDLE_VALUE);
}

// The tests' disk hook: a write it cuts short fails with the bytes before
// the cut on the disk; a change it refuses does not happen.
size_t g_allow = 0;
// For a write the result is how many bytes may reach the disk: with g_allow at 4, a write of 8
// gets min(8, 4) = 4. For a move, delete or create it is 1 to go ahead and 0 to refuse.
size_t Allow(PortDiskChange change, const char*, const char*, size_t amount) {
    if (change == kPortDiskWrite) return std::min(amount, g_allow);
    return g_allow ? 1 : 0;
}

TEST(PortFiles, TheDiskHookCutsWritesAndRefusesChanges) {
    ScratchFolder dir;
    HANDLE h = Open(dir.Ce("\\cut.bin"), GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Set after the open above, because g_allow is still 0 there and the hook would refuse to
    // create the file.
    PortSetDiskHook(Allow);
    g_allow = 4;
    DWORD wrote = 0;
    EXPECT_FALSE(WriteFile(h, "abcdefgh", 8, &wrote, nullptr));
    // A failed write still reports the bytes that got through, so a caller can tell a partial
    // write from none.
    EXPECT_EQ(wrote, 4u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
    CloseHandle(h);
    EXPECT_EQ(ReadText(dir.path() + "/cut.bin"), "abcd");

    // From here on every change is refused, one call for each kind: move, delete, create file,
    // create folder.
    g_allow = 0;
    EXPECT_FALSE(MoveFileExW(dir.Ce("\\cut.bin").c_str(), dir.Ce("\\moved.bin").c_str(), 0));
    EXPECT_FALSE(DeleteFileW(dir.Ce("\\cut.bin").c_str()));
    EXPECT_EQ(Open(dir.Ce("\\other.bin"), GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(CreateDirectoryW(dir.Ce("\\sub").c_str(), nullptr));
    // The hook applies to the whole process. Left in place with g_allow at 0, it would refuse the
    // changes of later tests.
    PortSetDiskHook(nullptr);
    EXPECT_TRUE(Exists(dir.path() + "/cut.bin"));
    EXPECT_FALSE(Exists(dir.path() + "/moved.bin"));
    EXPECT_FALSE(Exists(dir.path() + "/other.bin"));
    EXPECT_FALSE(Exists(dir.path() + "/sub"));
}

TEST(PortFiles, ReadWriteSeekAndSize) {
    ScratchFolder dir;
    HANDLE h = Open(dir.Ce("\\data.bin"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    EXPECT_TRUE(WriteFile(h, "0123456789", 10, &n, nullptr));
    EXPECT_EQ(n, 10u);
    // Starts at 99 so that the 0 below proves the call wrote it.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(h, &high), 10u);
    EXPECT_EQ(high, 0u);

    // From 2, reading three bytes gives "234" and leaves the position at 5. Going back 2 gives 3,
    // and one before the end of ten bytes is 9.
    EXPECT_EQ(SetFilePointer(h, 2, nullptr, FILE_BEGIN), 2u);
    char buf[16] = {};
    EXPECT_TRUE(ReadFile(h, buf, 3, &n, nullptr));
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(std::string(buf, 3), "234");
    // Moving by zero from the current position is how the position is asked for.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 5u);
    EXPECT_EQ(SetFilePointer(h, -2, nullptr, FILE_CURRENT), 3u);
    EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_END), 9u);

    // Reading at the end succeeds with a short count, as callers expect.
    EXPECT_TRUE(ReadFile(h, buf, 8, &n, nullptr));
    // One byte is left at position 9, so a read of 8 returns 1. The next read succeeds with 0,
    // which is how the end of the file shows.
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(buf[0], '9');
    EXPECT_TRUE(ReadFile(h, buf, 8, &n, nullptr));
    EXPECT_EQ(n, 0u);

    // A position before the start is refused and the position kept.
    EXPECT_EQ(SetFilePointer(h, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 10u);

    // Writing past the end grows the file.
    EXPECT_EQ(SetFilePointer(h, 12, nullptr, FILE_BEGIN), 12u);
    EXPECT_TRUE(WriteFile(h, "X", 1, &n, nullptr));
    // The write starts at 12 in a file of 10 bytes: two bytes of gap plus one written make 13.
    EXPECT_EQ(GetFileSize(h, nullptr), 13u);
    EXPECT_TRUE(CloseHandle(h));
    // The gap reads as zero bytes. The length 13 has to be given, since a string built from the
    // literal alone would stop at the first zero.
    EXPECT_EQ(ReadText(dir.path() + "/data.bin"), std::string("0123456789\0\0X", 13));
}

TEST(PortFiles, SeekWithHighWordReachesBeyondFourGigabytes) {
    ScratchFolder dir;
    HANDLE h = Open(dir.Ce("\\sparse"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The high word counts units of 4 GiB, so the target is 4294967296 + 16. The call returns the
    // low half and writes the high half back here.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(h, 16, &high, FILE_BEGIN), 16u);
    EXPECT_EQ(high, 1);
    DWORD n;
    ASSERT_TRUE(WriteFile(h, "z", 1, &n, nullptr));
    DWORD sizeHigh = 0;
    // One byte written at offset 16 of the second 4 GiB ends the file at low 17, high 1. Nothing
    // is written before it, so a file system that supports holes needs little space.
    EXPECT_EQ(GetFileSize(h, &sizeHigh), 17u);
    EXPECT_EQ(sizeHigh, 1u);
    CloseHandle(h);
}

TEST(PortFiles, BadHandlesAreRefused) {
    // Starts at 7 to show that a refused read sets the count to 0, so a caller that looks only at
    // the count sees no data.
    DWORD n = 7;
    char c;
    EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, &c, 1, &n, nullptr));
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(WriteFile(nullptr, &c, 1, &n, nullptr));
    EXPECT_EQ(GetFileSize(INVALID_HANDLE_VALUE, nullptr), INVALID_FILE_SIZE);
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(CloseHandle(nullptr));
}

TEST(PortFiles, DeleteMoveAndCreateDirectory) {
    ScratchFolder dir;
    EXPECT_TRUE(CreateDirectoryW(dir.Ce("\\replays").c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryW(dir.Ce("\\replays").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Only the last folder of a path is created; here its parent is missing too.
    EXPECT_FALSE(CreateDirectoryW(dir.Ce("\\a\\b").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    WriteText(dir.path() + "/new", "new");
    WriteText(dir.path() + "/old", "old");
    // Without the flag an existing target stays.
    EXPECT_FALSE(MoveFileExW(dir.Ce("\\new").c_str(), dir.Ce("\\old").c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(ReadText(dir.path() + "/old"), "old");
    EXPECT_TRUE(MoveFileExW(dir.Ce("\\new").c_str(), dir.Ce("\\old").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(ReadText(dir.path() + "/old"), "new");
    EXPECT_FALSE(Exists(dir.path() + "/new"));
    EXPECT_TRUE(MoveFileExW(dir.Ce("\\old").c_str(), dir.Ce("\\moved").c_str(), 0));
    EXPECT_EQ(ReadText(dir.path() + "/moved"), "new");
    // The replace flag is about the target and does not excuse a missing source.
    EXPECT_FALSE(MoveFileExW(dir.Ce("\\gone").c_str(), dir.Ce("\\x").c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    EXPECT_TRUE(DeleteFileW(dir.Ce("\\moved").c_str()));
    EXPECT_FALSE(Exists(dir.path() + "/moved"));
    EXPECT_FALSE(DeleteFileW(dir.Ce("\\moved").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // DeleteFileW is for files only, and the folder has to survive the attempt.
    EXPECT_FALSE(DeleteFileW(dir.Ce("\\replays").c_str()));
    EXPECT_TRUE(Exists(dir.path() + "/replays"));
}

TEST(PortFiles, ProgramFilesFolderIsCreatedWithItsParents) {
    ScratchFolder dir;
    // Neither "deep" nor "share" exists yet, so creating the Program Files folder must make both
    // levels, unlike an ordinary CreateDirectoryW.
    porttest::ScopedEnv data("XDG_DATA_HOME", (dir.path() + "/deep/share").c_str());
    EXPECT_TRUE(CreateDirectoryW(u"\\Program Files", nullptr));
    EXPECT_TRUE(CreateDirectoryW(u"\\Program Files\\PELMOR", nullptr));
    HANDLE h = Open(u"\\Program Files\\PELMOR\\boardwise.dat", GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    // "\Program Files" stands for the data home itself, so no folder of that name appears in the
    // real path.
    EXPECT_TRUE(Exists(dir.path() + "/deep/share/PELMOR/boardwise.dat"));
}

// Collects every match of a pattern, with "/" added to folder names so that a test can tell them
// from files. A set is used because the order of directory entries is not fixed. When nothing
// matches, the set is empty and the reason goes to *error if the caller asked for it.
std::set<std::string> FindAll(const std::u16string& pattern, DWORD* error = nullptr) {
    std::set<std::string> names;
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(pattern.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) {
        if (error) *error = GetLastError();
        return names;
    }
    // FindFirstFileW has already filled in the first match, so the body must run before the first
    // FindNextFileW.
    do {
        std::string name = porttest::Narrow(data.cFileName);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) name += "/";
        names.insert(name);
    } while (FindNextFileW(h, &data));
    // Tells a search that ran out of names from one that broke off. It has to be checked before
    // FindClose, which may change the last error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    if (error) *error = ERROR_SUCCESS;
    return names;
}

TEST(PortFiles, FindMatchesPatternsIgnoringCase) {
    ScratchFolder dir;
    // The names probe the edges of matching: mixed case, a leading dot, "pgn" inside a longer
    // name, and names without a dot.
    for (const char* name : {"game1.pgn", "Game2.PGN", "notes.txt", "a.pgn.bak", "b.pgn", ".hidden.pgn", "x", "pgn"})
        WriteText(dir.path() + "/" + name, "12345");
    mkdir((dir.path() + "/folder.pgn").c_str(), 0755);

    using Set = std::set<std::string>;
    // A pattern must cover the whole name, so "*.pgn" takes neither "a.pgn.bak" nor "pgn". A "?"
    // stands for one character. "*.*" also matches names without a dot, such as "x", but "." and
    // ".." are not reported. Names starting with a dot are treated like others.
    struct Case {
        const char* pattern;
        Set names;
    } cases[] = {
        {"*.pgn", {"game1.pgn", "Game2.PGN", "b.pgn", ".hidden.pgn", "folder.pgn/"}},
        {"*.PGN", {"game1.pgn", "Game2.PGN", "b.pgn", ".hidden.pgn", "folder.pgn/"}},
        {"GAME?.pgn", {"game1.pgn", "Game2.PGN"}},
        {"?.pgn", {"b.pgn"}},
        {"*.txt", {"notes.txt"}},
        {"*pgn*", {"game1.pgn", "Game2.PGN", "a.pgn.bak", "b.pgn", ".hidden.pgn", "folder.pgn/", "pgn"}},
        {"x", {"x"}},
        {"X", {"x"}},
        {"*.*", {"game1.pgn", "Game2.PGN", "notes.txt", "a.pgn.bak", "b.pgn", ".hidden.pgn", "x", "pgn",
                 "folder.pgn/"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindAll(dir.Ce(std::string("\\") + c.pattern)), c.names) << c.pattern;
}

TEST(PortFiles, FindReportsSizesAndMissingMatches) {
    ScratchFolder dir;
    WriteText(dir.path() + "/five.pgn", "12345");
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(dir.Ce("\\*.pgn").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_FALSE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    // A FILETIME counts 100 ns steps from 1601, so the high half of a present-day time is not
    // zero.
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    FindClose(h);

    DWORD error = 0;
    // An existing folder without a match and a missing folder both give no names; only the error
    // tells them apart.
    EXPECT_TRUE(FindAll(dir.Ce("\\*.txt"), &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(FindAll(dir.Ce("\\missing\\*.pgn"), &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(PortFiles, LatinOneNamesRoundTrip) {
    ScratchFolder dir;
    std::u16string name = u"\\Partie gegen Bj\u00f6rn.pgn";
    HANDLE h = Open(dir.Ce(porttest::Narrow(name.c_str())), GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    std::set<std::string> found = FindAll(dir.Ce("\\*.PGN"));
    // Has to be fatal, since the next line dereferences the first element.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(*found.begin(), "Partie gegen Bj\xf6rn.pgn");
    // Matching folds Latin-1 capitals too.
    EXPECT_EQ(FindAll(dir.Ce("\\*BJ\xd6RN*")).size(), 1u);
}

}  // namespace
