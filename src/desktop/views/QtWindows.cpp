#include "desktop/views/QtWindows.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "desktop/app/QtScreens.h"
#include "desktop/views/FloatingWindow.h"
#include "desktop/views/PanelView.h"
#include "desktop/views/PreviewView.h"
#include "desktop/views/SymbolIcons.h"
#include "desktop/views/ViewStyle.h"
#include "desktop/views/X11WindowHints.h"
#include "desktop/views/preferences/PreferencesView.h"

namespace kelvaro {
namespace {

// The preferences: titled, closable and minimisable, of a fixed size. Closing only hides it (it is
// never deleted on close), and the close is accepted: a quit asks every open window to close and
// gives up if one refuses.
class PreferencesWindow final : public QWidget {
public:
    PreferencesWindow(const WindowSpec& spec)
        : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                               Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint) {
        setWindowTitle(toQString(spec.title));
        setWindowIcon(applicationIcon());
        setFixedSize(static_cast<int>(spec.contentSize.width),
                     static_cast<int>(spec.contentSize.height));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // The window itself can hold the keyboard, so that no field has it when it opens: Qt
        // hands an activated window's focus to its first field otherwise.
        setFocusPolicy(Qt::ClickFocus);
    }

    void setContent(QWidget* content) {
        delete m_content;
        m_content = content;
        if (content) layout()->addWidget(content);
    }
    bool hasContent() const { return m_content != nullptr; }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        applyExactWindowTitle(*this);
        setFocus(Qt::OtherFocusReason);
    }

private:
    QWidget* m_content = nullptr;
};

}  // namespace

class QtWindows::QtWindow final : public Window {
public:
    QtWindow(QtWindows& owner, const WindowSpec& spec) : m_owner(owner), m_role(spec.role) {
        switch (spec.role) {
            case WindowRole::panel:
                m_widget = new FloatingWindow(FloatingWindow::Kind::panel);
                break;
            case WindowRole::preview:
                m_widget = new FloatingWindow(FloatingWindow::Kind::preview);
                break;
            case WindowRole::preferences:
                m_widget = new PreferencesWindow(spec);
                break;
        }
        if (spec.role != WindowRole::preferences) {
            m_widget->resize(static_cast<int>(spec.contentSize.width),
                             static_cast<int>(spec.contentSize.height));
        }
    }
    ~QtWindow() override { delete m_widget; }

    WindowRole role() const { return m_role; }
    QWidget* widget() const { return m_widget; }

    Rect frame() const override { return QtScreens::toCore(m_widget->geometry()); }
    void setFrame(const Rect& frame) override {
        const QRect r = QtScreens::toQt(frame);
        if (m_role == WindowRole::preferences) {
            // The content keeps its fixed size; the window manager adds the title bar around it.
            m_widget->setGeometry(QRect(r.topLeft(), m_widget->size()));
        } else {
            m_widget->setGeometry(r);
        }
    }
    bool isVisible() const override { return m_widget->isVisible(); }
    bool isKey() const override { return m_widget->isActiveWindow(); }
    void makeKeyAndOrderFront() override {
        m_owner.bindContent(*this);
        m_widget->show();
        m_widget->raise();
        m_widget->activateWindow();
    }
    void orderFrontRegardless() override {
        m_owner.bindContent(*this);
        m_widget->show();
        m_widget->raise();
    }
    void hide() override { m_widget->hide(); }
    void clearFocus() override {
        if (m_widget->focusPolicy() != Qt::NoFocus) {
            m_widget->setFocus(Qt::OtherFocusReason);
        } else if (QWidget* focus = m_widget->focusWidget()) {
            focus->clearFocus();
        }
    }

private:
    QtWindows& m_owner;
    WindowRole m_role;
    QWidget* m_widget = nullptr;
};

QtWindows::QtWindows(WindowContents contents, QObject* parent)
    : QObject(parent), m_contents(std::move(contents)) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (!isOwnWindow(window)) return;
        for (auto& [id, watch] : m_outsideClickWatches) watch.armed = true;
    });
    // Another application's window took the keyboard: for the armed watches, a click elsewhere.
    connect(qApp, &QApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) return;
        std::vector<std::uint64_t> due;
        for (const auto& [id, watch] : m_outsideClickWatches) {
            if (watch.armed) due.push_back(id);
        }
        for (const std::uint64_t id : due) {
            const auto it = m_outsideClickWatches.find(id);
            if (it == m_outsideClickWatches.end()) continue;
            const auto onClick = it->second.onClick;  // the call may end the watch
            onClick();
        }
    });
}

QtWindows::~QtWindows() = default;

Window& QtWindows::createWindow(const WindowSpec& spec) {
    auto& slot = m_windows[spec.role];
    if (!slot) {
        slot = std::make_unique<QtWindow>(*this, spec);
        bindContent(*slot);
    }
    return *slot;
}

Window* QtWindows::window(WindowRole role) {
    const auto it = m_windows.find(role);
    return it == m_windows.end() ? nullptr : it->second.get();
}

Window* QtWindows::keyWindow() {
    for (auto& [role, window] : m_windows) {
        if (window->isKey()) return window.get();
    }
    return nullptr;
}

QWidget* QtWindows::widget(WindowRole role) const {
    const auto it = m_windows.find(role);
    return it == m_windows.end() ? nullptr : it->second->widget();
}

void QtWindows::clearContents() {
    for (auto& [role, window] : m_windows) {
        window->hide();
        if (auto* floating = qobject_cast<FloatingWindow*>(window->widget())) {
            floating->setContent(nullptr);
        } else {
            static_cast<PreferencesWindow*>(window->widget())->setContent(nullptr);
        }
    }
}

bool QtWindows::isOwnWindow(const QWindow* window) const {
    if (!window) return false;
    for (const auto& [role, own] : m_windows) {
        if (own->widget()->windowHandle() == window) return true;
    }
    return false;
}

Subscription QtWindows::installOutsideClickMonitor(std::function<void()> onClick) {
    const std::uint64_t id = m_nextWatch++;
    // Armed at once only when the keyboard already is in a window of ours that is not the one
    // being opened, whose focus may be left over from its last showing.
    QWindow* focus = QGuiApplication::focusWindow();
    const QWidget* panel = widget(WindowRole::panel);
    const bool armed = QGuiApplication::applicationState() == Qt::ApplicationActive &&
                       isOwnWindow(focus) && (!panel || panel->windowHandle() != focus);
    m_outsideClickWatches.emplace(id, OutsideClickWatch{std::move(onClick), armed});
    QPointer<QtWindows> self(this);
    return Subscription([self, id] {
        if (self) self->m_outsideClickWatches.erase(id);
    });
}

void QtWindows::bindContent(QtWindow& window) {
    switch (window.role()) {
        case WindowRole::panel: {
            auto* floating = static_cast<FloatingWindow*>(window.widget());
            if (floating->content() || !m_contents.panel) return;
            if (PanelModel* model = m_contents.panel()) floating->setContent(new PanelView(*model));
            return;
        }
        case WindowRole::preview: {
            auto* floating = static_cast<FloatingWindow*>(window.widget());
            if (!floating->content()) floating->setContent(new PreviewView);
            if (!m_contents.preview) return;
            if (const auto content = m_contents.preview()) {
                static_cast<PreviewView*>(floating->content())->setContent(*content);
            }
            return;
        }
        case WindowRole::preferences: {
            auto* preferences = static_cast<PreferencesWindow*>(window.widget());
            if (preferences->hasContent() || !m_contents.preferences) return;
            if (PreferencesModel* model = m_contents.preferences()) {
                preferences->setContent(new PreferencesView(*model));
            }
            return;
        }
    }
}

}  // namespace kelvaro
