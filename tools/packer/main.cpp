// packer --assets DIR --out FILE: builds the resource pack from the assets
// folder. Any mistake in the content fails with a message and exit code 1,
// and no pack is written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/packer/assets.h"
#include "tools/packer/pack_file.h"
#include "tools/packer/section_writers.h"

using namespace packer;

int main(int argc, char** argv) {
    std::string assets, out;
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--assets") && i + 1 < argc)
            assets = argv[++i];
        else if (!strcmp(argv[i], "--out") && i + 1 < argc)
            out = argv[++i];
        else {
            fprintf(stderr, "usage: packer --assets DIR --out FILE\n");
            return 2;
        }
    }
    if (assets.empty() || out.empty()) {
        fprintf(stderr, "usage: packer --assets DIR --out FILE\n");
        return 2;
    }
    // The engine's allocations run the game's single-instance check: the
    // packer takes an identity of its own, so a running game and a build
    // never take each other for a second copy.
    setenv("BOARDWISE_GUID", "{2D7C4E19-8A53-4F06-B1E2-96C0D3A57F48}", 1);
    try {
        std::vector<uint8_t> pack = BuildPack(LoadAssets(assets));
        WritePackFile(out, pack);
    } catch (const std::exception& e) {
        fprintf(stderr, "packer: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
