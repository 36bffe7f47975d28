// What the toolkit tells assistive technology about its window: the tree
// of accessible objects made from the widgets as last drawn, the events
// found by comparing two trees, and the bridge that serves them.
//
// Ids: a widget's node has its AccessId; what a widget shows inside itself
// (a select's options, a radio group's buttons, tabs, table cells, a
// chart's points, a list's rows) has AccessId + 1 + its index.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/access.h"

namespace tidewell::toolkit {

class Window;

// The window's tree as now drawn: the Window, its content with plain
// layouts flattened, then the dialogs over it. Event thread.
platform::AccessNode AccessTree(Window& window);

// The events that tell a tool how `after` differs from `before` (nothing
// when `before` is empty, Id 0): the focus, names, values, states,
// selections, opened dialogs, children, and announcements of live objects
// whose text changed while the same page shows.
std::vector<platform::AccessEvent> AccessChanges(const platform::AccessNode& before,
                                                 const platform::AccessNode& after);

// The text a live object announces: its name, value and what it holds.
std::string AccessText(const platform::AccessNode& node);

// The tree as indented text, one object a line: role, "name", = value,
// [states] and the description after a dash.
std::string AccessDump(const platform::AccessNode& node);

// The first object of the role with that name (any name when empty), depth
// first; null when none.
const platform::AccessNode* FindAccess(const platform::AccessNode& root, platform::AccessRole role,
                                       std::string_view name = {});
// Every object of the role, depth first.
std::vector<const platform::AccessNode*> FindAllAccess(const platform::AccessNode& root, platform::AccessRole role);
// The object with that id, or null.
const platform::AccessNode* FindAccessId(const platform::AccessNode& root, std::uint64_t id);

// Starts the bridge of a window: the system's (platform::AccessBridge::Start)
// or one of a test's.
using AccessBridgeFactory =
    std::function<std::unique_ptr<platform::AccessBridge>(void* nativeWindow, platform::AccessActions& actions)>;

}  // namespace tidewell::toolkit
