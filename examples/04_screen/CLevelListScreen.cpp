#include "CLevelListScreen.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

std::string LevelName(int level) {
  char name[16];
  std::snprintf(name, sizeof name, "Level%02d", level);
  return name;
}

}  // namespace

void CLevelListScreen::Start() {
  platform::SceneObject* item_template = ItemTemplate.Get();
  if (!item_template) {
    platform::Log::Error("CLevelListScreen: ItemTemplate is not assigned!");
    return;
  }
  platform::SceneObject* content = item_template->Parent();
  for (int level = 1; level <= LevelCount; ++level) {
    // A copy of the template beside it; the list's layout group stacks the copies.
    platform::SceneObject& item = GetWorld().InstantiateAsChild(*item_template, *content);
    item.SetName(LevelName(level));
    if (auto* label = item.GetComponentInChildren<platform::ui::Text>(platform::Include::Inactive))
      label->SetText("Level " + std::to_string(level));
    if (auto* button = item.GetComponent<platform::ui::Button>())
      button->OnClick().AddListener([this, level] { Select(level); });
    item.SetActive(true);
    items_.push_back(&item);
  }
  ShowSelection();
  if (platform::SceneObject* open = OpenButton.Get()) open->SetActive(false);
}

void CLevelListScreen::Open() {
  if (platform::SceneObject* panel = Panel.Get()) panel->SetActive(true);
  if (platform::SceneObject* open = OpenButton.Get()) open->SetActive(false);
  platform::Log::Info("level list: opened");
}

void CLevelListScreen::Close() {
  if (platform::SceneObject* panel = Panel.Get()) panel->SetActive(false);
  if (platform::SceneObject* open = OpenButton.Get()) open->SetActive(true);
  platform::Log::Info("level list: closed");
}

void CLevelListScreen::ScrollToTop() {
  if (platform::ui::ScrollRect* list = List.Get()) {
    list->StopMovement();
    list->SetNormalizedPosition({0.0f, 1.0f});
  }
}

void CLevelListScreen::ScrollToBottom() {
  if (platform::ui::ScrollRect* list = List.Get()) {
    list->StopMovement();
    list->SetNormalizedPosition({0.0f, 0.0f});
  }
}

void CLevelListScreen::PlaySelected() { platform::Log::Info("level list: play level " + std::to_string(selected_)); }

void CLevelListScreen::Select(int level) {
  selected_ = level;
  ShowSelection();
  platform::Log::Info("level list: selected level " + std::to_string(level));
}

void CLevelListScreen::ShowSelection() {
  for (size_t i = 0; i < items_.size(); ++i) {
    platform::SceneObject* item = items_[i].Get();
    if (!item) continue;
    if (auto* image = item->GetComponent<platform::ui::Image>())
      image->SetColor(static_cast<int>(i) + 1 == selected_ ? Rgba(1.0f, 0.78f, 0.24f, 1.0f) : Rgba(1.0f));
  }
  if (platform::ui::Text* text = SelectionText.Get()) text->SetText("Selected: level " + std::to_string(selected_));
}
