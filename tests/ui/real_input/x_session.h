// A person at an X display, for tests and benchmarks of a real window: the
// pointer and the keyboard through XTest (the events reach the program as
// a mouse and a keyboard give them), the screen read back from the X server
// (what is really shown, not the program's own framebuffer), and the program
// under test started with pipes to its standard input and output.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tidewell::realinput {

using Clock = std::chrono::steady_clock;

// An area of the screen in pixels.
struct Area {
    int x = 0, y = 0, w = 0, h = 0;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
    bool empty() const { return w <= 0 || h <= 0; }
    // From the agent's [x, y, width, height].
    static Area FromJSON(const nlohmann::json& r);
    // The part of this area inside another.
    Area Within(const Area& outer) const;
};

// Pixels of an area of the screen, 0xRRGGBB each.
struct Picture {
    Area area;
    std::vector<std::uint32_t> px;
    std::uint32_t At(int x, int y) const { return px[static_cast<std::size_t>(y - area.y) * area.w + (x - area.x)]; }
    // Pixels that differ from another picture of the same area.
    long Differing(const Picture& other) const;
    // The mean brightness (0..255) of a part of it.
    double Brightness(const Area& part) const;
    bool SavePNG(const std::string& path) const;
};

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Connects to $DISPLAY; false with the reason when there is no display
    // or it lacks XTest.
    bool Open(std::string* error);
    Area ScreenArea() const;

    // The pointer moves to a point (one motion, as a hand ends there).
    void MoveTo(int x, int y);
    void Button(int button, bool down);
    // A key by its X key symbol (XK_...), pressed or released.
    void Key(unsigned long keysym, bool down);
    // Presses and releases the keys that type the text (ASCII), each press
    // and release `gap` apart.
    void Type(const std::string& text, std::chrono::milliseconds gap);

    // A click as a person makes it: the pointer arrives, rests, the button
    // goes down and, 80 ms later, up; the pointer stays where it is. Gives
    // the instant of the release.
    Clock::time_point Click(int x, int y, std::chrono::milliseconds rest = std::chrono::milliseconds(150));
    // Press and release in the same instant (a touchpad tap, automation).
    Clock::time_point Tap(int x, int y, std::chrono::milliseconds rest = std::chrono::milliseconds(150));

    Picture Grab(const Area& area) const;
    // Waits until the area differs from `before` (polling); the time it
    // took, or none within the deadline.
    std::optional<std::chrono::microseconds> WaitForChange(const Picture& before, Clock::time_point since,
                                                           std::chrono::milliseconds deadline) const;
    // Waits until the area has not changed for `quiet`; gives it then, and
    // in *lastChange the time from `since` to its last change (0 when it
    // never changed).
    Picture WaitForQuiet(const Area& area, Clock::time_point since, std::chrono::milliseconds quiet,
                         std::chrono::milliseconds deadline, std::chrono::microseconds* lastChange = nullptr) const;

    // Reports every change the X server makes to what the window shows
    // (XDamage), for timing the answer to input precisely and without
    // reading pixels while it comes; false when the server cannot.
    bool WatchDamage(unsigned long window);
    // Forgets the changes reported so far (call before giving input).
    void ForgetDamage();
    // After input given at `since`: the times to the first change of the
    // watched window and to its last change before it stayed unchanged for
    // `quiet`; none when nothing changed within the deadline.
    struct Answer {
        std::chrono::microseconds first{}, settled{};
    };
    std::optional<Answer> WaitForDamage(Clock::time_point since, std::chrono::milliseconds quiet,
                                        std::chrono::milliseconds deadline);

    // A top-level window whose name starts with the prefix (0: none), and
    // giving it the keyboard as a window manager does when it is clicked.
    unsigned long FindWindow(const std::string& namePrefix) const;
    void Focus(unsigned long window);

private:
    void sync() const;
    struct Impl;
    Impl* impl_;
};

// The program under test as a child process, asked over its standard input
// and answering one line of JSON per question.
class Agent {
public:
    ~Agent();
    // Starts argv[0] with the arguments; false with the reason when it
    // cannot be started.
    bool Start(const std::vector<std::string>& argv, std::string* error);
    // Sends a command and reads the answer (an empty command only reads the
    // next line the program writes); none when the program did not answer
    // within the deadline or ended.
    std::optional<nlohmann::json> Ask(const std::string& command,
                                      std::chrono::milliseconds deadline = std::chrono::seconds(20));
    // Asks it to end and waits for it (killed after the deadline); its exit
    // status, or -1 when it had to be killed.
    int Stop(std::chrono::milliseconds deadline = std::chrono::seconds(20));
    // False once it has ended (its status is then what Stop gives).
    bool Running();

private:
    int pid_ = -1;
    int exited_ = -1;
    int in_ = -1, out_ = -1;
    std::string buffered_;
};

// Starts the program's window (the input agent) and waits until it has
// shown its first frame; gives the agent's first description of it, or none
// with the reason. The window is then given the keyboard once, as a window
// manager gives it to a window clicked (without one, nothing else would).
std::optional<nlohmann::json> StartWindow(Agent& agent, XSession& x, const std::vector<std::string>& argv,
                                          std::string* error);

// Milliseconds of a duration, for reports.
inline double Ms(std::chrono::microseconds d) { return static_cast<double>(d.count()) / 1000.0; }

}  // namespace tidewell::realinput
