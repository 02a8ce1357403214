#include "services/CloudMessagingManager.h"

#include "platform/core/Application.h"
#include "platform/core/FileUtil.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "services/AnalyticsManager.h"
#include "services/NotificationManager.h"
#include "services/NotificationToast.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <random>

namespace zk {

namespace {
constexpr size_t MAX_INBOX_BYTES = 256u << 10;

// Checks length and alphabet only, so a damaged preference is replaced while a well-formed one is
// kept. The colon is allowed because NewToken puts one in every token.
bool IsTokenText(const std::string& token) {
    if (token.size() != PushMessagingClient::TOKEN_LENGTH) return false;
    for (const char c : token)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != ':') return false;
    return true;
}

std::string NewToken() {
    // A registration token names this device to the service, so it must differ between devices even when
    // the game's own generator is seeded for a replay; it is drawn from the system's entropy instead.
    static constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::random_device device;
    // Both bounds are inclusive: ALPHABET has 64 characters at indices 0 to 63, and index 64 would
    // be the terminating zero.
    std::uniform_int_distribution<int> pick(0, 63);
    std::string token;
    for (int i = 0; i < 22; ++i) token += ALPHABET[pick(device)];
    // The 22 random characters and these 7 make 29, so the loop below adds 134 more to reach
    // TOKEN_LENGTH, 163.
    token += ":APA91b";
    while (token.size() < PushMessagingClient::TOKEN_LENGTH) token += ALPHABET[pick(device)];
    return token;
}
}  // namespace

void PushMessagingClient::Connect() {
    std::string token = Prefs::GetString(TOKEN_KEY);
    if (!IsTokenText(token)) {
        token = NewToken();
        Prefs::SetString(TOKEN_KEY, token);
    }
    OnTokenReceived.Invoke(token);

    const std::string inbox = JoinPath(Application::persistentDataPath(), INBOX_FILE);
    std::error_code ec;
    if (Application::persistentDataPath().empty() || !std::filesystem::exists(inbox, ec)) return;
    // Read, then removed: only a file the game can read whole is the game's to remove.
    if (!std::filesystem::is_regular_file(inbox, ec)) {
        Log::Warning("The push inbox {} is not a regular file; it is left as it is", inbox);
        return;
    }
    std::vector<std::string> errors;
    const auto bytes = ReadFile(inbox, MAX_INBOX_BYTES);
    if (!bytes) errors.push_back(fmt::format("{}: cannot be read or is larger than {} bytes", INBOX_FILE, MAX_INBOX_BYTES));
    const auto messages = bytes ? ParseInbox(*bytes, errors) : std::nullopt;
    LogReadErrors(errors);
    if (!messages) {
        // Kept aside rather than dropped, so the messages can still be read by hand.
        if (const auto kept = KeepDamagedFile(inbox)) Log::Warning("The push inbox {} is damaged; it is kept as {}", inbox, *kept);
        return;
    }
    // Each message is delivered once: the inbox is emptied as it is read.
    std::filesystem::remove(inbox, ec);
    for (const PushMessage& message : *messages) OnMessageReceived.Invoke(message);
}

std::optional<std::vector<PushMessage>> PushMessagingClient::ParseInbox(std::string_view text, std::vector<std::string>& errors) {
    const JsonReader read(INBOX_FILE, errors);
    const auto root = read.ParseArray(text);
    if (!root) return std::nullopt;
    std::vector<PushMessage> messages;
    for (size_t i = 0; i < root->size(); ++i) {
        const auto& entry = (*root)[i];
        const JsonReader in = read.At(i);
        if (!entry.is_object()) {
            in.Fail("", "a message {\"from\", \"title\", \"body\"}", &entry);
            continue;
        }
        PushMessage& message = messages.emplace_back();
        in.Read(entry, "from", message.from, MAX_INBOX_BYTES);
        in.Read(entry, "title", message.title, MAX_INBOX_BYTES);
        in.Read(entry, "body", message.body, MAX_INBOX_BYTES);
    }
    return messages;
}

void CloudMessagingManager::Awake() { RegisterInstance(); }

void CloudMessagingManager::Start() {
    // A second manager that is not the registered instance does nothing here or on quit, so
    // reminders are not scheduled twice.
    if (instance != this) return;
    NotificationToast::Follow();
    NotificationManager::ShowDueNotifications(DateTime::Now());
}

void CloudMessagingManager::OnApplicationQuit() {
    if (instance != this) return;
    // Works on a copy, so the shared template keeps its own delay.
    NotificationData reminder = NotificationManager::dailyBonusTemplate;
    reminder.delaySeconds = REMINDER_DELAY_SECONDS;
    NotificationManager::Schedule(reminder);
}

void CloudMessagingManager::OnDestroy() {
    messaging.OnTokenReceived.RemoveOwner(this);
    messaging.OnMessageReceived.RemoveOwner(this);
}

void CloudMessagingManager::SetupPushMessaging() {
    if (pushSetUp) return;
    pushSetUp = true;
    messaging.OnTokenReceived.Add([this](const std::string& token) { OnTokenReceived(token); }, this);
    messaging.OnMessageReceived.Add([this](const PushMessage& message) { OnMessageReceived(message); }, this);
    messaging.Connect();
}

void CloudMessagingManager::OnTokenReceived(const std::string& token) {
    // The token names this device to the service; it goes to analytics only, never to the log.
    Log::Info("Received Registration Token: ");
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->SendDirect("FCM_token", {{"fcm_token", token.empty() ? std::string("Unknown") : token}});
}

void CloudMessagingManager::OnMessageReceived(const PushMessage& message) {
    Log::Info("Received a new message from: {}", message.from);
}

}  // namespace zk
