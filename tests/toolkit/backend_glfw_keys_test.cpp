// The real back-end's key translation: GLFW's numbers for the keys the
// toolkit handles, the keypad's keys and the modifiers become the toolkit's
// own keys; keys the toolkit has no use for become none.
#include "toolkit/backend_glfw_keys.h"

#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <set>

namespace tidewell::toolkit::detail {
namespace {

struct Case {
    int glfw;
    PhysicalKey key;
};

TEST(GlfwKeys, EachKeyBecomesTheToolkitsKey) {
    const Case cases[] = {
        {GLFW_KEY_ENTER, PhysicalKey::Of(Key::Enter)},
        // The keypad's Enter is Enter: a dialog answers to either.
        {GLFW_KEY_KP_ENTER, PhysicalKey::Of(Key::Enter)},
        {GLFW_KEY_F1, PhysicalKey::Of(Key::F1)},
        {GLFW_KEY_F12, PhysicalKey::Of(Key::F12)},
        {GLFW_KEY_ESCAPE, PhysicalKey::Of(Key::Escape)},
        {GLFW_KEY_PAGE_DOWN, PhysicalKey::Of(Key::PageDown)},
        {GLFW_KEY_SPACE, PhysicalKey::Of(Key::Space)},
        // Keys that type: named by their character on a US layout.
        {GLFW_KEY_A, PhysicalKey::Of('A')},
        {GLFW_KEY_Z, PhysicalKey::Of('Z')},
        {GLFW_KEY_0, PhysicalKey::Of('0')},
        {GLFW_KEY_APOSTROPHE, PhysicalKey::Of('\'')},
        {GLFW_KEY_GRAVE_ACCENT, PhysicalKey::Of('`')},
        // The keypad types its digits and signs.
        {GLFW_KEY_KP_7, PhysicalKey::Of('7')},
        {GLFW_KEY_KP_DECIMAL, PhysicalKey::Of('.')},
        {GLFW_KEY_KP_SUBTRACT, PhysicalKey::Of('-')},
        {GLFW_KEY_LEFT_SHIFT, PhysicalKey::Of(Modifier::LeftShift)},
        {GLFW_KEY_RIGHT_CONTROL, PhysicalKey::Of(Modifier::RightControl)},
        {GLFW_KEY_RIGHT_SUPER, PhysicalKey::Of(Modifier::RightSuper)},
        // Keys the toolkit has no use for.
        {GLFW_KEY_UNKNOWN, PhysicalKey{}},
        {GLFW_KEY_F13, PhysicalKey{}},
        {GLFW_KEY_CAPS_LOCK, PhysicalKey{}},
        {GLFW_KEY_WORLD_1, PhysicalKey{}},
        {GLFW_KEY_MENU, PhysicalKey{}},
    };
    for (const Case& c : cases) EXPECT_EQ(TranslateGlfwKey(c.glfw), c.key) << "GLFW key " << c.glfw;
}

// Every key a handler can be given and every modifier is reached from some
// GLFW key, and the table names each GLFW key once.
TEST(GlfwKeys, EveryKeyAndModifierIsReached) {
    std::set<int> codes;
    for (const GlfwKey& k : GlfwKeyTable()) {
        EXPECT_TRUE(codes.insert(k.code).second) << "GLFW key " << k.code << " twice in the table";
        EXPECT_EQ(TranslateGlfwKey(k.code), k.key) << "GLFW key " << k.code;
    }
    auto reached = [](PhysicalKey want) {
        for (const GlfwKey& k : GlfwKeyTable())
            if (k.key == want) return true;
        return false;
    };
    for (int k = static_cast<int>(Key::F1); k <= static_cast<int>(Key::Space); ++k)
        EXPECT_TRUE(reached(PhysicalKey::Of(static_cast<Key>(k)))) << KeyName(static_cast<Key>(k));
    for (int m = static_cast<int>(Modifier::LeftShift); m <= static_cast<int>(Modifier::RightSuper); ++m)
        EXPECT_TRUE(reached(PhysicalKey::Of(static_cast<Modifier>(m)))) << "modifier " << m;
}

}  // namespace
}  // namespace tidewell::toolkit::detail
