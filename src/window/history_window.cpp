#include "window/history_window.h"
#include "window/close_key.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <algorithm>

#include "engine/search.h"
#include "output/animation.h"
#include "output/bitmap_image.h"
#include "output/csv.h"
#include "output/fonts.h"
#include "output/german_number.h"
#include "output/plot/drawing.h"
#include "window/accessible.h"
#include "window/application.h"
#include "window/focus_return.h"
#include "window/run_commands.h"
#include "window/run_narrator.h"
#include "window/save_file.h"
#include "window/spoken_words.h"
#include "window/table_window.h"

THistoryWindow::THistoryWindow(const TSearch& search, QWidget* mainWindow)
    : QScrollArea(mainWindow), FSearch(search) {
  UseAccessibleInterface<THistoryWindow, TAccessibleAs<QAccessible::Window>>();
  setWindowFlag(Qt::Window);
  setWindowTitle("Lurdan 1.01 – Verlauf");
  setFrameShape(QFrame::NoFrame);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::WindowText, Qt::white);
  setPalette(palette);
  setBackgroundRole(QPalette::Window);

  auto* content = new QWidget;
  content->setFixedSize(ContentWidth, ContentHeight);
  content->setFont(TahomaOfHeight(10));
  content->setPalette(palette);
  content->setAutoFillBackground(true);
  Plot = new TCourseView(search.History(), content);
  Plot->setGeometry(Margin, Margin, ContentWidth - 2 * Margin, PlotHeight);
  Picture = new TImage(PictureWidth, PictureHeight, content);
  Picture->move(Margin, 2 * Margin + PlotHeight);
  Picture->setAccessibleName("Verbesserung");
  Label_chosen = new QLabel(content);
  Label_chosen->setFont(TahomaOfHeight(11));
  Label_chosen->setWordWrap(true);
  Label_chosen->setTextFormat(Qt::RichText);  // for its line height
  Label_chosen->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label_chosen->setGeometry(2 * Margin + PictureWidth, Picture->y(), ChosenTextWidth, 60);
  Label_compare = new QLabel(
      "Einzelne Läufe können Einstellungen nicht unterscheiden: dazu braucht es viele Läufe je "
      "Einstellung.",
      content);
  Label_compare->setFont(TahomaOfHeight(11));
  Label_compare->setWordWrap(true);
  Label_compare->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label_compare->setGeometry(Label_chosen->x(), Picture->y() + 150, ChosenTextWidth, 60);
  Button_compare = new QPushButton("Vergleichen …", content);
  Button_compare->setFont(TahomaOfHeight(11));
  Button_compare->setAccessibleDescription(Label_compare->text());
  Button_compare->adjustSize();
  Button_compare->move(Label_chosen->x(), Picture->y() + 214);
  connect(Button_compare, &QPushButton::clicked, this, [this] {
    if (Compare) Compare(RunSettings());
  });
  Label_compare->hide();
  Button_compare->hide();
  Announcer = new TAnnouncer(content);
  setWidget(content);
  // The window's focus is the plot's: a scroll area takes the focus itself, and would take
  // Home and End for its own scrolling.
  setFocusProxy(Plot);

  FLayoutPicture.SetWidth(FieldWidth);
  FLayoutPicture.SetHeight(FieldHeight);
  // Followed as the run improves, the label and the picture are told to a screen reader a few
  // times a second, and a choice at once.
  ChosenSpoken = std::make_unique<TThrottle>(500, [this] {
    Label_chosen->setAccessibleName(FChosenText);
    Picture->setAccessibleDescription(FChosenText);
  });
  Plot->Chosen = [this] {
    ShowChosen();
    ChosenSpoken->Now();
    if (FPainted) {
      Announcer->Announce(
          QString("Generation %1, Fläche %2")
              .arg(SpokenNumber(FPainted->Generation), SpokenNumber(FPainted->Score)));
    }
  };

  // The window's commands, also in its context menu.
  setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* copy = new QAction("Bild kopieren", this);
  copy->setShortcut(QKeySequence::Copy);
  connect(copy, &QAction::triggered, this, &THistoryWindow::CopyPicture);
  auto* save = new QAction("Verlauf speichern unter …", this);
  save->setShortcut(QKeySequence::Save);
  connect(save, &QAction::triggered, this, &THistoryWindow::SaveCourseAs);
  auto* animation = new QAction("Lauf als Animation speichern …", this);
  connect(animation, &QAction::triggered, this, &THistoryWindow::SaveAnimationAs);
  auto* saveRun = new QAction("Lauf speichern unter …", this);
  saveRun->setShortcut(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
  connect(saveRun, &QAction::triggered, this, [this] {
    const std::optional<std::size_t> run = Plot->ChosenRun();
    const TSavedRun* earlier = run ? FSearch.History().Earlier()[*run].LastState() : nullptr;
    if (earlier != nullptr) {
      SaveRunAs(this, *earlier, *Announcer);
    } else {
      SaveRunAs(this, FSearch, *Announcer);
    }
  });
  // An earlier run chosen is told with its settings, and what Return does with it.
  Plot->RunChosen = [this] { Announcer->Announce(Plot->ShownRunInWords()); };
  Plot->NoFurtherRun = [this](bool older) {
    Announcer->Announce(older ? "Kein älterer Lauf" : "Kein neuerer Lauf");
  };
  Plot->TakeUpRun = [this](std::size_t run) {
    if (FSearch.History().Earlier()[run].LastState() != nullptr && TakeUpEarlier) {
      TakeUpEarlier(run);
    }
  };
  auto* logGenerations = new QAction("Generationen logarithmisch", this);
  logGenerations->setCheckable(true);
  logGenerations->setChecked(Plot->LogGenerations());
  logGenerations->setShortcut(Qt::Key_L);
  connect(logGenerations, &QAction::toggled, this, [this](bool log) {
    Plot->SetLogGenerations(log);
    Announcer->Announce(log ? "Generationen logarithmisch" : "Generationen linear");
  });
  auto* table = new QAction("Als Tabelle …", this);
  table->setShortcut(Qt::CTRL | Qt::Key_T);
  connect(table, &QAction::triggered, this, [this] {
    if (FTable == nullptr) FTable = new TTableWindow(this);
    FTable->Open(CourseTable(FSearch.History(), Plot->ShownCourse()));
  });
  auto* compare = new QAction("Einstellungen vergleichen …", this);
  compare->setShortcut(Qt::CTRL | Qt::Key_E);
  connect(compare, &QAction::triggered, this, [this] {
    if (Compare) Compare({});
  });
  addActions({copy, save, animation, saveRun, logGenerations, table, compare});
  CloseOnEscape(this);
  FChosenPacer = std::make_unique<TFramePacer>(Label_chosen, [this] { ShowChosen(); });
  ShowChosen();
}

// As large as its content, unless the screen's free area is smaller: then it scrolls. It opens
// in the middle of the free area, frame and all, where a window manager placing it by itself
// might let its bottom hang off a small screen; moved once shown, when Qt knows the frame.
void THistoryWindow::Open() {
  Plot->Follow();
  ShowCompareLine();
  const bool opening = !isVisible();
  const QRect free = screen()->availableGeometry();
  if (opening) resize(QSize(ContentWidth, ContentHeight).boundedTo(free.size() - UsualFrame));
  ShowChosen();
  show();
  if (opening) {
    const QSize outer = size() + UsualFrame;
    move(free.x() + std::max(0, (free.width() - outer.width()) / 2),
         free.y() + std::max(0, (free.height() - outer.height()) / 2));
  }
  raise();
  activateWindow();
  Plot->setFocus(Qt::ActiveWindowFocusReason);
}

void THistoryWindow::Follow() {
  if (!isVisible()) return;  // opened, it shows what is recorded by then
  Plot->Follow();
  FChosenPacer->Change([] {});
  ShowCompareLine();
}

std::vector<TRunSettings> THistoryWindow::RunSettings() const {
  std::vector<TRunSettings> settings;
  const std::vector<const TCourse*> runs = LegendRuns(FSearch.History());
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    const TRunSettings& s = (*run)->Settings();
    if (std::find(settings.begin(), settings.end(), s) == settings.end()) settings.push_back(s);
  }
  return settings;
}

void THistoryWindow::TellStep() {
  if (!isVisible() || !SteppedWithout(FSearch)) return;
  Follow();
  ShowChosen();
  ShowChosenText(
      FChosenText.section('\n', 0, 0) + "\n" +
      QString("Generation %1: keine Verbesserung").arg(GermanNumber(FSearch.Generation())));
}

// Looked at again only when a run starts or is dropped, not every generation.
void THistoryWindow::ShowCompareLine() {
  const std::pair runs(FSearch.History().Started(), FSearch.History().Earlier().size());
  if (runs == FComparedRuns) return;
  FComparedRuns = runs;
  const bool differ = RunSettings().size() > 1;
  Label_compare->setVisible(differ);
  Button_compare->setVisible(differ);
}

// The picture is painted again only when another improvement is shown: the newest changes only
// where a generation improved.
void THistoryWindow::ShowChosen() {
  const std::optional<TImprovement> shown = Plot->ShownImprovement();
  const long long run = FSearch.History().Started();
  const TCourse* course = Plot->ShownCourse();
  if (shown && FPainted && shown->Generation == FPainted->Generation && FPaintedRun == run &&
      FPaintedCourse == course) {
    return;
  }
  FPainted = shown;
  FPaintedRun = run;
  FPaintedCourse = course;
  if (!shown) {
    // A run taken from a file brings its course, but none of its layouts.
    ShowChosenText(course == nullptr ? "Noch kein Lauf" : "Kein Bild dieses Laufs");
    FLayoutPicture.Canvas.Brush.Color = clBlack;
    FLayoutPicture.Canvas.Pen.Color = clBlack;
    FLayoutPicture.Canvas.Rectangle(0, 0, FieldWidth, FieldHeight);
    Picture->Draw(FLayoutPicture);
    return;
  }
  FPainter.Paint(Plot->Shown()->Layout(), PictureColors, FLayoutPicture);
  QString text = QString("Generation %1: min. Überlagerungsfläche %2 px²")
                     .arg(GermanNumber(shown->Generation), GermanNumber(shown->Score));
  // How far apart the generation's layouts lay, where it was recorded.
  if (const std::optional<double> spread = course->SpreadOf(Plot->Shown()->Improvement)) {
    text += QString(", Streuung %1").arg(QString::number(*spread, 'f', 3).replace('.', ','));
  }
  ShowChosenText(text);
  Picture->Draw(FLayoutPicture);
}

// Wrapped, the label's lines stand a little more than the font's height apart: Tahoma's own
// line spacing at this size lets an umlaut's dots touch the line above.
void THistoryWindow::ShowChosenText(const QString& text) {
  FChosenText = text;
  Label_chosen->setText(QString("<div style=\"line-height: %1px\">%2</div>")
                            .arg(ChosenLineHeight)
                            .arg(text.toHtmlEscaped().replace('\n', "<br>")));
  ChosenSpoken->Ask();
}

void THistoryWindow::CopyPicture() {
  if (!FPainted) return;
  QGuiApplication::clipboard()->setImage(ImageOf(FLayoutPicture).copy());
  Announcer->Announce("Bild kopiert");
}

namespace {

// The name a file of a run is offered under: "verlauf-15-rechtecke-groesse-61-...".
QString FileNameOf(const char* what, const TRunSettings& r) {
  return QString("%1-%2-rechtecke-groesse-%3-variation-%4-mutation-%5")
      .arg(what)
      .arg(r.Count)
      .arg(r.Size)
      .arg(r.Variation)
      .arg(r.Mutation);
}

}  // namespace

void THistoryWindow::SaveCourseAs() {
  const TCourse* course = Plot->ShownCourse();
  if (course == nullptr) return;
  const QString name = FileNameOf("verlauf", course->Settings());
  const auto choice =
      AskWhereToSave(this, "Verlauf speichern unter", name, {CsvFormat, PngFormat, SvgFormat});
  if (!choice) return;
  const QString failure = SaveCourse(choice->Name, choice->Format);
  if (failure.isEmpty()) {
    Announcer->Announce(SavedInWords(choice->Name));
  } else {
    WarnKeepingFocus(this, "Verlauf speichern", failure);
  }
}

void THistoryWindow::SaveAnimationAs() {
  const TCourse* course = Plot->ShownCourse();
  if (course == nullptr || course->KeptLayouts().empty()) {
    Announcer->Announce("Kein Bild dieses Laufs");
    return;
  }
  const QString name = FileNameOf("lauf", course->Settings());
  const auto choice = AskWhereToSave(this, "Lauf als Animation speichern", name, {GifFormat});
  if (!choice) return;
  const QString failure = SaveAnimation(choice->Name);
  if (failure.isEmpty()) {
    Announcer->Announce(SavedInWords(choice->Name));
  } else {
    WarnKeepingFocus(this, "Lauf als Animation speichern", failure);
  }
}

// A frame for each improvement whose layout the course keeps: all of a short run's, and of a
// long one's as many as its memory held (the oldest thinned out).
QString THistoryWindow::SaveAnimation(const QString& name) {
  const TCourse* course = Plot->ShownCourse();
  if (course == nullptr) return {};
  const QString reason = SaveFile(name, [&] {
    TAnimation animation;
    TBitmap field;
    field.SetWidth(FieldWidth);
    field.SetHeight(FieldHeight);
    TLayoutPainter painter;
    for (const TKeptLayout& kept : course->KeptLayouts()) {
      painter.Paint(kept.Layout(), PictureColors, field);
      const TImprovement& step = course->Improvements()[kept.Improvement];
      animation.Add(field, step.Generation, step.Score);
    }
    return animation.Finish();
  });
  if (reason.isEmpty()) return {};
  return QString("Der Lauf konnte nicht als „%1“ gespeichert werden: %2").arg(name, reason);
}

QString THistoryWindow::SaveCourse(const QString& name, TFileFormat format) {
  const TCourse* course = Plot->ShownCourse();
  if (course == nullptr) return {};
  const QString reason = SaveFile(name, [&] {
    switch (format) {
      case TFileFormat::Csv:
        // A run under way has its last generation's spread in its population.
        if (course == FSearch.History().Current() && FSearch.Generation() > 0) {
          return CourseCsv(*course, FSearch.Population().ScoredSpread());
        }
        return CourseCsv(*course);
      case TFileFormat::Svg:
        return FigureSvg(Plot->Figure(), NotesOf(*course));
      case TFileFormat::Png:
      case TFileFormat::Run:  // not offered here
      case TFileFormat::Gif:
        break;
    }
    return FigurePng(Plot->Figure(), NotesOf(*course));
  });
  if (reason.isEmpty()) return {};
  return QString("Der Verlauf konnte nicht als „%1“ gespeichert werden: %2").arg(name, reason);
}
