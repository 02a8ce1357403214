/*
 * Stands in for a phone's share sheet by opening the folder that holds the picture. A single
 * shared object remembers the receiver given to start, so start has to precede each share meant
 * for a different receiver. SendMessage then looks that object up by name in the scenes and calls
 * its receiver components directly, before the share call returns.
 */
#include "services/ShareComponent.h"

#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "services/Postcard.h"

#include <filesystem>

namespace zk {

QuillorySharing& QuillorySharing::instance() {
    static QuillorySharing sharing;
    return sharing;
}

void QuillorySharing::start(const std::string& receiverObject, const std::string& receiverMethod) {
    instance().receiverObject_ = receiverObject;
    instance().receiverMethod_ = receiverMethod;
}

void QuillorySharing::shareWithTextAndMedia(const std::string& text, const std::string& mediaPath, const std::string& mediaType) {
    lastText_ = text;
    std::error_code ec;
    const std::filesystem::path media = std::filesystem::absolute(mediaPath, ec);
    // An empty path is tested by itself, since making it absolute may yield the current directory,
    // which exists. The error_code overloads report file system trouble here instead of throwing.
    if (ec || mediaPath.empty() || !std::filesystem::exists(media, ec)) {
        Log::Warning("Nothing to share: the {} file is missing", mediaType);
        SendMessage(receiverObject_, receiverMethod_, "Canceled");
        return;
    }
    Log::Info("Postcard saved as {}", media.string());
    Application::OpenURL(FileUrl(media.parent_path().string()));
    SendMessage(receiverObject_, receiverMethod_, DESKTOP_STATUS);
}

bool QuillorySharing::SendMessage(const std::string& objectName, const std::string& method, const std::string& status) {
    Engine* engine = Engine::current();
    if (!engine || objectName.empty()) return false;
    std::vector<Scene*> scenes = engine->scenes().loadedScenes();
    // Searched last, so an object in a loaded scene wins over one of the same name in the
    // persistent scene.
    scenes.push_back(&engine->scenes().persistentScene());
    for (Scene* scene : scenes) {
        for (const auto& root : scene->roots()) {
            GameObject* target = root->name() == objectName ? root.get() : root->FindDeep(objectName);
            if (!target || target->destroyRequested()) continue;
            // Collected before any is called, so a handler that adds components to the object
            // cannot upset the loop over them.
            std::vector<ShareResultReceiver*> receivers;
            for (const auto& component : target->components())
                if (auto* receiver = dynamic_cast<ShareResultReceiver*>(component.get())) receivers.push_back(receiver);
            if (receivers.empty()) continue;
            // Methods are matched by their text, so a new operation needs a branch of its own
            // here.
            if (method == "OnShareCompleted")
                for (ShareResultReceiver* receiver : receivers) receiver->OnShareCompleted(status);
            return true;
        }
    }
    Log::Warning("SendMessage {}: no receiver named \"{}\"", method, objectName);
    return false;
}

}  // namespace zk
