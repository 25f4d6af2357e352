/*
 * Exercises the registry calls against a text file in a scratch folder, which the fixture selects
 * through XDG_CONFIG_HOME. Tests create a key, set and query values through its handle, close it,
 * and then look again through a new handle or directly in the file. Some write damaged lines into
 * the file themselves, or point the configuration at a place where no folder can be made, to pin
 * down what a caller sees when storage is bad.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "port/wince/wince.h"
#include "port_test_util.h"

namespace {

class PortRegistry : public ::testing::Test {
protected:
    porttest::ScratchFolder dir_;
    // Built from dir_, so it must stay declared after it. Destruction runs the other way round:
    // the variable is restored first, then the folder is deleted.
    porttest::ScopedEnv config_{"XDG_CONFIG_HOME", (dir_.path() + "/cfg").c_str()};

    std::string File() const { return dir_.path() + "/cfg/boardwise/registry.txt"; }

    // A failure is recorded without ending the test, and the caller then gets whatever the call
    // left in key. The caller closes the returned handle.
    HKEY Create(const char16_t* sub, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, sub, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }
};

// Any query error gives "<missing>", including a value too long for the buffer. The size passed in
// is in bytes, 600 for 300 characters, and the zeroed buffer ends a shorter text stored without a
// terminator.
std::u16string QueryText(HKEY key, const char16_t* name) {
    char16_t buf[300] = {};
    DWORD size = sizeof buf, type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS)
        return u"<missing>";
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    return std::u16string(buf);
}

TEST_F(PortRegistry, InstallDirRoundTripsThroughTheFile) {
    DWORD disposition = 0;
    HKEY key = Create(u"Software\\Brantix\\boardwise", &disposition);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    // The text mixes characters the file must escape with ones from its own syntax. U+00E9 is
    // written as %E9, U+20AC as %u20AC, and the percent sign itself as %25, so "%20" turns into
    // "%2520" and reads back unchanged.
    std::u16string value = u"\\home\\user\\Spiele \u00e9 \u20ac %20 \"q\" [x]";
    // The size counts bytes and includes the terminating zero, hence (length + 1) * 2.
    EXPECT_EQ(RegSetValueExW(key, u"InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * 2)),
              ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // A new handle, opened by another spelling of the name, reads it from the file.
    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\brantix\\BoardWise", 0, KEY_ALL_ACCESS, &again),
              ERROR_SUCCESS);
    EXPECT_EQ(QueryText(again, u"installdir"), value);
    RegCloseKey(again);

    RegCloseKey(Create(u"Software\\Brantix\\boardwise", &disposition));
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));

    std::ifstream in(File());
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The section keeps the spelling used at creation, even though the key was opened in other
    // letter case in between.
    EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\Software\\Brantix\\boardwise]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"InstallDir\"=sz:\\home\\user\\Spiele %E9 %u20AC %2520"), std::string::npos) << text;
}

TEST_F(PortRegistry, BinaryValuesAndSizesRoundTrip) {
    HKEY key = Create(u"Software\\Test\\Preferences");
    // Zero bytes inside the data would cut the value short if it were handled as text.
    const BYTE blob[] = {2, 0, 0xFF, 0, 10};
    DWORD word = 0x12345678;
    ASSERT_EQ(RegSetValueExW(key, u"Version", 0, 3, blob, sizeof blob), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"Count", 0, REG_DWORD, reinterpret_cast<BYTE*>(&word), 4), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"Empty", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    // With no data buffer the query succeeds and just reports type and size.
    EXPECT_EQ(RegQueryValueExW(key, u"Version", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, 3u);
    EXPECT_EQ(size, sizeof blob);
    BYTE small[2];
    size = sizeof small;
    // A buffer of 2 bytes for 5 fails, but size then holds the 5 needed. Because size is both
    // input and output, it is set again before the next query.
    EXPECT_EQ(RegQueryValueExW(key, u"Version", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof blob);
    BYTE out[8] = {};
    size = sizeof out;
    EXPECT_EQ(RegQueryValueExW(key, u"Version", nullptr, &type, out, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, sizeof blob);
    EXPECT_EQ(std::memcmp(out, blob, sizeof blob), 0);

    DWORD got = 0;
    size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"Count", nullptr, &type, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(got, word);
    size = 9;
    EXPECT_EQ(RegQueryValueExW(key, u"Empty", nullptr, &type, out, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);

    // Overwriting keeps one value.
    word = 7;
    // Value names ignore letter case, so COUNT replaces Count and does not add a second value.
    ASSERT_EQ(RegSetValueExW(key, u"COUNT", 0, REG_DWORD, reinterpret_cast<BYTE*>(&word), 4), ERROR_SUCCESS);
    size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"Count", nullptr, &type, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
    EXPECT_EQ(got, 7u);
    RegCloseKey(key);
}

TEST_F(PortRegistry, MissingKeysAndValuesAreReported) {
    // Starts non-null, so the check below proves that a failed open clears the handle.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Nobody", 0, KEY_ALL_ACCESS, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    key = Create(u"Software\\Somebody");
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"Nothing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    // Keys on the way were made too; a key under the other root was not.
    HKEY parent = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_ALL_ACCESS, &parent), ERROR_SUCCESS);
    RegCloseKey(parent);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Somebody", 0, KEY_ALL_ACCESS, &parent),
              ERROR_FILE_NOT_FOUND);
}

TEST_F(PortRegistry, DamagedFileIsReadSafely) {
    HKEY key = Create(u"Software\\Brantix\\boardwise");
    RegCloseKey(key);
    {
        // The inner scope closes the stream, which puts the appended bytes in the file before the
        // key is opened again.
        std::ofstream out(File(), std::ios::app | std::ios::binary);
        // The damage covers a name without its closing quote, open and empty section headers, an
        // odd hex digit, a bad escape and an unclosed type. A proper header then returns to the
        // real key, where "Late" ends in CR LF and must come back without the CR. Raw bytes
        // follow, and the file stops in the middle of an escape with no newline.
        out << "garbage line\n\"Orphan\n[\n[]\n\"Bad\"=hex(3):0\n\"Bad2\"=sz:%Z1\n\"Bad3\"=hex(3:00\n"
               "\"Good\"=hex(4):05000000\n[HKEY_LOCAL_MACHINE\\Software\\Brantix\\boardwise]\n"
               "\"Late\"=sz:yes\r\n"
            << std::string("\0\xff\xfe", 3) << "\n\"Tail\"=sz:%";
    }
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Brantix\\boardwise", 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    EXPECT_EQ(QueryText(key, u"Late"), u"yes");
    DWORD size = 0;
    for (const char16_t* name : {u"Bad", u"Bad2", u"Bad3", u"Tail", u"Orphan"})
        EXPECT_EQ(RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND)
            << porttest::Narrow(name);
    // The next write rewrites the file cleanly and keeps what was readable.
    DWORD one = 1;
    EXPECT_EQ(RegSetValueExW(key, u"One", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_SUCCESS);
    EXPECT_EQ(QueryText(key, u"Late"), u"yes");
    RegCloseKey(key);
}

TEST_F(PortRegistry, UnwritableConfigFolderFailsQuietly) {
    // Overrides the fixture's folder and, being declared later, is undone before it. Folders
    // cannot be created under /proc, so the key cannot be stored and the handle has to stay null.
    porttest::ScopedEnv config("XDG_CONFIG_HOME", "/proc/no-such-place");
    HKEY key = nullptr;
    EXPECT_NE(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(key, nullptr);
}

}  // namespace
