#include "core/file_group.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "core/file_commit.h"
#include "core/file_io.h"

namespace tav {

FileGroup::~FileGroup() {
    for (const Entry& e : entries_) {
        if (!e.placed && !e.temp.empty()) ::unlink(e.temp.c_str());
        unregisterTempFile(e.slot);
        unregisterTempFile(e.previousSlot);
    }
}

Status FileGroup::addBytes(const std::string& path, std::string_view bytes, std::string_view backupSuffix) {
    Result<std::string> target = resolveSaveTarget(path);
    if (!target) return Status::failure(path + ": " + target.status().plain());
    Result<TemporaryFile> temp = createTemporaryBeside(target.value());
    if (!temp) return Status::failure(path + ": " + temp.status().plain());
    const int fd = temp->fd;
    // Registered at once, so the destructor removes it whatever happens next.
    addTemporary(target.value(), temp->path, backupSuffix);
    if (const int err = writeAll(fd, bytes); err != 0) {
        ::close(fd);
        return Status::failure(path + ": " + std::strerror(err));
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) return Status::failure(path + ": " + std::strerror(errno));
    return {};
}

void FileGroup::addTemporary(const std::string& target, const std::string& temp,
                             std::string_view backupSuffix) {
    Entry e;
    e.target = target;
    e.temp = temp;
    e.backup = replaceExtension(target, backupSuffix);
    entries_.push_back(std::move(e));
    entries_.back().slot = registerTempFile(temp);
}

Status FileGroup::commit() {
    int step = 0;
    // The targets are locked in the order they were added, the same for every save of the same group.
    std::vector<SaveLock> locks(entries_.size());
    std::vector<std::unique_ptr<PendingCommit>> pending;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (Status locked = locks[i].acquire(e.target); !locked)
            return Status::failure(e.target + ": " + locked.plain());
        pending.push_back(
            std::make_unique<PendingCommit>(locks[i].path(), e.temp, e.target, e.backup, &armed_));
    }
    commitStep(step++);
    // Until the group is armed, the second names are registered like the temporaries: an interruption
    // removes them, and the targets still hold the previous versions.
    const auto forgetPrevious = [&] {
        for (Entry& e : entries_) {
            if (!e.previous.empty()) ::unlink(e.previous.c_str());
            e.previous.clear();
            unregisterTempFile(e.previousSlot);
            e.previousSlot = -1;
        }
    };
    for (Entry& e : entries_) {
        struct stat st {};
        if (::lstat(e.target.c_str(), &st) != 0) continue;
        if (::lstat(e.backup.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            forgetPrevious();
            return Status::failure(e.backup + ": " + std::strerror(EISDIR));
        }
        Result<std::string> kept = keepPreviousVersion(e.target, e.backup);
        if (!kept) {
            forgetPrevious();
            return Status::failure(e.backup + ": " + kept.status().plain());
        }
        e.previous = kept.value();
        e.previousSlot = registerTempFile(e.previous);
    }
    commitStep(step++);
    bool handedOver = true;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        handedOver = pending[i]->placing(entries_[i].previous) && handedOver;
    if (handedOver) armed_.store(true);
    // From the first rename on, a second name may be the only copy of a previous version.
    for (Entry& e : entries_) {
        if (handedOver) {
            unregisterTempFile(e.slot);
            e.slot = -1;
        }
        unregisterTempFile(e.previousSlot);
        e.previousSlot = -1;
    }
    commitStep(step++);
    std::size_t i = 0;
    Status failed;
    for (; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (::rename(e.temp.c_str(), e.target.c_str()) != 0) {
            failed = Status::failure(e.target + ": " + std::strerror(errno));
            break;
        }
        e.placed = true;
        commitStep(step++);
    }
    if (!failed.ok()) {
        armed_.store(false);
        for (auto& p : pending) p->release();
        // Undo in reverse order: each replaced file gets its previous version back (one rename, so its
        // name is never empty) and a new one goes away.
        while (i-- > 0) {
            Entry& e = entries_[i];
            if (!e.previous.empty()) {
                ::rename(e.previous.c_str(), e.target.c_str());
                e.previous.clear();
            } else {
                ::unlink(e.target.c_str());
            }
            e.placed = false;
            e.temp.clear();  // it is the target now, or gone
        }
        forgetPrevious();
        return failed;
    }
    for (Entry& e : entries_) {
        if (e.previous.empty()) continue;
        if (::rename(e.previous.c_str(), e.backup.c_str()) != 0 && failed.ok()) {
            // Nothing is lost, but the user must learn where the previous version is.
            failed = Status::failure(e.backup +
                                     ": the new file is in place, but the previous version is kept as " +
                                     e.previous + ": " + std::strerror(errno));
        }
        commitStep(step++);
    }
    armed_.store(false);
    return failed;
}

}  // namespace tav
