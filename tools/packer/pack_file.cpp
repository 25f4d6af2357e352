/*
 * Writes the bytes to a temporary file and renames it into place, removing the temporary if a step
 * fails.
 */
#include "tools/packer/pack_file.h"

#include <cstdio>

#include "tools/packer/pack_error.h"

namespace packer {

void WritePackFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string temp = path + ".tmp";
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f)
        throw PackError(temp + ": cannot be created");
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first so it runs even after a short write; its flush can fail too.
    ok = fclose(f) == 0 && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        remove(temp.c_str());
        throw PackError(path + ": cannot be written");
    }
}

}  // namespace packer
