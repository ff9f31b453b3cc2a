#include "reports/one_save.h"

#include <utility>
#include <vector>

namespace reports {

namespace {

struct SaveState {
    int depth = 0;
    std::vector<std::pair<int16_t*, int16_t>> assigned;  // key and its value before the save
    std::vector<std::function<void()>> committed;        // run once the outermost save committed
};

SaveState& save_state() {
    thread_local SaveState state;
    return state;
}

}  // namespace

void assign_key(int16_t& key, int16_t value) {
    SaveState& s = save_state();
    if (s.depth > 0) s.assigned.emplace_back(&key, key);
    key = value;
}

void after_commit(std::function<void()> action) {
    SaveState& s = save_state();
    if (s.depth > 0)
        s.committed.push_back(std::move(action));
    else
        action();
}

SaveScope::SaveScope() {
    ++save_state().depth;
}

SaveScope::~SaveScope() {
    SaveState& s = save_state();
    if (--s.depth > 0) return;
    if (!succeeded_) take_back_keys();
    s.assigned.clear();
    std::vector<std::function<void()>> committed = std::move(s.committed);
    s.committed.clear();
    if (succeeded_)
        for (auto& action : committed) action();
}

void SaveScope::take_back_keys() {
    SaveState& s = save_state();
    for (auto it = s.assigned.rbegin(); it != s.assigned.rend(); ++it) *it->first = it->second;
    s.assigned.clear();
    // What the save would have recorded as saved goes too: a run again records its own.
    s.committed.clear();
}

}  // namespace reports
