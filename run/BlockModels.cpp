#include "run/BlockModels.h"

#include "platform/physics/BoxCollider.h"

namespace zk {

void AddModel(GameObject& object, ModelShape shape, Vec3 size, Color color) {}

GameObject* AddSparks(GameObject& parent, std::string name, Color color) { return parent.AddChild(std::move(name)); }

GameObject* AddPart(GameObject& parent, std::string name, Vec3 localPos, ModelShape shape, Vec3 size, Color color,
                    std::string_view tag) {
    GameObject* part = parent.AddChild(std::move(name));
    part->transform().SetLocalPosition(localPos);
    AddModel(*part, shape, size, color);
    if (!tag.empty()) {
        part->SetTag(std::string(tag));
        part->AddComponent<BoxCollider>()->SetSize(size);
    }
    return part;
}

}  // namespace zk
