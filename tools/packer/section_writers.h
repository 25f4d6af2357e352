// One writer per pack section, in file order. Each checks its own content
// (counts, sizes, formats) and throws PackError on a mistake; BuildPack runs
// them all. The game's reader expects exactly this layout.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/packer/byte_writer.h"
#include "tools/packer/pack_content.h"

namespace packer {

void WriteFileHeader(ByteWriter& out);
// u32 1, u32 byte count of the values, u32 n; n x i32.
void WriteLayoutSection(ByteWriter& out, const std::vector<int32_t>& values);
// u32 2, u32 end offset, u32 text count, u32 language count; 7 x {u32 block
// offset, u32 block bytes} all naming the one (English) block; the block:
// 1808 x {u32 byte count, the bytes}. Checks the formats of `formats`.
void WriteTextSection(ByteWriter& out, const std::vector<std::string>& texts,
                      const std::map<int, std::string>& formats);
// The other sections start with three u32: section number, item count, and
// the byte count of the items behind the header.
// Image: u16 width, u16 height, u16 format, PackedBlock of the planes.
void WriteImageSection(ByteWriter& out, const std::vector<ImageRecord>& images);
// Sample: u32 size, u16 format word, size bytes.
void WriteSampleSection(ByteWriter& out, const std::vector<SampleRecord>& samples);
// Strip: u16 frame count, 16-byte frame records.
void WriteStripSection(ByteWriter& out, const std::vector<StripRecord>& strips);
// Font: i16 -height, u8 header byte, u8 version 3, i16 descent, u16 glyph
// count, 18-byte glyphs.
void WriteFontSection(ByteWriter& out, const std::vector<FontRecord>& fonts);
void WriteSpareSection(ByteWriter& out);
// Blob: u32 size, the bytes. Known blobs are checked against their formats.
void WriteBlobSection(ByteWriter& out, const std::vector<std::vector<uint8_t>>& blobs);

// Bytes of one image's planes for its format and size.
uint64_t ImagePlaneBytes(const ImageRecord& image);
// Checks the blobs whose formats are known (clip, opponents, books).
void CheckBlob(int index, const std::vector<uint8_t>& blob);

// The whole pack file.
std::vector<uint8_t> BuildPack(const PackContent& content);

}  // namespace packer
