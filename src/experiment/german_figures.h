#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "experiment/intervals.h"

// An experiment's figures as its German texts write them, the printed table's and the
// comparison window's alike: decimals after a comma, thousands grouped by points.

// A share as a percentage with one decimal: "40,0 %".
QString PercentText(double share);
// A 95 % interval of shares in whole percent: "63–90 %".
QString ShareIntervalText(const TInterval& interval);
// A count of generations, or for one never reached within the budget "> 100.000".
QString GenerationsText(double generations, long long budget);
// A 95 % interval of generations, "34.123–70.456", its end "∞" where resamples without an
// ended run reach it.
QString GenerationsIntervalText(const TInterval& interval);
// A figure with the given decimals: "273,5", "0,17".
QString DecimalText(double value, int decimals);
// p with two significant digits, "< 0,0001" below.
QString PValueGerman(double p);
// A figure of score with one decimal, "–" where there is none: "53.511,8".
QString ScoreText(double score);

// A table printed for a terminal: each column as wide as its widest cell in characters, not
// bytes, the first left-aligned and the rest right-aligned, two spaces apart; the first row
// heads the columns.
std::string AlignedTable(const std::vector<QStringList>& rows);
