#pragma once

#include <QScrollArea>
#include <QString>
#include <functional>

class QVBoxLayout;
class QLabel;

namespace kelvaro {

// A form in the grouped style of settings windows: sections one under another, each an optional
// title over a rounded box of rows separated by thin lines. It scrolls when taller than the tab.
class GroupedForm final : public QScrollArea {
    Q_OBJECT
public:
    class Section;

    explicit GroupedForm(QWidget* parent = nullptr);

    // A new section at the end; an empty title shows none.
    Section& addSection(const QString& title);
    // Drops every section, to build the form anew.
    void clear();
    // Called when the user clicks on the form away from every control.
    void setOnBackgroundClicked(std::function<void()> onClicked) {
        m_onBackgroundClicked = std::move(onClicked);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_body;
    QVBoxLayout* m_sections;
    std::function<void()> m_onBackgroundClicked;
};

// One row of a section's box; it draws the line that parts it from the row above.
class FormRow final : public QWidget {
    Q_OBJECT
public:
    explicit FormRow(QWidget* parent = nullptr);
    void setDivided(bool divided);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_divided = false;
};

class GroupedForm::Section final : public QWidget {
    Q_OBJECT
public:
    explicit Section(QWidget* parent = nullptr);

    // A row: the label at the left, the control at the right, inserted at `index` (the end when
    // negative). Returns the row.
    FormRow* addRow(const QString& label, QWidget* control, const QString& tooltip = {},
                    int index = -1);
    // A row holding one widget across the width.
    FormRow* addWideRow(QWidget* content);
    // A small secondary text under the previous row, inside the box.
    QLabel* addNote(const QString& text);
    // Rows shown or hidden: only lines between visible rows are drawn.
    void refreshDividers();
    int rowIndex(QWidget* row) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_rows;
};

// A text in the caption font and the secondary colour that wraps.
QLabel* makeNoteLabel(const QString& text, QWidget* parent = nullptr);

}  // namespace kelvaro
