#pragma once

#include <QWidget>

namespace kelvaro {

// The borderless floating window of the panel and the preview: above other windows, on every
// workspace, out of the task bar and the window switcher, with corners of radius 12 on a nearly
// opaque background. The preview kind never takes the keyboard.
class FloatingWindow : public QWidget {
    Q_OBJECT
public:
    enum class Kind { panel, preview };
    explicit FloatingWindow(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    // The content fills the window; the window owns it.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Kind m_kind;
    QWidget* m_content = nullptr;
};

}  // namespace kelvaro
