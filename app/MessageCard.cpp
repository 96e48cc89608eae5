#include "app/MessageCard.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

using namespace platform;
using namespace platform::ui;

RectTransform& Box(SceneObject& parent, const char* name, glm::vec2 anchor_min, glm::vec2 anchor_max, glm::vec2 size,
                   glm::vec2 pos) {
  SceneObject& o = parent.GetWorld().CreateObject(name, &parent);
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.SetAnchors(anchor_min, anchor_max);
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return rt;
}

Text& Words(SceneObject& parent, const char* name, const std::string& text, int size, bool bold, glm::vec2 box,
            glm::vec2 pos, Rgba color) {
  RectTransform& rt = Box(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, box, pos);
  Text& t = rt.GetSceneObject().AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetColor(color);
  t.SetAlignment(TextAnchor::UpperCenter);
  t.SetRaycastTarget(false);
  if (bold) t.SetStyle(FontStyle::Bold);
  return t;
}

}  // namespace

SceneObject& MessageCard::Show(World& world, Style style, const std::string& title, const std::string& body) {
  SceneObject& root = world.CreateObject(style == Style::Card ? "Error Card" : "Message Banner");
  root.AddComponent<RectTransform>();
  // Above every canvas a scene may have.
  root.AddComponent<Canvas>().SetSortingOrder(30000);
  root.AddComponent<CanvasScaler>();
  const Rgba ink{1.0f, 1.0f, 1.0f, 1.0f};
  if (style == Style::Card) {
    Image& dim = Box(root, "Dim", {0, 0}, {1, 1}, {0, 0}, {0, 0}).GetSceneObject().AddComponent<Image>();
    dim.SetColor({0.06f, 0.07f, 0.12f, 0.92f});
    SceneObject& panel = Box(root, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {920, 980}, {0, 0}).GetSceneObject();
    Image& bg = panel.AddComponent<Image>();
    bg.SetColor({0.78f, 0.22f, 0.27f, 1.0f});
    bg.SetSpriteName("RoundedRect");
    bg.SetType(ImageType::Sliced);
    Words(panel, "Title", title, 64, true, {820, 180}, {0, 340}, ink);
    Words(panel, "Body", body, 40, false, {820, 700}, {0, -110}, ink);
  } else {
    SceneObject& panel = Box(root, "Panel", {0.5f, 1.0f}, {0.5f, 1.0f}, {1020, 330}, {0, -200}).GetSceneObject();
    Image& bg = panel.AddComponent<Image>();
    bg.SetColor({0.78f, 0.22f, 0.27f, 0.94f});
    bg.SetSpriteName("RoundedRect");
    bg.SetType(ImageType::Sliced);
    Words(panel, "Title", title, 44, true, {960, 70}, {0, 120}, ink);
    Words(panel, "Body", body, 32, false, {960, 240}, {0, -45}, ink);
  }
  return root;
}

}  // namespace game
