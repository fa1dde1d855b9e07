/*
 * Keeps a one-line edit buffer as code points in chars, with the UTF-8 copy in utf8 rebuilt after
 * an edit. Typed and assigned text both pass through Insert, which asks Accepts about one
 * character at a time; an edit then refreshes the label, restarts the caret blink and, unless
 * silent, raises onValueChanged. Focus is held twice, in the field's own flag and in the world's
 * EventSystem, so activating, deactivating and disabling update both. The caret stays between 0
 * and length(), which the inserts and erases rely on.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/utf8.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace snip {

namespace {

bool AsciiLetterOrDigit(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Control characters (a pasted line break, a tab) and the decoder's mark for malformed bytes never
// belong in a one-line field.
bool Printable(uint32_t c) {
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F) && c != 0x2028 && c != 0x2029 && c != 0xFFFD;
}

}  // namespace

bool InputField::Accepts(uint32_t c, int position) const {
    if (!Printable(c)) return false;
    // Callers may pass any position; clamping keeps the neighbour lookups below inside chars.
    const size_t pos = static_cast<size_t>(std::clamp(position, 0, length()));
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password: return true;
        case ContentType::Alphanumeric: return AsciiLetterOrDigit(c);
        case ContentType::IntegerNumber: {
            // With "-5" in the field, a digit at position 0 is refused and one at position 1 is
            // accepted.
            const bool signedAlready = !chars.empty() && chars[0] == '-';
            if (c == '-') return pos == 0 && !signedAlready;
            // Nothing goes in front of the sign.
            return c >= '0' && c <= '9' && !(pos == 0 && signedAlready);
        }
        case ContentType::EmailAddress: {
            if (AsciiLetterOrDigit(c)) return true;
            // strchr narrows its argument to char, so without the ASCII guard a larger code point
            // could match by its low byte. It also matches the terminating zero, which Printable
            // has already ruled out.
            if (c < 0x80 && std::strchr("!#$%&'*+-/=?^_`{|}~", static_cast<int>(c))) return true;
            if (c == '@') return std::find(chars.begin(), chars.end(), '@') == chars.end();
            if (c == '.') {
                const bool dotBefore = pos > 0 && chars[pos - 1] == '.';
                const bool dotAfter = pos < chars.size() && chars[pos] == '.';
                return !dotBefore && !dotAfter;
            }
            return false;
        }
    }
    return false;
}

void InputField::SetText(const std::string& value) { Assign(value, true); }
void InputField::SetTextWithoutNotify(const std::string& value) { Assign(value, false); }

// Refills the buffer from empty, so each character is judged against those accepted before it: for
// an integer field "1-2" becomes "12".
void InputField::Assign(const std::string& value, bool notify) {
    const std::vector<uint32_t> before = chars;
    chars.clear();
    caret = 0;
    Insert(DecodeUtf8(value));
    caret = length();
    // The comparison is made after filtering, so a value that reduces to the current text raises
    // no event and utf8 is still right.
    if (chars == before) {
        UpdateLabel();
        CaretMoved();
        return;
    }
    if (notify) {
        Changed();
        return;
    }
    utf8 = EncodeUtf8(chars);
    UpdateLabel();
    CaretMoved();
}

bool InputField::Insert(const std::vector<uint32_t>& typed) {
    bool changed = false;
    for (uint32_t c : typed) {
        // Only accepted characters use up the limit: with a limit of 3, "a-bcd" in an alphanumeric
        // field gives "abc".
        if (characterLimit > 0 && length() >= characterLimit) break;
        if (!Accepts(c, caret)) continue;
        chars.insert(chars.begin() + caret, c);
        ++caret;
        changed = true;
    }
    return changed;
}

void InputField::Changed() {
    // Must come before UpdateLabel, since DisplayText reads utf8.
    utf8 = EncodeUtf8(chars);
    UpdateLabel();
    CaretMoved();
    // A copy: a handler may set the text again while the others still read this one.
    const std::string value = utf8;
    onValueChanged.Raise(value);
}

void InputField::SetCaretPosition(int position) {
    caret = std::clamp(position, 0, length());
    CaretMoved();
}

std::string InputField::DisplayText() const {
    if (contentType == ContentType::Password) return std::string(chars.size(), '*');
    return utf8;
}

double InputField::Now() const {
    World* w = gameObject()->world();
    return w ? w->UnscaledTimeSeconds() : 0.0;
}

void InputField::CaretMoved() { blinkStart = Now(); }

bool InputField::caretVisible() const {
    if (!focused) return false;
    // Written as a negation so that a NaN rate also gives a steady caret.
    if (!(caretBlinkRate > 0.0f)) return true;
    const double period = 1.0 / caretBlinkRate;
    // A rate of 0.5 gives a 2 second period, lit for the first second after the last CaretMoved.
    return std::fmod(std::max(0.0, Now() - blinkStart), period) < period * 0.5;
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) {
        label->richText = false;
        label->text = DisplayText();
    }
    if (Graphic* shown = placeholder.Get()) shown->SetEnabled(chars.empty());
}

void InputField::ActivateInputField() {
    if (focused || !IsInteractable()) return;
    World* w = gameObject()->world();
    if (!w) return;
    EventSystem& events = w->GetSystem<EventSystem>();
    // The other field ends its edit, onEndEdit included, before this one takes the focus.
    if (InputField* other = events.FocusedField(); other && other != this) other->DeactivateInputField();
    focused = true;
    caret = length();
    events.SetFocusedField(this);
    CaretMoved();
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before the event is raised, so a handler that calls this method again returns at
    // once.
    focused = false;
    if (World* w = gameObject()->world()) {
        EventSystem& events = w->GetSystem<EventSystem>();
        if (events.FocusedField() == this) events.SetFocusedField(nullptr);
    }
    const std::string value = utf8;
    onEndEdit.Raise(value);
}

void InputField::ProcessTyped(const std::vector<TypedInput>& typed) {
    for (const TypedInput& t : typed) {
        // Return or Escape ended the edit: the rest of the frame's typing belongs to no field.
        if (!focused) return;
        if (!t.isKey) {
            // One text item raises at most one change event, however many characters it holds.
            if (Insert(DecodeUtf8(t.text))) Changed();
            continue;
        }
        switch (t.key) {
            case Key::Backspace:
                if (caret > 0) {
                    // The caret steps back first: at 3 it erases index 2 and stays at 2.
                    chars.erase(chars.begin() + --caret);
                    Changed();
                }
                break;
            case Key::Delete:
                if (caret < length()) {
                    chars.erase(chars.begin() + caret);
                    Changed();
                }
                break;
            case Key::Left: SetCaretPosition(caret - 1); break;
            case Key::Right: SetCaretPosition(caret + 1); break;
            case Key::Home: SetCaretPosition(0); break;
            case Key::End: SetCaretPosition(length()); break;
            case Key::Return: {
                const std::string value = utf8;
                onSubmit.Raise(value);
                // Does nothing if a submit handler has already ended the edit, so onEndEdit is not
                // raised twice.
                DeactivateInputField();
                break;
            }
            case Key::Escape:
            case Key::Back: DeactivateInputField(); break;
            default: break;
        }
    }
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }

void InputField::OnEnable() { UpdateLabel(); }
void InputField::Start() { UpdateLabel(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (!focused) return;
    focused = false;
    if (World* w = gameObject()->world()) {
        EventSystem& events = w->GetSystem<EventSystem>();
        // Another field may hold the focus by now, and its registration must survive.
        if (events.FocusedField() == this) events.SetFocusedField(nullptr);
    }
}

}  // namespace snip
