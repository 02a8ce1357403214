#pragma once
#include "platform/core/Event.h"
#include "platform/core/Singleton.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zk {

/// A message the push service delivered.
struct PushMessage {
    std::string from;
    std::string title;
    std::string body;
};

/// The push-messaging service of this build. The registration token comes from a local generator and is
/// kept in the preferences ("pushToken"); messages are read from "push_inbox.json" in the data directory
/// (a list of {"from", "title", "body"}), which is emptied once delivered; a damaged inbox is kept aside (".bad").
class PushMessagingClient {
public:
    static constexpr const char* TOKEN_KEY = "pushToken";
    static constexpr const char* INBOX_FILE = "push_inbox.json";
    static constexpr size_t TOKEN_LENGTH = 163;

    /// Raises `OnTokenReceived`, then `OnMessageReceived` for each waiting message.
    void Connect();
    /// The messages of an inbox's text; nothing when it is not a list (recorded). A damaged message is recorded and
    /// left out.
    static std::optional<std::vector<PushMessage>> ParseInbox(std::string_view text, std::vector<std::string>& errors);

    Event<const std::string&> OnTokenReceived;
    Event<const PushMessage&> OnMessageReceived;
};

/// Links the game to push messaging once analytics is ready, shows the local notifications that fell due
/// while the game was closed, and schedules the daily-prize reminder when the game quits.
class CloudMessagingManager : public Singleton<CloudMessagingManager> {
public:
    static constexpr double REMINDER_DELAY_SECONDS = 24.0 * 3600.0;

    void Awake() override;
    void Start() override;
    /// Leaves a daily-prize reminder for a day later (moved into the daytime window).
    void OnApplicationQuit() override;
    void OnDestroy() override;

    /// Subscribes to the token and message events and connects (once analytics is initialised).
    void SetupPushMessaging();
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const PushMessage& message);

    PushMessagingClient messaging;
    bool pushSetUp = false;
};

}  // namespace zk
