// The positions of the engine's fixed-depth node signature: the search tests
// pin their node counts and best moves, the search benchmark times them.
#pragma once

// Gives position texts in the form SetFen reads, each with the first four FEN fields: pieces, side
// to move, castling rights and en passant square. The move counters are left out, so SetFen runs
// past the end of the text after the fourth field and does not call Set50. Two entries name an en
// passant square, d3 and f6; the others have a dash there. Changing an entry changes the work any
// pinned node count was measured on.
inline constexpr const char* kSignaturePositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq -",
    "rnbqkb1r/pp3ppp/4pn2/2pp4/3P4/2PBPN2/PP3PPP/RNBQK2R b KQkq -",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ -",
    "2r2rk1/pp1bqppp/2n1pn2/3p4/3P4/2PBPN2/PP1N1PPP/R2Q1RK1 w - -",
    "r2q1rk1/ppp2ppp/2n1bn2/3pp3/8/1P1P1NP1/PBPNPPBP/R2Q1RK1 b - -",
    "4rrk1/pp1n3p/3q2pQ/2p1pb2/2PP4/2P3N1/P2B2PP/4RRK1 b - -",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - -",
    "2rq1rk1/pb3ppp/1p2pn2/4N3/1bPP4/2N3P1/P4PBP/R2QR1K1 w - -",
    "6k1/5p2/6p1/8/7p/8/6PP/6K1 b - -",
    "8/8/1p1k4/1P6/4K3/8/8/8 w - -",
    "8/8/8/3k4/8/3K4/3P4/8 w - -",
    "8/5k2/8/8/8/8/1R6/4K3 w - -",
    "8/8/3k4/8/2B5/8/4PK2/8 w - -",
    "6k1/pp3ppp/4p3/8/8/4P3/PP3PPP/2R3K1 w - -",
    "r4rk1/ppp2ppp/8/3q4/8/8/PPP2PPP/R2Q1RK1 w - -",
    "3r2k1/p4ppp/1p6/8/8/1P6/P4PPP/3R2K1 b - -",
    "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -",
    "r1bqkbnr/pppp1ppp/2n5/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq d3",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6",
    "8/P7/8/8/8/8/5k2/K7 w - -",
    "8/8/8/8/8/k7/p7/2K5 b - -",
    "7k/6pp/8/8/8/8/Q5PP/7K w - -",
    "r5k1/6pp/8/8/8/8/6PP/R5K1 w - -",
    "2kr3r/ppp2ppp/2n5/2b5/2B5/2N5/PPP2PPP/2KR3R w - -",
};
// Divides the size of the whole array by the size of one pointer, so it counts entries, not
// characters: 30 texts give 30, and added lines are counted by themselves.
inline constexpr int kSignaturePositionCount = sizeof kSignaturePositions / sizeof kSignaturePositions[0];
