// The animation table editor's handlers. The table itself is table_ (an
// AnimationTable: titles as row 0, data rows 1..N); the editor page's grid
// shows it and hands every edit back. Everything here speaks in table rows.
#include "animation/FlightPath.h"
#include "app/AnimationEditorPage.h"
#include "app/Kelmo1.h"
#include "app/PageSwitcher.h"

namespace kelmo {

Pose THauptformular::PoseFromTable(int row) const {
  return kelmo::PoseFromTable(table_, row, editorPage_->flightPathAligned());
}

// ---- the life cycle of a table ----

void THauptformular::btnAnimateFileNewClick() { NewAnimation(); }

void THauptformular::btnAnimateFileLoadClick() {
  table_.fileName.clear();
  editorPage_->showFileName();
  LoadAnimationFile();
}

void THauptformular::btnAnimateFileSaveClick() { SaveAnimationFile(); }

void THauptformular::AnimateByFileClick() {
  if (!FAnimationLoaded) LoadAnimationFile();
}

// ---- rows ----

void THauptformular::btnInsertLineClick() { editorPage_->insertLine(); }

void THauptformular::btnAddLineClick() { editorPage_->addLine(); }

void THauptformular::btnDeleteLineClick() { editorPage_->deleteLine(); }

// ---- editing and preview ----

void THauptformular::AnimateGridSetEditText(int column, int row, const QString& /*text*/) {
  FAnimationSaved = false;
  AnimateGridSelectCell(column, row);
}

void THauptformular::AnimateGridSelectCell(int /*column*/, int row) {
  const int dataRow = static_cast<qint16>(row);
  const Pose pose = PoseFromTable(dataRow);
  drawPicture(pages_->pictureTarget(), pose);
}

}  // namespace kelmo
