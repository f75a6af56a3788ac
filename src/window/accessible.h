#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

// Gives every widget of class TWidget the accessible interface TInterface(widget), from the
// first call on for the rest of the program. Qt asks each installed factory in turn for every
// object a screen reader comes to; one that is not a TWidget is left to the others.
template <class TWidget, class TInterface>
void UseAccessibleInterface() {
  static const bool installed =
      (QAccessible::installFactory(
           [](const QString& /*className*/, QObject* object) -> QAccessibleInterface* {
             auto* widget = dynamic_cast<TWidget*>(object);
             return widget != nullptr ? new TInterface(widget) : nullptr;
           }),
       true);
  (void)installed;
}

// A plain widget that a screen reader is told plays Role: a window, a status bar, ...
template <QAccessible::Role Role>
class TAccessibleAs : public QAccessibleWidget {
 public:
  explicit TAccessibleAs(QWidget* widget) : QAccessibleWidget(widget, Role) {}
};
