#pragma once
// A choice among a list of strings: it shows the chosen one in its caption, and a click opens the
// options as a list of buttons drawn above everything; a touch outside the list closes it.

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace tr {

class Text;

class Dropdown : public Selectable {
  public:
    // The open list's canvas draws above any ordinary canvas.
    static constexpr int kListSortOrder = 30000;

    const std::vector<std::string>& options() const { return options_; }
    void setOptions(std::vector<std::string> options);
    // The chosen index, kept inside the options once there are some.
    int value() const { return value_; }
    void setValue(int index) { set(index, true); }
    void setValueWithoutNotify(int index) { set(index, false); }
    UiEvent<int>& onValueChanged() { return onValueChanged_; }

    Text* captionText() const { return caption_.get(); }
    void setCaptionText(Text* text);

    // The open list's look. Sizes in canvas units; 0 takes the dropdown's height and the caption's size.
    float itemHeight() const { return itemHeight_; }
    void setItemHeight(float h) { itemHeight_ = h > 0 ? h : 0; }
    float itemFontSize() const { return itemFontSize_; }
    void setItemFontSize(float size) { itemFontSize_ = size > 0 ? size : 0; }
    Color itemColor() const { return itemColor_; }
    void setItemColor(Color c) { itemColor_ = c; }
    Color selectedItemColor() const { return selectedColor_; }
    void setSelectedItemColor(Color c) { selectedColor_ = c; }
    Color itemTextColor() const { return itemTextColor_; }
    void setItemTextColor(Color c) { itemTextColor_ = c; }

    bool isExpanded() const { return bool(list_); }
    // The open list's root (a canvas of its own), or nullptr.
    GameObject* list() const { return list_.get(); }
    void show();
    void hide();

    void onPointerClick(const PointerEvent& e) override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void set(int index, bool notify);
    void refreshCaption();
    void buildItems(GameObject& root, float itemHeight, float fontSize);

    std::vector<std::string> options_;
    int value_ = 0;
    Handle<Text> caption_;
    float itemHeight_ = 0, itemFontSize_ = 0;
    Color itemColor_ = Color::white();
    Color selectedColor_{0.85f, 0.9f, 1, 1};
    Color itemTextColor_ = Color::black();
    Handle<GameObject> list_;
    UiEvent<int> onValueChanged_;
};

}  // namespace tr
