#include "desktop/views/PanelView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "desktop/views/ClipListView.h"
#include "desktop/views/FilterTabBarView.h"
#include "desktop/views/PanelFooterBar.h"
#include "desktop/views/PanelSearchBar.h"
#include "desktop/views/ViewStyle.h"
#include "panel/PanelFixture.h"

namespace kelvaro {
namespace {

class PanelViewTest : public PanelFixture {
protected:
    void showPanel() {
        view = std::make_unique<PanelView>(*model);
        view->resize(360, 480);
        view->show();
        scheduler.runPending();
        QCoreApplication::processEvents();
    }

    // Shows the panel as the window with the keyboard, its search field focused.
    void showActivePanel() {
        showPanel();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        view->searchBar().field().setFocus();
        QCoreApplication::processEvents();
    }
    bool rowInView(int row) {
        ClipListView& list = view->list();
        const QRect rect = list.visualRect(list.model()->index(row, 0));
        return rect.isValid() && list.viewport()->rect().contains(rect);
    }

    std::unique_ptr<PanelView> view;
};

TEST_F(PanelViewTest, FooterShowsTheModelsTextAndFollowsTheHistory) {
    addClips({"one", "two"});
    showPanel();
    EXPECT_EQ(view->footer().sizeLabel().text(), toQString(model->footer().text));
    EXPECT_EQ(view->footer().sizeLabel().toolTip(), toQString(model->footer().tooltip));
    EXPECT_TRUE(view->footer().sizeLabel().text().startsWith(QStringLiteral("2 clips")));

    addClip("three");
    EXPECT_TRUE(view->footer().sizeLabel().text().startsWith(QStringLiteral("3 clips")));
}

TEST_F(PanelViewTest, SearchFieldWritesTheQueryAndShowsItWhenClearedElsewhere) {
    addClips({"apple pie", "banana", "apple juice"});
    showPanel();
    QLineEdit& field = view->searchBar().field();
    EXPECT_EQ(field.placeholderText(), QStringLiteral("Search..."));

    QTest::keyClicks(&field, QStringLiteral("apple"));
    EXPECT_EQ(store->panelSearch(), "apple");
    EXPECT_EQ(view->list().model()->rowCount(), 2);

    store->setPanelSearch("");
    EXPECT_EQ(field.text(), QString());
    EXPECT_EQ(view->list().model()->rowCount(), 3);
}

TEST_F(PanelViewTest, ClickOnATabSwitchesIt) {
    addClips({"a", "b"});
    store->togglePin(store->clips().back().id);
    showPanel();
    FilterTabBarView& bar = view->tabBar();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(FilterTab::pinned).center().toPoint());
    EXPECT_EQ(store->tabDisplayed(), FilterTab::pinned);
    scheduler.advance(0.3);
    EXPECT_EQ(store->panelFilterTab(), FilterTab::pinned);
    EXPECT_EQ(view->list().model()->rowCount(), 1);
}

TEST_F(PanelViewTest, ClickOnARowChoosesItsClip) {
    addClips({"first", "second", "third"});
    showPanel();
    ClipListView& list = view->list();
    const QRect row = list.visualRect(list.model()->index(1, 0));
    ASSERT_TRUE(row.isValid());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
    scheduler.runPending();
    EXPECT_EQ(pasteboard.contents().text, std::optional<std::string>("second"));
    EXPECT_NE(std::find(host.calls().begin(), host.calls().end(), "close"), host.calls().end());
}

// "Rename..." puts a field over the row's title; typing and Return in it rename the clip, and
// that Return goes no further: nothing is pasted and the panel stays open.
TEST_F(PanelViewTest, RenameFieldEditsTheClipsName) {
    addClips({"first", "second"});
    showPanel();
    model->rowMenuChosen(1, RowMenuAction::rename);
    ClipListView& list = view->list();
    auto* field = qobject_cast<QLineEdit*>(list.indexWidget(list.model()->index(1, 0)));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("Name..."));
    EXPECT_FALSE(field->hasFocus());

    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Notes"));
    QTest::keyClick(field, Qt::Key_Return);
    scheduler.runPending();
    QCoreApplication::processEvents();
    EXPECT_EQ(store->clips()[1].customName, std::optional<std::string>("Notes"));
    EXPECT_EQ(host.calls(), std::vector<std::string>{});
    EXPECT_EQ(list.indexWidget(list.model()->index(1, 0)), nullptr);
    EXPECT_EQ(list.model()->data(list.model()->index(1, 0), Qt::DisplayRole).toString(),
              QStringLiteral("Notes"));
}

// A copy arriving while a rename field has the keyboard rebuilds the list and the field with it;
// the panel's keys work again at once.
TEST_F(PanelViewTest, ACopyDuringARenameLeavesThePanelItsKeys) {
    addClips({"first", "second"});
    showActivePanel();
    model->rowMenuChosen(1, RowMenuAction::rename);
    ClipListView& list = view->list();
    auto* field = qobject_cast<QLineEdit*>(list.indexWidget(list.model()->index(1, 0)));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(model->renameFieldHasFocus());

    addClip("a new copy");
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->renameFieldHasFocus());
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : view.get(), Qt::Key_Escape);
    EXPECT_EQ(host.calls(), std::vector<std::string>{"close"});
}

// A search for two words: the space goes into the field.
TEST_F(PanelViewTest, SpaceTypesIntoTheSearch) {
    addClips({"apple pie", "apple", "pie"});
    showActivePanel();
    QTest::keyClicks(&view->searchBar().field(), QStringLiteral("apple pie"));
    EXPECT_EQ(store->panelSearch(), "apple pie");
    EXPECT_EQ(view->list().model()->rowCount(), 1);
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(PanelViewTest, AnOpeningSelectsTheKeptSearchSoTypingReplacesIt) {
    addClips({"apple", "banana"});
    store->setPanelSearch("apple");
    showActivePanel();
    store->raisePanelOpenCount();
    model->searchField().windowBecameKey(true);
    scheduler.runPending();
    QLineEdit& field = view->searchBar().field();
    EXPECT_EQ(field.selectedText(), QStringLiteral("apple"));
    QTest::keyClicks(&field, QStringLiteral("ban"));
    EXPECT_EQ(store->panelSearch(), "ban");
}

TEST_F(PanelViewTest, AnOpeningKeepsTheSelectedRowInView) {
    std::vector<std::string> texts;
    for (int i = 0; i < 40; ++i) texts.push_back("clip " + std::to_string(i));
    addClips(texts);
    showPanel();
    store->setSelectedClipID(store->clips()[3].id);
    store->raisePanelOpenCount();
    scheduler.runPending();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->list().verticalScrollBar()->value(), 0);  // near the top: the top shows

    store->setSelectedClipID(store->clips()[30].id);
    store->raisePanelOpenCount();
    scheduler.runPending();
    QCoreApplication::processEvents();
    EXPECT_TRUE(rowInView(30));
}

TEST_F(PanelViewTest, TheDriveBadgeShowsItsTooltip) {
    addClip(std::string(3000, 'x'));  // over the 1 KB clip limit: stored on disk
    showPanel();
    ClipListView& list = view->list();
    const QRect row = list.visualRect(list.model()->index(0, 0));
    ASSERT_TRUE(row.isValid());
    // What shows after a tooltip request at point (a tooltip goes away after a short delay).
    const auto tooltipAt = [&](QPoint point) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        QHelpEvent event(QEvent::ToolTip, point, list.viewport()->mapToGlobal(point));
        QCoreApplication::sendEvent(list.viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QString found;
    for (int x = row.right(); x > row.center().x() && found.isEmpty(); x -= 3) {
        found = tooltipAt({x, row.center().y()});
    }
    EXPECT_EQ(found, QStringLiteral("Large clip — stored on disk"));
    EXPECT_EQ(tooltipAt({row.left() + 40, row.center().y()}), QString());  // the title has none
}

}  // namespace
}  // namespace kelvaro
