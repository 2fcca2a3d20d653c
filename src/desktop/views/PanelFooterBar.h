#pragma once

#include <QWidget>
#include <functional>

#include "panel/PanelFooter.h"

class QLabel;

namespace kelvaro {

class ColoredLabel;
class IconButton;

// The footer row on its shade: the size text in its usage colour with the limits as tooltip, and
// the menu button whose menu lists the model's commands.
class PanelFooterBar final : public QWidget {
    Q_OBJECT
public:
    explicit PanelFooterBar(QWidget* parent = nullptr);

    void setState(const PanelFooterState& state);
    void setOnMenuChosen(std::function<void(FooterMenuAction)> onChosen) {
        m_onChosen = std::move(onChosen);
    }
    QLabel& sizeLabel();
    IconButton& menuButton() { return *m_menuButton; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void popUpMenu();

    PanelFooterState m_state;
    ColoredLabel* m_text;
    IconButton* m_menuButton;
    std::function<void(FooterMenuAction)> m_onChosen;
};

}  // namespace kelvaro
