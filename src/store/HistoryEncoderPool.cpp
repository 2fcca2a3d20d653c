#include "store/HistoryEncoderPool.h"

#include <algorithm>

#include "store/HistoryCodec.h"

namespace kelvaro {

namespace {

// Pieces of about a megabyte: ext4 makes the renamed file reach the disk sooner when it was
// written in large pieces, and a piece per encoder stays in the shared cache until it is
// written. A smaller history is cut finer, so that its pieces too are made side by side.
constexpr std::size_t kLargestPiece = 1024 * 1024;
constexpr std::size_t kSmallestPiece = 256 * 1024;
constexpr std::size_t kPiecesPerThread = 4;
// Room for a batch's last clip beyond its share of a piece.
constexpr std::size_t kPieceSlack = 128 * 1024;
// A guess at a clip's bytes besides its text, for cutting the batches.
constexpr std::size_t kClipBytesBesidesText = 300;
// A smaller history makes too few pieces to share out, and the calling thread makes it alone.
constexpr std::size_t kSmallestSharedHistory = 1024 * 1024;

std::size_t defaultThreadCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::min<std::size_t>(cores > 1 ? cores - 1 : 0, HistoryEncoderPool::kMostThreads);
}

}  // namespace

HistoryEncoderPool::HistoryEncoderPool() : HistoryEncoderPool(defaultThreadCount()) {}

HistoryEncoderPool::HistoryEncoderPool(std::size_t threads) : m_threadCount(threads) {}

HistoryEncoderPool::~HistoryEncoderPool() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads) thread.join();
}

void HistoryEncoderPool::writeHistory(std::span<const ClipRecord* const> records, ByteSink& sink) {
    std::size_t total = 0;
    for (const ClipRecord* record : records)
        total += record->clip.text.size() + kClipBytesBesidesText;
    const bool sideBySide = m_threadCount > 0 && total >= kSmallestSharedHistory;
    const std::size_t pieceBytes =
        sideBySide
            ? std::clamp(total / (kPiecesPerThread * m_threadCount), kSmallestPiece, kLargestPiece)
            : kLargestPiece;
    std::vector<std::size_t> starts{0};
    std::size_t batchBytes = 0;
    for (std::size_t i = 0; i + 1 < records.size(); ++i) {
        batchBytes += records[i]->clip.text.size() + kClipBytesBesidesText;
        if (batchBytes < pieceBytes) continue;
        starts.push_back(i + 1);
        batchBytes = 0;
    }
    starts.push_back(records.size());
    const std::size_t batches = starts.size() - 1;

    if (!sideBySide) {
        std::string piece;
        piece.reserve(pieceBytes + kPieceSlack);
        for (std::size_t b = 0; b < batches; ++b) {
            encodeHistoryPart(records.subspan(starts[b], starts[b + 1] - starts[b]), b == 0,
                              b + 1 == batches, piece);
            if (!sink.take(piece)) return;
        }
        return;
    }

    std::unique_lock lock(m_mutex);
    m_records = records;
    m_batchStarts = std::move(starts);
    m_batches = batches;
    m_nextToEncode = m_nextToPut = 0;
    m_sinkRefused = false;
    // The pieces' room is taken here, so that it goes back where it came from when the save
    // ends: memory an encoder thread took would stay with that thread's arena of the allocator,
    // unused between saves.
    m_slots.assign(2 * m_threadCount, {});
    for (Slot& slot : m_slots) slot.piece.reserve(pieceBytes + kPieceSlack);
    while (m_threads.size() < m_threadCount) m_threads.emplace_back([this] { encodeBatches(); });
    m_changed.notify_all();
    for (std::size_t b = 0; b < batches; ++b) {
        Slot& slot = m_slots[b % m_slots.size()];
        // A piece no encoder has begun yet is made here rather than waited for: on a busy
        // machine the encoders may get no processor for a while, and the save then goes on as
        // fast as this thread alone can make it.
        while (!slot.ready) {
            if (m_nextToEncode == b) {
                encodeNextBatch(lock);
            } else {
                m_changed.wait(lock);
            }
        }
        // A ready slot's piece is this thread's until it is marked empty again.
        lock.unlock();
        const bool taken = sink.take(slot.piece);
        lock.lock();
        slot.ready = false;
        ++m_nextToPut;
        m_changed.notify_all();
        if (!taken) {
            m_sinkRefused = true;
            break;
        }
    }
    // The encoders let go of the records and the slots before this returns.
    m_changed.wait(lock, [this] { return m_encoding == 0; });
    m_records = {};
    m_batches = 0;
    m_slots.clear();
}

bool HistoryEncoderPool::batchWaiting() const {
    return !m_sinkRefused && m_nextToEncode < m_batches &&
           m_nextToEncode < m_nextToPut + m_slots.size();
}

void HistoryEncoderPool::encodeBatches() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || batchWaiting(); });
        if (m_stopping) return;
        encodeNextBatch(lock);
    }
}

void HistoryEncoderPool::encodeNextBatch(std::unique_lock<std::mutex>& lock) {
    const std::size_t b = m_nextToEncode++;
    ++m_encoding;
    Slot& slot = m_slots[b % m_slots.size()];
    const std::span<const ClipRecord* const> batch =
        m_records.subspan(m_batchStarts[b], m_batchStarts[b + 1] - m_batchStarts[b]);
    const bool last = b + 1 == m_batches;
    std::string piece = std::move(slot.piece);
    lock.unlock();
    encodeHistoryPart(batch, b == 0, last, piece);
    lock.lock();
    slot.piece = std::move(piece);
    slot.ready = true;
    --m_encoding;
    m_changed.notify_all();
}

}  // namespace kelvaro
