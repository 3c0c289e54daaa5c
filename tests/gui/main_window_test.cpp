// The main window offscreen over the dune sample: what the grids show, typing into a cell and undoing
// it, the cursor keys across the grids, commands from the menus, and paging through a long table.

#include <filesystem>

#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <set>

#include "commands/families.h"
#include "editor/dispatch.h"
#include "editor/grid_control.h"
#include "editor/menus/compute_ids.h"
#include "editor/menus/edit_ids.h"
#include "editor/menus/file_ids.h"
#include "editor/menus/modules_ids.h"
#include "editor/menus/options_ids.h"
#include "editor/menus/rows_ids.h"
#include "editor/menus/taxa_ids.h"
#include "editor/session.h"
#include "gui/artdb_window.h"
#include "gui/dialog_windows.h"
#include "gui/drawing_window.h"
#include "gui/grid_model.h"
#include "gui/grid_view.h"
#include "gui/lines_model.h"
#include "gui/main_window.h"
#include "gui/qt_port.h"
#include "platform/script_ui.h"
#include "species/art_db.h"
#include "support/test_files.h"
#include "support/test_paths.h"

namespace tav {

namespace {

// Answers the dialogs from tokens, but shows windows that draw as the desktop does.
class ScriptWithDrawings : public ScriptUi {
  public:
    void showDrawingWindow(DrawingWindow& window) override {
        DrawingDialog dialog(window);
        dialog.exec();
    }
};

QAction* menuCommand(QMenuBar* bar, const QString& menu, const QString& command) {
    for (QAction* m : bar->actions())
        if (m->text() == menu && m->menu())
            for (QAction* a : m->menu()->actions())
                if (a->text() == command) return a;
    return nullptr;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<testing::TempDir> dir_;
    std::unique_ptr<ScriptWithDrawings> script_;
    std::unique_ptr<QtPort> port_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<MainWindow> window_;

    void open(const std::string& table) {
        cleanup();
        dir_ = std::make_unique<testing::TempDir>();
        script_ = std::make_unique<ScriptWithDrawings>();
        port_ = std::make_unique<QtPort>();
        port_->answerFrom(script_.get());
        session_ = std::make_unique<Session>(*port_, 1);
        StartOptions o;
        o.catalogueFile = std::string(tav::testing::sourceDir()) + "/data/tavolex.$ms";
        o.dataFolder = dir_->path();
        o.settingsSource = SettingsSource::Defaults;
        o.tableFile = table;
        QVERIFY(session_->start(o).ok());
        dispatcher_ = std::make_unique<Dispatcher>();
        addCommandFamilies(*dispatcher_, *session_);
        window_ = std::make_unique<MainWindow>(*session_, *dispatcher_, *port_);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        window_->refresh();
    }
    QString shown(Grid grid, int row, int col) {
        GridModel* m = window_->model(grid);
        return m->data(m->index(row, col), Qt::DisplayRole).toString();
    }

  private Q_SLOTS:
    void init() { open(std::string(tav::testing::samplesDir()) + "/dune.tab"); }
    void cleanup() {
        window_.reset();
        dispatcher_.reset();
        session_.reset();
    }

    void theGridsShowTheTable() {
        QCOMPARE(shown(Grid::FieldNames, 3, 0), QString("Management"));
        QCOMPARE(shown(Grid::HeaderValues, 3, 1), QString("BF"));
        QCOMPARE(shown(Grid::SpeciesNames, 0, 0), QString("Achillea millefolium"));
        QCOMPARE(shown(Grid::Covers, 0, 1), QString("3"));
        QCOMPARE(window_->model(Grid::SpeciesNames)->rowCount(), 30);
        QVERIFY(window_->windowTitle().contains("dune.tab"));
        // The desktop's own handlers name commands of the registry only.
        QVERIFY(dispatcher_->refused().empty());
    }

    void typingGoesIntoTheTableAndUndoTakesItBack() {
        GridView* v = window_->view(Grid::Covers);
        v->setFocus();
        v->setCurrentIndex(window_->model(Grid::Covers)->index(0, 2));
        // The first key opens the cell's editor with it; the rest goes to the editor.
        QTest::keyClick(v, '2');
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(qobject_cast<QLineEdit*>(editor));
        QTest::keyClicks(editor, "a");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();  // the view commits after the key
        QCOMPARE(QString::fromStdString(std::string(session_->buffer().Get('A', 2, 0))), QString("2a"));
        QVERIFY(session_->modified());
        window_->button(cmd::kUndo)->trigger();  // the undo button
        QCOMPARE(QString::fromStdString(std::string(session_->buffer().Get('A', 2, 0))), QString(""));
        QCOMPARE(shown(Grid::Covers, 0, 2), QString(""));
    }

    void redoHasTheKeysOfOtherEditors() {
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        const std::string before(session_->buffer().Get('A', 2, 0));
        GridView* v = window_->view(Grid::Covers);
        v->setFocus();
        v->setCurrentIndex(window_->model(Grid::Covers)->index(0, 2));
        QTest::keyClick(v, '2');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        for (const QKeyCombination redo : {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z}) {
            QTest::keyClick(window_->view(Grid::Covers), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(std::string(session_->buffer().Get('A', 2, 0)), before);
            QTest::keyClick(window_->view(Grid::Covers), redo.key(), redo.keyboardModifiers());
            QCOMPARE(std::string(session_->buffer().Get('A', 2, 0)), std::string("2"));
        }
    }

    // Ctrl+End goes to the last cell of the part, Ctrl+Home back to the grid's first cell.
    void ctrlEndAndCtrlHome() {
        const TEditBuffer& b = session_->buffer();
        const int lastCol = b.GetColCount() - 1;
        const struct {
            Grid from;
            Qt::Key key;
            Grid to;
            int col, row;
        } cases[] = {
            {Grid::Covers, Qt::Key_End, Grid::Covers, lastCol, b.GetRowCount('A') - 1},
            {Grid::SpeciesNames, Qt::Key_End, Grid::Covers, lastCol, b.GetRowCount('A') - 1},
            {Grid::FieldNames, Qt::Key_End, Grid::HeaderValues, lastCol, b.GetRowCount('K') - 1},
            {Grid::Covers, Qt::Key_Home, Grid::Covers, 0, 0},
            {Grid::SpeciesNames, Qt::Key_Home, Grid::SpeciesNames, 0, 0},
        };
        for (const auto& c : cases) {
            tav::setCursor(*session_, c.from, 'N', 'N', false, true, 3, 2);
            window_->refresh();
            QTest::keyClick(window_->view(c.from), c.key, Qt::ControlModifier);
            QVERIFY(session_->cursor().grid == c.to);
            QCOMPARE(session_->cursor().col, c.col);
            QCOMPARE(session_->cursor().row, c.row);
            GridModel* m = window_->model(c.to);
            QCOMPARE(window_->view(c.to)->currentIndex(), m->index(m->viewRow(c.row), m->viewCol(c.col)));
        }
    }

    // The title bar marks unsaved changes with "*" after the table's name; a save takes the mark away
    // and says so in the status bar.
    void theTitleMarksUnsavedChangesAndASaveSaysSo() {
        testing::TempDir tables;
        std::filesystem::copy_file(std::string(tav::testing::samplesDir()) + "/dune.tab",
                                   tables.file("dune.tab"));
        open(tables.file("dune.tab"));
        auto title = [this] { return window_->windowHandle()->title(); };
        QVERIFY(title().contains("dune.tab "));
        QVERIFY(!title().contains("*"));
        auto type = [this](char key) {
            GridView* v = window_->view(Grid::Covers);
            v->setFocus();
            v->setCurrentIndex(window_->model(Grid::Covers)->index(0, 2));
            QTest::keyClick(v, key);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        type('2');
        QVERIFY(title().contains("dune.tab* "));
        window_->action(cmd::kSave)->trigger();
        QVERIFY(!title().contains("*"));
        QCOMPARE(window_->statusBar()->currentMessage(),
                 QString::fromStdString("Tabelle gespeichert: " + tables.file("dune.tab")));
        // The next change is unsaved again.
        type('3');
        QVERIFY(title().contains("dune.tab* "));
        QVERIFY(window_->statusBar()->currentMessage().isEmpty());
    }

    // The file menu's "1", "2", "3" show the last tables (a long path shortened to its file name),
    // and a place without a table is hidden.
    void theFileMenuShowsTheLastTables() {
        auto& history = session_->settings().FileHistory;
        history[0] = "/daten/eins.tab";
        history[1] = "/daten/aufnahmen/2024/sommer/duenen/zwei.tab";
        window_->refresh();
        QCOMPARE(window_->action(cmd::kHistory1)->text(), QString("1 /daten/eins.tab"));
        QCOMPARE(window_->action(cmd::kHistory2)->text(), QString("2 /daten/.../zwei.tab"));
        QVERIFY(window_->action(cmd::kHistory1)->isVisible());
        QVERIFY(!window_->action(cmd::kHistory3)->isVisible());
    }

    void caretKeysInsideTheTextAndCursorKeysOutside() {
        GridView* v = window_->view(Grid::Covers);
        v->setFocus();
        v->setCurrentIndex(window_->model(Grid::Covers)->index(0, 2));
        session_->settings().CurScrEinst.CR = false;
        session_->settings().Pruef.DeckSofort = false;  // "5x67" is no cover
        // Typed text: Right commits it and moves the cursor on.
        QTest::keyClick(v, '4');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QString::fromStdString(std::string(session_->buffer().Get('A', 2, 0))), QString("4"));
        QCOMPARE(session_->cursor().col, 3);
        // Enter switches to the caret inside the text: Left and Home stay in the cell.
        QTest::keyClick(window_->view(Grid::Covers), '5');
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(line);
        QTest::keyClicks(line, "67");
        QTest::keyClick(line, Qt::Key_Return);
        QTest::keyClick(line, Qt::Key_Left);
        QTest::keyClick(line, Qt::Key_Left);
        QTest::keyClicks(line, "x");
        QCOMPARE(line->text(), QString("5x67"));
        QCOMPARE(session_->cursor().col, 3);
        // Down always moves the cursor, with the text committed.
        QTest::keyClick(line, Qt::Key_Down);
        QCOMPARE(QString::fromStdString(std::string(session_->buffer().Get('A', 3, 0))), QString("5x67"));
        QCOMPARE(session_->cursor().row, 1);
    }

    void insDelAndF2() {
        GridView* v = window_->view(Grid::Covers);
        v->setFocus();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                          v->visualRect(window_->model(Grid::Covers)->index(0, 1)).center());
        QTest::keyClick(v, Qt::Key_Delete);
        QCOMPARE(QString::fromStdString(std::string(session_->buffer().Get('A', 1, 0))), QString(""));
        window_->action(cmd::kUndo)->trigger();  // undo
        QCOMPARE(QString::fromStdString(std::string(session_->buffer().Get('A', 1, 0))), QString("3"));
        // Copy the cell, paste it one row down with Ins.
        window_->action(cmd::kCopy)->trigger();
        QTest::keyClick(window_->view(Grid::Covers), Qt::Key_Down);
        QTest::keyClick(window_->view(Grid::Covers), Qt::Key_Insert);
        QCOMPARE(QString::fromStdString(std::string(session_->buffer().Get('A', 1, 1))), QString("3"));
        // F2: editing inside the text, the caret at its end.
        QTest::keyClick(window_->view(Grid::Covers), Qt::Key_F2);
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(line);
        QCOMPARE(line->cursorPosition(), 1);
        QVERIFY(!line->hasSelectedText());
    }

    void keysMoveTheCursorAcrossTheGrids() {
        GridView* v = window_->view(Grid::Covers);
        v->setFocus();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                          v->visualRect(window_->model(Grid::Covers)->index(2, 0)).center());
        QVERIFY(session_->cursor().grid == Grid::Covers);
        QCOMPARE(session_->cursor().row, 2);
        QTest::keyClick(v, Qt::Key_Down);
        QCOMPARE(session_->cursor().row, 3);
        QTest::keyClick(v, Qt::Key_Left);  // from the first releve to the species name
        QVERIFY(session_->cursor().grid == Grid::SpeciesNames);
        QCOMPARE(window_->view(Grid::SpeciesNames)->currentIndex().row(), 3);
    }

    // The row numbers of the name grids and the releve numbers of the data grids take marking clicks:
    // plain, Ctrl, Shift and a double click (press, release, press and the double click, as a real
    // mouse sends it), each as the margin clicks of the grids do.
    void clickingARowOrReleveNumberMarksIt() {
        auto click = [this](Grid g, int section, Qt::KeyboardModifiers mods, bool twice = false) {
            GridView* v = window_->view(g);
            QHeaderView* h = isNameGrid(g) ? v->verticalHeader() : v->horizontalHeader();
            const int along = h->sectionViewportPosition(section) + h->sectionSize(section) / 2;
            const QPoint at = isNameGrid(g) ? QPoint(h->width() / 2, along) : QPoint(along, h->height() / 2);
            QTest::mouseClick(h->viewport(), Qt::LeftButton, mods, at);
            if (!twice) return;
            QTest::mousePress(h->viewport(), Qt::LeftButton, mods, at);
            QTest::mouseDClick(h->viewport(), Qt::LeftButton, mods, at);
            QTest::mouseRelease(h->viewport(), Qt::LeftButton, mods, at);
        };
        const TEditBuffer& b = session_->buffer();
        click(Grid::SpeciesNames, 2, {});
        QCOMPARE(b.MroA().elements(), std::vector<int>{2});
        QVERIFY(session_->cursor().grid == Grid::SpeciesNames);
        QCOMPARE(session_->cursor().row, 2);
        click(Grid::SpeciesNames, 5, Qt::ControlModifier);
        QCOMPARE(b.MroA().elements(), (std::vector<int>{2, 5}));
        click(Grid::SpeciesNames, 4, Qt::ShiftModifier);
        QCOMPARE(b.MroA().elements(), (std::vector<int>{2, 3, 4}));
        click(Grid::FieldNames, 1, {});
        click(Grid::FieldNames, 3, {}, true);
        QCOMPARE(b.MroK().elements(), (std::vector<int>{1, 2, 3}));
        QVERIFY(b.MroA().elements().empty());
        // Releves: row marks end, the cursor goes to the releve.
        click(Grid::Covers, 4, {});
        click(Grid::Covers, 6, Qt::ShiftModifier);
        QCOMPARE(b.McoR().elements(), (std::vector<int>{4, 5, 6}));
        QVERIFY(b.MroK().elements().empty());
        QCOMPARE(session_->cursor().col, 6);
        GridModel* covers = window_->model(Grid::Covers);
        QVERIFY(covers->data(covers->index(0, 5), Qt::BackgroundRole).isValid());
    }

    void menusRunCommands() {
        session_->cursor().grid = Grid::Covers;
        session_->cursor().row = 5;
        window_->action(cmd::kSelectRow)->trigger();  // "Zeile anwählen"
        QCOMPARE(session_->buffer().MroA().elements(), std::vector<int>{5});
        GridModel* names = window_->model(Grid::SpeciesNames);
        QVERIFY(names->data(names->index(5, 0), Qt::BackgroundRole).isValid());
        // Buttons record themselves as buttons.
        session_->recordingList().setOn(true);
        window_->button(cmd::kCopy)->trigger();  // "Kopieren"
        QVERIFY(QString::fromStdString(session_->recordingList().lines().back())
                    .startsWith("Button;102030000;Kopieren;"));
        // A command that is not built yet says so.
        window_->action(109050100)->trigger();  // "Streudiagramm"
        QVERIFY(!script_->messages().empty());
        QCOMPARE(QString::fromStdString(script_->messages().back().second),
                 QString("Streudiagramm: noch nicht verfügbar."));
    }

    void theSpeciesListFollowsTheCursor() {
        // The real windows: the species list stays open beside the grids and shows the releve the cursor
        // moves to; F10 in a grid hands it the focus.
        port_->answerFrom(nullptr);
        session_->cursor().grid = Grid::Covers;
        tav::setCursor(*session_, Grid::Covers, 'N', 'N', false, false, 0, 0);
        window_->refresh();
        window_->action(cmd::kShowList)->trigger();  // "Arten in akt. Spalte anzeigen"
        AnswerWindow* list = port_->openWindow(DialogKind::Grid);
        QVERIFY(list && list->isVisible());
        auto rowsShown = [list] { return tableViewOf(list)->model()->rowCount(); };
        const int first = rowsShown();
        QVERIFY(first > 0);
        std::vector<int> counts;
        for (int col = 1; col < 6; ++col) {
            QTest::keyClick(window_->view(Grid::Covers), Qt::Key_Right);
            QCOMPARE(port_->openWindow(DialogKind::Grid), list);
            counts.push_back(rowsShown());
        }
        // The dune releves hold different numbers of species.
        QVERIFY(std::any_of(counts.begin(), counts.end(), [first](int n) { return n != first; }));
        QTest::keyClick(window_->view(Grid::Covers), Qt::Key_F10);
        list->close();
        port_->answerFrom(script_.get());
    }

    void escStopsLongWork() {
        // While a command runs, Esc sets the abort flag its loops poll; other keys are dropped.
        session_->run().busy = true;
        QTest::keyClick(window_->view(Grid::Covers), Qt::Key_Down);
        QVERIFY(!session_->progress().aborted());
        QTest::keyClick(window_->view(Grid::Covers), Qt::Key_Escape);
        QVERIFY(session_->progress().aborted());
        session_->run().busy = false;
        session_->progress().clearAbort();
    }

    // The dialogs a command opens take the keys typed into them: Enter takes the first variable, the
    // text goes into the input field. Esc in a dialog cancels it and stops nothing else.
    void keysBelongToTheDialogsACommandOpens() {
        port_->answerFrom(nullptr);
        const struct {
            std::vector<std::function<void(QWidget*)>> steps;
            const char* stored;
        } cases[] = {
            {{[](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); },
              [](QWidget* w) {
                  QTest::keyClicks(w, "Dune 7");
                  QTest::keyClick(w, Qt::Key_Return);
              }},
             "Dune 7"},
            {{[](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }}, ""},
            {{[](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); },
              [](QWidget* w) {
                  QTest::keyClicks(w, "x");
                  QTest::keyClick(w, Qt::Key_Escape);
              }},
             ""},
        };
        for (const auto& c : cases) {
            session_->run().variables[0].clear();
            // Each modal window the command opens gets the next step, given to the widget with the focus.
            std::size_t step = 0;
            const QWidget* handled = nullptr;
            QTimer poll;
            QElapsedTimer since;
            since.start();
            QObject::connect(&poll, &QTimer::timeout, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (!modal) return;
                // A window the keys did not close, or one more than expected, fails the case instead of
                // hanging it.
                if (since.elapsed() > 5000 || (modal != handled && step == c.steps.size())) {
                    static_cast<QDialog*>(modal)->reject();
                    return;
                }
                if (modal == handled) return;
                handled = modal;
                QWidget* focus = QApplication::focusWidget();
                c.steps[step++](focus && focus->window() == modal ? focus : modal);
            });
            poll.start(20);
            window_->action(cmd::kRegisterText)->trigger();
            poll.stop();
            QCOMPARE(step, c.steps.size());
            QCOMPARE(QString::fromStdString(session_->run().variables[0]), QString::fromUtf8(c.stored));
            QVERIFY(!session_->progress().aborted());
            QVERIFY(!session_->run().busy);
        }
        port_->answerFrom(script_.get());
    }

    void trackBarsAndTheirCommandsSizeTheGrids() {
        auto& b = session_->settings().BildEinst;
        b.G1Width = 300;
        window_->refresh();
        QCOMPARE(window_->view(Grid::FieldNames)->width(), 300);
        QCOMPARE(window_->trackBar(true)->value(), 30);
        window_->action(cmd::kBorderFirst)->trigger();  // "Begrenzung der Datengitter" › "nach rechts"
        QCOMPARE(b.G1Width, 350);
        QCOMPARE(window_->view(Grid::SpeciesNames)->width(), 350);
        window_->trackBar(true)->setValue(25);
        QCOMPARE(b.G1Width, 250);
        QCOMPARE(window_->view(Grid::FieldNames)->width(), 250);
        // The height of the upper grids belongs to the part the cursor is in.
        session_->cursor().grid = Grid::HeaderValues;
        window_->trackBar(false)->setValue(30);
        QCOMPARE(b.G1HeightK, 150);
        QCOMPARE(window_->view(Grid::HeaderValues)->height(), 150);
    }

    void theRecordingWindowOpensWithTheFirstLine() {
        port_->answerFrom(nullptr);
        session_->recordingList().setOn(true);
        window_->button(cmd::kCopy)->trigger();  // "Kopieren"
        AnswerWindow* w = port_->openWindow(DialogKind::Memo);
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QString("Aufzeichnung"));
        auto* text = w->findChild<QPlainTextEdit*>();
        QVERIFY(text->toPlainText().startsWith("Button;102030000;Kopieren;"));
        // Later lines show after "Refresh".
        window_->button(cmd::kCut)->trigger();  // "Ausschneiden"
        QVERIFY(!text->toPlainText().contains("102040000"));
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == "Refresh") b->click();
        QVERIFY(text->toPlainText().contains("102040000"));
        w->close();
        port_->answerFrom(script_.get());
    }

    void theToolBarShowsTheChosenButtons() {
        // "Inhalt der Symbolleiste": the change button turns "Kopieren" off; the tool bar follows at once.
        port_->answerFrom(nullptr);
        QTimer::singleShot(0, [] {
            auto* w = dynamic_cast<AnswerWindow*>(QApplication::activeModalWidget());
            QVERIFY(w);
            QTableView* view = tableViewOf(w);
            QAbstractItemModel* m = view->model();
            int copy = -1;
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->data(m->index(r, 0), Qt::DisplayRole).toString() == "Kopieren") copy = r;
            QVERIFY(copy >= 0);
            QCOMPARE(m->data(m->index(copy, 1), Qt::DisplayRole).toString(), QString("Ja"));
            view->setCurrentIndex(m->index(copy, 1));
            Q_EMIT view->doubleClicked(m->index(copy, 1));
            QCOMPARE(m->data(m->index(copy, 1), Qt::DisplayRole).toString(), QString("Nein"));
            w->accept();
        });
        QVERIFY(window_->button(cmd::kCopy));
        window_->action(cmd::kToolBarContents)->trigger();
        port_->answerFrom(script_.get());
        QVERIFY(!window_->button(cmd::kCopy));
        QVERIFY(window_->button(cmd::kCut));
        QCOMPARE(session_->settings().BildEinst.ToolButtons.substr(0, 6), std::string("000001"));
    }

    void theArtDbWindowShowsFiltersAndEdits() {
        // A copy of the sample species list, since edits are written to its file.
        for (const char* f : {"arten.adb", "arten.adl"})
            std::filesystem::copy_file(std::string(tav::testing::samplesDir()) + "/" + f, dir_->file(f));
        QVERIFY(session_->useSpeciesDb(dir_->file("arten.adb"), false).ok());
        window_->action(cmd::kSpeciesDbUse)->trigger();  // "Benützen"
        ArtDbWindow* b = window_->artDbWindow();
        QVERIFY(b && b->isVisible());
        QAbstractItemModel* m = b->view()->model();
        const int all = m->rowCount();
        QVERIFY(all > 1);
        TArtDb* db = session_->speciesDb();
        QCOMPARE(all, db->SQLarten().count());
        // Read-only until edit mode; replacing outside it is refused.
        QVERIFY(!m->setData(m->index(0, 1), "Xgenus"));
        b->command("Ersetzen")->trigger();
        QCOMPARE(QString::fromStdString(script_->messages().back().second),
                 QString("Die Artenliste ist nicht im Bearbeitungsmodus."));
        b->setEditMode(true);
        QVERIFY(m->setData(m->index(0, 1), "Xgenus"));
        QCOMPARE(m->data(m->index(0, 1), Qt::DisplayRole).toString(), QString("Xgenus"));
        // Filter by a field of the species table: the template is edited into a condition.
        const RecordSet& t = db->SQLarten();
        const int sys = t.fieldIndex("Sys01");
        const std::string value = t.text(0, sys);
        int expected = 0;
        for (int r = 0; r < t.count(); ++r) expected += t.text(r, sys) == value;
        script_->addToken(std::to_string(sys));  // list lines start with the field after the key
        script_->addToken("Sys01 = " + value);
        b->command("Filtern nach Basisdaten")->trigger();
        QCOMPARE(m->rowCount(), expected);
        QVERIFY(expected < all);
        QVERIFY(db->SQLarten().hasFilter());
        // The family of the accepted names shown.
        script_->addToken("6");
        b->command("Basisdaten der aktuellen Arten auflisten")->trigger();
        const DialogRequest& listing = script_->lastDialog();
        QCOMPARE(listing.caption, std::string("Basisdaten"));
        QVERIFY(!listing.items.empty() && listing.items.front() == "Art;Familie");
        QVERIFY(listing.items.size() >= 2 && listing.items.size() <= static_cast<std::size_t>(expected) + 1);
        // Closing the browser removes the filters.
        b->close();
        QVERIFY(!db->SQLarten().hasFilter());
    }

    void theLanguageSwitchesTheMenus() {
        QCOMPARE(window_->menuBar()->actions().front()->text(), QString("Datei"));
        script_->addToken("4");  // the fifth language: English
        window_->action(cmd::kLanguage)->trigger();
        QCOMPARE(window_->menuBar()->actions().front()->text(), QString("File"));
        QVERIFY(window_->action(cmd::kUndo) != nullptr);
        QCOMPARE(window_->button(cmd::kUndo)->toolTip(), QString("Undo / Cancel"));
    }

    void helpOpensThePageOfACommand() {
        window_->setHelpFolder(tav::testing::helpDir());
        window_->showHelp(cmd::kPasteRight);  // "Einfügen, nach rechts schieben"
        QVERIFY(window_->helpWindow());
        QVERIFY(window_->helpWindow()->source().toString().endsWith("mnuFelder.htm"));
        QVERIFY(window_->helpWindow()->toPlainText().contains("Einfügen, nach rechts schieben"));
        window_->showHelp(999);  // no page: the contents
        QVERIFY(window_->helpWindow()->source().toString().endsWith("index.htm"));
    }

    void theTableWindowModelSplitsOnlyWhatItShows() {
        std::vector<std::string> lines;
        std::string title = "Name";
        for (int c = 1; c < 1000; ++c) title += ";S" + std::to_string(c);
        lines.push_back(title);
        for (int r = 0; r < 1000; ++r) {
            std::string line = "R" + std::to_string(r);
            for (int c = 1; c < 1000; ++c) line += ";" + std::to_string(r * c);
            lines.push_back(line);
        }
        LinesModel m(lines);
        QCOMPARE(m.rowCount(), 1000);
        QCOMPARE(m.columnCount(), 1000);
        QCOMPARE(m.headerData(999, Qt::Horizontal, Qt::DisplayRole).toString(), QString("S999"));
        QCOMPARE(m.data(m.index(999, 999), Qt::DisplayRole).toString(), QString::number(999 * 999));
        QCOMPARE(m.data(m.index(3, 0), Qt::DisplayRole).toString(), QString("R3"));
        // A short line has empty cells at its end; the answer is the row's cells.
        LinesModel ragged({"A;B;C", "x", "y;z;w"});
        QCOMPARE(ragged.data(ragged.index(0, 2), Qt::DisplayRole).toString(), QString(""));
        QCOMPARE(QString::fromStdString(ragged.rowText(0)), QString("x;;"));
        QCOMPARE(QString::fromStdString(ragged.rowText(1)), QString("y;z;w"));
        // Lines made only when shown: a window over 100 000 rows makes the few it shows, and forgets
        // old ones, but gives every line back when asked for all of them.
        int made = 0;
        LinesModel lazy({});
        lazy.setSource(100001, [&made](int k) {
            ++made;
            return k == 0 ? std::string("T;a;b") : "r" + std::to_string(k) + ";" + std::to_string(k) + ";x";
        });
        QCOMPARE(lazy.rowCount(), 100000);
        QCOMPARE(lazy.columnCount(), 3);
        QCOMPARE(lazy.data(lazy.index(99999, 1), Qt::DisplayRole).toString(), QString("100000"));
        for (int r = 0; r < 5000; ++r) lazy.data(lazy.index(r, 0), Qt::DisplayRole);
        QCOMPARE(lazy.data(lazy.index(0, 0), Qt::DisplayRole).toString(), QString("r1"));
        QVERIFY(made < 5100);
        QCOMPARE(lazy.lines().size(), std::size_t(100001));
        QCOMPARE(QString::fromStdString(lazy.lines()[99999]), QString("r99999;99999;x"));
    }

    void theDendrogramOfDuneCutsIntoFourClasses() {
        // "Aufnahmen (Deckungscode)": average linkage of the Ochiai similarities, no filter, no gradient.
        // The sample holds its covers as numbers.
        session_->settings().DeckEinst = 3;
        session_->applySettings();
        for (const char* t : {"#00001", "#1", "#0001", "0", "1", "4"}) script_->addToken(t);
        const int headerRows = session_->buffer().GetRowCount('K');
        session_->recordingList().setOn(true);
        bool shown = false;
        // The progress line lets events through while the matrix is computed: wait for the window.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<DrawingDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            poll.stop();
            shown = true;
            QCOMPARE(d->windowTitle(), QString("Average Linkage Clustering Aufnahmen"));
            menuCommand(d->menuBar(), "Schnitt", "Anzahl Klassen")->trigger();  // answered by "4"
            menuCommand(d->menuBar(), "Schnitt", "Klassen einsetzen")->trigger();
            menuCommand(d->menuBar(), "Datei", "Beenden")->trigger();
        });
        poll.start(10);
        window_->action(cmd::kSimilarityReleves)->trigger();
        QVERIFY(shown);
        const TEditBuffer& b = session_->buffer();
        QCOMPARE(b.GetRowCount('K'), headerRows + 3);
        QCOMPARE(QString::fromStdString(std::string(b.GetZl('K', headerRows))), QString("Cluster-Klassen"));
        std::set<std::string> classes;
        for (int c = 0; c < b.GetColCount(); ++c) classes.insert(std::string(b.Get('K', c, headerRows)));
        QCOMPARE(classes, (std::set<std::string>{"1", "2", "3", "4"}));
        // The window's menu items ran through the dispatcher: recorded with their numbers, and the
        // classes written are one step to undo.
        const std::vector<std::string>& recorded = session_->recordingList().lines();
        QCOMPARE(recorded.size(), std::size_t(4));
        QVERIFY(recorded[1].starts_with("Menu;190030100;Anzahl Klassen;"));
        QVERIFY(recorded[2].starts_with("Menu;190030300;Klassen einsetzen;"));
        QVERIFY(recorded[3].starts_with("Menu;190010300;Beenden;"));
        session_->recordingList().setOn(false);
        QVERIFY(session_->undoList().undo());
        QCOMPARE(b.GetRowCount('K'), headerRows);
    }

    void theTableWindowAnswersWithTheChosenRow() {
        QtPort port;
        QTimer::singleShot(0, [] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            auto* view = d->findChild<QTableView*>();
            QVERIFY(view);
            view->setCurrentIndex(view->model()->index(1, 0));
            d->accept();
        });
        DialogRequest r;
        r.kind = DialogKind::Grid;
        r.caption = "Tabelle";
        r.items = {"A;B", "1;2", "3;4"};
        const std::optional<std::string> answer = port.dialog(r);
        QVERIFY(answer.has_value());
        QCOMPARE(QString::fromStdString(*answer), QString("3;4"));
    }

    void pagingThroughALongTable() {
        std::string text = "T;Ort;;a;b;c\r\n";
        for (int r = 0; r < 2000; ++r) text += "A;Art " + std::to_string(r) + ";;1;;+\r\n";
        testing::TempDir tables;
        testing::writeBytes(tables.file("lang.tab"), text);
        open(tables.file("lang.tab"));
        QVERIFY(window_->model(Grid::Covers)->rowCount() < 2000);  // a page, not the table
        // The cursor to the last row and back: the page follows it.
        setCursor(*session_, Grid::Covers, 'N', 'N', false, false, 0, 1999);
        window_->refresh();
        GridModel* m = window_->model(Grid::SpeciesNames);
        QVERIFY(m->viewRow(1999) >= 0);
        QCOMPARE(shown(Grid::SpeciesNames, m->viewRow(1999), 0), QString("Art 1999"));
        setCursor(*session_, Grid::Covers, 'N', 'N', false, false, 0, 0);
        window_->refresh();
        QCOMPARE(shown(Grid::SpeciesNames, m->viewRow(0), 0), QString("Art 0"));
    }
};

}  // namespace tav

QTEST_MAIN(tav::MainWindowTest)
#include "main_window_test.moc"
