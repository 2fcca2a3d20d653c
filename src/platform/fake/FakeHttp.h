#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Http.h"
#include "platform/fake/FakeJournal.h"

namespace kelvaro {

// Holds every request until the test answers it; answering runs its completion at once (the test
// stands for the main queue). A body longer than the request's limit arrives as the real port
// delivers it: as a transport failure.
class FakeHttp final : public Http, public Journaled {
public:
    struct Request {
        std::string url;
        Seconds timeout{0};
        std::size_t maxBodyBytes = 0;
    };

    void get(const std::string& url, Seconds timeout, std::size_t maxBodyBytes,
             Completion completion) override {
        note("http.get");
        m_requests.push_back({url, timeout, maxBodyBytes});
        m_pending.push_back({std::move(completion), maxBodyBytes});
    }

    // Answers the oldest pending request; false when none is pending.
    bool respond(HttpResponse response) {
        if (m_pending.empty()) return false;
        Pending pending = std::move(m_pending.front());
        m_pending.pop_front();
        if (response.transportOk && response.body.size() > pending.maxBodyBytes)
            response = HttpResponse{false, 0, {}, "the answer is too large"};
        pending.completion(std::move(response));
        return true;
    }
    bool respondWithBody(std::string body, int status = 200) {
        return respond(HttpResponse{true, status, std::move(body), {}});
    }
    bool failTransport(std::string error = "could not connect") {
        return respond(HttpResponse{false, 0, {}, std::move(error)});
    }

    const std::vector<Request>& requests() const { return m_requests; }
    std::size_t pendingCount() const { return m_pending.size(); }

private:
    struct Pending {
        Completion completion;
        std::size_t maxBodyBytes;
    };
    std::vector<Request> m_requests;
    std::deque<Pending> m_pending;
};

}  // namespace kelvaro
