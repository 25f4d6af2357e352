// Feeds arbitrary bytes to the opening-book reader as book "t" and looks up
// a few positions: a damaged book must give a legal move or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/book_files.h"
#include "engine/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static EngineBoard* board = nullptr;
    if (!board) {
        setenv("BOARDWISE_HEADLESS", "1", 1);
        board = NewBoard();
    }
    HostSetMemoryBooks(data, static_cast<uint32_t>(size), nullptr, 0);
    if (BookOpenFile("t") == 0) {
        NewGame(board);
        // Follow the book for a few plies; every move it gives must be legal.
        for (int ply = 0; ply < 6; ++ply) {
            uint32_t move = BookLookup(board);
            if (!move)
                break;
            if (!ValidMove(board, move))
                abort();
            MakeMove(board, move);
        }
        BookClose();
    }
    HostSetMemoryBooks(nullptr, 0, nullptr, 0);
    return 0;
}
