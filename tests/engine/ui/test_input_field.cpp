#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace snip::test {
namespace {

// Records which keys the game's own code saw in its Update.
class KeyWatcher : public Behaviour {
  public:
    std::vector<Key> seen;
    void Update() override {
        for (Key k : {Key::Escape, Key::Back, Key::Return, Key::S, Key::Backspace})
            if (Input::GetKeyDown(k)) seen.push_back(k);
    }
};

class InputFieldTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Image* box = MakeImage("Email", Root(), {100, 800, 800, 120});
        label = MakeRect("Text", box->transform(), {120, 800, 760, 120})->gameObject()->AddComponent<Text>();
        label->raycastTarget = false;
        hint = MakeRect("Placeholder", box->transform(), {120, 800, 760, 120})->gameObject()->AddComponent<Text>();
        hint->text = "your e-mail";
        hint->raycastTarget = false;
        field = box->gameObject()->AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        field->onValueChanged.Add([this](const std::string& v) { changes.push_back(v); });
        field->onEndEdit.Add([this](const std::string& v) { events.push_back("end:" + v); });
        field->onSubmit.Add([this](const std::string& v) { events.push_back("submit:" + v); });
        Tick();
    }
    void Focus() {
        Tap(fieldPoint);
        ASSERT_TRUE(field->isFocused());
    }
    void Type(const std::string& text) { world->Scripted().Type(text); }
    void PressKey(snip::Key k) { world->Scripted().PressKey(k); }
    /// Enough frames for every queued key to go down and up.
    void Settle() { Tick(12); }

    const Vector2 fieldPoint{500, 860};
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> events;
};

// A click gives the focus; typing goes in at the caret and shows in the label, the placeholder
// goes away with the first character and comes back when the text is empty again.
TEST_F(InputFieldTest, ClickFocusesAndTypingShowsInTheLabel) {
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(hint->enabled());
    Type("ignored");
    Tick();
    EXPECT_EQ(field->text(), "") << "no focus, no typing";

    Focus();
    Type("Zoë");
    Tick();
    EXPECT_EQ(field->text(), "Zoë");
    EXPECT_EQ(field->length(), 3);
    EXPECT_EQ(field->caretPosition(), 3);
    EXPECT_EQ(label->text, "Zoë");
    EXPECT_FALSE(hint->enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë"}));

    for (int i = 0; i < 3; ++i) PressKey(Key::Backspace);
    Settle();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(hint->enabled());
    EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "Zo", "Z", ""}));
}

// Within one frame text and keys apply in the order they came, also when a key has to wait a
// frame for its release.
TEST_F(InputFieldTest, TextAndKeysApplyInTheOrderTyped) {
    Focus();
    Type("ab");
    PressKey(Key::Backspace);
    Type("c");
    PressKey(Key::Backspace);
    PressKey(Key::Backspace);
    Type("xyz");
    Settle();
    EXPECT_EQ(field->text(), "xyz");

    // A held Backspace repeats (the desktop reports repeats while typing); a repeat of a key
    // that is not held is nothing.
    PressKey(Key::Left);
    InputEvent repeat;
    repeat.kind = InputEvent::Kind::KeyRepeat;
    repeat.key = Key::Delete;
    world->InputEvents().Push(repeat);
    world->Scripted().KeyDown(Key::Backspace);
    repeat.key = Key::Backspace;
    world->InputEvents().Push(repeat);
    world->Scripted().KeyUp(Key::Backspace);
    Settle();
    EXPECT_EQ(field->text(), "z");
    EXPECT_EQ(changes.size(), 8u);
}

TEST_F(InputFieldTest, EditingKeysMoveTheCaretAndDelete) {
    struct Case {
        std::vector<snip::Key> keys;
        const char* text;
        int caret;
    };
    using K = snip::Key;
    const Case cases[] = {
        {{K::Backspace}, "abc", 3},
        {{K::Left, K::Left, K::Backspace}, "acd", 1},
        {{K::Home, K::Delete}, "bcd", 0},
        {{K::Home, K::Backspace, K::Left}, "abcd", 0},
        {{K::Delete, K::Right}, "abcd", 4},
        {{K::Home, K::Right, K::End, K::Left, K::Delete}, "abc", 3},
    };
    for (const Case& c : cases) {
        field->SetText("abcd");
        Focus();
        for (snip::Key k : c.keys) PressKey(k);
        Settle();
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(field->caretPosition(), c.caret);
        field->DeactivateInputField();
    }
}

// Characters past the limit are dropped, whether typed or set; the limit counts characters.
TEST_F(InputFieldTest, CharacterLimitCountsCharacters) {
    field->characterLimit = 5;
    Focus();
    Type("ééééé");
    Type("é!");
    Tick();
    EXPECT_EQ(field->text(), "ééééé");
    EXPECT_EQ(field->text().size(), 10u);
    PressKey(Key::Left);
    PressKey(Key::Backspace);
    Type("ab");
    Settle();
    EXPECT_EQ(field->text(), "éééaé") << "one place free, one letter in";
    field->SetText("123456789");
    EXPECT_EQ(field->text(), "12345");
    EXPECT_EQ(field->caretPosition(), 5);
}

// What each content type lets in, typed into an empty field character by character.
TEST_F(InputFieldTest, ContentTypesFilterCharacters) {
    using T = InputField::ContentType;
    struct Case {
        T type;
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {T::Standard, "a\tb\nc d\x7f\xff", "abc d"},
        {T::Alphanumeric, "a b_c1é", "abc1"},
        {T::IntegerNumber, "-12-3a4", "-1234"},
        {T::EmailAddress, "Jo e@mail..com@x", "Joe@mail.comx"},
        {T::EmailAddress, "first.last+tag@ex-ample.org", "first.last+tag@ex-ample.org"},
        {T::EmailAddress, "ünï<code>@b", "ncode@b"},
        {T::Password, "pa ss", "pa ss"},
    };
    for (const Case& c : cases) {
        field->contentType = c.type;
        field->SetText("");
        Focus();
        Type(c.typed);
        Tick();
        EXPECT_EQ(field->text(), c.text) << c.typed;
        field->DeactivateInputField();
    }
    // A password shows as stars; the text itself is kept.
    EXPECT_EQ(label->text, "*****");
    // The rules look at the caret's neighbours: a dot never lands next to another.
    field->contentType = T::EmailAddress;
    field->SetText("a.b");
    Focus();
    PressKey(Key::Left);
    Type(".");
    PressKey(Key::Home);
    Type("-");
    Settle();
    EXPECT_EQ(field->text(), "-a.b");
    // A minus sign only in front, and nothing before it.
    field->contentType = T::IntegerNumber;
    field->SetText("-5");
    EXPECT_FALSE(field->Accepts('1', 0));
    EXPECT_TRUE(field->Accepts('1', 1));
    EXPECT_FALSE(field->Accepts('-', 0));
}

// Return submits and ends the edit; Escape and Back end it keeping the text; a press elsewhere
// ends it too, and a press on the field keeps it.
TEST_F(InputFieldTest, ReturnSubmitsAndOtherWaysEndTheEdit) {
    Focus();
    Type("me@x.io");
    PressKey(Key::Return);
    Type("lost");
    Settle();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(events, (std::vector<std::string>{"submit:me@x.io", "end:me@x.io"}));
    EXPECT_EQ(field->text(), "me@x.io") << "typing after the submit reaches no field";

    for (snip::Key k : {Key::Escape, Key::Back}) {
        events.clear();
        Focus();
        PressKey(k);
        Settle();
        EXPECT_FALSE(field->isFocused());
        EXPECT_EQ(events, (std::vector<std::string>{"end:me@x.io"}));
    }

    events.clear();
    Focus();
    Tap(fieldPoint + Vector2(200, 0));
    EXPECT_TRUE(field->isFocused()) << "a press on the field itself";
    Tap({540, 300});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(events, (std::vector<std::string>{"end:me@x.io"}));
}

// A focused field takes the keys: the game's Update never sees Escape, Back or a letter key
// meant for the field. Without focus the game sees them again.
TEST_F(InputFieldTest, AFocusedFieldTakesTheKeysFromTheGame) {
    auto* watcher = Make("Game")->AddComponent<KeyWatcher>();
    Focus();
    PressKey(Key::S);
    PressKey(Key::Backspace);
    PressKey(Key::Escape);
    Settle();
    EXPECT_TRUE(watcher->seen.empty());
    EXPECT_FALSE(field->isFocused());
    PressKey(Key::Back);
    PressKey(Key::Escape);
    Settle();
    EXPECT_EQ(watcher->seen, (std::vector<snip::Key>{Key::Back, Key::Escape}));
}

// Only a shown, interactable field holds the focus; a disabled field drops it quietly.
TEST_F(InputFieldTest, FocusNeedsAShownInteractableField) {
    field->interactable = false;
    Tap(fieldPoint);
    EXPECT_FALSE(field->isFocused());
    field->interactable = true;

    Focus();
    field->interactable = false;
    Tick();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Events().WantsTextInput());
    field->interactable = true;

    Focus();
    EXPECT_TRUE(Events().WantsTextInput());
    canvas->SetEnabled(false);
    Type("x");
    Tick();
    EXPECT_FALSE(field->isFocused()) << "its screen closed";
    EXPECT_EQ(field->text(), "");
    canvas->SetEnabled(true);

    events.clear();
    Focus();
    field->gameObject()->SetActive(false);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(Events().FocusedField(), nullptr);
    EXPECT_TRUE(events.empty()) << "no edit end from a field being hidden";
}

// One field at a time: clicking a second field ends the first one's edit.
TEST_F(InputFieldTest, ASecondFieldTakesTheFocusOver) {
    Image* other = MakeImage("Name", Root(), {100, 500, 800, 120});
    auto* second = other->gameObject()->AddComponent<InputField>();
    Focus();
    Tap({500, 560});
    EXPECT_TRUE(second->isFocused());
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(events, (std::vector<std::string>{"end:"}));
    Type("Ann");
    Tick();
    EXPECT_EQ(second->text(), "Ann");
    EXPECT_EQ(field->text(), "");
}

// The caret is lit right after every edit and blinks while nothing happens.
TEST_F(InputFieldTest, CaretBlinksAndIsLitAfterEdits) {
    EXPECT_FALSE(field->caretVisible());
    Focus();
    EXPECT_TRUE(field->caretVisible());
    field->caretBlinkRate = 1.0f;  // lit 0.5 s, dark 0.5 s
    AdvanceSeconds(0.7);
    EXPECT_FALSE(field->caretVisible());
    Type("a");
    Tick();
    EXPECT_TRUE(field->caretVisible());
    AdvanceSeconds(1.05);
    EXPECT_TRUE(field->caretVisible());
    field->caretBlinkRate = 0.0f;
    AdvanceSeconds(0.6);
    EXPECT_TRUE(field->caretVisible()) << "steady";
}

// The text may be an e-mail address: a whole session of typing, editing and submitting logs
// nothing of it.
TEST_F(InputFieldTest, NeverLogsTheText) {
    field->contentType = InputField::ContentType::EmailAddress;
    field->characterLimit = 8;
    Focus();
    Type("secret@mail.example");
    PressKey(Key::Backspace);
    PressKey(Key::Return);
    Settle();
    field->SetText("secret2@x");
    EXPECT_FALSE(log.Contains("secret"));
    EXPECT_FALSE(log.Contains("@"));
}

}  // namespace
}  // namespace snip::test
