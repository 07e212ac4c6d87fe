#pragma once
// The window's tab pages: the user picking one (by mouse, by keyboard or its
// mnemonic, also the page already shown) runs the window's RegisterClick,
// which starts or stops the drawing; a page change the program makes runs
// nothing. Pictures go to the page shown. The pages' controls are placed in
// proportion to the window, and the picture is drawn again after a resize.
#include <QObject>
#include <QSize>

class QWidget;

namespace kelmo {

struct Captions;
class THauptformular;

class TabPages : public QObject {
 public:
  explicit TabPages(THauptformular& window);

  // What picking the page shown now does: a switch stops the drawing; the
  // settings page places its controls, the view page draws, the editor
  // reads the animation file when none is loaded.
  void picked();
  // Shows page `index` without running RegisterClick.
  void selectQuietly(int index);
  // A model now in place is shown on the view page, drawn at once.
  void showViewPage();
  // The view page's panel while it is shown, otherwise the editor's preview.
  QWidget* pictureTarget() const;
  // The size of a picture on the view page. Every page gets the same area,
  // so the current one tells it even before the view page was first shown
  // (or after the window was resized on another page).
  QSize pictureSize() const;

  // The window's size changed: the current page is laid out or drawn anew.
  void resized();
  // Places the settings and editor pages' controls, the window kept at
  // least at the size they need.
  void arrange();
  // The tabs' captions, the settings page's and the view page's hint.
  void applyCaptions(const Captions& captions);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  THauptformular& window_;
  bool programChange_ = false;
};

}  // namespace kelmo
