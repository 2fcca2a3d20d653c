#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelvaro {

// What an open dialog offers. allowedExtensions (without the dot, "json", "desktop") limits the
// files that can be chosen; empty allows every file.
struct OpenDialogRequest {
    std::vector<std::string> allowedExtensions;
    std::filesystem::path startDirectory;  // empty: the dialog's own choice
    std::string prompt;                    // the confirm button's title; empty: the default
    std::string message;                   // shown above the file list; empty: none
};

struct SaveDialogRequest {
    std::string suggestedName;
    std::vector<std::string> allowedExtensions;
};

// Modal file choosers. Each returns the chosen absolute path, or nothing when the user
// cancelled. One file at a time; folders are never chosen.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::optional<std::filesystem::path> chooseFileToOpen(
        const OpenDialogRequest& request) = 0;
    virtual std::optional<std::filesystem::path> chooseFileToSave(
        const SaveDialogRequest& request) = 0;
};

}  // namespace kelvaro
