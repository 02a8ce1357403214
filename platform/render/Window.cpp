#include "platform/render/Window.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zk {

namespace {

Key KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
        case SDLK_BACKSPACE: return Key::Back;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        default: return Key::Unknown;
    }
}

constexpr float TALLEST = 9.0f / 19.5f;
constexpr float WIDEST = 3.0f / 4.0f;

/// The requested size, shrunk in shape to fit the display's free area when it is larger.
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Room for the title bar and the frame, which the usable bounds still include.
    const float room = std::min(static_cast<float>(usable.w) / static_cast<float>(width),
                                static_cast<float>(usable.h) * 0.92f / static_cast<float>(height));
    if (room >= 1.0f) return;
    width = std::max(1, static_cast<int>(std::floor(static_cast<float>(width) * room)));
    height = std::max(1, static_cast<int>(std::floor(static_cast<float>(height) * room)));
}

void UseViewportAsScreen(const Rect& viewport) {
    Application::SetScreenSize(static_cast<int>(viewport.width), static_cast<int>(viewport.height));
    Application::SetSafeArea({0, 0, viewport.width, viewport.height});
}

}  // namespace

Rect Window::PhoneViewport(int drawableWidth, int drawableHeight) {
    const float w = static_cast<float>(std::max(drawableWidth, 1)), h = static_cast<float>(std::max(drawableHeight, 1));
    const float aspect = std::clamp(w / h, TALLEST, WIDEST);
    // Whole pixels, so the frame is copied to the window one to one and stays sharp.
    const float width = std::min(w, std::round(h * aspect)), height = std::min(h, std::round(w / aspect));
    return {std::floor((w - width) * 0.5f), std::floor((h - height) * 0.5f), width, height};
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Touches are handled as touches; SDL's mouse copies of them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(
            "No display to open a window on ({}); run with --headless, or set SDL_VIDEODRIVER=offscreen for offscreen rendering.",
            SDL_GetError());
        return nullptr;
    }
    // One extra hold on the GL library keeps the driver loaded after the last window closes.
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glLoaded;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (offscreen && !options.offscreen && !(requested && std::strcmp(requested, "offscreen") == 0)) {
        // SDL falls back to drawing offscreen when there is no display; a window run would show nothing.
        Log::Error("No display found: run with --headless, or set SDL_VIDEODRIVER=offscreen to draw without a display.");
        return nullptr;
    }
    int width = options.width, height = options.height;
    if (!offscreen) FitToDisplay(width, height);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Error("The window could not be opened ({}); run with --headless.", SDL_GetError());
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error("No {} context ({}); run with --headless.", options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // The game paces its own frames; waiting for the display would double the wait.
    SDL_GL_SetSwapInterval(0);
    std::unique_ptr<Window> w(new Window());
    w->window_ = window;
    w->context_ = context;
    w->offscreen_ = offscreen;
    if (!offscreen) SDL_SetWindowMinimumSize(window, 180, 320);
    UseViewportAsScreen(w->viewport());
    return w;
}

Window::~Window() {
    // The context goes first, while the window it was made for still exists.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    // The video subsystem and GL library stay up for the process: shutting EGL down makes Mesa unload
    // its driver and strand a few allocations, and a later window (tests open many) would pay the start again.
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    // At least 1, so that a caller can divide by the size even when SDL reports 0.
    return w > 0 ? w : 1;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h > 0 ? h : 1;
}

Rect Window::viewport() const {
    if (offscreen_) return {0, 0, static_cast<float>(drawableWidth()), static_cast<float>(drawableHeight())};
    return PhoneViewport(drawableWidth(), drawableHeight());
}

void Window::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

void Window::PumpEvents(Engine& engine) {
    SDL_Event e;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &winW, &winH);
    const float sx = static_cast<float>(drawableWidth()) / static_cast<float>(winW > 0 ? winW : 1);
    const float sy = static_cast<float>(drawableHeight()) / static_cast<float>(winH > 0 ? winH : 1);
    const Rect view = viewport();
    // Window coordinates start at the top-left; the game's screen starts at the bottom-left of its viewport.
    auto fromDrawable = [&](float x, float yFromTop) {
        return Vec2(x - view.x, static_cast<float>(drawableHeight()) - yFromTop - view.y);
    };
    auto toScreen = [&](int x, int y) { return fromDrawable(static_cast<float>(x) * sx, static_cast<float>(y) * sy); };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: engine.RequestQuit(); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    UseViewportAsScreen(viewport());
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    engine.SetPaused(true);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    engine.SetPaused(false);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    mouseDown_ = true;
                    Input::FingerDown(0, toScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) Input::FingerMove(0, toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    Input::FingerUp(0, toScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger 0 is the mouse; real fingers count from 1.
                const int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
                const Vec2 pos = fromDrawable(e.tfinger.x * static_cast<float>(drawableWidth()),
                                              e.tfinger.y * static_cast<float>(drawableHeight()));
                if (e.type == SDL_FINGERDOWN)
                    Input::FingerDown(id, pos);
                else if (e.type == SDL_FINGERMOTION)
                    Input::FingerMove(id, pos);
                else
                    Input::FingerUp(id, pos);
                break;
            }
            case SDL_KEYDOWN:
                if (!e.key.repeat) {
                    const Key key = KeyOf(e.key.keysym.sym);
                    if (key != Key::Unknown) Input::PressKey(key);
                }
                break;
            case SDL_KEYUP:
                if (const Key key = KeyOf(e.key.keysym.sym); key != Key::Unknown) Input::ReleaseKey(key);
                break;
            default: break;
        }
    }
}

}  // namespace zk
