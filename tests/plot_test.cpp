// The plot layer's scales and ticks, and the plots made of it: the history's courses and the
// experiment's pictures.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLineF>
#include <QRectF>
#include <algorithm>
#include <cmath>

#include "engine/fixed_settings.h"
#include "engine/search.h"
#include "experiment/experiment_plot.h"
#include "output/course_plot.h"
#include "output/fonts.h"
#include "output/plot/scales.h"

namespace {

// The least possible score is drawn as a step line: down at the first generation scored with
// squares of a smaller size; the notice that the run cannot end shows only while it cannot.
TEST(CourseFigure, DrawsTheLeastScoreAsItFollowsTheSquares) {
  THistory history;
  history.Start({17, 61, 1, 1}, 11'984);
  TCourse& course = *history.Current();
  TLayout layout(17);
  for (int g = 1; g <= 400; ++g) course.Record(g, 20'000 - g, layout);
  const auto notice = [&](const TFigure& figure) {
    return std::count_if(figure.Texts.begin(), figure.Texts.end(), [](const TPlotText& text) {
      return text.Text.startsWith("Dieser Lauf kann nicht von selbst enden");
    });
  };
  EXPECT_EQ(notice(CourseFigure(history, QSize(760, 220))), 1);
  // A size moved down to 0 at generation 202: the bound of 0 is said, not drawn, and the score
  // axis stays where the scores and the bound before it lie.
  course.LowerLeastScore(202, 0);
  const TFigure figure = CourseFigure(history, QSize(760, 220));
  EXPECT_EQ(notice(figure), 0) << "it can end now";
  const TPlotScales scales(history, QSize(760, 220));
  EXPECT_GT(scales.BottomScore, 5'000) << "the axis is not stretched down to 0";
  const auto dashed = std::find_if(figure.Lines.begin(), figure.Lines.end(),
                                   [](const TPlotLine& line) { return line.Dashed; });
  ASSERT_NE(dashed, figure.Lines.end());
  ASSERT_EQ(dashed->Points.size(), 2u);
  EXPECT_EQ(dashed->Points[0], QPointF(scales.Left, scales.Y(11'984)));
  EXPECT_EQ(dashed->Points[1], QPointF(scales.X(202), scales.Y(11'984))) << "ends where it fell";
  EXPECT_EQ(std::count_if(figure.Texts.begin(), figure.Texts.end(),
                          [](const TPlotText& text) {
                            return text.Text == "kleinstmöglich 0 px² ab Generation 202";
                          }),
            1);
}

// The stop line lies at the newest run's own stop score.
TEST(CourseFigure, TheStopLineIsTheNewestRunsStop) {
  THistory history;
  history.Start({15, 61, 1, 1}, 0, TRandom::FixedState, 1'000);
  TLayout layout(15);
  for (int g = 1; g <= 50; ++g) history.Current()->Record(g, 5'000 - 90 * g, layout);
  const TFigure figure = CourseFigure(history, QSize(760, 220));
  const TPlotScales scales(history, QSize(760, 220));
  EXPECT_TRUE(std::any_of(figure.Lines.begin(), figure.Lines.end(), [&](const TPlotLine& l) {
    return l.Color == TPlotColors::Stop && l.Points.front().y() == scales.Y(1'000);
  }));
  EXPECT_TRUE(std::any_of(figure.Texts.begin(), figure.Texts.end(),
                          [](const TPlotText& t) { return t.Text == "Ende bei 1.000 px²"; }));
}

}  // namespace

// The plot of a search run on fixed sliders, as the trace runs it, for the given generations at
// most.
class CoursePlot : public ::testing::Test {
 protected:
  void Run(const TRunSettings& settings, long long generations) {
    SetSliders(FSliders, settings);
    FSearch.Create();
    while (FSearch.Running() && FSearch.Generation() < generations) FSearch.RunGeneration();
  }
  const THistory& History() const { return FSearch.History(); }

  static constexpr QSize Size{760, 220};

 private:
  TFixedSettings FSliders;
  TSearch FSearch{FSliders, 0};
};

const TPlotLine* RedLine(const TFigure& figure) {
  for (const TPlotLine& line : figure.Lines) {
    if (line.Color == QColor(Qt::red) && line.Points.size() > 2) return &line;
  }
  return nullptr;
}

// Every corner on a pixel's centre, and the line alternately flat and straight down, never a
// step of no length: a drop of less than a pixel drawn between pixels hangs a spur under it.
TEST_F(CoursePlot, TheDefaultRunsStepLineHasNoSpurs) {
  Run({15, 61, 1, 1}, 1'000'000);
  const TCourse& course = *History().Current();
  for (const bool log : {true, false}) {
    const TFigure figure = CourseFigure(History(), Size, std::nullopt, nullptr, log);
    const TPlotLine* line = RedLine(figure);
    ASSERT_NE(line, nullptr);
    int flat = 0, down = 0;
    for (std::size_t k = 0; k < line->Points.size(); ++k) {
      const QPointF p = line->Points[k];
      EXPECT_EQ(p.x() - std::floor(p.x()), 0.5) << "point " << k << (log ? " log" : " linear");
      EXPECT_EQ(p.y() - std::floor(p.y()), 0.5) << "point " << k << (log ? " log" : " linear");
      if (k == 0) continue;
      const QPointF step = p - line->Points[k - 1];
      const bool isFlat = step.y() == 0 && step.x() > 0;
      const bool isDown = step.x() == 0 && step.y() > 0;
      ASSERT_TRUE(isFlat != isDown) << "segment " << k << ": " << step.x() << ", " << step.y();
      ASSERT_TRUE(k == 1 || isFlat == (line->Points[k - 1].y() - line->Points[k - 2].y() > 0))
          << "segment " << k << " turns the same way as the one before";
      (isFlat ? flat : down) += 1;
    }
    EXPECT_LT(down, static_cast<int>(course.Improvements().size()));
    EXPECT_LE(std::abs(flat - down), 1);
  }
}

// 17 squares of size 61 cannot end: the courses use at least half of the plot's height, with
// the bound inside it, and the line at 100, far below, is left out.
TEST_F(CoursePlot, TheScoreAxisSpansTheScoresShown) {
  Run({17, 61, 1, 1}, 3'000);
  const TFigure figure = CourseFigure(History(), Size);
  const TPlotScales scales(History(), Size, true, History().Newest());
  const TPlotLine* line = RedLine(figure);
  ASSERT_NE(line, nullptr);
  const auto [low, high] =
      std::minmax_element(line->Points.begin(), line->Points.end(),
                          [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
  EXPECT_GE(high->y() - low->y(), (scales.Bottom - scales.Top) / 2);
  const long long least = History().Current()->LeastScore();
  EXPECT_LT(scales.BottomScore, least);
  EXPECT_GT(scales.Y(least), scales.Top);
  EXPECT_LT(scales.Y(least), scales.Bottom);
  EXPECT_TRUE(std::none_of(figure.Lines.begin(), figure.Lines.end(), [](const TPlotLine& l) {
    return l.Color == TPlotColors::Stop;
  })) << "no line at 100";
  EXPECT_TRUE(std::none_of(figure.Texts.begin(), figure.Texts.end(),
                           [](const TPlotText& t) { return t.Text == "Ende bei 100 px²"; }));
}

// Inside the plot's area only captions on black stand, and the legend names each run below it,
// in the run's colour, with its line beside it, after a line that says once what all runs share.
TEST_F(CoursePlot, NoTextCoversACourse) {
  Run({15, 61, 1, 1}, 1'000'000);
  Run({17, 61, 1, 1}, 500);
  const TFigure figure = CourseFigure(History(), Size);
  const TPlotScales scales(History(), Size, true, History().Newest());
  ASSERT_GT(scales.SpreadTop, scales.Bottom) << "the spread's panel under the scores";
  const QRectF area(QPointF(scales.Left, scales.Top), QPointF(scales.Right, scales.Bottom));
  const QRectF panel(QPointF(scales.Left, scales.SpreadTop),
                     QPointF(scales.Right, scales.AxisBottom));
  int named = 0, shared = 0;
  for (const TPlotText& text : figure.Texts) {
    const bool inside = area.adjusted(0, 10, 0, 0).contains(text.Baseline) ||
                        panel.adjusted(0, 10, 0, 0).contains(text.Baseline);
    EXPECT_TRUE(!inside || text.Backed) << text.Text.toStdString();
    if (text.Text.startsWith("Alle: ")) {
      EXPECT_EQ(text.Text, "Alle: Größe 61 px, Variation 1 px, Mutation 1 %");
      EXPECT_GT(text.Baseline.y(), scales.AxisBottom + 12);
    }
    shared += text.Text.startsWith("Alle: ");
    if (text.Text.contains(" Rechtecke, Start ")) {
      ++named;
      EXPECT_FALSE(text.Text.contains("Größe")) << "said once, above: " << text.Text.toStdString();
      EXPECT_GT(text.Baseline.y(), scales.AxisBottom + 12) << text.Text.toStdString();
      const bool newest = text.Text.startsWith("17 ");
      EXPECT_EQ(text.Color, newest ? QColor(Qt::red) : QColor(TPlotColors::Distinct[1]));
    }
  }
  EXPECT_EQ(named, 2);
  EXPECT_EQ(shared, 1);
}

TEST_F(CoursePlot, NothingIsDrawnBeforeTheFirstRun) {
  const TFigure figure = CourseFigure(History(), Size);
  EXPECT_TRUE(figure.Lines.empty());
  EXPECT_TRUE(figure.Texts.empty());
}

// Generations are logarithmic unless asked otherwise; a point on the plot is read back as the
// generation drawn there, either way.
TEST_F(CoursePlot, GenerationsAreLogarithmicOrLinear) {
  Run({17, 61, 1, 1}, 1'000);
  const TPlotScales log(History(), Size);
  const TPlotScales linear(History(), Size, false);
  const double width = log.Right - log.Left;
  EXPECT_NEAR(log.X(10), log.Left + width / 3, 1e-9);
  EXPECT_NEAR(linear.X(10), linear.Left + width * 9 / 999, 1e-9);
  for (const long long g : {1LL, 7LL, 100LL, 999LL, 1000LL}) {
    EXPECT_EQ(log.GenerationAt(log.X(g)), g);
    EXPECT_EQ(linear.GenerationAt(linear.X(g)), g);
  }
}

// The contrast of a colour against black, by the relative luminance of its sRGB channels.
double Contrast(const QColor& color) {
  const auto linear = [](double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const double luminance = 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
                           0.0722 * linear(color.blueF());
  return (luminance + 0.05) / 0.05;
}

// Every text of a plot of eight runs (every colour a run takes), one of which cannot end, stands
// out from the black at 4.5 : 1 or more; the line where a run ends has a colour no run takes.
TEST_F(CoursePlot, EveryTextIsReadableOnBlack) {
  for (const int count : {15, 16, 14, 13, 12, 11, 10}) Run({count, 61, 1, 1}, 300);
  Run({17, 61, 1, 1}, 300);
  const TFigure figure = CourseFigure(History(), Size);
  ASSERT_EQ(LegendRuns(History()).size(), 8u);
  for (const TPlotText& text : figure.Texts) {
    EXPECT_GE(Contrast(text.Color), 4.5) << text.Text.toStdString();
  }
  for (const TPlotLine& line : figure.Lines) {
    if (line.Points.size() > 2) {
      EXPECT_NE(line.Color, TPlotColors::Stop) << "a run in the stop's grey";
    }
  }
  EXPECT_GE(Contrast(TPlotColors::StopText), 4.5);
  for (const QColor& setting : TPlotColors::Distinct) EXPECT_NE(setting, TPlotColors::Stop);
}

// The scales as the axes use them: each end where it is put, 0 and what would lie beyond the
// floor at the floor, and a pixel read back as the value drawn there, for axes running either
// way.
TEST(PlotScales, LogarithmicValuesLieBetweenTheEndsAndZeroOnTheFloor) {
  struct TCase {
    const char* name;
    double lowLog, highLog, atLow, atHigh, floor;
  };
  const TCase cases[] = {{"scores up the plot", 0, 4, 188, 16, 200},
                         {"scores from a decade on", 2, 5, 300, 20, 300},
                         {"generations across", 0, 3, 64, 748, 64}};
  for (const TCase& c : cases) {
    const TLogScale scale(c.lowLog, c.highLog, c.atLow, c.atHigh, c.floor);
    EXPECT_DOUBLE_EQ(scale.Pixel(std::pow(10.0, c.lowLog)), c.atLow) << c.name;
    EXPECT_DOUBLE_EQ(scale.Pixel(std::pow(10.0, c.highLog)), c.atHigh) << c.name;
    const double middle = std::pow(10.0, (c.lowLog + c.highLog) / 2);
    EXPECT_DOUBLE_EQ(scale.Pixel(middle), (c.atLow + c.atHigh) / 2) << c.name;
    EXPECT_EQ(scale.Pixel(0), c.floor) << c.name;
    EXPECT_EQ(scale.Pixel(-5), c.floor) << c.name;
    EXPECT_EQ(scale.Pixel(1e-30), c.floor) << c.name << ": nothing beyond the floor";
    for (const double value : {1.0, 7.0, 450.0, 999.0}) {
      if (value < std::pow(10.0, c.lowLog)) continue;
      EXPECT_NEAR(scale.ValueAt(scale.Pixel(value)), value, value * 1e-12) << c.name;
    }
  }
  const TLinearScale shares(0, 1, 330, 20);
  EXPECT_EQ(shares.Pixel(0), 330);
  EXPECT_EQ(shares.Pixel(1), 20);
  EXPECT_EQ(shares.Pixel(0.25), 252.5);
  EXPECT_EQ(shares.ValueAt(252.5), 0.25);
}

TEST(PlotScales, TicksAreRoundNumbersWithinTheRange) {
  struct TCase {
    long long first, last;
    bool twosAndFives;  // marked beside the decades
    int decadeStep;
    std::vector<long long> expected;
  };
  const TCase cases[] = {
      {1, 1000, false, 1, {1, 10, 100, 1000}},
      {3, 600, true, 1, {5, 10, 20, 50, 100, 200, 500}},
      {1, 100'000, false, 2, {1, 100, 10'000}},
      {101, 999, false, 1, {}},
  };
  for (const TCase& c : cases) {
    TLogTicks ticks = TLogTicks::Decades();
    if (c.twosAndFives) ticks.Factors = {1, 2, 5};
    ticks.DecadeStep = c.decadeStep;
    EXPECT_EQ(LogTickValues(c.first, c.last, ticks), c.expected) << c.first << " to " << c.last;
  }
  // 1, 2 and 5 while 2 is a gap's width from 1; then every decade, then every other.
  EXPECT_EQ(LogTicks(100, 13).Factors, (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(LogTicks(40, 13).Factors, std::vector<int>{1});
  EXPECT_EQ(LogTicks(40, 13).DecadeStep, 1);
  EXPECT_EQ(LogTicks(8, 13).DecadeStep, 2);
  // The smallest round step whose ticks stand 70 pixels apart.
  EXPECT_EQ(LinearTickStep(999, 684, 70), 200);
  EXPECT_EQ(LinearTickStep(9, 684, 70), 1);
  EXPECT_EQ(LinearTickStep(1'000'000, 684, 70), 200'000);
}

// The experiment's pictures, of two settings whose runs are known: the lines lie where their
// axes' labels say their values are.
class ExperimentPlot : public ::testing::Test {
 protected:
  ExperimentPlot() {
    // Setting 0: three runs, each at 1.000 from generation 10 to 1.000. Setting 1: four runs,
    // one of them ended at generation 100.
    for (int run = 0; run < 3; ++run) Add(0, {{1, 50'000}, {10, 1'000}}, 1'000, false);
    for (int run = 0; run < 3; ++run) Add(1, {{1, 60'000}, {10, 2'000}}, 1'000, false);
    Add(1, {{1, 60'000}, {100, 90}}, 100, true);
    for (int s = 0; s < 2; ++s) {
      TSettingSummary summary;
      summary.Settings = {15 + s, 61, 1, 1};
      summary.Runs = s == 0 ? 3 : 4;
      summary.Ended = s;
      Runs.Summaries.push_back(summary);
    }
  }

  // Where the label reads text: a value label's height, or a generation label's place across.
  static double ValueLabelY(const TFigure& figure, const QString& text) {
    for (const TPlotText& t : figure.Texts) {
      if (t.Text == text && t.Anchor == TPlotText::End) return t.Baseline.y() - 4;
    }
    ADD_FAILURE() << "no value label " << text.toStdString();
    return 0;
  }
  static double GenerationLabelX(const TFigure& figure, const QString& text) {
    for (const TPlotText& t : figure.Texts) {
      if (t.Text == text && t.Anchor == TPlotText::Middle) return t.Baseline.x();
    }
    ADD_FAILURE() << "no generation label " << text.toStdString();
    return 0;
  }
  // The setting's median or share: the solid line of its colour with the most points (beside
  // the legend's sample, the quartiles' thin lines and the strokes of a mark).
  static const TPlotLine& LineOf(const TFigure& figure, std::size_t setting) {
    const TPlotLine* longest = nullptr;
    for (const TPlotLine& l : figure.Lines) {
      if (l.Color != TPlotColors::Distinct[setting] || l.Dashed) continue;
      if (longest == nullptr || l.Points.size() > longest->Points.size() ||
          (l.Points.size() == longest->Points.size() && l.Width > longest->Width)) {
        longest = &l;
      }
    }
    EXPECT_NE(longest, nullptr);
    return *longest;
  }

  TExperimentRuns Runs;

 private:
  void Add(int setting, std::vector<TImprovement> improvements, long long last, bool ended) {
    const TRunKey key{setting, static_cast<int>(Runs.Records.size())};
    Runs.Courses[key] = {std::move(improvements), last};
    Runs.Records.push_back({key,
                            {15 + setting, 61, 1, 1},
                            0,
                            ended,
                            last,
                            Runs.Courses[key].Improvements.back().Score,
                            0,
                            0});
  }
};

TEST_F(ExperimentPlot, TheMedianCourseLiesOnItsScoreAndGeneration) {
  const TFigure figure = MedianCourseFigure(Runs, MedianSeries(Runs));
  const QPointF end = LineOf(figure, 0).Points.back();
  EXPECT_NEAR(end.y(), ValueLabelY(figure, "1.000"), 1e-9);
  EXPECT_NEAR(end.x(), GenerationLabelX(figure, "1.000"), 1e-9);
  // The line where a run ends lies on 100's grid line, once.
  const double hundred = ValueLabelY(figure, "100");
  EXPECT_EQ(std::count_if(figure.Lines.begin(), figure.Lines.end(),
                          [&](const TPlotLine& l) {
                            return l.Color == TPlotColors::Stop && l.Points.front().y() == hundred;
                          }),
            1);
  EXPECT_EQ(std::count_if(figure.Texts.begin(), figure.Texts.end(),
                          [](const TPlotText& t) { return t.Text == "Ende bei 100 px²"; }),
            1);
}

// The share rises where a run ended, on an axis that begins at the decade of the first end; a
// setting of which some runs never ended holds its share to the budget and ends in a cross there;
// one of which none ended draws no line on the axis and says so in the legend.
TEST_F(ExperimentPlot, TheEndedShareRisesWhereARunEnded) {
  const TFigure figure = EndedShareFigure(Runs, EndedSeries(Runs));
  const double none = ValueLabelY(figure, "0 %"), all = ValueLabelY(figure, "100 %");
  const std::vector<QPointF>& share = LineOf(figure, 1).Points;
  ASSERT_GE(share.size(), 3u);
  EXPECT_EQ(share.front().y(), none);
  EXPECT_NEAR(GenerationLabelX(figure, "100"), share.front().x(), 1e-9) << "from the decade of 100";
  EXPECT_TRUE(std::none_of(figure.Texts.begin(), figure.Texts.end(),
                           [](const TPlotText& t) { return t.Text == "10"; }));
  EXPECT_NEAR(share[share.size() - 2].y(), none + (all - none) / 4, 1e-9) << "one run of four";
  EXPECT_EQ(share.back().y(), share[share.size() - 2].y()) << "held to the budget";
  // The cross: two short strokes of the setting's colour through the line's end.
  const long long crossing =
      std::count_if(figure.Lines.begin(), figure.Lines.end(), [&](const TPlotLine& l) {
        return l.Color == TPlotColors::Distinct[1] && l.Points.size() == 2 &&
               QLineF(l.Points[0], l.Points[1]).center() == share.back();
      });
  EXPECT_EQ(crossing, 2);
  EXPECT_TRUE(std::none_of(figure.Lines.begin(), figure.Lines.end(), [](const TPlotLine& l) {
    return l.Color == TPlotColors::Distinct[0] && l.Points.size() > 2;
  })) << "no line for setting 1, of which no run ended";
  EXPECT_TRUE(std::any_of(figure.Texts.begin(), figure.Texts.end(), [](const TPlotText& t) {
    return t.Text.endsWith("keiner von 3 beendet");
  }));
}

// Beside each picture, what it plots as CSV: the median course's quartiles at its columns, and
// the ended share at each generation a run ended; each SVG says in a sentence what it shows.
TEST_F(ExperimentPlot, WhatThePicturesPlotIsWrittenAsCsv) {
  const std::string median = MedianCourseCsv(MedianSeries(Runs));
  EXPECT_EQ(median.substr(0, median.find('\n')), "setting,generation,q1,median,q3");
  EXPECT_NE(median.find("\n1,1000,1000,1000,1000\n"), std::string::npos) << median;
  EXPECT_NE(median.find("\n2,1,60000,60000,60000\n"), std::string::npos) << median;
  EXPECT_EQ(EndedShareCsv(EndedSeries(Runs)),
            "setting,generation,ended,runs,share\n2,100,1,4,0.25\n");
  EXPECT_NE(MedianCourseSentence(Runs).find("2 Einstellungen zu je 4 Läufen, Generationen 1 bis "
                                            "1.000"),
            std::string::npos)
      << MedianCourseSentence(Runs);
}

namespace {

// Where a text's letters stand, as the figure's font sets it at its anchor.
QRectF TextBox(const TPlotText& text) {
  const QFontMetricsF metrics(TahomaOfHeight(PlotFontPixels));
  QRectF box = metrics.tightBoundingRect(text.Text);
  const double width = metrics.horizontalAdvance(text.Text);
  const double shift = text.Anchor == TPlotText::Start    ? 0
                       : text.Anchor == TPlotText::Middle ? -width / 2
                                                          : -width;
  return box.translated(text.Baseline + QPointF(shift, 0));
}

bool Crosses(const QLineF& segment, const QRectF& box) {
  if (box.contains(segment.p1()) || box.contains(segment.p2())) return true;
  const QPointF corners[] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
  for (int k = 0; k < 4; ++k) {
    if (segment.intersects(QLineF(corners[k], corners[(k + 1) % 4]), nullptr) ==
        QLineF::BoundedIntersection) {
      return true;
    }
  }
  return false;
}

// No text of figure stands on any of its lines.
void ExpectNoTextOnALine(const TFigure& figure, const char* name) {
  for (const TPlotText& text : figure.Texts) {
    const QRectF box = TextBox(text);
    EXPECT_FALSE(text.Backed) << name << ": " << text.Text.toStdString();
    for (const TPlotLine& line : figure.Lines) {
      for (std::size_t k = 1; k < line.Points.size(); ++k) {
        EXPECT_FALSE(Crosses(QLineF(line.Points[k - 1], line.Points[k]), box))
            << name << ": \"" << text.Text.toStdString() << "\" on the line from ("
            << line.Points[k - 1].x() << ", " << line.Points[k - 1].y() << ") to ("
            << line.Points[k].x() << ", " << line.Points[k].y() << ")";
      }
    }
  }
}

// The history of two runs: the defaults, which end, and 17 squares, which cannot; each for at
// most generations.
const THistory& TwoRuns(TFixedSettings& sliders, TSearch& search, long long generations) {
  for (const int count : {15, 17}) {
    sliders.Numbers = count;
    search.Create();
    while (search.Running() && search.Generation() < generations) search.RunGeneration();
  }
  return search.History();
}

}  // namespace

// Every line and text of every plot lies within its figure.
TEST_F(ExperimentPlot, NothingLiesOutsideAFigure) {
  TFixedSettings sliders;
  TSearch search(sliders, 0);
  const std::pair<const char*, TFigure> figures[] = {
      {"history", CourseFigure(TwoRuns(sliders, search, 2'000), QSize(760, 220))},
      {"median", MedianCourseFigure(Runs, MedianSeries(Runs))},
      {"share", EndedShareFigure(Runs, EndedSeries(Runs))}};
  for (const auto& [name, figure] : figures) {
    const QRectF inside(QPointF(0, 0), QSizeF(figure.Size));
    for (const TPlotLine& line : figure.Lines) {
      for (const QPointF& p : line.Points) EXPECT_TRUE(inside.contains(p)) << name;
    }
    for (const TPlotText& text : figure.Texts) {
      EXPECT_TRUE(inside.contains(text.Baseline)) << name << ": " << text.Text.toStdString();
      // And readable on the black: the experiment's stop caption was 4.1 : 1 in green.
      EXPECT_GE(Contrast(text.Color), 4.5) << name << ": " << text.Text.toStdString();
    }
  }
}

// No caption, title, label or legend text stands on a line of the figure: a course, the stop
// line, the least score, a grid line or an axis. Read from the figure's own texts and lines,
// each text's box as its font sets it: the history of a run that ended and one that cannot, with
// its spread, and the experiment's two pictures.
TEST_F(ExperimentPlot, NoTextStandsOnALineOrAnAxis) {
  TFixedSettings sliders;
  TSearch search(sliders, 0);
  const THistory& history = TwoRuns(sliders, search, 20'000);
  const TFigure historyFigure =
      CourseFigure(history, QSize(776, 300), std::nullopt, history.Newest());
  ASSERT_TRUE(std::any_of(historyFigure.Texts.begin(), historyFigure.Texts.end(),
                          [](const TPlotText& t) { return t.Text.startsWith("Ende bei "); }));
  ASSERT_TRUE(std::any_of(historyFigure.Texts.begin(), historyFigure.Texts.end(),
                          [](const TPlotText& t) { return t.Text.startsWith("Dieser Lauf"); }));
  ExpectNoTextOnALine(historyFigure, "history");
  ExpectNoTextOnALine(MedianCourseFigure(Runs, MedianSeries(Runs)), "median");
  ExpectNoTextOnALine(EndedShareFigure(Runs, EndedSeries(Runs)), "share");
}

// More than five settings: a panel each, three abreast on the same axes, each headed by its own
// sliders and its runs ended; each setting's median lies within its own panel, and no text stands
// on a line there either.
TEST(ExperimentPanels, EachSettingHasAPanelOfItsOwn) {
  TExperimentRuns runs;
  runs.Target = 100;
  constexpr int Settings = 7;
  for (int s = 0; s < Settings; ++s) {
    for (int run = 0; run < 3; ++run) {
      const TRunKey key{s, run + 1};
      const bool ended = run == 0;
      runs.Courses[key] = {{{1, 50'000 + 1'000 * s}, {10 + s, ended ? 90 : 1'000}}, 1'000};
      runs.Records.push_back({key,
                              {15, 61, 1, s},
                              0,
                              ended,
                              1'000,
                              runs.Courses[key].Improvements.back().Score,
                              0,
                              0});
    }
    TSettingSummary summary;
    summary.Settings = {15, 61, 1, s};
    summary.Runs = 3;
    summary.Ended = 1;
    runs.Summaries.push_back(summary);
  }
  const TFigure figure = MedianCourseFigure(runs, MedianSeries(runs));
  for (int s = 0; s < Settings; ++s) {
    SCOPED_TRACE(s);
    const QString head = QString("Mutation %1 %").arg(s);
    const auto headed = std::find_if(figure.Texts.begin(), figure.Texts.end(),
                                     [&](const TPlotText& t) { return t.Text == head; });
    ASSERT_NE(headed, figure.Texts.end());
    EXPECT_TRUE(std::any_of(figure.Texts.begin(), figure.Texts.end(), [&](const TPlotText& t) {
      return t.Text == "1/3" && std::abs(t.Baseline.y() - headed->Baseline.y()) < 1e-9;
    })) << "its runs ended, at the right of its head";
    // Its median: the thick line of its colour, under its head and within its width.
    const QColor color = TPlotColors::Distinct[static_cast<std::size_t>(s) % 8];
    const auto median =
        std::find_if(figure.Lines.begin(), figure.Lines.end(), [&](const TPlotLine& l) {
          return l.Color == color && l.Width == 2 && l.Points.size() > 2;
        });
    ASSERT_NE(median, figure.Lines.end());
    for (const QPointF& p : median->Points) {
      EXPECT_GE(p.x(), headed->Baseline.x());
      EXPECT_LT(p.x(), headed->Baseline.x() + 200);
      EXPECT_GT(p.y(), headed->Baseline.y());
      EXPECT_LT(p.y(), headed->Baseline.y() + 110);
    }
  }
  EXPECT_TRUE(std::any_of(figure.Texts.begin(), figure.Texts.end(), [](const TPlotText& t) {
    return t.Text == "Alle: 15 Rechtecke, Größe 61 px, Variation 1 px";
  }));
  ExpectNoTextOnALine(figure, "panels");
}

// One look for every plot: the history's and the experiment's courses are drawn as wide, their
// generations' title stands centred under the axis's labels, their score axis's title above
// the plot at its left in the same words, and both mark the scores between the decades where
// there is room.
TEST_F(ExperimentPlot, TheHistoryAndTheExperimentLookAlike) {
  TFixedSettings sliders;
  TSearch search(sliders, 0);
  const TFigure history = CourseFigure(TwoRuns(sliders, search, 2'000), QSize(776, 300));
  const TFigure median = MedianCourseFigure(Runs, MedianSeries(Runs));
  for (const auto& [name, figure] : {std::pair{"history", &history}, {"median", &median}}) {
    SCOPED_TRACE(name);
    // The newest run's course, or the first setting's median.
    EXPECT_TRUE(std::any_of(figure->Lines.begin(), figure->Lines.end(), [](const auto& l) {
      return l.Points.size() > 2 && l.Width == PlotLineWidth &&
             (l.Color == QColor(Qt::red) || l.Color == TPlotColors::Distinct[0]);
    }));
    const auto title = std::find_if(figure->Texts.begin(), figure->Texts.end(), [](const auto& t) {
      return t.Text == "Generation (logarithmisch)";
    });
    ASSERT_NE(title, figure->Texts.end());
    EXPECT_EQ(title->Anchor, TPlotText::Middle);
    // Centred between the axis's ends: the first generation's label and the plot's right edge.
    const auto one = std::find_if(figure->Texts.begin(), figure->Texts.end(),
                                  [](const auto& t) { return t.Text == "1"; });
    ASSERT_NE(one, figure->Texts.end());
    EXPECT_GT(title->Baseline.y(), one->Baseline.y());
    EXPECT_TRUE(std::any_of(figure->Texts.begin(), figure->Texts.end(), [&](const auto& t) {
      return t.Text.startsWith("min. Überlagerungsfläche je Generation (px²)") &&
             t.Anchor == TPlotText::Start && std::abs(t.Baseline.x() - one->Baseline.x()) < 64;
    }));
  }
  EXPECT_TRUE(std::any_of(median.Texts.begin(), median.Texts.end(), [](const auto& t) {
    return t.Text == "20.000" || t.Text == "50.000";
  })) << "the scores between the decades marked";
}
