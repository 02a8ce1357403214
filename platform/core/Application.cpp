/*
 * Keeps the app's paths, screen size and language choice in one static state that the accessors
 * share, and asks SDL for what the system knows. DefaultDataPath stores nothing; its result takes
 * effect once passed to SetPersistentDataPath.
 */
#include "platform/core/Application.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <filesystem>

#ifndef ZAPKIN_VERSION
#define ZAPKIN_VERSION "0.0.0"
#endif

namespace zk {

void Application::SetPersistentDataPath(std::string path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Error("Cannot create the data directory {}: {}", path, ec.message());
    // Stored even when the directory could not be created.
    state.dataPath = std::move(path);
}

std::string Application::DefaultDataPath() {
    char* pref = SDL_GetPrefPath("Quillory", "Zapkin");
    if (!pref) return {};
    std::string path(pref);
    SDL_free(pref);
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

std::string Application::version() { return ZAPKIN_VERSION; }

void Application::SetScreenSize(int width, int height) {
    state.screenWidth = width;
    state.screenHeight = height;
    // Resets the safe area to the whole screen, so SetSafeArea must come after this call.
    state.safeArea = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
}

std::string Application::systemLanguage() {
    if (!state.languageOverride.empty()) return state.languageOverride;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string code = "en";
    if (locales && locales[0].language) {
        // Only the first, most preferred locale counts: zh with country TW becomes zh_TW.
        code = locales[0].language;
        if (locales[0].country) code += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
    return code;
}

void Application::OpenURL(const std::string& url) {
    state.lastUrl = url;
    if (state.headless) {
        Log::Info("Open URL: {}", url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("Cannot open {}: {}", url, SDL_GetError());
}

}  // namespace zk
