// packer --assets DIR --out FILE: builds the resource pack from the assets
// folder. Any mistake in the content fails with a message and exit code 1,
// and no pack is written.
// packer --splash FILE.cpp: writes the splash picture as C++ source for the
// executable.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/platform/single_instance.h"
#include "tools/packer/assets.h"
#include "tools/packer/font_raster/font_raster.h"
#include "tools/packer/pack_file.h"
#include "tools/packer/section_writers.h"
#include "tools/packer/splash.h"

using namespace packer;

int main(int argc, char** argv) {
    std::string assets, out, splash;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--assets") && i + 1 < argc)
            assets = argv[++i];
        else if (!strcmp(argv[i], "--out") && i + 1 < argc)
            out = argv[++i];
        else if (!strcmp(argv[i], "--splash") && i + 1 < argc)
            splash = argv[++i];
        else {
            fprintf(stderr, "usage: packer --assets DIR --out FILE | --splash FILE.cpp\n");
            return 2;
        }
    }
    if (!splash.empty()) {
        try {
            WriteSplashSource(splash, kDejaVuFolder);
        } catch (const std::exception& e) {
            fprintf(stderr, "packer: error: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (assets.empty() || out.empty()) {
        fprintf(stderr, "usage: packer --assets DIR --out FILE | --splash FILE.cpp\n");
        return 2;
    }
    // The engine's allocations run the game's single-instance check: the
    // packer takes an identity of its own, so a running game and builds
    // running side by side never take each other for a second copy.
    UseOwnInstanceId();
    try {
        std::vector<uint8_t> pack = BuildPack(LoadAssets(assets));
        WritePackFile(out, pack);
    } catch (const std::exception& e) {
        fprintf(stderr, "packer: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
