#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>

namespace kelvaro {

// Turns SIGTERM and SIGINT into a call on the event loop, so that a `kill` or Ctrl+C ends the
// application through its ordinary termination steps. The handler only writes a byte to a pipe
// (all a signal handler may safely do); the read end wakes the loop. One per process.
class TerminationSignals final : public QObject {
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;

private:
    std::function<void()> m_onSignal;
    int m_readFd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace kelvaro
