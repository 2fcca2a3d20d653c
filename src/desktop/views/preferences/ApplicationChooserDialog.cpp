#include "desktop/views/preferences/ApplicationChooserDialog.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "desktop/views/QtKeys.h"
#include "desktop/views/SymbolIcons.h"
#include "desktop/views/ViewStyle.h"
#include "desktop/views/preferences/GroupedForm.h"

namespace kelvaro {

namespace cm = chooser_metrics;

// The chooser's rows for the list view: the name, the icon, and the note of an application that
// cannot be chosen, which is shown disabled.
class ApplicationChoiceListModel final : public QAbstractListModel {
public:
    static constexpr int kNoteRole = Qt::UserRole + 1;
    static constexpr int kBundleIDRole = Qt::UserRole + 2;

    explicit ApplicationChoiceListModel(const ApplicationChooser& chooser, QObject* parent)
        : QAbstractListModel(parent), m_chooser(chooser) {}

    // A new set of rows resets the view; the same rows with another selection only repaint.
    void update() {
        std::vector<std::string> ids;
        ids.reserve(m_chooser.rows().size());
        for (const ApplicationChoiceRow& row : m_chooser.rows()) ids.push_back(row.bundleID);
        if (ids != m_ids) {
            beginResetModel();
            m_ids = std::move(ids);
            endResetModel();
        } else if (!m_ids.empty()) {
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
        }
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_ids.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const ApplicationChoiceRow* row = rowAt(index);
        if (!row) return {};
        switch (role) {
            case Qt::DisplayRole:
                return toQString(row->displayName);
            case Qt::DecorationRole:
                return icon(row->iconName);
            case Qt::ToolTipRole:
                return row->note.empty() ? toQString(row->bundleID) : toQString(row->note);
            case kNoteRole:
                return toQString(row->note);
            case kBundleIDRole:
                return toQString(row->bundleID);
            default:
                return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const ApplicationChoiceRow* row = rowAt(index);
        if (!row || !row->isEnabled) return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

private:
    const ApplicationChoiceRow* rowAt(const QModelIndex& index) const {
        const auto& rows = m_chooser.rows();
        if (!index.isValid() || index.row() >= static_cast<int>(rows.size())) return nullptr;
        return &rows[static_cast<std::size_t>(index.row())];
    }
    // Theme lookups are kept: typing a search shows the same icons again and again.
    QIcon icon(const std::string& name) const {
        const QString key = toQString(name);
        auto it = m_icons.find(key);
        if (it == m_icons.end()) it = m_icons.insert(key, installedApplicationIcon(name));
        return *it;
    }

    const ApplicationChooser& m_chooser;
    std::vector<std::string> m_ids;
    mutable QHash<QString, QIcon> m_icons;
};

namespace {

// A row with its note ("Already ignored") at the right edge, in the disabled text colour.
class ChoiceDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QString note = index.data(ApplicationChoiceListModel::kNoteRole).toString();
        QStyleOptionViewItem nameOption(option);
        const int noteWidth =
            note.isEmpty() ? 0 : option.fontMetrics.horizontalAdvance(note) + 2 * kNoteMargin;
        // The name gives way to the note rather than running under it.
        nameOption.rect.setRight(option.rect.right() - noteWidth);
        QStyledItemDelegate::paint(painter, nameOption, index);
        if (note.isEmpty()) return;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Disabled, QPalette::Text));
        painter->drawText(option.rect.adjusted(0, 0, -kNoteMargin, 0),
                          Qt::AlignRight | Qt::AlignVCenter, note);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), static_cast<int>(cm::rowHeight)));
        return size;
    }

private:
    static constexpr int kNoteMargin = 8;
};

}  // namespace

ApplicationChooserDialog::ApplicationChooserDialog(PrivacySettings& model, QWidget* parent)
    : QDialog(parent), m_model(model) {
    const ApplicationChooser& chooser = m_model.chooser();
    setWindowTitle(toQString(ApplicationChooser::kTitle));
    resize(static_cast<int>(cm::width), static_cast<int>(cm::height));

    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(toQString(ApplicationChooser::kMessage), this);
    message->setWordWrap(true);
    layout->addWidget(message);

    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(toQString(ApplicationChooser::kSearchPlaceholder));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);

    m_rows = new ApplicationChoiceListModel(chooser, this);
    m_list = new QListView(this);
    m_list->setModel(m_rows);
    m_list->setItemDelegate(new ChoiceDelegate(m_list));
    const int icon = static_cast<int>(cm::rowIconSize);
    m_list->setIconSize(QSize(icon, icon));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_list, 1);
    m_empty = makeNoteLabel(QString(), this);
    m_empty->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_empty, 1);

    auto* buttons = new QHBoxLayout;
    m_file = new QPushButton(toQString(ApplicationChooser::kFileButton), this);
    m_cancel = new QPushButton(toQString(ApplicationChooser::kCancelButton), this);
    m_add = new QPushButton(toQString(ApplicationChooser::kAddButton), this);
    m_add->setDefault(true);
    buttons->addWidget(m_file);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_add);
    layout->addLayout(buttons);

    // The search field keeps the focus while the arrows move through the list, as in a launcher.
    m_search->installEventFilter(this);
    m_list->installEventFilter(this);
    m_search->setFocus();

    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_model.chooser().setSearchText(text.toStdString()); });
    connect(
        m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) {
            if (m_syncing || !current.isValid()) return;
            m_model.chooser().select(
                current.data(ApplicationChoiceListModel::kBundleIDRole).toString().toStdString());
        });
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        m_model.addChosenApp(
            index.data(ApplicationChoiceListModel::kBundleIDRole).toString().toStdString());
    });
    connect(m_add, &QPushButton::clicked, this, [this] { m_model.addSelectedChoice(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_model.cancelChooser(); });
    connect(m_file, &QPushButton::clicked, this, [this] { m_model.addAppFromFile(); });
    m_changed = m_model.chooser().changed.connect([this] { refresh(); });
    refresh();
}

ApplicationChooserDialog::~ApplicationChooserDialog() = default;

void ApplicationChooserDialog::reject() {
    // Escape and the window's close button: the model closes the chooser, and the tab this dialog.
    m_model.cancelChooser();
}

bool ApplicationChooserDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const std::optional<KeyEvent> key = neutralKeyEvent(*static_cast<QKeyEvent*>(event));
        if (key && m_model.chooserKeyDown(*key)) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ApplicationChooserDialog::refresh() {
    const ApplicationChooser& chooser = m_model.chooser();
    m_syncing = true;
    m_rows->update();
    const std::vector<ApplicationChoiceRow>& rows = chooser.rows();
    QModelIndex selected;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].isSelected) selected = m_rows->index(static_cast<int>(i));
    }
    if (selected.isValid()) {
        m_list->selectionModel()->setCurrentIndex(selected, QItemSelectionModel::ClearAndSelect);
        m_list->scrollTo(selected);
    } else {
        m_list->selectionModel()->clear();
    }
    m_syncing = false;
    if (m_search->text().toStdString() != chooser.searchText())
        m_search->setText(toQString(chooser.searchText()));
    const bool empty = rows.empty();
    m_empty->setText(toQString(chooser.emptyText()));
    m_empty->setVisible(empty);
    m_list->setVisible(!empty);
    m_add->setEnabled(chooser.isAddEnabled());
}

}  // namespace kelvaro
