#include "core/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>

#include "core/file_commit.h"

namespace tav {

Result<std::string> readWholeFile(const std::string& path, std::size_t maxBytes) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; fstat then refuses it.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Status::failure(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Status::failure(S_ISDIR(st.st_mode) ? "is a folder" : "not a regular file");
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const auto tooLarge = [&] {
        ::close(fd);
        return Status::failure("larger than " + std::to_string(maxBytes >> 20) + " MB");
    };
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return tooLarge();
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // The file grew while we read it.
            if (got >= maxBytes) return tooLarge();
            bytes.resize(bytes.size() + 65536);
        }
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            Status failed = Status::failure(std::strerror(errno));
            ::close(fd);
            return failed;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    ::close(fd);
    return bytes;
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string replaceExtension(std::string_view path, std::string_view ext) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    const bool hasExt = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    return std::string(hasExt ? path.substr(0, dot) : path) + std::string(ext);
}

static const char* notRegularReason(mode_t mode) {
    return S_ISDIR(mode) ? "is a folder" : "not a regular file";
}

Status checkInputFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Status::failure(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return Status::failure(notRegularReason(st.st_mode));
    return {};
}

Result<std::string> resolveSaveTarget(const std::string& path) {
    std::string current = path;
    // The same bound on a chain of links as the system's own.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT) return Status::failure(std::strerror(errno));
            return current;  // a new file, or the missing file a dangling link names
        }
        if (S_ISREG(st.st_mode)) return current;
        if (!S_ISLNK(st.st_mode)) return Status::failure(notRegularReason(st.st_mode));
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n < 0) return Status::failure(std::strerror(errno));
        link.resize(static_cast<std::size_t>(n));
        // A relative link is relative to the folder that holds it.
        const std::size_t slash = current.rfind('/');
        if (!link.empty() && link.front() != '/' && slash != std::string::npos)
            link = current.substr(0, slash + 1) + link;
        current = link;
    }
    return Status::failure(std::strerror(ELOOP));
}

namespace {

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Result<TemporaryFile> createTemporaryBeside(const std::string& target) {
    std::string pattern = folderOf(target) + "." + nameOf(target) + ".tmp-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return Status::failure(std::strerror(errno));
    // mkstemp makes the file private; a replaced file keeps its permissions, a new one gets the usual.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ::fchmod(fd, ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask));
    return TemporaryFile{fd, std::move(pattern)};
}

namespace {

// A slot is free, being filled, or holds a live path; only live paths are touched by the handler, so a
// signal arriving while a slot is filled or freed never unlinks a half-written or stale name.
enum SlotState : int { kFree = 0, kFilling = 1, kLive = 2 };
// The run's work files take about thirty of these for the whole run (core/work_files).
constexpr int kTempSlots = 128;
constexpr std::size_t kTempPathMax = 4096;

struct TempSlot {
    std::atomic<int> state{kFree};
    char path[kTempPathMax];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free atomics");

TempSlot tempSlots[kTempSlots];

std::atomic<void (*)(int)> commitStepHook{nullptr};

}  // namespace

enum CommitStage : int { kCommitFree = 0, kCommitFilling = 1, kCommitLocked = 2, kCommitPlacing = 3 };

struct CommitSlot {
    std::atomic<int> stage{kCommitFree};
    const std::atomic<bool>* armed = nullptr;
    char lock[kTempPathMax];
    char temp[kTempPathMax];
    char target[kTempPathMax];
    char backup[kTempPathMax];
    char previous[kTempPathMax];  // empty: no previous version to keep
};

namespace {

// A species database replaces three files at once, a table one.
constexpr int kCommitSlots = 8;
CommitSlot commitSlots[kCommitSlots];

bool copyPath(char* to, std::string_view path) {
    if (path.size() >= kTempPathMax || path.find('\0') != std::string_view::npos) return false;
    std::memcpy(to, path.data(), path.size());
    to[path.size()] = '\0';
    return true;
}

void finishCommits() {
    for (CommitSlot& c : commitSlots) {
        const int stage = c.stage.load();
        if (stage == kCommitPlacing && (!c.armed || c.armed->load())) {
            // ENOENT: the new file has its name already.
            const bool placed = ::rename(c.temp, c.target) == 0 || errno == ENOENT;
            if (c.previous[0] != '\0') {
                // Where the new file could not be placed, the target still holds the previous version
                // and its second name goes.
                if (placed) {
                    ::rename(c.previous, c.backup);
                } else {
                    ::unlink(c.previous);
                }
            }
        }
        if (stage >= kCommitLocked) ::unlink(c.lock);
    }
}

extern "C" void removeTempFilesAndStop(int sig) {
    finishCommits();
    removeRegisteredTempFiles();
    ::signal(sig, SIG_DFL);
    // The signal is blocked while its handler runs; it is delivered again with the default action as
    // soon as the handler returns.
    ::raise(sig);
}

}  // namespace

int registerTempFile(std::string_view path) {
    if (path.empty() || path.size() >= kTempPathMax || path.find('\0') != std::string_view::npos) return -1;
    for (int i = 0; i < kTempSlots; ++i) {
        int expected = kFree;
        if (!tempSlots[i].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(tempSlots[i].path, path.data(), path.size());
        tempSlots[i].path[path.size()] = '\0';
        tempSlots[i].state.store(kLive);
        return i;
    }
    return -1;
}

void unregisterTempFile(int slot) {
    if (slot >= 0 && slot < kTempSlots) tempSlots[slot].state.store(kFree);
}

void removeRegisteredTempFiles() {
    for (TempSlot& s : tempSlots)
        if (s.state.load() == kLive) ::unlink(s.path);
    // A registered folder (the private work folder) goes once the files in it are gone; rmdir never
    // removes a folder that still holds anything.
    for (TempSlot& s : tempSlots)
        if (s.state.load() == kLive) ::rmdir(s.path);
}

int writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

void setCommitStepHook(void (*hook)(int step)) {
    commitStepHook.store(hook);
}

void commitStep(int step) {
    if (void (*hook)(int) = commitStepHook.load()) hook(step);
}

PendingCommit::PendingCommit(const std::string& lock, const std::string& temp, const std::string& target,
                             const std::string& backup, const std::atomic<bool>* armed) {
    for (CommitSlot& c : commitSlots) {
        int expected = kCommitFree;
        if (!c.stage.compare_exchange_strong(expected, kCommitFilling)) continue;
        c.previous[0] = '\0';
        c.armed = armed;
        if (copyPath(c.lock, lock) && copyPath(c.temp, temp) && copyPath(c.target, target) &&
            copyPath(c.backup, backup)) {
            c.stage.store(kCommitLocked);
            slot_ = &c;
        } else {
            c.stage.store(kCommitFree);
        }
        return;
    }
}

bool PendingCommit::placing(const std::string& previous) {
    if (!slot_ || !copyPath(slot_->previous, previous)) return false;
    slot_->stage.store(kCommitPlacing);
    return true;
}

void PendingCommit::release() {
    if (slot_) slot_->stage.store(kCommitFree);
    slot_ = nullptr;
}

void installTempFileCleanup() {
    struct sigaction sa {};
    sa.sa_handler = removeTempFilesAndStop;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGINT, SIGTERM}) ::sigaction(sig, &sa, nullptr);
}

AtomicFile::~AtomicFile() {
    if (f_) std::fclose(f_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
    unregisterTempFile(tempSlot_);
}

Status AtomicFile::fail(std::string reason) {
    if (failure_.ok()) failure_ = Status::failure(std::move(reason));
    return failure_;
}

Status AtomicFile::failWithErrno(const std::string& what) {
    return fail(what + ": " + std::strerror(errno));
}

Status AtomicFile::open(const std::string& path) {
    Result<std::string> target = resolveSaveTarget(path);
    if (!target) return fail(path + ": " + target.status().plain());
    target_ = target.value();
    Result<TemporaryFile> temp = createTemporaryBeside(target_);
    if (!temp) return fail("cannot create a file in the folder: " + temp.status().plain());
    temp_ = temp->path;
    tempSlot_ = registerTempFile(temp_);
    f_ = ::fdopen(temp->fd, "wb");
    if (!f_) {
        Status failed = failWithErrno("cannot write");
        ::close(temp->fd);
        return failed;
    }
    std::setvbuf(f_, nullptr, _IOFBF, 1 << 20);
    return {};
}

Status AtomicFile::write(std::string_view bytes) {
    if (!failure_.ok()) return failure_;
    if (!f_) return fail("cannot write: not open");
    if (std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size()) return failWithErrno("cannot write");
    return {};
}

namespace {

// A copy of target under a temporary name beside backup, for file systems without hard links.
Result<std::string> copyBeside(const std::string& target, const std::string& backup) {
    const Result<std::string> bytes = readWholeFile(target);
    if (!bytes) return bytes.status();
    const Result<TemporaryFile> made = createTemporaryBeside(backup);
    if (!made) return made.status();
    const int slot = registerTempFile(made->path);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) ::fchmod(made->fd, st.st_mode & 07777);
    int err = writeAll(made->fd, bytes.value());
    if (err == 0 && ::fsync(made->fd) != 0) err = errno;
    if (::close(made->fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(made->path.c_str());
        unregisterTempFile(slot);
        return Status::failure(std::strerror(err));
    }
    unregisterTempFile(slot);
    return made->path;
}

}  // namespace

// A hard link leaves the target's name holding the file all along.
Result<std::string> keepPreviousVersion(const std::string& target, const std::string& backup) {
    static std::atomic<unsigned> made{0};
    const std::string stem =
        folderOf(backup) + "." + nameOf(backup) + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = stem + std::to_string(++made);
        if (::link(target.c_str(), name.c_str()) == 0) return name;
        if (errno == EEXIST) continue;
        if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK || errno == ENOSYS || errno == EXDEV)
            return copyBeside(target, backup);
        return Status::failure(std::strerror(errno));
    }
    return Status::failure(std::strerror(EEXIST));
}

Status SaveLock::acquire(const std::string& target, std::chrono::milliseconds wait) {
    release();
    const std::string path = folderOf(target) + "." + nameOf(target) + ".lock";
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // Read access is enough for the lock, so that a file another user's save made serves as well.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return Status::failure(std::string("cannot lock the file: ") + std::strerror(errno));
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The save before this one removes the file as it lets go; a lock taken on the file it
            // removed would keep nobody out.
            struct stat held {};
            struct stat named {};
            if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
                held.st_ino == named.st_ino) {
                fd_ = fd;
                path_ = path;
                return {};
            }
            ::close(fd);
            continue;
        }
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK && err != EINTR) {
            // A file system without locks must not make saving impossible; nobody can hold this one.
            ::unlink(path.c_str());
            return {};
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return Status::failure("another save of the file is under way");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void SaveLock::release() {
    if (fd_ < 0) return;
    // Removed while still held, so that no other save takes the lock on a file that is then removed.
    ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

Status AtomicFile::commit(const std::string& backup) {
    if (!failure_.ok()) return failure_;
    if (!f_) return fail("cannot write: not open");
    bool ok = std::fflush(f_) == 0 && ::fsync(::fileno(f_)) == 0;
    ok = std::fclose(f_) == 0 && ok;
    f_ = nullptr;
    if (!ok) return failWithErrno("cannot write");
    commitStep(0);
    // Whether there is a previous version, and which is the backup, is decided under the lock, so that
    // a second save of the same target sees what this one leaves.
    SaveLock lock;
    if (Status locked = lock.acquire(target_); !locked) return fail(locked.plain());
    PendingCommit pending(lock.path(), temp_, target_, backup);
    commitStep(1);
    std::string previous;
    if (!backup.empty() && fileExists(target_)) {
        struct stat st {};
        if (::lstat(backup.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return failWithErrno("cannot keep the previous version");
        }
        Result<std::string> kept = keepPreviousVersion(target_, backup);
        if (!kept) return fail("cannot keep the previous version: " + kept.status().plain());
        previous = kept.value();
    }
    if (pending.placing(previous)) {
        unregisterTempFile(tempSlot_);
        tempSlot_ = -1;
    }
    commitStep(2);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        Status failed = failWithErrno("cannot replace the file");
        pending.release();
        if (!previous.empty()) ::unlink(previous.c_str());
        return failed;
    }
    temp_.clear();
    unregisterTempFile(tempSlot_);
    tempSlot_ = -1;
    commitStep(3);
    if (!previous.empty() && ::rename(previous.c_str(), backup.c_str()) != 0) {
        // Nothing is lost, but the user must learn where the previous version is.
        return failWithErrno("the new file is in place, but the previous version is kept as " + previous);
    }
    commitStep(4);
    return {};
}

Status writeFileAtomically(const std::string& path, std::string_view bytes, const std::string& backup) {
    AtomicFile file;
    file.open(path);
    file.write(bytes);
    return file.commit(backup);
}

}  // namespace tav
