#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/Files.h"
#include "store/ClipList.h"

namespace kelvaro {

// Encodes the history file's bytes on a few threads at once and puts them into a sink in order,
// piece after piece. Encoding costs more than writing the bytes, so with one encoder the write
// would wait for it; with a few at work it waits for the disk alone. Each thread works at most
// two pieces ahead of the sink, so that only a few pieces are held, never the whole file. The
// threads start with the first save that needs them and sleep between saves, as starting them
// costs about as much as a small history's whole save. One save at a time; destroying the pool
// waits for its threads.
class HistoryEncoderPool {
public:
    // By default, one thread fewer than the processor has cores (the writer keeps one busy), and
    // at most kMostThreads; none means that saves encode on the writer's thread alone.
    static constexpr std::size_t kMostThreads = 3;
    HistoryEncoderPool();
    explicit HistoryEncoderPool(std::size_t threads);
    ~HistoryEncoderPool();
    HistoryEncoderPool(const HistoryEncoderPool&) = delete;
    HistoryEncoderPool& operator=(const HistoryEncoderPool&) = delete;

    // The compact history of the records, put into the sink; stops as soon as the sink refuses a
    // piece. The records are read, never changed, until it returns.
    void writeHistory(std::span<const ClipRecord* const> records, ByteSink& sink);

private:
    struct Slot {
        std::string piece;
        bool ready = false;
    };

    // What each thread of the pool does: encode batches while there are any.
    void encodeBatches();
    // Takes the next batch and encodes it into its slot, letting go of the lock meanwhile.
    void encodeNextBatch(std::unique_lock<std::mutex>& lock);
    // Whether an encoder may take the next batch: there is one, and the slot it goes into has
    // been emptied into the sink.
    bool batchWaiting() const;

    const std::size_t m_threadCount;
    std::vector<std::thread> m_threads;  // started on the first save that needs them

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // The save under way, all guarded by m_mutex.
    std::span<const ClipRecord* const> m_records;
    std::vector<std::size_t> m_batchStarts;  // the first record of each batch, then the end
    std::size_t m_batches = 0;
    std::size_t m_nextToEncode = 0;
    std::size_t m_nextToPut = 0;
    std::size_t m_encoding = 0;  // batches being encoded right now
    bool m_sinkRefused = false;
    std::vector<Slot> m_slots;  // batch b goes into slot b % size; a slot's piece is the
                                // encoder's while it encodes into it, the sink's while it is put
    bool m_stopping = false;
};

}  // namespace kelvaro
