#pragma once

#include <QPointer>
#include <QWidget>

// Gives the focus back, once a dialog is over, to the widget that had it when the dialog was
// asked for, in its own window. A window manager hands the focus to the window under a closing
// dialog by itself, but not always: after a question asked over a file dialog, on a busy
// machine, it may give it to no window at all, and the keys go nowhere.
//
// Made on the stack before the dialog opens; its end gives the focus back.
class TFocusReturn {
 public:
  TFocusReturn();
  ~TFocusReturn();
  TFocusReturn(const TFocusReturn&) = delete;
  TFocusReturn& operator=(const TFocusReturn&) = delete;

 private:
  QPointer<QWidget> FWidget;
};

// A warning in a message box over parent, after which the focus is back where it was.
void WarnKeepingFocus(QWidget* parent, const QString& title, const QString& text);
