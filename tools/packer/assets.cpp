#include "tools/packer/assets.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/packer/backdrop_art.h"
#include "tools/packer/board_art.h"
#include "tools/packer/book_builder.h"
#include "tools/packer/font_raster/font_raster.h"
#include "tools/packer/layout_values.h"
#include "tools/packer/opponents.h"
#include "tools/packer/portrait_art.h"
#include "tools/packer/screen_art.h"
#include "tools/packer/sound_synth.h"
#include "tools/packer/byte_writer.h"
#include "tools/packer/text_file.h"
#include "tools/packer/ui_art.h"

namespace packer {

ImageRecord PlaceholderImage() {
    ImageRecord image;
    image.width = 1;
    image.height = 1;
    image.format = 2;
    image.planes = {0x1F, 0xF8};  // RGB565 magenta, the colour key
    return image;
}

std::vector<uint8_t> PlaceholderClip() {
    ByteWriter w;
    for (int i = 0; i < 10; ++i)
        w.I32(i == 5 ? 1 : 0);
    return w.Data();
}

std::vector<uint8_t> EmptyBook(const char* created) {
    std::vector<uint8_t> book(68, 0);
    // Copies three characters without a terminator; the zero fill ends the text. The date text
    // below is cut at 27 bytes, filling at most bytes 32 to 58, so a zero always follows it too.
    memcpy(book.data(), "0.3", 3);
    strncpy(reinterpret_cast<char*>(book.data()) + 32, created, 27);
    return book;
}

PackContent MakePlaceholderContent() {
    PackContent c;
    c.layout.assign(kLayoutValues, 0);
    c.texts.assign(kTextCount, std::string());
    c.images.assign(kImageCount, PlaceholderImage());
    SampleRecord silent;
    silent.format = 0x0005;
    silent.data = {0, 0};
    c.samples.assign(kSampleCount, silent);
    c.strips.assign(kStripCount, StripRecord());
    c.fonts.assign(kFontCount, FontRecord());
    c.blobs.assign(kBlobCount, std::vector<uint8_t>());
    c.blobs[kBlobIntroClip] = PlaceholderClip();
    c.blobs[kBlobBookB] = EmptyBook("empty");
    c.blobs[kBlobBookT] = EmptyBook("empty");
    return c;
}

// The book built from every PGN file of one folder of opening lines, in name
// order so the pack comes out the same on every build.
static std::vector<uint8_t> BuildBookFolder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".pgn")
            files.push_back(entry.path().string());
    // Opening the folder through an error code gives an empty loop instead of an exception, so the
    // failure has to be checked here or a missing folder would pass as one without PGN files.
    if (ec)
        throw std::runtime_error(folder + ": " + ec.message());
    std::sort(files.begin(), files.end());
    std::vector<uint8_t> book;
    std::string error;
    if (!BuildBook(files, book, error))
        throw std::runtime_error(error);
    return book;
}

PackContent LoadAssets(const std::string& dir) {
    PackContent c = MakePlaceholderContent();
    std::string texts = dir + "/texts/english.txt";
    c.texts = ParseTextFile(ReadWholeFile(texts), texts, kTextCount);
    std::string formats = dir + "/texts/formats.txt";
    if (std::ifstream(formats).good())
        c.textFormats = ParseFormatFile(ReadWholeFile(formats), formats, kTextCount);
    // The game's sound effects and its three music tracks.
    AddSynthSounds(c);
    AddUiArt(c);
    AddBackdropArt(c);
    if (std::filesystem::is_directory(dir + "/layout"))
        LoadLayoutValues(c, dir + "/layout/values.txt");
    // The three fonts, rasterised from DejaVu; their glyph sheets are
    // images 0, 27 and 28.
    static const int kFontImages[kFontCount] = {0, 27, 28};
    for (int i = 0; i < kFontCount; ++i) {
        RasterFont font;
        std::string error;
        if (!RasteriseGameFont(i, kDejaVuFolder, &font, &error))
            throw std::runtime_error("font " + std::to_string(i) + ": " + error);
        c.fonts[i] = font.ToFontRecord();
        c.images[kFontImages[i]] = font.ToImageRecord();
    }
    AddBoardArt(c, kDejaVuFolder);
    AddPortraitArt(c);
    AddScreenArt(c, kDejaVuFolder);
    if (std::filesystem::is_directory(dir + "/opponents"))
        AddOpponents(c, dir + "/opponents");
    // Once the openings folder exists, both subfolders must be readable, since BuildBookFolder
    // throws otherwise. Without it the header-only books stay.
    if (std::filesystem::is_directory(dir + "/openings")) {
        c.blobs[kBlobBookT] = BuildBookFolder(dir + "/openings/t");
        c.blobs[kBlobBookB] = BuildBookFolder(dir + "/openings/b");
    }
    return c;
}

}  // namespace packer
