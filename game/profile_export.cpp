/*
 * Rebuilds the save block's export area by editing a local copy, turning the listed profiles into
 * records in the caller's builder, and copying the header fields and narrowed text back in one
 * step at the end.
 */
#include "game/profile_export.h"

#include <cstring>

#include "framework/util/key_value_text.h"
#include "game/profile_manager.h"
#include "game/save_block.h"

namespace {
constexpr uint16_t kExportTextBytes = sizeof(ProfileExportBlock::text);
}

void WriteProfileExport(SaveBlock* block, ProfileManager* profiles, KeyValueText* text) {
    if (!block || !profiles || !text) return;
    ProfileExportBlock work;
    // Starting from the stored bytes keeps the value of any member that is not set below.
    memcpy(&work, &block->exportBlock, sizeof work);
    text->Clear();

    // This is the size of the whole field, not the length of the text in it.
    work.uTextLength = kExportTextBytes;
    work.uKind = 2;
    work.uZero = 0;
    memset(work.szTag, 0, sizeof work.szTag);
    memcpy(work.szTag, "puppy", 5);

    ProfileSummaryArray list;
    profiles->ListProfiles(&list, false);
    // The list is in slot order, so the profile left out is the one in the lowest used slot. With
    // a single profile no record is written.
    for (int32_t i = 1; i < list.Count(); ++i) {
        const ProfileSummary& p = list[i];
        text->BeginRecord();
        text->AddString(u"profile_name", p.name);
        text->AddString(u"profile_country", p.country);
        text->AddInt(u"profile_iconid", p.iIconId);
        text->AddLong(u"profile_rating", static_cast<long>(p.iRating));
        text->AddInt(u"profile_gameswon", p.totals.iWon);
        text->AddInt(u"profile_gameslost", p.totals.iLost);
        text->AddInt(u"profile_gamestied", p.totals.iTied);
    }

    // The whole field may be text; a shorter text ends with its terminator
    // and the rest of the field is cleared.
    char narrow[kExportTextBytes + 1];
    text->ToMultiByte(narrow, sizeof narrow);
    memset(work.text, 0, sizeof work.text);
    memcpy(work.text, narrow, strnlen(narrow, kExportTextBytes));
    memcpy(&block->exportBlock, &work, sizeof work);
}

void WriteProfileExport(KeyValueText* text) {
    WriteProfileExport(g_pSaveBlock, g_pProfileManager, text);
}
