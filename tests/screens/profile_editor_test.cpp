// The on-screen keyboard, the keyboard page and the profile editor over the
// built pack: typing by taps on the key rectangles, the capital first
// letter, the 12-character limit and backspace; creating and editing through
// the profile manager with each error's text in the message box; the icon
// choice and the editor's drawing.
#include "screens/profile_editor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/graphics/image.h"
#include "framework/resources/asset_catalogue.h"
#include "framework/resources/pack.h"
#include "framework/widgets/label.h"
#include "framework/widgets/message_box.h"
#include "framework/widgets/radio_button.h"
#include "framework/widgets/render_frame.h"
#include "framework/widgets/rich_text_box.h"
#include "framework/widgets/scroll_view.h"
#include "framework/widgets/text_entry.h"
#include "framework/widgets_fonts.h"
#include "framework/widgets_probe.h"
#include "game/profile_manager.h"
#include "game/save_block.h"
#include "port/device/device.h"
#include "screens/drop_down.h"
#include "screens/portraits.h"
#include "screens/profile_list.h"
#include "screens/ui_layout.h"
#include "screens/ui_skins.h"
#include "screens/ui_styles.h"
#include "support/pack_fixture.h"
#include "support/png_writer.h"
#include "support/text_util.h"
#include "support/widget_tree.h"

namespace {

using testtext::Wide;
using testtext::Narrow;
using testsupport::Centre;

// Looks the text up at the moment of the call, through a global pointer. Tables such as
// kErrorCases are built before any test runs, so they hold text indices and leave the lookup to
// the test.
String T(int32_t index) { return g_pTexts->Get(index); }

// Turns each listener call into one line of text. Comparing the whole log with a vector then
// checks the kind, order and number of reports at once, so a stray extra report fails the test
// too.
struct Reports : ProfileListener {
    void OnProfilePicked(const String& name) override { log.push_back("picked " + Narrow(name)); }
    void OnProfileEdited(const String& name) override { log.push_back("edited " + Narrow(name)); }
    void OnProfileCreated(const String& name) override { log.push_back("created " + Narrow(name)); }
    std::vector<std::string> log;
};

// One press and release at the same point. The release goes to g_pPenTarget as read after the
// press, because a widget may have made itself the target while handling it. The target is put
// back to the root at the end, so the next tap starts its search from the top.
void Tap(Widget& root, Point p) {
    g_pPenTarget = &root;
    root.OnPenDown(p);
    g_pPenTarget->OnPenUp(p);
    g_pPenTarget = &root;
}

class ProfileEditorTest : public testsupport::PackFixture {
protected:
    // Popups open and close at once in these tests.
    ProfileEditorTest() : PackFixture(testsupport::kAnimationOff) {}

    void SetUp() override {
        PackFixture::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so this one has
        // to stop by itself before it builds on a fixture that isn't ready.
        if (HasFatalFailure()) return;
        BuildMenuSheets();

        CreateSaveBlock();
        SaveBlockToHostOrder();
        SetProfileManagerHooks({nullptr, nullptr, nullptr, nullptr});
        manager_.reset(new ProfileManager());
        // This profile takes one slot in every test, which is why seven more are enough to fill
        // the save block in the error cases.
        ASSERT_EQ(manager_->CreateProfile(T(kTextDefaultProfileName), 0, String(), String()), kProfileOk);
        manager_->SelectProfile(T(kTextDefaultProfileName));
        g_pProfileManager = manager_.get();

        box_.reset(new MessageBoxWindow(nullptr, &g_browserFrameSkin, &kValueStyle, &g_backButtonSkin,
                                        &g_startButtonSkin));
        // Hidden from the start, so a visible box in a test means that the editor showed it.
        box_->ShowImmediately(false);
        g_pMessageBox = box_.get();
        list_.reset(new ProfileList(nullptr, nullptr, &reports_));
        editor_.reset(new ProfileEditor(nullptr, list_.get(), Point{0, 0}, g_menuContentRect));
        // The list and the editor refer to each other. The list is built first, the editor
        // receives it in its constructor, and this call closes the circle.
        list_->SetEditor(editor_.get());
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the editor holds a pointer to the list, so it goes
        // first. Each global is cleared before the object behind it is destroyed, and the sheets
        // are released once the widgets are gone.
        editor_.reset();
        list_.reset();
        g_pMessageBox = nullptr;
        box_.reset();
        g_pProfileManager = nullptr;
        manager_.reset();
        ReleaseMenuSheets();
        PackFixture::TearDown();
    }

    OnScreenKeyboard& Keyboard() { return *editor_->pTextEntry->pKeyboard; }
    // Each character through the key handler, as a tap on its key reports it.
    void Press(const std::u16string& keys) {
        // Goes past the key rectangles, the pen and the focus, so a test can type while the page
        // is closed and without a root widget.
        for (char16_t c : keys) Keyboard().OnKey(c);
    }
    std::string Typed() { return Narrow(Keyboard().GetText()); }
    void CreateOthers(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            // The letter comes from others_, which runs on between calls: CreateOthers(1) makes
            // OtherA, and CreateOthers(6) after it makes OtherB to OtherG. Restarting at A would
            // run into the name already in use.
            const std::u16string name = u"Other" + std::u16string(1, static_cast<char16_t>(u'A' + others_++));
            ASSERT_EQ(manager_->CreateProfile(String(name.c_str()), 1, String(), String()), kProfileOk);
        }
    }

    std::unique_ptr<ProfileManager> manager_;
    std::unique_ptr<MessageBoxWindow> box_;
    Reports reports_;
    std::unique_ptr<ProfileList> list_;
    std::unique_ptr<ProfileEditor> editor_;
    int32_t others_ = 0;
};

}  // namespace

TEST_F(ProfileEditorTest, KeyboardHasTheFourRowsOfKeysCentredWithTheKeySize) {
    OnScreenKeyboard& kb = Keyboard();
    std::u16string all;
    for (int32_t i = 0; i < OnScreenKeyboard::kKeyCount; ++i) {
        RadioButton* key = kb.GetKey(i);
        ASSERT_NE(key, nullptr);
        // The key values are joined in index order, so the single comparison below fixes the
        // characters and their order together: 11 + 10 + 9 + 7 = 37 keys.
        all += static_cast<char16_t>(key->GetValue());
        EXPECT_EQ(Narrow(key->GetCaption()), std::string(1, static_cast<char>(key->GetValue())));
        EXPECT_EQ(key->GetRect().iWidth, g_textEntryOffset.iX);
        EXPECT_EQ(key->GetRect().iHeight, g_textEntryOffset.iY);
    }
    EXPECT_EQ(all, u"1234567890<qwertyuiopasdfghjklzxcvbnm");
    // Rows one key shorter start half a key further right; the last row's
    // empty place moves it half a key left of where seven keys would sit.
    const int32_t half = g_textEntryOffset.iX / 2;
    // The tolerance of one pixel allows for the whole-number halving of the key width and of the
    // row margins.
    EXPECT_NEAR(kb.FindKey(u'q')->GetRect().iX - kb.FindKey(u'1')->GetRect().iX, half, 1);
    EXPECT_NEAR(kb.FindKey(u'a')->GetRect().iX - kb.FindKey(u'q')->GetRect().iX, half, 1);
    // Seven centred keys would start a whole key to the right of a row of nine. Counted as eight
    // places, the last one empty, the row starts only half a key to the right.
    EXPECT_NEAR(kb.FindKey(u'z')->GetRect().iX - kb.FindKey(u'a')->GetRect().iX, half, 1);
    EXPECT_LT(kb.FindKey(u'q')->GetRect().iY, kb.FindKey(u'a')->GetRect().iY);
    EXPECT_EQ(kb.FindKey(u'.'), nullptr);
}

TEST_F(ProfileEditorTest, TapsOnTheKeyRectanglesTypeIntoTheKeyboardPagesField) {
    TextEntryScreen& page = *editor_->pTextEntry;
    // The container is given the address of this list, so the list is declared first and is
    // destroyed after it.
    ChildList kids{&page};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = &root;
    page.Open();
    ASSERT_TRUE(page.IsVisible());
    EXPECT_TRUE(page.pEntry->HasFocus());
    for (char16_t c : std::u16string(u"ada1aa")) Tap(root, Centre(Keyboard().FindKey(c)));
    // Only the first letter becomes a capital. The later taps on the same key, also those after
    // the digit, stay small.
    EXPECT_EQ(Typed(), "Ada1aa");
    EXPECT_EQ(Narrow(page.pEntry->GetText()), "Ada1aa");
    Tap(root, Centre(Keyboard().FindKey(u'<')));
    Tap(root, Centre(Keyboard().FindKey(u'<')));
    EXPECT_EQ(Narrow(page.pEntry->GetText()), "Ada1");

    // OK hands the text to the editor's name field and submits it.
    int submits = 0;
    // Counts its calls in a variable of the test, so the number can be read without keeping hold
    // of the callback.
    struct Count : Callback {
        explicit Count(int* n) : n(n) {}
        int32_t Invoke(intptr_t) override { return ++*n; }
        int* n;
    };
    editor_->pNameField->SetEnterCallback(new Count(&submits));
    Tap(root, Centre(page.pOk));
    EXPECT_FALSE(page.IsVisible());
    EXPECT_EQ(Narrow(editor_->pNameField->GetText()), "Ada1");
    EXPECT_EQ(submits, 1);
}

// The keys pressed on an empty keyboard and the text they must leave.
struct TypingCase {
    const char16_t* keys;
    const char* typed;
};

// The capital depends on the text being empty, not on the first press: "ab<<c" gives "C", while in
// "1a" the digit already holds first place. In "abcdefghijklm<x" the m is refused at twelve, the
// backspace removes the l, and x fits again as the twelfth character.
const TypingCase kTypingCases[] = {
    {u"a", "A"},
    {u"aa", "Aa"},
    {u"1a", "1a"},
    {u"0123", "0123"},
    {u"zz", "Zz"},
    {u"<", ""},
    {u"<<a", "A"},
    {u"ab<<c", "C"},
    {u"abcdefghijkl", "Abcdefghijkl"},
    {u"abcdefghijklmnop", "Abcdefghijkl"},
    {u"abcdefghijklm<x", "Abcdefghijkx"},
    {u"qq", "Qq"},
};

// The keyboard page opened on a root of its own, for the tests of its field.
struct KeyboardPageOnRoot {
    // Members are initialised in the order of their declaration, so kids must stay declared before
    // root, which takes its address.
    explicit KeyboardPageOnRoot(TextEntryScreen& shown) : page(shown), kids{&shown}, root("root", kScreenRect, &kids) {
        g_pRootWidget = &root;
        page.Open();
    }
    // The root dies with this object, so the global must not keep its address.
    ~KeyboardPageOnRoot() { g_pRootWidget = nullptr; }
    TextEntryScreen& page;
    ChildList kids;
    ProbeContainer root;
};

// The keyboard page's field with its blinking cursor after text typed on the
// device's keys: a picture beside the test log, and the cursor's bar where
// the text ends.
TEST_F(ProfileEditorTest, TheFieldShowsItsCursorAfterTheText) {
    KeyboardPageOnRoot shown(*editor_->pTextEntry);
    TextEntryScreen& page = shown.page;
    TextEntry* entry = page.pEntry;
    ASSERT_TRUE(entry->HasFocus());
    // These characters go straight to the field and not through the on-screen keys, so the capital
    // is typed here.
    for (char16_t c : std::u16string(u"Ada")) entry->OnChar(c);
    entry->OnTick(500);  // the blink turns the cursor on
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    FillCanvasWith(canvas, 0x1234);
    // Both canvases start in the same known colour, and the checks read the second one, where the
    // finished frame arrives.
    FillCanvasWith(screen, 0x1234);
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    const std::string path = std::string(BW_BINARY_DIR) + "/profile_editor_keyboard.png";
    EXPECT_TRUE(testpng::WriteCanvas(screen, path)) << path;
    Image* cursor = g_pImages->Get(45);
    ASSERT_GT(cursor->GetSize().iY, 1);
    // The expected colour is read from the cursor's own picture, halfway down its left edge, so
    // the test follows the artwork in the pack.
    const uint16_t ink = *cursor->ColourPixel(0, cursor->GetSize().iY / 2);
    const Point at = entry->GetAbsolutePosition();
    const Margins& in = g_entrySkin.captionInsets;
    const int32_t textWidth = g_entrySkin.GetStyle(0)->pFont->MeasureText(u"Ada", 3, 0);
    // The bar starts one pixel before the end of the text. With the field at x 100, a left inset
    // of 4 and a text 20 wide, the sample is taken at 100 + 4 - 1 + 20 = 123. Four rows below the
    // top inset keeps it away from the bar's upper end.
    EXPECT_EQ(PixelAt(screen, at.iX + in.iLeft - 1 + textWidth, at.iY + in.iTop + 4), ink);
}

TEST_F(ProfileEditorTest, KeysOnTheScreenLeaveTheFieldFocusedWithItsCursorAfterTheText) {
    KeyboardPageOnRoot shown(*editor_->pTextEntry);
    TextEntryScreen& page = shown.page;
    TextEntry* entry = page.pEntry;
    // A tap on a key takes the focus from the field before the key reports.
    page.pOk->SetFocus();
    ASSERT_FALSE(entry->HasFocus());
    Press(u"ada");
    EXPECT_TRUE(entry->HasFocus());
    EXPECT_EQ(entry->GetCursor(), 3);
    // No tick is sent in this test, so the key itself must turn the cursor on instead of leaving
    // it to the next blink.
    EXPECT_TRUE(entry->IsCursorShown());
    Press(u"<");
    EXPECT_EQ(entry->GetCursor(), 2);
}

TEST_F(ProfileEditorTest, KeyHandlerCapitalisesTheFirstLetterAndStopsAtTwelve) {
    for (const TypingCase& c : kTypingCases) {
        // All cases share one keyboard, so the text is emptied first. Otherwise the capital and
        // the limit would depend on the case before.
        Keyboard().SetText(u"", 0);
        Press(c.keys);
        EXPECT_EQ(Typed(), c.typed) << Narrow(String(c.keys));
        EXPECT_EQ(Keyboard().GetLength(), static_cast<int32_t>(std::string(c.typed).size()));
    }
}

TEST_F(ProfileEditorTest, ChangeCallbackRunsForEveryKeyButNotPastTheLimit) {
    int changes = 0;
    struct Count : Callback {
        explicit Count(int* n) : n(n) {}
        int32_t Invoke(intptr_t) override { return ++*n; }
        int* n;
    };
    // A separate keyboard without a parent keeps the editor and its page out of the count.
    OnScreenKeyboard kb(nullptr, 25, 30);
    kb.SetChangeCallback(new Count(&changes));
    // A key value of zero is no character: it neither changes the text nor reports.
    kb.OnKey(0);
    EXPECT_EQ(changes, 0);
    kb.OnKey(u'<');  // an empty text still reports
    EXPECT_EQ(changes, 1);
    for (int i = 0; i < 14; ++i) kb.OnKey(u'b');
    // One report from the backspace and twelve from the accepted letters. The last two of the
    // fourteen presses are refused and report nothing.
    EXPECT_EQ(changes, 13);
    EXPECT_EQ(kb.GetLength(), 12);
}

TEST_F(ProfileEditorTest, ATextLongerThanTwelveIsNeverGrownByTheKeys) {
    // The page's field takes 19 characters from a desktop keyboard, so an
    // edited name can be longer than the keys ever type.
    const char16_t* longName = u"Abcdefghijklmnopqrs";
    // SetText is not bound by the limit of twelve, which holds only for adding by key.
    Keyboard().SetText(longName, 19);
    EXPECT_EQ(Keyboard().GetLength(), 19);
    Press(u"xyz");
    EXPECT_EQ(Typed(), "Abcdefghijklmnopqrs");
    // Eight backspaces take 19 characters to 11, one below the limit. So x is accepted as the
    // twelfth and y is refused.
    Press(u"<<<<<<<<");
    EXPECT_EQ(Typed(), "Abcdefghijk");
    Press(u"x");
    EXPECT_EQ(Typed(), "Abcdefghijkx");
    Press(u"y");
    EXPECT_EQ(Typed(), "Abcdefghijkx");

    // A text far past the buffer is cut, with its closing zero kept.
    std::u16string huge(500, u'w');
    Keyboard().SetText(huge.c_str(), 500);
    EXPECT_EQ(Keyboard().GetLength(), OnScreenKeyboard::kBufferChars - 1);
    EXPECT_EQ(Keyboard().GetText().GetLength(), OnScreenKeyboard::kBufferChars - 1);
    // Only count characters are copied.
    Keyboard().SetText(u"Hello", 2);
    EXPECT_EQ(Typed(), "He");
}

TEST_F(ProfileEditorTest, FieldsHoldNineteenAndThirtyTwoCharacters) {
    // Longer than both limits, so each length read back is the field's own. The name field holds
    // more than the page's field, so a name handed over by the page always fits.
    const std::u16string forty(40, u'i');
    editor_->pTextEntry->pEntry->SetText(forty.c_str());
    EXPECT_EQ(editor_->pTextEntry->pEntry->GetLength(), 19);
    editor_->pNameField->SetText(forty.c_str());
    EXPECT_EQ(editor_->pNameField->GetLength(), 32);
}

TEST_F(ProfileEditorTest, OpeningNewClearsEverythingAndTheNameFieldOpensTheKeyboardPage) {
    // Leftovers are planted in the name field, the keyboard and the icon choice, so the checks
    // after Open prove clearing and not just a fresh editor.
    editor_->pNameField->SetText(u"Old");
    Keyboard().SetText(u"Old", 3);
    editor_->SelectIcon(7);
    editor_->Open(ProfileEditor::kModeNew);
    EXPECT_TRUE(editor_->IsVisible());
    EXPECT_EQ(editor_->GetTitle()->GetText(), T(kTextNewProfileTitle));
    EXPECT_TRUE(editor_->pNameField->GetText().IsEmpty());
    EXPECT_TRUE(Keyboard().GetText().IsEmpty());
    EXPECT_TRUE(editor_->pTextEntry->pEntry->GetText().IsEmpty());
    EXPECT_TRUE(editor_->pSecondNameField->GetText().IsEmpty());
    EXPECT_EQ(editor_->pCountryList->GetCaption(), T(kTextNoCountry));
    EXPECT_EQ(editor_->GetSelectedIcon(), 0);
    EXPECT_EQ(editor_->apIcons[0]->GetSkin(), &g_iconSelectedSkin);
    // The selection is shown by the skin alone, so the icon chosen before must get its normal skin
    // back.
    EXPECT_EQ(editor_->apIcons[7]->GetSkin(), &g_iconNormalSkin);
    EXPECT_FALSE(editor_->pTextEntry->IsVisible());

    ChildList kids{editor_.get()};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = &root;
    // The tap below has to reach the name field while the icon panel is showing.
    editor_->pIconPanel->ShowImmediately(true);
    Tap(root, Centre(editor_->pNameField));
    EXPECT_TRUE(editor_->pTextEntry->IsVisible());
    EXPECT_TRUE(editor_->pTextEntry->pEntry->HasFocus());
}

TEST_F(ProfileEditorTest, CreatingStoresTheProfileInTheSaveBlockAndReportsIt) {
    editor_->Open(ProfileEditor::kModeNew);
    TextEntryScreen& page = *editor_->pTextEntry;
    page.Open();
    // The text travels from the keyboard to the page's field, then through the page's OK to the
    // name field. The editor's own OK reads it from there and creates the profile.
    Press(u"grace");
    page.OnOk();
    EXPECT_EQ(Narrow(editor_->pNameField->GetText()), "Grace");
    editor_->apIcons[12]->OnClick();
    EXPECT_EQ(editor_->GetSelectedIcon(), 12);
    EXPECT_EQ(editor_->apIcons[12]->GetSkin(), &g_iconSelectedSkin);
    editor_->pOk->OnClick();

    EXPECT_FALSE(editor_->IsVisible());
    ASSERT_EQ(reports_.log, std::vector<std::string>{"created Grace"});
    const int32_t slot = manager_->FindProfile(String(u"Grace"));
    // A missing profile gives a negative slot, so this must hold before the slot is used as an
    // index.
    ASSERT_GE(slot, 0);
    const ProfileRecord& record = g_pSaveBlock->profiles[slot];
    EXPECT_EQ(std::string(record.szName), "Grace");
    EXPECT_EQ(record.iIconId, 12);
    // With the country list left alone, its "no country" caption is what gets stored, not an empty
    // string.
    EXPECT_EQ(std::string(record.szCountry), Narrow(T(kTextNoCountry)));
    EXPECT_EQ(record.szSecondName[0], 0);
    EXPECT_FALSE(box_->IsVisible());
}

struct ErrorCase {
    const char* name;
    int32_t others;  // profiles besides the default one
    int32_t text;
};

// The counts are running totals and must not fall from one row to the next, since the test only
// adds the difference. "OtherA" is the first name CreateOthers makes. "Fresh" is neither empty nor
// taken, so only the full save block can refuse it: seven others and the default profile.
const ErrorCase kErrorCases[] = {
    {"", 0, kTextProfileEmptyName},
    {"OtherA", 1, kTextProfileNameInUse},
    {"Fresh", 7, kTextNoFreeProfileSlot},
};

TEST_F(ProfileEditorTest, EachCreateErrorShowsItsTextAndKeepsTheEditorOpen) {
    int32_t made = 0;
    for (const ErrorCase& c : kErrorCases) {
        // Adds 0, then 1, then 6 profiles.
        CreateOthers(c.others - made);
        made = c.others;
        editor_->Open(ProfileEditor::kModeNew);
        // The temporary String lives until the end of this statement, so its buffer is valid for
        // the length of the call.
        editor_->pNameField->SetText(String(c.name).GetBuffer());
        editor_->OnOk();
        EXPECT_TRUE(editor_->IsVisible()) << c.name;
        EXPECT_TRUE(box_->IsVisible()) << c.name;
        EXPECT_EQ(box_->GetTitle()->GetText(), T(kTextProfileErrorTitle));
        EXPECT_EQ(box_->GetTextBox()->GetText(), T(c.text)) << c.name;
        EXPECT_EQ(box_->GetConfirmButton()->GetCaption(), T(6));
        EXPECT_FALSE(box_->GetCancelButton()->IsVisible());
        EXPECT_TRUE(reports_.log.empty());
        // Hidden again, so that the next case can't pass on the box left over from this one.
        box_->ShowImmediately(false);
    }
    EXPECT_EQ(ProfileErrorText(kProfileSecondNameInUse), kTextProfileSecondNameInUse);
    // An unknown result code gives text index 0.
    EXPECT_EQ(ProfileErrorText(99), 0);
}

TEST_F(ProfileEditorTest, EditingShowsTheCurrentProfileAndUpdatesItKeepingCountryAndSecondName) {
    ASSERT_EQ(manager_->CreateProfile(String(u"Ada"), 9, String(u"Wales"), String(u"Countess")), kProfileOk);
    // Makes OtherA, the name that the edit below runs into.
    CreateOthers(1);
    manager_->SelectProfile(String(u"Ada"));
    editor_->Open(ProfileEditor::kModeEdit);
    EXPECT_EQ(editor_->GetTitle()->GetText(), T(kTextEditProfileTitle));
    EXPECT_EQ(Narrow(editor_->pNameField->GetText()), "Ada");
    EXPECT_EQ(Typed(), "Ada");
    EXPECT_EQ(Narrow(editor_->pTextEntry->pEntry->GetText()), "Ada");
    EXPECT_EQ(Narrow(editor_->pSecondNameField->GetText()), "Countess");
    EXPECT_EQ(Narrow(editor_->pCountryList->GetCaption()), "Wales");
    EXPECT_EQ(editor_->GetSelectedIcon(), 9);

    // Typing continues after the name; a name in use is refused.
    editor_->pNameField->SetText(u"OtherA");
    editor_->pOk->OnClick();
    EXPECT_TRUE(box_->IsVisible());
    EXPECT_EQ(box_->GetTextBox()->GetText(), T(kTextProfileNameInUse));
    EXPECT_TRUE(editor_->IsVisible());
    box_->ShowImmediately(false);

    // The keyboard goes on from "Ada" to "Adam", and the page's OK then writes that over the
    // refused "OtherA" in the name field.
    Press(u"m");
    editor_->pTextEntry->OnOk();
    editor_->SelectIcon(4);
    editor_->OnOk();
    EXPECT_FALSE(editor_->IsVisible());
    EXPECT_FALSE(box_->IsVisible());
    ASSERT_EQ(reports_.log, std::vector<std::string>{"edited Adam"});
    const ProfileRecord& record = g_pSaveBlock->profiles[manager_->FindProfile(String(u"Adam"))];
    EXPECT_EQ(record.iIconId, 4);
    EXPECT_EQ(std::string(record.szCountry), "Wales");
    EXPECT_EQ(std::string(record.szSecondName), "Countess");
    // The old name is gone, so the record was renamed and not stored a second time.
    EXPECT_LT(manager_->FindProfile(String(u"Ada")), 0);
}

TEST_F(ProfileEditorTest, ADamagedIconNumberSelectsTheFirstIcon) {
    // The manager accepts the number 77 as it stands, so the editor has to cope with an icon it
    // doesn't have. A negative number falls back to the first icon in the same way.
    ASSERT_EQ(manager_->CreateProfile(String(u"Bad"), 77, String(), String()), kProfileOk);
    manager_->SelectProfile(String(u"Bad"));
    editor_->Open(ProfileEditor::kModeEdit);
    EXPECT_EQ(editor_->GetSelectedIcon(), 0);
    editor_->SelectIcon(-3);
    EXPECT_EQ(editor_->GetSelectedIcon(), 0);
}

TEST_F(ProfileEditorTest, CancelHidesWithoutStoring) {
    editor_->Open(ProfileEditor::kModeNew);
    // With a valid, unused name in the field, an accidental store would be found by the search
    // below.
    editor_->pNameField->SetText(u"Nobody");
    editor_->pCancel->OnClick();
    EXPECT_FALSE(editor_->IsVisible());
    EXPECT_LT(manager_->FindProfile(String(u"Nobody")), 0);
    EXPECT_TRUE(reports_.log.empty());
}

TEST_F(ProfileEditorTest, DrawsTheIconPanelWithTheIconsAndTheButtons) {
    const uint16_t iconColour = 0xF800;
    Image icons, portraits;
    icons.Create(5 * 20, 6 * 20, kImageFormatColour);
    portraits.Create(5 * 24, 9 * 24, kImageFormatColour);
    // Every pixel of the icon sheet gets the same colour, so the sample below doesn't depend on
    // which part of an icon it hits.
    for (int32_t y = 0; y < icons.GetPixelHeight(); ++y)
        for (int32_t x = 0; x < icons.GetPixelWidth(); ++x) *icons.ColourPixel(x, y) = iconColour;
    BuildMenuSheetsFrom(&icons, &portraits);
    // Built again so its buttons show the plain sheet.
    editor_.reset(new ProfileEditor(nullptr, list_.get(), Point{0, 0}, g_menuContentRect));

    ChildList kids{editor_.get()};
    ProbeContainer root("root", kScreenRect, &kids);
    g_pRootWidget = g_pPenTarget = &root;
    editor_->Open(ProfileEditor::kModeNew);
    ASSERT_TRUE(editor_->pIconPanel->IsVisible());
    Canvas canvas(kScreenWidth, kScreenHeight), screen(kScreenWidth, kScreenHeight);
    // A pixel that no longer has this colour counts as drawn.
    const uint16_t backdrop = 0x1234;
    FillCanvasWith(canvas, backdrop);
    FillCanvasWith(screen, backdrop);
    RequestFullRedraw();
    RenderFrame(canvas, screen);
    const Rect window = editor_->GetRect();
    // Both outer corners must lie on the screen before pixels in the window are read. The last
    // column is iX + iWidth - 1, as a window at 0 with a width of 100 ends at 99.
    ASSERT_TRUE(RectContainsPoint(kScreenRect, Point{window.iX, window.iY}));
    ASSERT_TRUE(RectContainsPoint(kScreenRect, Point{window.iX + window.iWidth - 1, window.iY + window.iHeight - 1}));
    EXPECT_GT(CountNot(screen, window, backdrop), window.iWidth * window.iHeight / 2);
    // The first icon inside the grid shows the sheet's colour.
    ProfileIconButton* first = editor_->apIcons[0];
    const Rect image = first->GetImageRect();
    ASSERT_GT(image.iWidth, 0);
    const Point origin = first->GetParent()->GetContentOrigin();
    // The image rectangle is relative to the parent's content, so the parent's origin is added.
    // With an origin of 10, an image at 4 and a width of 20, the middle is 10 + 4 + 10 = 24.
    const Point mid{origin.iX + image.iX + image.iWidth / 2, origin.iY + image.iY + image.iHeight / 2};
    EXPECT_EQ(PixelAt(screen, mid.iX, mid.iY), iconColour);
    // Both buttons lie inside the window, cancel left of OK.
    EXPECT_LT(Centre(editor_->pCancel).iX, Centre(editor_->pOk).iX);
    EXPECT_TRUE(RectContainsPoint(window, Centre(editor_->pOk)));
    // The sheets came from images local to this test, so the editor and then the sheets are
    // dropped before those images go out of scope. TearDown repeats both steps, so
    // ReleaseMenuSheets has to stand a second call.
    editor_.reset();
    ReleaseMenuSheets();
}
