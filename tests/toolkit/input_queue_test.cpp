// The input queue hands ImGui what the window system delivered, frame by
// frame, so that each change lands where and when it happened: a press in
// the frame after the pointer reached its place, a release in the frame
// after its press, typing and clicks in frames of their own.
#include <gtest/gtest.h>

#include <cfloat>
#include <set>
#include <string>
#include <vector>

#include "toolkit/imgui_setup.h"
#include "toolkit/input_queue.h"

namespace tidewell::toolkit::detail {
namespace {

struct Event {
    enum Kind { Move, Leave, Down, Up, Char, Wheel } kind;
    float x = 0, y = 0;
    char ch = 0;
};
Event move(float x, float y) { return {Event::Move, x, y}; }
Event leave() { return {Event::Leave}; }
Event down() { return {Event::Down}; }
Event up() { return {Event::Up}; }
Event typed(char c) { return {Event::Char, 0, 0, c}; }
Event wheel(float lines) { return {Event::Wheel, 0, lines}; }

// What ImGui is given in one frame, written short: the pointer ("10,20" or
// "out"), the left button ("down"/"up"), the characters ("'ab'") and the
// wheel ("wheel 1").
std::string frameText(const ImGuiIO& io, int charsBefore) {
    std::string s = io.MousePos.x == -FLT_MAX ? "out" : std::to_string(static_cast<int>(io.MousePos.x)) + "," +
                                                           std::to_string(static_cast<int>(io.MousePos.y));
    s += io.MouseDown[0] ? " down" : " up";
    if (io.InputQueueCharacters.Size > charsBefore) {
        s += " '";
        for (int i = charsBefore; i < io.InputQueueCharacters.Size; ++i) s += static_cast<char>(io.InputQueueCharacters[i]);
        s += "'";
    }
    if (io.MouseWheel != 0) s += " wheel " + std::to_string(static_cast<int>(io.MouseWheel));
    return s;
}

struct QueueCase {
    const char* name;
    std::vector<Event> events;
    std::vector<std::string> frames;
};

class InputQueueFrames : public ::testing::TestWithParam<QueueCase> {
protected:
    void SetUp() override { ctx_ = ImGui::CreateContext(); }
    void TearDown() override { ImGui::DestroyContext(ctx_); }
    ImGuiContext* ctx_ = nullptr;
};

TEST_P(InputQueueFrames, EachChangeReachesImGuiInTheFrameItBelongsTo) {
    InputQueue q;
    for (const Event& e : GetParam().events) {
        switch (e.kind) {
            case Event::Move: q.MouseMove(e.x, e.y); break;
            case Event::Leave: q.MouseLeft(); break;
            case Event::Down: q.MouseButton(0, true); break;
            case Event::Up: q.MouseButton(0, false); break;
            case Event::Char: q.Char(static_cast<unsigned>(e.ch)); break;
            case Event::Wheel: q.Wheel(0, e.y); break;
        }
    }
    ImGuiIO& io = ImGui::GetIO();
    std::vector<std::string> frames;
    for (int guard = 0; guard < 20 && !q.Empty(); ++guard) {
        io.InputQueueCharacters.resize(0);
        io.MouseWheel = 0;
        q.ApplyFrame(io);
        frames.push_back(frameText(io, 0));
    }
    EXPECT_EQ(frames, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, InputQueueFrames,
    ::testing::Values(
        // The pointer arrives, then the click: ImGui sees the pointer there
        // for a frame before the press.
        QueueCase{"ClickAtANewPlace", {move(10, 20), down(), up()}, {"10,20 up", "10,20 down", "10,20 up"}},
        // A still pointer: press and release that came together, in two frames.
        QueueCase{"TapWhereThePointerIs", {move(5, 5), down(), up(), move(5, 5), down(), up()},
             {"5,5 up", "5,5 down", "5,5 up", "5,5 down", "5,5 up"}},
        // A drag: the press where it began, the release where it ended.
        QueueCase{"Drag", {move(1, 1), down(), move(30, 1), move(60, 1), up()},
             {"1,1 up", "1,1 down", "60,1 down", "60,1 up"}},
        // Moves between two frames count once, at the last place.
        QueueCase{"MovesCoalesce", {move(1, 1), move(2, 2), move(3, 3)}, {"3,3 up"}},
        // Typing, then a click elsewhere: the typing belongs to the control
        // that had the keys, the click comes after it.
        QueueCase{"TypingThenAClick", {move(7, 7), typed('1'), typed('2'), down(), up()},
             {"7,7 up '12'", "7,7 down", "7,7 up"}},
        // A click, then typing at once: the typing waits for the release.
        QueueCase{"AClickThenTyping", {move(7, 7), down(), up(), typed('3')}, {"7,7 up", "7,7 down", "7,7 up", "7,7 up '3'"}},
        QueueCase{"ThePointerLeaves", {move(4, 4), leave()}, {"out up"}},
        QueueCase{"WheelWhereThePointerIs", {move(9, 9), wheel(2)}, {"9,9 up wheel 2"}}),
    [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

TEST(InputQueue, AMoveToWhereThePointerAlreadyIsAddsNothing) {
    ImGuiContext* ctx = ImGui::CreateContext();
    InputQueue q;
    q.MouseMove(3, 4);
    q.ApplyFrame(ImGui::GetIO());
    q.MouseMove(3, 4);
    EXPECT_TRUE(q.Empty());
    float x = 0, y = 0;
    EXPECT_TRUE(q.PointerAt(&x, &y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    q.MouseLeft();
    EXPECT_FALSE(q.PointerAt(nullptr, nullptr));
    ImGui::DestroyContext(ctx);
}

// Each key has a place of its own in ImGui's key array, whatever back-end
// delivered it: the keys handlers see, the modifiers and the characters.
TEST(InputQueue, EveryKeyHasItsOwnSlotInImGuisKeys) {
    std::vector<PhysicalKey> keys;
    for (int k = static_cast<int>(Key::F1); k <= static_cast<int>(Key::Space); ++k)
        keys.push_back(PhysicalKey::Of(static_cast<Key>(k)));
    for (int m = static_cast<int>(Modifier::LeftShift); m <= static_cast<int>(Modifier::RightSuper); ++m)
        keys.push_back(PhysicalKey::Of(static_cast<Modifier>(m)));
    for (char c = '!'; c <= '~'; ++c)
        if (c < 'a' || c > 'z') keys.push_back(PhysicalKey::Of(c));
    const int size = static_cast<int>(sizeof(ImGuiIO::KeysDown) / sizeof(ImGuiIO::KeysDown[0]));
    std::set<int> slots;
    for (const PhysicalKey& k : keys) {
        const int slot = KeySlot(k);
        EXPECT_GE(slot, 0);
        EXPECT_LT(slot, size);
        EXPECT_TRUE(slots.insert(slot).second) << "slot " << slot << " taken twice";
    }
    EXPECT_EQ(KeySlot(Key::Unknown), -1);
    EXPECT_EQ(KeySlot(PhysicalKey::Of('a')), KeySlot(PhysicalKey::Of('A')));  // a key, not a character
}

}  // namespace
}  // namespace tidewell::toolkit::detail
