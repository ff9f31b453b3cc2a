/*
 * Checks the text form of generated GUIDs, the removal of chosen characters, and that values do
 * not repeat within a thread, between threads or across a fork.
 */
#include "shared/identifiers.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <thread>
#include <vector>

#include "automation/error.h"
#include "automation/strings.h"

using namespace shared;

namespace {

bool is_upper_hex(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

}  // namespace

TEST(NewGuidString, RegistryFormOfARandomVersion4Guid) {
    std::u16string g = NewGuidString();
    // 32 hex digits, 4 hyphens and 2 braces.
    ASSERT_EQ(g.size(), 38u);
    EXPECT_EQ(g.front(), u'{');
    EXPECT_EQ(g.back(), u'}');
    for (size_t i = 1; i < 37; ++i) {
        // The opening brace shifts everything by one, so groups of 8, 4, 4, 4 and 12 digits put
        // the hyphens at 9, 14, 19 and 24.
        if (i == 9 || i == 14 || i == 19 || i == 24)
            EXPECT_EQ(g[i], u'-') << i;
        else
            EXPECT_TRUE(is_upper_hex(g[i])) << i;
    }
    EXPECT_EQ(g[15], u'4');                                                // version
    // The variant sets the top two bits of this digit to 10, which leaves 8, 9, A or B.
    EXPECT_NE(std::u16string(u"89AB").find(g[20]), std::u16string::npos);  // variant
    EXPECT_NE(NewGuidString(), g);
}

TEST(NewGuidString, RemovesEveryOccurrenceOfEachGivenCharacter) {
    std::u16string bare = NewGuidString(u"{}");
    EXPECT_EQ(bare.size(), 36u);
    EXPECT_EQ(bare.find_first_of(u"{}"), std::u16string::npos);
    EXPECT_EQ(NewGuidString(u"-{}").size(), 32u);
}

// GUIDs are drawn from a block of random bytes per thread: they stay distinct across many blocks and
// between threads, and a forked child does not repeat what its parent hands out next.
TEST(NewGuidString, DistinctAcrossBlocksThreadsAndForks) {
    std::set<std::u16string> seen;
    std::vector<std::u16string> other_thread;
    // The thread only fills its own vector, which is read after the join, so no lock is needed.
    std::thread t([&] {
        for (int i = 0; i < 200; ++i) other_thread.push_back(NewGuidString());
    });
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(seen.insert(NewGuidString()).second);
    t.join();
    for (const auto& g : other_thread) EXPECT_TRUE(seen.insert(g).second) << automation::to_utf8(g);

    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    // The parent has already drawn GUIDs, so the child inherits a copy of any random bytes not yet
    // used.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string g = automation::to_utf8(NewGuidString());
        // _exit ends the child at once, so it does not go on to run the rest of the tests or their
        // cleanup.
        _exit(write(pipe_ends[1], g.data(), g.size()) == static_cast<ssize_t>(g.size()) ? 0 : 1);
    }
    // With the parent's write end closed, read returns instead of waiting forever if the child
    // dies without writing.
    close(pipe_ends[1]);
    std::string from_child(38, '\0');
    const ssize_t got = read(pipe_ends[0], from_child.data(), from_child.size());
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(got, 38);
    // The parent's first GUID since the fork is the one a child working from the same bytes would
    // have produced.
    EXPECT_NE(from_child, automation::to_utf8(NewGuidString()));
}
