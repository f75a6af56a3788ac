#include "window/course_view.h"

#include "output/plot/drawing.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

#include "window/accessible.h"
#include "window/spoken_words.h"

namespace {

// A part of the chart that is no widget of its own: the legend, and its lines. It answers for
// the view while the view lives, and is let go with the chart's interface.
class TAccessiblePart : public QAccessibleInterface {
 public:
  explicit TAccessiblePart(TCourseView* view) : FView(view) {}

  bool isValid() const override { return !FView.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return FView ? FView->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  void setText(QAccessible::Text /*type*/, const QString& /*text*/) override {}
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    return state;
  }

 protected:
  QPointer<TCourseView> FView;
};

// A run in the legend: its settings, best score and whether it ended.
class TAccessibleLegendLine : public TAccessiblePart {
 public:
  TAccessibleLegendLine(TCourseView* view, QAccessibleInterface* legend, int index)
      : TAccessiblePart(view), FLegend(legend), FIndex(index) {}

  QAccessibleInterface* parent() const override { return FLegend; }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QString text(QAccessible::Text type) const override {
    if (type != QAccessible::Name || !FView) return {};
    const QStringList words = FView->LegendInWords();
    return FIndex < words.size() ? words[FIndex] : QString();
  }
  QRect rect() const override { return FLegend->rect(); }
  QAccessible::Role role() const override { return QAccessible::ListItem; }

 private:
  QAccessibleInterface* FLegend;
  int FIndex;
};

// The legend, a list of the runs the plot shows, the newest first.
class TAccessibleLegend : public TAccessiblePart {
 public:
  TAccessibleLegend(TCourseView* view, QAccessibleInterface* chart)
      : TAccessiblePart(view), FChart(chart) {
    for (std::size_t i = 0; i <= THistory::EarlierRuns; ++i) {
      FLines.push_back(new TAccessibleLegendLine(view, this, static_cast<int>(i)));
      QAccessible::registerAccessibleInterface(FLines.back());
    }
  }
  ~TAccessibleLegend() override {
    for (QAccessibleInterface* line : FLines) {
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(line));
    }
  }

  QAccessibleInterface* parent() const override { return FChart; }
  QAccessibleInterface* child(int index) const override {
    return index >= 0 && index < childCount() ? FLines[static_cast<std::size_t>(index)] : nullptr;
  }
  int childCount() const override {
    return FView ? std::min<int>(FView->LegendInWords().size(), static_cast<int>(FLines.size()))
                 : 0;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto at = std::find(FLines.begin(), FLines.end(), child);
    return at == FLines.end() ? -1 : static_cast<int>(at - FLines.begin());
  }
  QString text(QAccessible::Text type) const override {
    return type == QAccessible::Name ? QString("Legende") : QString();
  }
  QRect rect() const override { return FChart->rect(); }
  QAccessible::Role role() const override { return QAccessible::List; }

 private:
  QAccessibleInterface* FChart;
  std::vector<QAccessibleInterface*> FLines;
};

// A screen reader finds the plot as a chart named "Verlauf", asks it what it shows, and walks
// its legend as a list.
class TAccessibleCourse : public QAccessibleWidget {
 public:
  explicit TAccessibleCourse(TCourseView* view) : QAccessibleWidget(view, QAccessible::Chart) {
    FLegend = new TAccessibleLegend(view, this);
    QAccessible::registerAccessibleInterface(FLegend);
  }
  ~TAccessibleCourse() override {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(FLegend));
  }

  QString text(QAccessible::Text type) const override {
    if (type == QAccessible::Name) return "Verlauf";
    if (type == QAccessible::Description) {
      return static_cast<const TCourseView*>(widget())->Describe();
    }
    return QAccessibleWidget::text(type);
  }
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override { return index == 0 ? FLegend : nullptr; }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child == FLegend ? 0 : -1;
  }

 private:
  TAccessibleLegend* FLegend;
};

}  // namespace

TCourseView::TCourseView(const THistory& history, QWidget* parent)
    : QWidget(parent), FHistory(history) {
  UseAccessibleInterface<TCourseView, TAccessibleCourse>();
  setFocusPolicy(Qt::StrongFocus);
}

void TCourseView::Follow() {
  FPacer.Change([] {});
}

const TCourse* TCourseView::ShownCourse() const {
  const std::optional<std::size_t> run = ChosenRun();
  return run ? &FHistory.Earlier()[*run] : FHistory.Newest();
}

std::optional<std::size_t> TCourseView::ShownIndex() const {
  const TCourse* course = ShownCourse();
  if (course == nullptr || course->KeptLayouts().empty()) return {};
  const auto& kept = course->KeptLayouts();
  if (!FChosen || FRun != FHistory.Started() || FChosenIn != ChosenRun()) return kept.size() - 1;
  // The one chosen, or the kept one before it where thinning out has let it go.
  return course->KeptAtOrBefore(*FChosen);
}

const TKeptLayout* TCourseView::Shown() const {
  const auto index = ShownIndex();
  return index ? &ShownCourse()->KeptLayouts()[*index] : nullptr;
}

std::optional<TImprovement> TCourseView::ShownImprovement() const {
  const TKeptLayout* shown = Shown();
  if (shown == nullptr) return {};
  return ShownCourse()->Improvements()[shown->Improvement];
}

TFigure TCourseView::Figure() const {
  const std::optional<std::size_t> run = ChosenRun();
  return CourseFigure(FHistory, size(), ShownImprovement(),
                      run ? &FHistory.Earlier()[*run] : nullptr, FLogGenerations);
}

void TCourseView::SetLogGenerations(bool log) {
  FLogGenerations = log;
  update();
}

namespace {

// The sliders moved during a run, the newest three, as heard: "; Schieber bewegt: Größe von 61
// auf 55 ab Generation 4.012"; nothing where none was.
QString ChangesInWords(const TCourse& course) {
  if (course.Changes().empty()) return {};
  return "; Schieber bewegt: " +
         ChangeTexts(course, 3, "%1 von %2 auf %3", SpokenNumber).join("; ");
}

}  // namespace

QStringList TCourseView::LegendInWords() const {
  QStringList words;
  for (const TCourse* course : LegendRuns(FHistory)) {
    const bool current = course == FHistory.Current();
    words << SettingsText(*course, SpokenNumber) + "; " + (current ? "aktueller Lauf; " : "") +
                 EndText(*course, current, SpokenNumber) +
                 (course->Restored() ? "; aus einer Datei" : "") + ChangesInWords(*course) +
                 (ChosenRun() && course == ShownCourse() ? "; gewählt" : "");
  }
  return words;
}

QString TCourseView::ShownRunInWords() const {
  const TCourse* shown = ShownCourse();
  if (shown == nullptr) return "Noch kein Lauf";
  const std::vector<const TCourse*> runs = LegendRuns(FHistory);
  const auto place = std::find(runs.begin(), runs.end(), shown) - runs.begin();
  QString words = QString("Lauf %1 von %2").arg(place + 1).arg(runs.size());
  if (place == 0) words += ", der neueste";
  if (place > 0 && place + 1 == static_cast<long>(runs.size())) words += ", der älteste";
  // A run and the same run opened from its file are told apart.
  if (shown->Restored()) words += ", aus einer Datei";
  words += ": " + SettingsText(*shown, SpokenNumber);
  const bool ended = shown->BestScore() <= shown->StopScore();
  if (shown == FHistory.Current()) {
    words += "; aktueller Lauf";
  } else if (!ChosenRun() || shown->LastState() == nullptr) {
    words += ended ? "; beendet" : "; nicht beendet";
  } else {
    words += ended ? "; beendet, Eingabe holt ihn zurück" : "; Eingabe setzt ihn fort";
  }
  return words;
}

QString TCourseView::Describe() const {
  const TCourse* course = ShownCourse();
  if (course == nullptr || course->Improvements().empty()) return "Noch kein Lauf";
  const TRunSettings& r = course->Settings();
  QString words =
      QString(
          "Fläche von %1 auf %2 in %3, %4, kleinstmöglich %5, Startzustand %6; %7, Größe %8, "
          "Variation %9, Mutation %10")
          .arg(SpokenNumber(course->Improvements().front().Score))
          .arg(SpokenNumber(course->BestScore()))
          .arg(SpokenCount(course->LastGeneration(), "Generation", "Generationen"))
          .arg(SpokenCount(static_cast<long long>(course->Improvements().size()), "Verbesserung",
                           "Verbesserungen"))
          .arg(SpokenNumber(course->LeastScore()))
          .arg(course->StartState())
          .arg(SpokenCount(r.Count, "Rechteck", "Rechtecke"))
          .arg(r.Size)
          .arg(r.Variation)
          .arg(r.Mutation);
  if (const std::optional<TImprovement> shown = ShownImprovement()) {
    words += QString("; gezeigt Generation %1, Fläche %2")
                 .arg(SpokenNumber(shown->Generation), SpokenNumber(shown->Score));
  }
  words += ChangesInWords(*course);
  if (course->LeastScore() > course->StopScore())
    words += "; dieser Lauf kann nicht von selbst enden";
  return words;
}

void TCourseView::Choose(std::size_t keptIndex) {
  const TCourse* course = ShownCourse();
  if (course == nullptr || keptIndex >= course->KeptLayouts().size()) return;
  // The newest chosen is no choice: the view follows the run again.
  if (keptIndex + 1 == course->KeptLayouts().size()) {
    FChosen.reset();
  } else {
    FChosen = course->GenerationOf(course->KeptLayouts()[keptIndex]);
  }
  FRun = FHistory.Started();
  FChosenIn = ChosenRun();
  update();
  if (Chosen) Chosen();
}

// The improvement whose step the pointer is over: the last one at or before its generation.
void TCourseView::ChooseAt(double x) {
  const TCourse* course = ShownCourse();
  if (course == nullptr || course->KeptLayouts().empty()) return;
  Choose(course->KeptAtOrBefore(TPlotScales(FHistory, size(), FLogGenerations).GenerationAt(x)));
}

std::optional<std::size_t> TCourseView::ChosenRun() const {
  if (!FChosenRun || FChosenRunAt != FHistory.Started()) return {};
  // Dropping the current run, the one thing that changes the runs without starting one, puts
  // it in front of the earlier ones: the run chosen is then one further back, or gone.
  const std::size_t run = *FChosenRun + (FChosenWithCurrent && FHistory.Current() == nullptr);
  if (run < FirstEarlierRun() || run >= FHistory.Earlier().size()) return {};
  return run;
}

std::size_t TCourseView::FirstEarlierRun() const {
  // Without a current run the newest earlier one is the newest run.
  return FHistory.Current() != nullptr ? 0 : 1;
}

void TCourseView::keyPressEvent(QKeyEvent* event) {
  // Down chooses the next older run, Up the next newer, up to none.
  if (event->modifiers() == Qt::NoModifier &&
      (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
    const std::optional<std::size_t> run = ChosenRun();
    const std::size_t first = FirstEarlierRun();
    const std::size_t earlier = FHistory.Earlier().size();
    const bool down = event->key() == Qt::Key_Down;
    if (down && earlier > (run ? *run + 1 : first)) {
      ChooseRun(run ? *run + 1 : first);
    } else if (!down && run) {
      ChooseRun(*run == first ? std::nullopt : std::optional<std::size_t>(*run - 1));
    } else if (NoFurtherRun) {
      NoFurtherRun(down);
    }
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (const std::optional<std::size_t> run = ChosenRun()) {
      FChosenRun.reset();
      if (TakeUpRun) TakeUpRun(*run);
    } else if (Chosen) {
      Chosen();  // the improvement shown, heard again
    }
    return;
  }
  const auto index = ShownIndex();
  // Home and End from the number pad come with the keypad's flag, and are the same keys.
  if (!index || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  const std::size_t last = ShownCourse()->KeptLayouts().size() - 1;
  switch (event->key()) {
    case Qt::Key_Left:
      Choose(*index == 0 ? 0 : *index - 1);
      break;
    case Qt::Key_Right:
      Choose(std::min(*index + 1, last));
      break;
    case Qt::Key_Home:
      Choose(0);
      break;
    case Qt::Key_End:
      Choose(last);
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

// A run chosen shows its newest improvement, and is told.
void TCourseView::ChooseRun(std::optional<std::size_t> run) {
  FChosenRun = run;
  FChosenRunAt = FHistory.Started();
  FChosenWithCurrent = FHistory.Current() != nullptr;
  FChosen.reset();
  update();
  if (RunChosen) RunChosen();
  if (Chosen) Chosen();
}

// A click on a run's line in the legend chooses that run; on the plot, an improvement of it.
void TCourseView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  const TPlotScales scales(FHistory, size(), FLogGenerations);
  if (event->position().y() <= scales.Bottom) return ChooseAt(event->position().x());
  const TCourse* run = scales.LegendRunAt(event->position().y());
  if (run == nullptr) return;
  const auto& earlier = FHistory.Earlier();
  for (std::size_t i = 0; i < earlier.size(); ++i) {
    if (&earlier[i] == run && run != FHistory.Newest()) return ChooseRun(i);
  }
  ChooseRun(std::nullopt);
}

void TCourseView::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) ChooseAt(event->position().x());
}

void TCourseView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void TCourseView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void TCourseView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  PaintFigure(painter, Figure());
  if (hasFocus()) {
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}
