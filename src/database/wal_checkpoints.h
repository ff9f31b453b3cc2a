// The write-ahead logs of this process's SQLite databases kept bounded off the request path. While
// a BackgroundCheckpoints object lives (the page host's serve keeps one), a thread of its own
// checkpoints a log into its database when a commit has taken it past kCheckpointAt, and looks at
// every open database file a few times a second for logs others have grown: it takes the writers'
// turn (so this process's writers wait on their lock rather than in SQLite's busy handler) and
// checkpoints the whole log, so that the next commit writes it again from its beginning. Connections
// opened meanwhile leave checkpoints to it instead of running them inside COMMIT, unless a log passes
// kWalHardLimit before it got there: then the commit that finds it so checkpoints it at once, which
// holds writers back until the log is small again. Without one, SQLite's own automatic checkpoints
// run inside COMMIT as usual; either way a log that has been checkpointed is cut back to
// kWalSizeLimit.
#pragma once

#include <cstdint>
#include <memory>

namespace db {

// Each checkpoint ends with syncs that writers wait for: a longer log between them means fewer.
inline constexpr int64_t kCheckpointAt = 16 << 20;
inline constexpr int64_t kWalHardLimit = 48 << 20;
inline constexpr int64_t kWalSizeLimit = 24 << 20;

class BackgroundCheckpoints {
public:
    BackgroundCheckpoints();
    ~BackgroundCheckpoints();  // stops the thread
    BackgroundCheckpoints(const BackgroundCheckpoints&) = delete;
    BackgroundCheckpoints& operator=(const BackgroundCheckpoints&) = delete;

    // Whether one is running in this process: connections then leave checkpoints to it.
    static bool running();
    // A commit has taken a log past kCheckpointAt: the thread looks now.
    static void nudge();

    struct Worker;

private:
    std::unique_ptr<Worker> worker_;
};

}  // namespace db
