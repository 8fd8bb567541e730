#pragma once
// A one-line text entry: a click focuses it, typed text goes in (up to a limit of characters),
// backspace removes the last character, return or a touch elsewhere ends the editing.

#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tr {

class Text;

class InputField : public Selectable {
  public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { set(std::move(text), true); }
    void setTextWithoutNotify(std::string text) { set(std::move(text), false); }
    // In characters (code points); 0 for no limit.
    int characterLimit() const { return limit_; }
    void setCharacterLimit(int limit);

    // The label that shows the text (tags are shown as typed) and the node shown while it is empty.
    Text* textComponent() const { return textComponent_.get(); }
    void setTextComponent(Text* text);
    GameObject* placeholder() const { return placeholder_.get(); }
    void setPlaceholder(GameObject* node);

    bool isFocused() const { return focused_; }
    void activate();
    // Ends the editing (onEndEdit) if it was focused.
    void deactivate();

    UiEvent<std::string>& onValueChanged() { return onValueChanged_; }
    UiEvent<std::string>& onEndEdit() { return onEndEdit_; }

    void onPointerClick(const PointerEvent& e) override;

  protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

  private:
    void set(std::string text, bool notify);
    void endEdit();
    void show();

    std::string text_;
    int limit_ = 0;
    Handle<Text> textComponent_;
    Handle<GameObject> placeholder_;
    bool focused_ = false;
    UiEvent<std::string> onValueChanged_, onEndEdit_;
};

}  // namespace tr
