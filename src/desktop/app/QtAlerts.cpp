#include "desktop/app/QtAlerts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <memory>
#include <vector>

namespace kelvaro {

namespace {

constexpr int kIconSide = 64;
constexpr int kBadgeSide = 28;

QPixmap alertPixmap(const QIcon& icon, AlertStyle style) {
    QPixmap pixmap = icon.pixmap(kIconSide, kIconSide);
    if (style != AlertStyle::warning) return pixmap;
    if (pixmap.isNull()) {
        pixmap = QPixmap(kIconSide, kIconSide);
        pixmap.fill(Qt::transparent);
    }
    const QIcon badge = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    QPainter painter(&pixmap);
    painter.drawPixmap(kIconSide - kBadgeSide, kIconSide - kBadgeSide,
                       badge.pixmap(kBadgeSide, kBadgeSide));
    return pixmap;
}

// A message box wraps its texts between words, and only near the screen's width anywhere, so one
// long word (an address or a hash in update notes) would widen the box to the screen's edge and
// past it. A word longer than this many characters may break between any two of them.
constexpr qsizetype kLongestUnbrokenWord = 40;
constexpr char16_t kZeroWidthSpace = u'\u200B';

// The text with a break opportunity between the characters of every overlong word.
QString breakableText(const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    std::vector<qsizetype> bounds{0};
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary())
        bounds.push_back(at);
    const auto count = static_cast<qsizetype>(bounds.size()) - 1;
    const auto character = [&](qsizetype i) {
        const auto index = static_cast<std::size_t>(i);
        return QStringView(text).sliced(bounds[index], bounds[index + 1] - bounds[index]);
    };
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < count;) {
        qsizetype end = i;
        while (end < count && !character(end).front().isSpace()) ++end;
        const bool overlong = end - i > kLongestUnbrokenWord;
        for (qsizetype k = i; k < end; ++k) {
            if (overlong && k > i) result += QChar(kZeroWidthSpace);
            result += character(k);
        }
        if (end < count) result += character(end);  // the space after the word
        i = end + 1;
    }
    return result;
}

// A message box showing the request, with its buttons in the request's order. Its texts are
// shown as written: texts from elsewhere (a version number and notes from the update server,
// a file's error) must not become markup with links the box would open.
std::unique_ptr<QMessageBox> makeBox(const QIcon& icon, const AlertRequest& request,
                                     std::vector<QAbstractButton*>& buttons,
                                     QWidget* parent = nullptr) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(QApplication::applicationDisplayName());
    box->setIconPixmap(alertPixmap(icon, request.style));
    box->setTextFormat(Qt::PlainText);
    box->setText(breakableText(request.message));
    box->setInformativeText(breakableText(request.informativeText));
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    const std::vector<std::string> titles =
        request.buttons.empty() ? std::vector<std::string>{"OK"} : request.buttons;
    // One role for every button keeps them in the request's order.
    for (const std::string& title : titles)
        buttons.push_back(box->addButton(QString::fromStdString(title), QMessageBox::ActionRole));
    box->setDefaultButton(qobject_cast<QPushButton*>(buttons.front()));
    box->setEscapeButton(buttons.back());
    if (request.suppressionTitle) {
        auto* checkBox = new QCheckBox(QString::fromStdString(*request.suppressionTitle));
        box->setCheckBox(checkBox);  // the box owns it
    }
    return box;
}

AlertResponse responseOf(const QMessageBox& box, const std::vector<QAbstractButton*>& buttons) {
    AlertResponse response;
    response.buttonIndex = buttons.size() - 1;  // closed without a button
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) response.buttonIndex = i;
    response.suppressed = box.checkBox() && box.checkBox()->isChecked();
    return response;
}

}  // namespace

AlertResponse QtAlerts::runModal(const AlertRequest& request) {
    std::vector<QAbstractButton*> buttons;
    auto box = makeBox(m_icon, request, buttons);
    box->exec();
    return responseOf(*box, buttons);
}

void QtAlerts::beginSheet(Window& parent, const AlertRequest& request, Completion completion) {
    auto buttons = std::make_shared<std::vector<QAbstractButton*>>();
    QWidget* parentWidget = m_widgetOf ? m_widgetOf(parent) : nullptr;
    QMessageBox* box = makeBox(m_icon, request, *buttons, parentWidget).release();
    // With a parent, open() makes the box modal to that window alone, as a sheet is.
    box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, buttons, completion = std::move(completion)](int) {
                         if (completion) completion(responseOf(*box, *buttons));
                     });
    box->open();
}

}  // namespace kelvaro
