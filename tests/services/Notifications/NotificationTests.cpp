/*
 * Checks the path of a local notification from its template through the daytime window to a
 * scheduler, and from there to the moment it is shown. One scheduler made for the tests records
 * the calls it gets; without it, the manager keeps its schedule in a file in the data directory,
 * which the tests read through a second scheduler object. Further tests cover incoming push
 * messages read from an inbox file, the reminder left on quitting and the toast on screen. The
 * manager's scheduler and its listeners are shared state, so the tests put them back when done.
 */
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "services/CloudMessagingManager.h"
#include "services/DesktopNotificationScheduler.h"
#include "services/NotificationManager.h"
#include "services/NotificationToast.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zk {
namespace {

// The window runs from 10:00 to 20:59. Outside it the hour becomes 10 while minutes and seconds
// stay: 9:59 moves to 10:59 on the same day, 22:35 to 10:35 on the next.
TEST(NotificationWindow, TimesOutsideTheDaytimeWindowMoveToItsStart) {
    struct Case {
        int hour, minute;
        int expectDayOffset, expectHour, expectMinute;
    };
    const Case cases[] = {
        {20, 59, 0, 20, 59}, {21, 0, 1, 10, 0},  {22, 35, 1, 10, 35}, {9, 59, 0, 10, 59},
        {0, 0, 0, 10, 0},    {3, 10, 0, 10, 10}, {10, 0, 0, 10, 0},   {23, 59, 1, 10, 59},
    };
    for (const Case& c : cases) {
        // The last day of the year makes a move to the next day cross month and year. The expected
        // date is then built from day 32, which DateTime::Local has to carry into January.
        const DateTime target = DateTime::Local(2026, 12, 31, c.hour, c.minute, 7);
        const DateTime expected = DateTime::Local(2026, 12, 31 + c.expectDayOffset, c.expectHour, c.expectMinute, 7);
        EXPECT_EQ(NotificationManager::GetDateInNotificationHourRange(target).ToString(), expected.ToString())
            << c.hour << ":" << c.minute;
    }
}

TEST(NotificationWindow, TheAccentColourIsWrittenAsHex) { EXPECT_EQ(NotificationManager::AccentColor(), "#FFE61A"); }

/// Remembers what it was handed, as the phone's service would receive it.
class RecordingScheduler : public IPlatformNotificationScheduler {
public:
    void Init() override { ++inits; }
    // The date is dropped because the tests check the delay carried by the notification itself.
    void Schedule(const PlatformNotification& n, const DateTime&) override { scheduled.push_back(n); }
    void Cancel(int32_t id) override { cancelled.push_back(id); }
    void CancelAll() override { ++cancelAlls; }
    int inits = 0, cancelAlls = 0;
    std::vector<PlatformNotification> scheduled;
    std::vector<int32_t> cancelled;
};

// Clears the manager's scheduler before and after each test, so that a recording scheduler from
// one test can't receive the calls of the next. Tests that install none get the schedule file in
// the data directory.
class Notifications : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NotificationManager::SetScheduler(nullptr);
    }
    void TearDown() override {
        NotificationManager::SetScheduler(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(Notifications, TheSchedulerGetsTheDelayToTheMovedTimeAndTheFixedLook) {
    auto recording = std::make_unique<RecordingScheduler>();
    // The manager takes ownership below, so this raw pointer is valid only until the scheduler is
    // replaced, which TearDown() does.
    RecordingScheduler* scheduler = recording.get();
    NotificationManager::SetScheduler(std::move(recording));
    EXPECT_EQ(scheduler->inits, 1);
    const DateTime now = DateTime::Local(2026, 3, 5, 22, 35, 0);
    NotificationData reminder = NotificationManager::dailyBonusTemplate;
    reminder.delaySeconds = 3600;  // due at 23:35, shown at 10:35 the next morning
    NotificationManager::Schedule(reminder, now);
    ASSERT_EQ(scheduler->scheduled.size(), 1u);
    const PlatformNotification& n = scheduler->scheduled[0];
    EXPECT_EQ(n.id, static_cast<int32_t>(NotificationUniqueID::DailyBonus24));
    EXPECT_EQ(n.title, "Zapkin");
    EXPECT_EQ(n.body, "Daily prize reward available!");
    // The delay counts from the `now` passed in to the moved time: 22:35 to 10:35 is 12 hours,
    // although the reminder asked for one.
    EXPECT_EQ(n.delayMilliseconds, 12LL * 3600 * 1000);
    EXPECT_EQ(n.smallIcon, "zapkin_notification_icon");
    EXPECT_EQ(n.accentColor, "#FFE61A");
    EXPECT_TRUE(n.defaultAlerts && n.alertOnce && n.autoCancel);
    NotificationManager::Cancel(NotificationUniqueID::CoinReward);
    NotificationManager::CancelAll();
    EXPECT_EQ(scheduler->cancelled, std::vector<int32_t>{0});
    EXPECT_EQ(scheduler->cancelAlls, 1);
}

// The coins are due on 7 March at 22:35 and move to 8 March, 10:35; the daily prize is due on 6
// March at 22:35 and moves to 7 March, 10:35. The coins are scheduled first but listed second, so
// the list is ordered by time.
TEST_F(Notifications, TheDesktopScheduleIsKeptAcrossDaysAndShownOnceWhenDue) {
    const DateTime now = DateTime::Local(2026, 3, 5, 22, 35, 0);
    NotificationData coins{NotificationUniqueID::CoinReward, "Zapkin", "Coins!", 2 * 86400.0};
    NotificationData daily = NotificationManager::dailyBonusTemplate;
    daily.delaySeconds = 86400;
    NotificationManager::Schedule(coins, now);
    NotificationManager::Schedule(daily, now);
    daily.body = "Replaced";
    // The same id again replaces the earlier entry instead of adding one, so two remain and the
    // new body is the one kept.
    NotificationManager::Schedule(daily, now);

    // A second object on the same file stands for a later start of the game. It must also see
    // changes made through the manager afterwards, as its count falls from two to one to none.
    DesktopNotificationScheduler reader(JoinPath(dataDir(), DesktopNotificationScheduler::FILE_NAME));
    const auto pending = reader.Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].body, "Replaced");
    EXPECT_EQ(pending[0].fireTime.ToString(), "2026-03-07 10:35:00");
    EXPECT_EQ(pending[1].fireTime.ToString(), "2026-03-08 10:35:00");

    std::vector<std::string> shown;
    // The listener refers to a local variable, so it has to be removed before the test returns.
    NotificationManager::OnNotificationShown.Add([&](const std::string&, const std::string& body) { shown.push_back(body); }, this);
    NotificationManager::ShowDueNotifications(DateTime::Local(2026, 3, 7, 9, 0, 0));
    EXPECT_TRUE(shown.empty());
    NotificationManager::ShowDueNotifications(DateTime::Local(2026, 3, 7, 12, 0, 0));
    // The same time once more must show nothing, because a shown entry leaves the schedule.
    NotificationManager::ShowDueNotifications(DateTime::Local(2026, 3, 7, 12, 0, 0));
    EXPECT_EQ(shown, std::vector<std::string>{"Replaced"});
    NotificationManager::OnNotificationShown.RemoveOwner(this);
    EXPECT_EQ(reader.Pending().size(), 1u);
    NotificationManager::CancelAll();
    EXPECT_TRUE(reader.Pending().empty());
}

TEST_F(Notifications, ADamagedScheduleFileIsLoggedAndTreatedAsEmpty) {
    const std::string path = JoinPath(dataDir(), DesktopNotificationScheduler::FILE_NAME);
    ASSERT_TRUE(WriteFileAtomic(path, "[{\"id\": 1,"));
    LogCapture log;
    DesktopNotificationScheduler reader(path);
    // The date lies far ahead, so the result can't be empty merely because nothing is due yet.
    EXPECT_TRUE(reader.TakeDue(DateTime::Local(2030, 1, 1)).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));
}

// Damage to a single entry and damage to the whole file are treated differently. In the second
// case a title of the wrong type is logged, yet its message still arrives with an empty title,
// while the bare 3 delivers nothing. Text that isn't JSON, or isn't a list, delivers nothing and
// is kept under the inbox's name plus ".bad".
TEST_F(Notifications, ThePushInboxDeliversWhatReadsAndKeepsADamagedInboxAside) {
    struct Case {
        const char* text;
        std::vector<std::string> titles;
        const char* line;  // empty: nothing to report
        bool keptAside;
    };
    const std::vector<Case> cases{
        {R"([{"from": "a", "title": "Hi", "body": "b"}, {"title": "Two"}])", {"Hi", "Two"}, "", false},
        {R"([{"from": "a", "title": 7}, 3])", {""}, "push_inbox.json: [0].title: expected a text", false},
        {R"([{"title": "cut)", {}, "push_inbox.json: expected JSON, found a damaged text", true},
        {R"({"title": "Hi"})", {}, "push_inbox.json: expected a list at the top, found an object", true},
    };
    const std::string inbox = JoinPath(dataDir(), PushMessagingClient::INBOX_FILE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(WriteFileAtomic(inbox, c.text));
        PushMessagingClient client;
        std::vector<std::string> titles;
        // The listener must be in place before Connect(), which hands over the waiting messages
        // before it returns.
        client.OnMessageReceived.Add([&](const PushMessage& m) { titles.push_back(m.title); }, this);
        LogCapture log;
        client.Connect();
        EXPECT_EQ(titles, c.titles);
        if (*c.line) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.line));
        }
        EXPECT_FALSE(std::filesystem::exists(inbox)) << "a delivered inbox is emptied, a damaged one moved aside";
        // A missing file reads as empty text, so one comparison covers both outcomes; a file kept
        // aside must equal the original byte for byte.
        EXPECT_EQ(ReadFile(inbox + ".bad").value_or(""), c.keptAside ? c.text : "");
        // Otherwise the copy from this case could be mistaken for one made by the next.
        std::filesystem::remove(inbox + ".bad");
    }
}

TEST_F(Notifications, QuittingLeavesADailyPrizeReminderThatTheNextStartShows) {
    auto* messaging = Create("CloudMessagingManager")->AddComponent<CloudMessagingManager>();
    messaging->OnApplicationQuit();
    DesktopNotificationScheduler reader(JoinPath(dataDir(), DesktopNotificationScheduler::FILE_NAME));
    const auto pending = reader.Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, static_cast<int32_t>(NotificationUniqueID::DailyBonus24));
    const DateTime expected = NotificationManager::GetDateInNotificationHourRange(DateTime::Now().AddDays(1));
    // The clock moves on between the quit and the line above, so the two times may differ by up to
    // a minute.
    EXPECT_LT(std::abs(static_cast<double>(pending[0].fireTime.ticks() - expected.ticks())), 60.0 * DateTime::TICKS_PER_SECOND);
    std::vector<std::string> shown;
    NotificationManager::OnNotificationShown.Add([&](const std::string& title, const std::string&) { shown.push_back(title); }, this);
    // Passing exactly the planned time shows that an entry is due at that moment, not just after
    // it.
    NotificationManager::ShowDueNotifications(pending[0].fireTime);
    NotificationManager::OnNotificationShown.RemoveOwner(this);
    EXPECT_EQ(shown, std::vector<std::string>{"Zapkin"});
}

TEST_F(Notifications, AToastShowsTheNotificationAndGoesAwayByItself) {
    NotificationToast* toast = NotificationToast::Show("Zapkin", "Daily prize reward available!");
    ASSERT_NE(toast, nullptr);
    Scene& persistent = engine().scenes().persistentScene();
    EXPECT_NE(persistent.Find("Notification Toast"), nullptr);
    StepSeconds(NotificationToast::SHOW_SECONDS + NotificationToast::FADE_SECONDS + 0.5f);
    // Looked up by name because the toast pointer must not be used once the object is gone. The
    // extra half second above leaves room for the last frames.
    EXPECT_EQ(persistent.Find("Notification Toast"), nullptr);
}

// 90 seconds after 03:04:05 is 03:05:35. That lies outside the daytime window, so the text gives
// the plain due date and not the moved one.
TEST(NotificationData, TextFormNamesTheDueDate) {
    const NotificationData data{NotificationUniqueID::DailyBonus48, "T", "B", 90};
    EXPECT_EQ(data.ToString(DateTime::Local(2026, 1, 2, 3, 4, 5)), "id: 2 title: T body: B date: 2026-01-02 03:05:35");
}

}  // namespace
}  // namespace zk
