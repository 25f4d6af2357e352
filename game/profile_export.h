// The summary of the profiles that the quit path writes into the save
// block's export area, as key=value records. Nothing in the program reads it.
#pragma once

class KeyValueText;
class ProfileManager;
struct SaveBlock;

// Rebuilds the export area of the block from its profiles (host byte order),
// through the given builder. Every listed profile but the first gives one
// record.
void WriteProfileExport(SaveBlock* block, ProfileManager* profiles, KeyValueText* text);
// The same for the game's own save block and profile manager.
void WriteProfileExport(KeyValueText* text);
