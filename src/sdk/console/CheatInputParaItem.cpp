/*
 * Edits one parameter of a console command with the control that suits its type: a toggle, a
 * dropdown or a text field. Show copies the parameter's description, reveals that control and
 * fills in the default. Typing then passes through OnFieldChanged, which drops characters the type
 * does not take and updates the invalid mark. GetParaValue turns the control's state into a value
 * through ReadCheatValue, the same reader IsValid uses for numbers.
 */
#include "sdk/console/CheatInputParaItem.h"

#include "platform/engine/GameObject.h"
#include "sdk/console/CheatText.h"

namespace InHouseSDK {

namespace {

// Judges single characters, not the whole text: "1-2" passes for Integer, and IsValid decides
// whether it reads as a number. Letters are ASCII only, and spaces are dropped.
bool accepted(char c, CheatInputParaItem::Accepts accepts) {
    bool digit = c >= '0' && c <= '9';
    switch (accepts) {
        case CheatInputParaItem::Accepts::LettersAndDigits:
            return digit || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        case CheatInputParaItem::Accepts::Decimal:
            return digit || c == '.' || c == '-';
        case CheatInputParaItem::Accepts::Integer:
            return digit || c == '-';
    }
    return false;
}

}  // namespace

void CheatInputParaItem::onCreate() {
    if (tr::Text* name = lblName.get()) name->setText("");
    if (tr::InputField* field = ifPara.get()) {
        field->setTextWithoutNotify("");
        // The listener holds a handle, so a change reported after this item is gone does nothing.
        tr::Handle<CheatInputParaItem> self(this);
        field->onValueChanged().addListener(
            [self](const std::string& text) {
                if (CheatInputParaItem* item = self.get()) item->OnFieldChanged(text);
            },
            "CheatInputParaItem.OnFieldChanged");
    }
    HideAllInput();
}

void CheatInputParaItem::HideAllInput() {
    if (ifPara) ifPara->gameObject().setActive(false);
    if (tggBool) tggBool->gameObject().setActive(false);
    if (ddInput) ddInput->gameObject().setActive(false);
    if (invalidMark) invalidMark->setActive(false);
}

// For Integer, "12a" is put back as "12". `filtering_` makes the method ignore any call that comes
// while it is replacing the text itself.
void CheatInputParaItem::OnFieldChanged(const std::string& text) {
    if (filtering_ || !ifPara) return;
    std::string kept;
    for (char c : text)
        if (accepted(c, accepts)) kept += c;
    if (kept != text) {
        filtering_ = true;
        ifPara->setTextWithoutNotify(kept);
        filtering_ = false;
    }
    MarkValidity();
}

// Items are reused, so the old text, enum type and controls are cleared before the new type's
// control is switched on. Moving the item to the last place makes items appear in the order they
// are shown. A null parameter leaves the item as it was.
void CheatInputParaItem::Show(const CheatParameter* parameterInfo) {
    if (!parameterInfo) return;
    gameObject().setActive(true);
    gameObject().setAsLastSibling();
    if (lblName) lblName->setText(parameterInfo->name);
    if (ifPara) ifPara->setTextWithoutNotify("");
    info = *parameterInfo;
    enumType = nullptr;
    HideAllInput();
    const std::optional<CheatValue>& def = info.defaultValue;
    if (info.type == CheatType::Bool) {
        if (tggBool) {
            tggBool->gameObject().setActive(true);
            // A default of another type gives null here, and the toggle starts off.
            const bool* on = def ? std::get_if<bool>(&*def) : nullptr;
            tggBool->setIsOnWithoutNotify(on ? *on : false);
        }
    } else if (info.type == CheatType::Enum) {
        enumType = info.enumType;
        if (ddInput) {
            ddInput->gameObject().setActive(true);
            std::vector<std::string> options;
            if (enumType)
                for (const auto& member : enumType->members)
                    options.push_back(member.first);
            ddInput->setOptions(options);
            ddInput->setValueWithoutNotify(0);
            const int* value = def ? std::get_if<int>(&*def) : nullptr;
            // The dropdown works with positions, the default with enum values. For members A = 2
            // and B = 5, a default of 5 selects position 1; a value that matches no member leaves
            // position 0.
            if (value && enumType)
                for (size_t i = 0; i < enumType->members.size(); ++i)
                    if (enumType->members[i].second == *value) ddInput->setValueWithoutNotify(int(i));
        }
    } else if (ifPara) {
        ifPara->gameObject().setActive(true);
    }
    accepts = info.type == CheatType::Float ? Accepts::Decimal
              : info.type == CheatType::Int ? Accepts::Integer
                                            : Accepts::LettersAndDigits;
    // Set without notifying, so the default skips the character filter and does not update the
    // invalid mark.
    if (ifPara && def &&
        (info.type == CheatType::String || info.type == CheatType::Float || info.type == CheatType::Int))
        ifPara->setTextWithoutNotify(FormatCheatValue(*def));
}

// Missing controls read as empty text, off, or position -1. The mark is refreshed as well, so a
// bad number shows up when the value is read, even if nothing was typed.
CheatValue CheatInputParaItem::GetParaValue() {
    CheatReading r = ReadCheatValue(info, ifPara ? ifPara->text() : std::string(), tggBool && tggBool->isOn(),
                                    ddInput ? ddInput->value() : -1);
    MarkValidity();
    return r.value;
}

// Only numbers can be invalid; a toggle, a dropdown and free text always pass.
bool CheatInputParaItem::IsValid() const {
    if (info.type == CheatType::Bool || info.type == CheatType::Enum || info.type == CheatType::String)
        return true;
    return ReadCheatValue(info, ifPara ? ifPara->text() : std::string(), false, 0).valid;
}

// A hidden text field never shows the mark, so leftover text cannot flag a toggle or dropdown
// parameter.
void CheatInputParaItem::MarkValidity() {
    if (invalidMark && ifPara) invalidMark->setActive(ifPara->gameObject().activeSelf() && !IsValid());
}

}  // namespace InHouseSDK
