#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/Time.h"

namespace kelvaro {

// The outcome of one request. transportOk is false when no answer arrived (no network, refused,
// timed out, a malformed address); status and body are those of the answer otherwise, whatever
// the status.
struct HttpResponse {
    bool transportOk = false;
    int status = 0;
    std::string body;
    std::string error;  // one line, when transportOk is false
};

// Plain HTTP(S) requests. The request runs off the main thread; the completion is always called
// exactly once, on the main queue, never inside get(). Only http and https addresses are fetched.
// timeout bounds the whole request, from the call to the body's last byte, however slowly the
// bytes come; a body longer than maxBodyBytes is given up as it arrives, never held whole. Both
// end in a transport failure.
class Http {
public:
    using Completion = std::function<void(HttpResponse)>;

    virtual ~Http() = default;
    virtual void get(const std::string& url, Seconds timeout, std::size_t maxBodyBytes,
                     Completion completion) = 0;
};

}  // namespace kelvaro
