// The SDL2 back end: one window with a streaming RGB565 texture, keyboard, mouse and the first
// game controller or joystick.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/PlatformBase.h"

namespace velkor::platform {

namespace {

// Letters, digits and function keys are consecutive both in SDL and in Key, so an offset is
// enough: SDLK_c lies 2 after SDLK_a and gives Key::C. The remaining keys need the table. Codes
// are those of the active keyboard layout, not of physical positions.
Key KeyFromSdl(SDL_Keycode code) {
  if (code >= SDLK_a && code <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  switch (code) {
    // SDL places keypad 0 after keypad 9, so the offset used for the main digits would not work
    // here.
    case SDLK_KP_0:
      return Key::Keypad0;
    case SDLK_KP_1:
      return Key::Keypad1;
    case SDLK_KP_2:
      return Key::Keypad2;
    case SDLK_KP_3:
      return Key::Keypad3;
    case SDLK_KP_4:
      return Key::Keypad4;
    case SDLK_KP_5:
      return Key::Keypad5;
    case SDLK_KP_6:
      return Key::Keypad6;
    case SDLK_KP_7:
      return Key::Keypad7;
    case SDLK_KP_8:
      return Key::Keypad8;
    case SDLK_KP_9:
      return Key::Keypad9;
    case SDLK_KP_PLUS:
      return Key::KeypadPlus;
    case SDLK_KP_MINUS:
      return Key::KeypadMinus;
    case SDLK_KP_MULTIPLY:
      return Key::KeypadMultiply;
    case SDLK_KP_DIVIDE:
      return Key::KeypadDivide;
    case SDLK_KP_PERIOD:
      return Key::KeypadPeriod;
    case SDLK_KP_ENTER:
      return Key::KeypadEnter;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
      return Key::Return;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_INSERT:
      return Key::Insert;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftCtrl;
    case SDLK_RCTRL:
      return Key::RightCtrl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    default:
      return Key::Unknown;
  }
}

// Controller buttons as joystick button numbers: 1 and 3 decide, 2 cancels, 4 to 6 are shift.
// Start and back also cancel, which opens the menu on the field.
int ButtonNumber(int controllerButton) {
  switch (controllerButton) {
    case SDL_CONTROLLER_BUTTON_A:
      return 1;
    case SDL_CONTROLLER_BUTTON_B:
      return 2;
    case SDL_CONTROLLER_BUTTON_X:
      return 3;
    case SDL_CONTROLLER_BUTTON_Y:
      return 4;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return 5;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return 6;
    case SDL_CONTROLLER_BUTTON_START:
      return 7;
    case SDL_CONTROLLER_BUTTON_BACK:
      return 8;
    default:
      // 0 marks a button without a number, which Translate drops. The directional pad does not get
      // this far, as it is turned into axis events first.
      return 0;
  }
}

// What to do when there is no display, with what the environment says about it.
std::string NoDisplayAdvice() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string advice;
  // A variable that is set but empty counts as unset. The text starts with a space because it is
  // appended to a finished sentence.
  if ((!x11 || !*x11) && (!wayland || !*wayland))
    advice = " Neither DISPLAY nor WAYLAND_DISPLAY is set.";
  return advice + " Play in a desktop session, or run with --headless to play without a window.";
}

// Owns the SDL session, the window and one input device. SDL events pass through PollEvent and
// Translate into the runtime's own events, and Apply records each one as it is delivered. Pictures
// go from Present into a texture, which Render can draw again without a new frame.
class SdlPlatform : public PlatformBase {
 public:
  SdlPlatform() {
    // Nearest-pixel scaling keeps enlarged pixels sharp. SDL reads the hint when a texture is
    // created, so it is set before any exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) != 0)
      throw std::runtime_error(std::string("Cannot open the display (") + SDL_GetError() + ")." +
                               NoDisplayAdvice());
    // Without a display server SDL may settle for a driver that draws into memory: the game
    // would then run on in a window nobody can see.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if (name == "offscreen" || name == "dummy" || name == "evdev") {
      // The destructor does not run for a constructor that throws, so SDL has to be shut down
      // here.
      SDL_Quit();
      throw std::runtime_error("No display was found (SDL chose the video driver \"" + name +
                               "\", which shows nothing)." + NoDisplayAdvice());
    }
  }
  ~SdlPlatform() override {
    // Everything that SDL handed out is released before SDL_Quit, and the texture goes before the
    // renderer that made it.
    CloseController();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  uint64_t Milliseconds() override { return SDL_GetTicks64() - start_; }
  void Sleep(int ms) override {
    // A negative value cast to Uint32 would become a delay of many days.
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
  }

  LocalTime LocalClock() override {
    // Whole seconds: a save's stamp is shown to the second.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills a local structure, where localtime would use a shared static one.
    localtime_r(&now, &local);
    LocalTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // tm_sec can be 60 in a leap second; it is held at 59 so that the seconds stay in the usual
    // range.
    t.second = std::min(local.tm_sec, 59);
    return t;
  }

  bool PollEvent(Event& event) override {
    // Events left over from an earlier translation go first, so the second half of a hat movement
    // directly follows the first.
    if (!pending_.empty()) {
      event = pending_.front();
      pending_.pop_front();
      Apply(event);
      return true;
    }
    SDL_Event e;
    // One call may use up several SDL events: those that Translate rejects are skipped until one
    // fits or the queue is empty.
    while (SDL_PollEvent(&e)) {
      if (Translate(e, event)) {
        Apply(event);
        return true;
      }
    }
    return false;
  }

  // The null pointer leaves the event in SDL's queue for PollEvent. The limit of 100 ms returns
  // control to the caller even when nothing happens.
  void WaitEvent() override { SDL_WaitEventTimeout(nullptr, 100); }

  void OpenWindow(const std::string& title) override {
    // Created hidden and shown only after ApplyMode, so the window does not first appear at the
    // wrong size or place.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320,
                               240, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window_) throw std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());
    SDL_SetWindowMinimumSize(window_, 320, 240);
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to drawing in software where no accelerated renderer can be had.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_)
      throw std::runtime_error(std::string("Cannot draw into the window: ") + SDL_GetError());
    ApplyMode();
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
  }

  void SetTitle(const std::string& title) override {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
  }

  void SetScreenMode(ScreenMode mode, bool zoom) override {
    mode_ = mode;
    zoom_ = zoom;
    // Before OpenWindow the mode is only stored; OpenWindow applies it once there is a window.
    if (window_) ApplyMode();
  }

  void Present(const uint16_t* pixels, int width, int height, int pitch) override {
    if (!renderer_) return;
    // The texture is kept from frame to frame and replaced only when the picture size changes. If
    // creating it fails, texture_ stays null and the next call tries again.
    if (!texture_ || width != texWidth_ || height != texHeight_) {
      if (texture_) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                   width, height);
      texWidth_ = width;
      texHeight_ = height;
      if (!texture_) return;
    }
    // The pitch arrives in 16-bit pixels and SDL wants bytes: 320 pixels are 640 bytes.
    SDL_UpdateTexture(texture_, nullptr, pixels, pitch * 2);
    Render();
  }

  bool IsActive() override {
    // Without a window there is no focus to lose, so the runtime counts as active.
    if (!window_) return true;
    // Asks SDL for the present state instead of reading focused_, which changes only as events are
    // polled.
    Uint32 flags = SDL_GetWindowFlags(window_);
    return (flags & SDL_WINDOW_INPUT_FOCUS) != 0 && (flags & SDL_WINDOW_MINIMIZED) == 0;
  }

  bool ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxKind kind,
                      MessageBoxIcon icon) override {
    // The button ids carry the answer: 1 for OK and Yes, 0 for No. Return picks 1, and Escape
    // picks No where there is a choice.
    SDL_MessageBoxButtonData okButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1,
         "OK"}};
    SDL_MessageBoxButtonData yesNo[] = {{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
                                        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"}};
    SDL_MessageBoxData data{};
    data.flags = icon == MessageBoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                 : icon == MessageBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                                                   : SDL_MESSAGEBOX_INFORMATION;
    data.window = window_;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = kind == MessageBoxKind::Ok ? 1 : 2;
    data.buttons = kind == MessageBoxKind::Ok ? okButtons : yesNo;
    // Stays -1 when the box is closed without a button, which then counts as a no.
    int pressed = -1;
    // The pointer is hidden while the window has the focus, and the user needs it to click a
    // button.
    SDL_ShowCursor(SDL_ENABLE);
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
      // No way to show a box (no display server): the caller has written the text to stderr.
      return kind == MessageBoxKind::Ok;
    }
    UpdateCursor();
    return pressed == 1;
  }

 private:
  // Turns one SDL event into a runtime event. True means that out is to be delivered; false means
  // that the event was of no interest or was dealt with here, and whatever out holds is ignored.
  bool Translate(const SDL_Event& e, Event& out) {
    out = Event{};
    switch (e.type) {
      case SDL_QUIT:
        out.type = Event::Type::Quit;
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.type = e.type == SDL_KEYDOWN ? Event::Type::KeyDown : Event::Type::KeyUp;
        out.key = KeyFromSdl(e.key.keysym.sym);
        out.repeat = e.key.repeat != 0;
        // Keys without a name in the runtime are dropped here.
        return out.key != Key::Unknown;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? Event::Type::MouseDown : Event::Type::MouseUp;
        // SDL's own numbers are kept: 1 is left, 2 middle and 3 right.
        out.button = e.button.button;
        return true;
      case SDL_MOUSEMOTION:
        UpdateCursor();
        return false;
      case SDL_CONTROLLERDEVICEADDED:
        // Only one device is used at a time; others plugged in meanwhile are ignored. In this
        // event the number is a device index, while later events carry an instance id.
        if (!controller_ && !joystick_) {
          OpenController(e.cdevice.which);
          out.type = Event::Type::JoyAdded;
          return controller_ != nullptr;
        }
        return false;
      case SDL_JOYDEVICEADDED:
        // SDL announces a game controller as a joystick too. Those are left to the controller
        // case, so that one device is not opened twice.
        if (!controller_ && !joystick_ && !SDL_IsGameController(e.jdevice.which)) {
          joystick_ = SDL_JoystickOpen(e.jdevice.which);
          out.type = Event::Type::JoyAdded;
          return joystick_ != nullptr;
        }
        return false;
      case SDL_CONTROLLERDEVICEREMOVED:
      case SDL_JOYDEVICEREMOVED:
        // Both events keep the id in the same place, so cdevice serves for either. A controller
        // reports its removal twice; after the first, InstanceId gives -1 and the second is
        // ignored.
        if (InstanceId() == e.cdevice.which) {
          CloseController();
          out.type = Event::Type::JoyRemoved;
          return true;
        }
        return false;
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.which != InstanceId()) return false;
        // Only the left stick steers; the right stick and the triggers are dropped.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
          stick_[0] = e.caxis.value;
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
          stick_[1] = e.caxis.value;
        else
          return false;
        return AxisEvent(e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1, out);
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        if (e.cbutton.which != InstanceId()) return false;
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        switch (e.cbutton.button) {
          // The pad is remembered as held directions and reported as an axis, so the runtime sees
          // pad and stick as one control.
          case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            pad_[0] = down;
            return AxisEvent(0, out);
          case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            pad_[1] = down;
            return AxisEvent(0, out);
          case SDL_CONTROLLER_BUTTON_DPAD_UP:
            pad_[2] = down;
            return AxisEvent(1, out);
          case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            pad_[3] = down;
            return AxisEvent(1, out);
          default:
            break;
        }
        int n = ButtonNumber(e.cbutton.button);
        if (n == 0) return false;
        out.type = down ? Event::Type::JoyButtonDown : Event::Type::JoyButtonUp;
        out.button = n;
        return true;
      }
      case SDL_JOYAXISMOTION:
        // An open controller also sends raw joystick events. Requiring joystick_ ignores them, or
        // each movement would count twice. Only the first two axes have a place in stick_.
        if (!joystick_ || e.jaxis.which != InstanceId() || e.jaxis.axis > 1) return false;
        stick_[e.jaxis.axis] = e.jaxis.value;
        return AxisEvent(e.jaxis.axis, out);
      case SDL_JOYHATMOTION:
        if (!joystick_ || e.jhat.which != InstanceId() || e.jhat.hat != 0) return false;
        // The hat value is a set of bits, so a diagonal sets two entries at once.
        pad_[0] = e.jhat.value & SDL_HAT_LEFT;
        pad_[1] = e.jhat.value & SDL_HAT_RIGHT;
        pad_[2] = e.jhat.value & SDL_HAT_UP;
        pad_[3] = e.jhat.value & SDL_HAT_DOWN;
        // Both axes may change: the horizontal one now, the vertical one next.
        AxisEvent(1, out);
        pending_.push_back(out);
        return AxisEvent(0, out);
      case SDL_JOYBUTTONDOWN:
      case SDL_JOYBUTTONUP:
        // SDL counts these buttons from 0 and the runtime from 1, so 0 to 31 become 1 to 32, the
        // range that Apply can store.
        if (!joystick_ || e.jbutton.which != InstanceId() || e.jbutton.button >= 32) return false;
        out.type =
            e.type == SDL_JOYBUTTONDOWN ? Event::Type::JoyButtonDown : Event::Type::JoyButtonUp;
        out.button = e.jbutton.button + 1;
        return true;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            UpdateCursor();
            out.type = Event::Type::FocusGained;
            return true;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            UpdateCursor();
            out.type = Event::Type::FocusLost;
            return true;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The window's content may be lost or no longer fit, so the last texture is drawn
            // again without waiting for the next Present.
            Render();
            return false;
          default:
            return false;
        }
      default:
        return false;
    }
  }

  // Combines pad and stick into one axis value. A held pad direction wins over the stick, and left
  // or up wins if both opposites are held. On release the stick's last value counts again: with
  // stick_[0] at 5000, letting go of left reports 5000.
  bool AxisEvent(int axis, Event& out) {
    out.type = Event::Type::JoyAxis;
    out.axis = axis;
    // Axis 0 uses pad_ entries 0 and 1, axis 1 uses entries 2 and 3; the lower entry is the
    // negative direction.
    int low = axis == 0 ? 0 : 2;
    if (pad_[low])
      out.value = JoystickState::kMin;
    else if (pad_[low + 1])
      out.value = JoystickState::kMax;
    else
      out.value = stick_[axis];
    return true;
  }

  SDL_JoystickID InstanceId() {
    if (controller_) return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
    if (joystick_) return SDL_JoystickInstanceID(joystick_);
    // SDL gives no device the id -1, so with nothing open no device event matches.
    return -1;
  }

  void OpenController(int index) { controller_ = SDL_GameControllerOpen(index); }
  void CloseController() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (joystick_) SDL_JoystickClose(joystick_);
    controller_ = nullptr;
    joystick_ = nullptr;
    // Cleared so that a direction held at the moment of unplugging does not carry over to the next
    // device.
    stick_ = {0, 0};
    pad_ = {};
  }

  // Hides the pointer over the focused window and gives it back when the focus goes elsewhere.
  void UpdateCursor() { SDL_ShowCursor(focused_ ? SDL_DISABLE : SDL_ENABLE); }

  void ApplyMode() {
    if (mode_ == ScreenMode::FullScreen) {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
      // Full screen is left first, so that the size and position apply to an ordinary window. Zoom
      // doubles 320 by 240 to 640 by 480.
      SDL_SetWindowFullscreen(window_, 0);
      int scale = zoom_ ? 2 : 1;
      SDL_SetWindowSize(window_, 320 * scale, 240 * scale);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    Render();
  }

  // Window: the largest whole factor that fits, centred. Full screen: letterboxed at 4:3,
  // filling the screen with zoom, at the largest whole factor without.
  SDL_Rect OutputRect() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Until the first Present there is no texture size, so the standard picture size is assumed.
    int bw = texWidth_ > 0 ? texWidth_ : 320, bh = texHeight_ > 0 ? texHeight_ : 240;
    SDL_Rect r{0, 0, bw, bh};
    if (mode_ == ScreenMode::FullScreen && zoom_) {
      // Compares the two shapes by cross-multiplying, with no rounding. For 1920 by 1080 and a 320
      // by 240 picture, 460800 exceeds 345600: the screen is wider, so the height is filled and
      // the width becomes 1440, with bars of 240 at each side.
      if (static_cast<int64_t>(w) * bh > static_cast<int64_t>(h) * bw) {
        r.h = h;
        r.w = static_cast<int>(static_cast<int64_t>(h) * bw / bh);
      } else {
        r.w = w;
        r.h = static_cast<int>(static_cast<int64_t>(w) * bh / bw);
      }
    } else {
      // The smaller of the two factors fits both ways: 1920 by 1080 allows 6 and 4, so the picture
      // is 1280 by 960. An output smaller than the picture would give 0, so the factor is held at
      // 1 and the edges are cut off evenly.
      int scale = std::max(1, std::min(w / bw, h / bh));
      r.w = bw * scale;
      r.h = bh * scale;
    }
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
  }

  void Render() {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The whole output is cleared each time, as the picture may not cover the bars and the
    // buffer's content is not kept after a present.
    SDL_RenderClear(renderer_);
    if (texture_) {
      SDL_Rect dest = OutputRect();
      SDL_RenderCopy(renderer_, texture_, nullptr, &dest);
    }
    SDL_RenderPresent(renderer_);
  }

  // Set before the constructor body runs, so Milliseconds counts from the creation of this object.
  uint64_t start_ = SDL_GetTicks64();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texWidth_ = 0, texHeight_ = 0;
  ScreenMode mode_ = ScreenMode::FullScreen;
  bool zoom_ = false;
  bool focused_ = true;
  SDL_GameController* controller_ = nullptr;
  SDL_Joystick* joystick_ = nullptr;
  std::array<int, 2> stick_{0, 0};
  std::array<bool, 4> pad_{};  // left, right, up, down
  // Translated events that wait for the next PollEvent, because one SDL event can yield two.
  std::deque<Event> pending_;
};

}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform() {
  return std::make_unique<SdlPlatform>();
}

}  // namespace velkor::platform
