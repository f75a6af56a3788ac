#include "window/comparison_window.h"
#include "window/close_key.h"

#include <sys/stat.h>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <set>
#include <variant>

#include "experiment/comparison_sentence.h"
#include "experiment/experiment_plot.h"
#include "experiment/german_figures.h"
#include "experiment/summary.h"
#include "output/fonts.h"
#include "output/german_number.h"
#include "output/replace_file.h"
#include "window/accessible.h"
#include "window/comparison_form.h"
#include "window/focus_return.h"
#include "window/save_file.h"
#include "window/table_window.h"

namespace {

// The program's name as the folder's pictures name it: the experiment's, for the folder is one.
constexpr const char* FolderProgram = "lurdan-experiment " LURDAN_VERSION;

QString Duration(double seconds) {
  const auto whole = std::llround(seconds);
  return QString("%1:%2:%3")
      .arg(whole / 3600)
      .arg(whole / 60 % 60, 2, 10, QChar('0'))
      .arg(whole % 60, 2, 10, QChar('0'));
}

// Asks for a folder; none if the user cancels.
std::optional<QString> AskForFolder(QWidget* window, const QString& title) {
  const TFocusReturn focusReturn;
  TFileDialog dialog(window, title, DialogFolder());
  NeverBlockOnAName(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  RememberDialogFolder(dialog.selectedFiles().constFirst() + "/.");
  return dialog.selectedFiles().constFirst();
}

// The names in folder that are neither the experiment's own files nor temporaries.
bool HoldsOthers(const QDir& folder) {
  static const QStringList own = {"experiment.txt",    "runs.csv",          "courses.csv",
                                  "summary.csv",       "targets.csv",       "scores-at.csv",
                                  "race.csv",          "courses",           "median-course.png",
                                  "median-course.svg", "median-course.csv", "ended-share.png",
                                  "ended-share.svg",   "ended-share.csv"};
  for (const QString& name :
       folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
    if (!own.contains(name) && !IsTemporaryName(name.toStdString())) return true;
  }
  return false;
}

}  // namespace

TComparisonWindow::TComparisonWindow(QWidget* mainWindow) : QWidget(mainWindow, Qt::Window) {
  UseAccessibleInterface<TComparisonWindow, TAccessibleAs<QAccessible::Window>>();
  setWindowTitle("Lurdan 1.01 – Vergleich");
  setFont(TahomaOfHeight(12));

  // The sliders' values on the left, or the settings taken from the history; how many runs of
  // each, and from where, on the right.
  auto* sliders = new QGridLayout;
  Edit_numbers = AddField(sliders, "Rechtecke per Click:", NumbersRange, "15");
  Edit_size = AddField(sliders, "Rechteckgröße:", SizeRange, "61");
  Edit_mutate = AddField(sliders, "Mutationsrate:", MutateRange, "1");
  Edit_variation = AddField(sliders, "Variationsweite:", VariationRange, "1");
  Label_listed = new QLabel(this);
  Label_listed->setWordWrap(true);
  Label_listed->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Button_ownValues = new QPushButton("Eigene Werte eingeben", this);
  sliders->addWidget(Label_listed, sliders->rowCount(), 0, 1, 3);
  sliders->addWidget(Button_ownValues, sliders->rowCount(), 0);
  sliders->setColumnStretch(2, 1);
  sliders->setRowStretch(sliders->rowCount(), 1);
  auto* plan = new QGridLayout;
  Edit_runs = AddField(plan, "Läufe je Einstellung:", RunsRange, "30");
  Edit_budget = AddField(plan, "Höchstens Generationen je Lauf:", BudgetRange, "100.000");
  Edit_startState =
      AddField(plan, "Startzustand:", StartStateRange, QString::number(TRandom::FixedState));
  Edit_target = AddField(plan, "Ende bei Fläche:", TargetRange, QString::number(ProgramStopScore));
  Check_race = new QCheckBox("Schlechtere früh aufgeben", this);
  Check_race->setToolTip(
      "Die Einstellungen Block für Block laufen lassen und jede, die der Friedman-Test nach "
      "dem fünften Block als schlechter erkennt, nicht weiter laufen lassen");
  Check_race->setAccessibleDescription(Check_race->toolTip());
  plan->addWidget(Check_race, plan->rowCount(), 0, 1, 3);
  plan->setColumnStretch(2, 1);
  plan->setRowStretch(plan->rowCount(), 1);
  auto* form = new QHBoxLayout;
  form->addLayout(sliders, 1);
  form->addLayout(plan, 1);

  Button_start = new QPushButton("Starten", this);
  Button_pause = new QPushButton("Anhalten", this);
  Button_cancel = new QPushButton("Abbrechen", this);
  Button_open = new QPushButton("Vergleich öffnen …", this);
  Button_save = new QPushButton("Vergleich speichern unter …", this);
  auto* commands = new QHBoxLayout;
  for (QPushButton* button : {Button_start, Button_pause, Button_cancel}) {
    commands->addWidget(button);
  }
  commands->addStretch(1);
  commands->addWidget(Button_open);
  commands->addWidget(Button_save);

  Progress = new QProgressBar(this);
  Progress->setAccessibleName("Fortschritt");
  Progress->setFormat("%v von %m");
  Label_progress = new QLabel(this);
  Label_sentence = new QLabel(this);
  Label_sentence->setWordWrap(true);
  Label_sentence->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // After the flags, which set a label's focus policy of their own: the answer is a stop of Tab.
  Label_sentence->setFocusPolicy(Qt::StrongFocus);
  Label_sentence->setAccessibleName("Ergebnis");
  QFont bold = font();
  bold.setBold(true);
  Label_sentence->setFont(bold);

  Table = new QTableWidget(this);
  Table->setAccessibleName("Einstellungen");
  Table->setAccessibleDescription(
      "Eine Zeile je Einstellung: ihre Läufe, wie viele davon endeten, mit 95-%-Intervall, nach "
      "wie vielen Generationen (erstes Quartil Q1, Median, drittes Quartil Q3; „>“ für mehr als "
      "das Höchste je Lauf), die erwartete Laufzeit mit 95-%-Intervall, und der Vergleich mit "
      "der besten Einstellung, Lauf für Lauf vom selben Startzustand: p nach Holm, und ob sie "
      "von der besten zu unterscheiden ist");
  MakeWalkable(*Table);
  Table->setSelectionMode(QAbstractItemView::SingleSelection);  // a row to watch
  Button_watch = new QPushButton("Im Hauptfenster ansehen", this);
  Button_watch->setToolTip("Den mittleren Lauf der gewählten Einstellung im Hauptfenster zeigen");

  auto* pictures = new QTabWidget(this);
  MedianPicture = new TFigureView(pictures);
  MedianPicture->setAccessibleName("Mittlere beste Fläche");
  EndedPicture = new TFigureView(pictures);
  EndedPicture->setAccessibleName("Anteil beendeter Läufe");
  pictures->addTab(MedianPicture, "Mittlere beste Fläche");
  pictures->addTab(EndedPicture, "Anteil beendeter Läufe");
  Announcer = new TAnnouncer(this);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(commands);
  auto* progress = new QHBoxLayout;
  progress->addWidget(Progress, 1);
  progress->addWidget(Label_progress, 1);
  layout->addLayout(progress);
  layout->addWidget(Label_sentence);
  layout->addWidget(Table, 1);
  // Room for five settings' rows before the table scrolls.
  Table->setMinimumHeight(Table->horizontalHeader()->sizeHint().height() +
                          5 * Table->verticalHeader()->defaultSectionSize() +
                          2 * Table->frameWidth() +
                          Table->horizontalScrollBar()->sizeHint().height());
  auto* watch = new QHBoxLayout;
  watch->addStretch(1);
  watch->addWidget(Button_watch);
  layout->addLayout(watch);
  layout->addWidget(pictures);

  CloseOnEscape(this);

  for (const TField& field : FFields) {
    connect(field.Edit, &QLineEdit::textChanged, this, [this] { CheckForm(); });
    connect(field.Edit, &QLineEdit::returnPressed, this, [this] { Start(); });
  }
  connect(Button_ownValues, &QPushButton::clicked, this, [this] {
    ShowListed({});
    Edit_numbers->setFocus(Qt::OtherFocusReason);
  });
  connect(Button_start, &QPushButton::clicked, this, &TComparisonWindow::Start);
  connect(Button_pause, &QPushButton::clicked, this, &TComparisonWindow::PauseOrResume);
  connect(Button_cancel, &QPushButton::clicked, this, [this] { Runs.Cancel(); });
  connect(Button_save, &QPushButton::clicked, this, &TComparisonWindow::SaveAs);
  connect(Button_open, &QPushButton::clicked, this, &TComparisonWindow::OpenAs);
  connect(Button_watch, &QPushButton::clicked, this, &TComparisonWindow::WatchMedianRun);
  connect(Table, &QTableWidget::currentCellChanged, this, [this] { FollowRuns(); });
  Table->installEventFilter(this);

  FRefresh = std::make_unique<TThrottle>(250, [this] { Refresh(); });
  FIntervalsDue.setSingleShot(true);
  FIntervalsDue.setInterval(0);
  connect(&FIntervalsDue, &QTimer::timeout, this, &TComparisonWindow::RefreshAnInterval);
  // The progress is heard every ten seconds while the runs go: not at the start, which is
  // heard as such, and not at the end, which is heard with the answer.
  FProgressSpoken.setInterval(10'000);
  connect(&FProgressSpoken, &QTimer::timeout, this, &TComparisonWindow::TellProgress);
  Runs.Changed = [this] { FollowRuns(); };
  ShowListed({});
  Refresh();
  FollowRuns();
  Table->horizontalHeader()->setStretchLastSection(true);
  resize(1040, 900);
}

TComparisonWindow::~TComparisonWindow() { Runs.Changed = nullptr; }

QLineEdit* TComparisonWindow::AddField(QGridLayout* grid, const QString& label,
                                       const TPlanRange& range, const QString& text) {
  const int row = grid->rowCount();
  auto* caption = new QLabel(label, this);
  auto* edit = new QLineEdit(text, this);
  auto* problem = new QLabel(this);
  problem->setStyleSheet("color: #b00000");
  problem->setWordWrap(true);
  caption->setBuddy(edit);
  edit->setAccessibleName(QString(label).remove(':'));
  const bool list = FFields.size() < 4;
  FRanges.push_back(range);
  edit->setAccessibleDescription(
      QString("von %1 bis %2").arg(GermanNumber(range.Min), GermanNumber(range.Max)) +
      (list ? "; ein Wert oder mehrere, durch Kommas getrennt" : QString()));
  edit->setToolTip(edit->accessibleDescription());
  grid->addWidget(caption, row, 0);
  grid->addWidget(edit, row, 1);
  grid->addWidget(problem, row, 2);
  FFields.push_back({caption, edit, problem});
  return edit;
}

// Shown first, the window fits the screen's free area.
void TComparisonWindow::ShowFitting() {
  if (!isVisible()) resize(size().boundedTo(screen()->availableGeometry().size() - QSize(16, 40)));
  show();
  raise();
  activateWindow();
}

void TComparisonWindow::Open(const TRunSettings& sliders) {
  if (Runs.State() == TComparisonRuns::TState::None) {
    ShowListed({});
    Edit_numbers->setText(QString::number(sliders.Count));
    Edit_size->setText(QString::number(sliders.Size));
    Edit_mutate->setText(QString::number(sliders.Mutation));
    Edit_variation->setText(QString::number(sliders.Variation));
  }
  ShowFitting();
  if (Runs.State() == TComparisonRuns::TState::None) {
    Edit_numbers->setFocus(Qt::ActiveWindowFocusReason);
  }
}

void TComparisonWindow::OpenWith(const std::vector<TRunSettings>& listed) {
  if (!Runs.Busy()) ShowListed(listed);
  ShowFitting();
  if (!Runs.Busy()) Edit_runs->setFocus(Qt::ActiveWindowFocusReason);
}

void TComparisonWindow::ShowListed(const std::vector<TRunSettings>& listed) {
  FListed = listed;
  QStringList named;
  for (const TRunSettings& s : listed) {
    named << QString("%1 Rechtecke, Größe %2 px, Mutationsrate %3 %, Variationsweite %4 px")
                 .arg(s.Count)
                 .arg(s.Size)
                 .arg(s.Mutation)
                 .arg(s.Variation);
  }
  Label_listed->setText("Die Einstellungen der Läufe im Verlauf: " + named.join("; ") + ".");
  Label_listed->setVisible(!listed.empty());
  Button_ownValues->setVisible(!listed.empty());
  for (std::size_t f = 0; f < 4; ++f) {
    for (QWidget* part :
         {static_cast<QWidget*>(FFields[f].Caption), static_cast<QWidget*>(FFields[f].Edit),
          static_cast<QWidget*>(FFields[f].Problem)}) {
      part->setVisible(listed.empty());
    }
  }
  CheckForm();
}

std::optional<TExperimentPlan> TComparisonWindow::ReadForm() {
  TExperimentPlan plan;
  bool right = true;
  const auto show = [&](std::size_t field, const QString& problem) {
    FFields[field].Problem->setText(problem);
    FFields[field].Edit->setAccessibleDescription(problem.isEmpty() ? FFields[field].Edit->toolTip()
                                                                    : problem);
    right = right && problem.isEmpty();
  };
  std::vector<int> TExperimentPlan::*const lists[] = {
      &TExperimentPlan::Numbers, &TExperimentPlan::Size, &TExperimentPlan::Mutate,
      &TExperimentPlan::Variation};
  for (std::size_t f = 0; f < 4; ++f) {
    if (!FListed.empty()) {
      show(f, "");
      continue;
    }
    auto values = ReadValueList(FFields[f].Edit->text(), static_cast<int>(FRanges[f].Min),
                                static_cast<int>(FRanges[f].Max));
    if (auto* problem = std::get_if<QString>(&values)) {
      show(f, *problem);
    } else {
      plan.*lists[f] = std::get<std::vector<int>>(values);
      show(f, "");
    }
  }
  plan.Listed = FListed;
  const auto whole = [&](std::size_t field, auto& into) {
    auto number =
        ReadWholeNumber(FFields[field].Edit->text(), FRanges[field].Min, FRanges[field].Max);
    if (auto* problem = std::get_if<QString>(&number)) return show(field, *problem);
    into = static_cast<std::remove_reference_t<decltype(into)>>(std::get<long long>(number));
    show(field, "");
  };
  whole(4, plan.Runs);
  whole(5, plan.Budget);
  whole(6, plan.StartState);
  whole(7, plan.Target);
  if (!right) return {};
  // Too large a plan is said beside the runs, which are what a user lowers first.
  if (const QString tooLarge = PlanTooLarge(plan); !tooLarge.isEmpty()) {
    show(4, tooLarge);
    return {};
  }
  return plan;
}

// Read as the form changes, not as runs finish: its problems and their words stand until then.
void TComparisonWindow::CheckForm() {
  FFormRight = ReadForm().has_value();
  Button_start->setEnabled(FFormRight && !Runs.Busy());
}

void TComparisonWindow::FillForm(const TExperimentPlan& plan) {
  ShowListed(plan.Listed);
  if (plan.Listed.empty()) {
    Edit_numbers->setText(ValueListText(plan.Numbers));
    Edit_size->setText(ValueListText(plan.Size));
    Edit_mutate->setText(ValueListText(plan.Mutate));
    Edit_variation->setText(ValueListText(plan.Variation));
  }
  Edit_runs->setText(GermanNumber(plan.Runs));
  Edit_budget->setText(GermanNumber(plan.Budget));
  Edit_startState->setText(QString::number(plan.StartState));
  Edit_target->setText(GermanNumber(plan.Target));
}

void TComparisonWindow::Start() {
  const std::optional<TExperimentPlan> plan = ReadForm();
  if (!plan || !Button_start->isEnabled()) return;
  const std::size_t settings = plan->Settings().size();
  // A plan that grows the one before (more runs, values, a longer budget) keeps its runs.
  const TComparisonRuns::TTakenOver taken = Runs.StartGrowing(*plan, Check_race->isChecked());
  QString started =
      QString("Vergleich gestartet: %1, je %2")
          .arg(Counted(static_cast<long long>(settings), "Einstellung", "Einstellungen"),
               Counted(plan->Runs, "Lauf", "Läufe"));
  if (taken.Kept > 0) {
    started += QString("; %1 übernommen")
                   .arg(Counted(static_cast<long long>(taken.Kept), "Lauf", "Läufe"));
  }
  if (taken.GoingOn > 0) {
    started += QString("; %1 weiter")
                   .arg(Counted(static_cast<long long>(taken.GoingOn), "Lauf geht", "Läufe gehen"));
  }
  Announcer->Announce(started);
  FRefresh->Now();
}

void TComparisonWindow::PauseOrResume() {
  if (Runs.State() == TComparisonRuns::TState::Running) {
    Runs.Pause();
  } else {
    Runs.Resume();
  }
}

// The buttons and the progress follow every change at once; the figures, the table and the
// pictures a few times a second.
void TComparisonWindow::FollowRuns() {
  using TState = TComparisonRuns::TState;
  const TState state = Runs.State();
  const bool busy = Runs.Busy();
  const bool held = state == TState::Paused || state == TState::Stopping;
  Button_pause->setText(held ? "Weiter" : "Anhalten");
  Button_pause->setEnabled(state == TState::Running || held);
  Button_cancel->setEnabled(busy || state == TState::Paused);
  Button_open->setEnabled(!busy);
  Button_save->setEnabled(!Runs.Done().Records.empty());
  Button_watch->setEnabled(Table->currentRow() >= 0 &&
                           Table->currentRow() < static_cast<int>(FSummaries.size()) &&
                           FSummaries[static_cast<std::size_t>(Table->currentRow())].Runs > 0);
  for (const TField& field : FFields) field.Edit->setReadOnly(busy);
  Check_race->setEnabled(!busy);
  Button_ownValues->setEnabled(!busy);
  Button_start->setEnabled(FFormRight && !busy);
  ShowProgress();
  const bool changed = state != FShownState;
  FShownState = state;
  if (state != TState::Running) {
    FProgressSpoken.stop();
  } else if (!FProgressSpoken.isActive()) {
    FProgressSpoken.start();
  }
  if (changed && state == TState::Ended) {
    FRefresh->Now();
    Announcer->Announce("Vergleich beendet. " + FSentence);
  } else if (changed && state == TState::Paused) {
    FRefresh->Now();
    Announcer->Announce("Vergleich angehalten.");
  } else {
    FRefresh->Ask();
  }
}

void TComparisonWindow::ShowProgress() {
  const auto all = static_cast<int>(Runs.RunsInAll());
  const auto done = static_cast<int>(Runs.Done().Records.size());
  Progress->setRange(0, std::max(all, 1));
  Progress->setValue(std::min(done, std::max(all, 1)));
  QString text;
  if (all > 0) text = QString("%1 von %2 Läufen fertig").arg(GermanNumber(done), GermanNumber(all));
  switch (Runs.State()) {
    case TComparisonRuns::TState::Running:
      if (const std::optional<double> left = Runs.SecondsLeft()) {
        text += ", noch etwa " + Duration(*left);
      }
      break;
    case TComparisonRuns::TState::Stopping:
      text += ", hält nach den laufenden an";
      break;
    case TComparisonRuns::TState::Paused:
      text += ", angehalten";
      break;
    default:
      break;
  }
  Label_progress->setText(text);
  Progress->setAccessibleDescription(text);
}

void TComparisonWindow::TellProgress() {
  if (Runs.State() == TComparisonRuns::TState::Running) Announcer->Announce(Label_progress->text());
}

void TComparisonWindow::Refresh() {
  const TFolder& done = Runs.Done();
  const bool any = Runs.State() != TComparisonRuns::TState::None;
  const TExperimentPlan& plan = Runs.Plan();
  FSummaries = any ? Summarize(plan, done.Records, false) : std::vector<TSettingSummary>{};
  FIntervals.resize(FSummaries.size());
  for (std::size_t s = 0; s < FSummaries.size(); ++s) {
    FSummaries[s].RunningTimeInterval = FIntervals[s].Interval;
  }
  FComparison = Compare(plan, FSummaries, done.Records);
  const bool finished = Runs.State() == TComparisonRuns::TState::Ended && Runs.RunsLeft().empty();
  FSentence = any ? ComparisonSentence(FSummaries, FComparison, finished) : QString();
  Label_sentence->setText(FSentence);
  // A screen reader reads a label by its name: the answer is in it.
  Label_sentence->setAccessibleName(FSentence.isEmpty() ? "Ergebnis" : "Ergebnis: " + FSentence);
  ShowTable();
  if (any) {
    const TExperimentRuns runs{FSummaries, done.Records, done.Courses, plan.Target};
    const TQuartileSeries medians = MedianSeries(runs);
    const TEndedSeries ended = EndedSeries(runs);
    MedianPicture->Show(MedianCourseFigure(runs, medians),
                        QString::fromStdString(MedianCourseSentence(runs)));
    EndedPicture->Show(EndedShareFigure(runs, ended),
                       QString::fromStdString(EndedShareSentence(runs)));
  }
  FIntervalsDue.start();
}

// The bootstrap of one setting whose runs changed since its interval was worked out (a plan's
// setting and run number make a run, and the same runs give the same interval), a setting a
// pass of the event loop, so that many runs' bootstraps never hold the window up at once.
void TComparisonWindow::RefreshAnInterval() {
  const TFolder& done = Runs.Done();
  const std::string plan = Runs.Plan().Text();
  std::vector<std::set<int>> runsOf(FSummaries.size());
  for (const TRunRecord& r : done.Records) {
    if (static_cast<std::size_t>(r.Key.Setting) < runsOf.size()) {
      runsOf[static_cast<std::size_t>(r.Key.Setting)].insert(r.Key.Run);
    }
  }
  for (std::size_t s = 0; s < FSummaries.size(); ++s) {
    if (FIntervals[s].Runs == runsOf[s] && FIntervals[s].Plan == plan) continue;
    FIntervals[s] = {runsOf[s], plan, RunningTimeIntervalOf(done.Records, s)};
    FSummaries[s].RunningTimeInterval = FIntervals[s].Interval;
    ShowTable();
    FIntervalsDue.start();  // the next, in a pass of its own
    return;
  }
}

void TComparisonWindow::ShowTable() {
  static const QStringList headers = {"Einstellung",    "Läufe",        "beendet",
                                      "Anteil beendet", "Anteil, 95 %", "Ende: Q1",
                                      "Ende: Median",   "Ende: Q3",     "erwartete Laufzeit",
                                      "Laufzeit, 95 %", "p (Holm)",     "unterscheidbar"};
  const int current = Table->currentRow(), column = Table->currentColumn();
  Table->setColumnCount(static_cast<int>(headers.size()));
  Table->setHorizontalHeaderLabels(headers);
  Table->setRowCount(static_cast<int>(FSummaries.size()));
  const long long budget = Runs.Plan().Budget;
  for (std::size_t s = 0; s < FSummaries.size(); ++s) {
    const TSettingSummary& m = FSummaries[s];
    const std::optional<TAgainstReference>& against = FComparison.Against[s];
    const bool best = FComparison.Reference == s;
    QString name = SettingName(FSummaries, s);
    if (const std::optional<TRace>& race = Runs.Race()) {
      if (const auto left = race->LeftAfter().find(s); left != race->LeftAfter().end()) {
        name += QString(" (aufgegeben nach %1)").arg(Counted(left->second, "Lauf", "Läufen"));
      }
    }
    const QString cells[] = {
        name,
        GermanNumber(m.Runs),
        GermanNumber(m.Ended),
        m.Runs > 0 ? PercentText(m.SuccessRate) : "–",
        m.Runs > 0 ? ShareIntervalText(m.SuccessInterval) : "–",
        m.Runs > 0 ? GenerationsText(m.GenerationsQ1, budget) : "–",
        m.Runs > 0 ? GenerationsText(m.GenerationsMedian, budget) : "–",
        m.Runs > 0 ? GenerationsText(m.GenerationsQ3, budget) : "–",
        m.Ended > 0 ? GermanNumber(std::llround(m.ExpectedRunningTime)) : "kein Lauf beendet",
        m.Ended > 0 ? GenerationsIntervalText(m.RunningTimeInterval) : "–",
        best      ? "beste"
        : against ? PValueGerman(against->AdjustedP)
                  : "–",
        best                                ? "beste"
        : FComparison.WorseThanReference(s) ? "ja, schlechter"
        : against && against->ToldApart     ? "ja, besser"
        : against                           ? "noch nicht"
                                            : "–"};
    for (int c = 0; c < static_cast<int>(std::size(cells)); ++c) {
      QTableWidgetItem* item = Table->item(static_cast<int>(s), c);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        Table->setItem(static_cast<int>(s), c, item);
      }
      if (item->text() != cells[c]) item->setText(cells[c]);
      item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                    : Qt::AlignRight | Qt::AlignVCenter);
    }
  }
  Table->resizeColumnsToContents();
  if (current >= 0 && current < Table->rowCount()) Table->setCurrentCell(current, column);
}

// The focus coming to the table lands on a cell, which a screen reader reads with its header:
// its first, where none was chosen. Chosen only then, not as the rows come in, so that a screen
// reader is not read a row while the focus is elsewhere.
bool TComparisonWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Table && event->type() == QEvent::FocusIn && Table->currentRow() < 0 &&
      Table->rowCount() > 0) {
    Table->setCurrentCell(0, 0);
  }
  return QWidget::eventFilter(watched, event);
}

void TComparisonWindow::closeEvent(QCloseEvent* event) {
  // Closed, the comparison stops after the runs under way; opened again, "Weiter" goes on.
  Runs.Pause();
  QWidget::closeEvent(event);
}

void TComparisonWindow::WatchMedianRun() {
  const int row = Table->currentRow();
  if (row < 0 || row >= static_cast<int>(FSummaries.size()) || !Watch) return;
  std::vector<const TRunRecord*> runs;
  for (const TRunRecord& record : Runs.Done().Records) {
    if (record.Key.Setting == row) runs.push_back(&record);
  }
  if (runs.empty()) return;
  // The median run: that of the middle cost, the lower of the two middle ones for an even count.
  const long long budget = Runs.Plan().Budget;
  std::sort(runs.begin(), runs.end(), [budget](const TRunRecord* a, const TRunRecord* b) {
    return std::pair(RunCost(*a, budget), a->Key.Run) < std::pair(RunCost(*b, budget), b->Key.Run);
  });
  const TRunRecord& median = *runs[(runs.size() - 1) / 2];
  Watch(median.Settings, median.StartState);
}

QString TComparisonWindow::SaveTo(const QString& folder) {
  const TFolder& done = Runs.Done();
  const TExperimentPlan& plan = Runs.Plan();
  const QDir dir(folder);
  const std::filesystem::path path(QFile::encodeName(folder).toStdString());
  if (!dir.exists() && !QDir().mkpath(folder)) {
    return QString("Der Ordner „%1“ lässt sich nicht anlegen.").arg(folder);
  }
  auto held = ReadPlanIn(path);
  const auto* heldPlan = std::get_if<std::optional<TExperimentPlan>>(&held);
  const bool same =
      heldPlan != nullptr && heldPlan->has_value() && (*heldPlan)->Text() == plan.Text();
  if (!same && (heldPlan == nullptr || heldPlan->has_value() || HoldsOthers(dir))) {
    return QString(
               "Der Ordner „%1“ enthält schon anderes; bitte einen leeren Ordner wählen oder "
               "den eines gleichen Vergleichs.")
        .arg(folder);
  }
  const auto write = [&](const std::filesystem::path& name, const std::string& bytes) {
    const QString why = SaveFile(QFile::decodeName(name.c_str()), [&] { return bytes; });
    return why.isEmpty() ? why : QString("„%1“: %2").arg(QFile::decodeName(name.c_str()), why);
  };
  if (QString why = write(path / "experiment.txt", plan.Text()); !why.isEmpty()) return why;
  if (mkdir((path / "courses").c_str(), 0777) != 0 && errno != EEXIST) {
    return QString("Der Ordner „%1/courses“ lässt sich nicht anlegen.").arg(folder);
  }
  for (const auto& [key, bytes] : done.CourseFiles) {
    if (QString why = write(path / CourseFileName(key), bytes); !why.isEmpty()) return why;
  }
  // The last states of the runs the budget ended, as lurdan-experiment keeps them: it takes
  // them up under a longer budget.
  for (const auto& [key, bytes] : done.StateFiles) {
    if (QString why = write(path / StateFileName(key), bytes); !why.isEmpty()) return why;
  }
  for (const auto& [name, bytes] : ResultFiles(plan, done, FolderProgram)) {
    if (QString why = write(path / name, bytes); !why.isEmpty()) return why;
  }
  if (Runs.Race()) {
    if (QString why = write(path / "race.csv", RaceCsv(Runs.Race()->Steps())); !why.isEmpty()) {
      return why;
    }
  }
  return "";
}

QString TComparisonWindow::OpenFrom(const QString& folder) {
  const std::filesystem::path path(QFile::encodeName(folder).toStdString());
  const QString refused = QString("„%1“ ist kein ganzes Experiment: %2.").arg(folder);
  auto plan = ReadPlanIn(path);
  if (const auto* why = std::get_if<std::string>(&plan)) {
    return refused.arg(QString::fromStdString(*why));
  }
  const std::optional<TExperimentPlan>& held = std::get<std::optional<TExperimentPlan>>(plan);
  if (!held) return refused.arg("ihm fehlt die Datei experiment.txt");
  auto runs = ReadRunsIn(path, *held);
  if (const auto* why = std::get_if<std::string>(&runs)) {
    return refused.arg(QString::fromStdString(*why));
  }
  TFolder& read = std::get<TFolder>(runs);
  if (!read.Rejected.empty()) {
    return refused.arg(
        QString("%1 ohne ganzen Verlauf in courses")
            .arg(Counted(static_cast<long long>(read.Rejected.size()), "Lauf", "Läufe")));
  }
  read.ReadKeptStates(path);
  Runs.Show(*held, std::move(read));
  FillForm(*held);
  FRefresh->Now();
  FollowRuns();
  return "";
}

void TComparisonWindow::SaveAs() {
  const std::optional<QString> folder = AskForFolder(this, "Vergleich speichern unter");
  if (!folder) return;
  if (const QString why = SaveTo(*folder); !why.isEmpty()) {
    WarnKeepingFocus(this, "Vergleich speichern", why);
  } else {
    Announcer->Announce("Vergleich gespeichert");
  }
}

void TComparisonWindow::OpenAs() {
  const std::optional<QString> folder = AskForFolder(this, "Vergleich öffnen");
  if (!folder) return;
  if (const QString why = OpenFrom(*folder); !why.isEmpty()) {
    WarnKeepingFocus(this, "Vergleich öffnen", why);
  } else {
    Announcer->Announce("Vergleich geöffnet. " + FSentence);
  }
}
