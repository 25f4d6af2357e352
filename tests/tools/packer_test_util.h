// Helpers for tests that build packs with the packer's code and read them
// back through the game's reader.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/resources/pack.h"
#include "framework/util/string.h"
#include "tools/packer/assets.h"
#include "tools/packer/section_writers.h"

namespace packtest {

inline std::string FixtureAssets() { return std::string(BW_TEST_DATA) + "/pack/assets"; }

// The process id keeps test programs that run at the same time from overwriting each other's
// files.
inline std::string TempPath(const std::string& name) {
    return "/tmp/bw_pack_" + std::to_string(getpid()) + "_" + name;
}

// Returns void because gtest's ASSERT macros need that; a failure leaves this function but not the
// test that called it.
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    if (!bytes.empty()) {
        ASSERT_EQ(bytes.size(), fwrite(bytes.data(), 1, bytes.size(), f));
    }
    fclose(f);
}

// A file that can't be opened gives the same empty result as an empty file.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> out;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return out;
    // An int, so that the byte 0xFF stays distinct from EOF.
    int c;
    while ((c = fgetc(f)) != EOF)
        out.push_back(static_cast<uint8_t>(c));
    fclose(f);
    return out;
}

inline std::u16string Wide(const std::string& s) {
    std::u16string w;
    // unsigned char stops sign extension: 0xE9 must become 0x00E9, not 0xFFE9.
    for (unsigned char c : s)
        w += static_cast<char16_t>(c);
    return w;
}

// Records failures instead of ending the test program.
struct FailureLog {
    // Static storage, because the handler is a plain function pointer with no object to write to.
    // The reference lets tests reset the count.
    static int& Count() {
        static int n = 0;
        return n;
    }
    static std::u16string& Path() {
        static std::u16string p;
        return p;
    }
    static void Handler(const char16_t* path) {
        ++Count();
        Path() = path ? path : u"";
    }
};

// Installs the recording handler for the life of a test.
class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetPackFailureHandler(&FailureLog::Handler);
        FailureLog::Count() = 0;
        FailureLog::Path().clear();
    }
    void TearDown() override {
        // Closes the pack before its file is deleted and while the recording handler is still
        // installed.
        CloseResourcePack();
        for (const std::string& p : files_)
            remove(p.c_str());
        SetPackFailureHandler(nullptr);
    }
    std::string WritePack(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::string path = TempPath(name);
        WriteBytes(path, bytes);
        // A name written twice is listed twice; the second remove then simply fails.
        files_.push_back(path);
        return path;
    }
    std::vector<std::string> files_;
};

}  // namespace packtest
