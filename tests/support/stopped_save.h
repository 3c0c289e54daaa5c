#pragma once
// A save run in a child process that stops itself at one step of its commit, for the tests of what an
// interrupted save leaves on disk.

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <map>
#include <string>

#include "core/file_io.h"
#include "support/test_files.h"

namespace tav::testing {

// The step and the signal the child stops at; set before the fork, so the child has them.
inline int stopAtCommitStep = -1;
inline int stopWithSignal = 0;

// Runs save in a child that raises sig when its commit reaches step (the cleanup handlers installed, as
// the programs install them); the child's wait status, or -1 when it could not run. The child exits 0
// when save returns true, 10 otherwise.
inline int saveStoppedAt(int step, int sig, const std::function<bool()>& save) {
    stopAtCommitStep = step;
    stopWithSignal = sig;
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        installTempFileCleanup();
        setCommitStepHook([](int at) {
            if (at == stopAtCommitStep) ::raise(stopWithSignal);
        });
        ::_exit(save() ? 0 : 10);
    }
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid ? status : -1;
}

// The contents of the files in a folder by name.
inline std::map<std::string, std::string> contentsIn(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const std::string& name : namesIn(dir)) files[name] = readBytes(dir + "/" + name);
    return files;
}

}  // namespace tav::testing
