/*
 * Joins key=value pairs into one string, where bRecordStart decides whether the next pair gets a
 * leading "&". The Add functions format one pair and hand it to Append, which puts it at the end
 * of the text. PreferenceStore works apart from this: it owns a registry object and forwards Load
 * and Save to it.
 */
#include "framework/util/key_value_text.h"

namespace {
const char16_t kRecordSeparator[] = u"@@@";
}

KeyValueText::KeyValueText() : bRecordStart(true) {}

KeyValueText::~KeyValueText() {}

void KeyValueText::AddInt(const char16_t* key, int32_t value) {
    Append(String(u"%s=%i", key, static_cast<int>(value)));
}

void KeyValueText::AddLong(const char16_t* key, long value) { Append(String(u"%s=%li", key, value)); }

void KeyValueText::AddString(const char16_t* key, const String& text) {
    String value(text);
    // Encoding turns "&", "=" and "@" into %26, %3D and %40, so a value cannot imitate a pair or
    // record boundary.
    value.UrlEncode();
    Append(String(u"%s=%s", key, value));
}

void KeyValueText::Append(const String& pair) {
    if (sText.IsEmpty())
        sText = pair;
    else {
        // After BeginRecord the separator already stands there, so "&" is left out: a=1@@@a=2.
        if (!bRecordStart) sText += u"&";
        sText += pair;
    }
    bRecordStart = false;
}

void KeyValueText::BeginRecord() {
    if (!sText.IsEmpty()) sText += kRecordSeparator;
    bRecordStart = true;
}

void KeyValueText::Clear() { sText = u""; }

size_t KeyValueText::ToMultiByte(char* destination, size_t size) const {
    return sText.ToMultiByte(destination, size);
}

int32_t RegistryPreferenceStore::Read(void*) { return 1; }

int32_t RegistryPreferenceStore::Write(const void*) { return 3; }

RegistryPreferenceStore* CreateRegistryPreferenceStore() { return new RegistryPreferenceStore(); }

PreferenceStore::PreferenceStore() : pRegistry(CreateRegistryPreferenceStore()) {}

PreferenceStore::~PreferenceStore() { delete pRegistry; }

int32_t PreferenceStore::Load(void* block) {
    if (!block || !pRegistry) return 0;
    return pRegistry->Read(block);
}

int32_t PreferenceStore::Save(const void* block) {
    if (!block || !pRegistry) return 0;
    return pRegistry->Write(block);
}
