#pragma once
#include <string>

namespace zk {

/// What receives the share sheet's answer: a component on the object the share was started with.
class ShareResultReceiver {
public:
    virtual ~ShareResultReceiver() = default;
    virtual void OnShareCompleted(const std::string& status) = 0;
};

/// The share component the game calls by its three operations ("start", "instance", "shareWithTextAndMedia").
/// A desktop has no share sheet: the picture, already saved, is shown by opening its folder, and the
/// answer goes, as on the phone, by message to the named object.
class QuillorySharing {
public:
    static constexpr const char* DESKTOP_STATUS = "Folder";

    /// Names the object and the operation that receive the result.
    static void start(const std::string& receiverObject, const std::string& receiverMethod);
    static QuillorySharing& instance();
    void shareWithTextAndMedia(const std::string& text, const std::string& mediaPath, const std::string& mediaType);

    /// Calls `method` with `status` on every receiver component of the first object so named in the
    /// loaded scenes; false when there is none.
    static bool SendMessage(const std::string& objectName, const std::string& method, const std::string& status);

    const std::string& lastText() const { return lastText_; }

private:
    std::string receiverObject_;
    std::string receiverMethod_;
    std::string lastText_;
};

}  // namespace zk
