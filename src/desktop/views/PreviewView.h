#pragma once

#include <QWidget>
#include <memory>

#include "panel/ClipPreview.h"

namespace kelvaro {

class WrappedText;

// The preview window's content: the beginning of one clip's text with a margin of 12 on every
// side, read-only and not selectable, cut off at the bottom when the window is shorter.
class PreviewView final : public QWidget {
    Q_OBJECT
public:
    explicit PreviewView(QWidget* parent = nullptr);
    ~PreviewView() override;

    void setContent(const ClipPreviewContent& content);
    const ClipPreviewContent& content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    ClipPreviewContent m_content;
    std::unique_ptr<WrappedText> m_text;
};

}  // namespace kelvaro
