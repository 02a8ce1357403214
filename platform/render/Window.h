#pragma once
#include "platform/core/Application.h"

#include <memory>
#include <string>

namespace zk {

class Engine;

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Zapkin";
    /// Use SDL's offscreen driver (EGL without a display) whatever SDL_VIDEODRIVER says.
    bool offscreen = false;
    /// An OpenGL ES 3.0 context instead of desktop 3.3 core (the shaders are written for both).
    bool gles = false;
};

/// The SDL window with its OpenGL 3.3 core context; turns window events into Input calls. A window on a display is
/// resizable and high-density aware: the game draws at its drawable size, kept to a phone's shape between the tall
/// 9 : 19.5 and the wide 3 : 4 with bars on the other sides; an offscreen window draws at its own size.
class Window {
public:
    /// The largest rectangle of a phone's shape centred in a drawable area, in pixels from its bottom-left.
    static Rect PhoneViewport(int drawableWidth, int drawableHeight);

    /// Null with one log line when no window or GL context can be made.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Feeds mouse, touch and key events to Input; a close request asks the engine to quit.
    void PumpEvents(Engine& engine);
    void Swap();
    int drawableWidth() const;
    int drawableHeight() const;
    /// Where the game's screen lies in the drawable area.
    Rect viewport() const;
    bool offscreen() const { return offscreen_; }

private:
    Window() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool mouseDown_ = false;
};

}  // namespace zk
