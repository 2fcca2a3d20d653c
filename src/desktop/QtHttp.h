#pragma once

#include <QNetworkAccessManager>

#include "platform/Http.h"

namespace kelvaro {

// HTTP(S) GET requests through Qt's network access, which runs them off the main thread's
// work and reports on the event loop. Redirects are followed as long as they stay on HTTPS or
// go from HTTP to HTTPS. Created and used on the main thread.
class QtHttp final : public Http {
public:
    QtHttp();
    ~QtHttp() override;

    void get(const std::string& url, Seconds timeout, Completion completion) override;

private:
    QNetworkAccessManager m_network;
};

}  // namespace kelvaro
