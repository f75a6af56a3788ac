#include "window/picture_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>

#include "engine/search.h"
#include "output/bitmap_image.h"
#include "output/picture_files.h"
#include "window/accessible.h"
#include "window/accessible_menu.h"
#include "window/announcer.h"
#include "window/focus_return.h"
#include "window/frame_pacer.h"
#include "window/idle.h"
#include "window/run_commands.h"
#include "window/save_file.h"
#include "window/spoken_words.h"

TPictureMenu::TPictureMenu(QWidget* window, TSearch& search, TApplicationEvents& idle,
                           TAnnouncer& announcer)
    : QMenu(window), FWindow(window), FSearch(search), FIdle(idle), FAnnouncer(announcer) {
  UseAccessibleInterface<TPictureMenu, TAccessibleMenu>();
  setFont(window->font());  // a popup takes the application's font, not its parent's
  Action_watch = addAction("Jede Generation zeigen");
  Action_watch->setCheckable(true);
  Action_whole = addAction("Ganze Generation zeigen");
  Action_whole->setCheckable(true);
  Action_whole->setShortcut(Qt::CTRL | Qt::Key_G);
  Action_pause = addAction("Anhalten");
  Action_pause->setShortcut(Qt::Key_F5);
  Action_step = addAction("Eine Generation weiter");
  Action_step->setShortcut(Qt::Key_F6);
  Action_copy = addAction("Bild kopieren");
  Action_copy->setShortcut(QKeySequence::Copy);
  Action_table = addAction("Als Tabelle …");
  Action_table->setShortcut(Qt::CTRL | Qt::Key_T);
  Action_save = addAction("Bild speichern unter …");
  Action_save->setShortcut(QKeySequence::Save);
  addSeparator();
  Action_openRun = addAction(OpenRunText);
  Action_openRun->setShortcut(QKeySequence::Open);
  Action_saveRun = addAction(SaveRunText);
  Action_saveRun->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
  addSeparator();
  Action_history = addAction("Verlauf …");
  Action_history->setShortcut(Qt::CTRL | Qt::Key_H);
  Action_compare = addAction("Einstellungen vergleichen …");
  Action_compare->setShortcut(Qt::CTRL | Qt::Key_E);
  window->addActions({Action_whole, Action_pause, Action_step, Action_copy, Action_save,
                      Action_table, Action_openRun, Action_saveRun, Action_history,
                      Action_compare});
  connect(Action_watch, &QAction::toggled, this, &TPictureMenu::WatchEveryGenerationToggled);
  connect(Action_whole, &QAction::toggled, this, &TPictureMenu::WholeGenerationToggled);
  connect(Action_pause, &QAction::triggered, this, &TPictureMenu::PauseOrResume);
  connect(Action_step, &QAction::triggered, this, &TPictureMenu::Step);
  connect(Action_copy, &QAction::triggered, this, &TPictureMenu::CopyPicture);
  connect(Action_save, &QAction::triggered, this, &TPictureMenu::SavePictureAs);
  connect(Action_saveRun, &QAction::triggered, this,
          [this] { SaveRunAs(FWindow, FSearch, FAnnouncer); });
  EnableCommands();
}

void TPictureMenu::Open(QPoint at, bool fromKeyboard) {
  if (fromKeyboard) {
    QTimer::singleShot(0, this, [this] {  // once the menu shows
      for (QAction* action : actions()) {
        if (action->isEnabled() && !action->isSeparator()) {
          setActiveAction(action);
          break;
        }
      }
    });
  }
  exec(at);
}

// Pausing needs a run that goes on, stepping a paused one; the whole generation, copying and
// saving wait until the picture shows a layout.
void TPictureMenu::EnableCommands() {
  const bool paused = FSearch.Paused();
  Action_pause->setEnabled(FSearch.Running() || paused);
  Action_pause->setText(paused ? "Weiter" : "Anhalten");
  Action_step->setEnabled(paused);
  const bool shown = FSearch.ShowsLayout();
  FShowedLayout = shown;
  Action_whole->setEnabled(shown);
  Action_copy->setEnabled(shown);
  Action_save->setEnabled(shown);
  Action_table->setEnabled(shown);
  Action_saveRun->setEnabled(shown && FSearch.History().Current() != nullptr);
}

bool TPictureMenu::TellWhyNot(const QKeyEvent& key) {
  const QKeySequence pressed(key.keyCombination());
  const auto blocked = [&](const QAction* action) {
    return !action->isEnabled() && action->shortcut() == pressed;
  };
  const QString noRun = FSearch.State() == TRunState::Ended ? "Der Lauf ist beendet" : "Kein Lauf";
  QString why;
  if (blocked(Action_pause)) {
    why = noRun;
  } else if (blocked(Action_step)) {
    why = FSearch.Running() ? "Der Lauf läuft: F5 hält ihn an" : noRun;
  } else if (blocked(Action_whole) || blocked(Action_copy) || blocked(Action_save) ||
             blocked(Action_table)) {
    why = "Das Feld ist leer";
  } else if (blocked(Action_saveRun)) {
    why = "Kein Lauf zum Speichern";
  }
  if (why.isEmpty()) return false;
  FAnnouncer.Announce(why);
  return true;
}

void TPictureMenu::FollowPicture() {
  if (FSearch.ShowsLayout() != FShowedLayout) EnableCommands();
}

// The run goes on from where it is, a generation a display frame while watched: the same
// generations as at full speed, only slower.
void TPictureMenu::WatchEveryGenerationToggled(bool on) {
  FIdle.SetPause(on ? TFramePacer::FrameMilliseconds : 0);
  AnnounceToggle(Action_watch);
}

// A screen reader hears a check item's new state: "Jede Generation zeigen an", and what it
// brought, where given.
void TPictureMenu::AnnounceToggle(const QAction* action, const QString& brought) {
  QString words = InWords(action->text()) + (action->isChecked() ? " an" : " aus");
  if (!brought.isEmpty()) words += ": " + brought;
  FAnnouncer.Announce(words);
}

// Heard with what the picture shows now, wherever the focus is.
void TPictureMenu::WholeGenerationToggled(bool on) {
  FSearch.ShowWholeGeneration(on);
  AnnounceToggle(Action_whole, FSearch.ShowsLayout() ? PictureInWords(FSearch) : QString());
}

// The idle loop sleeps while the search is paused, and runs again once it goes on.
void TPictureMenu::PauseOrResume() {
  if (FSearch.Paused()) {
    FSearch.Resume();
    FIdle.Wake();
  } else {
    FSearch.Pause();
  }
}

// The narrator tells the step, or the end where the step ends the run.
void TPictureMenu::Step() { FSearch.Step(); }

void TPictureMenu::CopyPicture() {
  QGuiApplication::clipboard()->setImage(ImageOf(FSearch.Picture()).copy());
  FAnnouncer.Announce("Bild kopiert");
}

void TPictureMenu::SavePictureAs() {
  const auto choice =
      AskWhereToSave(FWindow, "Bild speichern unter", "lurdan", {PngFormat, SvgFormat});
  if (!choice) return;
  const QString failure = SavePicture(choice->Name, choice->Format);
  if (failure.isEmpty()) {
    FAnnouncer.Announce(SavedInWords(choice->Name));
  } else {
    WarnKeepingFocus(FWindow, "Bild speichern", failure);
  }
}

// The picture as it is when the dialog closes: a run may have gone on meanwhile.
QString TPictureMenu::SavePicture(const QString& name, TFileFormat format) {
  if (!FSearch.ShowsLayout()) return {};
  const QString reason = SaveFile(name, [&] {
    const TFileNotes notes = NotesOf(*FSearch.History().Current());
    return FSearch.ShowsWholeGeneration()
               ? GenerationPictureFile(FSearch.Population(), format, notes)
               : PictureFile(FSearch.FieldPicture(), format, notes);
  });
  if (reason.isEmpty()) return {};
  return QString("Das Bild konnte nicht als „%1“ gespeichert werden: %2").arg(name, reason);
}
