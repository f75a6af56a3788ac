#include "window/save_file.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QStandardPaths>
#include <cerrno>

#include "output/replace_file.h"
#include "window/focus_return.h"

namespace {

// A file's icon and type by its kind and name alone. Qt's own provider reads a file's first
// bytes to tell its type, in the window's thread, and a name typed into the dialog (/proc/kmsg,
// a FIFO) makes that read wait for ever.
class TNameOnlyIcons : public QFileIconProvider {
 public:
  QIcon icon(const QFileInfo& info) const override {
    return QFileIconProvider::icon(info.isDir() ? Folder : File);
  }
  QString type(const QFileInfo& info) const override {
    if (info.isDir()) return "Ordner";
    static const QMimeDatabase types;
    return types.mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
  }
};

// One Escape closes the dialog, whatever was typed: the list of names the typed part starts
// takes the keys while it is open, and the first Escape closed only the list, which on a busy
// machine had not even been drawn yet.
class TEscapeCloses : public QObject {
 public:
  explicit TEscapeCloses(QFileDialog& dialog) : QObject(&dialog), FDialog(dialog) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) {
      return QObject::eventFilter(watched, event);
    }
    if (auto* list = qobject_cast<QWidget*>(watched)) list->hide();
    FDialog.reject();
    return true;
  }

 private:
  QFileDialog& FDialog;
};

QString& LastFolder() {
  static QString folder;
  return folder;
}

}  // namespace

QString DialogFolder() {
  if (!LastFolder().isEmpty() && QDir(LastFolder()).exists()) return LastFolder();
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return QDir(pictures).exists() ? pictures : QDir::homePath();
}

void RememberDialogFolder(const QString& chosenFile) {
  LastFolder() = QFileInfo(chosenFile).absolutePath();
}

void TFileDialog::done(int result) {
  const auto* name = findChild<QLineEdit*>("fileNameEdit");
  if (name != nullptr && name->completer() != nullptr) name->completer()->popup()->hide();
  QFileDialog::done(result);
}

void NeverBlockOnAName(QFileDialog& dialog) {
  static TNameOnlyIcons icons;
  dialog.setIconProvider(&icons);
  const auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
  if (name != nullptr && name->completer() != nullptr) {
    // Made now, the list has its completer's filter already, so that this one comes first.
    name->completer()->popup()->installEventFilter(new TEscapeCloses(dialog));
  }
}

namespace {

// The file name's completions, held back while the dialog asks a question: the dialog reads the
// folder in the background, and on a busy machine its list of names popped up over the question
// once the folder was read, and took the first key or click meant for the question.
class TNameCompletionHeld {
 public:
  explicit TNameCompletionHeld(QFileDialog& dialog)
      : FName(dialog.findChild<QLineEdit*>("fileNameEdit")),
        FCompleter(FName ? FName->completer() : nullptr) {
    // Taken off its line edit, the completer hides its list and pops it up no more.
    if (FCompleter != nullptr) FName->setCompleter(nullptr);
  }
  ~TNameCompletionHeld() {
    if (FCompleter != nullptr && !FName.isNull()) FName->setCompleter(FCompleter);
  }
  TNameCompletionHeld(const TNameCompletionHeld&) = delete;
  TNameCompletionHeld& operator=(const TNameCompletionHeld&) = delete;

 private:
  QPointer<QLineEdit> FName;
  QPointer<QCompleter> FCompleter;
};

// Asks before a file is replaced, as Qt's own dialog does, but gives the focus back to the
// dialog after "Nein": Qt's question, on a busy machine, left it to no window at all.
class TSaveDialog : public TFileDialog {
 public:
  TSaveDialog(QWidget* parent, const QString& title, const QString& name)
      : TFileDialog(parent, title, name) {
    setAcceptMode(QFileDialog::AcceptSave);
    setOption(QFileDialog::DontConfirmOverwrite);
  }

 protected:
  void accept() override {
    const QStringList files = selectedFiles();
    // A folder's name opens the folder, as the dialog does by itself.
    if (!files.isEmpty() && QFileInfo::exists(files.first()) && !QFileInfo(files.first()).isDir()) {
      const TFocusReturn focusReturn;
      const TNameCompletionHeld held(*this);
      const auto answer =
          QMessageBox::question(this, windowTitle(),
                                QString("„%1“ gibt es schon.\nSoll die Datei ersetzt werden?")
                                    .arg(QFileInfo(files.first()).fileName()),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
      if (answer != QMessageBox::Yes) return;
    }
    QFileDialog::accept();
  }
};

}  // namespace

std::optional<TSaveChoice> AskWhereToSave(QWidget* window, const QString& title,
                                          const QString& baseName,
                                          const std::vector<TSaveFormat>& formats) {
  const TFocusReturn focusReturn;
  TSaveDialog dialog(window, title, DialogFolder() + "/" + baseName + "." + formats.front().Ending);
  NeverBlockOnAName(dialog);
  QStringList filters;
  for (const TSaveFormat& format : formats) filters << format.Filter;
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(formats.front().Ending);
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, &formats](const QString& filter) {
                     for (const TSaveFormat& format : formats) {
                       if (format.Filter == filter) dialog.setDefaultSuffix(format.Ending);
                     }
                   });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString name = dialog.selectedFiles().constFirst();
  RememberDialogFolder(name);
  std::vector<TFileFormat> offered;
  TFileFormat filtered = formats.front().Format;
  for (const TSaveFormat& format : formats) {
    offered.push_back(format.Format);
    if (format.Filter == dialog.selectedNameFilter()) filtered = format.Format;
  }
  const QByteArray bytes = QFile::encodeName(name);
  return TSaveChoice{name, FileFormatOf(bytes.toStdString(), offered, filtered)};
}

namespace {

// The reasons saving gives, in German, each in a sentence that says what to do, whatever the
// user's language: the system's words come in English, whatever its.
QString GermanReason(const std::string& english) {
  static const struct {
    int Error;
    const char* German;
  } reasons[] = {
      {EACCES,
       "In diesen Ordner oder diese Datei darf nicht geschrieben werden; bitte einen "
       "anderen Ort wählen."},
      {EROFS, "Der Datenträger ist schreibgeschützt; bitte einen anderen Ort wählen."},
      {ENOENT, "Den Ordner gibt es nicht; bitte einen vorhandenen Ordner wählen."},
      {ENOTDIR, "Ein Teil des Pfades ist kein Ordner; bitte den Namen prüfen."},
      {EISDIR, "Das ist ein Ordner; bitte einen Dateinamen angeben."},
      {ENOSPC,
       "Auf dem Datenträger ist kein Platz mehr; bitte Platz schaffen oder einen anderen "
       "Ort wählen."},
      {EDQUOT,
       "Ihr Speicherkontingent ist erschöpft; bitte Platz schaffen oder einen anderen "
       "Ort wählen."},
      {EFBIG, "Die Datei würde größer, als hier erlaubt ist; bitte einen anderen Ort wählen."},
      {EPERM, "Die Datei gehört einem anderen Benutzer; es wird nicht ersetzt."},
      {ENAMETOOLONG, "Der Name ist zu lang; bitte einen kürzeren wählen."},
      {ELOOP, "Die Verknüpfungen führen im Kreis; bitte den Namen prüfen."},
      {ENXIO, "Das ist ein Socket, keine Datei; bitte einen anderen Namen wählen."},
      {EIO,
       "Der Datenträger meldet einen Lesefehler oder Schreibfehler; bitte ihn prüfen oder "
       "einen anderen Ort wählen."},
  };
  for (const auto& reason : reasons) {
    if (english == EnglishReason(reason.Error)) return reason.German;
  }
  if (english == NoNewFilesReason) {
    return "In diesem Ordner lassen sich keine Dateien anlegen; bitte einen anderen Ort wählen.";
  }
  return QString(
             "Das System meldet einen unerwarteten Fehler (%1); bitte einen anderen Ort "
             "wählen.")
      .arg(QString::fromStdString(english));
}

}  // namespace

QString SaveFile(const QString& name, const std::function<std::string()>& bytes) {
  const std::string path = QFile::encodeName(name).toStdString();
  if (IsSpecialFile(path)) {
    return "Das ist keine gewöhnliche Datei, sondern eine Pipe, ein Gerät oder ein Socket.";
  }
  std::string reason = CheckReplaceable(path);
  if (reason.empty()) reason = ReplaceFile(path, bytes());
  return reason.empty() ? QString() : GermanReason(reason);
}
