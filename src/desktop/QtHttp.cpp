#include "desktop/QtHttp.h"

#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace kelvaro {

QtHttp::QtHttp() = default;
QtHttp::~QtHttp() = default;

void QtHttp::get(const std::string& url, Seconds timeout, std::size_t maxBodyBytes,
                 Completion completion) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != "http" && scheme != "https")) {
        // Never inside get(): the completion runs on a later turn of the event loop.
        QMetaObject::invokeMethod(
            &m_network,
            [completion = std::move(completion)] {
                completion({false, 0, {}, "only http and https addresses are fetched"});
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    const auto milliseconds = static_cast<int>(std::clamp(timeout.count() * 1000.0, 1.0, 3.6e6));
    QNetworkReply* reply = m_network.get(request);
    // Why the request was given up, once it was.
    auto givenUp = std::make_shared<std::string>();
    auto body = std::make_shared<std::string>();
    // Takes what has arrived; false, with the request given up, when the body grew too long.
    auto take = [reply, body, givenUp, maxBodyBytes] {
        const QByteArray chunk = reply->readAll();
        if (body->size() + static_cast<std::size_t>(chunk.size()) > maxBodyBytes) {
            *givenUp = "the answer is larger than " + std::to_string(maxBodyBytes) + " bytes";
            body->clear();
            reply->abort();
            return false;
        }
        body->append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
        return true;
    };
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, givenUp, milliseconds] {
        *givenUp = "no whole answer within " + std::to_string(milliseconds) + " ms";
        reply->abort();
    });
    deadline->start(milliseconds);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [take] { (void)take(); });
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, body, givenUp, take, completion = std::move(completion)] {
            HttpResponse response;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // An answer with an error status is still an answer.
            if (givenUp->empty() && status.isValid() && take()) {
                response.transportOk = true;
                response.status = status.toInt();
                response.body = std::move(*body);
            } else {
                response.error = !givenUp->empty() ? *givenUp : reply->errorString().toStdString();
                if (response.error.empty()) response.error = "no answer";
            }
            reply->deleteLater();
            completion(std::move(response));
        });
}

}  // namespace kelvaro
