#pragma once
// A one-line text field. A click on it (press and release, no drag) gives it the keyboard focus
// with the caret at the end; a press anywhere else, Return, Escape or Back takes the focus away.
// While it has the focus, the field takes the frame's keys and text (the event system hands them
// over before Update and then removes them from the frame, so no other code sees them): typed
// characters go in at the caret, Backspace and Delete remove one, Left, Right, Home and End move
// the caret, Return submits.
//
// Lengths and the caret count characters (code points), never bytes. The content type decides
// which characters are accepted, also for SetText; characters past the limit are dropped. The
// text may be personal data (an e-mail address): nothing here ever logs it.
//
// The label (textComponent) shows DisplayText() with rich text off, so typed tags stay text; the
// placeholder shows only while the text is empty. A renderer draws the caret from
// caretPosition() while caretVisible().

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/input.h"
#include "engine/ui/selectable.h"

namespace snip {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
  public:
    enum class ContentType {
        /// Any printable character.
        Standard,
        /// ASCII letters and digits.
        Alphanumeric,
        /// Digits, with one minus sign in front.
        IntegerNumber,
        /// ASCII letters, digits and !#$%&'*+-/=?^_`{|}~, one '@', and '.' never next to another '.'.
        EmailAddress,
        /// Like Standard, shown as one '*' per character.
        Password,
    };

    /// The label that shows the text; may be null.
    Handle<Text> textComponent;
    /// Shown while the text is empty (usually a dimmer label); may be null.
    Handle<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    /// Most characters the text holds; 0 or less is no limit.
    int characterLimit = 0;
    /// Caret blinks per second (unscaled time); 0 or less keeps it steady.
    float caretBlinkRate = 0.85f;
    /// Caret width in logical pixels, for renderers.
    float caretWidth = 3.0f;

    /// Raised with the new text after every change (typing, deleting, SetText).
    Event<const std::string&> onValueChanged;
    /// Raised with the text when the focus ends in any way but the field's own disabling.
    Event<const std::string&> onEndEdit;
    /// Raised with the text by Return, before onEndEdit.
    Event<const std::string&> onSubmit;

    /// The text (UTF-8).
    const std::string& text() const { return utf8; }
    /// Replaces the text with the accepted characters of `value` up to the limit (caret at the
    /// end), raising onValueChanged when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    /// Number of characters.
    int length() const { return static_cast<int>(chars.size()); }
    /// Caret index in characters: 0 is before the first, length() after the last.
    int caretPosition() const { return caret; }
    /// Moves the caret (clamped to 0..length()).
    void SetCaretPosition(int position);
    /// What the label shows: the text, or one '*' per character for passwords.
    std::string DisplayText() const;

    bool isFocused() const { return focused; }
    /// Takes the keyboard focus with the caret at the end; ignored unless interactable.
    void ActivateInputField();
    /// Gives the focus up, raising onEndEdit; nothing when not focused.
    void DeactivateInputField();
    /// True while a renderer should draw the caret: focused, and in the lit half of a blink
    /// (lit for a moment after every edit or caret move).
    bool caretVisible() const;
    /// True when `c` may go in at `position` of the current text, by the content type.
    bool Accepts(uint32_t c, int position) const;

    /// Applies one frame's typed input in order; the event system calls it for the focused field.
    void ProcessTyped(const std::vector<TypedInput>& typed);

    void OnPointerClick(PointerEventData& eventData) override;
    /// Both show the current text and placeholder state (fields may be wired after Awake).
    void OnEnable() override;
    void Start() override;
    /// Drops the focus without raising onEndEdit: the field is going away or being hidden.
    void OnDisable() override;

  private:
    void Assign(const std::string& value, bool notify);
    bool Insert(const std::vector<uint32_t>& typed);
    void Changed();
    void CaretMoved();
    void UpdateLabel();
    double Now() const;

    std::vector<uint32_t> chars;
    std::string utf8;
    int caret = 0;
    bool focused = false;
    double blinkStart = 0.0;
};

}  // namespace snip
