#pragma once

#include <QString>

// A number as German text shows it: 1.234.567.
QString GermanNumber(long long number);
