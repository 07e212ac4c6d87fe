#pragma once
// The animation table's life as a file: a new table (after asking whether
// to save the one changed), loading an ".ani" file into it with what it
// could not read told in the window's language, and saving it safely.
#include <functional>

#include "platform/Host.h"
#include "settings/LanguageTable.h"

namespace kelmo {

class AdjustmentsPage;
class AnimationEditorPage;
class AnimationTable;

class AnimationFileController {
 public:
  // The two file dialogs keep their state (file name, filter) between uses;
  // they, the table and the pages outlive the controller.
  struct Window {
    AnimationTable& table;
    AnimationEditorPage& editor;
    AdjustmentsPage& adjustments;  // its "by file" choice follows a load
    FileDialogRequest& openDialog;
    FileDialogRequest& saveDialog;
    std::function<Language()> language;
  };
  AnimationFileController(Host& host, Window window);

  // A changed, loaded table is offered for saving first; false when the
  // user chose Cancel (or Yes and then saved nothing).
  bool askSave();
  void startNew();
  void load();
  // true when the table was written.
  bool save();

 private:
  Host& host_;
  Window w_;
};

}  // namespace kelmo
