// URL-style key=value text grouped into records ("a=1&b=x+y@@@a=2&b=z"), and
// the preference store façade that the shell asks to load and save.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/util/string.h"

class KeyValueText {
public:
    KeyValueText();
    ~KeyValueText();

    void AddInt(const char16_t* key, int32_t value);
    void AddLong(const char16_t* key, long value);
    // The text is URL-encoded.
    void AddString(const char16_t* key, const String& text);
    // A pair already formatted.
    void Append(const String& pair);
    // Closes the record so far (nothing on an empty text).
    void BeginRecord();
    // Empties the text; the record flag stays as it is.
    void Clear();
    // Latin-1 into destination (cut, terminated when size > 0); bytes written.
    size_t ToMultiByte(char* destination, size_t size) const;

    const String& GetText() const { return sText; }

private:
    String sText;
    bool bRecordStart;
};

// The registry side of the preference store. No block ever reaches it, so it
// keeps nothing: reading reports the key as missing, writing as not created.
class RegistryPreferenceStore {
public:
    virtual ~RegistryPreferenceStore() {}
    virtual int32_t Read(void* block);
    virtual int32_t Write(const void* block);
};

RegistryPreferenceStore* CreateRegistryPreferenceStore();

class PreferenceStore {
public:
    PreferenceStore();
    virtual ~PreferenceStore();
    // 0 and nothing done for a null block.
    virtual int32_t Load(void* block);
    virtual int32_t Save(const void* block);

private:
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    RegistryPreferenceStore* pRegistry;
};
