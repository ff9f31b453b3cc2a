// One save of the report classes: its writes run in one transaction of the thread's shared
// connection string (nested saves join it; the outermost commits). The keys a save gives objects in
// memory (a new page instance's reference, a new parameter's reference) are recorded with
// assign_key; when the outermost save fails they are taken back, so the objects describe the
// database as the rollback left it. What they record as saved waits for the commit (after_commit).
#pragma once

#include <cstdint>
#include <functional>

#include "shared/unit_of_work.h"

namespace reports {

// Sets key to value, to be restored if the outermost save on this thread fails; the object holding
// key must outlive that save.
void assign_key(int16_t& key, int16_t value);

// Runs action once the outermost save on this thread has committed (at once outside a save); a
// failed save drops it. Objects record there what they now hold as saved.
void after_commit(std::function<void()> action);

class SaveScope {
public:
    SaveScope();
    ~SaveScope();  // the outermost scope restores the recorded keys unless it succeeded
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;
    void succeeded() { succeeded_ = true; }
    // Restores the keys recorded so far by the outermost save and drops its after-commit actions.
    static void take_back_keys();

private:
    bool succeeded_ = false;
};

template <class Body>
void one_save(Body&& body) {
    SaveScope scope;
    bool first_run = true;
    shared::in_one_transaction(u"", [&] {
        // A run again (after a conflict with a concurrent transaction) starts from the keys as they were.
        if (!first_run) SaveScope::take_back_keys();
        first_run = false;
        body();
    });
    scope.succeeded();
}

}  // namespace reports
