/*
 * Checks how key/value pairs are joined into one encoded text: "&" between pairs, "@@@" between
 * records, "+" for a space and %XX for other special characters. Each call on a KeyValueText adds
 * to the same text, so a test can go on building after a comparison. The text is read back through
 * ToMultiByte, which is limited by the caller's buffer.
 */
#include "framework/util/key_value_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Expected texts must stay below 256 characters, as ToMultiByte cuts at the buffer size.
std::string Text(const KeyValueText& t) {
    char buffer[256];
    t.ToMultiByte(buffer, sizeof buffer);
    return buffer;
}

TEST(KeyValueTextTest, PairsAndRecords) {
    KeyValueText t;
    t.AddInt(u"a", 1);
    t.AddString(u"b", String(u"x y"));
    EXPECT_EQ("a=1&b=x+y", Text(t));

    t.BeginRecord();
    t.AddLong(u"r", -1234567L);
    t.AddString(u"n", String(u"Tom & Jerry's 100%"));
    EXPECT_EQ("a=1&b=x+y@@@r=-1234567&n=Tom+%26+Jerry%27s+100%25", Text(t));
}

TEST(KeyValueTextTest, RecordEdges) {
    struct Case {
        const char* name;
        void (*build)(KeyValueText&);
        const char* expected;
    };
    // The first pair of a record takes no "&", and BeginRecord on an empty text adds no separator.
    // Clear also forgets a record just begun, so the next pair starts plain.
    const Case cases[] = {
        {"begin on empty", [](KeyValueText& t) { t.BeginRecord(); t.AddInt(u"k", 5); }, "k=5"},
        {"begin twice", [](KeyValueText& t) { t.AddInt(u"k", 5); t.BeginRecord(); t.BeginRecord(); t.AddInt(u"m", 6); },
         "k=5@@@@@@m=6"},
        {"clear then pair", [](KeyValueText& t) { t.AddInt(u"k", 5); t.Clear(); t.AddInt(u"z", 0); }, "z=0"},
        {"clear after begin", [](KeyValueText& t) { t.AddInt(u"k", 5); t.BeginRecord(); t.Clear(); t.AddInt(u"z", 1); t.AddInt(u"y", 2); },
         "z=1&y=2"},
        {"empty", [](KeyValueText&) {}, ""},
        {"encoded key kept", [](KeyValueText& t) { t.AddString(u"name", String(u"A-b_c.d\u00e9")); }, "name=A-b_c.d%E9"},
        {"appended pair", [](KeyValueText& t) { t.Append(String(u"raw=1")); t.Append(String(u"raw=2")); }, "raw=1&raw=2"},
    };
    for (const auto& c : cases) {
        KeyValueText t;
        c.build(t);
        EXPECT_EQ(c.expected, Text(t)) << c.name;
    }
}

TEST(KeyValueTextTest, MultiByteIsCutToTheDestination) {
    KeyValueText t;
    t.AddString(u"key", String(u"value"));
    // Six bytes hold five characters and the terminator, so "key=value" becomes "key=v" and the
    // returned 5 leaves the terminator out.
    char small[6];
    EXPECT_EQ(5u, t.ToMultiByte(small, sizeof small));
    EXPECT_STREQ("key=v", small);
}

TEST(KeyValueTextTest, PreferenceStoreIgnoresANullBlock) {
    PreferenceStore store;
    EXPECT_EQ(0, store.Load(nullptr));
    EXPECT_EQ(0, store.Save(nullptr));
}

}  // namespace
