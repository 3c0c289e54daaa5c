#pragma once
// Replacing several files as one. A species database is a few files that only make sense together: the
// new content of every file is first written completely to a temporary file beside its target, and only
// then are they put in place, each previous file kept under its backup name. Each target's name holds
// its old or its new file all along (the previous version becomes the backup through a second name,
// after the new file has taken the name). When putting one of them in place fails, the files already
// replaced get their previous content back and the backups keep their older content, so the group is
// either all new or all old; a commit stopped by SIGINT or SIGTERM once the group is being put in place
// is finished whole.

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "core/status.h"

namespace tav {

class FileGroup {
  public:
    FileGroup() = default;
    FileGroup(const FileGroup&) = delete;
    FileGroup& operator=(const FileGroup&) = delete;
    ~FileGroup();  // removes the temporaries that were not put in place

    // Writes bytes to a temporary for path (a symbolic link is followed; a folder or other non-file is
    // refused). backupSuffix names the backup: the target's extension replaced by it (".~adm").
    // A failure names the file: "path: reason".
    Status addBytes(const std::string& path, std::string_view bytes, std::string_view backupSuffix);
    // Takes over a complete temporary that the caller wrote for target (the real file, links resolved).
    void addTemporary(const std::string& target, const std::string& temp, std::string_view backupSuffix);

    // Puts every temporary in place, in the order added. A failure (naming the file and the reason) when
    // one could not be: then every target has its previous content again.
    Status commit();

  private:
    struct Entry {
        std::string target, temp, backup;
        // The second name of the previous version until it becomes the backup.
        std::string previous;
        int previousSlot = -1;
        bool placed = false;
        int slot = -1;  // the temporary's place in the registry that an interrupted run cleans up
    };
    std::vector<Entry> entries_;
    // Set while every file of the group is in the signal handler's care, so that it finishes all or none.
    std::atomic<bool> armed_{false};
};

}  // namespace tav
