#include "platform/host/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/display_connection.h"
#include "platform/user/keys.h"

namespace handheld::host {
namespace {

// Keys that type text arrive as text (SDL_TEXTINPUT), so that every character the host's
// keyboard gives reaches the program once; the keys here are the handheld's own.
std::optional<BYTE> handheld_key(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_ACTION;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_F1:
        return VK_APP1;
    case SDLK_F2:
        return VK_APP2;
    case SDLK_F3:
        return VK_APP3;
    case SDLK_F4:
        return VK_APP4;
    default:
        return std::nullopt;
    }
}

// The drivers known to show a window on the user's desktop. Any other (one that draws into
// memory, or onto a console without windows) would leave the program running where nobody sees
// it and nobody can close it. SDL takes a driver's name in any case.
bool shows_a_window(std::string_view driver) {
    auto is = [driver](std::string_view name) {
        return driver.size() == name.size() &&
               std::equal(driver.begin(), driver.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    return is("x11") || is("wayland");
}

// SDL_VIDEODRIVER as a person would type it again: quoted when it holds more than a plain name.
std::string shown_choice(std::string_view chosen) {
    bool plain = !chosen.empty() && std::all_of(chosen.begin(), chosen.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ',';
    });
    std::string shown(chosen);
    return plain ? shown : '"' + shown + '"';
}

std::string refused_driver(std::string_view driver, std::string_view chosen) {
    return "the video driver \"" + std::string(driver) +
           "\" chosen by SDL_VIDEODRIVER=" + shown_choice(chosen) +
           " shows no window; unset SDL_VIDEODRIVER to open the program's window";
}

// SDL_VIDEODRIVER naming no driver that shows a window (SDL tries the names of a
// comma-separated list in turn) is refused, naming its first, before SDL starts any: one that is
// not there at all would otherwise make SDL fail as if no display answered, and one for a
// console may take the console over.
std::optional<std::string> refused_choice() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (!chosen || !*chosen)
        return std::nullopt;
    std::optional<std::string_view> first;
    std::string_view rest(chosen);
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string_view name = rest.substr(0, comma);
        if (shows_a_window(name))
            return std::nullopt;
        if (!first && !name.empty())
            first = name;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return refused_driver(first ? *first : std::string_view(chosen), chosen);
}

} // namespace

struct DesktopPresenter::Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool started = false;
    // Set by Xlib's handler once the connection to the display is gone: nothing may be asked of
    // the display after that, not even to take the window down.
    std::atomic<bool> lost{false};

    ~Sdl() {
        if (lost)
            return;
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        if (started)
            SDL_Quit();
    }
};

DesktopPresenter::DesktopPresenter(Options options)
    : options_(std::move(options)), sdl_(std::make_unique<Sdl>()) {
    if (options_.scale < 1)
        options_.scale = 1;
    // SIGTERM, SIGINT and SIGHUP are the front end's own (end_signals.h).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The screen is drawn in software: the window shows it through the display's own frame
    // buffer, without the host's GL library (which keeps memory it never frees).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (auto refused = refused_choice()) {
        why_not_shown_ = *refused;
        return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        why_not_shown_ = std::string("there is no display to open the program's window on (") +
                         SDL_GetError() + ")";
        return;
    }
    sdl_->started = true;
    // A list may end on a driver that shows no window, when those before it find no display;
    // without a choice, SDL falls back on one that draws into memory.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !shows_a_window(driver)) {
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        why_not_shown_ = chosen && *chosen && driver
                             ? refused_driver(driver, chosen)
                             : "there is no display to open the program's window on";
        return;
    }
    sdl_->window = SDL_CreateWindow("ZirkRemote", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    240 * options_.scale, 320 * options_.scale, SDL_WINDOW_SHOWN);
    if (!sdl_->window) {
        why_not_shown_ = std::string("the program's window cannot be opened: ") + SDL_GetError();
        return;
    }
    sdl_->renderer = SDL_CreateRenderer(sdl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl_->renderer) {
        why_not_shown_ = std::string("the program's window cannot be drawn: ") + SDL_GetError();
        return;
    }
    watch_display_connection(sdl_->window, sdl_->lost);
    SDL_StartTextInput();
}

DesktopPresenter::~DesktopPresenter() = default;

bool DesktopPresenter::ok() const {
    return sdl_->window && sdl_->renderer;
}

void DesktopPresenter::present(const gdi::Surface& screen) {
    if (!ok() || sdl_->lost)
        return;
    int w = screen.width(), h = screen.height();
    if (!sdl_->texture || w != sdl_->width || h != sdl_->height) {
        if (sdl_->texture)
            SDL_DestroyTexture(sdl_->texture);
        sdl_->texture = SDL_CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_RGB888,
                                          SDL_TEXTUREACCESS_STREAMING, w, h);
        sdl_->width = w;
        sdl_->height = h;
        SDL_SetWindowSize(sdl_->window, w * options_.scale, h * options_.scale);
    }
    if (!sdl_->texture)
        return;
    SDL_UpdateTexture(sdl_->texture, nullptr, screen.bits(), screen.stride());
    SDL_RenderClear(sdl_->renderer);
    SDL_Rect target{0, 0, w * options_.scale, h * options_.scale};
    SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, &target);
    SDL_RenderPresent(sdl_->renderer);
    if (options_.screenshot) {
        SDL_Surface* shot =
            SDL_CreateRGBSurfaceWithFormat(0, target.w, target.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (shot) {
            if (SDL_RenderReadPixels(sdl_->renderer, &target, SDL_PIXELFORMAT_ARGB8888,
                                     shot->pixels, shot->pitch) == 0) {
                // Written beside and renamed, so a reader never sees half a file.
                std::string part = options_.screenshot->string() + ".part";
                if (SDL_SaveBMP(shot, part.c_str()) == 0)
                    std::rename(part.c_str(), options_.screenshot->c_str());
            }
            SDL_FreeSurface(shot);
        }
    }
}

bool DesktopPresenter::poll(InputSink& sink, std::chrono::milliseconds wait) {
    if (!ok())
        return false;
    SDL_Event e;
    const bool came = !sdl_->lost && SDL_WaitEventTimeout(&e, static_cast<int>(wait.count()));
    // A lost display ends the program as a close does.
    if (sdl_->lost) {
        std::fprintf(stderr, "%s: the connection to the display was lost; the program ends\n",
                     program_invocation_short_name);
        return false;
    }
    if (!came)
        return true;
    do {
        switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                return false;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED && sdl_->texture)
                SDL_RenderPresent(sdl_->renderer);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                sink.pointer_down(e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.state & SDL_BUTTON_LMASK)
                sink.pointer_move(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                sink.pointer_up(e.button.x, e.button.y);
            break;
        case SDL_TEXTINPUT:
            sink.text(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = e.type == SDL_KEYDOWN;
            if (e.key.keysym.sym == SDLK_F12) {
                if (down && !e.key.repeat)
                    sink.rotate();
                break;
            }
            if (e.key.repeat)
                break;
            if (auto vk = handheld_key(e.key.keysym.sym))
                sink.key(*vk, down);
            break;
        }
        default:
            break;
        }
    } while (SDL_PollEvent(&e));
    return true;
}

} // namespace handheld::host
