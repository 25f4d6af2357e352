// The club opponents: their engine personalities become data blob 4 (49
// records of 120 bytes, big-endian), their names, biographies, game-over
// texts, remarks and the clubs' names become texts.
#pragma once

#include <string>

#include "tools/packer/pack_content.h"

namespace packer {

constexpr int kOpponentRecords = 49;
constexpr int kOpponentRecordSize = 120;

// Reads opponents.txt, remarks.txt and personalities.txt from the folder and
// fills blob 4 and the texts. A text the texts file already has is a mistake.
// Throws PackError naming the file and line.
void AddOpponents(PackContent& content, const std::string& folder);

}  // namespace packer
