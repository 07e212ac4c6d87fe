#pragma once
// The tests' one way into the window beyond its controls and handlers: the
// animation table, quiet page changes, the picture request, the model and
// the hooks that watch or replace a reader or an export.
#include <chrono>
#include <functional>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "app/AnimationEditorPage.h"
#include "app/ExportController.h"
#include "app/Kelmo1.h"
#include "app/ModelOpenController.h"
#include "app/PictureController.h"
#include "app/TabPages.h"
#include "parallel/BackgroundJob.h"

namespace kelmo::test {

struct WindowAccess {
  // The animation table in table rows: titles are row 0, data rows 1..gridRowCount() - 1.
  static int gridRowCount(const THauptformular& w) { return w.table_.rowCount(); }
  static QString cellText(const THauptformular& w, int column, int row) { return w.table_.text(column, row); }
  // As the program writes the table: the value, then the grid shows it.
  static void setCellText(THauptformular& w, int column, int row, const QString& text) {
    w.table_.setText(column, row, text);
    w.editorPage_->showRows(row, row);
  }
  static void setGridRowCount(THauptformular& w, int rows) {
    w.table_.setRowCount(rows);
    w.editorPage_->showRows(0, -1);
  }

  // A page change that runs no RegisterClick, as the program's own.
  static void selectPageQuietly(THauptformular& w, int index) { w.pages_->selectQuietly(index); }

  static ViewRequest viewRequest(const THauptformular& w, QWidget* target, const Pose& pose) {
    return w.pictures_->viewRequest(target, pose);
  }
  static DisplayOptions displayOptions(const THauptformular& w) { return w.pictures_->displayOptions(); }

  static CurrentModel& currentModel(THauptformular& w) { return w.model_; }
  static DragPreview& dragPreview(THauptformular& w) { return w.pictures_->dragPreview(); }
  static QStringList recentModels(const THauptformular& w) { return w.opener_->recentModels(); }
  // Opens as a drop would, and lets the read run to its end.
  static void openModelFile(THauptformular& w, const QString& path) {
    w.openModelFile(path);
    finishModelRead(w);
  }
  // Lets the window's events run until the read under way has ended (or
  // was cancelled) and every thread of a cancelled one has stopped.
  static void finishModelRead(THauptformular& w) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((w.opener_->job().running() || !w.opener_->job().idle()) &&
           std::chrono::steady_clock::now() < deadline)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
  }
  static bool modelReadRunning(THauptformular& w) { return w.opener_->job().running(); }
  // Starts the read and returns, as a drop does.
  static void openModelFileQuietly(THauptformular& w, const QString& path) { w.openModelFile(path); }
  using ModelOpener = ModelOpenController::Reader;
  static ModelOpener& modelOpener(THauptformular& w) { return w.opener_->reader; }
  static std::function<void(ExportJob&)>& exportObserver(THauptformular& w) { return w.exports_->observer; }
};

}  // namespace kelmo::test
