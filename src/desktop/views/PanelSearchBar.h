#pragma once

#include <QWidget>

class QLineEdit;

namespace kelvaro {

class SearchField;

// The search bar: the magnifying glass and a plain field without bezel, background or focus ring.
// Its text follows the model's both ways: edits go to the model at every keystroke, and the
// model's text is shown whenever it differs from the field's (Escape clears it from the model).
class PanelSearchBar final : public QWidget {
    Q_OBJECT
public:
    PanelSearchBar(SearchField& model, QWidget* parent = nullptr);
    ~PanelSearchBar() override;

    QLineEdit& field() { return *m_field; }
    // Shows the model's text if the field holds another.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    SearchField& m_model;
    QLineEdit* m_field;
    struct Subscriptions;
    std::unique_ptr<Subscriptions> m_subscriptions;
};

}  // namespace kelvaro
