#pragma once
// The steps that AtomicFile and FileGroup share to put a complete temporary file in place of its target
// while holding the target's SaveLock: the previous version gets a second name beside its backup, the
// new file is renamed over the target, and the second name then replaces the older backup. A commit
// that has begun placing its files is finished by the signal handler, not abandoned half done.

#include <atomic>
#include <string>
#include <string_view>

#include "core/status.h"

namespace tav {

// Writes all of bytes to fd, going on after interruptions; 0, or the errno of the failure.
int writeAll(int fd, std::string_view bytes);

// Calls the hook that setCommitStepHook installed, if any.
void commitStep(int step);

// A second name for target's content beside backup (in its folder, a private name): a hard link, or a
// copy where the file system knows no links.
Result<std::string> keepPreviousVersion(const std::string& target, const std::string& backup);

struct CommitSlot;

// One file of a commit as the signal handler sees it, from the moment its lock is held. Until placing,
// an interruption abandons it: the new file is still a registered temporary (the caller keeps it so)
// and target and backup are untouched; the handler only removes the lock file. From placing on, the
// handler finishes it: the new file takes the target's name, the previous version the backup's. With
// armed given, the handler does so only while *armed is true, so that a group of files is finished
// whole or not at all.
class PendingCommit {
  public:
    PendingCommit(const std::string& lock, const std::string& temp, const std::string& target,
                  const std::string& backup, const std::atomic<bool>* armed = nullptr);
    PendingCommit(const PendingCommit&) = delete;
    PendingCommit& operator=(const PendingCommit&) = delete;
    ~PendingCommit() { release(); }

    // previous: the second name of the previous version, or empty. False when the handler cannot take
    // the file over (no free slot, a path too long); the caller then keeps the temporary registered.
    bool placing(const std::string& previous);
    // Before undoing anything, so that the handler does not finish what is being undone.
    void release();

  private:
    CommitSlot* slot_ = nullptr;
};

}  // namespace tav
