#include "store/HistoryPreload.h"

#include <utility>

#include "store/HistoryCodec.h"

namespace kelvaro {

LoadedHistory loadHistoryFile(const Files& files, const std::filesystem::path& file) {
    LoadedHistory loaded;
    if (file.empty() || !files.exists(file)) return loaded;
    const std::unique_ptr<FileView> view = files.view(file);
    if (!view) {
        loaded.unusableReason = "could not be read";
        return loaded;
    }
    HistoryRecordsResult decoded = decodeHistoryRecords(view->bytes(), Files::kReadPadding,
                                                        historyDecodeThreads(view->bytes().size()));
    if (!view->intact()) {
        loaded.unusableReason = "changed while it was read";
    } else if (!decoded.ok()) {
        loaded.unusableReason = "could not be decoded (" + decoded.error + ")";
    } else {
        loaded.records = std::move(decoded.records);
    }
    return loaded;
}

HistoryPreload::HistoryPreload(const Files& files, std::filesystem::path file)
    : m_file(std::move(file)),
      m_reader([this, &files] { m_loaded = loadHistoryFile(files, m_file); }) {}

HistoryPreload::~HistoryPreload() {
    if (m_reader.joinable()) m_reader.join();
}

LoadedHistory HistoryPreload::take() {
    if (m_reader.joinable()) m_reader.join();
    return std::move(m_loaded);
}

}  // namespace kelvaro
