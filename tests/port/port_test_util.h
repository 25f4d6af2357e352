// Helpers for the stand-in's tests: a scratch folder and wide paths.
#pragma once

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "port/wince/wince.h"

namespace porttest {

// A fresh folder under /tmp, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        char tmpl[] = "/tmp/bw-port-XXXXXX";
        const char* made = mkdtemp(tmpl);
        path_ = made ? made : "";
    }
    ~ScratchFolder() {
        if (!path_.empty()) {
            std::string cmd = "rm -rf '" + path_ + "'";
            if (std::system(cmd.c_str()) != 0) {
            }
        }
    }
    const std::string& path() const { return path_; }
    // The folder as a Windows CE path, with `rest` appended (CE separators).
    std::u16string Ce(const std::string& rest = "") const {
        std::u16string out;
        for (char c : path_ + rest) out.push_back(c == '/' ? u'\\' : static_cast<unsigned char>(c));
        return out;
    }

private:
    std::string path_;
};

inline std::u16string Wide(const std::string& s) {
    std::u16string out;
    for (char c : s) out.push_back(static_cast<unsigned char>(c));
    return out;
}

inline std::string Narrow(const char16_t* s) {
    std::string out;
    for (; *s; ++s) out.push_back(*s > 0xFF ? '?' : static_cast<char>(*s));
    return out;
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

}  // namespace porttest
