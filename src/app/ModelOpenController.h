#pragma once
// Every model the window shows comes through here: the settings' model and
// one named on the command line while the window is made (read there and
// then, before it shows), and Open Model, Recent Models and a drop (read as
// a background job behind a progress window once it takes longer than half
// a second). The file replaces the current model; a failure or Cancel keeps
// the current one, and says why in the window's language. The newest open
// wins: one still being read is cancelled, and never waited for.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>
#include <QString>
#include <QStringList>

#include "model/CurrentModel.h"
#include "model/mesh/ModelOpening.h"
#include "settings/LanguageTable.h"

class QTimer;

namespace kelmo {

class BackgroundJob;
class Host;
class MainMenus;
class ProgressDialog;

class ModelOpenController : public QObject {
  Q_OBJECT

 public:
  enum class Origin { SettingsAtStart, CommandLineAtStart, User };
  struct Window {
    std::function<Language()> language;
    // A file the user opened while the program runs is in place: the title
    // follows its name.
    std::function<void()> renamed;
    // A file the user opened is in place and is to be shown.
    std::function<void()> show;
  };
  ModelOpenController(Host& host, CurrentModel& model, MainMenus& menus, Window window, QObject* parent);
  ~ModelOpenController() override;  // a read still running stops; its thread goes first

  // The model the window starts with, read there and then: `file` names it
  // in bytes, `shown` as messages name it. false when it failed.
  bool openAtStart(Origin origin, const std::string& file, const QString& shown);
  // Open Model's file dialog, starting in `folder`; nothing when it was
  // cancelled.
  std::optional<QString> askForFile(const QString& folder);
  // Starts reading a file the user opened and returns.
  void open(const QString& path);
  // The read under way is cancelled (a mesh reader is killed) and its
  // progress window closed.
  void cancel();

  // How files the user opens are read; a test may put a slow or scripted
  // reader here.
  using Reader = std::function<OpenedModel(const std::string& path, const std::string& shownName,
                                           const LoadProgress& progress)>;
  Reader reader;

  // The file the user opened (command line, Open Model, Recent Models, a
  // drop), as the user named it; empty while the settings' own model is shown.
  const QString& openedModel() const { return opened_; }
  // Where the open and save dialogs start (app/DocumentFolder.h).
  QString dialogFolder() const;
  const QStringList& recentModels() const { return recentModels_; }
  BackgroundJob& job() const { return *read_; }

 private:
  static OpenedModel readModel(const Reader& reader, const std::string& file, const QString& shown,
                               Origin origin, const LoadProgress& progress);
  // Puts an opened model in place or says why not; false when it failed.
  bool finish(OpenedModel opened, const std::string& file, const QString& shown, Origin origin);
  void watchRead();  // the progress window of the read under way, and its Cancel

  Host& host_;
  CurrentModel& model_;
  MainMenus& menus_;
  Window window_;
  QString opened_;
  QStringList recentModels_;
  BackgroundJob* read_ = nullptr;
  QTimer* ticker_ = nullptr;  // looks at the read under way while it runs
  std::unique_ptr<ProgressDialog> progress_;
  double readStart_ = 0;     // host clock
  double readFraction_ = 0;  // as the read last said
  QString readName_;
};

}  // namespace kelmo
