// Stand-in entry point until the game's start-up is in place; it only
// reports that, so the executable links and starts cleanly.
#include <cstdio>

int main() {
    std::puts("boardwise: the game's start-up is not part of this build yet.");
    return 0;
}
