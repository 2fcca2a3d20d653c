#pragma once

#include <filesystem>
#include <string_view>

namespace kelvaro {

// Whether a file name is that of a temporary file an atomic write leaves behind when the process
// ends in the middle of it: ".<target name>.XXXXXX", six letters or digits at the end.
bool isInterruptedWriteName(std::string_view name);

// Puts one of the application's own folders back into the state its files are written in: the
// folder and the folders in it 0700, files 0600, where they are wider; and removes the
// temporary files of interrupted atomic writes. Links are neither followed nor changed. Only
// the process holding the instance lock may call it, so no write of its own is under way.
void tidyPrivateFolder(const std::filesystem::path& folder);

}  // namespace kelvaro
