#pragma once

#include <QString>

// A number as German text shows it: 1.234.567.
QString GermanNumber(long long number);
// A count and its noun, one or many: "1 Rechteck", "1.000 Rechtecke", the count as number
// writes it.
QString Counted(long long count, const char* one, const char* many,
                QString (*number)(long long) = GermanNumber);
