// The cells of a virtual collection (list rows, table cells): made from the
// collection's template, filled only while they show, and reused when they
// leave the view. Internal to the toolkit.
#pragma once

#include <functional>
#include <vector>

#include "toolkit/widget.h"

namespace tidewell::toolkit::detail {

// A cell to measure a collection's rows by: one not in use, else one shown,
// else a new one made from the template (kept for later use).
template <typename Map>
WidgetPtr SampleCell(std::vector<WidgetPtr>& pool, const Map& shown, const std::function<WidgetPtr()>& create) {
    if (!pool.empty()) return pool.back();
    if (!shown.empty()) return shown.begin()->second;
    if (!create) return nullptr;
    pool.push_back(create());
    return pool.back();
}

// Cells whose key leaves the view go back to the pool.
template <typename Map, typename Outside>
void ReleaseCells(Map& shown, std::vector<WidgetPtr>& pool, Outside outside) {
    for (auto it = shown.begin(); it != shown.end();) {
        if (outside(it->first)) {
            pool.push_back(it->second);
            it = shown.erase(it);
        } else {
            ++it;
        }
    }
}

// The cell that shows `key`: the one already showing it, else one from the
// pool or a new one (then `fresh` is set: it needs filling); null without a
// template.
template <typename Map>
WidgetPtr CellFor(Map& shown, std::vector<WidgetPtr>& pool, typename Map::key_type key,
                  const std::function<WidgetPtr()>& create, bool& fresh) {
    fresh = false;
    if (auto it = shown.find(key); it != shown.end()) return it->second;
    WidgetPtr cell;
    if (!pool.empty()) {
        cell = pool.back();
        pool.pop_back();
    } else if (create) {
        cell = create();
    }
    if (!cell) return nullptr;
    shown[key] = cell;
    fresh = true;
    return cell;
}

}  // namespace tidewell::toolkit::detail
