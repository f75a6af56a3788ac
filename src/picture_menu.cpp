// The picture's own menu: watching every generation, copying the picture and saving it.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStandardPaths>

#include "main.h"
#include "output/picture_files.h"
#include "output/replace_file.h"
#include "platform/bitmap_image.h"

namespace {

const QString PngFilter = QStringLiteral("PNG-Bild (*.png)");
const QString SvgFilter = QStringLiteral("SVG-Grafik (*.svg)");

// The ending of the name decides; a name with neither ending takes the filter's format.
TPictureFormat FormatFor(const QString& name, const QString& filter) {
  if (name.endsWith(".png", Qt::CaseInsensitive)) return TPictureFormat::Png;
  if (name.endsWith(".svg", Qt::CaseInsensitive)) return TPictureFormat::Svg;
  return filter == SvgFilter ? TPictureFormat::Svg : TPictureFormat::Png;
}

}  // namespace

void TForm1::MakePictureMenu() {
  PictureMenu = new QMenu(this);
  PictureMenu->setFont(font());  // a popup takes the application's font, not its parent's
  Action_watch = PictureMenu->addAction("Jede Generation zeigen");
  Action_watch->setCheckable(true);
  Action_copy = PictureMenu->addAction("Bild kopieren");
  Action_copy->setShortcut(QKeySequence::Copy);
  Action_save = PictureMenu->addAction("Bild speichern unter …");
  Action_save->setShortcut(QKeySequence::Save);
  // The window holds the actions too, so that their keys work wherever the focus is.
  addActions({Action_copy, Action_save});
  connect(Action_watch, &QAction::toggled, this, &TForm1::WatchEveryGenerationToggled);
  connect(Action_copy, &QAction::triggered, this, &TForm1::CopyPicture);
  connect(Action_save, &QAction::triggered, this, &TForm1::SavePictureAs);
  EnablePictureCommands();
}

void TForm1::EnablePictureCommands() {
  const bool shown = ShownLayout() != nullptr;
  Action_copy->setEnabled(shown);
  Action_save->setEnabled(shown);
}

// The run goes on from where it is, a generation a display frame while watched: the same
// generations as at full speed, only slower.
void TForm1::WatchEveryGenerationToggled(bool on) {
  ApplicationEvents1->SetPause(on ? TFramePacer::FrameMilliseconds : 0);
}

void TForm1::CopyPicture() { QGuiApplication::clipboard()->setImage(ImageOf(Buffer).copy()); }

void TForm1::SavePictureAs() {
  // The pictures folder, where the desktop has made one; the home folder otherwise.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!QDir(folder).exists()) folder = QDir::homePath();
  QFileDialog dialog(this, "Bild speichern unter", folder + "/lurdan.png");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({PngFilter, SvgFilter});
  dialog.setDefaultSuffix("png");
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    dialog.setDefaultSuffix(filter == SvgFilter ? "svg" : "png");
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString name = dialog.selectedFiles().constFirst();
  // The picture as it is when the dialog closes: a run may have gone on meanwhile.
  if (ShownLayout() == nullptr) return;
  const std::string reason =
      ReplaceFile(QFile::encodeName(name).toStdString(),
                  PictureFile(*this, FormatFor(name, dialog.selectedNameFilter())));
  if (!reason.empty()) {
    QMessageBox::warning(this, "Bild speichern",
                         QString("Das Bild konnte nicht als „%1“ gespeichert werden: %2")
                             .arg(name, QString::fromLocal8Bit(reason.c_str())));
  }
}

// The picture's menu opens on a right-click on the picture, and from the keyboard where the
// focus has no menu of its own: on the buttons.
void TForm1::contextMenuEvent(QContextMenuEvent* event) {
  const bool onPicture = ImagePaint->geometry().contains(event->pos());
  if (event->reason() == QContextMenuEvent::Mouse && !onPicture) return;
  // Run to its end here, as Qt's own context menus are: opened with popup() instead, the menu
  // missed about every other quick right-click (its release came too soon) under X11.
  PictureMenu->exec(event->reason() == QContextMenuEvent::Mouse
                        ? event->globalPos()
                        : ImagePaint->mapToGlobal(ImagePaint->rect().center()));
}

// Shift+F10 asks the focus for its menu, as the menu key does: a slider's own, or, from a
// button, the picture's.
void TForm1::keyPressEvent(QKeyEvent* event) {
  QWidget* focus = focusWidget();
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier && focus) {
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, focus->rect().center(),
                           focus->mapToGlobal(focus->rect().center()));
    QApplication::sendEvent(focus, &menu);
    return;
  }
  QWidget::keyPressEvent(event);
}
