#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/Http.h"
#include "platform/fake/FakeJournal.h"

namespace kelvaro {

// Holds every request until the test answers it; answering runs its completion at once (the test
// stands for the main queue).
class FakeHttp final : public Http, public Journaled {
public:
    struct Request {
        std::string url;
        Seconds timeout{0};
    };

    void get(const std::string& url, Seconds timeout, Completion completion) override {
        note("http.get");
        m_requests.push_back({url, timeout});
        m_pending.push_back(std::move(completion));
    }

    // Answers the oldest pending request; false when none is pending.
    bool respond(HttpResponse response) {
        if (m_pending.empty()) return false;
        auto completion = std::move(m_pending.front());
        m_pending.pop_front();
        completion(std::move(response));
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
    std::vector<Request> m_requests;
    std::deque<Completion> m_pending;
};

}  // namespace kelvaro
