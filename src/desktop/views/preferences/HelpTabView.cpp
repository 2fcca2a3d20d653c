#include "desktop/views/preferences/HelpTabView.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "desktop/views/ViewStyle.h"
#include "desktop/views/preferences/GroupedForm.h"

namespace kelvaro {
namespace {

// Keys drawn as a keycap: monospaced caption text on a rounded, faintly filled rectangle.
class Keycap final : public QLabel {
public:
    explicit Keycap(QWidget* parent = nullptr) : QLabel(parent) {
        setFont(resolveFont(help_style::keycapFont));
        setContentsMargins(static_cast<int>(help_metrics::keycapHorizontalInset),
                           static_cast<int>(help_metrics::keycapVerticalInset),
                           static_cast<int>(help_metrics::keycapHorizontalInset),
                           static_cast<int>(help_metrics::keycapVerticalInset));
        setAlignment(Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(resolveColor(help_style::keycapFill, colorSchemeOf(*this)));
            painter.drawRoundedRect(QRectF(rect()), help_metrics::keycapCornerRadius,
                                    help_metrics::keycapCornerRadius);
        }
        QLabel::paintEvent(event);
    }
};

}  // namespace

HelpTabView::HelpTabView(HelpContent& model, QWidget* parent) : QWidget(parent), m_model(model) {
    auto* form = new GroupedForm(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(form);

    GroupedForm::Section& shortcuts = form->addSection(toQString(HelpContent::kShortcutsSection));
    for (const HelpShortcutRow& row : m_model.shortcutRows()) {
        auto* keycap = new Keycap;
        m_keycaps.push_back(keycap);
        shortcuts.addRow(toQString(row.label), keycap);
    }
    GroupedForm::Section& tips = form->addSection(toQString(HelpContent::kTipsSection));
    auto* tipsBox = new QWidget;
    auto* tipsLayout = new QVBoxLayout(tipsBox);
    tipsLayout->setContentsMargins(0, 2, 0, 2);
    tipsLayout->setSpacing(8);
    for (std::size_t i = 0; i < m_model.tips().size(); ++i) {
        QLabel* tip = makeNoteLabel(QString(), tipsBox);
        tip->setFont(resolveFont(help_style::tipFont));
        m_tips.push_back(tip);
        tipsLayout->addWidget(tip);
    }
    tips.addWideRow(tipsBox);
    m_changed = m_model.changed.connect([this] { refresh(); });
    refresh();
}

void HelpTabView::refresh() {
    const auto rows = m_model.shortcutRows();
    for (std::size_t i = 0; i < rows.size() && i < m_keycaps.size(); ++i) {
        m_keycaps[i]->setText(toQString(rows[i].keycap));
    }
    const auto tips = m_model.tips();
    for (std::size_t i = 0; i < tips.size() && i < m_tips.size(); ++i) {
        m_tips[i]->setText(toQString(tips[i]));
    }
}

}  // namespace kelvaro
