#include "window/run_commands.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

#include "engine/search.h"
#include "output/run_file.h"
#include "window/announcer.h"
#include "window/save_file.h"

void SaveRunAs(QWidget* window, const TSearch& search, TAnnouncer& announcer) {
  if (search.History().Current() == nullptr || search.Generation() == 0) return;
  const auto choice = AskWhereToSave(window, "Lauf speichern unter", "lauf", {RunFormat});
  if (!choice) return;
  const QString failure = SaveRun(search, choice->Name);
  if (failure.isEmpty()) {
    announcer.Announce("Gespeichert");
  } else {
    QMessageBox::warning(window, "Lauf speichern", failure);
  }
}

// The run as it is when the dialog closes: it may have gone on meanwhile.
QString SaveRun(const TSearch& search, const QString& name) {
  if (search.History().Current() == nullptr || search.Generation() == 0) return {};
  const QString reason =
      SaveFile(name, [&] { return RunFile(search.Save(), "lurdan " LURDAN_VERSION); });
  if (reason.isEmpty()) return {};
  return QString("Der Lauf konnte nicht als „%1“ gespeichert werden: %2").arg(name, reason);
}

std::optional<QString> AskWhichRunToOpen(QWidget* window) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!QDir(folder).exists()) folder = QDir::homePath();
  QFileDialog dialog(window, "Lauf öffnen", folder);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({RunFormat.Filter});
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}
