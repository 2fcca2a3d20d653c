#pragma once

#include <QWidget>
#include <functional>
#include <vector>

namespace kelvaro {

// A row of mutually exclusive options, the chosen one raised on a light segment.
class SegmentedControl final : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedControl(QWidget* parent = nullptr);

    void setOptions(const std::vector<QString>& titles, int selected);
    int selected() const { return m_selected; }
    void setOnChosen(std::function<void(int)> onChosen) { m_onChosen = std::move(onChosen); }
    // Where an option is drawn, for clicks in tests.
    QRect optionRect(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::vector<QString> m_titles;
    int m_selected = -1;
    std::function<void(int)> m_onChosen;
};

}  // namespace kelvaro
