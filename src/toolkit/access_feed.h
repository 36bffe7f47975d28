// The application's side of an assistive technology bridge: it carries out
// what the tool asks (on the event thread, as the user would), and after
// frames that changed the picture gives the bridge the window's tree and
// the events since the tree before. Built only while the bridge is wanted.
// Internal to the toolkit.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "toolkit/access.h"

namespace tidewell::toolkit {
class Application;
class Window;
}  // namespace tidewell::toolkit

namespace tidewell::toolkit::detail {

class AccessFeed final : public platform::AccessActions {
public:
    explicit AccessFeed(Application& app) : app_(app) {}

    // Starts the bridge with the factory; false when it gives none.
    bool Start(const AccessBridgeFactory& factory, void* nativeWindow);
    platform::AccessBridge* Bridge() const { return bridge_.get(); }

    // After a frame: when the bridge is wanted and the frame changed the
    // picture (or an action asked for a tree), the tree and the events.
    void AfterFrame(Window& window, bool changed);

    // platform::AccessActions, from any thread.
    bool Act(std::uint64_t id, platform::AccessAction action, int index) override;
    bool SetText(std::uint64_t id, const std::string& text) override;
    // A tool started listening (any thread): a whole tree at the next frame,
    // drawn at once rather than at the next thing the user does.
    void ListeningStarted() override;

private:
    // The actions each object of the last tree takes (any thread asks).
    void remember(const platform::AccessNode& node);
    bool takes(std::uint64_t id, std::uint32_t action) const;

    Application& app_;
    std::unique_ptr<platform::AccessBridge> bridge_;
    platform::AccessNode last_;
    bool wantTree_ = true;
    mutable std::mutex mu_;  // guards actions_
    std::unordered_map<std::uint64_t, std::uint32_t> actions_;
};

// Carries out an action on the object with that id in the window's top
// layer as the user would; false when it is gone or takes no such action.
// Event thread.
bool PerformAccessAction(Window& window, std::uint64_t id, platform::AccessAction action, int index);
bool PerformAccessSetText(Window& window, std::uint64_t id, const std::string& text);

}  // namespace tidewell::toolkit::detail
