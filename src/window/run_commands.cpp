#include "window/run_commands.h"

#include <QFileDialog>

#include <functional>

#include "engine/search.h"
#include "output/run_file.h"
#include "window/announcer.h"
#include "window/focus_return.h"
#include "window/save_file.h"
#include "window/spoken_words.h"

namespace {

void AskAndSave(QWidget* window, TAnnouncer& announcer,
                const std::function<QString(const QString& name)>& save) {
  const auto choice = AskWhereToSave(window, "Lauf speichern unter", "lauf", {RunFormat});
  if (!choice) return;
  const QString failure = save(choice->Name);
  if (failure.isEmpty()) {
    announcer.Announce(SavedInWords(choice->Name));
  } else {
    WarnKeepingFocus(window, "Lauf speichern", failure);
  }
}

QString Saved(const QString& name, const std::function<TSavedRun()>& run) {
  const auto file = SavableRunFile(run(), "lurdan " LURDAN_VERSION);
  const auto* outgrown = std::get_if<TRunFileError>(&file);
  const QString reason = outgrown != nullptr
                             ? QString::fromStdString(outgrown->German)
                             : SaveFile(name, [&] { return std::get<std::string>(file); });
  if (reason.isEmpty()) return {};
  return QString("Der Lauf konnte nicht als „%1“ gespeichert werden: %2").arg(name, reason);
}

}  // namespace

void SaveRunAs(QWidget* window, const TSearch& search, TAnnouncer& announcer) {
  if (search.History().Current() == nullptr || search.Generation() == 0) {
    announcer.Announce("Kein Lauf zum Speichern");
    return;
  }
  AskAndSave(window, announcer, [&](const QString& name) { return SaveRun(search, name); });
}

void SaveRunAs(QWidget* window, const TSavedRun& run, TAnnouncer& announcer) {
  AskAndSave(window, announcer, [&](const QString& name) { return SaveRun(run, name); });
}

// The run as it is when the dialog closes: it may have gone on meanwhile.
QString SaveRun(const TSearch& search, const QString& name) {
  if (search.History().Current() == nullptr || search.Generation() == 0) return {};
  return Saved(name, [&] { return search.Save(); });
}

QString SaveRun(const TSavedRun& run, const QString& name) {
  return Saved(name, [&] { return run; });
}

std::optional<QString> AskWhichRunToOpen(QWidget* window) {
  const TFocusReturn focusReturn;
  TFileDialog dialog(window, "Lauf öffnen", DialogFolder());
  NeverBlockOnAName(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({RunFormat.Filter});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  RememberDialogFolder(dialog.selectedFiles().constFirst());
  return dialog.selectedFiles().constFirst();
}
