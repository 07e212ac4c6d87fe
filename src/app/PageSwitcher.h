#pragma once
// The window's tab pages: the user picking one (by mouse, by keyboard or its
// mnemonic, also the page already shown) runs the window's RegisterClick,
// which starts or stops the drawing; a page change the program makes runs
// nothing. Pictures go to the page shown.
#include <QObject>

class QWidget;

namespace kelmo {

class THauptformular;

class PageSwitcher : public QObject {
 public:
  explicit PageSwitcher(THauptformular& window);

  // What picking the page shown now does: a switch stops the drawing; the
  // settings page places its controls, the view page draws, the editor
  // reads the animation file when none is loaded.
  void picked();
  // Shows page `index` without running RegisterClick.
  void selectQuietly(int index);
  // The view page's panel while it is shown, otherwise the editor's preview.
  QWidget* pictureTarget() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  THauptformular& window_;
  bool programChange_ = false;
};

}  // namespace kelmo
