/*
 * Edits a piece of text with the keyboard while focused. A click activates the field, which takes
 * the event system's focus; onUpdate then applies each frame's keys through set(), which cleans
 * the text and, if it changed, refreshes the display and notifies. Return, disabling and loss of
 * focus all lead to endEdit().
 */
#include "platform/ui/InputField.h"

#include "platform/render/Utf8.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace tr {
namespace {

// Valid UTF-8 without control characters, at most `limit` code points (0: any number).
std::string clean(std::string_view text, int limit) {
    std::string out;
    int count = 0;
    for (size_t pos = 0; pos < text.size();) {
        char32_t cp = nextCodepoint(text, pos);
        // Skipped characters do not count towards the limit.
        if (cp < 0x20 || cp == 0x7F) continue;
        if (limit > 0 && count >= limit) break;
        out += encodeUtf8(cp);
        ++count;
    }
    return out;
}

void dropLastCodepoint(std::string& s) {
    while (!s.empty()) {
        unsigned char last = static_cast<unsigned char>(s.back());
        s.pop_back();
        // For the two-byte letter C3 A9, A9 is a continuation byte, so the loop goes on and stops
        // after C3.
        if ((last & 0xC0) != 0x80) break;  // stop after the lead byte
    }
}

}  // namespace

void InputField::setCharacterLimit(int limit) {
    // set() then cuts text that is already too long, without notifying.
    limit_ = limit > 0 ? limit : 0;
    set(text_, false);
}

void InputField::setTextComponent(Text* text) {
    textComponent_ = text;
    if (text) text->setRichText(false);
    show();
}

void InputField::setPlaceholder(GameObject* node) {
    placeholder_ = node;
    show();
}

void InputField::set(std::string text, bool notify) {
    std::string next = clean(text, limit_);
    if (next == text_) return;
    text_ = std::move(next);
    show();
    if (notify) onValueChanged_.invoke(text_);
}

void InputField::show() {
    if (Text* t = textComponent_.get()) t->setText(text_);
    if (GameObject* p = placeholder_.get()) p->setActive(text_.empty());
}

void InputField::activate() {
    if (focused_ || !isInteractable()) return;
    UiSystem* ui = UiSystem::of(engine());
    if (!ui) return;
    focused_ = true;
    ui->input().setTextEntry(true);
    ui->events().setFocus(*this, [self = Handle<InputField>(this)] {
        if (self) self->endEdit();
    });
}

void InputField::deactivate() {
    if (!focused_) return;
    if (UiSystem* ui = UiSystem::of(engine()); ui && ui->events().focus() == this)
        ui->events().clearFocus();  // runs endEdit
    else
        endEdit();
}

void InputField::endEdit() {
    // Several paths can end the same edit; this check lets onEndEdit_ fire once for it.
    if (!focused_) return;
    focused_ = false;
    if (UiSystem* ui = UiSystem::of(engine())) ui->input().setTextEntry(false);
    onEndEdit_.invoke(text_);
}

void InputField::onPointerClick(const PointerEvent&) {
    activate();
}

void InputField::onEnable() {
    Selectable::onEnable();
    show();
}

void InputField::onDisable() {
    deactivate();
    Selectable::onDisable();
}

void InputField::onUpdate() {
    Selectable::onUpdate();
    if (!focused_) return;
    UiSystem* ui = UiSystem::of(engine());
    if (!ui) return;
    const Input& in = ui->input();
    // Backspace acts on the old text before the new characters are added, and both reach set() as
    // one change.
    std::string next = text_;
    if (in.keyPressedOrRepeated("backspace")) dropLastCodepoint(next);
    next += in.typedText();
    set(std::move(next), true);
    // Comes after set(), so onEndEdit_ gets this frame's typing too.
    if (in.keyPressed("return")) deactivate();
}

}  // namespace tr
