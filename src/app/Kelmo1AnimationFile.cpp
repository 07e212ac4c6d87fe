// The window's side of the animation table's files (AnimationFileController
// does the work).
#include "app/AnimationFileController.h"
#include "app/Kelmo1.h"

namespace kelmo {

// The language goes in as a lambda read at each call, so a later ApplyLanguage reaches the
// controller without building it again.
void THauptformular::buildAnimationFiles() {
  animationFiles_ = std::make_unique<AnimationFileController>(
      host_, AnimationFileController::Window{.table = table_,
                                             .editor = *editorPage_,
                                             .adjustments = *adjustmentsPage_,
                                             .openDialog = OpenAnimateDialog,
                                             .saveDialog = SaveDialog1,
                                             .language = [this] { return language_; }});
}

// False makes QueryExit give up before the settings are written, so the program keeps running.
bool THauptformular::AskSaveAnimation() { return animationFiles_->askSave(); }

void THauptformular::NewAnimation() { animationFiles_->startNew(); }

// The load button clears table_.fileName first; the AnimateByFile choice leaves it and comes here
// only while no table is loaded.
void THauptformular::LoadAnimationFile() { animationFiles_->load(); }

bool THauptformular::SaveAnimationFile() { return animationFiles_->save(); }

}  // namespace kelmo
