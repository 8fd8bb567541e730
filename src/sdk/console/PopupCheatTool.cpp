/*
 * Runs the console window: a search filters the command list, tapping an entry builds input rows
 * for its parameters, and running it passes their values to SCheatTool and closes the window or
 * shows text, depending on the result type. The commands are fetched once, at the first show, and
 * later searches and lookups use that list. Entries and input rows are hidden rather than
 * destroyed and found again by name, so a container must be cleared before it is refilled. Panels
 * are switched before ArrangePanels is called, because the layout reads which ones are open.
 */
#include "sdk/console/PopupCheatTool.h"

#include "platform/assets/Templates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"
#include "sdk/console/CheatInputParaItem.h"
#include "sdk/console/CheatText.h"
#include "sdk/console/SCheatTool.h"
#include "sdk/core/STrim.h"

namespace InHouseSDK {

namespace {

// The hidden children form the stock that GetMethodItem and GetInputItem draw from.
void hideChildren(tr::Handle<tr::GameObject>& container) {
    if (tr::GameObject* c = container.get())
        for (tr::GameObject* child : c->children())
            child->setActive(false);
}

// The label of an entry or slot: its first child's text.
void setLabel(tr::GameObject& node, const std::string& text) {
    if (node.children().empty()) return;
    if (tr::Text* label = node.children().front()->getComponent<tr::Text>()) label->setText(text);
}

}  // namespace

void PopupCheatTool::onEnable() {
    // Later openings skip the setup, so listeners are not added twice and the window returns as it
    // was left.
    if (!shownOnce_) FirstShow();
}

void PopupCheatTool::FirstShow() {
    shownOnce_ = true;
    // The listeners hold a handle and check it on every call, so one that fires after the window
    // is gone does nothing.
    tr::Handle<PopupCheatTool> self(this);
    auto wire = [&](tr::Handle<tr::Button>& button, void (PopupCheatTool::*method)(), const char* label) {
        // A button the designer left out is skipped. The signal is stored with the listener's id,
        // since the id alone does not say which button it belongs to.
        if (tr::Button* b = button.get())
            clicks_.push_back({&b->onClick(), b->onClick().addListener(
                                                  [self, method] {
                                                      if (PopupCheatTool* p = self.get()) (p->*method)();
                                                  },
                                                  label)});
    };
    wire(buttonClear, &PopupCheatTool::OnClearButton, "PopupCheatTool.OnClearButton");
    wire(buttonQuit, &PopupCheatTool::OnQuitButton, "PopupCheatTool.OnQuitButton");
    wire(buttonRun, &PopupCheatTool::OnRunButton, "PopupCheatTool.OnRunButton");
    if (tr::InputField* search = ifMethod.get())
        searchListener_ = search->onValueChanged().addListener(
            [self](const std::string& text) {
                if (PopupCheatTool* p = self.get()) p->OnInputFieldMethodValueChanged(text);
            },
            "PopupCheatTool.OnInputFieldMethodValueChanged");
    // This must come before FilterMethod, which searches myMethods. Without a tool the list stays
    // empty. Commands registered after this point do not appear, as the list is not fetched again.
    if (SCheatTool* tool = SCheatTool::Instance()) myMethods = tool->GetMethods("");
    HideAllMethodItem();
    HideAllRecentItem();  // the designer's slots wait for the first command run
    FilterMethod(ifMethod ? STrim(ifMethod->text()) : std::string());
    setActive(pDetail, false);
    setActive(pShowMessage, false);
    setActive(pInputMethod, true);
    ArrangePanels();
}

void PopupCheatTool::onDestroy() {
    // The buttons and field live in this window: they go with it, so only the handles are dropped.
    clicks_.clear();
    searchListener_ = -1;
    myMethods.clear();
}

void PopupCheatTool::OnInputFieldMethodValueChanged(const std::string&) {
    // Entries are hidden first because GetMethodItem reuses only hidden ones; an entry still
    // showing would get a second copy.
    HideAllMethodItem();
    FilterMethod(ifMethod ? STrim(ifMethod->text()) : std::string());
}

void PopupCheatTool::FilterMethod(std::string_view textName) {
    // Entries are requested in list order and each goes to the end of the container, so the order
    // of the children becomes the order on screen.
    for (const CheatMethod* m : GetMethods(textName))
        GetMethodItem(m->name);
    LayOutMethods();
}

std::vector<const CheatMethod*> PopupCheatTool::GetMethods(std::string_view methodName) const {
    std::vector<const CheatMethod*> found;
    for (const CheatMethod* m : myMethods)
        if (MatchesCheatSearch(m->name, methodName)) found.push_back(m);
    return found;
}

tr::GameObject* PopupCheatTool::GetMethodItem(const std::string& methodName) {
    tr::GameObject* container = pMethodContain.get();
    if (!container) return nullptr;
    std::string name = STrim(methodName);
    for (tr::GameObject* child : container->children())
        if (!child->activeSelf() && child->name() == name) {
            child->setActive(true);
            // Moving the child changes the order being looped over, which is harmless only because
            // the function returns straight after.
            child->setAsLastSibling();
            return child;
        }
    tr::TemplateResult made = engine().templates().instantiate(pfItemMethod, container);
    if (!made) return nullptr;
    made.root->setName(name);
    setLabel(*made.root, name);
    made.root->setActive(true);
    // The listener is added only when the entry is created, so a reused entry does not collect
    // more of them. It keeps the name, not the command, and ShowDetail looks the command up when
    // tapped.
    if (tr::Button* button = made.root->getComponent<tr::Button>()) {
        tr::Handle<PopupCheatTool> self(this);
        button->onClick().addListener(
            [self, name] {
                if (PopupCheatTool* p = self.get()) p->ShowDetail(name);
            },
            "PopupCheatTool.OnMethodItemClick");
    }
    return made.root;
}

bool PopupCheatTool::IsWide() const {
    tr::Vec2 size = rect().size();
    return size.x > size.y;
}

float PopupCheatTool::RowHeight(bool wide) const {
    // A wide row height of zero or less means none was set, and the upright height serves both
    // shapes.
    return wide && wideMethodRowHeight > 0 ? wideMethodRowHeight : methodRowHeight;
}

void PopupCheatTool::onUpdate() {
    // Turning the window changes the row height but not the search, so the scroll position is kept
    // in proportion.
    if (IsWide() != laidOutWide_) LayOutMethods(false);
}

void PopupCheatTool::LayOutMethods(bool fromTop) {
    tr::GameObject* container = pMethodContain.get();
    if (!container) return;
    // The old height has to be read before laidOutWide_ is updated, since the scroll position
    // below is scaled by the ratio of the two.
    float oldRow = RowHeight(laidOutWide_);
    laidOutWide_ = IsWide();
    float rowHeight = RowHeight(laidOutWide_);
    constexpr float kGap = 12;
    int columns = methodColumns > 0 ? methodColumns : 1;
    // Columns are shares of the list's width, so entries follow it when the window is rearranged;
    // the scroll bar runs down the right edge and the last column keeps clear of it.
    int i = 0;
    for (tr::GameObject* child : container->children()) {
        // Hidden entries take no cell, so the matches close up without holes.
        if (!child->activeSelf()) continue;
        int column = i % columns;
        // With rows of 100 and 2 columns, the fourth entry is in the second row: its top is at
        // -106 and its bottom at -194, which leaves 6 free above and below.
        float top = -float(i / columns) * rowHeight - kGap / 2;
        tr::RectTransform& r = child->rect();
        r.setAnchors({float(column) / float(columns), 1}, {float(column + 1) / float(columns), 1});
        r.setPivot({0.5f, 1});
        r.setOffsets({kGap / 2, top - (rowHeight - kGap)},
                     {column == columns - 1 ? -kGap * 1.5f : -kGap / 2, top});
        ++i;
    }
    // The list is as long as its rows; a new search starts from its top.
    int rows = (i + columns - 1) / columns;
    tr::RectTransform& box = container->rect();
    box.setSizeDelta({box.sizeDelta().x, float(rows) * rowHeight});
    // If rows shrink from 100 to 80, a position of 500 becomes 400 and the same entries stay in
    // view. The old row height must not be zero here.
    if (tr::ScrollView* scroll = methodScroll.get())
        scroll->setScrollPosition(fromTop ? 0 : scroll->scrollPosition() * rowHeight / oldRow);
}

void PopupCheatTool::LayOutInputs() {
    tr::GameObject* container = pInputContain.get();
    if (!container) return;
    int i = 0;
    for (tr::GameObject* child : container->children()) {
        if (!child->activeSelf()) continue;
        tr::RectTransform& r = child->rect();
        r.setAnchors({0, 1}, {1, 1});
        r.setPivot({0.5f, 1});
        // The anchors stretch across the container, so a width delta of 0 means full width. The 12
        // units taken off the height form the space between rows.
        r.setSizeDelta({0, inputRowHeight - 12});
        r.setAnchoredPosition({0, -float(i) * inputRowHeight});
        ++i;
    }
    // Rows stay finger-sized: a command with more of them than the panel holds scrolls them.
    tr::RectTransform& box = container->rect();
    box.setSizeDelta({box.sizeDelta().x, float(i) * inputRowHeight});
    if (tr::ScrollView* scroll = inputScroll.get()) scroll->setScrollPosition(0);
}

const CheatMethod* PopupCheatTool::GetMethodInfo(std::string_view method) const {
    // Unlike the search, this compares the exact name, case included.
    for (const CheatMethod* m : myMethods)
        if (m->name == method) return m;
    return nullptr;
}

void PopupCheatTool::ShowDetail(const std::string& method) {
    setActive(pDetail, true);
    setActive(pInputMethod, true);
    setActive(pShowMessage, false);
    // An unknown name gives null: the labels are emptied, no rows are built, and RunMethod refuses
    // to run.
    curMethod = GetMethodInfo(method);
    if (lblName) lblName->setText(curMethod ? curMethod->name : std::string());
    if (lblDetail) lblDetail->setText(curMethod ? SignatureLine(*curMethod) : std::string());
    HideAllInputItem();
    if (curMethod)
        for (const CheatParameter& p : curMethod->parameters)
            GetInputItem(p);
    // The rows are laid out before the panels are arranged, because the layout sizes the detail
    // panel by the height of its rows.
    LayOutInputs();
    ArrangePanels();
    // The list may have shrunk under the finger: the chosen entry stays where it can be seen.
    if (tr::ScrollView* scroll = methodScroll.get(); scroll && curMethod && pMethodContain)
        if (tr::GameObject* entry = pMethodContain->find(curMethod->name); entry && entry->activeSelf())
            scroll->scrollIntoView(*entry);
}

void PopupCheatTool::ArrangePanels() {
    if (CheatWindowLayout* layout = windowLayout.get()) layout->Refresh();
}

CheatInputParaItem* PopupCheatTool::GetInputItem(const CheatParameter& parameter) {
    tr::GameObject* container = pInputContain.get();
    if (!container) return nullptr;
    // Rows are kept by type, not by parameter, so a row built for one Int32 can later serve
    // another command's Int32. Enumerations go by their own name.
    std::string type = ShortTypeName(parameter);
    CheatInputParaItem* item = nullptr;
    for (tr::GameObject* child : container->children())
        if (!child->activeSelf() && child->name() == type) {
            item = child->getComponent<CheatInputParaItem>();
            // A child with the right name but without the component is passed over and the search
            // goes on.
            if (item) break;
        }
    if (!item) {
        tr::TemplateResult made = engine().templates().instantiate(pfInputItem, container);
        if (!made) return nullptr;
        made.root->setName(type);
        item = made.root->getComponent<CheatInputParaItem>();
        if (!item) return nullptr;
    }
    // Reused and new rows both go through Show, which gives them this parameter in place of the
    // previous one.
    item->Show(&parameter);
    return item;
}

std::vector<CheatValue> PopupCheatTool::GetAllParameter() {
    std::vector<CheatValue> values;
    // Values come out in child order without names, and hidden rows left from other commands are
    // skipped.
    if (tr::GameObject* container = pInputContain.get())
        for (tr::GameObject* child : container->children())
            if (child->activeSelf())
                if (CheatInputParaItem* item = child->getComponent<CheatInputParaItem>())
                    values.push_back(item->GetParaValue());
    return values;
}

bool PopupCheatTool::RunMethod() {
    if (!curMethod) return false;
    const CheatMethod* method = curMethod;
    std::vector<CheatValue> values = GetAllParameter();
    // A row that could not be made leaves fewer values than parameters, and the command is not
    // run.
    if (values.size() != method->parameters.size()) return false;
    // This comes before the run, so a command that then gives no answer is still listed as recent.
    UpdateRecentMethod(method);
    SCheatTool* tool = SCheatTool::Instance();
    if (!tool) return false;
    std::optional<CheatValue> answer = tool->Run(*method, values);
    if (!answer) return false;  // logged; the window stays as it was
    if (method->result == CheatType::Bool) {
        // A bool command closes the window only when it answers true.
        if (std::get_if<bool>(&*answer) && std::get<bool>(*answer)) OnQuitButton();
    } else if (method->result == CheatType::String) {
        // The text takes the list's place, and the window stays open so that it can be read.
        setActive(pInputMethod, false);
        setActive(pShowMessage, true);
        if (lblMessage) lblMessage->setText(FormatCheatValue(*answer));
    } else {
        OnQuitButton();
    }
    // A command without a result also clears the search and closes the detail panel, so the window
    // opens on the list next time.
    if (method->result == CheatType::Void) {
        if (ifMethod) ifMethod->setText("");
        setActive(pDetail, false);
    }
    curMethod = nullptr;
    ArrangePanels();
    return true;
}

void PopupCheatTool::UpdateRecentMethod(const CheatMethod* method) {
    if (!method) return;
    for (const CheatMethod* m : recentMethods)
        if (m->name == method->name) return;
    recentMethods.push_back(method);
    // The oldest is at the front: after A, B, C and D, running E leaves B, C, D and E.
    if (recentMethods.size() > 4) recentMethods.erase(recentMethods.begin());
    HideAllRecentItem();
    tr::GameObject* container = pRecentContain.get();
    if (!container) return;
    std::vector<tr::GameObject*> slots = container->children();
    // Slots fill from the first one. With fewer than four slots the newest commands have no place
    // to show.
    for (size_t i = 0; i < recentMethods.size() && i < slots.size(); ++i) {
        tr::GameObject& slot = *slots[i];
        slot.setActive(true);
        std::string name = recentMethods[i]->name;
        setLabel(slot, name);
        if (tr::Button* button = slot.getComponent<tr::Button>()) {
            // The slots are fixed objects that change their command, so the old listener has to
            // go; otherwise one tap would open the previous command as well.
            button->onClick().removeAllListeners();
            tr::Handle<PopupCheatTool> self(this);
            button->onClick().addListener(
                [self, name] {
                    if (PopupCheatTool* p = self.get()) p->ShowDetail(name);
                },
                "PopupCheatTool.ShowDetail");
        }
    }
}

void PopupCheatTool::OnClearButton() {
    if (ifMethod) ifMethod->setText("");
    setActive(pDetail, false);
    // After a text result the list is hidden: clearing brings it back, as "lists all commands" says.
    setActive(pShowMessage, false);
    setActive(pInputMethod, true);
    ArrangePanels();
}

void PopupCheatTool::OnQuitButton() {
    // The window is only deactivated: its entries, listeners and recent commands remain for the
    // next opening.
    gameObject().setActive(false);
}

void PopupCheatTool::HideAllMethodItem() {
    hideChildren(pMethodContain);
}
void PopupCheatTool::HideAllInputItem() {
    hideChildren(pInputContain);
}
void PopupCheatTool::HideAllRecentItem() {
    hideChildren(pRecentContain);
}

}  // namespace InHouseSDK
