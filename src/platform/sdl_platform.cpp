#include "platform/sdl_platform.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace pf {

namespace {

// The game's key codes for the SDL keys it listens to; -1 for the rest.
int GameKeyCode(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE: return kKeyBackspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kKeyEnter;
    case SDLK_ESCAPE: return kKeyEscape;
    case SDLK_SPACE: return kKeySpace;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_UP: return kKeyUp;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_DELETE: return kKeyDelete;
    default: break;
  }
  if (k >= SDLK_0 && k <= SDLK_9) return kKey0 + (k - SDLK_0);
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return kKey0 + 1 + (k - SDLK_KP_1);
  if (k == SDLK_KP_0) return kKey0;
  if (k >= SDLK_a && k <= SDLK_z) return kKeyA + (k - SDLK_a);
  return -1;
}

int GameButton(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return kButtonLeft;
    case SDL_BUTTON_RIGHT: return kButtonRight;
    case SDL_BUTTON_MIDDLE: return kButtonMiddle;
    default: return 0;
  }
}

[[noreturn]] void Fatal(const char* what) {
  std::fprintf(stderr, "pixelfront: %s: %s\n", what, SDL_GetError());
  std::exit(1);
}

}  // namespace

SdlPlatform::SdlPlatform() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) Fatal("cannot start the video system");
}

SdlPlatform::~SdlPlatform() {
  CloseScreen();
  SDL_Quit();
}

void SdlPlatform::OpenScreen(bool windowed) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  window_ = SDL_CreateWindow("Pixelfront", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth, kScreenHeight,
                             flags);
  if (!window_) Fatal("cannot open the game window");
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) Fatal("cannot draw into the game window");
  SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                               kScreenHeight);
  if (!texture_) Fatal("cannot make the screen texture");
  // Full screen puts the pointer at the screen's centre.
  if (!windowed) WarpPointer(kScreenWidth / 2, kScreenHeight / 2);
  nextFrameAt_ = 0;
}

void SdlPlatform::CloseScreen() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlPlatform::SwitchScreenMode(bool windowed) {
  // The same window changes mode, so it keeps the keyboard focus and its renderer.
  if (!window_) {
    OpenScreen(windowed);
  } else if (SDL_SetWindowFullscreen(window_, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    std::fprintf(stderr, "pixelfront: cannot switch the screen mode: %s\n", SDL_GetError());
  } else if (windowed) {
    SDL_SetWindowSize(window_, kScreenWidth, kScreenHeight);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  } else {
    WarpPointer(kScreenWidth / 2, kScreenHeight / 2);
  }
  HidePointer();
}

void SdlPlatform::HidePointer() { SDL_ShowCursor(SDL_DISABLE); }

void SdlPlatform::ShowFrame() {
  if (renderer_) {
    SDL_UpdateTexture(texture_, nullptr, Screen().Data(), kScreenWidth * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }
  // Pace to 60 frames a second on a steady schedule; after a long stall start afresh
  // instead of racing to catch up.
  const uint64_t freq = SDL_GetPerformanceFrequency();
  const uint64_t period = freq / 60;
  uint64_t now = SDL_GetPerformanceCounter();
  if (nextFrameAt_ == 0 || now > nextFrameAt_ + 4 * period) nextFrameAt_ = now;
  nextFrameAt_ += period;
  while (now < nextFrameAt_) {
    const uint64_t msLeft = (nextFrameAt_ - now) * 1000 / freq;
    if (msLeft > 1) SDL_Delay(static_cast<Uint32>(msLeft - 1));
    now = SDL_GetPerformanceCounter();
  }
  TakeEvents();
}

void SdlPlatform::PointerFromWindow(int wx, int wy) {
  // With a logical size set SDL already reports mouse events in 800x600 coordinates.
  SetPointer(wx, wy);
}

void SdlPlatform::WarpPointer(int x, int y) {
  SetPointer(x, y);
  if (!renderer_ || !window_) return;
  // Logical coordinates to window coordinates, through the letterbox.
  float scaleX = 1, scaleY = 1;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  int outW = 0, outH = 0, winW = 0, winH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_GetWindowSize(window_, &winW, &winH);
  const float pixelsPerPoint = winW > 0 ? static_cast<float>(outW) / winW : 1.0f;
  const int wx = static_cast<int>(((x + viewport.x) * scaleX) / pixelsPerPoint);
  const int wy = static_cast<int>(((y + viewport.y) * scaleY) / pixelsPerPoint);
  SDL_WarpMouseInWindow(window_, wx, wy);
}

void SdlPlatform::PumpInput() {
  SDL_Delay(2);
  TakeEvents();
}

void SdlPlatform::TakeEvents() {
  SettleButtons();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_KEYDOWN: {
        const int code = GameKeyCode(e.key.keysym.sym);
        if (code >= 0) AddKeyPress(code);
        if (code >= 0) SetKeyHeld(code, true);
        break;
      }
      case SDL_KEYUP: {
        const int code = GameKeyCode(e.key.keysym.sym);
        if (code >= 0) SetKeyHeld(code, false);
        break;
      }
      case SDL_MOUSEMOTION: PointerFromWindow(e.motion.x, e.motion.y); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        PointerFromWindow(e.button.x, e.button.y);
        if (const int b = GameButton(e.button.button)) SetButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEWHEEL: {
        const int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        AddWheel(steps);
        break;
      }
      case SDL_WINDOWEVENT:
        // Losing focus while a button is down would otherwise leave it held for ever.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          for (int b = 1; b <= 3; ++b) SetButton(b, false);
          for (int k = 0; k <= 255; ++k) SetKeyHeld(k, false);
        }
        break;
      default:
        // A request to close the window is not acted on: the game is left with Escape.
        break;
    }
  }
}

void SdlPlatform::StepDelay(const DelayCounts& counts) {
  const int64_t nanos = StepDelayNanos(counts);
  if (nanos >= 1'000'000) SDL_Delay(static_cast<Uint32>(nanos / 1'000'000));
}

std::string SdlPlatform::ProgramFolder() {
  char* base = SDL_GetBasePath();
  const std::string dir = base ? base : "./";
  SDL_free(base);
  return dir;
}

}  // namespace pf
