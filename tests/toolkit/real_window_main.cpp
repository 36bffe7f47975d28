// Opens the real window (GLFW + OpenGL 3.3), draws the demonstration tree,
// types into it and moves through it with keys that arrive faster than
// frames, reads the framebuffer back and saves it as a PNG in the build tree.
// Fails when the window cannot open, a key is lost or the picture is blank.
#include <stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <set>
#include <string>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "demo_tree.h"
#include "toolkit/backend.h"
#include "toolkit/toolkit.h"

using namespace tidewell::toolkit;

// Delivers key and character events to the window's own GLFW callbacks all
// at once, as the window system does when they arrive between two frames
// (an input tool, a fast hand), then draws until they are handled. The text
// of the entry must show every one of them.
bool fastKeysReachTheEntry(Application& app, Window& win, const std::shared_ptr<Entry>& entryPtr) {
    Entry& entry = *entryPtr;
    GLFWwindow* w = glfwGetCurrentContext();
    if (!w) return false;
    GLFWkeyfun key = glfwSetKeyCallback(w, nullptr);
    glfwSetKeyCallback(w, key);
    GLFWcharfun chr = glfwSetCharCallback(w, nullptr);
    glfwSetCharCallback(w, chr);
    win.Focus(entryPtr);
    for (int i = 0; i < 6 && !entry.Focused(); ++i) app.RenderFrame();
    if (!entry.Focused()) {
        std::fprintf(stderr, "the entry did not take the focus\n");
        return false;
    }
    auto tap = [&](int k, int mods = 0) {
        key(w, k, 0, GLFW_PRESS, mods);
        key(w, k, 0, GLFW_RELEASE, mods);
    };
    // "33": select all and copy it, erase it with two Backspaces after End,
    // type 7 and paste: "733".
    key(w, GLFW_KEY_LEFT_CONTROL, 0, GLFW_PRESS, 0);
    tap(GLFW_KEY_A, GLFW_MOD_CONTROL);
    tap(GLFW_KEY_C, GLFW_MOD_CONTROL);
    key(w, GLFW_KEY_LEFT_CONTROL, 0, GLFW_RELEASE, 0);
    tap(GLFW_KEY_END);
    tap(GLFW_KEY_BACKSPACE);
    tap(GLFW_KEY_BACKSPACE);
    key(w, GLFW_KEY_7, 0, GLFW_PRESS, 0);
    chr(w, '7');
    key(w, GLFW_KEY_7, 0, GLFW_RELEASE, 0);
    key(w, GLFW_KEY_LEFT_CONTROL, 0, GLFW_PRESS, 0);
    tap(GLFW_KEY_V, GLFW_MOD_CONTROL);
    key(w, GLFW_KEY_LEFT_CONTROL, 0, GLFW_RELEASE, 0);
    for (int i = 0; i < 30; ++i) app.RenderFrame();
    if (entry.Text() != "733") {
        std::fprintf(stderr, "keys were lost: the entry shows \"%s\" instead of \"733\"\n", entry.Text().c_str());
        return false;
    }
    std::printf("fast keys: the entry shows \"%s\"\n", entry.Text().c_str());
    return true;
}

// From the mass entry, two Tabs reach the solution / dry choice and the
// right arrow chooses dry salt, all delivered between two frames.
bool keysMoveTheFocusAndChoose(Application& app, Window& win, const demo::Tree& tree) {
    GLFWwindow* w = glfwGetCurrentContext();
    GLFWkeyfun key = glfwSetKeyCallback(w, nullptr);
    glfwSetKeyCallback(w, key);
    for (int k : {GLFW_KEY_TAB, GLFW_KEY_TAB, GLFW_KEY_RIGHT}) {
        key(w, k, 0, GLFW_PRESS, 0);
        key(w, k, 0, GLFW_RELEASE, 0);
    }
    for (int i = 0; i < 30; ++i) app.RenderFrame();
    if (win.Focused() != tree.mode || tree.mode->Selected() != "Dry salt straight into the aquarium") {
        std::fprintf(stderr, "Tab, Tab, Right did not choose dry salt (chosen: %s)\n", tree.mode->Selected().c_str());
        return false;
    }
    std::printf("keyboard: the focus is on the choice, \"%s\" chosen\n", tree.mode->Selected().c_str());
    return true;
}

// A form dialog opens a second dialog over itself from its button. Keys in
// three bursts, each delivered between two frames: type a name, Tab to the
// button and press it with Space; Escape answers the dialog on top; back in
// the form, Shift+Tab, End and more text, and Enter saves the whole name.
bool stackedDialogsTakeAndGiveBackTheKeys(Application& app, Window& win) {
    GLFWwindow* w = glfwGetCurrentContext();
    GLFWkeyfun key = glfwSetKeyCallback(w, nullptr);
    glfwSetKeyCallback(w, key);
    GLFWcharfun chr = glfwSetCharCallback(w, nullptr);
    glfwSetCharCallback(w, chr);
    auto tap = [&](int k) {
        key(w, k, 0, GLFW_PRESS, 0);
        key(w, k, 0, GLFW_RELEASE, 0);
    };
    auto type = [&](const char* text) {
        for (const char* c = text; *c; ++c) chr(w, static_cast<unsigned char>(*c));
    };
    auto frames = [&] {
        for (int i = 0; i < 30; ++i) app.RenderFrame();
    };
    auto self = win.shared_from_this();
    auto name = NewEntry();
    std::shared_ptr<Dialog> ask;
    std::string saved;
    auto more = NewButton("More", [&] {
        ask = NewConfirm("On top", "Shown over the form.", "Yes", "No", {}, self);
        ask->Show();
    });
    auto form = NewFormDialog("Save mix", "Save mix", "Cancel", {{"Name", name}, {"", more}},
                              [&](bool ok) { saved = ok ? name->Text() : "-"; }, self);
    form->Show();
    frames();
    type("PPS");
    tap(GLFW_KEY_TAB);
    tap(GLFW_KEY_SPACE);
    frames();
    if (win.Dialogs().size() != 2 || win.CurrentDialog() != ask || name->Text() != "PPS") {
        std::fprintf(stderr, "the second dialog is not on top of the form (name \"%s\")\n", name->Text().c_str());
        return false;
    }
    tap(GLFW_KEY_ESCAPE);
    frames();
    if (win.CurrentDialog() != form || win.Focused() != more || name->Text() != "PPS") {
        std::fprintf(stderr, "the form did not get the keys back\n");
        return false;
    }
    key(w, GLFW_KEY_LEFT_SHIFT, 0, GLFW_PRESS, 0);
    tap(GLFW_KEY_TAB);
    key(w, GLFW_KEY_LEFT_SHIFT, 0, GLFW_RELEASE, 0);
    tap(GLFW_KEY_END);
    type(" Pro");
    tap(GLFW_KEY_ENTER);
    frames();
    if (saved != "PPS Pro" || win.CurrentDialog()) {
        std::fprintf(stderr, "the form saved \"%s\" instead of \"PPS Pro\"\n", saved.c_str());
        return false;
    }
    std::printf("stacked dialogs: the form saved \"%s\"\n", saved.c_str());
    return true;
}

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : std::string(TIDEWELL_BINARY_DIR) + "/toolkit-window.png";
    SetMetadata(Metadata{"example.tidewell.toolkit", "Tidewell", "1.0.0", 1, {}, false});
    auto app = Application::NewWithBackend("example.tidewell.toolkit", NewGLFWBackend());
    auto win = app->NewWindow("Tidewell toolkit");
    win->Resize({1220, 760});
    auto tree = demo::Build();
    win->SetContent(tree->root);
    win->Show();
    for (int i = 0; i < 6; ++i) app->RenderFrame();
    // Something typed, to show the entry with text and the caret.
    tree->mass->SetText("33");
    // Optional: the page to show and a dialog over it (for looking at them).
    if (argc <= 2 && !fastKeysReachTheEntry(*app, *win, tree->mass)) return 1;
    if (argc <= 2 && !keysMoveTheFocusAndChoose(*app, *win, *tree)) return 1;
    if (argc <= 2 && !stackedDialogsTakeAndGiveBackTheKeys(*app, *win)) return 1;
    if (argc > 2) tree->tabs->SelectIndex(std::atoi(argv[2]));
    if (argc > 3) {
        auto form = NewEntry();
        form->SetText("My mix");
        ShowFormDialog("Save mix", "Save mix", "Cancel", {{"Name", form}}, {}, win);
        ShowInformation("On top", "Shown over the form; the form comes back when it closes.", "OK", win);
    }

    for (int i = 0; i < 4; ++i) app->RenderFrame();
    auto frame = app->GetBackend().ReadFramebuffer();
    if (!frame) {
        std::fprintf(stderr, "no framebuffer could be read\n");
        return 1;
    }
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < frame->Pixels.size(); i += 4 * 7) {
        const auto* p = &frame->Pixels[i];
        colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    }
    if (!stbi_write_png(out.c_str(), frame->Width, frame->Height, 4, frame->Pixels.data(), frame->Width * 4)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%dx%d, %zu colours sampled, saved to %s\n", frame->Width, frame->Height, colours.size(), out.c_str());
    // Text, gradients and the image give hundreds of colours; a blank or
    // single-colour frame gives one or two.
    if (colours.size() < 50) {
        std::fprintf(stderr, "the window looks blank\n");
        return 1;
    }
    return 0;
}
