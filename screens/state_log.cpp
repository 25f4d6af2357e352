/*
 * Echoes text before trying the file, so an unopenable log still leaves console output.
 */
#include "screens/state_log.h"

#include <cstdio>

void WriteStateLog(const char* text) {
    if (text == nullptr) return;
    fputs(text, stdout);
    fflush(stdout);
    FILE* f = fopen(kStateLogFileName, "a");
    if (f == nullptr) return;
    fputs(text, f);
    fclose(f);
}
