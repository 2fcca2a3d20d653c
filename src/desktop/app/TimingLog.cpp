#include "desktop/app/TimingLog.h"

#include <time.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kelvaro {

namespace {

constexpr int kTickMs = 10;

double monotonicMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

std::unique_ptr<TimingLog> TimingLog::fromEnvironment() {
    const char* wanted = std::getenv("KELVARO_TIMING_LOG");
    if (!wanted || !*wanted) return nullptr;
    return std::unique_ptr<TimingLog>(new TimingLog());
}

TimingLog::TimingLog() {
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(kTickMs);
    QObject::connect(&m_ticker, &QTimer::timeout, this,
                     [this] { m_longestGapMs = std::max(m_longestGapMs, m_sinceTick.restart()); });
    m_sinceTick.start();
    m_ticker.start();
    QCoreApplication::instance()->installEventFilter(this);
}

bool TimingLog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        mark("key-pressed");
        m_keyAwaitsPaint = true;
    } else if (event->type() == QEvent::Paint && m_keyAwaitsPaint && watched->parent() &&
               qobject_cast<QListView*>(watched->parent())) {
        m_keyAwaitsPaint = false;
        // Run after the repaint under way, flushed to the display, has ended.
        QMetaObject::invokeMethod(
            this, [this] { mark("list-painted"); }, Qt::QueuedConnection);
    }
    return false;
}

void TimingLog::mark(std::string_view event) {
    // The gap running now counts too: a mark made at the end of a long step reports it.
    const qint64 gap = std::max(m_longestGapMs, m_sinceTick.elapsed());
    std::fprintf(stderr, "kelvaro-timing: %.*s t=%.3f maxgap=%lld\n",
                 static_cast<int>(event.size()), event.data(), monotonicMs(),
                 static_cast<long long>(gap));
    std::fflush(stderr);
    m_longestGapMs = 0;
}

}  // namespace kelvaro
