#pragma once

#include "platform/FileDialogs.h"

namespace kelvaro {

// File choosers as Qt's file dialogs.
class QtFileDialogs final : public FileDialogs {
public:
    std::optional<std::filesystem::path> chooseFileToOpen(
        const OpenDialogRequest& request) override;
    std::optional<std::filesystem::path> chooseFileToSave(
        const SaveDialogRequest& request) override;
};

}  // namespace kelvaro
