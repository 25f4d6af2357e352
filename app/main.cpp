// The game executable's entry: the splash picture becomes a program resource,
// then the shell runs the game.
#include <string>

#include "app/splash_resource.h"
#include "framework/platform/app_shell.h"
#include "screens/app_root.h"

int main(int argc, char** argv) {
    RegisterSplashResource();
    RegisterAppRootHooks();
    // The shell keeps a copy of the command line (Latin-1 widened); nothing
    // reads it.
    std::u16string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += u' ';
        for (const char* c = argv[i]; *c; ++c) commandLine += static_cast<char16_t>(static_cast<unsigned char>(*c));
    }
    return WinMain(nullptr, nullptr, &commandLine[0], SW_SHOW);
}
