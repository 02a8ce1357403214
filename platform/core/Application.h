#pragma once
#include "platform/core/Math.h"

#include <string>

namespace zk {

/// A rectangle in screen pixels, origin at the bottom-left.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(const Vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

/// Facts about the running app and the device it runs on.
struct ApplicationState {
    std::string dataPath;
    std::string assetsPath = "assets";
    std::string generatedAssetsPath = "assets";
    int screenWidth = 540;
    int screenHeight = 960;
    Rect safeArea{0, 0, 540, 960};
    int targetFrameRate = 60;
    bool headless = false;
    std::string languageOverride;
    std::string lastUrl;
};

class Application {
public:
    /// Where the save file, the preferences and the log live.
    static const std::string& persistentDataPath() { return state.dataPath; }
    static void SetPersistentDataPath(std::string path);
    /// Picks SDL's per-user folder for the game (needs HOME or XDG_DATA_HOME); empty when unavailable.
    static std::string DefaultDataPath();
    /// Root of the authored content files (JSON tables, sheets, poses).
    static const std::string& assetsPath() { return state.assetsPath; }
    static void SetAssetsPath(std::string path) { state.assetsPath = std::move(path); }
    /// Root of the content the build generates (synthesized clips).
    static const std::string& generatedAssetsPath() { return state.generatedAssetsPath; }
    static void SetGeneratedAssetsPath(std::string path) { state.generatedAssetsPath = std::move(path); }
    static std::string version();

    static int screenWidth() { return state.screenWidth; }
    static int screenHeight() { return state.screenHeight; }
    static void SetScreenSize(int width, int height);
    /// The part of the screen free of notches and rounded corners.
    static Rect safeArea() { return state.safeArea; }
    static void SetSafeArea(Rect area) { state.safeArea = area; }

    static int targetFrameRate() { return state.targetFrameRate; }
    static void SetTargetFrameRate(int fps) { state.targetFrameRate = fps; }
    static bool headless() { return state.headless; }
    static void SetHeadless(bool headless) { state.headless = headless; }

    /// The system's preferred language as an ISO code such as "fr" or "zh_TW"; "en" when unknown.
    static std::string systemLanguage();
    static void SetSystemLanguageOverride(std::string code) { state.languageOverride = std::move(code); }

    /// Opens a web page in the browser (headless runs only log it). The last address is kept for tests.
    static void OpenURL(const std::string& url);
    static const std::string& lastOpenedUrl() { return state.lastUrl; }

private:
    static inline ApplicationState state;
};

}  // namespace zk
