#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>
#include <string_view>

namespace kelvaro {

// Timing lines for the speed measurements, on standard error, only when KELVARO_TIMING_LOG is
// set: each names an event with the monotonic clock's time in milliseconds and the longest gap
// a 10 ms timer saw in the event loop since the previous line. Users never see it.
class TimingLog final : public QObject {
public:
    // Null unless the environment asks for timing lines.
    static std::unique_ptr<TimingLog> fromEnvironment();

    void mark(std::string_view event);

protected:
    // A key pressed in a text field ("key-pressed") and the next repaint of a list that follows
    // it ("list-painted", once the repaint has reached the display): keystroke to repaint.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TimingLog();

    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    qint64 m_longestGapMs = 0;
    bool m_keyAwaitsPaint = false;
};

}  // namespace kelvaro
