/*
 * Holds the texts of one language at a time and swaps them by re-reading the pack. ReadTextSection
 * has to run first: it checks the section header, stores the stream, table and directory position
 * in s_state, and loads English. Each later LoadLanguage works from that stored state, finds the
 * language's block through the directory and overwrites the table in place. The stream is
 * borrowed, so whoever replaces or closes it must call RebindTextSectionStream. A finished load is
 * reported either to the listener or through the pending flag.
 */
#include "framework/resources/text_table.h"

#include "framework/resources/pack.h"

// The extra last entry closes the last group, so a size is always next start minus own start:
// group 1 is 140 - 138 = 2 texts, group 40 is 1808 - 1807 = 1.
const int16_t kTextGroupStarts[kTextGroupCount + 1] = {
    0,    138,  140,  146,  158,  162,  165,  167,  174,  181,  188,  194,  258,  322,
    385,  390,  420,  428,  448,  456,  467,  512,  513,  573,  618,  663,  723,  738,
    790,  1115, 1127, 1139, 1140, 1141, 1142, 1467, 1792, 1804, 1805, 1806, 1807, kTextCount};

namespace {

TextTable s_texts;

struct LanguageState {
    InputStream* pStream;
    TextTable* pTable;
    int32_t iCount;
    uint32_t uiDirectory;
    uint32_t uiPackSize;
    uint32_t uiKeptWord;
    int32_t iCurrent;
    bool abEnabled[kLanguageCount];
    bool bInitialised;
    bool bChangePending;
};

LanguageState s_state = {};
UserLangIdSource s_langIdSource = nullptr;
LanguageChangeListener s_listener = nullptr;

constexpr uint32_t kDirectoryBytes = 8 * kLanguageCount;

}  // namespace

TextTable* g_pTexts = &s_texts;

const String& TextTable::Get(int32_t index) const {
    // Static, because the caller gets a reference that must outlive the call.
    static const String empty;
    return index >= 0 && index < kTextCount ? aTexts[index] : empty;
}

String* TextTable::GetGroup(int32_t group, int32_t* size) {
    if (group < 0 || group >= kTextGroupCount) {
        if (size)
            *size = 0;
        return nullptr;
    }
    if (size)
        *size = kTextGroupStarts[group + 1] - kTextGroupStarts[group];
    return aTexts + kTextGroupStarts[group];
}

bool ReadTextSection(TextTable* table, int32_t count, InputStream& stream, uint32_t packSize) {
    if (!PackHasBytes(stream, packSize, 16 + kDirectoryBytes))
        return false;
    stream.ReadUInt32();
    uint32_t end = stream.ReadUInt32();
    uint32_t kept = stream.ReadUInt32();
    stream.ReadUInt32();
    uint32_t directory = stream.Tell();
    // The end offset must leave room for the 56 directory bytes: with the directory at 16,
    // anything below 72 is refused.
    if (end < directory + kDirectoryBytes || end > packSize)
        return false;

    s_state.pStream = &stream;
    s_state.pTable = table;
    s_state.iCount = count < 0 ? 0 : count > kTextCount ? kTextCount : count;
    s_state.uiDirectory = directory;
    s_state.uiPackSize = packSize;
    s_state.uiKeptWord = kept;
    // Flags are reset before the load, so a new section drops earlier SetLanguageEnabled choices.
    for (bool& enabled : s_state.abEnabled)
        enabled = true;
    s_state.bInitialised = true;
    bool ok = LoadLanguage(kLanguageEnglish);
    // Text blocks lie at their own offsets, so the stream is put back behind the section even when
    // the load failed.
    stream.Seek(end);
    return ok;
}

int32_t LanguageForLangId(uint16_t langId) {
    // 0x0809 splits into primary 0x09 and sub 2, UK English; 0x0409 gives sub 1, plain English.
    int primary = langId & 0x3FF;
    int sub = langId >> 10;
    int32_t language = -1;
    switch (primary) {
    case 0x07: language = sub >= 1 && sub <= 5 ? kLanguageGerman : -1; break;
    case 0x09:
        // Sub 2 is tested first because it also lies within 1 to 13.
        language = sub == 2 ? kLanguageEnglishUK : sub >= 1 && sub <= 13 ? kLanguageEnglish : -1;
        break;
    case 0x0A: language = sub >= 1 && sub <= 20 ? kLanguageSpanish : -1; break;
    case 0x0C: language = sub >= 1 && sub <= 6 ? kLanguageFrench : -1; break;
    case 0x10: language = sub >= 1 && sub <= 2 ? kLanguageItalian : -1; break;
    case 0x16: language = sub >= 1 && sub <= 2 ? kLanguagePortuguese : -1; break;
    default: break;
    }
    if (language < 0 || !s_state.abEnabled[language])
        return kLanguageEnglish;
    return language;
}

void SetUserLangIdSource(UserLangIdSource source) { s_langIdSource = source; }

bool LoadLanguage(int32_t language) {
    if (language == kLanguageAutoDetect)
        language = LanguageForLangId(s_langIdSource ? s_langIdSource() : 0x0409);
    // English is the last resort and is loaded even when its own flag is off.
    if (language < 0 || language >= kLanguageCount || !s_state.abEnabled[language])
        language = kLanguageEnglish;
    if (!s_state.bInitialised || !s_state.pStream || !s_state.pTable)
        return false;

    InputStream& stream = *s_state.pStream;
    const uint32_t packSize = s_state.uiPackSize;
    stream.Seek(s_state.uiDirectory + 8 * static_cast<uint32_t>(language));
    uint8_t entry[8];
    if (!stream.Read(entry, 8))
        return false;
    uint32_t block = static_cast<uint32_t>(entry[0]) | (static_cast<uint32_t>(entry[1]) << 8) |
                     (static_cast<uint32_t>(entry[2]) << 16) | (static_cast<uint32_t>(entry[3]) << 24);
    if (block > packSize)
        return false;
    stream.Seek(block);
    for (int32_t i = 0; i < s_state.iCount; ++i) {
        // A count that runs past the file would have the string reserve and
        // read what is not there.
        if (!PackHasBytes(stream, packSize, 4))
            return false;
        uint8_t word[4];
        // Peeked, not read, so that ReadFromStream still finds the length word in front of the
        // text.
        stream.Peek(word, 4);
        uint32_t n = static_cast<uint32_t>(word[0]) | (static_cast<uint32_t>(word[1]) << 8) |
                     (static_cast<uint32_t>(word[2]) << 16) | (static_cast<uint32_t>(word[3]) << 24);
        // The sum is 64-bit: a length of 0xFFFFFFFF plus 4 would wrap to 3 in 32 bits and pass.
        if (!PackHasBytes(stream, packSize, 4ull + n))
            return false;
        (*s_state.pTable)[i].ReadFromStream(stream);
    }
    // Reached only after every text was read; a failed load keeps the previous language number.
    s_state.iCurrent = language;
    if (s_listener)
        s_listener(language);
    else
        s_state.bChangePending = true;
    return true;
}

void SetLanguageEnabled(int32_t language, bool enabled) {
    if (language == kLanguageAll) {
        for (bool& flag : s_state.abEnabled)
            flag = enabled;
    } else if (language >= 0 && language < kLanguageCount) {
        s_state.abEnabled[language] = enabled;
    }
}

bool IsLanguageEnabled(int32_t language) {
    return language >= 0 && language < kLanguageCount && s_state.abEnabled[language];
}

int32_t GetCurrentLanguage() { return s_state.iCurrent; }
uint32_t GetTextSectionKeptWord() { return s_state.uiKeptWord; }

// Installing a listener does not deliver a change already marked pending; the caller has to query
// and clear that flag.
void SetLanguageChangeListener(LanguageChangeListener listener) { s_listener = listener; }
bool IsLanguageChangePending() { return s_state.bChangePending; }
void ClearLanguageChangePending() { s_state.bChangePending = false; }

void ResetTextSection() {
    s_state.pStream = nullptr;
    s_state.pTable = nullptr;
    s_state.bInitialised = false;
}

// Does nothing when the section was read from another stream. With a null `to`, LoadLanguage fails
// until a stream is bound again.
void RebindTextSectionStream(InputStream* from, InputStream* to) {
    if (s_state.pStream == from)
        s_state.pStream = to;
}
