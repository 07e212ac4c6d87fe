#pragma once
// The window's start, in its fixed order (settings, the model, the first
// page, size, place and language), and the end of the program: the question
// about an unsaved table, the settings write, the information box. Cancel at
// the question, or Yes followed by a save that wrote nothing, keeps the
// program running with its table.
#include <QString>

namespace kelmo {

class Host;
class ModelOpenController;
class TabPages;
class TAboutBox;
class THauptformular;

class ProgramLifecycle {
 public:
  ProgramLifecycle(Host& host, THauptformular& window, ModelOpenController& opener, TabPages& pages);

  // Reads the settings and the model the window starts with: `startModel`
  // when given (its failure is told and the start goes on with no model),
  // otherwise the settings' (its failure ends the start there).
  void start(const QString& startModel);
  bool started() const { return started_; }

  void setAboutBox(TAboutBox* aboutBox) { aboutBox_ = aboutBox; }
  // Runs once: a close that follows it (the quit closes the window) goes
  // through unasked. `closeRequest`: the window is being closed, which
  // stops a running drawing. false when the user kept the program running.
  bool end(bool closeRequest);
  bool ended() const { return ended_; }

 private:
  bool queryExit();
  void finishStart();

  Host& host_;
  THauptformular& window_;
  ModelOpenController& opener_;
  TabPages& pages_;
  TAboutBox* aboutBox_ = nullptr;
  bool started_ = false;
  bool ended_ = false;
};

}  // namespace kelmo
