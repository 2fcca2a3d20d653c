#pragma once

#include <QWidget>
#include <array>

#include "platform/Signal.h"
#include "preferences/DataSettings.h"

class QLabel;
class QPushButton;

namespace kelvaro {

// The Data tab: the history's statistics and the export, import and clear buttons; the clear
// confirmation shows while the model asks for it.
class DataTabView final : public QWidget {
    Q_OBJECT
public:
    explicit DataTabView(DataSettings& model, QWidget* parent = nullptr);

    QLabel& statisticValue(std::size_t index) { return *m_values[index]; }
    QPushButton& clearButton() { return *m_clear; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void applyColors();
    void confirmClear();

    DataSettings& m_model;
    std::array<QLabel*, 2> m_values{};
    QPushButton* m_clear;
    bool m_confirming = false;
    Subscription m_changed;
};

}  // namespace kelvaro
