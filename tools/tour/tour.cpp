// The screen tour: starts the game as a new player would (empty save
// folder, default options, popup animation on), walks by taps at the drawn
// places through every screen a player can reach, writes a picture of each
// stop, and checks every frame on the way. Exit status 0 when every check
// passed (known faults of other work excepted, and listed).
//
//   tour OUTDIR
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "port/device/device.h"
#include "tools/tour/tour_driver.h"
#include "tools/tour/tour_script.h"

namespace {

bool MakeDirs(const std::string& path) {
    std::string cmd = "mkdir -p '" + path + "'";
    return std::system(cmd.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tour OUTDIR\n");
        return 2;
    }
    DeviceSelectHeadless();
    const std::string outDir = argv[1];
    if (!MakeDirs(outDir)) {
        std::fprintf(stderr, "tour: cannot make %s\n", outDir.c_str());
        return 2;
    }
    std::system(("rm -f '" + outDir + "'/[0-9][0-9]-*.png").c_str());

    // A folder of its own: the pack and the historic games beside the
    // program path, no save file yet; config and data folders inside it.
    char tmpl[] = "/tmp/bw_tour_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 2;
    const std::string dir = tmpl;
    const std::string bin = BW_BINARY_DIR;
    if (symlink((bin + "/boardwise.RB").c_str(), (dir + "/boardwise.RB").c_str()) != 0 ||
        symlink((bin + "/historic games").c_str(), (dir + "/historic games").c_str()) != 0) {
        std::fprintf(stderr, "tour: cannot link the pack into %s\n", dir.c_str());
        return 2;
    }
    MakeDirs(dir + "/config");
    MakeDirs(dir + "/data");
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);

    int status = 0;
    {
        tour::Driver driver(outDir, dir, tour::KnownFaults());
        tour::RunScript(driver);
        for (const std::string& e : driver.ExpectedSeen()) std::fprintf(stderr, "tour: known: %s\n", e.c_str());
        for (const std::string& f : driver.Failures()) std::fprintf(stderr, "tour: FAILED %s\n", f.c_str());
        std::fprintf(stderr, "tour: %u frames, %zu failures, %zu known faults; pictures in %s\n",
                     driver.FrameCount(), driver.Failures().size(), driver.ExpectedSeen().size(), outDir.c_str());
        status = driver.Failures().empty() ? 0 : 1;
    }
    if (std::getenv("TOUR_KEEP") == nullptr) std::system(("rm -rf '" + dir + "'").c_str());
    std::fflush(nullptr);
    // The root goes in its exit handler; leave without running the game's
    // static destructors twice.
    return status;
}
