#pragma once
#include "platform/core/Math.h"

#include <string>

namespace zk {

class Button;
class Canvas;
class GameObject;
class Image;
class Scene;
class Text;

/// Shorthands for screens built in code; every object they make has a rect transform.
namespace Ui {

/// A screen-space canvas as a root object of the scene.
Canvas* CreateCanvas(Scene& scene, const std::string& name, int sortingOrder = 0);
/// An empty element under `parent`.
GameObject* CreateElement(GameObject& parent, const std::string& name);
/// An element filling its parent with a flat colour (a panel); `cornerRadius` rounds it.
Image* CreatePanel(GameObject& parent, const std::string& name, Color color, float cornerRadius = 0.0f);
Image* CreateImage(GameObject& parent, const std::string& name, Color color, Vec2 size);
Text* CreateText(GameObject& parent, const std::string& name, const std::string& text, int fontSize, Vec2 size);
/// A text on one line that shrinks to fit its rectangle, down to half its size.
Text* CreateLabel(GameObject& parent, const std::string& name, const std::string& text, int fontSize, Vec2 size);
/// A rounded button with a centred label (the label is the child named "Label").
Button* CreateButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 size, Color color, int fontSize = 32);

}  // namespace Ui

}  // namespace zk
