// The splash picture the display shows at start (program resource 20000): a
// calm title picture drawn here, compiled into the executable as a packed
// block of the portrait frame's RGB565 pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

// The picture is drawn as the 320 x 240 landscape view the player sees...
constexpr int32_t kSplashViewWidth = 320;
constexpr int32_t kSplashViewHeight = 240;
// ...and stored turned into the 240 x 320 portrait frame, row by row.
constexpr int32_t kSplashFrameWidth = 240;
constexpr int32_t kSplashFrameHeight = 320;
constexpr uint16_t kSplashResource = 20000;

constexpr const char* kSplashTitle = "Tollvine Boardwise";

// The view, RGB565, rows packed. Throws PackError when the title face
// cannot be rasterised.
std::vector<uint16_t> DrawSplashView(const std::string& fontFolder);
// View pixel (x, y) goes to frame column y, row 319 - x; little-endian
// 16-bit pixels, 153,600 bytes.
std::vector<uint8_t> SplashFrameBytes(const std::vector<uint16_t>& view);
// The packed block of the frame bytes.
std::vector<uint8_t> MakeSplashBlock(const std::string& fontFolder);
// C++ source holding `block`, with `bool RegisterSplashResource()` that
// makes it the program's resource 20000.
std::string SplashSource(const std::vector<uint8_t>& block);
// Writes that source to `path` (through a temporary file); throws PackError.
void WriteSplashSource(const std::string& path, const std::string& fontFolder);

}  // namespace packer
