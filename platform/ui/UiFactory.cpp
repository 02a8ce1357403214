/*
 * Assembles ready-made interface objects from components, each helper building on a simpler one.
 * CreateElement makes the child with its layer and rectangle; the image and text helpers size it
 * and add what is drawn, and CreateButton joins an image and a text. The returned components
 * belong to objects already attached to their scene or parent.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zk::Ui {

Canvas* CreateCanvas(Scene& scene, const std::string& name, int sortingOrder) {
    GameObject* root = scene.CreateGameObject(name);
    // CreateElement copies the parent's layer, so this value reaches whatever is built below the
    // canvas with these helpers.
    root->SetLayer(5);
    RectOf(*root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

GameObject* CreateElement(GameObject& parent, const std::string& name) {
    GameObject* o = parent.AddChild(name);
    o->SetLayer(parent.layer());
    RectOf(*o);
    return o;
}

Image* CreatePanel(GameObject& parent, const std::string& name, Color color, float cornerRadius) {
    GameObject* o = CreateElement(parent, name);
    RectOf(*o).Stretch();
    auto* image = o->AddComponent<Image>();
    image->color = color;
    image->cornerRadius = cornerRadius;
    return image;
}

Image* CreateImage(GameObject& parent, const std::string& name, Color color, Vec2 size) {
    GameObject* o = CreateElement(parent, name);
    RectOf(*o).SetSizeDelta(size);
    auto* image = o->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* CreateText(GameObject& parent, const std::string& name, const std::string& text, int fontSize, Vec2 size) {
    GameObject* o = CreateElement(parent, name);
    RectOf(*o).SetSizeDelta(size);
    auto* t = o->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = fontSize;
    return t;
}

Text* CreateLabel(GameObject& parent, const std::string& name, const std::string& text, int fontSize, Vec2 size) {
    Text* label = CreateText(parent, name, text, fontSize, size);
    label->wrap = false;
    label->bestFit = true;
    // The requested size becomes the upper end of the best-fit range; the lower end is a
    // whole-number half, so 31 gives 15 to 31.
    label->maxSize = fontSize;
    label->minSize = fontSize / 2;
    return label;
}

Button* CreateButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 size, Color color, int fontSize) {
    Image* background = CreateImage(parent, name, color, size);
    // A quarter of the shorter side: a 200 by 80 button gets a radius of 20.
    background->cornerRadius = std::min(size.x, size.y) * 0.25f;
    // The button sits on the image's own object, because a touch on the image looks for its press
    // handler from there upwards. The label catches no touches, so it does not get in the way.
    auto* button = background->gameObject().AddComponent<Button>();
    Text* text = CreateText(background->gameObject(), "Label", label, fontSize, size);
    RectOf(text->gameObject()).Stretch({8, 4}, {-8, -4});
    text->bestFit = true;
    text->maxSize = fontSize;
    // Half the size but not below 8: a font size of 12 would give 6 and is raised to 8.
    text->minSize = std::max(8, fontSize / 2);
    return button;
}

}  // namespace zk::Ui
