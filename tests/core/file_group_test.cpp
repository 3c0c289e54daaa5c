// Replacing several files as one: after a commit the group is all new or all old, targets and their
// backups alike, also when the commit is stopped half way, and no temporary file is left beside them.

#include "core/file_group.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/file_io.h"

#include "support/stopped_save.h"
#include "support/test_files.h"

namespace tav {
namespace {

using testing::contentsIn;
using testing::namesIn;
using testing::readBytes;
using testing::saveStoppedAt;
using testing::TempDir;
using testing::writeBytes;

TEST(FileGroup, CommitReplacesAllOrKeepsTargetsAndOlderBackups) {
    struct Case {
        const char* what;
        bool secondFails;
        std::vector<std::string> contents;  // a.db, a.~db, b.dl, b.~dl afterwards
    };
    const Case cases[] = {
        {"in place", false, {"new a", "old a", "new b", "old b"}},
        {"second file fails", true, {"old a", "older a", "old b", "older b"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::vector<std::string> files = {dir.file("a.db"), dir.file("a.~db"), dir.file("b.dl"),
                                                dir.file("b.~dl")};
        const std::vector<std::string> before = {"old a", "older a", "old b", "older b"};
        for (std::size_t k = 0; k < files.size(); ++k) writeBytes(files[k], before[k]);
        Status committed;
        {
            FileGroup group;
            ASSERT_TRUE(group.addBytes(files[0], "new a", ".~db").ok());
            if (c.secondFails) {
                // A temporary that vanished before the commit: putting it in place fails.
                group.addTemporary(files[2], dir.file("gone.tmp"), ".~dl");
            } else {
                ASSERT_TRUE(group.addBytes(files[2], "new b", ".~dl").ok());
            }
            committed = group.commit();
            EXPECT_EQ(committed.ok(), !c.secondFails) << c.what;
        }
        for (std::size_t k = 0; k < files.size(); ++k)
            EXPECT_EQ(readBytes(files[k]), c.contents[k]) << c.what;
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.db", "a.~db", "b.dl", "b.~dl"}))
            << c.what;
        if (c.secondFails) {
            EXPECT_EQ(committed.plain(), files[2] + ": No such file or directory");
        }
    }
}

// A group commit stopped at each of its steps: by a signal that the cleanup sees, the group ends all old
// or all new with nothing left beside it; by one that it cannot see, every file still holds its old or
// its new content and no version is lost.
TEST(FileGroup, InterruptedCommitLeavesTheGroupWholeAndLosesNoVersion) {
    using Files = std::map<std::string, std::string>;
    const Files before = {{"a.db", "old a"}, {"a.~db", "older a"}, {"b.dl", "old b"}, {"b.~dl", "older b"}};
    const Files after = {{"a.db", "new a"}, {"a.~db", "old a"}, {"b.dl", "new b"}, {"b.~dl", "old b"}};
    for (int sig : {SIGTERM, SIGKILL}) {
        for (int step = 0;; ++step) {
            SCOPED_TRACE("signal " + std::to_string(sig) + " at step " + std::to_string(step));
            TempDir dir;
            for (const auto& [name, content] : before) writeBytes(dir.file(name), content);
            const int status = saveStoppedAt(step, sig, [&dir] {
                FileGroup group;
                return group.addBytes(dir.file("a.db"), "new a", ".~db").ok() &&
                       group.addBytes(dir.file("b.dl"), "new b", ".~dl").ok() && group.commit().ok();
            });
            ASSERT_NE(status, -1);
            const Files files = contentsIn(dir.path());
            if (WIFEXITED(status)) {
                EXPECT_EQ(WEXITSTATUS(status), 0);
                EXPECT_EQ(files, after);
                break;
            }
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
            if (sig != SIGKILL) {
                EXPECT_TRUE(files == before || files == after) << ::testing::PrintToString(files);
                continue;
            }
            struct Member {
                const char *target, *backup, *old, *older, *fresh;
            };
            for (const Member& m : {Member{"a.db", "a.~db", "old a", "older a", "new a"},
                                    Member{"b.dl", "b.~dl", "old b", "older b", "new b"}}) {
                ASSERT_TRUE(files.count(m.target)) << m.target;
                const std::string table = files.at(m.target);
                EXPECT_TRUE(table == m.old || table == m.fresh) << table;
                const bool rotated = files.count(m.backup) && files.at(m.backup) == m.old;
                for (const char* version : {m.old, m.older}) {
                    if (version == m.older && rotated) continue;
                    EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                                            [&](const auto& file) { return file.second == version; }))
                        << version << " lost: " << ::testing::PrintToString(files);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tav
