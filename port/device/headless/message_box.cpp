// Headless message boxes go to standard error; nobody can press OK.
#include <cstdio>

void HeadlessShowMessageBox(const char* caption, const char* text) {
    std::fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
}
