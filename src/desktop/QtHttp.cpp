#include "desktop/QtHttp.h"

#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace kelvaro {

QtHttp::QtHttp() = default;
QtHttp::~QtHttp() = default;

void QtHttp::get(const std::string& url, Seconds timeout, Completion completion) {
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
    request.setTransferTimeout(milliseconds);
    QNetworkReply* reply = m_network.get(request);
    QObject::connect(
        reply, &QNetworkReply::finished, reply, [reply, completion = std::move(completion)] {
            HttpResponse response;
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // An answer with an error status is still an answer.
            if (status.isValid()) {
                response.transportOk = true;
                response.status = status.toInt();
                const QByteArray body = reply->readAll();
                response.body.assign(body.constData(), static_cast<std::size_t>(body.size()));
            } else {
                response.error = reply->errorString().toStdString();
                if (response.error.empty()) response.error = "no answer";
            }
            reply->deleteLater();
            completion(std::move(response));
        });
}

}  // namespace kelvaro
