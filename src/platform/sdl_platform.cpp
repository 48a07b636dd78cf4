#include "platform/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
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
  // Ctrl-C, SIGTERM and SIGHUP are the game's own business (CatchStopSignals): left to
  // SDL they would only become a quit event, which the game does not act on.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) Fatal("cannot start the video system");
}

SdlPlatform::~SdlPlatform() {
  CloseScreen();
  SDL_Quit();
}

void SdlPlatform::OpenScreen(bool windowed) {
  // Starting the renderer may take a second or more: a stop asked for during the start
  // ends the game before it.
  ThrowIfStopRequested();
  // SDL's own software renderer unless SDL_RENDER_DRIVER names another: the game only
  // scales one 800x600 picture a frame, and a graphics context costs tens of megabytes and
  // most of the start-up.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // Made hidden and shown once in its mode, so full screen does not flash a window first.
  window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth, kScreenHeight,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
  if (!window_) Fatal("cannot open the game window");
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) Fatal("cannot draw into the game window");
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                               kScreenHeight);
  if (!texture_) Fatal("cannot make the screen texture");
  ThrowIfStopRequested();
  if (!windowed) EnterFullScreen();
  SDL_ShowWindow(window_);
  // Full screen puts the pointer at the screen's centre.
  if (!windowed) WarpPointer(kScreenWidth / 2, kScreenHeight / 2);
  nextFrameAt_ = 0;
}

void SdlPlatform::CloseScreen() {
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  enlarged_ = nullptr;
  enlargedFactor_ = 0;
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlPlatform::EnterFullScreen() {
  // A window manager makes a window full screen when asked. Without one (a bare X server)
  // the request changes nothing on the screen, while the window is told it now has the
  // desktop's size, so the picture would be cut to the old window. So the window first
  // covers the desktop by itself, without a frame, which is all full screen is without a
  // window manager, and then asks.
  SDL_Rect bounds;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  if (SDL_GetDisplayBounds(display, &bounds) == 0) {
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
  }
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    std::fprintf(stderr, "pixelfront: cannot switch to full screen: %s\n", SDL_GetError());
}

void SdlPlatform::LeaveFullScreen() {
  if (SDL_SetWindowFullscreen(window_, 0) != 0)
    std::fprintf(stderr, "pixelfront: cannot leave full screen: %s\n", SDL_GetError());
  SDL_SetWindowBordered(window_, SDL_TRUE);
  SDL_SetWindowSize(window_, kScreenWidth, kScreenHeight);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void SdlPlatform::SwitchScreenMode(bool windowed) {
  // The same window changes mode, so it keeps the keyboard focus and its renderer.
  if (!window_) {
    OpenScreen(windowed);
  } else if (windowed) {
    LeaveFullScreen();
  } else {
    EnterFullScreen();
    WarpPointer(kScreenWidth / 2, kScreenHeight / 2);
  }
  HidePointer();
}

void SdlPlatform::HidePointer() { SDL_ShowCursor(SDL_DISABLE); }

double SdlPlatform::PixelsPerPoint() const {
  int outW = 0, outH = 0, winW = 0, winH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_GetWindowSize(window_, &winW, &winH);
  return winW > 0 && outW > 0 ? static_cast<double>(outW) / winW : 1.0;
}

SdlPlatform::Placement SdlPlatform::PlacePicture() const {
  int outW = kScreenWidth, outH = kScreenHeight;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  Placement at;
  const int whole = std::min(outW / kScreenWidth, outH / kScreenHeight);
  if (whole >= 1 && !smoothFill_) {
    at.factor = whole;
    at.w = kScreenWidth * whole;
    at.h = kScreenHeight * whole;
  } else {
    // The largest picture of the same shape that fits.
    at.factor = 0;
    if (static_cast<int64_t>(outW) * kScreenHeight <= static_cast<int64_t>(outH) * kScreenWidth) {
      at.w = outW;
      at.h = std::max(1, static_cast<int>(static_cast<int64_t>(outW) * kScreenHeight / kScreenWidth));
    } else {
      at.h = outH;
      at.w = std::max(1, static_cast<int>(static_cast<int64_t>(outH) * kScreenWidth / kScreenHeight));
    }
  }
  at.x = (outW - at.w) / 2;
  at.y = (outH - at.h) / 2;
  return at;
}

void SdlPlatform::PresentSmooth(const Placement& at) {
  const SDL_Rect dst{at.x, at.y, at.w, at.h};
  // Smoothing straight from 800x600 blurs every edge across a whole game pixel. Enlarged
  // first by the next whole factor and smoothed down from there, edges stay sharp and only
  // the seams between game pixels are blended, so letters come out even.
  const int factor = (at.w + kScreenWidth - 1) / kScreenWidth;
  if (factor >= 2 && SDL_RenderTargetSupported(renderer_)) {
    if (enlargedFactor_ != factor) {
      if (enlarged_) SDL_DestroyTexture(enlarged_);
      enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    kScreenWidth * factor, kScreenHeight * factor);
      enlargedFactor_ = factor;
      if (enlarged_) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
    }
    if (enlarged_ && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
      SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, enlarged_, nullptr, &dst);
      return;
    }
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
}

void SdlPlatform::Present() {
  SDL_UpdateTexture(texture_, nullptr, Screen().Data(), kScreenWidth * 4);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Placement at = PlacePicture();
  if (at.factor > 0) {
    const SDL_Rect dst{at.x, at.y, at.w, at.h};
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  } else {
    PresentSmooth(at);
  }
  SDL_RenderPresent(renderer_);
}

void SdlPlatform::ShowFrame() {
  if (renderer_) Present();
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
  ThrowIfStopRequested();
}

void SdlPlatform::ThrowIfStopRequested() const {
  if (const int sig = StopSignal()) throw StopRequested{sig};
}

void SdlPlatform::PointerFromWindow(int wx, int wy) {
  if (!renderer_ || !window_) {
    SetPointer(wx, wy);
    return;
  }
  // Window points to renderer pixels, then through the picture's place and scale.
  const Placement at = PlacePicture();
  const double ppp = PixelsPerPoint();
  const int x = static_cast<int>(std::floor((wx * ppp - at.x) * kScreenWidth / at.w));
  const int y = static_cast<int>(std::floor((wy * ppp - at.y) * kScreenHeight / at.h));
  SetPointer(std::clamp(x, 0, kScreenWidth - 1), std::clamp(y, 0, kScreenHeight - 1));
}

void SdlPlatform::WarpPointer(int x, int y) {
  SetPointer(x, y);
  if (!renderer_ || !window_) return;
  // To the middle of the game pixel on the screen.
  const Placement at = PlacePicture();
  const double ppp = PixelsPerPoint();
  const int wx = static_cast<int>((at.x + (x + 0.5) * at.w / kScreenWidth) / ppp);
  const int wy = static_cast<int>((at.y + (y + 0.5) * at.h / kScreenHeight) / ppp);
  SDL_WarpMouseInWindow(window_, wx, wy);
}

void SdlPlatform::PumpInput() {
  SDL_Delay(2);
  TakeEvents();
  ThrowIfStopRequested();
}

void SdlPlatform::TakeEvents() {
  SettleButtons();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_KEYDOWN: {
        // F2 switches between the sharp picture and one that fills the window.
        if (e.key.keysym.sym == SDLK_F2 && !e.key.repeat) smoothFill_ = !smoothFill_;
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
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        break;
      case SDL_QUIT:
        // Only noted (CloseRequested): the game's pages are left with Escape.
        closeRequested_ = true;
        break;
      default:
        break;
    }
  }
}

void SdlPlatform::StepDelay(const DelayCounts& counts) {
  ThrowIfStopRequested();
  WaitNanos(StepDelayNanos(counts));
  ThrowIfStopRequested();
}

void SdlPlatform::SetTitle(std::string_view title) {
  if (title == title_) return;
  title_ = title;
  if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

std::string SdlPlatform::ProgramFolder() {
  char* base = SDL_GetBasePath();
  const std::string dir = base ? base : "./";
  SDL_free(base);
  return dir;
}

}  // namespace pf
