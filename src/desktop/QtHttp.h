#pragma once

#include <QNetworkAccessManager>

#include "platform/Http.h"

namespace kelvaro {

// HTTP(S) GET requests through Qt's network access, which runs them off the main thread's
// work and reports on the event loop. Redirects are followed as long as they stay on HTTPS or
// go from HTTP to HTTPS. The body is taken as it arrives, so one over the limit is dropped
// before it is whole; a timer on the whole request aborts it at its deadline. Created and used
// on the main thread. It is built into the network module, which the application loads at its
// first request (LazyHttp).
class QtHttp final : public Http {
public:
    QtHttp();
    ~QtHttp() override;

    void get(const std::string& url, Seconds timeout, std::size_t maxBodyBytes,
             Completion completion) override;

private:
    QNetworkAccessManager m_network;
};

}  // namespace kelvaro
