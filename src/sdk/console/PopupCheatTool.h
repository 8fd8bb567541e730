#pragma once
// The console window: a searchable list of the commands, the selected one's signature and a row
// per parameter, run, a text result, and the last four commands run.

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/engine/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "sdk/console/CheatMethod.h"
#include "sdk/console/CheatWindowLayout.h"

namespace InHouseSDK {

class CheatInputParaItem;
class CheatWindowLayout;

class PopupCheatTool : public tr::Component {
  public:
    // Templates of one command entry and one parameter row.
    std::string pfItemMethod = "Prefabs/CheatMethodItem";
    tr::Handle<tr::GameObject> pMethodContain;
    tr::Handle<tr::GameObject> pDetail;
    std::string pfInputItem = "Prefabs/CheatInputItem";
    tr::Handle<tr::GameObject> pInputContain;
    tr::Handle<tr::GameObject> pRecentContain;
    tr::Handle<tr::GameObject> pShowMessage;
    tr::Handle<tr::GameObject> pInputMethod;
    tr::Handle<tr::Text> lblName, lblDetail, lblMessage;
    tr::Handle<tr::Button> buttonClear, buttonRun, buttonQuit;
    tr::Handle<tr::InputField> ifMethod;
    std::vector<const CheatMethod*> myMethods;
    const CheatMethod* curMethod = nullptr;
    std::vector<const CheatMethod*> recentMethods;
    // The scrolling view around pMethodContain (designer-set; the list works without it).
    tr::Handle<tr::ScrollView> methodScroll;
    tr::Handle<tr::ScrollView> inputScroll;
    // Arranges the panels for the screen and for the ones open (designer-set; may be absent).
    tr::Handle<CheatWindowLayout> windowLayout;
    // Command entries: columns and row height (canvas units).
    int methodColumns = 2;
    float methodRowHeight = 156;
    // Beside the selected command on a wide screen, where height is short (0: the same).
    float wideMethodRowHeight = 0;
    float inputRowHeight = 96;

    void OnInputFieldMethodValueChanged(const std::string& text);
    void FilterMethod(std::string_view textName);
    std::vector<const CheatMethod*> GetMethods(std::string_view methodName) const;
    tr::GameObject* GetMethodItem(const std::string& methodName);
    void OnMethodItemClick(const std::string& method) { ShowDetail(method); }
    const CheatMethod* GetMethodInfo(std::string_view method) const;
    void ShowDetail(const std::string& method);
    CheatInputParaItem* GetInputItem(const CheatParameter& parameter);
    std::vector<CheatValue> GetAllParameter();
    bool RunMethod();
    void OnRunButton() { RunMethod(); }
    void UpdateRecentMethod(const CheatMethod* method);
    void OnClearButton();
    void OnQuitButton();
    void HideAllMethodItem();
    void HideAllInputItem();
    void HideAllRecentItem();

    static void Describe(tr::ComponentInfo<PopupCheatTool>& info) {
        info.field("pfItemMethod", &PopupCheatTool::pfItemMethod);
        info.field("pMethodContain", &PopupCheatTool::pMethodContain);
        info.field("pDetail", &PopupCheatTool::pDetail);
        info.field("pfInputItem", &PopupCheatTool::pfInputItem);
        info.field("pInputContain", &PopupCheatTool::pInputContain);
        info.field("pRecentContain", &PopupCheatTool::pRecentContain);
        info.field("pShowMessage", &PopupCheatTool::pShowMessage);
        info.field("pInputMethod", &PopupCheatTool::pInputMethod);
        info.field("lblName", &PopupCheatTool::lblName);
        info.field("lblDetail", &PopupCheatTool::lblDetail);
        info.field("lblMessage", &PopupCheatTool::lblMessage);
        info.field("buttonClear", &PopupCheatTool::buttonClear);
        info.field("buttonRun", &PopupCheatTool::buttonRun);
        info.field("buttonQuit", &PopupCheatTool::buttonQuit);
        info.field("ifMethod", &PopupCheatTool::ifMethod);
        info.field("methodScroll", &PopupCheatTool::methodScroll);
        info.field("inputScroll", &PopupCheatTool::inputScroll);
        info.field("windowLayout", &PopupCheatTool::windowLayout);
        info.field("methodColumns", &PopupCheatTool::methodColumns);
        info.field("methodRowHeight", &PopupCheatTool::methodRowHeight);
        info.field("wideMethodRowHeight", &PopupCheatTool::wideMethodRowHeight);
        info.field("inputRowHeight", &PopupCheatTool::inputRowHeight);
    }

  protected:
    void onEnable() override;
    void onUpdate() override;
    void onDestroy() override;

  private:
    void FirstShow();
    // Places the shown entries in rows; a new list starts at its top, a turned screen keeps the
    // same rows in view.
    void LayOutMethods(bool fromTop = true);
    float RowHeight(bool wide) const;
    bool IsWide() const;
    void LayOutInputs();
    void ArrangePanels();
    bool shownOnce_ = false;
    bool laidOutWide_ = false;
    std::vector<std::pair<tr::UiEvent<>*, int>> clicks_;
    int searchListener_ = -1;
};

}  // namespace InHouseSDK
