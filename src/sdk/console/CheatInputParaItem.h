#pragma once
// One parameter row of the console window: a text field, a toggle or a drop-down list, whichever
// the parameter's type takes, pre-filled with its default.

#include <string>

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "sdk/console/CheatMethod.h"

namespace InHouseSDK {

class CheatInputParaItem : public tr::Component {
  public:
    enum class Accepts { LettersAndDigits, Decimal, Integer };

    tr::Handle<tr::Text> lblName;
    tr::Handle<tr::InputField> ifPara;
    tr::Handle<tr::Toggle> tggBool;
    tr::Handle<tr::Dropdown> ddInput;
    // Shown around the field while its text does not read as the parameter's type.
    tr::Handle<tr::GameObject> invalidMark;
    CheatParameter info;
    const CheatEnum* enumType = nullptr;
    Accepts accepts = Accepts::LettersAndDigits;

    void HideAllInput();
    void Show(const CheatParameter* parameterInfo);
    CheatValue GetParaValue();
    // The field's text reads as the parameter's type (always for a toggle or a list).
    bool IsValid() const;

    static void Describe(tr::ComponentInfo<CheatInputParaItem>& info) {
        info.field("lblName", &CheatInputParaItem::lblName);
        info.field("ifPara", &CheatInputParaItem::ifPara);
        info.field("tggBool", &CheatInputParaItem::tggBool);
        info.field("ddInput", &CheatInputParaItem::ddInput);
        info.field("invalidMark", &CheatInputParaItem::invalidMark);
    }

  protected:
    void onCreate() override;

  private:
    void OnFieldChanged(const std::string& text);
    void MarkValidity();
    bool filtering_ = false;
};

}  // namespace InHouseSDK
