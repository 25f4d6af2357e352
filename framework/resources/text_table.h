// The text table: the 1808 texts of the current language, read from the
// pack's text section. Texts are addressed by their index in the whole table.
#pragma once

#include <cstdint>

#include "framework/resources/stream.h"
#include "framework/util/string.h"

constexpr int32_t kTextCount = 1808;
constexpr int32_t kTextGroupCount = 41;
constexpr int32_t kLanguageCount = 7;

// First index of each group; a group runs up to the next group's start.
extern const int16_t kTextGroupStarts[kTextGroupCount + 1];

enum Language : int32_t {
    kLanguageAutoDetect = -2,
    kLanguageAll = -1,  // for SetLanguageEnabled
    kLanguageEnglish = 0,
    kLanguageFrench = 1,
    kLanguageGerman = 2,
    kLanguageEnglishUK = 3,
    kLanguageSpanish = 4,
    kLanguageItalian = 5,
    kLanguagePortuguese = 6,
};

class TextTable {
public:
    String& operator[](int32_t index) { return aTexts[index]; }
    // The text at `index`; an empty text for an index outside the table.
    const String& Get(int32_t index) const;
    String* GetGroup(int32_t group, int32_t* size);
    String* GetTexts() { return aTexts; }

private:
    String aTexts[kTextCount];
};

extern TextTable* g_pTexts;

// u32, u32 end offset, u32 (kept), u32, then the directory of 7 languages
// {u32 block offset, u32}; reads language 0 and leaves the stream at the end
// offset. False when the section or the text block runs past the end of a
// pack of packSize bytes, or the end offset lies before the directory.
bool ReadTextSection(TextTable* table, int32_t count, InputStream& stream, uint32_t packSize);

// Reads the texts of `language` (0..6, or kLanguageAutoDetect) from the pack
// into the table. A language whose entry was disabled, or a number outside
// the seven, loads English. False when the text section was never read or
// the block is damaged (texts read so far stay).
bool LoadLanguage(int32_t language);

// Language -1 sets every flag.
void SetLanguageEnabled(int32_t language, bool enabled);
bool IsLanguageEnabled(int32_t language);
int32_t GetCurrentLanguage();
// The third word of the text section's header.
uint32_t GetTextSectionKeptWord();

// The language for a Windows language identifier (primary language in the
// low 10 bits, sublanguage above): only enabled languages, else English.
int32_t LanguageForLangId(uint16_t langId);
// Where the user's language identifier comes from (default: US English).
typedef uint16_t (*UserLangIdSource)();
void SetUserLangIdSource(UserLangIdSource source);

// Told of every language change once the application root exists; until
// then a change is only marked pending.
typedef void (*LanguageChangeListener)(int32_t language);
void SetLanguageChangeListener(LanguageChangeListener listener);
bool IsLanguageChangePending();
void ClearLanguageChangePending();

// Forget the text section (tests).
void ResetTextSection();
// The pack stream was replaced (reopened) or closed (to = null): a text
// section read from `from` now reads from `to`.
void RebindTextSectionStream(InputStream* from, InputStream* to);
